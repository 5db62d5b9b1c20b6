/*
 * Draws each listed junction's flock of birds a new start, writes it back into the record and
 * files the junction and its follower birds under their new tiles.
 */
#include "sim/week/junction_week.hpp"

#include <array>
#include <vector>

#include "sim/people/birds.hpp"
#include "sim/week/population_week.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {
constexpr std::uint8_t JUNCTIONS_ROW = 2;
}  // namespace

void junction_week(world::World& w, Figures& figures) {
  const std::vector<world::ObjId> junctions = w.lists.rows[JUNCTIONS_ROW];
  const std::int64_t W = w.city_width(), H = w.city_height();
  // A city of up to 40 by 32 blocks draws over the full 40 by 32, so a smaller one can get birds
  // beyond its edge.
  const bool standard = W < 41 && H < 33;
  const auto width = static_cast<std::uint32_t>(standard ? 40 : W), height = static_cast<std::uint32_t>(standard ? 32 : H);
  for (const world::ObjId id : junctions) {
    auto* rec = w.obj_mut(id).data.get<world::object::Class::Junction>();
    // Uses up the same draws, so the flocks after it start where they would anyway.
    if (!rec) {
      (void)population_week::place_junction_in(width, height, w.rng);
      continue;
    }
    people::birds::Flock flock = people::birds::read(*rec);
    const auto [first, second] = people::birds::follower_numbers(*rec);
    people::birds::respawn_in(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), flock, w.rng);
    people::birds::write(flock, *rec);
    figures[figure::JUNCTIONS_PLACED] += 1;
    w.place_on_map(id);
    const std::array<std::pair<const std::optional<people::birds::Bird>*, std::uint8_t>, 2> birds = {
        {{&flock.follower_1, first}, {&flock.follower_2, second}}};
    for (const auto& [bird, number] : birds) {
      if (!*bird) continue;
      // The old tile is left first, even when the new place is off the city and no tile is joined.
      w.tile_people.bird_leave(id, number);
      const auto x = (**bird).x, y = (**bird).y;
      if (x >= 0 && y >= 0 && x < 5 * W && y < 5 * H) w.tile_people.bird_join(id, number, x, y);
    }
  }
}

}  // namespace sim::week
