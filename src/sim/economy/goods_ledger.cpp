#include "sim/economy/goods_ledger.hpp"

#include <array>
#include <variant>

#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::goods_ledger {

namespace {

namespace city = formats::save::city;
using world::World;

constexpr std::uint8_t GANG_KIND = 30;
// The played game's entity kind of each object class.
constexpr std::array<std::uint8_t, 32> CLASS_KIND = {0,  7,  0,  0,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20,
                                                     21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0};

std::int32_t up(std::uint32_t n) { return static_cast<std::int32_t>((n + 99) / 100); }

const city::Tile* tile_at(const World& w, std::size_t block, std::size_t tile) {
  const city::Block* b = w.game.city.blocks.get(block);
  return b && tile < city::TILES_PER_BLOCK ? &b->tiles[tile] : nullptr;
}

const city::Kind2* illegal_of(const city::Tile* t) {
  if (!t) return nullptr;
  if (const auto* b = std::get_if<city::body::Kind2>(&t->body)) return &b->k2;
  if (const auto* b = std::get_if<city::body::Kind4>(&t->body)) return &b->k2;
  return nullptr;
}
city::Kind2* illegal_of(city::Tile* t) { return const_cast<city::Kind2*>(illegal_of(static_cast<const city::Tile*>(t))); }

const city::Kind3* legal_of(const city::Tile* t) {
  if (!t) return nullptr;
  if (const auto* b = std::get_if<city::body::Kind3>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<city::body::Kind5>(&t->body)) return &b->k3;
  if (const auto* b = std::get_if<city::body::Kind9>(&t->body)) return &b->k3;
  return nullptr;
}
city::Kind3* legal_of(city::Tile* t) { return const_cast<city::Kind3*>(legal_of(static_cast<const city::Tile*>(t))); }

std::int32_t illegal_cap(const World& w, std::size_t type) {
  const auto& illegal = w.game.economy.illegal;
  return type < illegal.size() ? illegal[type].raw_00[14] : 0;
}
std::int32_t legal_cap(const World& w, std::size_t type) {
  const auto& legal = w.game.economy.businesses;
  return type < legal.size() ? legal[type].raw_07[16] : 0;
}

// The block marked changed and its tile, for change.
city::Tile& marked(World& w, std::size_t block, std::size_t tile) { return w.game.city.blocks.get_mut(block)->tiles[tile]; }

}  // namespace

std::uint32_t get(const world::GangSlot& slot, std::size_t i) { return i < slot.stats.size() ? slot.stats[i] : 0; }

void put(world::GangSlot& slot, std::size_t i, std::uint32_t value, std::vector<std::string>& notes) {
  if (i < slot.stats.size()) {
    slot.stats[i] = value;
    return;
  }
  notes.push_back(base::cat("goods: ledger of ", slot.stats.size(), " counters"));
}

bool illegal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& illegal = w.game.economy.illegal;
  return type < illegal.size() && k < illegal[type].raw_23.size() && illegal[type].raw_23[k] != 0;
}

bool legal_flag(const world::World& w, std::size_t type, std::size_t k) {
  const auto& legal = w.game.economy.businesses;
  return type < legal.size() && k < legal[type].raw_41.size() && legal[type].raw_41[k] != 0;
}

std::optional<std::uint8_t> controller_kind(const World& w, std::size_t block, std::size_t tile) {
  const world::TileLink* link = w.tile_links.find(block, tile);
  if (!link) return std::nullopt;
  const auto id = link->f_2c.to();
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return std::nullopt;
  const auto& o = w.obj(*id);
  if (const auto* e = o.data.entity()) return e->kind;
  return CLASS_KIND[static_cast<std::size_t>(o.cls) % CLASS_KIND.size()];
}

bool qualifies(const World& w, std::size_t block, std::size_t tile) {
  const city::Tile* t = tile_at(w, block, tile);
  if (!t) return false;
  const city::Building* b = std::visit(
      [](const auto& body) -> const city::Building* {
        if constexpr (requires { body.building; })
          return &body.building;
        else
          return nullptr;
      },
      t->body);
  if (!b || !(b->bits_38_b & 0x100) || (b->bits_38_a & 7)) return false;
  const auto kind = controller_kind(w, block, tile);
  return kind && *kind != GANG_KIND;
}

std::int32_t k2_stolen_room(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->b_54, 1) || !illegal_flag(w, k->b_54, 4)) return 0;
  return illegal_cap(w, k->b_54) * 1000 - (illegal_flag(w, k->b_54, 0) ? 100 * up(k->w_62[3]) : 0) - k->w_62[4];
}

std::int32_t k2_liquor_space(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->b_54, 0) || !illegal_flag(w, k->b_54, 4)) return 0;
  return illegal_cap(w, k->b_54) * 10 - up(k->w_62[3]) - (illegal_flag(w, k->b_54, 1) ? up(k->w_62[4]) : 0);
}

std::int32_t legal_stolen_room(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || !legal_flag(w, k->b_44, 1)) return 0;
  return legal_cap(w, k->b_44) * 1000 - (legal_flag(w, k->b_44, 0) ? 100 * up(k->w_64[0]) : 0) - k->w_64[1];
}

std::int32_t legal_stolen_space(const World& w, std::size_t block, std::size_t tile) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || !legal_flag(w, k->b_44, 1)) return 0;
  return legal_cap(w, k->b_44) * 10 - (legal_flag(w, k->b_44, 0) ? up(k->w_64[0]) : 0) - up(k->w_64[1]);
}

void k2_take(World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || g > 4 || !illegal_flag(w, k->b_54, g)) return;
  city::Kind2& m = *illegal_of(&marked(w, block, tile));
  // Goods index 4 stands past the stocks: the flag is read, the stock is not there.
  if (g < 4) m.w_62[3 + g] = static_cast<std::uint16_t>(m.w_62[3 + g] - amount);
  m.w_62[6] = static_cast<std::uint16_t>(m.w_62[6] + amount);
}

void k2_add_cf(World& w, std::size_t block, std::size_t tile, std::int32_t amount) {
  const city::Kind2* k = illegal_of(tile_at(w, block, tile));
  if (!k || !illegal_flag(w, k->b_54, 2)) return;
  city::Kind2& m = *illegal_of(&marked(w, block, tile));
  m.w_62[5] = static_cast<std::uint16_t>(m.w_62[5] + amount);
}

void legal_add(World& w, std::size_t block, std::size_t tile, std::size_t g, std::int32_t amount) {
  const city::Kind3* k = legal_of(tile_at(w, block, tile));
  if (!k || g > 2 || !legal_flag(w, k->b_44, g)) return;
  city::Kind3& m = *legal_of(&marked(w, block, tile));
  m.w_64[g] = static_cast<std::uint16_t>(m.w_64[g] + amount);
}

}  // namespace sim::economy::goods_ledger
