/*
 * Parks the gangs' cars and trucks by replaying a fixed sequence of random draws.
 * place_gang_vehicles swaps a stream seeded from the game into w.rng, skips the draws counted by
 * scenario_loader_prefix_draws, then goes through the gang slots in order, using up the draws of
 * vehicles it does not move and passing the rest to place_loaded_vehicle. A draw too many or too
 * few shifts each later parking place, so counts and order matter more than the values thrown
 * away. Occupancy is kept twice, in a working map that the stop search reads and in the saved
 * tiles.
 */
#include "sim/city_gen/new_game/parking.hpp"

#include <algorithm>
#include <variant>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/core/trig.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_game {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace city = formats::save::city;

// The same row of w.lists.rows that cap_free_vehicles fills in new_game.cpp; the two constants
// must stay equal.
constexpr std::uint8_t TAKEN_OFF = 11;
// Trucks have no kind of their own here and read entry 3 of the table that cars index by kind.
constexpr std::uint32_t TRUCK_ENTRY = 3;

bool live(const world::World& w, ObjId id) { return id < w.objects.size() && !w.is_dead(id); }

// An id outside the store counts as Plain, for which class_draws gives 0, so a stale link costs no
// draw.
Class class_of(const world::World& w, ObjId id) { return id < w.objects.size() ? w.objects[id].cls : Class::Plain; }

void draw_n(world::World& w, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) w.rng.next();
}

// The occupancy byte of a saved tile: bits_2c of the bodies without a lot.
std::uint8_t* occupancy(city::Tile& t) {
  if (auto* k0 = std::get_if<city::body::Kind0>(&t.body)) return &k0->bits_2c[0];
  if (auto* k0b = std::get_if<city::body::Kind0B>(&t.body)) return &k0b->bits_2c[0];
  return nullptr;
}

void mark_saved(world::World& w, std::int32_t x, std::int32_t y, std::uint8_t clear, std::uint8_t set) {
  auto* t = saved_tile(w, x, y);
  if (!t) return;
  // Clearing comes before setting: 0xA5 with clear 0xE0 becomes 0x05, and a later set of 0x80
  // makes it 0x85.
  if (auto* b = occupancy(*t)) *b = static_cast<std::uint8_t>((*b & ~clear) | set);
}

// bits_158 as the stop search reads it: bit 0 to 7, 1 to 5, 2 to 6, 3 and 4
// kept, 5 to 2, 6 to 1, 7 to 0.
std::uint32_t reorder_158(std::uint8_t b) {
  // For example 0x03 becomes 0xA0. The caller masks its value with 0x1F first, so inputs 5 to 7
  // are zero there.
  constexpr int TO[8] = {7, 5, 6, 3, 4, 2, 1, 0};
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i)
    if (b >> i & 1) out |= 1u << TO[i];
  return out;
}

// How a vehicle stands: its heading in steps of the vehicle's own count n, and its place inside
// the tile.
struct Parked {
  std::uint8_t h = 0;
  std::uint8_t sx = 0, sy = 0;
};

Parked parked_at(const world::map::Map& map, const world::Pos& stop, std::uint32_t n) {
  const auto* t = map.tile(stop.x, stop.y);
  const auto sx = static_cast<std::uint8_t>(stop.sx), sy = static_cast<std::uint8_t>(stop.sy);
  if (!t) return {0, sx, sy};
  // The heading is a fraction of a full turn of n steps. With n = 32 the four cases give 16, 0, 24
  // and 8, each with a fixed place in the tile. Other street kinds, or no tile, give heading 0 and
  // keep the stop's own place.
  switch (t->street_kind) {
    case 0:
    case 8:
      return {static_cast<std::uint8_t>((n / 2) & 127), 52, 48};
    case 1:
    case 9:
      return {0, 44, 48};
    case 2:
    case 10:
      return {static_cast<std::uint8_t>(3 * n / 4), 48, 52};
    case 3:
    case 11:
      return {static_cast<std::uint8_t>(n / 4), 48, 44};
    default:
      return {0, sx, sy};
  }
}

}  // namespace

// Must agree with road_class: the classes with a count above 0 here are exactly the ones it
// accepts.
std::uint32_t class_draws(Class c) {
  switch (c) {
    case Class::Tram:
    case Class::Vehicle0B:
    case Class::Car:
      return 1;
    case Class::Train:
      return 8;
    case Class::Truck:
      return 2;
    default:
      return 0;
  }
}

bool road_class(Class c) {
  return c == Class::Tram || c == Class::Train || c == Class::Vehicle0B || c == Class::Truck || c == Class::Car;
}

city::Tile* saved_tile(world::World& w, std::int32_t x, std::int32_t y) {
  if (x <= -5 || y <= -5) return nullptr;
  const std::int64_t bx = world::block_of(x), by = world::block_of(y), wide = w.game.city.width;
  if (bx >= wide || by >= std::int64_t{w.game.city.height}) return nullptr;
  auto* block = w.game.city.blocks.get_mut(static_cast<std::size_t>(by * wide + bx));
  // Tiles are stored row by row, five to a row, so the third column of a block's fourth row is 3 *
  // 5 + 2 = 17.
  const std::int64_t tile = (y - world::block_start(by)) * 5 + (x - world::block_start(bx));
  if (!block || tile < 0 || static_cast<std::size_t>(tile) >= block->tiles.size()) return nullptr;
  return &block->tiles[static_cast<std::size_t>(tile)];
}

std::uint32_t scenario_loader_prefix_draws(const world::World& w) {
  std::uint32_t n = 0;
  for (const auto& block : w.game.city.blocks) {
    n += 1;
    for (const auto& tile : block.tiles)
      if (std::holds_alternative<city::body::Kind2>(tile.body) || std::holds_alternative<city::body::Kind4>(tile.body))
        n += 1;
  }
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto id = static_cast<ObjId>(i);
    if (w.is_dead(id)) continue;
    const auto& o = w.objects[id];
    if (o.cls == Class::Smoke) n += 1;
    if (o.cls != Class::Junction) continue;
    n += 1;
    // A live junction costs one draw plus one for each entry of its three lists: sizes 4, 2 and 0
    // make 7 in all.
    if (const auto* j = o.data.get_if<world::object::rec::Junction>())
      n += static_cast<std::uint32_t>(j->a.v.size() + j->b.v.size() + j->c.v.size());
  }
  n += static_cast<std::uint32_t>(w.game.chunk19.type07s.size());
  // Reads the off-street row as it stands, so this count is right for parking only before
  // cap_free_vehicles adds to that row.
  for (const ObjId id : w.lists.rows[TAKEN_OFF])
    if (live(w, id)) n += class_draws(w.objects[id].cls);
  return n;
}

void consume_person_vehicle_draws(world::World& w, ObjId gang) {
  if (gang >= w.objects.size()) return;
  for (std::string_view list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::GANGSTERS}) {
    const auto people = w.objects[gang].child_list(list);
    for (const ObjId p : std::vector<ObjId>(people.begin(), people.end())) {
      if (p >= w.objects.size()) continue;
      // These vehicles are not moved here; just their draws are used up, which keeps the stream in
      // step for the gang's own list that follows.
      for (std::string_view own : {world::link_names::GARAGE_CARS, world::link_names::GARAGE_TRUCKS, world::link_names::VEHICLES})
        for (const ObjId v : w.objects[p].child_list(own)) draw_n(w, class_draws(class_of(w, v)));
    }
  }
}

Direction direction_of(std::uint32_t a) {
  static const auto T = core::trig::Tables::build().tangents;
  constexpr std::int32_t ONE = 65536;
  Direction d;
  // The longer axis steps by 65536, which is 1.0 in 16.16 fixed point, and the shorter by a
  // tangent. Angle 0 points to smaller y and 64 to larger x. Angle 200 gives step_x 65536, step_y
  // T[8] and both signs -1. The angle must be below 256, since larger values drop into the last
  // branch.
  if (a <= 31) d = {T[a], ONE};
  else if (a <= 63) d = {ONE, T[64 - a]};
  else if (a <= 95) d = {ONE, T[a - 64]};
  else if (a <= 127) d = {T[128 - a], ONE};
  else if (a <= 159) d = {T[a - 128], ONE};
  else if (a <= 191) d = {ONE, T[192 - a]};
  else if (a <= 223) d = {ONE, T[a - 192]};
  else d = {T[32 - (a & 31)], ONE};
  d.sign_x = (a == 0 || a == 128) ? 0 : a < 128 ? 1 : -1;
  d.sign_y = a < 64 ? -1 : a == 64 ? 0 : a <= 191 ? 1 : a == 192 ? 0 : -1;
  // The sign along the axis with the smaller step; equal steps take the sign of y.
  d.minor = d.step_x < d.step_y ? d.sign_x : d.sign_y;
  return d;
}

std::uint32_t place_loaded_vehicle(world::World& w, world::map::Map& map, ObjId id,
                                   const formats::save::objects::Pos& gang_pos) {
  if (id >= w.objects.size()) return 0;
  // The work is done on a copy that is stored near the end, so the early returns leave the object
  // untouched.
  world::object::ObjData data = w.objects[id].data;
  std::uint32_t entry = TRUCK_ENTRY;
  if (auto* car = data.get<Class::Car>()) {
    car->base.bits_158 &= 0x1F;
    if (car->kind > 6) return 0;
    entry = car->kind;
  } else if (auto* truck = data.get<Class::Truck>()) {
    truck->base.bits_158 &= 0x1F;
  } else {
    return 0;
  }
  auto& v = *data.vehicle();
  const auto& table = w.chunk_values.chunk14_head;
  // Each table entry is 11 values wide: entry 3 has its heading count at index 34 and its shift at
  // 41. The floor of 1 keeps the remainders by n further down from dividing by zero.
  const std::uint32_t n = std::max<std::uint32_t>(table[entry * 11 + 1], 1);
  const std::uint32_t s = table[entry * 11 + 8];

  const auto old = v.base.pos;
  std::vector<world::Waypoint> route;
  vehicles::vehicle_slots_run::working_route(v.waypoints, route);
  // The vehicle's old marks leave the working map before the search, so find_stop does not meet
  // them.
  if (auto t = map.tile_mut(old.x, old.y)) t.tile->flags2c &= ~0xE0u;
  vehicles::vehicle_route::StopVehicle sv;
  sv.pos = world::Pos::at(old.x, old.y, old.sx, old.sy);
  sv.heading = v.motion[2];
  sv.dirs = static_cast<std::uint8_t>(n);
  sv.tile = map.tile(old.x, old.y);
  sv.flags158 = reorder_158(v.bits_158);
  const auto dest = world::Pos::at(gang_pos.x, gang_pos.y, gang_pos.sx, gang_pos.sy);
  const world::Pos stop = vehicles::vehicle_route::find_stop(map, w.rng, route, sv, dest, true).pos;
  mark_saved(w, old.x, old.y, 0xE0, 0);

  const Parked p = parked_at(map, stop, n);
  v.pos = {stop.x, stop.y, static_cast<std::uint8_t>(stop.sx), static_cast<std::uint8_t>(stop.sy)};
  v.motion[2] = p.h;
  // Marked at once, because the next vehicle's search runs on this same map.
  if (auto t = map.tile_mut(stop.x, stop.y)) t.tile->flags2c |= 0x80u;
  mark_saved(w, stop.x, stop.y, 0, 0x80);
  // The serial number lives in the last course word; the loop below writes words 0 to 6 and must
  // not reach it.
  v.course[7] = w.next_game_id++;
  const std::int32_t bx = world::block_of(stop.x), by = world::block_of(stop.y);
  if (bx >= 0 && by >= 0 && bx < map.width && by < map.height) {
    const auto i = static_cast<std::size_t>(by) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(bx);
    if (i < map.blocks.size() && map.blocks[i].block_type >= 34 && map.blocks[i].block_type <= 37) v.flags |= 0x80;
  }
  v.base.pos = {stop.x, stop.y, p.sx, p.sy};
  // Drawn after the stop search, which uses the same stream, so the two cannot be swapped. Bit 0
  // takes the draw and bit 1 is cleared.
  const std::uint32_t r = w.rng.next();
  v.state_bits = static_cast<std::uint8_t>((v.state_bits & 0xFC) | (r & 1));

  // The shift turns heading steps into 256ths of a turn: with 32 headings and a shift of 3,
  // heading 8 becomes angle 64.
  const Direction d = direction_of(std::uint32_t{p.h} << s);
  const std::int32_t vals[7] = {d.step_x, d.step_y, d.sign_x, d.sign_y, 0, d.minor, 0};
  for (std::size_t k = 0; k < 7; ++k) v.course[k] = static_cast<std::uint32_t>(vals[k]);
  v.motion[8] = d.step_x == d.step_y ? 3 : 4;
  v.base.heading = static_cast<std::uint8_t>(v.motion[2] % n);
  // Half a turn on from the heading: with n = 32, heading 24 gives 8.
  v.base.back_heading = static_cast<std::uint8_t>((n / 2 + v.base.heading) % n);
  v.base.frame = 0;

  w.obj_mut(id).data = std::move(data);
  w.sync_game_id(id);
  return 1;
}

std::uint32_t place_gang_vehicles(world::World& w) {
  if (w.saved_layout) return 0;
  const core::rng::GameRng kept = w.rng;
  // The serial counter as new vehicles take it (World::take_vehicle_ids): a
  // loaded world keeps it in the person counter, past every id it holds, and
  // the five below it are free.
  const std::uint32_t c0 = std::max(w.next_game_id, w.person_counter);
  w.rng = core::rng::GameRng{world::game_fields::stored_random(w.game), 0};
  draw_n(w, scenario_loader_prefix_draws(w));
  // The first vehicle takes c0 - 5. With c0 = 1000, three vehicles get 995 to 997 and the counter
  // ends at 1003; eight get 995 to 1002 and it ends at 1008, so it finishes past the numbers given
  // out.
  w.next_game_id = c0 - 5;
  auto map = world::map::Map::from_game(w.game);
  std::uint32_t count = 0;
  for (std::size_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const ObjId gang = w.gang_slots[slot].gang;
    if (class_of(w, gang) != Class::Gang) continue;
    w.rng.next();
    consume_person_vehicle_draws(w, gang);
    const auto* g = w.objects[gang].data.get<Class::Gang>();
    const formats::save::objects::Pos at = g ? g->pos_2d0 : formats::save::objects::Pos{};
    const auto list = w.objects[gang].child_list(world::link_names::VEHICLES);
    for (const ObjId v : std::vector<ObjId>(list.begin(), list.end())) {
      if (!live(w, v) || !road_class(w.objects[v].cls)) continue;
      // Drawn before the placement, and also for trams and trains, which place_loaded_vehicle
      // turns down with 0.
      draw_n(w, class_draws(w.objects[v].cls));
      count += place_loaded_vehicle(w, map, v, at);
    }
  }
  w.rng = kept;
  w.next_game_id = c0 + count;
  w.person_counter = std::max(w.person_counter, w.next_game_id);
  return count;
}

}  // namespace sim::city_gen::new_game
