/*
 * Gives each thread its own table of function pointers, through which code reaches other
 * subsystems by a replaceable entry. calls() hands out a const view of the table, while
 * detail::calls_slot() holds it and fills it from Calls::standard() the first time the thread
 * asks. CallSwap takes the mutable slot and passes it to base::EntrySwap with the entry to change.
 * Fetch an entry from calls() at the moment of the call, since a pointer copied earlier does not
 * follow a later swap.
 */
#pragma once
// Calls from the world into code that is not built yet.
//
// Each entry of `Calls` is a plain function pointer that starts out as the
// declared function, which stops through base::not_built. Tests replace one
// entry for the current thread with `CallSwap`, which puts the old value back
// on every exit path. Production code never writes the table. When a
// function is built, its entry goes and the callers call it directly.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/entry_swap.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/economy/building_construct.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/economy/drift.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/law/informer.hpp"
#include "sim/news/message_log.hpp"
#include "sim/law/judge.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/city_gen/new_city/world_map.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/law/patrol/officer/engine.hpp"
#include "sim/law/patrol/engine.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/people/person/init.hpp"
#include "sim/law/police_car/go_to_plan.hpp"
#include "sim/law/police_car/go_to_world.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/combat/lt_die.hpp"
#include "sim/combat/officer_die/die.hpp"
#include "sim/law/chief_die.hpp"
#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/attack/turf.hpp"
#include "sim/combat/crime_commit.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/combat/damage_looks.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/combat/melee_phases.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/pace.hpp"
#include "sim/orders/order_steps4.hpp"
#include "sim/orders/order_steps2.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/world/live_table.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/people/sounds.hpp"
#include "sim/orders/squad_enter.hpp"
#include "sim/orders/tail.hpp"
#include "sim/orders/order_report.hpp"
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"
#include "sim/week/access.hpp"
#include "sim/world/object.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/city_gen/new_game/saved_layout.hpp"
#include "sim/law/patrol/officer/prune.hpp"
#include "sim/people/actor_message_links.hpp"
#include "sim/people/hood_goals/prune.hpp"
#include "sim/vehicles/vehicle_leave/trims.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/lifecycle/spawn.hpp"

namespace sim::world {
// A forward declaration is enough because the entries take World by reference. It has to stand in
// sim::world: declared inside sim::lifecycle it would be a different type, and the initializers
// below would no longer match their functions.
struct World;
}

namespace sim::lifecycle {


// Each entry has an initializer, so `Calls{}` yields a table without null pointers. The pointer
// type must match its function, which means that a changed parameter list fails to compile here
// first, and that an overloaded name resolves to the overload with this type. Default arguments
// are not part of a pointer type, so a call through an entry passes every argument. Names such as
// `people::` are found by searching outward from sim::lifecycle; a namespace of the same name
// added inside it would hide the intended one.
struct Calls {
  // Entries are added here, one per call, next to a comment naming the
  // function they stand for.

  // sim::city_gen::new_city::world_map::junction_bits_in
  std::uint32_t (*junction_bits_in)(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t,
                                    std::span<const std::int32_t>,
                                    std::span<const std::int32_t>) = &city_gen::new_city::world_map::junction_bits_in;

  // sim::people::sounds::gender
  std::uint8_t (*gender)(const world::World&, world::object::ObjId) = &people::sounds::gender;
  // sim::gangs::actions::detach
  void (*detach)(world::World&, world::object::ObjId) = &gangs::actions::detach;

  // The steps of the tick's phases built with their own subsystems.
  // sim::people::tick_object
  void (*tick_object)(world::World&, world::object::ObjId, people::PeopleRun&) = &people::tick_object;
  // sim::people::actor_tick
  void (*actor_tick)(world::World&, world::object::ObjId, people::PeopleRun&) = &people::actor_tick;
  // sim::people::gang_tick
  void (*gang_tick)(world::World&, world::object::ObjId, people::PeopleRun&) = &people::gang_tick;
  // sim::vehicles::vehicle_run::drive_with
  void (*drive_with)(world::World&, vehicles::vehicle_run::DriveCtx&, world::object::ObjId) = &vehicles::vehicle_run::drive_with;
  // sim::vehicles::vehicle_leave::leave_on_map
  void (*leave_on_map)(world::World&, world::object::ObjId, const std::optional<world::TurnCodes>&,
                       world::map::Map&) = &vehicles::vehicle_leave::leave_on_map;
  // sim::people::messages::on_message
  void (*on_message)(world::Person&, world::World&, people::PeopleRun&, std::optional<world::object::ObjId>,
                     std::uint8_t) = &people::messages::on_message;
  // The calls of the in-vehicle ticks.
  // sim::people::messages::deliver_pending
  void (*deliver_pending)(world::Person&, world::World&, people::PeopleRun&) = &people::messages::deliver_pending;
  // sim::people::hood_goals::start_goal
  void (*hood_start_goal)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::start_goal;
  // sim::people::hood_goals::prune_and_look
  void (*prune_and_look)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::prune_and_look;
  // sim::people::hood_tick
  void (*hood_tick)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_tick;
  // The calls of the gang member ticks.
  // sim::people::hood_goals::find_enemy
  std::optional<world::object::ObjId> (*find_enemy)(world::Person&, world::World&, people::PeopleRun&,
                                             std::uint32_t) = &people::hood_goals::find_enemy;
  // sim::people::hood_goals::begin_dying, shoot_tick, hood_die_tick, hood_tail_tick
  void (*begin_dying)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::begin_dying;
  // Shares its pointer type with begin_dying, hood_die_tick and hood_tail_tick, so the compiler
  // accepts any of them as the initializer of another. Check the name on both sides of the `=`
  // when editing this group.
  void (*shoot_tick)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::shoot_tick;
  // A separate entry from `die` further down: this one takes the Person itself, `die` takes a
  // 32-bit number. Swapping one leaves the other at its standard function.
  void (*hood_die_tick)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::hood_die_tick;
  void (*hood_tail_tick)(world::Person&, world::World&, people::PeopleRun&) = &people::hood_goals::hood_tail_tick;
  // sim::combat::melee_phases::hood_phase7, gangster_phase7
  void (*hood_phase7)(world::Person&, world::World&, people::PeopleRun&) = &combat::melee_phases::hood_phase7;
  // Has its own entry beside hood_phase7 although the types are equal. A test that must catch both
  // kinds of person needs two swaps, one for each entry.
  void (*gangster_phase7)(world::Person&, world::World&, people::PeopleRun&) = &combat::melee_phases::gangster_phase7;
  // sim::people::pace::slot_138
  void (*slot_138)(world::Person&, world::World&, people::PeopleRun&) = &people::pace::slot_138;
  // sim::orders::squad_enter::alarm_area
  void (*alarm_area)(world::World&, people::PeopleRun&, world::object::ObjId, const world::Pos&, std::int16_t,
                     std::uint8_t, std::uint8_t) = &orders::squad_enter::alarm_area;
  // sim::orders::squad_enter::alarm_tile_mode
  void (*alarm_tile_mode)(world::World&, people::PeopleRun&, world::object::ObjId, std::int16_t, std::int16_t,
                          std::uint8_t, std::uint8_t, bool) = &orders::squad_enter::alarm_tile_mode;
  // sim::orders::order_steps2::order_done_world_with
  void (*order_done_world_with)(world::World&, world::object::ObjId, world::object::ObjId,
                                const formats::save::objects::person::RouteHead&,
                                std::uint8_t) = &orders::order_steps2::order_done_world_with;
  // sim::law::patrol::point::pick_point, drives
  std::optional<world::Pos> (*pick_point)(const world::map::Map&, core::rng::GameRng&,
                                          const formats::save::objects::BitGrid&, std::uint32_t) =
      &law::patrol::point::pick_point;
  // Unlike pick_point, this takes no random generator, so asking the question cannot advance one
  // handed in by the caller. The second and fourth arguments are both plain positions and would
  // compile if exchanged; just the one between them may be empty.
  bool (*drives)(const world::map::Map&, const world::Pos&, const std::optional<world::Pos>&, const world::Pos&) =
      &law::patrol::point::drives;
  // sim::orders::order_run::schedule_cleanup
  void (*schedule_cleanup)(world::World&, world::object::ObjId) = &orders::order_run::schedule_cleanup;
  // sim::orders::order_steps::step, squad_ready
  void (*order_step)(world::Person&, world::World&, people::PeopleRun&) = &orders::order_steps::step;
  // Takes the World as const and an id, where order_step takes a mutable World and the Person. It
  // can therefore be called from code that holds only a const World.
  bool (*squad_ready)(const world::World&, world::object::ObjId) = &orders::order_steps::squad_ready;
  // sim::orders::tail::gangster_tail_tick, gangster_tail_tick_other
  void (*gangster_tail_tick)(world::Person&, world::World&, people::PeopleRun&) = &orders::tail::gangster_tail_tick;
  // Replaced independently of gangster_tail_tick. Code that picks between the two at run time
  // reaches the real function on one branch if a test swaps just the other.
  void (*gangster_tail_tick_other)(world::Person&, world::World&, people::PeopleRun&) =
      &orders::tail::gangster_tail_tick_other;
  // sim::combat::arrest_marker::street_no_order, street_done_with_order
  void (*street_no_order)(world::Person&, world::World&, people::PeopleRun&) =
      &combat::arrest_marker::street_no_order;
  bool (*street_done_with_order)(world::Person&, world::World&, people::PeopleRun&) =
      &combat::arrest_marker::street_done_with_order;
  // sim::combat::projectile::setup, spawn
  combat::projectile::State (*projectile_setup)(std::uint8_t, const world::goals::Pos&,
                                                const std::optional<world::goals::Pos>&, bool, std::uint32_t,
                                                std::uint8_t, std::span<const std::int32_t>,
                                                const vehicles::vehicle::SpriteFrames&,
                                                core::rng::GameRng&) = &combat::projectile::setup;
  // Second half of a pair: projectile_setup returns the State that this takes, so setup comes
  // first. Setup is given the random generator but no World, and this one the World but no
  // generator, which keeps the draws apart from the change to the World. The result is a plain id,
  // not an optional, so the type has no way to say that nothing was spawned.
  world::object::ObjId (*projectile_spawn)(world::World&, const combat::projectile::State&) = &combat::projectile::spawn;
  // The calls of the projectile pass.
  // sim::people::hood_goals::die, set_on_fire
  void (*die)(world::World&, people::PeopleRun&, std::uint32_t) = &people::hood_goals::die;
  // Has the same type as `die` above it. The last argument is a bare 32-bit number, so any other
  // unsigned value in scope would compile in its place.
  void (*set_on_fire)(world::World&, people::PeopleRun&, std::uint32_t) = &people::hood_goals::set_on_fire;
  // sim::combat::crime_commit::slot_144
  std::optional<world::object::ObjId> (*crime_slot_144)(world::Person&, world::World&, people::PeopleRun&, bool,
                                                        world::object::ObjId) = &combat::crime_commit::slot_144;
  // sim::orders::plan_finish::attitude_hit
  void (*attitude_hit)(world::World&, world::object::ObjId, std::uint8_t, std::int16_t) =
      &orders::plan_finish::attitude_hit;
  // sim::combat::building_attack::attacked_at
  void (*attacked_at)(world::World&, people::PeopleRun&, std::uint32_t, std::uint32_t, std::uint8_t, bool,
                      std::uint32_t) = &combat::building_attack::attacked_at;
  // sim::combat::building_attack::building_attacked
  void (*building_attacked)(world::World&, people::PeopleRun&, std::uint32_t, std::uint32_t, std::uint8_t, bool,
                            std::uint32_t) = &combat::building_attack::building_attacked;
  // sim::people::plan_path
  bool (*plan_path)(const world::map::Map&, core::rng::GameRng&, world::Person&, const world::Pos&,
                    const world::Pos&, std::uint8_t, std::uint8_t) = &people::plan_path;
  // sim::orders::gangster_orders::copy_order_to_squad
  void (*copy_order_to_squad)(world::Person&, world::World&, people::PeopleRun&) =
      &orders::gangster_orders::copy_order_to_squad;
  // sim::law::police_car::go_to_world
  void (*go_to_world)(world::World&, const world::map::Map&, world::object::ObjId, world::Pos&) = &law::police_car::go_to_world;
  // sim::law::patrol::car_doors::door_pos, door_open (built; kept as the
  // vehicle steps' seam)
  std::optional<world::Pos> (*door_pos)(const world::World&, world::object::ObjId, std::uint8_t) = &law::patrol::car_doors::door_pos;
  // Takes the same World, id and door number as door_pos, and pick_door returns a number of that
  // same 8-bit type. The answers differ in kind: door_pos may return no position, which the caller
  // has to test before using it, while this gives a plain yes or no. Both read a const World;
  // pick_door takes a mutable one.
  bool (*door_open)(const world::World&, world::object::ObjId, std::uint8_t) = &law::patrol::car_doors::door_open;
  // sim::law::patrol::car_doors::pick_door (built; kept as the vehicle steps' seam)
  std::uint8_t (*pick_door)(world::World&, world::object::ObjId, const world::Pos&) = &law::patrol::car_doors::pick_door;
  // The police pass's steps of a boss and an officer.
  // sim::law::patrol::squad::boss_step (built; kept as the police pass's seam),
  // sim::law::patrol::officer::engine
  void (*boss_step)(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t, bool&) =
      &law::patrol::squad::boss_step;
  void (*officer_engine)(world::Person&, world::World&, people::PeopleRun&, std::uint8_t&, std::uint32_t) =
      &law::patrol::officer::engine;
  // The calls of the weekly vehicle pass.
  // sim::law::police_car::go_to_plan
  std::vector<world::TileMark> (*go_to_plan)(const world::map::Map&, core::rng::GameRng&, law::police_car::PlanRequest&) =
      &law::police_car::go_to_plan;
  // sim::people::sounds::play_kind
  void (*play_kind)(world::World&, std::int32_t, std::int32_t, std::uint8_t) = &people::sounds::play_kind;

  // sim::law::court_week::case_verdict
  std::uint8_t (*case_verdict)(world::World&, std::size_t) = &law::court_week::case_verdict;

  // The steps of the save of a running game.
  // sim::city_gen::new_game::to_saved_layout
  void (*to_saved_layout)(world::World&) = &city_gen::new_game::to_saved_layout;
  // sim::vehicles::vehicle_leave::clear_orphan_lanes, trim_lane_counts, week_map
  std::size_t (*clear_orphan_lanes)(world::World&) = &vehicles::vehicle_leave::clear_orphan_lanes;
  // Works on the World in place and returns a count, with the same type as clear_orphan_lanes.
  // Since both may change the World, the order in which a caller runs them can matter to what each
  // one counts.
  std::size_t (*trim_lane_counts)(world::World&) = &vehicles::vehicle_leave::trim_lane_counts;
  // Reads a const World and returns the Map by value, so the caller owns the object it gets.
  // Anything that must show in this map has to be in the World before the call.
  world::map::Map (*week_map)(const world::World&) = &vehicles::vehicle_leave::week_map;
  // sim::lifecycle::fix_refs::week_fix_references
  fix_refs::FixCounts (*week_fix_references)(world::World&) = &fix_refs::week_fix_references;
  // sim::people::actor_message::drop_dead_links_world
  void (*drop_dead_links_world)(world::World&, world::object::ObjId) = &people::actor_message::drop_dead_links_world;
  // sim::law::patrol::officer::prune, sim::people::hood_goals::prune
  std::vector<world::object::ObjId> (*officer_prune)(world::World&, world::Person&, std::span<const world::object::ObjId>,
                                              tick::run::TickState&) = &law::patrol::officer::prune;
  // The ids come in as a read-only span, so the callee cannot shorten the caller's list and
  // returns a new vector instead; a caller that ignores the result keeps the unpruned list. The
  // span does not own its ids: the list behind it must not be resized during the call. Assigning
  // the result back to that same list is fine, because the assignment happens after the call has
  // returned.
  std::vector<world::object::ObjId> (*hood_prune)(world::World&, world::Person&, std::span<const world::object::ObjId>,
                                           tick::run::TickState&) = &people::hood_goals::prune;

  // ---- the city rules' calls ----
  // sim::lifecycle::spawn::civilian_init_from_kit (sim::people::person::civilian_init over the kit)
  people::person::CivilianInit (*civilian_init)(world::assets::KitWorld&, std::uint8_t, core::rng::GameRng&) = &spawn::civilian_init_from_kit;
  // sim::economy::weekly_drift_all
  void (*weekly_drift_all)(std::span<economy::CapacityDrift>, const economy::ClassList&, const economy::ClassList&,
                           core::rng::GameRng&) = &economy::weekly_drift_all;
  // sim::week::ctrl_info
  week::CtrlInfo (*ctrl_info)(const world::World&, const world::object::Ref&) = &week::ctrl_info;
  // sim::gangs::actions::gang_index, sim::gangs::actions::retire
  std::uint32_t (*gang_index)(const world::World&, world::object::ObjId) = &gangs::actions::gang_index;
  // This is the function from gangs::actions. The one from plans::street_order has its own entry,
  // street_retire, which also takes the PeopleRun; a struct cannot have two data members of one
  // name, hence the prefix there.
  void (*retire)(world::World&, world::object::ObjId) = &gangs::actions::retire;
  // sim::map::gang_bits::set_tile_nibble, tile_forget, tile_know_all, tile_mark
  void (*set_tile_nibble)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t) =
      &map::gang_bits::set_tile_nibble;
  // All three numbers have the same type, so a call with them in the wrong order compiles. Take
  // the order from the declaration in sim/map/gang_bits/tiles.hpp.
  void (*tile_forget)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t) = &map::gang_bits::tile_forget;
  // Takes one number fewer than tile_forget and tile_mark, so its pointer type keeps it from being
  // exchanged with either of them.
  void (*tile_know_all)(world::World&, std::uint32_t, std::uint32_t) = &map::gang_bits::tile_know_all;
  // Same type as tile_forget, so an initializer or a swap that names the wrong one of the two goes
  // unnoticed by the compiler.
  void (*tile_mark)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t) = &map::gang_bits::tile_mark;
  // sim::law::informer::hq_doors
  std::array<std::optional<formats::save::objects::Pos>, 4> (*hq_doors)(const world::World&) = &law::informer::hq_doors;
  // sim::law::judge::court_person_init, sim::law::judge::court_civilian
  law::judge::CourtStart (*court_person_init)(world::assets::KitWorld&, std::uint8_t, const law::judge::CourtParams&,
                                         core::rng::GameRng&) = &law::judge::court_person_init;
  // Needs the CourtStart that court_person_init returns, so that entry runs first; the random
  // generator goes to the first step only. The source Civilian is const and the result is a new
  // one, which the caller has to store. The 16-bit reference is the exception: the callee can
  // change it in the caller's own variable, so it cannot be a temporary.
  formats::save::objects::person::Civilian (*court_civilian)(const formats::save::objects::person::Civilian&,
                                                             const law::judge::CourtStart&, std::uint8_t, std::uint8_t,
                                                             std::uint16_t&, const formats::save::objects::Pos&,
                                                             bool) = &law::judge::court_civilian;
  // sim::economy::building_construct::lot_charity, lot_shop3, lot_big8, lot_group1,
  // lot_houses, controller_move, dock_group_opt
  void (*lot_charity)(world::World&, std::uint32_t, std::uint32_t) = &economy::building_construct::lot_charity;
  // The middle 8-bit argument is signed and its neighbours are not. Integers convert silently at
  // the call: 200 passed there arrives as -56, while in either neighbouring place it stays 200.
  bool (*lot_shop3)(world::World&, std::uint32_t, std::uint8_t, std::int8_t, std::uint8_t) = &economy::building_construct::lot_shop3;
  // Takes the FreedTiles by const reference, so one value can be handed to this entry and to
  // lot_houses without either changing it through that argument.
  void (*lot_big8)(world::World&, std::uint32_t, std::uint8_t, const economy::building_construct::FreedTiles&) =
      &economy::building_construct::lot_big8;
  // The last argument keeps only the low 8 bits of a wider integer: 256 arrives as 0 and 257 as 1.
  // Check the range before the call if the value comes from a wider type.
  void (*lot_group1)(world::World&, std::uint32_t, std::uint8_t) = &economy::building_construct::lot_group1;
  // Test the optional itself and not the number in it: an optional that holds 0 is still a result,
  // and differs from an empty one.
  std::optional<std::uint32_t> (*lot_houses)(world::World&, std::uint32_t, const economy::building_construct::FreedTiles&) =
      &economy::building_construct::lot_houses;
  // Takes signed numbers, whereas controller_slot_tile returns an unsigned pair. Values up to
  // 2147483647 pass between the two unchanged; 4294967295 would arrive here as -1.
  void (*controller_move)(world::World&, world::object::ObjId, std::int32_t, std::int32_t) = &economy::building_construct::controller_move;
  // Signed numbers again, with a bool at the end that also accepts any integer: a 2 passed there
  // becomes true. The bool result is separate from that flag.
  bool (*dock_group_opt)(world::World&, std::uint32_t, std::int32_t, std::int32_t, bool) =
      &economy::building_construct::dock_group_opt;
  // sim::economy::building_remove::is_anchor
  bool (*is_anchor)(const world::World&, const world::map::Map&, std::uint32_t, std::uint32_t) = &economy::building_remove::is_anchor;
  // sim::combat::building_attack::controller_slot_tile
  std::pair<std::uint32_t, std::uint32_t> (*controller_slot_tile)(const world::World&, const world::map::Map&, std::uint32_t,
                                                                  std::uint32_t) =
      &combat::building_attack::controller_slot_tile;
  // sim::economy::new_business::look_generate, actor_init, business_setup
  bool (*look_generate)(const world::assets::AssetViews&, economy::new_business::Look&, std::uint32_t, std::int32_t, std::uint32_t,
                        std::uint8_t, core::rng::GameRng&) = &economy::new_business::look_generate;
  // Results go out through several arguments: the ActorInit, the face slots and the 32-bit
  // reference are all open to change by the callee. The span refers to the caller's own slots, so
  // they have to outlive the call, and changes to them remain afterwards.
  void (*actor_init)(economy::new_business::ActorInit&, const economy::new_business::OwnerSettings&,
                     std::span<world::FaceSlot>, const world::assets::AssetViews&, std::uint32_t, std::uint32_t&,
                     core::rng::GameRng&) = &economy::new_business::actor_init;
  // Takes the same Look type as look_generate, by mutable reference in both, so a Look filled
  // there can be passed on here. look_generate returns a bool, which a caller should test before
  // it relies on that Look. All three entries of this group take a random generator; when they
  // share one, a changed call order changes the numbers each of them draws.
  void (*business_setup)(economy::new_business::BusinessSetup&, std::int32_t, std::uint32_t, std::uint8_t, bool,
                         std::int32_t, const world::assets::AssetViews&, std::uint32_t, economy::new_business::Look&,
                         world::assets::PersonKit&, core::rng::GameRng&) = &economy::new_business::business_setup;

  // sim::law::patrol::engine::fire_frame
  bool (*fire_frame)(std::uint8_t, std::uint8_t, std::uint8_t) = &law::patrol::engine::fire_frame;

  // sim::people::hood_goals::unseen_by_gang
  void (*unseen_by_gang)(world::World&, world::object::ObjId, std::uint8_t) = &people::hood_goals::unseen_by_gang;

  // sim::people::hood_goals::seen_by_gang
  void (*seen_by_gang)(world::World&, world::object::ObjId, std::uint8_t) = &people::hood_goals::seen_by_gang;
  // sim::news::message_log::seen, simple, under_attack, fight
  void (*log_seen)(world::World&, world::object::ObjId, std::uint32_t, world::object::ObjId) = &news::message_log::seen;
  // The log entries carry a prefix because plain names such as `seen` or `simple` would say
  // nothing about the log in a table this wide. This one needs an actual position, while
  // log_pos_of may return none, so a caller that joins the two has to handle the empty case in
  // between.
  void (*log_simple)(world::World&, std::uint8_t, world::object::ObjId, std::uint32_t, const world::Pos&) = &news::message_log::simple;
  // Has the same type as log_fight, so the compiler cannot tell a mix-up of the two; a test that
  // expects one of them should swap the other as well to notice it.
  void (*log_under_attack)(world::World&, world::object::ObjId, std::uint32_t, const world::Pos&) = &news::message_log::under_attack;
  void (*log_fight)(world::World&, world::object::ObjId, std::uint32_t, const world::Pos&) = &news::message_log::fight;
  // sim::news::message_log::pos_of
  std::optional<world::Pos> (*log_pos_of)(const world::World&, world::object::ObjId) = &news::message_log::pos_of;
  // sim::people::hood_goals::report_spotted
  void (*report_spotted)(world::World&, people::PeopleRun&, world::object::ObjId, world::object::ObjId,
                         const std::optional<formats::save::objects::person::RouteHead>&) =
      &people::hood_goals::report_spotted;
  // sim::orders::order_steps4::clear_queue_88
  void (*clear_queue_88)(world::World&, world::object::ObjId) = &orders::order_steps4::clear_queue_88;

  // sim::economy::goods_delivery::export_good_on, finish_new_trucks
  void (*export_good_on)(economy::goods_delivery::NewLoads&, core::rng::GameRng&, std::int32_t, std::int32_t, std::uint8_t,
                         std::vector<std::string>&) = &economy::goods_delivery::export_good_on;
  // Works on the NewLoads that export_good_on also takes by mutable reference, so loads gathered
  // there can be handed over here. Only the first gets the random generator and only this one the
  // World.
  std::vector<world::object::ObjId> (*finish_new_trucks)(economy::goods_delivery::NewLoads&, world::World&, std::uint32_t) =
      &economy::goods_delivery::finish_new_trucks;

  // sim::plans::street_order::drop_order, from_hood, hood_copy, hoods, regroup_lists, retire
  void (*street_drop_order)(world::World&, world::object::ObjId) = &plans::street_order::drop_order;
  // Has the same type as street_hood_copy, and both may return no id. Test the optional before
  // passing its value to an entry that takes a plain ObjId, such as street_drop_order.
  std::optional<world::object::ObjId> (*street_from_hood)(world::World&, people::PeopleRun&, world::object::ObjId) =
      &plans::street_order::from_hood;
  std::optional<world::object::ObjId> (*street_hood_copy)(world::World&, people::PeopleRun&, world::object::ObjId) =
      &plans::street_order::hood_copy;
  // Returns its own vector of ids, so the list stays valid while the caller goes through it and
  // changes the World. An id in it may by then name something that a previous step has altered.
  std::vector<world::object::ObjId> (*street_hoods)(const world::World&, world::object::ObjId) =
      &plans::street_order::hoods;
  // The only entry of this group that returns a bool; the lists themselves are not returned, so
  // its other effects can reach the caller only through the World or the PeopleRun.
  bool (*street_regroup_lists)(world::World&, people::PeopleRun&, world::object::ObjId) =
      &plans::street_order::regroup_lists;
  // Takes the PeopleRun, which `retire` above does not, so the two pointers cannot stand in for
  // one another.
  void (*street_retire)(world::World&, people::PeopleRun&, world::object::ObjId) = &plans::street_order::retire;

  // The deaths that `die` hands on: sim::combat::officer_die::die,
  // sim::law::chief_die::police_chief_die, fbi_head_die, sim::combat::lt_die::staff_die,
  // lt_die, sim::combat::gangster_die::gangster_die
  void (*officer_die)(world::World&, people::PeopleRun&, world::object::ObjId) = &combat::officer_die::die;
  // Gets no PeopleRun, unlike officer_die and staff_die, so a caller that holds one has nothing to
  // pass on here.
  void (*police_chief_die)(world::World&, world::object::ObjId) = &law::chief_die::police_chief_die;
  // Equal in type to police_chief_die; the entry name alone tells the two apart.
  void (*fbi_head_die)(world::World&, world::object::ObjId) = &law::chief_die::fbi_head_die;
  // Same type as officer_die, with the person given by id.
  void (*staff_die)(world::World&, people::PeopleRun&, world::object::ObjId) = &combat::lt_die::staff_die;
  // Takes the Person instead of an id, so code that starts from an id has to find the Person
  // before this call.
  void (*lt_die)(world::Person&, world::World&, people::PeopleRun&) = &combat::lt_die::lt_die;
  // Same type as lt_die and the same need for a Person already found. Exchanging the two compiles.
  void (*gangster_die)(world::Person&, world::World&, people::PeopleRun&) = &combat::gangster_die::gangster_die;

  // sim::orders::order_report::gang_part_tile_target
  void (*gang_part_tile_target)(world::World&, const formats::save::objects::person::RouteHead&, std::uint32_t,
                                const world::Person&, std::optional<world::object::ObjId>) =
      &orders::order_report::gang_part_tile_target;

  // sim::law::police_week::custody_add
  void (*custody_add)(world::World&, world::object::ObjId, bool, world::object::ObjId) = &law::police_week::custody_add;

  // sim::combat::attack::gangster_attack (built; the squad reaction tests swap it)
  void (*gangster_attack)(world::Person&, world::World&, people::PeopleRun&, bool, world::object::ObjId) =
      &combat::attack::gangster_attack;
  // sim::orders::order_report::gangster_report_orders
  void (*gangster_report_orders)(world::World&, const world::Person&) = &orders::order_report::gangster_report_orders;

  // The table every thread starts with.
  static Calls standard() { return Calls{}; }
};

namespace detail {
// The table is local to an inline function, so all source files share one per thread, and it is
// built on first use instead of at some point during start-up. A thread started while a CallSwap
// is alive elsewhere begins with the standard entries and does not see the swap. The reference is
// mutable and dies with its thread, so do not hand it to another one.
inline Calls& calls_slot() {
  thread_local Calls table = Calls::standard();
  return table;
}
}  // namespace detail

// This thread's table.
inline const Calls& calls() { return detail::calls_slot(); }

// Replaces one entry of this thread's table while it lives.
template <class F>
class CallSwap : public base::EntrySwap<Calls, F> {
 public:
  // F is deduced from both arguments, so they must agree: `CallSwap swap(&Calls::squad_ready,
  // fake)` works when `fake` is a function of that type, while a lambda without captures needs a
  // `+` in front to become a pointer. Give the object a name, because an unnamed one ends with its
  // statement and the swap with it. The slot is that of the constructing thread. Nested swaps of
  // one entry have to end in reverse order, as scopes do, so that each finds the value it
  // replaced.
  CallSwap(F Calls::*entry, F value) : base::EntrySwap<Calls, F>(detail::calls_slot(), entry, value) {}
};

}  // namespace sim::lifecycle
