/*
 * Saves work on large maps by stepping objects far from the action less often. begin refreshes
 * grids of blocks near crime events, gang people and the view; resident and vehicle then answer
 * per object: a default Step for normal treatment, Skip when it is not its turn, or Speed with a
 * raised value that makes up for the skipped turns. The note functions record a block or -1 per
 * object id. begin has to run before the others in a round, since they rely on its counter, map
 * size and grids. Ghost and parked cars are handled by separate tests at the end.
 */
#include "sim/law/lod.hpp"

#include <algorithm>

#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::law::lod {

namespace {

using world::object::Class;

// Rounds down for negative values too: -1 gives -1 and -6 gives -2. Plain division would turn -1
// into 0 and place a position just off the map in the first block.
std::int32_t floor5(std::int32_t v) { return v >= 0 ? v / 5 : -((-v + 4) / 5); }

// The block of a position in sub-tile units, when it lies on the map.
std::optional<std::pair<std::int32_t, std::int32_t>> block_of(std::int32_t x, std::int32_t y, std::uint32_t width,
                                                              std::uint32_t height) {
  const std::int32_t bx = floor5(x), by = floor5(y);
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= width || static_cast<std::uint32_t>(by) >= height)
    return std::nullopt;
  return std::pair{bx, by};
}

std::optional<std::pair<std::int32_t, std::int32_t>> object_block(const world::World& w, ObjId id,
                                                                  std::uint32_t width, std::uint32_t height) {
  const auto* e = w.obj(id).data.entity();
  if (e == nullptr) return std::nullopt;
  return block_of(e->pos.x, e->pos.y, width, height);
}

std::int32_t index_of(std::pair<std::int32_t, std::int32_t> b, std::uint32_t width) {
  // Blocks are numbered row by row: with width 40, block (3, 2) is 83.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b.first) + width * static_cast<std::uint32_t>(b.second));
}

// Marks a square of side 2r + 1, clipped to the map; a centre outside the map still marks whatever
// part overlaps.
void mark_square(std::vector<std::uint8_t>& grid, std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t width,
                 std::uint32_t height) {
  const std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
  for (std::int32_t y = std::max(cy - r, 0); y <= std::min(cy + r, h - 1); ++y)
    for (std::int32_t x = std::max(cx - r, 0); x <= std::min(cx + r, w - 1); ++x)
      grid[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * static_cast<std::size_t>(y)] = 1;
}

bool near(const std::vector<std::uint8_t>& grid, std::int32_t index) {
  // Any index outside the grid, including -1, counts as not near.
  return index >= 0 && static_cast<std::size_t>(index) < grid.size() && grid[static_cast<std::size_t>(index)] != 0;
}

bool gang_owned(const world::World& w, ObjId id) {
  // The owner chain of a well-formed save is short; the bound keeps a
  // damaged one from looping.
  std::optional<world::object::Owner> o = w.obj(id).owner;
  for (std::size_t steps = 0; o && steps < w.objects.size(); ++steps) {
    if (o->id >= w.objects.size()) return false;
    if (w.obj(o->id).cls == Class::Gang) return true;
    o = w.obj(o->id).owner;
  }
  return false;
}

// Selects the objects around which full detail is kept. Gangs and crime events always qualify; the
// listed person classes do so only when a gang is found up their owner chain.
bool anchor_kind(const world::World& w, ObjId id) {
  switch (w.obj(id).cls) {
    case Class::Gang:
    case Class::CrimeEvent: return true;
    case Class::Accountant:
    case Class::Lawyer:
    case Class::Gangster:
    case Class::Hood:
    case Class::Lieutenant: return gang_owned(w, id);
    default: return false;
  }
}

std::uint8_t thinned_speed(const world::World& w, std::uint32_t stride) {
  // Speed 0 counts as 1, so the result is never 0. Speed 3 with stride 8 gives 24; speed 16 with
  // stride 16 would be 256 and is held at 255 to fit the byte.
  const std::uint32_t s = w.speed == 0 ? 1 : w.speed;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, s * stride));
}

bool thinnable(Class c) { return c == Class::Tram || c == Class::Truck || c == Class::Car; }
bool road_car(Class c) { return c == Class::Truck || c == Class::Car; }

// Head goals of an idle squad member: a stand or a walk, not followed by a walk.
bool idle_heads(const world::World& w, ObjId id) {
  const std::uint32_t k = world::head_kinds(w, id);
  // The two kinds compared are in bits 0 to 7 and 16 to 23; the byte between them is not looked
  // at.
  const std::uint32_t first = k & 0xFF, second = k >> 16 & 0xFF;
  return (first == 1 || first == 2) && second != 2;
}

bool idle_person(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id)) return false;
  const auto& d = w.obj(id).data;
  // A missing life state is read as 1, which fails the test, so such a person is not idle.
  if (d.civilian() == nullptr || d.life_state().value_or(1) != 0) return false;
  return idle_heads(w, id);
}

// Grows the table on demand; ids that were never noted read as the fill value.
template <class T>
void put(std::vector<T>& v, ObjId id, T value, T fill) {
  if (v.size() <= id) v.resize(std::size_t{id} + 1, fill);
  v[id] = value;
}

}  // namespace

Lod Lod::for_city(std::int32_t width, std::int32_t height) {
  Lod l;
  // Thinning is off only when both sides are small: 40 by 32 gets stride 1, while 41 by 32 or 40
  // by 33 gets 8.
  l.stride = width < 41 && height < 33 ? 1 : 8;
  l.width = static_cast<std::uint32_t>(width < 0 ? 0 : width);
  l.height = static_cast<std::uint32_t>(height < 0 ? 0 : height);
  // The switches are copied here once, and the methods below consult the copies.
  l.far_vehicles = FAR_VEHICLES.on();
  l.parked = PARKED.on();
  l.far_river = FAR_RIVER.on();
  return l;
}

// With a stride of 1 every object is stepped normally and nothing is noted.

void Lod::begin(const world::World& w) {
  if (stride < 2) return;
  ++counter;
  width = static_cast<std::uint32_t>(std::max(w.city_width(), 0));
  height = static_cast<std::uint32_t>(std::max(w.city_height(), 0));
  // Scanning all objects is costly, so the anchor list is rebuilt when the counter is 1, 17, 33
  // and so on, or when it is empty. A new anchor can therefore go unnoticed for up to 15 further
  // calls.
  if (counter % 16 == 1 || anchors.empty()) {
    anchors.clear();
    for (ObjId id = 0; id < w.objects.size(); ++id)
      if (anchor_kind(w, id)) anchors.push_back(id);
  }
  const std::size_t cells = std::size_t{width} * height;
  finding_events.clear();
  finding_anchors.clear();
  for (ObjId id : anchors) {
    // The list may be several calls old, so each id is checked again for range and death.
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const auto& d = w.obj(id).data;
    if (const auto* e = d.get<Class::CrimeEvent>()) {
      // Of the crime events, those whose low five bits read 1 or 2 count; the others leave no
      // mark.
      const std::uint8_t state = e->bits_14a & 31;
      if (state != 1 && state != 2) continue;
      if (auto b = block_of(e->pos.x, e->pos.y, width, height)) finding_events.push_back(*b);
    } else if (auto b = object_block(w, id, width, height)) {
      finding_anchors.push_back(*b);
    }
  }
  // The view position enters the key as 0 while no view is set, so leftover coordinates cannot
  // force a rebuild.
  const std::array<std::int32_t, 5> key{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), view_set,
                                        view_set ? view_x : 0, view_set ? view_y : 0};
  // Positions are compared as blocks, so anchors moving within their block keep the grids. The
  // size tests also force a build the first time, when the grids are still empty.
  if (key == grid_key && grid_a.size() == cells && grid_b.size() == cells && finding_events == found_events &&
      finding_anchors == found_anchors)
    return;
  grid_key = key;
  // Swapping keeps both buffers' storage for reuse; the finding lists now hold old data and are
  // cleared on the next call.
  found_events.swap(finding_events);
  found_anchors.swap(finding_anchors);
  grid_a.assign(cells, 0);
  grid_b.assign(cells, 0);
  event_blocks.assign(found_events.begin(), found_events.end());
  anchor_blocks.assign(found_anchors.begin(), found_anchors.end());
  // Duplicates are removed from copies to avoid marking a block twice. The found lists keep their
  // scan order, which the comparison above depends on.
  for (auto* list : {&event_blocks, &anchor_blocks}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  // grid_a gets just the block itself and grid_b a margin: one block around events and two around
  // anchors, so 3 by 3 and 5 by 5.
  for (auto [x, y] : event_blocks) {
    grid_a[static_cast<std::size_t>(index_of({x, y}, width))] = 1;
    mark_square(grid_b, x, y, 1, width, height);
  }
  for (auto [x, y] : anchor_blocks) {
    grid_a[static_cast<std::size_t>(index_of({x, y}, width))] = 1;
    mark_square(grid_b, x, y, 2, width, height);
  }
  // The view marks the same 17 by 17 blocks in both grids.
  if (view_set) {
    const std::int32_t cx = floor5(view_x), cy = floor5(view_y);
    mark_square(grid_a, cx, cy, 8, width, height);
    mark_square(grid_b, cx, cy, 8, width, height);
  }
}

// Stores the block of a living civilian, or -1. The -1 is written too, so an earlier block does
// not linger once the person no longer qualifies.
void Lod::note(const world::World& w, ObjId id) {
  if (stride < 2) return;
  std::int32_t cell = -1;
  const auto& o = w.obj(id);
  if (o.cls == Class::Civilian && o.data.civilian() != nullptr && o.data.life_state().value_or(2) <= 1)
    if (auto b = object_block(w, id, width, height)) cell = index_of(*b, width);
  put(person_cells, id, cell, -1);
}

Step Lod::resident(const world::World& w, ObjId id) const {
  if (stride < 2) return {};
  const auto& o = w.obj(id);
  if (o.cls != Class::Civilian || o.data.civilian() == nullptr || o.data.life_state().value_or(2) > 1) return {};
  const auto b = object_block(w, id, width, height);
  // A resident off the map is stepped normally, unlike a vehicle, which is thinned there.
  if (!b || near(grid_a, index_of(*b, width))) return {};
  // Adding the id spreads the turns over the rounds. With stride 8 and counter 10, id 6 steps now
  // and id 7 waits until counter 17.
  if ((id + counter) % stride != 0) return {Step::Skip};
  return {Step::Speed, thinned_speed(w, stride)};
}

// Records a block for the squad only when the leader and every member are idle; one busy member
// gives -1. A leader without members qualifies by himself.
void Lod::note_police(const world::World& w, ObjId leader) {
  if (stride < 2) return;
  std::int32_t cell = -1;
  if (idle_person(w, leader))
    if (auto b = object_block(w, leader, width, height)) {
      const auto members = w.obj(leader).child_list(world::link_names::MEMBERS);
      if (std::all_of(members.begin(), members.end(), [&](ObjId m) { return idle_person(w, m); }))
        cell = index_of(*b, width);
    }
  put(police_cells, leader, cell, -1);
}

// Makes no turn test of its own, so the caller must have settled that it is the object's turn.
Step Lod::thinned(const world::World& w) const { return {Step::Speed, thinned_speed(w, stride)}; }

// Has three outcomes: empty for a vehicle that must not be thinned, OFF_MAP for one outside the
// map, else its block index. A linked rider or flag 0x20 rules thinning out.
std::optional<std::int32_t> Lod::free_vehicle_block(std::int32_t width_, std::int32_t height_, const world::World& w,
                                                    ObjId id) const {
  if (w.is_dead(id)) return std::nullopt;
  const auto& o = w.obj(id);
  if (!thinnable(o.cls)) return std::nullopt;
  const auto* v = o.data.vehicle();
  if (v == nullptr || (v->flags & 0x20) != 0) return std::nullopt;
  for (const auto& l : o.links)
    if (l.field == vehicles::car_riders::RIDER_LINK && l.target.to()) return std::nullopt;
  const auto wd = static_cast<std::uint32_t>(std::max(width_, 0)), ht = static_cast<std::uint32_t>(std::max(height_, 0));
  const auto b = block_of(v->base.pos.x, v->base.pos.y, wd, ht);
  return b ? index_of(*b, wd) : OFF_MAP;
}

void Lod::note_vehicle(const world::World& w, ObjId id) {
  if (stride < 2) return;
  const auto b = free_vehicle_block(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), w, id);
  put(vehicle_cells, id, b.value_or(-1), -1);
  if (vehicle_strides.size() <= id) vehicle_strides.resize(std::size_t{id} + 1, stride);
  // The death test comes first, so a dead id gets the plain stride without its class being read.
  vehicle_strides[id] = !w.is_dead(id) && thinnable(w.obj(id).cls) && far_vehicles ? 16 : stride;
}

std::uint32_t Lod::vehicle_stride(const world::World& w, ObjId id) const {
  return thinnable(w.obj(id).cls) && far_vehicles ? 16 : stride;
}

Step Lod::vehicle(const world::World& w, ObjId id, std::uint64_t ticks) const {
  // Before the first begin there is no grid to judge distance by, so every vehicle is stepped
  // normally.
  if (stride < 2 || grid_a.empty()) return {};
  const auto b = free_vehicle_block(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), w, id);
  if (!b) return {};
  // OFF_MAP bypasses the grid test, so vehicles outside the map are always treated as far.
  if (*b != OFF_MAP && (*b < 0 || static_cast<std::size_t>(*b) >= grid_a.size() || near(grid_a, *b))) return {};
  const std::uint32_t s = vehicle_stride(w, id);
  // The turn depends on the caller's ticks, not on counter, so ticks must advance steadily or some
  // vehicles would miss their turns.
  if ((id + ticks) % s != 0) return {Step::Skip};
  return {Step::Speed, thinned_speed(w, s)};
}

// Returns 1 while on, 2 on the first call after it was on, and 0 otherwise: on, on, off, off gives
// 1, 1, 2, 0. The 2 lets the caller react once to the change, so each call consumes state and must
// not be repeated as a query.
std::uint8_t Lod::ghost_mode(ObjId id, bool on) {
  if (stride < 2) return 0;
  if (id >= ghost.size()) {
    if (!on) return 0;
    ghost.resize(std::size_t{id} + 1, 0);
  }
  const std::uint8_t old = ghost[id];
  ghost[id] = on ? 1 : 0;
  return on ? 1 : old != 0 ? 2 : 0;
}

bool Lod::ghost_eligible(const world::World& w, ObjId id) const {
  const auto& o = w.obj(id);
  if (!road_car(o.cls)) return false;
  const auto* v = o.data.vehicle();
  if (v == nullptr || !object_block(w, id, width, height)) return false;
  // All three must hold: junction reads as -1, the two low state bits are clear and the top bit of
  // f_24 is clear.
  if (static_cast<std::int32_t>(v->junction) != -1 || (v->state_bits & 3) != 0 || static_cast<std::int8_t>(v->f_24) < 0)
    return false;
  return !v->drive_plan || v->drive_plan->kind != 2;
}

// Counts down the wait of a parked truck or car without a full step. True means the step has been
// dealt with; false leaves the vehicle unchanged, as each test comes before the write.
bool Lod::parked_wait(world::World& w, const world::map::Map& map, ObjId id, std::uint8_t speed) {
  if (stride < 2 || parked == 0 || !road_car(w.obj(id).cls)) return false;
  const auto* v = w.obj(id).data.vehicle();
  if (v == nullptr || !v->drive_plan || v->drive_plan->kind != 2 || !v->drive_plan->data) return false;
  const auto& flags = v->drive_plan->data->second;
  // A wait shorter than speed is refused, which keeps the subtraction below from wrapping. With
  // speed 3, a wait of 40 becomes 37, while a wait of 2 is left alone.
  if (flags[0] != 1 || flags[1] != 1 || v->wait < speed) return false;
  const auto* t = map.tile(v->base.pos.x, v->base.pos.y);
  if (t == nullptr || (t->flags2c & 0x80) == 0) return false;
  w.obj_mut(id).data.vehicle()->wait = static_cast<std::uint8_t>(v->wait - speed);
  return true;
}

}  // namespace sim::law::lod
