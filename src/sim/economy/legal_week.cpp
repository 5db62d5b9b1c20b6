#include "sim/economy/legal_week.hpp"

#include <optional>
#include <vector>

#include "base/fatal.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::legal_week {

namespace {

namespace city = formats::save::city;

// The anchor cell of a part of kinds 3 and 9; none when it lies outside the
// block's tiles.
std::optional<std::size_t> anchor_in(const city::Block& b, std::size_t c) {
  const auto& t = b.tiles[c];
  if ((t.kind != 3 && t.kind != 9) || t.a == -1) return c;
  const std::int64_t at = std::int64_t{t.b} * 5 + t.a;
  if (at < 0 || at >= static_cast<std::int64_t>(b.tiles.size())) return std::nullopt;
  return static_cast<std::size_t>(at);
}

std::optional<std::uint8_t> business_type(const city::Block& b, std::optional<std::size_t> anchor) {
  if (!anchor) return std::nullopt;
  const auto* k3 = buildings::business_of(b.tiles[*anchor].body);
  return k3 ? std::optional<std::uint8_t>(k3->b_44) : std::nullopt;
}

std::pair<std::int32_t, std::int32_t> anchor_xy(const city::Tile& t, std::size_t c) {
  if ((t.kind == 3 || t.kind == 9) && t.a != -1) return {t.a, t.b};
  return {static_cast<std::int32_t>(c % 5), static_cast<std::int32_t>(c / 5)};
}

// The anchor's state byte; none for an anchor outside the block or without
// building.
std::optional<std::uint8_t> state_of(const city::Block& b, std::size_t c) {
  const auto a = anchor_in(b, c);
  if (!a) return std::nullopt;
  const auto* building = buildings::building_of(b.tiles[*a].body);
  return building ? std::optional<std::uint8_t>(building->bits_38_a) : std::nullopt;
}

// The cells of the building at cell t, in ascending order.
std::vector<std::size_t> building_tiles(const city::Block& b, std::size_t t) {
  const auto at = anchor_in(b, t);
  const std::uint8_t K = b.tiles[at.value_or(t)].kind;
  const auto type = business_type(b, at);
  const auto xy = anchor_xy(b.tiles[t], t);
  std::vector<std::size_t> out;
  for (std::size_t c = 0; c < b.tiles.size(); ++c) {
    const auto ac = anchor_in(b, c);
    const std::uint8_t f = b.tiles[ac.value_or(c)].kind;
    bool in = false;
    if (f == 1 || f == 2) {
      in = c == t;
    } else if (f == 3 || f == 9) {
      in = c == t || (f == K && business_type(b, ac) == type && anchor_xy(b.tiles[c], c) == xy);
    } else if (f == 6 || f == 8) {
      in = f == K;
    } else if (f == 7 && K == 7) {
      if (const auto* k7 = std::get_if<city::body::Kind7>(&b.tiles[c].body))
        in = k7->v_44[0] == 1 || k7->v_44[0] == 2 || (k7->v_44[0] == 0 && c == t);
    }
    if (in) out.push_back(c);
  }
  return out;
}

}  // namespace

void week_tile(world::World&, std::size_t, std::size_t, std::uint8_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::week_tile");
}

void generic(world::World&, std::size_t, std::size_t, std::uint8_t, bool, std::optional<world::object::ObjId>,
             const world::object::Ref&, bool, std::uint32_t, LegalWeekTally&) {
  base::not_built("sim::economy::legal_week::generic");
}
std::uint32_t cleanup(world::World& w, std::size_t block, std::size_t tile, LegalWeekTally& tally) {
  const auto c = tile_sale::people_cleanup_tile(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(tile));
  tally.people_cleared += static_cast<std::int32_t>(c.bodies + c.sent_off);
  return c.bodies;
}
// A works tile in state 3 takes the rebuilt look of the kind-8 re-roll (its
// draws); every tile of the building hides its layers.
void redraw(world::World& w, std::size_t block, std::size_t tile) {
  const auto cells = building_tiles(w.game.city.blocks[block], tile);
  std::optional<world::assets::AssetViews> views;
  if (w.assets) views.emplace(w.assets->views());
  for (std::size_t c : cells) {
    const bool works_look = state_of(w.game.city.blocks[block], c) == std::uint8_t{3};
    auto& t = map::tile_controller::tile_mut(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(c));
    if (views)
      tile_sale::look_reroll(t.base, works_look ? 3 : 0, *views, w.rng);
    else
      t.base.path_12 = 0;
  }
}

}  // namespace sim::economy::legal_week
