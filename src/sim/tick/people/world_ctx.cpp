/*
 * Binds a world and a people run into the context that goal code works through. The getters answer
 * from the bound world or from the run's tables, with fixed answers when there is no animation
 * table. The world operations after them, from other to shoot_body_of, go to base::not_built, and
 * the free function scan_search finds nothing.
 */
#include "sim/tick/people/world_ctx.hpp"

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace sim::tick::people {

// The speed is read once, with 0 taken as 1, so a world speed changed later does not reach speed_.
WorldCtx::WorldCtx(world::World& w, const PeopleRun& run, std::uint8_t own_order)
    : world_(w), run_(run), speed_(w.speed == 0 ? 1 : w.speed), own_order_(own_order) {}

// The generator is handed out by reference: a draw made through it moves the world's random state
// on, and so changes what later draws give.
rng::GameRng& WorldCtx::rng() { return world_.rng; }

// Without an animation table each animation counts as having 8 directions.
std::uint8_t WorldCtx::dir_count(std::uint8_t anim) const { return run_.tables.anims ? run_.tables.anims->dirs(anim) : 8; }

std::uint8_t WorldCtx::frame_count(std::uint8_t anim, std::uint8_t dir) const {
  // The matching answer for frames is 1, so without a table an animation is a single still frame
  // and the count is not zero.
  return run_.tables.anims ? run_.tables.anims->frames(anim, dir) : 1;
}

std::uint16_t WorldCtx::anim_index(std::uint8_t look, std::uint8_t action) const {
  // The people:: prefix is needed, because inside the class the plain name finds this member and
  // hides the free function.
  return people::anim_index(run_.tables.anim_index, look, action);
}

// The span owns nothing. It must not be kept past a change to the storage of vehicle_places.
std::span<const police_car::TileMark> WorldCtx::tile_marks() const { return world_.vehicle_places; }

// The world operations of the context.

std::optional<goals::OtherView> WorldCtx::other(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::other"); }
// The operations that yield a value have no return after base::not_built, so they depend on that
// call not coming back.
std::uint32_t WorldCtx::hood_melee(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::hood_melee"); }
std::optional<std::uint8_t> WorldCtx::law_weapon(std::uint32_t) {
  base::not_built("sim::tick::people::WorldCtx::law_weapon");
}
void WorldCtx::with_other_head(std::uint32_t, std::uint32_t, goals::HeadFn) {
  base::not_built("sim::tick::people::WorldCtx::with_other_head");
}
void WorldCtx::other_face(std::uint32_t, const goals::Pos&) { base::not_built("sim::tick::people::WorldCtx::other_face"); }
void WorldCtx::other_start_goal(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::other_start_goal"); }
void WorldCtx::message(std::uint32_t, std::uint32_t, std::uint32_t) {
  base::not_built("sim::tick::people::WorldCtx::message");
}
void WorldCtx::call(std::uint32_t, std::uint32_t, std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::call"); }
std::uint32_t WorldCtx::tile(std::int16_t, std::int16_t) { base::not_built("sim::tick::people::WorldCtx::tile"); }
bool WorldCtx::change_tile(std::uint32_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
  base::not_built("sim::tick::people::WorldCtx::change_tile");
}
bool WorldCtx::on_network(std::int16_t, std::int16_t) { base::not_built("sim::tick::people::WorldCtx::on_network"); }
void WorldCtx::spiral_to_street(goals::Pos&) { base::not_built("sim::tick::people::WorldCtx::spiral_to_street"); }
goals::Pos WorldCtx::random_street_pos() { base::not_built("sim::tick::people::WorldCtx::random_street_pos"); }
bool WorldCtx::plan_path(goals::GoalList&, const goals::Pos&, const goals::Pos&, std::uint8_t, std::uint8_t) {
  base::not_built("sim::tick::people::WorldCtx::plan_path");
}
void WorldCtx::melee_attack() { base::not_built("sim::tick::people::WorldCtx::melee_attack"); }
void WorldCtx::melee_attack_list(goals::GoalList&, Person&) {
  base::not_built("sim::tick::people::WorldCtx::melee_attack_list");
}
void WorldCtx::melee_message(std::uint32_t, std::uint32_t, std::uint32_t, const goals::Goal&) {
  base::not_built("sim::tick::people::WorldCtx::melee_message");
}
void WorldCtx::release_held(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::release_held"); }
void WorldCtx::step_back(goals::GoalList&, Person&) { base::not_built("sim::tick::people::WorldCtx::step_back"); }
std::uint8_t WorldCtx::weapon_of(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::weapon_of"); }
std::uint8_t WorldCtx::shoot_body_of(std::uint32_t) { base::not_built("sim::tick::people::WorldCtx::shoot_body_of"); }

// Answers none whatever it is given, leaving the context unread and the random state unmoved.
std::optional<std::uint32_t> scan_search(goals::GoalCtx&, std::uint8_t, std::uint8_t) { return std::nullopt; }

}  // namespace sim::tick::people
