/*
 * Works out where each gang of a new city starts and who leads it, then applies the result to the
 * map and the world. hq_pass_n reads the map without changing it and returns one GangStart per
 * slot. apply_hq writes a start's headquarters into the map, and claim_businesses later hands out
 * businesses in the world around the same block centres. One generator runs through the whole
 * pass, so the order of the draws is part of the result: moving, adding or dropping one changes
 * what follows it.
 */
#include "sim/city_gen/new_city/start.hpp"

#include <algorithm>
#include <set>

#include "sim/ai/gang_intel.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/territory.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/person/init.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::start {

using ::sim::people::person::PersonWorld;
using Xy = hq::Xy;

// Slots are rotated by r % 4. With up to four slots, & 3 wraps a negative offset: k = 0, r = 1
// gives -1, so cell 3. With more, the double remainder does the wrapping: the same k and r with n
// = 6 give index 5, so cell 21. Beyond eight slots the cells repeat.
std::uint64_t area_of(std::size_t k, std::uint32_t r, std::size_t n) {
  static constexpr std::array<std::uint64_t, 8> EIGHT = {16, 23, 19, 20, 18, 21, 17, 22};
  const std::int64_t o = static_cast<std::int64_t>(k) - static_cast<std::int64_t>(r % 4);
  if (n <= 4) return static_cast<std::uint64_t>(o) & 3;
  const auto m = static_cast<std::int64_t>(n);
  return EIGHT[static_cast<std::size_t>(((o % m) + m) % m) % 8];
}

namespace {

// Writes six bytes from `at`: a presence flag, x and y, each 16 bits with the low byte first. A
// missing place is six zero bytes, and the flag tells it from a real tile (0, 0).
void put_place(std::array<std::uint8_t, 12>& b, std::size_t at, const std::optional<::sim::people::person::Tile>& p) {
  const std::uint16_t flag = p ? 1 : 0;
  const auto x = static_cast<std::uint16_t>(p ? p->first : 0), y = static_cast<std::uint16_t>(p ? p->second : 0);
  for (const std::uint16_t v : {flag, x, y}) {
    b[at++] = static_cast<std::uint8_t>(v);
    b[at++] = static_cast<std::uint8_t>(v >> 8);
  }
}

}  // namespace

// The constants at 42 and 16 are divisors here and must not be 0. hq_pass_n checks that before
// calling; another caller has to do it itself.
hq::HoodInit hood_init_type(const PersonWorld& pw, const StartInput& in, std::uint8_t type,
                            std::optional<std::size_t> hood_type, core::rng::GameRng& rng) {
  const auto base = ::sim::people::person::hoodbase_init(pw, type, in.leader, in.nicknames, false, 0, rng);
  const auto body = ::sim::people::person::body_reroll(pw, static_cast<std::uint8_t>(base.look >> 1),
                                                       static_cast<std::uint8_t>(base.look & 1), type, rng);
  const auto roll = ::sim::people::hoods::roll(*in.hoods, hood_type, true, rng);
  const auto variant = static_cast<std::uint8_t>(rng.next() % 3 + 1);
  hq::HoodInit h;
  h.roll_head = roll.index;
  h.game_id = base.civilian.actor.game_id;
  h.body = body.first;
  h.face = base.face;
  h.face_part = base.face_part;
  h.variant = variant;
  // The sprite is rounded down to a multiple of 4 and the variant, 1 to 3, is added: 43 with
  // variant 2 gives 42.
  h.sprite = static_cast<std::uint16_t>(body.second / 4 * 4 + variant);
  // Without a tag the skills stay at their defaults.
  if (roll.abilities.tag) h.skills = roll.abilities.skills;
  put_place(h.base_extra, 0, base.civilian.home);
  put_place(h.base_extra, 6, base.civilian.work);
  h.body_flag = base.look;
  h.nickname = base.pick;
  h.loyalty_bonus = base.extra;
  h.intelligence = roll.abilities.intelligence;
  h.tick_counter = base.civilian.actor.tick_counter;
  const auto& c = *in.constants;
  // Hostility and fear are drawn alternately for each of the four entries, so splitting this into
  // two loops would change the values. Fear is clamped to 0 to 255, while hostility is cut to its
  // low byte.
  for (std::size_t i = 0; i < 4; ++i) {
    h.hostility[i] = static_cast<std::uint8_t>(static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(c[42])) + c[43]);
    h.fear[i] = static_cast<std::uint8_t>(
        std::clamp(static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(c[16])) + c[17], 0, 255));
  }
  return h;
}

// Starts from an ordinary type 28 record and overrides parts of it. The variant, nickname and
// places from the first roll are kept.
hq::HoodInit lieutenant_init(const PersonWorld& pw, const StartInput& in, std::size_t k, core::rng::GameRng& rng) {
  hq::HoodInit h = hood_init_type(pw, in, 28, std::nullopt, rng);
  // Clearing the low bit changes the look, so body and face are drawn again to match: a flag of 13
  // becomes 12, group 6. The new sprite is stored as drawn, without the rounding used in
  // hood_init_type.
  h.body_flag = static_cast<std::uint8_t>(h.body_flag & 0xFE);
  const auto group = static_cast<std::uint8_t>(h.body_flag / 2);
  const auto body = ::sim::people::person::body_reroll(pw, group, 0, 28, rng);
  h.body = body.first;
  h.sprite = body.second;
  const auto face = pw.draws().face_pick(static_cast<std::uint8_t>(group % 16), 0, rng);
  h.face = face.first;
  h.face_part = face.second;
  // The entry for the boss's own slot is fixed at 128; the other three keep their rolled values.
  // Slots past 3 wrap, so slot 5 sets entry 1.
  h.hostility[k % 4] = 128;
  h.fear[k % 4] = 128;
  h.loyalty_bonus = static_cast<std::uint8_t>(rng.next() % 128 + 64);
  h.intelligence = 128;
  h.skills = {4, 8, 0, 40, 20, 8, 16, 4, 8, 40};
  return h;
}

std::uint8_t hq_tile(economy::new_business::Look& look, const world::assets::AssetViews& views,
                     core::rng::GameRng& rng) {
  // The value's draw comes before the look's, so it does not depend on how many draws the look
  // takes.
  const std::uint32_t w = rng.next();
  economy::new_business::look_generate(views, look, 13, 0, 2, 2, rng);
  return static_cast<std::uint8_t>(80 + w % 41);
}

std::expected<std::vector<GangStart>, build::BuildError> hq_pass_n(const world::map::Map& map, const StartInput& in,
                                                                   const PersonWorld& pw,
                                                                   std::span<const std::optional<hq::HqSpot>> presets,
                                                                   std::size_t n, core::rng::GameRng& rng) {
  const auto& c = *in.constants;
  if (c[42] == 0 || c[16] == 0 || in.leader[1] == 0 || in.leader[3] == 0 || in.leader[5] == 0 || in.nicknames == 0 ||
      !in.hoods || ::sim::people::hoods::table_fault(*in.hoods) || !in.views)
    return std::unexpected(build::BuildError::NoAssets);
  // One draw fixes the rotation for all slots, which keeps their cells apart for up to eight
  // gangs.
  const std::uint32_t r = rng.next();
  std::vector<GangStart> out;
  std::vector<Xy> placed;
  for (std::size_t k = 0; k < n; ++k) {
    GangStart s;
    s.cell = area_of(k, r, n);
    // A preset replaces the search, but its slot still gets a cell and draws its boss, look and
    // attitudes.
    std::optional<hq::HqSpot> spot = k < presets.size() ? presets[k] : std::nullopt;
    if (!spot) {
      // The trace gives the search access to the generator, so with 1 to 3 opponents finding a
      // headquarters may itself use draws.
      std::optional<hq::Trace> trace;
      if (in.opponents >= 1 && in.opponents <= 3)
        trace = hq::Trace{&rng, static_cast<std::uint8_t>(in.opponents == 2 ? 50 : 20), &s.trace};
      spot = hq::find_hq_near(map, in.hq, s.cell, placed, trace);
      // With more than four slots, a failed search near the slot's own cell falls back to cells 0
      // to 3 in turn.
      if (!spot && n > 4)
        for (std::uint64_t q = 0; q < 4 && !spot; ++q) spot = hq::find_hq(map, in.hq, q, placed);
      if (!spot) return std::unexpected(build::BuildError::NoHq);
    }
    s.hq = HqTiles{spot->x, spot->y, spot->cx, spot->cy};
    s.business_class = static_cast<std::uint32_t>(static_cast<std::uint16_t>(spot->business_class));
    // Added before controllers is called, so that call sees this headquarters as well as the
    // earlier ones, and later searches see it too.
    placed.emplace_back(spot->x, spot->y);
    s.boss = lieutenant_init(pw, in, k, rng);
    s.hq_value = hq_tile(s.look, *in.views, rng);
    const auto tiles = hq::controllers(map, placed);
    s.attitudes = hq::attitude_pass(tiles, static_cast<std::int16_t>(spot->cx), static_cast<std::int16_t>(spot->cy),
                                    map.width, map.height, rng);
    s.rng_after = rng.state;
    out.push_back(std::move(s));
  }
  return out;
}

// Makes the block centre a kind-2 tile whose main pair points to the headquarters. Saving copies
// that pair and flags28, so this has to run before the map is turned into saved blocks.
void apply_hq(world::map::Map& map, std::size_t k, const HqTiles& hq) {
  // The first four slots have a bit of their own, such as 4 for slot 2. Later slots write 0, which
  // clears flags28 on both tiles.
  const std::uint8_t bit = k < 4 ? static_cast<std::uint8_t>(1u << k) : 0;
  if (auto centre = map.tile_mut(hq.cx, hq.cy)) {
    centre.tile->kind = 2;
    centre.tile->main = {static_cast<std::int16_t>(static_cast<std::uint16_t>(hq.x)),
                         static_cast<std::int16_t>(static_cast<std::uint16_t>(hq.y))};
    centre.tile->flags28 = bit;
    // The separate kind entry, where there is one, repeats the tile's kind and street kind and
    // must be updated with it.
    if (centre.kind) *centre.kind = world::map::KindEntry{2, centre.tile->street_kind};
  }
  if (auto t = map.tile_mut(hq.x, hq.y)) {
    t.tile->flags28 = bit;
    if (t.kind) *t.kind = world::map::KindEntry{t.tile->kind, t.tile->street_kind};
  }
}

// Slots claim in turn, so an earlier gang has first choice where two reach for the same business.
// The result has at least four lists, and those without a gang stay empty.
std::vector<std::vector<Xy>> claim_businesses(world::World& w, std::span<const GangStart> starts, std::int32_t count) {
  const std::size_t n = starts.size();
  std::vector<std::vector<Xy>> out(std::max<std::size_t>(n, 4));
  if (count <= 0 || n == 0) return out;
  const auto width = static_cast<std::int32_t>(w.game.city.width), height = static_cast<std::int32_t>(w.game.city.height);
  for (std::size_t j = 0; j < n && j < w.gang_slots.size(); ++j) {
    // Rebuilt for each gang, so that links added by set_owner for earlier gangs rule out their
    // tiles here.
    std::set<std::pair<std::size_t, std::size_t>> controlled;
    for (const auto& l : w.tile_links)
      if (!l.owner.is_null()) controlled.emplace(l.block, l.tile);
    auto& claimed = out[j];
    const auto [cx, cy] = std::pair{starts[j].hq.cx, starts[j].hq.cy};
    map::territory::ring_walk(cx, cy, world::tiles_across(width), world::tiles_across(height), [&](std::int32_t x, std::int32_t y) {
      // Returning false ends the walk once the quota is met; returning true passes over a tile and
      // goes on. A gang may end up with fewer than `count`.
      if (static_cast<std::int32_t>(claimed.size()) >= count) return false;
      if (!w.on_map(x, y)) return true;
      const auto b = static_cast<std::size_t>(width) * static_cast<std::size_t>(world::block_of(y)) + static_cast<std::size_t>(world::block_of(x));
      const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
      if (b >= w.game.city.blocks.size() || t >= w.game.city.blocks[b].tiles.size()) return true;
      const auto kind = w.game.city.blocks[b].tiles[t].kind;
      if (kind != 9 && kind != 3) return true;
      // A tile counts only if it is its own anchor, so a business spread over several tiles is
      // claimed once.
      if (ai::gang_intel::tile_anchor_world(w, x, y) != std::pair{x, y}) return true;
      // The headquarters of all starts are skipped, including those of gangs whose turn is still
      // to come.
      for (const auto& s : starts)
        if (s.hq.x == x && s.hq.y == y) return true;
      if (controlled.contains({b, t})) return true;
      claimed.emplace_back(x, y);
      return true;
    });
    const world::object::ObjId gang = w.gang_slots[j].gang;
    // Owners are set after the walk has finished, so the world's ownership does not change while
    // tiles are being picked.
    for (const auto& [x, y] : claimed)
      map::tile_controller::set_owner(
          w, static_cast<std::uint32_t>(world::block_index(x, y, width)), static_cast<std::uint32_t>(world::tile_in_block(x, y)),
          true, gang);
  }
  return out;
}

}  // namespace sim::city_gen::new_city::start
