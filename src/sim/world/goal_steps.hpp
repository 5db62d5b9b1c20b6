#pragma once
// Goals and the saved steps that store them: the conversion both ways, the
// canonical form the live goal table keeps, writing a goal list into a
// person record with its goal links, decoding it back, and questions about
// a person's head goal that need no working copy.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {

using formats::save::objects::person::Step;
using goals::Goal;
using goals::GoalList;
using object::ObjId;

// The kind byte of a poisoned step (see QZ_LIVE_POISON).
inline constexpr std::uint8_t POISON_KIND = 0xEE;

goals::Goal goal_from_step(const Step& step);
// Rewrites the goal from the step, reusing its nested goals' storage.
void goal_from_step_into(const Step& step, goals::Goal& goal);
// A second decoder, built from the steps' stored bytes, for the self-check.
void goal_from_step_ref_into(const Step& step, goals::Goal& goal);
Step step_from_goal(const goals::Goal& goal);
// Whether the step equals step_from_goal(goal).
bool step_eq_goal(const Step& step, const goals::Goal& goal);
bool step_eq_goal_fast(const Step& step, const goals::Goal& goal);

// The route links a goal list calls for, in order ("route.e", "route.step"
// and "route.sub"); `self` is the person's own slot.
std::vector<object::Link> goal_links(object::ObjId self, const goals::GoalList& goals);
// Whether the link stands for a goal (and is removed when goals are written).
bool is_route_link(const object::Link& l);
// Removes every route link, keeping the order of the others.
void remove_route_links(std::vector<object::Link>& links);

// Fills the list from the steps and the object's links.
void decode_goals(std::span<const object::Link> links, std::span<const Step> steps, goals::GoalList& goals);
// Writes the goals into the record's steps (a person with a route) and
// brings the route links in line; true when the record or links changed.
bool write_goals(object::Object& obj, object::ObjId id, const goals::GoalList& goals);
// Makes `dst` equal to `src`, reusing its storage.
void goals_assign(goals::GoalList& dst, const goals::GoalList& src);
// The form a store and a load give the goal: references and kind 9's byte
// 14 survive, every other byte not carried by the step is the template's.
void canon_goal(goals::Goal& goal);
// Makes `dst` the canonical form of `src` (as canon_goal of a copy); true
// when `src` was in that form already.
bool canon_goal_into(goals::Goal& dst, const goals::Goal& src);
// Makes `dst`, a list of canonical goals, the canonical form of `src`; a
// goal equal to its entry in `dst` stays as it is. True when `src` was
// canonical, so that `dst` equals it.
bool canon_list_into(goals::GoalList& dst, const goals::GoalList& src);
// The same through a step and back, for every layout; canon_goal gives
// the unpacked layouts their form directly.
void canon_goal_steps(goals::Goal& goal);

// Head goal questions from the live entry or the saved steps: the head
// kind (bits 0-7), for a non-empty nested list bit 8 and the first nested
// kind (bits 16-23); 0x200 without goals; 0 for no person.
std::uint32_t head_kinds(const world::World& world, object::ObjId id);
std::optional<goals::HeadGoal> head_goal(const world::World& world, object::ObjId id);

// Stops the program for a reader of poisoned steps.
[[noreturn]] void poisoned(std::string_view reader);

}  // namespace sim::world
