/*
 * Steps single vehicles by class. A truck or car is driven, then gets its facing frames, then its
 * tile listing is synced; a tram is driven between its own pre and post steps and is synced
 * without the facing step. Both paths end by delivering riders. road_vehicle_tick is the shorter
 * path for callers that bring their own driving context, and it leaves the delivery out.
 */
#include "sim/vehicles/vehicle_tick.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/world/probes.hpp"
#include "sim/vehicles/car_riders/deliver_out.hpp"
#include "sim/law/patrol/cars.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/vehicles/frames.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/tram/tram.hpp"
#include "sim/world/tile_sync.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"

namespace sim::vehicles::vehicle_tick {

using world::object::Class;

namespace {
constexpr std::uint32_t CP_DRIVE = 0x611300;
constexpr std::uint32_t CP_TRAM = 0x621020;

// The facing of a truck or car written into its object, whose write the
// caller counts.
void set_facing(const world::World& w, world::object::Object& o, ObjId id) {
  const std::span<const std::uint8_t> table = w.chunk_values.chunk14_head;
  auto frames_of = [&](std::size_t type) -> std::uint8_t {
    // Rows are 11 bytes and the first byte is the frame count, so type 3 reads byte 33. A zero or
    // a row past the table counts as 1 frame.
    const std::size_t at = 11 * type;
    std::uint8_t v = at < table.size() ? table[at] : 0;
    return v == 0 ? 1 : v;
  };
  // The object's class decides this, not the record it holds, and the two are tested apart: a car
  // record in an object of another class takes row 3, as trucks do.
  const bool car_kind = o.cls == Class::Car;
  namespace v = formats::save::objects::vehicle;
  v::Vehicle* rec = nullptr;
  std::uint8_t count = 0;
  if (auto* car = o.data.get_if<v::Car>()) {
    rec = &car->base;
    count = !car_kind ? frames_of(3) : car->kind <= 6 ? frames_of(car->kind) : 8;
  } else if (auto* truck = o.data.get_if<v::Truck>()) {
    rec = &truck->base;
    count = frames_of(car_kind ? 0 : 3);
  } else {
    base::fatal(base::cat("road_vehicle_facing: object ", id, " is no truck or car"));
  }
  // The facing is the direction plus the manoeuvre's turn.
  auto [h, opposite] = sim::vehicles::frames::vehicle_frames(rec->motion[2], static_cast<std::int8_t>(rec->motion[3]), count);
  rec->base.heading = h;
  rec->base.back_heading = opposite;
  // A truck keeps its frame.
  if (car_kind) rec->base.frame = 0;
}

// The facing after a drive: the drive's counted write covers it.
void facing_after(world::World& w, ObjId id, world::object::Object* driven) {
  // Without a driven object the facing goes through obj_mut instead. Either way an id in
  // facing_set keeps the facing it has.
  if (!driven) return road_vehicle_facing(w, id);
  if (!w.facing_set.contains(id)) set_facing(w, *driven, id);
}

// The tile sync after a drive: the key of the driven record shows a listing
// that stays settled, which only has its mark cleared.
void sync_driven(world::World& w, ObjId id, const world::object::Object* driven) {
  // The short way needs a driven object, a key other than 0 and the verify switch off; in other
  // cases the full sync_tile runs.
  if (driven && !world::tile_people::synckey_verify()) {
    namespace v = formats::save::objects::vehicle;
    std::uint64_t key = 0;
    if (const auto* car = driven->data.get_if<v::Car>())
      key = world::record_sync_key(*car);
    else if (const auto* truck = driven->data.get_if<v::Truck>())
      key = world::record_sync_key(*truck);
    if (key != 0 && world::sync_settled(w, id, key)) {
      w.tile_people.sync.marked.reset(id);
      return;
    }
  }
  w.sync_tile(id);
}
}  // namespace

// The context holds pointers into the tick state, so it must not outlive it. vehicle_tick builds a
// new one for each drive.
vehicles::vehicle_run::DriveCtx drive_ctx(TickState& tick) {
  vehicles::vehicle_run::DriveCtx c;
  c.scripts = tick.scripts.get();
  c.tangents = tick.tangents;
  c.map = &tick.map;
  c.notes = &tick.notes;
  c.leaves = &tick.leaves;
  c.frames = &tick.vehicle_anims;
  c.speed = tick.clock.speed;
  c.lod_level = tick.lod.ghost_change;
  // Stays 0 unless the far level is on now and the stride is at least 2.
  c.far = tick.lod.far_now && tick.lod.stride >= 2 ? tick.lod.far_river : 0;
  return c;
}

void vehicle_tick(world::World& w, TickState& tick, ObjId id) {
  // Comes before the object is read, and also covers a vehicle that died earlier in the same pass.
  if (w.is_dead(id)) return;
  const Class c = w.obj(id).cls;
  if (c == Class::Truck || c == Class::Car) {
    world::probes::mark_obj(CP_DRIVE, w, id);
    auto ctx = drive_ctx(tick);
    world::object::Object* driven = vehicles::vehicle_run::drive_with(w, ctx, id);
    facing_after(w, id, driven);
    sync_driven(w, id, driven);
    vehicles::car_riders::deliver_out(w, tick);
  } else if (c == Class::Tram) {
    world::probes::mark_obj(CP_TRAM, w, id);
    // When pre answers no, the drive and post are skipped, but the tile sync and the rider
    // delivery still run.
    if (vehicles::tram::pre(w, id, tick)) {
      world::probes::mark_obj(CP_DRIVE, w, id);
      auto ctx = drive_ctx(tick);
      vehicles::vehicle_run::drive_with(w, ctx, id);
      vehicles::tram::post(w, id, tick);
    }
    w.sync_tile(id);
    vehicles::car_riders::deliver_out(w, tick);
  }
}

void road_vehicle_facing(world::World& w, ObjId id) {
  if (w.facing_set.contains(id)) return;
  set_facing(w, w.obj_mut(id), id);
}

// A dead slot answers true, as if handled; false means only that the object is neither truck nor
// car, and then nothing was changed.
bool road_vehicle_tick(world::World& w, vehicles::vehicle_run::DriveCtx& ctx, ObjId id) {
  if (w.is_dead(id)) return true;
  const Class c = w.obj(id).cls;
  if (c != Class::Truck && c != Class::Car) return false;
  world::object::Object* driven = vehicles::vehicle_run::drive_with(w, ctx, id);
  facing_after(w, id, driven);
  sync_driven(w, id, driven);
  return true;
}

void police_fbi_vehicles(world::World& w, TickState& tick,
                         const std::function<std::vector<ObjId>(world::World&)>& cars) {
  // The id list is made once, before the first car is stepped, so cars added during the loop wait
  // for the next call.
  for (ObjId id : cars(w)) vehicle_tick(w, tick, id);
}

void police_fbi_vehicles(world::World& w, TickState& tick) { police_fbi_vehicles(w, tick, law::patrol::patrol_cars); }

void police_fbi_slow(world::World& w, people::PeopleRun& run) { law::patrol::squad::police_fbi_tick_lod(w, run, 0, nullptr); }

}  // namespace sim::vehicles::vehicle_tick
