/*
 * Picks the damage rule for one tile by its class and kind, then raises the loss of the business
 * there. Plain buildings go through damage alone. Businesses first take valued_first, whose factor
 * then scales a price or an earning into the loss field of their own record. The branches share
 * the world's generator, so the order and number of draws are part of the result.
 */
#include "sim/combat/building_attack/tile_loss.hpp"

#include <type_traits>
#include <variant>

#include "sim/ai/econ.hpp"
#include "sim/combat/building_attack/damage.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::building_attack {

namespace {

namespace city = formats::save::city;
namespace nw = economy::net_worth;
namespace gf = world::game_fields;

// The two skills are passed on only for a controller of kind 1; for other kinds they keep their
// defaults. Without a link map the whole controller is the default one.
nw::Controller weekly_control(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto links = w.tile_links.link_map();
  if (!links) return {};
  const nw::Controller full = nw::controller_of(w, *links, block, tile);
  nw::Controller c;
  c.kind = full.kind;
  if (c.kind == 1) c.skill_a = full.skill_a, c.skill_b = full.skill_b;
  return c;
}

std::optional<std::int32_t> earning_of(world::World& w, std::uint32_t block, std::uint32_t tile,
                                       const nw::Controller& c) {
  // The separate parts are thrown away; only the earning is wanted.
  nw::NetWorthParts scratch;
  return nw::legal_earning_value(w, block, tile, c, scratch);
}

// Raises a u32 loss field through the signed rule.
void raise(std::uint32_t& field, std::int32_t skill, std::uint32_t factor, std::int64_t price,
           core::rng::GameRng& rng) {
  // The stored field is unsigned but is compared as a signed number, so it goes through a local
  // copy.
  auto v = static_cast<std::int32_t>(field);
  valued_second(v, skill, factor, price, rng);
  field = static_cast<std::uint32_t>(v);
}

template <class Body>
auto* kind2_part(Body& body) {
  using K2 = std::conditional_t<std::is_const_v<Body>, const city::Kind2, city::Kind2>;
  // Two body types hold the same part, and both give a pointer into the body itself. A const body
  // gives a const pointer.
  if (auto* b = std::get_if<city::body::Kind2>(&body)) return static_cast<K2*>(&b->k2);
  if (auto* b = std::get_if<city::body::Kind4>(&body)) return static_cast<K2*>(&b->k2);
  return static_cast<K2*>(nullptr);
}

// The record class (0 to 7) whose records hold business type `type`; 0
// for a type that none holds.
std::uint8_t record_class(const formats::save::economy::Economy& e, std::int64_t type) {
  // A type of -1, as value_class passes for a body without a business, ends here as class 0.
  if (type < 0 || static_cast<std::uint64_t>(type) >= e.businesses.size()) return 0;
  for (std::size_t c = 0; c < 8; ++c) {
    const std::int64_t first = gf::class_first(e, c), count = gf::class_count(e, c);
    if (type >= first && type < first + count) return static_cast<std::uint8_t>(c);
  }
  return 0;
}

bool gang_object(const world::World& w, bool has, std::uint32_t id) {
  if (!has || id >= w.objects.size()) return false;
  const auto* e = w.obj(id).data.entity();
  return e && e->kind == 0x1E;
}

}  // namespace

std::uint8_t value_class(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return 0;
  const auto& body = b->tiles[tile].body;
  // These bodies take their class from the economics table; the others find it by the record range
  // their type falls in.
  if (const auto* k2 = kind2_part(body)) {
    const auto& rows = w.tables.economics.businesses;
    return k2->business < rows.size() ? rows[k2->business].group : 0;
  }
  const auto& eco = w.game.economy;
  std::int64_t type = -1;
  if (const auto* k3 = economy::buildings::business_of(body)) type = k3->business;
  else if (std::holds_alternative<city::body::Kind6>(body)) type = gf::class_first(eco, 3);
  else if (std::holds_alternative<city::body::Kind7>(body)) type = gf::class_first(eco, 5);
  return record_class(eco, type);
}

void tile_loss(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t k, std::uint8_t cls,
             std::uint8_t kind, bool has_skill, std::uint8_t skill, bool has_controller, std::uint32_t controller) {
  const std::int32_t sk = skill_of(has_skill, skill);
  // A gang object in control makes the amount of damage random where the rule allows a fixed one.
  const bool drawn = gang_object(w, has_controller, controller);
  const auto* seen = w.game.city.blocks.get(block);
  if (!seen || tile >= seen->tiles.size()) return;
  // Each step stamps the block before it touches the tile.
  auto at = [&]() -> city::Tile& { return w.game.city.blocks.get_mut(block)->tiles[tile]; };
  auto building = [&] { return economy::buildings::building_of(at().body); };
  const auto x = static_cast<std::int16_t>(seen->tiles[tile].base.own_x.v);
  const auto y = static_cast<std::int16_t>(seen->tiles[tile].base.own_y.v);
  auto& rng = w.rng;
  auto business = [&](bool a) -> std::uint32_t {
    // A tile without a building returns factor 0, and that makes the loss worked out from it 0 as
    // well.
    const std::uint8_t c = value_class(w, block, tile);
    auto* b = building();
    return b ? valued_first(*b, a, kind, sk, c, drawn, rng) : 0;
  };

  // Class 2 is tested first, so a part of a larger building takes plain damage whatever its kind.
  if (cls == 2 || k == 1 || k == 10) {
    if (auto* b = building()) (void)damage(*b, kind, has_skill, skill, drawn, rng);
  } else if (cls == 1) {
    const std::uint32_t factor = business(false);
    // The earning is worked out after business has damaged the building, so swapping the two could
    // change the loss.
    const auto earned = earning_of(w, block, tile, weekly_control(w, block, tile));
    if (auto* k3 = economy::buildings::business_of(at().body)) {
      // The base is the earning plus a fifth. An earning of 1000 gives 1200, and with factor 3,
      // skill 32 and a draw of 90 the loss is 164. No earning gives 0.
      const std::int64_t base = earned ? std::int64_t{*earned} * 6 / 5 : 0;
      const std::int64_t v = base * factor * sk * static_cast<std::int64_t>(rng.next() % 21 + 80) / 63000;
      if (static_cast<std::int32_t>(k3->works_cost) < v) k3->works_cost = static_cast<std::uint32_t>(v);
    }
  } else if (k == 2 || k == 4) {
    const std::uint32_t factor = business(false);
    if (auto* k2 = kind2_part(at().body)) {
      const std::int64_t p = ai::econ::setup_price(w, x, y, 2, k2->business).value_or(0);
      // The part is fetched again through at() after the price lookup, rather than through the
      // older pointer.
      raise(kind2_part(at().body)->works_cost, sk, factor, p, rng);
    }
  } else if (k == 6) {
    const std::uint32_t factor = business(true);
    if (std::holds_alternative<city::body::Kind6>(at().body)) {
      const std::int64_t level = w.game.city.blocks[block].land_value >> 4;
      // The divisions truncate one after another, so their order counts. Land value 160 is level
      // 10: 50000 / 15 = 3333, times 3 / 4 = 2499, plus 1500 = 3999.
      const std::int64_t p = (level * 2000 + 30000) / 15 * 3 / 4 + 1500;
      raise(std::get<city::body::Kind6>(at().body).works_cost, sk, factor, p, rng);
    }
  } else if (k == 7) {
    if (!std::holds_alternative<city::body::Kind7>(at().body)) return;
    // A nonzero first entry means plain damage and no loss; otherwise the loss goes into the third
    // entry.
    if (std::get<city::body::Kind7>(at().body).v_44[0] != 0) {
      if (auto* b = building()) (void)damage(*b, kind, has_skill, skill, drawn, rng);
      return;
    }
    const std::uint32_t factor = business(true);
    const std::int64_t p = ai::econ::setup_price(w, x, y, 2, 0).value_or(0);
    raise(std::get<city::body::Kind7>(at().body).v_44[2], sk, factor, p, rng);
  } else if (cls == 3) {
    if (auto* b = building()) {
      b->bits_38_a = kind == 1 ? 3 : kind == 2 ? 2 : 1;
      b->bits_38_b = static_cast<std::uint16_t>((b->bits_38_b & 0xFEBF) | 0x40);
      // The level is set to 1, not added to, and nothing is drawn.
      b->works_weeks = 1;
    }
  }
}

}  // namespace sim::combat::building_attack
