#include "synth/street_city.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle/slots.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/world/game_fields.hpp"
#include "synth/field_gen.hpp"
#include "synth/street_art.hpp"

namespace synth {

namespace fs = formats::save;
namespace ob = formats::save::objects;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;

namespace {

using Gen = FieldGen;

constexpr std::uint8_t WALKABLE = 3;  // walkable street, usable by vehicles

fs::city::Tile street_tile(std::uint8_t street_kind, bool junction, std::uint32_t junction_bits) {
  fs::city::Tile t;
  t.kind = 0;
  t.b = junction ? 1 : 0;
  if (junction) {
    fs::city::body::Kind0B b;
    b.street_kind = street_kind;
    b.b_28 = WALKABLE;
    b.bits_30.v = junction_bits;
    t.body = b;
  } else {
    fs::city::body::Kind0 b;
    b.street_kind = street_kind;
    b.b_28 = WALKABLE;
    t.body = b;
  }
  return t;
}

fs::city::Tile plain_tile(std::uint8_t kind) {
  fs::city::Tile t;
  t.kind = kind;
  t.body = fs::city::body::Plain{};
  return t;
}

fs::city::Tile building_tile(std::uint16_t type) {
  fs::city::Tile t;
  t.kind = 1;
  t.body = fs::city::body::Kind1{};
  t.base.path_c = type;
  return t;
}

// A shop tile, whose main (door) tile is `main`.
fs::city::Tile shop_tile(std::uint16_t type, std::int32_t main_x, std::int32_t main_y) {
  fs::city::Tile t;
  t.kind = 2;
  fs::city::body::Kind2 b;
  b.k2.rec_56.a = static_cast<std::uint16_t>(main_x);
  b.k2.rec_56.b = static_cast<std::uint16_t>(main_y);
  t.body = b;
  t.base.path_c = type;
  return t;
}

ob::Pos pos(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
  return ob::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(sx),
                 static_cast<std::uint8_t>(sy)};
}

// An empty position: (-1, -1, 48, 48).
ob::Pos nowhere() { return pos(-1, -1, 48, 48); }


// The street view's picture of each vehicle kind: the object types of the
// synthetic vehicle sprites (they have no separately animated parts).
constexpr std::uint16_t CAR_TYPE = 16, TRUCK_TYPE = 17, TRAM_TYPE = 18, ENGINE_TYPE = 19, CARRIAGE_TYPE = 20;

v::Vehicle road_vehicle(std::uint32_t game_id, const ob::Pos& at, std::uint8_t entity_kind, std::uint8_t dir,
                        std::uint16_t type) {
  v::Vehicle veh;
  veh.base.kind = entity_kind;
  veh.base.sprite = type;
  veh.base.pos = at;
  veh.pos = at;
  veh.motion[0] = 4;
  veh.motion[1] = 4;
  veh.motion[2] = dir;
  veh.course.v[7] = game_id;
  veh.junction = 0xFFFFFFFFu;
  for (auto& t : veh.tiles.v) t = v::VehicleTile{0xFFFF, 0xFFFF, {0, 0}};
  veh.tiles.v[0] = v::VehicleTile{static_cast<std::uint16_t>(at.x), static_cast<std::uint16_t>(at.y), {0, 0}};
  return veh;
}

namespace slots = sim::vehicles::vehicle::slots;

// What the lane-slot fill asks of the city: the kinds of its junction
// slots, and the cars and trucks seated so far (none of them stopped).
class SeatLookups final : public slots::Lookups {
 public:
  explicit SeatLookups(const fs::game::GameState& game) : game_(game) {}
  std::optional<std::uint8_t> junction_kind(std::uint32_t index) override {
    const std::size_t i = index & 0xFFFF;
    if (i >= game_.city.slots.size() || !game_.city.slots[i]) return std::nullopt;
    return sim::world::game_fields::junction_kind(*game_.city.slots[i]);
  }
  std::span<const slots::TileObj> tile_objects(std::int16_t x, std::int16_t y) override {
    const auto it = seated_.find({x, y});
    if (it == seated_.end()) return {};
    return it->second;
  }
  void seat(std::int16_t x, std::int16_t y, std::uint8_t kind) {
    seated_[{x, y}].push_back({static_cast<sim::world::object::ObjId>(count_++), kind, 0});
  }

 private:
  const fs::game::GameState& game_;
  std::map<std::pair<std::int16_t, std::int16_t>, std::vector<slots::TileObj>> seated_;
  std::size_t count_ = 0;
};

// The saved flag bytes of a street tile, none for other tiles.
std::array<std::uint8_t, 3>* flag_bytes(fs::city::Tile& t) {
  if (auto* b = std::get_if<fs::city::body::Kind0>(&t.body)) return &b->bits_2c;
  if (auto* b = std::get_if<fs::city::body::Kind0B>(&t.body)) return &b->bits_2c;
  return nullptr;
}

// Seats the cars and trucks as the refill of their lane slots on the road
// does: each reserves its own tile and the tiles of its route ahead, the
// lane quadrants are counted on the city's street tiles, and its gap is
// drawn.
void seat_vehicles(fs::Save& s, std::uint32_t seed) {
  namespace fb = sim::vehicles::vehicle::flag_bytes;
  namespace vsr = sim::vehicles::vehicle_slots_run;
  auto& city = s.game.city;
  sim::world::map::Map m = sim::world::map::Map::from_game(s.game);
  const sim::world::map::Map before = m;
  SeatLookups look(s.game);
  sim::core::rng::GameRng rng{seed ^ 0x5EA7};
  std::vector<sim::world::Waypoint> route;
  std::vector<sim::world::object::Link> links;
  auto seat = [&](v::Vehicle& veh) {
    vsr::working_route(veh.waypoints, route);
    const auto at = vsr::entity_pos(veh.base);
    slots::SlotSet set = vsr::load_slots(veh, links, m, vsr::TurnCodes{});
    slots::fill_slots(set, at, route, m, look, rng);
    vsr::store_slots(set, veh, links);
    veh.flags = fb::narrow(set.b0_word, fb::B0);
    look.seat(at.x, at.y, veh.base.kind);
  };
  for (auto& car : s.objects.chunk14.cars) seat(car.base);
  for (auto& truck : s.objects.chunk14.trucks) seat(truck.base);
  // The counts go back into the street tiles' flag bytes.
  for (std::int32_t y = 0; y < m.height * 5; ++y)
    for (std::int32_t x = 0; x < m.width * 5; ++x) {
      const std::uint32_t changed = (m.tile(x, y)->flags2c ^ before.tile(x, y)->flags2c) & 0xFFFFFF;
      if (changed == 0) continue;
      auto* block = city.blocks.get_mut(static_cast<std::size_t>(y / 5) * city.width + static_cast<std::size_t>(x / 5));
      auto* bytes = block ? flag_bytes(block->tiles[static_cast<std::size_t>(y % 5 * 5 + x % 5)]) : nullptr;
      if (!bytes) continue;
      const std::uint32_t v = ((*bytes)[0] | (*bytes)[1] << 8 | std::uint32_t{(*bytes)[2]} << 16) ^ changed;
      *bytes = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
    }
}

}  // namespace

p::RouteHead route_head(std::uint16_t n) {
  p::RouteHead h;
  h.order_id = static_cast<std::int16_t>(n);
  h.serial = static_cast<std::int16_t>(n);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(n + 1));
  h.hire_kind = 16;
  h.setup_kind = 13;
  h.pos_14 = nowhere();
  h.pos_4a = nowhere();
  return h;
}

StreetPlan StreetPlan::of(std::uint32_t width, std::uint32_t height) {
  StreetPlan s;
  s.width = width;
  s.height = height;
  s.railway = width / 2;
  s.river = height / 2;
  s.tram_row = height > 11 ? 11 : height / 3;
  return s;
}

bool StreetPlan::street(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= static_cast<std::int32_t>(5 * width) || y >= static_cast<std::int32_t>(5 * height))
    return false;
  const std::uint32_t bx = static_cast<std::uint32_t>(x) / 5, by = static_cast<std::uint32_t>(y) / 5;
  const std::uint32_t lx = static_cast<std::uint32_t>(x) % 5, ly = static_cast<std::uint32_t>(y) % 5;
  const bool edge_x = lx == 0 || lx == 4, edge_y = ly == 0 || ly == 4;
  if (edge_y) return true;
  if (avenue_column(bx)) return lx != 2;
  return edge_x && by != river;
}

std::uint8_t StreetPlan::street_kind(std::int32_t x, std::int32_t y) const {
  const std::uint32_t bx = static_cast<std::uint32_t>(x) / 5, by = static_cast<std::uint32_t>(y) / 5;
  const std::uint32_t lx = static_cast<std::uint32_t>(x) % 5, ly = static_cast<std::uint32_t>(y) % 5;
  const bool edge_x = lx == 0 || lx == 4, edge_y = ly == 0 || ly == 4;
  const bool avenue = avenue_column(bx);
  if (edge_y && (edge_x || avenue)) return JUNCTION_KIND;
  if (edge_x) {
    const std::uint32_t corner = (static_cast<std::uint32_t>(x) + 1) / 5;
    const bool beside_avenue = avenue_column(corner - 1) || avenue_column(corner);
    if (ly == 2 && by != river && !beside_avenue && crossing_block(corner, by)) return CROSSING_NS;
    return lx == 0 ? NORTH : SOUTH;
  }
  if (edge_y) {
    const std::uint32_t corner = (static_cast<std::uint32_t>(y) + 1) / 5;
    if (lx == 2 && crossing_block(bx, corner)) return CROSSING_EW;
    return ly == 0 ? EAST : WEST;
  }
  return lx == 1 ? AVENUE_SOUTH : AVENUE_NORTH;
}

std::uint32_t StreetPlan::junction_bits(std::int32_t x, std::int32_t y, std::uint32_t stride) {
  const std::uint32_t index =
      static_cast<std::uint32_t>((y + 1) / 5) * stride + static_cast<std::uint32_t>((x + 1) / 5);
  const bool east = x % 5 == 0, south = y % 5 == 0;
  const std::uint32_t side = !east && !south ? 1 : east && !south ? 2 : east && south ? 3 : 0;
  return index << 5 | side << 2;
}

namespace {

// The street view's look of a tile of the plan.
street_art::Look look_of(const StreetPlan& plan, std::uint32_t bx, std::uint32_t by, std::int32_t x, std::int32_t y) {
  const std::uint16_t type = static_cast<std::uint16_t>((bx * 3 + by) % 8);
  if (plan.street(x, y)) return street_art::street(plan.street_kind(x, y));
  if (by == plan.river) return street_art::plain(street_art::WATER);
  if (plan.avenue_column(bx)) return street_art::plain(street_art::MEDIAN);
  if (bx == plan.railway) return street_art::plain(street_art::RAIL);
  if (plan.park(bx, by)) return street_art::park();
  if (plan.shops(bx, by)) return street_art::shop(type);
  return street_art::house(type);
}

void apply(fs::city::Tile& t, const street_art::Look& l) {
  t.base.path_words = base::SmallVec<std::uint16_t, fs::city::INLINE_PATH>(l.layers);
  t.base.path_bytes = base::SmallVec<std::uint8_t, fs::city::INLINE_PATH>(l.raises);
  t.base.path_e = l.top;
  t.base.path_10 = l.base;
  t.base.path_12 = l.mask;
}

}  // namespace

void street_grid(fs::Save& s) {
  auto& g = s.game;
  auto& c = g.city;
  const StreetPlan plan = StreetPlan::of(c.width, c.height);
  // Corner slots by rows: 41 a row in the standard layout's fixed table.
  const std::uint32_t stride = c.slots.size() == fs::city::NARROW_SLOTS ? 41 : c.width + 1;
  std::vector<fs::city::Block> blocks(static_cast<std::size_t>(c.width) * c.height);
  for (std::uint32_t by = 0; by < c.height; ++by)
    for (std::uint32_t bx = 0; bx < c.width; ++bx) {
      auto& block = blocks[by * c.width + bx];
      block.block_type = plan.park(bx, by) ? 0 : by == plan.tram_row ? 34 + bx % 4 : 1 + (bx + by) % 20;
      if (bx == plan.railway && by == plan.height / 3) block.block_type = 38;  // the station
      // An avenue crosses the river on a bridge: walkers' paths cross there.
      if (by == plan.river && plan.avenue_column(bx)) block.block_type = 37;
      block.land_value = static_cast<std::uint8_t>(10 + (bx * 7 + by * 3) % 90);
      for (std::uint32_t k = 0; k < fs::city::TILES_PER_BLOCK; ++k) {
        const std::uint32_t lx = k % 5, ly = k / 5;
        const std::int32_t x = static_cast<std::int32_t>(5 * bx + lx), y = static_cast<std::int32_t>(5 * by + ly);
        fs::city::Tile t;
        if (plan.street(x, y)) {
          const std::uint8_t kind = plan.street_kind(x, y);
          const bool junction = kind == JUNCTION_KIND;
          t = street_tile(kind, junction, junction ? StreetPlan::junction_bits(x, y, stride) : 0);
        } else if (by == plan.river || plan.avenue_column(bx)) {
          t = plain_tile(12);  // water, or an avenue's median
        } else if (bx == plan.railway) {
          t = plain_tile(13);
        } else if (plan.park(bx, by)) {
          t = plain_tile(12);
        } else if (plan.shops(bx, by)) {
          // The block's main tile is the one west of its centre.
          t = shop_tile(static_cast<std::uint16_t>((bx * 3 + by) % 8), static_cast<std::int32_t>(5 * bx + 1),
                        static_cast<std::int32_t>(5 * by + 2));
        } else {
          t = building_tile(static_cast<std::uint16_t>((bx * 3 + by) % 8));
        }
        t.base.own_x = static_cast<std::uint16_t>(x);
        t.base.own_y = static_cast<std::uint16_t>(y);
        apply(t, look_of(plan, bx, by, x, y));
        // A few street tiles carry one of the street furniture overlays.
        t.base.overlay = 0xFF;
        if (t.kind == 0 && (x * 7 + y * 11) % 29 == 0)
          t.base.overlay = static_cast<std::uint8_t>(street_art::FIRST_FURNITURE_OVERLAY + (x + y) % 4);
        block.tiles[k] = std::move(t);
      }
    }
  c.blocks = fs::city::Blocks::from(std::move(blocks));

  // A junction slot at every block corner, placed at its first junction tile.
  for (auto& slot : c.slots) slot.reset();
  for (std::uint32_t cy = 0; cy <= c.height; ++cy)
    for (std::uint32_t cx = 0; cx <= c.width; ++cx) {
      const std::size_t i = static_cast<std::size_t>(cy) * stride + cx;
      if (i >= c.slots.size()) continue;
      fs::city::Slot slot;
      slot.kind = 1;
      slot.x = static_cast<std::uint16_t>(cx == 0 ? 0 : 5 * cx - 1);
      slot.y = static_cast<std::uint16_t>(cy == 0 ? 0 : 5 * cy - 1);
      for (auto& w : slot.words.v) w = 0xFFFF;
      c.slots[i] = slot;
    }

  // Pavement on the side of each lane away from the traffic: the west of
  // kind 0, the east of 1, the north of 2, the south of 3 (quarter
  // 2 * (x half) + (y half)); avenue lanes and crossings have none.
  g.chunk11.raw.fill(0);
  const std::uint8_t pave[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
  for (std::uint8_t k = 0; k < 4; ++k)
    for (std::uint8_t q : pave[k]) g.chunk11.raw[k * 4u + q] = 1;

  // The river in one row of every column, its tile rows in the river word;
  // the avenues in the avenue table (block columns, no avenue rows); the
  // railway column.
  for (std::size_t col = 0; col < g.chunk0.entries.size(); ++col) {
    g.chunk0.entries[col].v_0 = static_cast<std::int32_t>(plan.river << 1);
    g.chunk0.entries[col].v_4 = 0;
  }
  c.river_word = 5 * plan.river | (5 * plan.river + 4) << 16;
  constexpr std::uint32_t NONE = 0xFFFF0000u;  // no avenue
  std::array<std::uint32_t, 4> avenues;
  avenues.fill(NONE);
  for (std::uint32_t bx = 0, n = 0; bx < c.width && n < 4; ++bx)
    if (plan.avenue_column(bx)) avenues[n++] = bx;
  c.avenue0_column = avenues[0], c.avenue1_column = avenues[1];
  c.avenue2_column = avenues[2], c.avenue3_column = avenues[3];
  c.avenue0_row = c.avenue1_row = c.avenue2_row = c.avenue3_row = NONE;
  for (auto& pair : c.pairs) pair = fs::city::Pair{NONE, NONE};
  g.chunk0.x = static_cast<std::uint16_t>(plan.railway);

  // Seven vehicle kinds: 8 facing steps, speed 4, 3 on a tramway.
  auto& head = s.objects.chunk14.head;
  head.fill(0);
  for (std::size_t k = 0; k < 7; ++k) {
    head[11 * k + 0] = 8;
    head[11 * k + 4] = 4;
    head[11 * k + 5] = 3;
    head[11 * k + 7] = 5;
  }
}

void street_population(fs::Save& s, const StreetPopulation& people, std::uint32_t seed) {
  const auto& c = s.game.city;
  const StreetPlan plan = StreetPlan::of(c.width, c.height);
  Gen gen{seed ^ 0x5EED};
  auto& o = s.objects;
  o.chunk5 = {};
  if (s.game.save_layout) o.chunk5.mixed_b = std::vector<ob::chunks::MixedHood>{};
  o.chunk10 = {};
  o.chunk15 = {};
  o.chunk22 = {};
  auto strip = [](ob::chunks::ChunkGang& cg) {
    auto& gang = cg.gang;
    gang.t1a.reset();
    gang.t1b.reset();
    gang.t1f_a.clear();
    gang.t1f_b.clear();
    gang.t1c.clear();
    gang.hoods_a.clear();
    gang.hoods_b.clear();
    gang.any.v.clear();
    gang.vehicles.clear();
    gang.garage = {};
    cg.stats.deliveries.clear();
  };
  strip(o.chunk6.gang);
  strip(o.gang7);
  if (o.gang8) strip(*o.gang8);
  if (o.chunk9.gang) strip(*o.chunk9.gang);
  for (auto& fg : o.fan_gangs) strip(fg);

  // Junctions: one bird record per junction corner, a flock in a few.
  for (std::uint32_t by = 0; by < c.height; ++by)
    for (std::uint32_t bx = 0; bx < c.width; ++bx) {
      const std::int32_t x = static_cast<std::int32_t>(5 * bx + 4), y = static_cast<std::int32_t>(5 * by + 4);
      if (!plan.street(x, y) || (bx + 3 * by) % 9 != 0) continue;
      ob::chunks::Junction j;
      j.base.pos = pos(x, y, 48, 48);
      j.base.sprite = 3;
      j.dx = (bx % 2) ? 1u : static_cast<std::uint32_t>(-1);
      j.dy = (by % 2) ? 1u : static_cast<std::uint32_t>(-1);
      ob::chunks::Marker bird;
      bird.base = j.base;
      bird.base.pos.sx = 40;
      if ((bx + by) % 2 == 0) j.b.v.push_back(bird);
      j.c.v.push_back(bird);
      o.chunk5.junctions.push_back(std::move(j));
    }

  // Civilians on the pavement of the westbound lanes (the north side of the
  // streets along x), each walking one tile on.
  std::uint32_t game_id = 100000;
  std::uint16_t order = 1;
  auto street_block = [&](std::uint32_t& bx, std::uint32_t& by) {
    do {
      bx = gen.below(c.width);
      by = gen.below(c.height);
    } while (plan.special(bx, by));
  };
  for (std::size_t i = 0; i < people.civilians; ++i) {
    std::uint32_t bx = 0, by = 0;
    do street_block(bx, by);
    while (plan.avenue_column(bx));  // an avenue's streets along x are junctions
    const std::int32_t y = static_cast<std::int32_t>(5 * by + 4);
    std::int32_t x = static_cast<std::int32_t>(5 * bx + 1 + gen.below(3));
    if (plan.street_kind(x, y) == CROSSING_EW) ++x;  // a crossing has no pavement
    p::Civilian civ;
    auto& e = civ.base.base.base;
    e.kind = 16;
    // The y offset is drawn before the x offset, each in its own statement:
    // two draws as one call's arguments run in whichever order the compiler picks.
    const auto sub_y = static_cast<std::int32_t>(6 + gen.below(36));
    const auto sub_x = static_cast<std::int32_t>(12 + gen.below(72));
    e.pos = pos(x, y, sub_x, sub_y);
    civ.base.base.game_id = game_id++;
    civ.street_kind = plan.street_kind(x, y);
    p::Route r;
    r.head = route_head(order++);
    p::args::B walk;
    walk.f_08 = 1;
    walk.pos = pos(x + 1, y, 48, 24);
    p::args::A stand;
    stand.f_08 = static_cast<std::uint16_t>(20 + gen.below(100));
    r.steps = {p::Step{2, walk, 0}, p::Step{1, stand, 0}};
    civ.base.route = std::move(r);
    o.chunk5.residents.push_back(ob::chunks::Resident(std::move(civ)));
  }

  // Cars and trucks on the southbound lanes (the west side of the streets
  // along y), heading down in the lane's half of the tile, each with at
  // least eight tiles of street ahead (where the city has them).
  // No two share a tile.
  std::set<std::pair<std::int32_t, std::int32_t>> seated;
  auto lane_place = [&]() {
    ob::Pos at;
    for (int tries = 0; tries < 1000; ++tries) {
      std::uint32_t bx = 0, by = 0;
      street_block(bx, by);
      at = pos(static_cast<std::int32_t>(5 * bx + 4), static_cast<std::int32_t>(5 * by + 1 + gen.below(3)), 72, 48);
      bool ahead = !seated.contains({at.x, at.y});
      for (int k = 1; k <= 8; ++k) ahead = ahead && plan.street(at.x, at.y + k);
      if (ahead) break;
    }
    seated.insert({at.x, at.y});
    return at;
  };
  // Drive points down the street, one a tile (at most six, and not past the
  // street's end), the last one off the junctions there (beyond them the
  // street may end at the river or the map's edge). The last is the route's
  // closing point, as the route search leaves it: the vehicle stops at the
  // point before it.
  auto waypoints = [&](const ob::Pos& at) {
    std::vector<v::Waypoint> w;
    int n = 0;
    while (n < 6 && plan.street(at.x, at.y + n + 1)) ++n;
    while (n > 3 && plan.street_kind(at.x, at.y + n) == JUNCTION_KIND) --n;
    for (int k = 1; k <= n; ++k) {
      v::Waypoint p;
      p.head.pos = pos(at.x, at.y + k, at.sx, 48);
      p.head.kind = 0;
      p.head.dy = 1;
      p.f_08 = std::array<std::uint8_t, 2>{0, 0};
      w.push_back(p);
    }
    if (w.size() >= 2) (*w.back().f_08)[1] = 1;
    return w;
  };
  // Cruising down the street: a drive plan of its own (none to follow) and
  // the heading words of facing down.
  auto cruising = [&](v::Vehicle& veh, const ob::Pos& at) {
    veh.waypoints = waypoints(at);
    veh.drive_plan = v::DrivePlan{0, std::nullopt};
    const std::uint32_t down[7] = {0, 65536, 0, 1, 0, 0, 0};
    for (std::size_t k = 0; k < 7; ++k) veh.course.v[k] = down[k];
    veh.motion[8] = 4;
    if (people.running) veh.motion[7] = 1;
  };
  o.chunk14.cars.clear();
  o.chunk14.trucks.clear();
  for (std::size_t i = 0; i < people.cars; ++i) {
    v::Car car;
    car.kind = static_cast<std::uint8_t>(i % 8);  // kind 7: no kind record
    const auto at = lane_place();
    car.base = road_vehicle(game_id++, at, 13, 4, CAR_TYPE);
    cruising(car.base, at);
    o.chunk14.cars.push_back(std::move(car));
  }
  for (std::size_t i = 0; i < people.trucks; ++i) {
    v::Truck truck;
    const auto at = lane_place();
    truck.base = road_vehicle(game_id++, at, 12, 4, TRUCK_TYPE);
    cruising(truck.base, at);
    o.chunk14.trucks.push_back(std::move(truck));
  }
  // Trams wait off the west edge of the tram row's eastbound lane, facing
  // east with their first waypoint pointing onto the map; four lines.
  o.chunk14.trams.clear();
  const std::int32_t tram_y = static_cast<std::int32_t>(5 * plan.tram_row);
  for (std::size_t i = 0; i < people.trams; ++i) {
    v::Tram tram;
    tram.base = road_vehicle(game_id++, pos(-1, tram_y, 48, 72), 8, 1, TRAM_TYPE);
    for (int k = 0; k < 3; ++k) {
      v::Waypoint w;
      w.head.pos = pos(k, tram_y, 48, 72);
      w.head.kind = 1;
      w.head.dx = 1;
      w.f_08 = std::array<std::uint8_t, 2>{0, 0};
      tram.base.waypoints.push_back(w);
    }
    tram.line = static_cast<std::uint8_t>(i % 4);
    o.chunk14.trams.push_back(std::move(tram));
  }
  // The train cruises down its column with two carriages.
  auto& train = o.chunk14.train;
  train = {};
  train.base.base.kind = 9;
  train.base.base.sprite = ENGINE_TYPE;
  train.base.course.v[7] = game_id++;
  if (people.train) {
    train.base.base.pos = pos(static_cast<std::int32_t>(5 * plan.railway + 2), 0, 48, 0);
    train.station_row = plan.height / 3;
    train.speed = 8;
    train.state = 2;
    train.accelerate_timer = train.brake_timer = 60;
    train.direction = 1;
    train.carriage_count = 2;
  } else {
    train.base.base.pos = nowhere();
  }
  for (auto& car : train.carriages.v) {
    car = {};
    car.base.base.kind = 10;
    car.base.base.sprite = CARRIAGE_TYPE;
    car.base.base.pos = nowhere();
    car.base.course.v[7] = game_id++;
  }
  seat_vehicles(s, seed);
}

formats::Result<fs::Save> make_street_save(const StreetSpec& spec) {
  return make_save_with(spec.save, [&](fs::Save& s) {
    street_grid(s);
    street_population(s, spec.population, spec.save.seed);
  });
}

}  // namespace synth
