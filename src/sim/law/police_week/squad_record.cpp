/*
 * Turns a policeman's record into a squad record and draws the street spot for a position copy.
 * squad_from_policeman works on its own copy and passes that to detective_copy for the reset, so
 * the source record keeps its routes and flags.
 */
#include "sim/law/police_week/squad_record.hpp"

#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/map/spot.hpp"
#include "sim/people/squad_flags.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

namespace p = formats::save::objects::person;

constexpr std::uint8_t SQUAD_KIND = 18;
constexpr std::uint8_t SQUAD_ATTITUDE_BASE = 250;


}  // namespace

std::size_t detective_copy(p::Type11& r) {
  r.aim = 0;
  r.dodge = 0;
  r.bits_90 = 0;
  auto& actor = r.base.base.base;
  auto& flags = actor.bits_24.v;
  // The masks clear the low four bits of byte 8 and the low two of byte 9; the other bits stay,
  // and a shorter flag array is left as it is.
  if (flags.size() > 8) flags[8] &= 0xF0;
  if (flags.size() > 9) flags[9] &= 0xFC;
  people::reset_squad_flags(r.base.bits_64);
  actor.base.kind = SQUAD_KIND;
  return officer_attitudes(actor, SQUAD_ATTITUDE_BASE);
}

p::Type12 squad_from_policeman(const p::Type11& source) {
  p::Type12 squad;
  squad.base = source;
  squad.base.routes.clear();
  squad.base.base.base.route.reset();
  detective_copy(squad.base);
  return squad;
}

world::object::ChildList& child_list_mut(world::World& w, world::object::ObjId id, std::string_view field) {
  auto& children = w.obj_mut(id).children;
  // The first list of that name wins; use the returned reference before another list is added.
  for (auto& c : children)
    if (c.field == field) return c;
  return children.emplace_back(world::object::ChildList{field, {}});
}

std::optional<world::Pos> copy_draws(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& at) {
  if (at.x >= 0 && at.y >= 0)
    if (const auto* tile = map.tile(at.x, at.y); tile && tile->kind >= 1 && tile->kind <= 11) return std::nullopt;
  // The direction is drawn before the reset and the spot search, which share the generator, so
  // swapping these steps changes later results.
  const auto direction = static_cast<std::int32_t>(rng.next() % 4);
  combat::arrest_marker::Spot spot;
  spot.reset(at, direction, rng);
  return map::spot::next_spot(spot, map, rng);
}

std::optional<world::Pos> copy_set_pos_draws(world::World& w, const world::Pos& at) {
  return copy_draws(*w.place_map_shared(), w.rng, at);
}

std::optional<world::Pos> area_copy_draws(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& at) {
  return copy_draws(map, rng, at);
}

}  // namespace sim::law::police_week
