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
#include "sim/actions.hpp"
#include "sim/building_construct.hpp"
#include "sim/building_remove.hpp"
#include "sim/court_week/case_verdict.hpp"
#include "sim/economy/drift.hpp"
#include "sim/gang_bits/tiles.hpp"
#include "sim/gangs/takings.hpp"
#include "sim/goods_delivery.hpp"
#include "sim/informer.hpp"
#include "sim/message_log.hpp"
#include "sim/judge.hpp"
#include "sim/new_business/looks.hpp"
#include "sim/new_city/world_map.hpp"
#include "sim/patrol/car_doors.hpp"
#include "sim/patrol/car_pick_door.hpp"
#include "sim/patrol/engine.hpp"
#include "sim/person/init.hpp"
#include "sim/police_car/go_to_plan.hpp"
#include "sim/police_car/go_to_world.hpp"
#include "sim/tick/arrest_marker.hpp"
#include "sim/tick/building_attack/controller_slot.hpp"
#include "sim/tick/gangster_orders.hpp"
#include "sim/tick/hood_goals/hood_goals.hpp"
#include "sim/tick/hood_goals/member_steps.hpp"
#include "sim/tick/hood_goals/seen_marks.hpp"
#include "sim/tick/melee_phases.hpp"
#include "sim/tick/messages.hpp"
#include "sim/tick/order_steps.hpp"
#include "sim/tick/pace.hpp"
#include "sim/tick/order_steps4.hpp"
#include "sim/tick/people/live_table.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/people/services.hpp"
#include "sim/tick/people/tick_object.hpp"
#include "sim/tick/projectile.hpp"
#include "sim/tick/sounds.hpp"
#include "sim/tick/squad_enter.hpp"
#include "sim/tick/tail.hpp"
#include "sim/tick/vehicle_leave/leave_on_map.hpp"
#include "sim/tick/vehicle_run/drive.hpp"
#include "sim/week/ctrl_info.hpp"
#include "sim/world/object.hpp"
#include "sim/fix_refs.hpp"
#include "sim/new_game/saved_layout.hpp"
#include "sim/patrol/officer/prune.hpp"
#include "sim/tick/actor_message_links.hpp"
#include "sim/tick/hood_goals/prune.hpp"
#include "sim/tick/vehicle_leave/trims.hpp"
#include "sim/tick/vehicle_leave/week_map.hpp"
#include "sim/world/spawn.hpp"

namespace sim::world {

struct World;

struct Calls {
  // Entries are added here, one per call, next to a comment naming the
  // function they stand for.

  // sim::new_city::world_map::junction_bits_in
  std::uint32_t (*junction_bits_in)(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t,
                                    std::span<const std::int32_t>,
                                    std::span<const std::int32_t>) = &new_city::world_map::junction_bits_in;

  // sim::tick::sounds::gender
  std::uint8_t (*gender)(const World&, object::ObjId) = &tick::sounds::gender;
  // sim::actions::detach
  void (*detach)(World&, object::ObjId) = &actions::detach;

  // The steps of the tick's phases built with their own subsystems.
  // sim::tick::people::tick_object
  void (*tick_object)(World&, object::ObjId, tick::people::PeopleRun&) = &tick::people::tick_object;
  // sim::tick::people::actor_tick
  void (*actor_tick)(World&, object::ObjId, tick::people::PeopleRun&) = &tick::people::actor_tick;
  // sim::tick::people::gang_tick
  void (*gang_tick)(World&, object::ObjId, tick::people::PeopleRun&) = &tick::people::gang_tick;
  // sim::tick::vehicle_run::drive_with
  void (*drive_with)(World&, tick::vehicle_run::DriveCtx&, object::ObjId) = &tick::vehicle_run::drive_with;
  // sim::tick::vehicle_leave::leave_on_map
  void (*leave_on_map)(World&, object::ObjId, const std::optional<tick::vehicle_run::TurnCodes>&,
                       map::Map&) = &tick::vehicle_leave::leave_on_map;
  // sim::tick::messages::on_message
  void (*on_message)(tick::people::Person&, World&, tick::people::PeopleRun&, std::optional<object::ObjId>,
                     std::uint8_t) = &tick::messages::on_message;
  // The calls of the in-vehicle ticks.
  // sim::tick::messages::deliver_pending
  void (*deliver_pending)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::messages::deliver_pending;
  // sim::tick::hood_goals::start_goal
  void (*hood_start_goal)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::start_goal;
  // sim::tick::hood_goals::prune_and_look
  void (*prune_and_look)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::prune_and_look;
  // sim::tick::people::hood_tick
  void (*hood_tick)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::people::hood_tick;
  // The calls of the gang member ticks.
  // sim::tick::hood_goals::find_enemy
  std::optional<object::ObjId> (*find_enemy)(tick::people::Person&, World&, tick::people::PeopleRun&,
                                             std::uint32_t) = &tick::hood_goals::find_enemy;
  // sim::tick::hood_goals::begin_dying, shoot_tick, hood_die_tick, hood_tail_tick
  void (*begin_dying)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::begin_dying;
  void (*shoot_tick)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::shoot_tick;
  void (*hood_die_tick)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::hood_die_tick;
  void (*hood_tail_tick)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::hood_goals::hood_tail_tick;
  // sim::tick::melee::hood_phase7, gangster_phase7
  void (*hood_phase7)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::melee::hood_phase7;
  void (*gangster_phase7)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::melee::gangster_phase7;
  // sim::tick::pace::slot_138
  void (*slot_138)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::pace::slot_138;
  // sim::tick::squad_enter::alarm_area
  void (*alarm_area)(World&, tick::people::PeopleRun&, object::ObjId, const behaviour::Pos&, std::uint8_t,
                     std::uint8_t, std::uint8_t) = &tick::squad_enter::alarm_area;
  // sim::tick::order_steps::step, squad_ready
  void (*order_step)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::order_steps::step;
  bool (*squad_ready)(const World&, object::ObjId) = &tick::order_steps::squad_ready;
  // sim::tick::tail::gangster_tail_tick, gangster_tail_tick_other
  void (*gangster_tail_tick)(tick::people::Person&, World&, tick::people::PeopleRun&) = &tick::tail::gangster_tail_tick;
  void (*gangster_tail_tick_other)(tick::people::Person&, World&, tick::people::PeopleRun&) =
      &tick::tail::gangster_tail_tick_other;
  // sim::tick::arrest_marker::street_no_order, street_done_with_order
  void (*street_no_order)(tick::people::Person&, World&, tick::people::PeopleRun&) =
      &tick::arrest_marker::street_no_order;
  bool (*street_done_with_order)(tick::people::Person&, World&, tick::people::PeopleRun&) =
      &tick::arrest_marker::street_done_with_order;
  // sim::tick::projectile::setup, spawn
  tick::projectile::Projectile (*projectile_setup)(World&, object::ObjId, std::uint8_t, const behaviour::Pos&,
                                                   const behaviour::Pos&, std::uint8_t) = &tick::projectile::setup;
  void (*projectile_spawn)(World&, const tick::projectile::Projectile&) = &tick::projectile::spawn;
  // sim::tick::people::plan_path
  bool (*plan_path)(const map::Map&, rng::GameRng&, tick::people::Person&, const behaviour::Pos&,
                    const behaviour::Pos&, std::uint8_t, std::uint8_t) = &tick::people::plan_path;
  // sim::tick::gangster_orders::copy_order_to_squad
  void (*copy_order_to_squad)(tick::people::Person&, World&, tick::people::PeopleRun&) =
      &tick::gangster_orders::copy_order_to_squad;
  // sim::police_car::go_to_world
  void (*go_to_world)(World&, const map::Map&, object::ObjId, behaviour::Pos&) = &police_car::go_to_world;
  // sim::patrol::car_doors::door_pos, door_open
  std::optional<behaviour::Pos> (*door_pos)(const World&, object::ObjId, std::uint8_t) = &patrol::car_doors::door_pos;
  bool (*door_open)(const World&, object::ObjId, std::uint8_t) = &patrol::car_doors::door_open;
  // sim::patrol::car_doors::pick_door
  std::uint8_t (*pick_door)(const World&, object::ObjId, const behaviour::Pos&) = &patrol::car_doors::pick_door;
  // The calls of the weekly vehicle pass.
  // sim::police_car::go_to_plan
  std::vector<police_car::TileMark> (*go_to_plan)(const map::Map&, rng::GameRng&, police_car::PlanRequest&) =
      &police_car::go_to_plan;
  // sim::goods_delivery::new_truck
  formats::save::objects::vehicle::Vehicle (*new_truck)(std::uint8_t, std::uint16_t) = &goods_delivery::new_truck;
  // sim::tick::sounds::play_kind
  void (*play_kind)(World&, std::int32_t, std::int32_t, std::uint8_t) = &tick::sounds::play_kind;

  // sim::court_week::case_verdict
  std::uint8_t (*case_verdict)(World&, std::size_t) = &court_week::case_verdict;

  // The steps of the save of a running game.
  // sim::new_game::to_saved_layout
  void (*to_saved_layout)(World&) = &new_game::to_saved_layout;
  // sim::tick::vehicle_leave::clear_orphan_lanes, trim_lane_counts, week_map
  std::size_t (*clear_orphan_lanes)(World&) = &tick::vehicle_leave::clear_orphan_lanes;
  std::size_t (*trim_lane_counts)(World&) = &tick::vehicle_leave::trim_lane_counts;
  map::Map (*week_map)(const World&) = &tick::vehicle_leave::week_map;
  // sim::fix_refs::week_fix_references
  fix_refs::FixCounts (*week_fix_references)(World&) = &fix_refs::week_fix_references;
  // sim::tick::actor_message::drop_dead_links_world
  void (*drop_dead_links_world)(World&, object::ObjId) = &tick::actor_message::drop_dead_links_world;
  // sim::patrol::officer::prune, sim::tick::hood_goals::prune
  std::vector<object::ObjId> (*officer_prune)(World&, tick::people::Person&, std::span<const object::ObjId>,
                                              tick::run::TickState&) = &patrol::officer::prune;
  std::vector<object::ObjId> (*hood_prune)(World&, tick::people::Person&, std::span<const object::ObjId>,
                                           tick::run::TickState&) = &tick::hood_goals::prune;

  // ---- the city rules' calls ----
  // sim::world::spawn::civilian_init_from_kit (sim::person::civilian_init over the kit)
  person::CivilianInit (*civilian_init)(assets::KitWorld&, std::uint8_t, rng::GameRng&) = &spawn::civilian_init_from_kit;
  // sim::economy::weekly_drift_all
  void (*weekly_drift_all)(std::span<economy::CapacityDrift>, const economy::ClassList&, const economy::ClassList&,
                           rng::GameRng&) = &economy::weekly_drift_all;
  // sim::week::ctrl_info
  week::CtrlInfo (*ctrl_info)(const World&, const object::Ref&) = &week::ctrl_info;
  // sim::actions::gang_index, sim::actions::retire
  std::uint32_t (*gang_index)(const World&, object::ObjId) = &actions::gang_index;
  void (*retire)(World&, object::ObjId) = &actions::retire;
  // sim::gang_bits::set_tile_nibble, tile_forget, tile_know_all, tile_mark
  void (*set_tile_nibble)(World&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t) =
      &gang_bits::set_tile_nibble;
  void (*tile_forget)(World&, std::uint32_t, std::uint32_t, std::uint32_t) = &gang_bits::tile_forget;
  void (*tile_know_all)(World&, std::uint32_t, std::uint32_t) = &gang_bits::tile_know_all;
  void (*tile_mark)(World&, std::uint32_t, std::uint32_t, std::uint32_t) = &gang_bits::tile_mark;
  // sim::informer::hq_doors
  std::array<std::optional<formats::save::objects::Pos>, 4> (*hq_doors)(const World&) = &informer::hq_doors;
  // sim::judge::court_person_init, sim::judge::court_civilian
  judge::CourtStart (*court_person_init)(assets::KitWorld&, std::uint8_t, const judge::CourtParams&,
                                         rng::GameRng&) = &judge::court_person_init;
  formats::save::objects::person::Civilian (*court_civilian)(const formats::save::objects::person::Civilian&,
                                                             const judge::CourtStart&, std::uint8_t, std::uint8_t,
                                                             std::uint16_t&, const formats::save::objects::Pos&,
                                                             bool) = &judge::court_civilian;
  // sim::building_construct::lot_charity, lot_shop3, lot_big8, lot_group1,
  // lot_houses, controller_move, dock_group_opt
  void (*lot_charity)(World&, std::uint32_t, std::uint32_t) = &building_construct::lot_charity;
  bool (*lot_shop3)(World&, std::uint32_t, std::uint8_t, std::int8_t, std::uint8_t) = &building_construct::lot_shop3;
  void (*lot_big8)(World&, std::uint32_t, std::uint8_t, const building_construct::FreedTiles&) =
      &building_construct::lot_big8;
  void (*lot_group1)(World&, std::uint32_t, std::uint8_t) = &building_construct::lot_group1;
  std::optional<std::uint32_t> (*lot_houses)(World&, std::uint32_t, const building_construct::FreedTiles&) =
      &building_construct::lot_houses;
  void (*controller_move)(World&, object::ObjId, std::int32_t, std::int32_t) = &building_construct::controller_move;
  bool (*dock_group_opt)(World&, std::uint32_t, std::int32_t, std::int32_t, bool) =
      &building_construct::dock_group_opt;
  // sim::building_remove::is_anchor
  bool (*is_anchor)(const World&, const map::Map&, std::uint32_t, std::uint32_t) = &building_remove::is_anchor;
  // sim::tick::building_attack::controller_slot_tile
  std::pair<std::uint32_t, std::uint32_t> (*controller_slot_tile)(const World&, const map::Map&, std::uint32_t,
                                                                  std::uint32_t) =
      &tick::building_attack::controller_slot_tile;
  // sim::new_business::look_generate, actor_init, business_setup
  bool (*look_generate)(const assets::AssetViews&, new_business::Look&, std::uint32_t, std::int32_t, std::uint32_t,
                        std::uint8_t, rng::GameRng&) = &new_business::look_generate;
  void (*actor_init)(new_business::ActorInit&, const new_business::OwnerSettings&,
                     std::span<new_business::FaceSlot>, const assets::AssetViews&, std::uint32_t, std::uint32_t&,
                     rng::GameRng&) = &new_business::actor_init;
  void (*business_setup)(new_business::BusinessSetup&, std::int32_t, std::uint32_t, std::uint8_t, bool,
                         std::int32_t, const assets::AssetViews&, std::uint32_t, new_business::Look&,
                         assets::PersonKit&, rng::GameRng&) = &new_business::business_setup;

  // sim::patrol::engine::fire_frame
  bool (*fire_frame)(std::uint8_t, std::uint8_t, std::uint8_t) = &patrol::engine::fire_frame;

  // sim::tick::hood_goals::unseen_by_gang
  void (*unseen_by_gang)(World&, object::ObjId, std::uint8_t) = &tick::hood_goals::unseen_by_gang;

  // sim::tick::hood_goals::seen_by_gang
  void (*seen_by_gang)(World&, object::ObjId, std::uint8_t) = &tick::hood_goals::seen_by_gang;
  // sim::message_log::seen, simple, under_attack, fight
  void (*log_seen)(World&, object::ObjId, std::uint32_t, object::ObjId) = &message_log::seen;
  void (*log_simple)(World&, std::uint8_t, object::ObjId, std::uint32_t, const behaviour::Pos&) = &message_log::simple;
  void (*log_under_attack)(World&, object::ObjId, std::uint32_t, const behaviour::Pos&) = &message_log::under_attack;
  void (*log_fight)(World&, object::ObjId, std::uint32_t, const behaviour::Pos&) = &message_log::fight;
  // sim::tick::order_steps4::clear_queue_88
  void (*clear_queue_88)(World&, object::ObjId) = &tick::order_steps4::clear_queue_88;

  // sim::goods_delivery::export_good_on, finish_new_trucks
  void (*export_good_on)(goods_delivery::NewLoads&, rng::GameRng&, std::int32_t, std::int32_t, std::uint8_t,
                         std::vector<std::string>&) = &goods_delivery::export_good_on;
  std::vector<object::ObjId> (*finish_new_trucks)(goods_delivery::NewLoads&, World&, std::uint32_t) =
      &goods_delivery::finish_new_trucks;
  // sim::takings::member_week (sim::gangs::takings)
  void (*member_week)(World&, object::ObjId, gangs::takings::MemberWeekRecord&) = &gangs::takings::member_week;

  // The table every thread starts with.
  static Calls standard() { return Calls{}; }
};

namespace detail {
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
  CallSwap(F Calls::*entry, F value) : base::EntrySwap<Calls, F>(detail::calls_slot(), entry, value) {}
};

}  // namespace sim::world
