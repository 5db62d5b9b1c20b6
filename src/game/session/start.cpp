/*
 * Turns a launch choice into a session by testing the variant's alternatives in turn and calling
 * the matching Session function. Each result passes through one lambda, which forwards an error or
 * puts the shared streams into the world. A quit matches none of the tests and ends as a success
 * without a session.
 */
#include "game/session/start.hpp"

#include <algorithm>
#include <chrono>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace game::session {

namespace plan = sim::city_gen::new_city::plan;
// Checked while compiling: a size added to CITY_SIZES outside the plan's limits stops the build.
static_assert(std::ranges::all_of(CITY_SIZES, [](CitySize c) {
  return c.width >= plan::MIN_WIDTH && c.width <= plan::MAX_WIDTH && c.height >= plan::MIN_HEIGHT &&
         c.height <= plan::MAX_HEIGHT;
}));

std::expected<std::optional<Session>, std::string> start(const formats::GameDir& dir, const Launch& l,
                                                         bool seed_given, std::uint32_t seed,
                                                         std::optional<Clock> clock,
                                                         const sim::world::SharedCrtStreams& streams) {
  // A scenario also gets the streams as an argument, because its start already uses them before
  // this point.
  auto made = [&](std::expected<Session, std::string> s) -> std::expected<std::optional<Session>, std::string> {
    if (!s) return std::unexpected(std::move(s.error()));
    s->world.crt_streams = streams;
    return std::optional<Session>(std::move(*s));
  };
  if (const auto* s = std::get_if<Save>(&l)) return made(Session::load(dir, s->path));
  if (const auto* s = std::get_if<Scenario>(&l)) return made(Session::new_game_with(dir, s->title, s->leader, streams));
  if (const auto* t = std::get_if<Tutorial>(&l)) return made(Session::start_tutorial(dir, t->file, t->leader));
  if (const auto* n = std::get_if<NewCity>(&l)) {
    if (!seed_given) {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      const auto s = std::chrono::duration_cast<std::chrono::seconds>(now).count();
      // A clock set before 1970 gives seed 1; otherwise the low 32 bits of the seconds are used.
      seed = s < 0 ? 1 : static_cast<std::uint32_t>(s);
    }
    return made(Session::new_city_with_clock(dir, n->setup, n->leader, seed, {}, n->width, n->height, n->gangs, clock));
  }
  return std::optional<Session>{};
}

}  // namespace game::session
