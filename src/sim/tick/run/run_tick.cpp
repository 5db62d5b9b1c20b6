/*
 * Runs one tick of the city in a fixed order: clock, leaving vehicles and tile marks, train,
 * vehicles, deliveries and tile sync, then the people half when the clock asks for it, and last a
 * second round of leavers and tile marks. The phases share w.rng, so their order decides which
 * random draws each one gets. Row lists are walked through copies, because stepping an object may
 * change the list it came from. With an LOD stride of 2 or more, far vehicles and residents are
 * stepped less often.
 */
#include "sim/tick/run/run_tick.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "sim/core/draw_probe.hpp"
#include "sim/world/probes.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/map/map_markers/tick.hpp"
#include "sim/law/patrol/cars.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/combat/puffs.hpp"
#include "sim/vehicles/car_riders/deliver_out.hpp"
#include "sim/vehicles/frames.hpp"
#include "sim/vehicles/train/train.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/people/birds.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/tick/run/tile_marks.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/core/timing.hpp"
#include "sim/world/tile_sync.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"

namespace sim::tick::run {

using people::TickOpt;
using world::Clock;
using world::object::Class;
using world::World;
namespace cp = checkpoint;

namespace {

// A speed of 0 counts as 1, so products with it, such as the far stride below, do not become 0.
std::uint8_t world_speed(const World& w) { return w.speed == 0 ? 1 : w.speed; }

// The wall time of one phase, added to the phase profiler while it is on.
class Phase {
 public:
  // The switch is read once: were it turned on halfway, the destructor would otherwise measure
  // from a start that was never taken. The name is only viewed, so its text must outlive the
  // phase, as a literal does.
  explicit Phase(std::string_view name) : name_(name), on_(core::timing::enabled()) {
    if (on_) start_ = std::chrono::steady_clock::now();
  }
  ~Phase() {
    if (on_) core::timing::add(name_, std::chrono::steady_clock::now() - start_);
  }
  // A copy would add the same span a second time when destroyed.
  Phase(const Phase&) = delete;
  Phase& operator=(const Phase&) = delete;

 private:
  std::string_view name_;
  bool on_;
  std::chrono::steady_clock::time_point start_;
};

// The world is const here, so a probe records the random state without using up a draw.
void probe(std::uint32_t tag, const World& w) { core::draw_probe::mark(tag, 0, w.rng.state); }

std::optional<std::uint8_t> life_state(const World& w, ObjId id) { return w.obj(id).data.life_state(); }

// ---- vehicles ------------------------------------------------------------------

// The vehicles waiting to leave the map, released with their turn codes.
void leave_queue(World& w, TickState& tick) {
  // The queue is taken out whole before the walk, so a vehicle retired during it lands in the
  // fresh list and waits for the next call.
  auto queue = std::exchange(w.retired_vehicles, {});
  for (ObjId id : queue) {
    std::optional<world::TurnCodes> codes;
    if (id < tick.leaves.size() && tick.leaves[id].present) {
      // Turn codes are used up by one release: clearing the mark keeps the entry from being
      // applied again. A vehicle without an entry leaves with no codes.
      tick.leaves[id].present = 0;
      codes = tick.leaves[id].codes;
    }
    vehicles::vehicle_leave::leave_on_map(w, id, codes, tick.map);
  }
}

using vehicles::train::decode_spark;
using vehicles::train::encode_spark;

vehicles::train::Engine engine_of(const formats::save::objects::vehicle::Train& t) {
  const auto& v = t.base;
  vehicles::train::Engine e;
  e.flags = decode_spark(v.flags);
  e.game_id = v.course.v[7];
  e.stop_a = static_cast<std::int32_t>(t.stop_a);
  e.stop_b = static_cast<std::int32_t>(t.stop_b);
  e.station_row = static_cast<std::int32_t>(t.station_row);
  e.direction = t.direction;
  e.stopped_once = t.stopped_once;
  e.x = v.base.pos.x;
  e.y = v.base.pos.y;
  e.sx = v.base.pos.sx;
  e.sy = v.base.pos.sy;
  // The record keeps these two unsigned: a stored 65535 is read as -1 and goes back as 65535.
  e.countdown = static_cast<std::int16_t>(t.countdown);
  e.speed = static_cast<std::int16_t>(t.speed);
  e.anim = v.base.heading;
  e.frame = v.base.frame;
  e.opposite = v.base.back_heading;
  e.f48 = v.motion[0];
  e.state = t.state;
  e.accelerate_timer = t.accelerate_timer;
  e.brake_timer = t.brake_timer;
  e.carriages = t.carriage_count;
  return e;
}

// The mirror of engine_of. A field added to one has to be added to the other, or the step's change
// to it is lost.
void put_engine(const vehicles::train::Engine& e, formats::save::objects::vehicle::Train& t) {
  auto& v = t.base;
  v.flags = encode_spark(e.flags);
  v.course.v[7] = e.game_id;
  t.stop_a = static_cast<std::uint32_t>(e.stop_a);
  t.stop_b = static_cast<std::uint32_t>(e.stop_b);
  t.station_row = static_cast<std::uint32_t>(e.station_row);
  t.direction = e.direction;
  t.stopped_once = e.stopped_once;
  v.base.pos = formats::save::objects::Pos{e.x, e.y, e.sx, e.sy};
  t.countdown = static_cast<std::uint16_t>(e.countdown);
  t.speed = static_cast<std::uint16_t>(e.speed);
  v.base.heading = e.anim;
  v.base.frame = e.frame;
  v.base.back_heading = e.opposite;
  v.motion[0] = e.f48;
  t.state = e.state;
  t.accelerate_timer = e.accelerate_timer;
  t.brake_timer = e.brake_timer;
  t.carriage_count = e.carriages;
}

// A carriage takes only part of the vehicle record. put_carriage writes the same fields back and
// leaves the others as they were.
vehicles::train::Carriage carriage_of(const formats::save::objects::vehicle::Vehicle& v) {
  vehicles::train::Carriage c;
  c.flags = decode_spark(v.flags);
  c.game_id = v.course.v[7];
  c.x = v.base.pos.x;
  c.y = v.base.pos.y;
  c.sx = v.base.pos.sx;
  c.sy = v.base.pos.sy;
  c.anim = v.base.heading;
  c.frame = v.base.frame;
  c.f48 = v.motion[0];
  return c;
}

void put_carriage(const vehicles::train::Carriage& c, formats::save::objects::vehicle::Vehicle& v) {
  v.flags = encode_spark(c.flags);
  v.course.v[7] = c.game_id;
  v.base.pos = formats::save::objects::Pos{c.x, c.y, c.sx, c.sy};
  v.base.heading = c.anim;
  v.base.frame = c.frame;
  v.motion[0] = c.f48;
}

void train_step(World& w, TickState& tick) {
  probe(cp::TRAIN, w);
  const ObjId id = w.lists.train;
  // The probe is marked before this test, so a city without a train still leaves its mark.
  if (id >= w.objects.size() || w.obj(id).cls != Class::Train) return;
  namespace v = formats::save::objects::vehicle;
  const auto* rec = w.obj(id).data.get<Class::Train>();
  if (!rec) return;
  // The step works on decoded copies; the records change only after train_tick has returned.
  vehicles::train::Engine engine = engine_of(*rec);
  std::array<vehicles::train::Carriage, 4> cars{};
  std::array<std::optional<ObjId>, 4> car_ids{};
  const auto listed = w.obj(id).child_list(world::link_names::CARRIAGES);
  // Index k means the same carriage in cars and car_ids. A listed object that is no carriage
  // leaves a default entry without an id, which is not written back.
  for (std::size_t k = 0; k < 4 && k < listed.size(); ++k) {
    const ObjId c = listed[k];
    if (const auto* r = w.obj(c).data.get<Class::TrainCarriage>()) {
      car_ids[k] = c;
      cars[k] = carriage_of(r->base);
    }
  }
  const std::span<const std::uint8_t> table = w.chunk_values.chunk14_head;
  auto kind_byte = [&](std::size_t entry) -> std::uint8_t {
    // Entries are 11 bytes long and byte 4 of each is wanted: entry 5 is read at 59 and entry 6 at
    // 70. Past the end of the table the answer is 0.
    const std::size_t at = 11 * entry + 4;
    return at < table.size() ? table[at] : 0;
  };
  vehicles::train::Context ctx;
  // A re-entry numbers the train anew from the run-time vehicle ids.
  const std::uint32_t first_id = std::max(w.next_game_id, w.person_counter);
  std::uint32_t next_id = first_id;
  ctx.next_game_id = &next_id;
  ctx.on_map = [&](std::int16_t x, std::int16_t y) { return tick.map.on_map(x, y); };
  ctx.engine_frames = [&](std::uint8_t anim) { return tick.vehicle_anims.engine_frames(anim); };
  ctx.carriage_frames = [&](std::uint8_t anim) { return tick.vehicle_anims.carriage_frames(anim); };
  ctx.height = tick.map.height;
  ctx.column = static_cast<std::int32_t>(w.railway_column);
  ctx.engine_f48 = kind_byte(5);
  ctx.carriage_f48 = kind_byte(6);
  const std::uint32_t old_id = engine.game_id;
  vehicles::train::train_tick(engine, cars, ctx, w.rng);
  // train_tick draws ids through the pointer to next_id, and only those it took are claimed: from
  // 500 to 505 is five.
  if (next_id != first_id) w.take_vehicle_ids(next_id - first_id);
  put_engine(engine, *w.obj_mut(id).data.get<Class::Train>());
  // This has to follow put_engine, which brings the possibly new id into the record.
  w.sync_game_id(id);
  if (engine.game_id != old_id) w.unlink_until_moved(id);
  for (std::size_t k = 0; k < 4; ++k) {
    if (!car_ids[k]) continue;
    put_carriage(cars[k], w.obj_mut(*car_ids[k]).data.get<Class::TrainCarriage>()->base);
    w.sync_game_id(*car_ids[k]);
  }
  (void)sizeof(v::Train);
}

// The vehicles of a gang: its members' vehicle lists, then its own.
void gang_vehicles(const World& w, ObjId gang, std::vector<ObjId>& out) {
  // The order is the accountant, the lawyer, the gang's own list, then lieutenants A and B; the
  // cars are stepped in that order. Clearing keeps the buffer's capacity for the next gang.
  out.clear();
  const auto& g = w.obj(gang);
  auto members_lists = [&](std::string_view members, std::string_view lists) {
    for (ObjId m : g.child_list(members))
      for (const auto& c : w.obj(m).children)
        if (c.field == lists) out.insert(out.end(), c.ids.begin(), c.ids.end());
  };
  members_lists(world::link_names::ACCOUNTANT, world::link_names::VEHICLE);
  members_lists(world::link_names::LAWYER, world::link_names::VEHICLE);
  const auto own = g.child_list(world::link_names::VEHICLES);
  out.insert(out.end(), own.begin(), own.end());
  members_lists(world::link_names::LIEUTENANTS_A, world::link_names::VEHICLES);
  members_lists(world::link_names::LIEUTENANTS_B, world::link_names::VEHICLES);
}

// The list copied into the tick's kept buffer, which the walk reads while
// the list itself may change.
std::vector<ObjId>& walk_copy(TickState& tick, const std::vector<ObjId>& list) {
  // There is a single buffer, so one walk must be over before the next list is copied, or the
  // first would go on reading the second's ids.
  tick.walk_copy.assign(list.begin(), list.end());
  return tick.walk_copy;
}

// A block index of the LOD that is near (-2 and out-of-grid blocks are far).
bool far_block(const sim::law::lod::Lod& lod, std::int32_t b) {
  // True means far: a vehicle off the map, or a block whose grid_a entry is 0. Any other index
  // outside the grid counts as near.
  if (b == sim::law::lod::OFF_MAP) return true;
  return b >= 0 && static_cast<std::size_t>(b) < lod.grid_a.size() && lod.grid_a[static_cast<std::size_t>(b)] == 0;
}

void row_vehicles(World& w, TickState& tick, std::size_t row, std::uint32_t tag) {
  auto& lod = tick.lod;
  const std::uint8_t stride = lod.stride;
  std::vector<ObjId>& copy = walk_copy(tick, w.lists.rows[row]);
  if (stride >= 2) {
    // Vehicles already known to wait this tick are dropped in one pass, ahead of the dearer block
    // lookup below.
    std::erase_if(copy, [&](ObjId v) { return lod.vehicle_skip_known(v, tick.ticks); });
  }
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const ObjId v = copy[i];
    bool restore = false, thinned = false, candidate = false;
    const std::uint8_t saved = tick.clock.speed;
    if (stride >= 2 && !lod.grid_a.empty()) {
      auto block = lod.free_vehicle_block(static_cast<std::int32_t>(lod.width), static_cast<std::int32_t>(lod.height), w, v);
      if (block && far_block(lod, *block)) {
        const std::uint32_t s = lod.vehicle_stride(w, v);
        // Adding the id spreads far vehicles over the ticks: with s = 8, vehicle 13 is stepped at
        // ticks 3, 11 and 19, and vehicle 14 one tick earlier.
        if ((tick.ticks + v) % s != 0) continue;
        // The one step stands for s ticks: s = 8 at world speed 3 runs at 24. The cap of 255 keeps
        // the product within the byte.
        tick.clock.speed = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, s * world_speed(w)));
        restore = thinned = true;
        if (lod.ghost_eligible(w, v)) {
          candidate = true;
        } else if (lod.parked_wait(w, tick.map, v, tick.clock.speed)) {
          // The continue below skips the restore at the end of the loop, so the speed is put back
          // here; otherwise the next vehicle would inherit it.
          tick.clock.speed = saved;
          lod.note_vehicle(w, v);
          continue;
        }
      }
    }
    // A stride of 1 has no ghosts and notes nothing.
    lod.ghost_change = stride >= 2 ? lod.ghost_mode(v, candidate) : 0;
    lod.far_now = thinned ? 1 : 0;
    vehicles::vehicle_run::prefetch_vehicles(w, copy, i);
    world::probes::mark_obj(tag, w, v);
    vehicles::vehicle_tick::vehicle_tick(w, tick, v);
    // Both marks describe the vehicle just stepped and are cleared so that no step outside this
    // loop reads them.
    lod.ghost_change = 0;
    lod.far_now = 0;
    if (restore) tick.clock.speed = saved;
    if (stride >= 2) lod.note_vehicle(w, v);
  }
}

// ---- the people half -------------------------------------------------------------

// The frame count of the last sprite, animation and heading asked: the
// birds of the flocks mostly share them.
class BirdFrames {
 public:
  explicit BirdFrames(const vehicles::VehicleAnims& anims) : anims_(anims) {}
  std::uint8_t operator()(std::uint16_t t, std::uint8_t a, std::uint8_t d) {
    // Sprite, animation and heading fill separate bits: 1, 2 and 3 give 0x00010203. The starting
    // value ~0u means that nothing has been asked yet.
    const std::uint32_t key = std::uint32_t{t} << 16 | std::uint32_t{a} << 8 | d;
    if (key != asked_) {
      asked_ = key;
      count_ = anims_.frames(t, a, d);
    }
    return count_;
  }

 private:
  const vehicles::VehicleAnims& anims_;
  std::uint32_t asked_ = ~0u;
  std::uint8_t count_ = 0;
};

void junction_birds(World& w, TickState& tick, ObjId id, BirdFrames& frames) {
  if (!w.obj(id).data.get<Class::Junction>()) return;
  const auto& map = tick.map;
  auto on_map = [&](std::int16_t x, std::int16_t y) { return map.on_map(x, y); };
  probe(cp::BIRDS, w);
  // The flock flies in its record: a counted write, with the sync mark set
  // below unless the listing stays settled.
  auto& rec = *w.objects.at_mut(id).data.get<Class::Junction>();
  // The follower numbers and all tiles are taken before the flight, because the tile listing has
  // to be told where each bird was.
  const auto [n1, n2] = people::birds::follower_numbers(rec);
  const std::int16_t lx = rec.base.pos.x, ly = rec.base.pos.y;
  struct Follower {
    const formats::save::objects::chunks::MarkerChain* chain;
    std::uint8_t number;
    std::int16_t x, y;
  };
  std::array<Follower, 2> followers = {{{&rec.b, n1, 0, 0}, {&rec.c, n2, 0, 0}}};
  // The front bird of a chain stands for the whole chain; an empty chain is passed over here and
  // below.
  for (auto& f : followers)
    if (!f.chain->v.empty()) f.x = f.chain->v.front().base.pos.x, f.y = f.chain->v.front().base.pos.y;
  auto frame_count = [&frames](std::uint16_t t, std::uint8_t a, std::uint8_t d) { return frames(t, a, d); };
  const bool gone = people::birds::fly_record(rec, world_speed(w), frame_count, on_map, w.rng);
  const bool stays = rec.base.pos.x == lx && rec.base.pos.y == ly;
  // A leader that stays on its tile keeps the flock's sync key: a settled
  // listing needs no sync mark for the write (obj_mut's mark otherwise).
  const bool settled =
      stays && !world::tile_people::synckey_verify() && world::sync_settled(w, id, world::record_sync_key(rec));
  // When everything is marked dirty already, a mark for this one object would add nothing.
  if (!settled && !w.tile_people.sync.all_dirty)
    w.tile_people.sync.marked.set(id);
  // Only a leader that changed tile is listed anew; moving within a tile leaves the listing as it
  // is.
  if (!stays) {
    w.walk_onto_tile(id);
    w.sync_tile(id);
  }
  for (const auto& f : followers) {
    if (f.chain->v.empty()) continue;
    const auto& pos = f.chain->v.front().base.pos;
    if (pos.x != f.x || pos.y != f.y) w.bird_moved(id, true, f.number, f.x, f.y, pos.x, pos.y);
  }
  if (!gone) return;
  people::birds::Flock flock = people::birds::read(*w.obj(id).data.get<Class::Junction>());
  // A map of up to 40 by 32 respawns its flock over the full 40 by 32, so on a 30 by 20 map the
  // new place may lie outside the city.
  const bool standard = map.width <= 40 && map.height <= 32;
  people::birds::respawn_in(standard ? 40 : map.width, standard ? 32 : map.height, flock, w.rng);
  people::birds::write(flock, *w.obj_mut(id).data.get<Class::Junction>());
  w.place_on_map(id);
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& now = k == 0 ? flock.follower_1 : flock.follower_2;
    if (!now) continue;
    // For that reason each follower's new tile is tested, and a bird outside the map leaves the
    // listing instead of moving in it.
    if (map.on_map(now->x, now->y)) w.tile_people.bird_move(id, followers[k].number, now->x, now->y);
    else w.tile_people.bird_leave(id, followers[k].number);
  }
}

void sound_bursts(World& w) {
  // Finished bursts are removed before the walk, so one that ends during it stays until the next
  // call.
  std::erase_if(w.sound_bursts, [](const world::SoundBurst& b) { return b.done; });
  // The walk goes by index and reads the size each round, since play_kind receives the world and
  // could add to the list.
  for (std::size_t i = 0; i < w.sound_bursts.size(); ++i) {
    probe(cp::BURST, w);
    auto [play, kind] = w.sound_bursts[i].tick(w.rng);
    if (play) people::sounds::play_kind(w, w.sound_bursts[i].x, w.sound_bursts[i].y, kind);
  }
}

void remove_all(std::vector<ObjId>& list, ObjId id) { std::erase(list, id); }

void people_row(World& w, TickState& tick, people::PeopleRun& run, std::size_t row, std::uint32_t tag,
                bool remove_3) {
  const std::vector<ObjId>& copy = walk_copy(tick, w.lists.rows[row]);
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const ObjId p = copy[i];
    people::prefetch_people(w, copy, i);
    people::prefetch_walk(w, copy, i);
    const auto s = life_state(w, p);
    // State 2 drops a person from the row, and state 3 does so where remove_3 is set. The removal
    // hits the live list and not the copy, so the walk is undisturbed. An object without a life
    // state matches neither and is stepped.
    if (s == 2 || (remove_3 && s == 3)) {
      remove_all(w.lists.rows[row], p);
      continue;
    }
    world::probes::mark_obj(tag, w, p);
    people::tick_object(w, p, run);
  }
}

void residents(World& w, TickState& tick, people::PeopleRun& run) {
  auto& lod = tick.lod;
  // A stride of 1 steps every resident normally and notes nothing.
  const bool thinned = lod.stride >= 2;
  std::vector<ObjId>& copy = walk_copy(tick, w.lists.rows[0]);
  if (thinned) {
    // A far resident waits unless (id + counter) is a multiple of the
    // stride: a mask for the usual power of two.
    const std::uint32_t stride = lod.stride, mask = stride - 1, counter = lod.counter;
    const bool pow2 = (stride & mask) == 0;
    std::erase_if(copy, [&](ObjId p) {
      // A person with no recorded cell is kept, as are those outside the grid or in a near block.
      if (p >= lod.person_cells.size()) return false;
      const std::int32_t b = lod.person_cells[p];
      if (b < 0 || static_cast<std::size_t>(b) >= lod.grid_a.size() || lod.grid_a[static_cast<std::size_t>(b)] != 0)
        return false;
      // With a stride of 8 the mask is 7: resident 13 stays in the walk at counter 3, since 16 & 7
      // is 0, and waits at counter 4. A stride of 6 is no power of two and takes the remainder.
      return (pow2 ? (p + counter) & mask : (p + counter) % stride) != 0;
    });
  }
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const ObjId p = copy[i];
    people::prefetch_people(w, copy, i);
    people::prefetch_walk(w, copy, i);
    if (life_state(w, p) == 2) {
      remove_all(w.lists.rows[0], p);
      continue;
    }
    sim::law::lod::Step step{};
    if (thinned) {
      step = lod.resident(w, p);
      // A skipped resident is not noted either.
      if (step.kind == sim::law::lod::Step::Skip) continue;
    }
    const std::uint8_t saved = w.speed;
    // The world's speed is borrowed for this one person and put back after the step, since later
    // steps read the same field.
    if (step.kind == sim::law::lod::Step::Speed) w.speed = step.speed;
    world::probes::mark_obj(cp::ROW_0, w, p);
    people::tick_object(w, p, run);
    w.speed = saved;
    if (thinned) lod.note(w, p);
  }
}

// An existing object: inside the store and not dead.
std::optional<ObjId> existing(const World& w, const world::object::Object& o, std::string_view field) {
  auto r = o.link(field);
  if (!r) return std::nullopt;
  auto t = r->to();
  // An id beyond the store is ruled out before is_dead is asked about it.
  if (!t || *t >= w.objects.size() || w.is_dead(*t)) return std::nullopt;
  return t;
}

bool listed(const world::object::Object& g, std::string_view field, ObjId p) {
  auto l = g.child_list(field);
  return std::find(l.begin(), l.end(), p) != l.end();
}

void fallen_hoods(World& w, TickState& tick, people::PeopleRun& run) {
  const std::vector<ObjId>& copy = walk_copy(tick, w.late_ids);
  for (ObjId p : copy) {
    const auto s = life_state(w, p);
    // State 2 or 3 takes the hood off the live list of late ids.
    if (s == 2 || s == 3) {
      remove_all(w.late_ids, p);
      continue;
    }
    const auto& o = w.obj(p);
    bool step = false;
    // The first link that leads to an existing object decides, and the later ones are not asked. A
    // hood that this object lists is left out here, as is one with no existing holder at all.
    if (auto g = existing(w, o, world::link_names::AT_BC)) {
      step = !listed(w.obj(*g), world::link_names::HOODS, p);
    } else if (auto g2 = existing(w, o, world::link_names::AT_C0)) {
      step = !listed(w.obj(*g2), world::link_names::HOODS_A, p) && !listed(w.obj(*g2), world::link_names::HOODS_B, p);
    } else if (auto g3 = existing(w, o, world::link_names::GANG)) {
      step = !listed(w.obj(*g3), world::link_names::HOODS_A, p) && !listed(w.obj(*g3), world::link_names::HOODS_B, p);
    }
    if (step) people::tick_object(w, p, run);
  }
}

void people_half(World& w, TickState& tick) {
  {
    Phase p("tick birds");
    const std::vector<ObjId>& junctions = walk_copy(tick, w.lists.rows[2]);
    BirdFrames frames(tick.vehicle_anims);
    for (ObjId id : junctions)
      if (w.obj(id).cls == Class::Junction) junction_birds(w, tick, id, frames);
  }
  {
    Phase p("tick smoke, sounds, map markers");
    combat::puffs::tick(w, tick.vehicle_anims);
    sound_bursts(w);
    map::map_markers::tick(w);
  }

  // The turn codes are lent to the world for the people steps. Until they are moved back at the
  // end, tick.leaves is empty and w.drive_kit holds them.
  w.drive_kit = world::DriveKit{std::exchange(tick.leaves, {}), tick.scripts, tick.tangents};
  tick.markers.whole_squads = tick.opt(TickOpt::GQ4) != 0;
  people::PeopleRun run = people_run(tick);

  Phase people("tick people");
  const std::vector<ObjId>& actors = walk_copy(tick, w.lists.rows[8]);
  people::actor_ticks(w, actors, run, cp::ACTOR);

  // The count is fixed beforehand, so markers added during the loop wait for a later tick, and
  // access by index survives growth of the list.
  const std::size_t markers = tick.markers.markers.size();
  const std::uint32_t half_counter = tick.clock.tick_counter >> 1;
  for (std::size_t i = 0; i < markers; ++i) {
    auto& m = tick.markers.markers[i];
    // The halved counter moves on every second tick, so a marker is due once in 32 ticks. With
    // phase 5 it is due when the half counter is 11, at tick counter 22 or 23. The phases spread
    // the work.
    if (m.closed || m.street || (half_counter + m.phase) % 16 != 0) continue;
    if (m.squad) {
      tick.markers.squad_tick(w, run, i);
    } else {
      m.tick(w, tick.notes, tick.markers.whole_squads);
    }
  }

  // This comes ahead of residents, which reads the LOD's cells, grid and counter.
  tick.lod.begin(w);
  residents(w, tick, run);
  people_row(w, tick, run, 1, cp::ROW_1, false);
  // The rows go 3, 10, 9 and not by number. Nobody is dropped here for a life state, unlike in
  // people_row.
  for (auto [row, tag] : {std::pair<std::size_t, std::uint32_t>{3, cp::ROW_3}, {10, cp::ROW_10}, {9, cp::ROW_9}}) {
    const std::vector<ObjId>& copy = walk_copy(tick, w.lists.rows[row]);
    for (std::size_t i = 0; i < copy.size(); ++i) {
      people::prefetch_people(w, copy, i);
      people::prefetch_walk(w, copy, i);
      world::probes::mark_obj(tag, w, copy[i]);
      people::tick_object(w, copy[i], run);
    }
  }
  people_row(w, tick, run, 4, cp::ROW_4, true);
  people_row(w, tick, run, 5, cp::ROW_5, true);
  combat::projectile::world_step(w, run, tick.vehicle_anims, tick.opt(TickOpt::GC1) != 0);
  {
    const std::vector<ObjId>& copy = walk_copy(tick, w.lists.rows[15]);
    for (ObjId p : copy) {
      world::probes::mark_obj(cp::ROW_15, w, p);
      people::tick_object(w, p, run);
    }
  }
  fallen_hoods(w, tick, run);
  for (std::size_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    probe(static_cast<std::uint32_t>(cp::GANG + 15 * slot), w);
    people::gang_tick(w, w.gang_slots[slot].gang, run);
  }
  probe(cp::SQUADS, w);
  // The LOD is passed only when it thins; a null pointer stands for stepping everyone.
  law::patrol::squad::police_fbi_tick_lod(w, run, 0, tick.lod.stride >= 2 ? &tick.lod : nullptr);
  if (w.lists.mayor) {
    world::probes::mark_obj(cp::MAYOR, w, *w.lists.mayor);
    people::tick_object(w, *w.lists.mayor, run);
  }
  // The codes must be back before run_tick calls leave_queue again, or vehicles retired in this
  // half would leave without them.
  if (w.drive_kit) tick.leaves = std::move(w.drive_kit->leaves);
  w.drive_kit.reset();
  probe(cp::PEOPLE_END, w);
}

}  // namespace

TickReport run_tick(World& w, TickState& tick) {
  auto& clock = tick.clock;
  // Vehicles run on this copy of the speed, which row_vehicles may raise for a far one; w.speed
  // itself is not touched there.
  clock.speed = world_speed(w);
  // Order numbers are drawn from the tick's copy of the serial, which goes back to the world at
  // the end.
  tick.last_order_id = w.order_serial;
  if (clock.tick_counter == 0 && !clock.week_over) probe(cp::FIRST_TICK, w);
  const auto [status, counter] = clock.begin(w.rng);
  (void)counter;
  // A stopped clock returns before the tick is counted, with bit 0 of the report clear.
  if (status == Clock::STOPPED) return TickReport{TickReport::WEEK_OVER};
  const std::uint8_t half = status;
  ++tick.ticks;
  {
    Phase p("tick map, leavers, tile marks");
    tick.map.sync_bits38(w.game);
    leave_queue(w, tick);
    apply_tile_marks(w, tick);
  }
  // A column equal to the width lies past the last one, so such a city has no train step.
  if (w.railway_column != w.game.city.width) {
    Phase p("tick train");
    train_step(w, tick);
  }
  {
    Phase p("tick vehicles");
    for (std::size_t slot = 0; slot < w.gang_slots.size(); ++slot) {
      probe(static_cast<std::uint32_t>(cp::GANG_VEHICLES + 11 * slot), w);
      // The gang's cars have a buffer of their own, refilled for each slot. They are stepped on
      // each tick, without the thinning of the rows below.
      std::vector<ObjId>& cars = tick.gang_cars;
      gang_vehicles(w, w.gang_slots[slot].gang, cars);
      for (std::size_t i = 0; i < cars.size(); ++i) {
        vehicles::vehicle_run::prefetch_vehicles(w, cars, i);
        vehicles::vehicle_tick::vehicle_tick(w, tick, cars[i]);
      }
    }

    probe(cp::POLICE_CARS, w);
    vehicles::vehicle_tick::police_fbi_vehicles(w, tick);

    row_vehicles(w, tick, 12, cp::ROW_12);
    row_vehicles(w, tick, 13, cp::ROW_13);
    row_vehicles(w, tick, 14, cp::ROW_14);
  }

  for (std::size_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    probe(cp::DELIVERIES, w);
    for (const auto& note : economy::goods_delivery::tick_deliveries(w, tick, slot)) tick.notes.hit(note);
  }
  {
    Phase p("tick tile sync");
    // The tiles are synced after vehicles and deliveries and before people, so the people half
    // starts from the places reached in this tick.
    w.sync_all_tiles();
  }

  // On a status of 0 people stand still for the tick while vehicles have moved; only the probe
  // marks it.
  if (half == 0) {
    probe(cp::NO_PEOPLE, w);
  } else {
    people_half(w, tick);
  }

  {
    Phase p("tick end");
    // The second round releases vehicles retired since the first, those of the people half
    // included, instead of leaving them for the next tick.
    leave_queue(w, tick);
    vehicles::car_riders::deliver_out(w, tick);
    apply_tile_marks(w, tick);
  }
  clock.finish();
  // The copy follows finish, so the world gets the clock as it stands after the tick.
  w.clock = clock.clock;
  w.order_serial = tick.last_order_id;
  // Bit 0 says that the tick ran and the clock's status sits from bit 8 up: a status of 1 gives
  // 0x101, with WEEK_OVER added when the week has ended.
  return TickReport{1u | std::uint32_t{half} << 8 | (clock.week_over ? TickReport::WEEK_OVER : 0u)};
}

}  // namespace sim::tick::run
