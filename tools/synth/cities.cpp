#include "synth/cities.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/ai/computer_flags.hpp"
#include "sim/core/ext_records.hpp"
#include "formats/save/objects/person.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/lifecycle/last_order_id.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/store.hpp"
#include "sim/people/squad_flags.hpp"
#include "sim/ai/human_turn.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"
#include "synth/install.hpp"
#include "synth/save.hpp"
#include "synth/street_city.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/load.hpp"

namespace synth {

namespace fs = formats::save;
namespace ob = formats::save::objects;
namespace ch = formats::save::objects::chunks;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;
namespace rf = formats::save::refs;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// ---- the manifest ---------------------------------------------------------

namespace {

using Count = CityManifest::Count;

// The street population of each size: civilians, cars, trucks, trams and
// the train (with its four carriages).
constexpr StreetPopulation POPULATION_40{400, 40, 12, 4, true};
constexpr StreetPopulation POPULATION_80{1600, 160, 48, 8, true};
constexpr StreetPopulation POPULATION_100{3900, 390, 116, 8, true};

// Junction records: one per block corner (x + 3y) mod 9 = 0 (street_population).
constexpr std::uint32_t JUNCTIONS_40 = 149, JUNCTIONS_80 = 576;

constexpr std::uint32_t HOODS_PER_GANG = 3;
constexpr std::uint32_t AI_HOODS = 12;  // the hoods of a computer gang of the computer cities
// The land value of the block whose business a computer gang's boss runs:
// a district where the one business takes some 2,100 a week, about what
// the gang's sixteen people ask in wages.
constexpr std::uint8_t BOSS_LAND_VALUE = 0x57;
constexpr std::uint32_t HUMAN_GANGS = 2;
// A gang's headquarters: the main (door) tile of a shop block.
constexpr std::uint32_t HQ_TILE = 11;
constexpr std::uint16_t OPEN_FOR_BUSINESS = 0x100;  // bit 8 of a building's state word
constexpr std::uint32_t LIEUTENANTS_PER_GANG = 2;
constexpr std::uint32_t SQUAD_MEMBERS = 3;
constexpr std::uint32_t PLANS_PER_LIEUTENANT = 2;
// The men a standing plan asks of its lieutenant's free hoods. Every plan
// names the lieutenant's squad as its leader, whose men are already his;
// the lieutenant has no free hoods, so the plan check takes the leader
// alone.
constexpr std::uint8_t PLAN_MEN = 1;
// The gun of the rivals city's meeting squads.
constexpr std::uint8_t MEETING_WEAPON = 2;
// The saved flag byte of a person that says he leads a squad.
constexpr std::size_t LEADS_SQUAD_BYTE = 10;
constexpr std::uint32_t JUDGES = 3, ATTORNEYS = 2;  // the court constants 1 and 2 of the installation
constexpr std::uint32_t INFORMERS = 2;              // one short of the informers' target of 3
constexpr std::uint32_t POLICE_SQUADS = 2, SQUAD_OFFICERS = 2, FREE_POLICEMEN = 4;
constexpr std::uint32_t LEGAL = 10, ILLEGAL = 3;
// Free people: an accountant, a lawyer and a hood living in the city
// ("mixed_a"), and the pool of hoods for hire ("hoods").
constexpr std::uint32_t FREE_RESIDENT_HOODS = 1, POOL_HOODS = 2;
constexpr std::uint32_t POLICE_EVENTS = 3, FBI_EVENTS = 2, CASES = 2;

constexpr CityManifest row(std::string_view file, CityLevel level, CitySize size, bool ai, bool buy = false,
                           bool rivals = false, bool patrol = false, bool violent = false,
                           bool staff = false, bool computer = false, bool orders = false,
                           bool merger = false) {
  CityManifest m;
  m.file = file;
  m.spec = CitySpec{level, size, ai, 1, buy, rivals, patrol, violent, staff, computer, orders, merger};
  const bool big = size == CitySize::S80x64;
  m.width = big ? 80 : 40;
  m.height = big ? 64 : 32;
  m.gang_slots = big ? 8 : 4;
  m.human_gangs = HUMAN_GANGS;
  const StreetPopulation pop = big ? POPULATION_80 : POPULATION_40;
  const std::uint32_t g = m.gang_slots;
  const bool street = level != CityLevel::Bare, full = level == CityLevel::Full;
  const std::uint32_t lts = street ? HUMAN_GANGS * LIEUTENANTS_PER_GANG : 0;
  std::size_t k = 0;
  auto put = [&](std::string_view cls, std::uint32_t n) {
    if (n) m.classes[k++] = Count{cls, n};
  };
  put("Junction", big ? JUNCTIONS_80 : JUNCTIONS_40);
  put("Tram", static_cast<std::uint32_t>(pop.trams));
  put("Train", 1);
  put("TrainCarriage", 4);
  put("Truck", static_cast<std::uint32_t>(pop.trucks));
  put("Car", static_cast<std::uint32_t>(pop.cars) + (street ? HUMAN_GANGS : 0));  // a lieutenant's car per human gang
  put("Civilian", static_cast<std::uint32_t>(pop.civilians));
  put("T11", full ? POLICE_SQUADS * SQUAD_OFFICERS + FREE_POLICEMEN : 0);
  put("T12", full ? POLICE_SQUADS + 1 : 0);  // the squads and the detective
  put("T15", full ? JUDGES : 0);
  put("T16", full ? ATTORNEYS : 0);
  put("T18", staff ? 1 : 0);
  const std::uint32_t ai_gangs = computer ? g - HUMAN_GANGS : 0;
  put("T1A", (full ? 1 + (staff ? HUMAN_GANGS : 0) : 0) + ai_gangs);
  put("T1B", (full ? 1 + (staff ? HUMAN_GANGS : 0) : 0) + ai_gangs);
  put("T1C", lts + ai_gangs);  // and a computer gang's boss
  put("Hood", g * HOODS_PER_GANG + lts * SQUAD_MEMBERS + (full ? FREE_RESIDENT_HOODS + POOL_HOODS : 0) +
                  ai_gangs * (AI_HOODS - HOODS_PER_GANG));
  put("Gang", g);
  put("T1F", lts);
  put("T20", full ? 1 : 0);
  put("T21", full ? 1 : 0);
  put("T22", full ? 1 : 0);
  put("T24", full ? INFORMERS : 0);
  put("CrimeEvent", full ? POLICE_EVENTS + FBI_EVENTS : 0);
  m.police_events = full ? POLICE_EVENTS : 0;
  m.fbi_events = full ? FBI_EVENTS : 0;
  m.court_cases = full ? CASES : 0;
  // and two beside each computer gang's home: one free, one its boss runs
  m.legal_businesses = full ? LEGAL + 3 * ai_gangs : 0;
  m.illegal_businesses = full ? ILLEGAL : 0;
  m.plans = staff ? 0 : lts * PLANS_PER_LIEUTENANT;  // the staff city's plans are started: week copies
  return m;
}

constexpr std::array<CityManifest, 16> MANIFEST = {
    row("bare-40x32.sav", CityLevel::Bare, CitySize::S40x32, false),
    row("street-40x32.sav", CityLevel::Street, CitySize::S40x32, false),
    // Its traffic under way: the city a player hears the street of.
    [] {
      CityManifest m = row("full-40x32.sav", CityLevel::Full, CitySize::S40x32, false);
      m.spec.running_traffic = true;
      return m;
    }(),
    row("bare-80x64.sav", CityLevel::Bare, CitySize::S80x64, false),
    row("street-80x64.sav", CityLevel::Street, CitySize::S80x64, false),
    row("full-80x64.sav", CityLevel::Full, CitySize::S80x64, false),
    row("ai-on-40x32.sav", CityLevel::Bare, CitySize::S40x32, true),
    row("buy-40x32.sav", CityLevel::Street, CitySize::S40x32, false, true),
    row("rivals-40x32.sav", CityLevel::Street, CitySize::S40x32, false, false, true),
    row("patrol-40x32.sav", CityLevel::Full, CitySize::S40x32, false, false, false, true),
    row("violent-40x32.sav", CityLevel::Full, CitySize::S40x32, false, false, false, false, true),
    row("staff-40x32.sav", CityLevel::Full, CitySize::S40x32, false, false, false, false, false, true),
    row("ai-40x32.sav", CityLevel::Full, CitySize::S40x32, false, false, false, false, false, false, true),
    row("ai-80x64.sav", CityLevel::Full, CitySize::S80x64, false, false, false, false, false, false, true),
    row("orders-40x32.sav", CityLevel::Full, CitySize::S40x32, false, false, false, false, true, false, false, true),
    row("merger-40x32.sav", CityLevel::Bare, CitySize::S40x32, true, false, false, false, false, false, false, false,
        true),
};

}  // namespace

std::uint32_t CityManifest::count(std::string_view cls) const {
  for (const Count& c : classes)
    if (c.cls == cls) return c.n;
  return 0;
}

std::span<const CityManifest> city_manifest() { return MANIFEST; }

const CityManifest* manifest_of(std::string_view file) {
  for (const CityManifest& m : MANIFEST)
    if (m.file == file) return &m;
  return nullptr;
}

std::string_view level_name(CityLevel level) {
  switch (level) {
    case CityLevel::Bare: return "bare";
    case CityLevel::Street: return "street";
    case CityLevel::Full: return "full";
  }
  return "bare";
}

std::string_view size_name(CitySize size) {
  switch (size) {
    case CitySize::S40x32: return "40x32";
    case CitySize::S80x64: return "80x64";
    case CitySize::S100x100: return "100x100";
  }
  return "40x32";
}

std::optional<CityLevel> level_named(std::string_view name) {
  for (CityLevel l : {CityLevel::Bare, CityLevel::Street, CityLevel::Full})
    if (level_name(l) == name) return l;
  return std::nullopt;
}

std::optional<CitySize> size_named(std::string_view name) {
  for (CitySize s : {CitySize::S40x32, CitySize::S80x64})
    if (size_name(s) == name) return s;
  return std::nullopt;
}

std::string manifest_text() {
  std::string out;
  for (const CityManifest& m : MANIFEST) {
    auto line = [&](std::string_view key, std::uint32_t n) { out += base::cat(m.file, " ", key, " ", n, "\n"); };
    out += base::cat(m.file, " level ", level_name(m.spec.level), "\n");
    out += base::cat(m.file, " size ", size_name(m.spec.size), "\n");
    line("ai_switch", m.spec.ai_switch ? 1 : 0);
    line("computer_gangs", m.spec.computer_gangs ? 1 : 0);
    line("buy_orders", m.spec.buy_orders ? 1 : 0);
    line("rivals_meet", m.spec.rivals_meet ? 1 : 0);
    line("police_patrol", m.spec.police_patrol ? 1 : 0);
    line("violent_orders", m.spec.violent_orders ? 1 : 0);
    line("staff_jobs", m.spec.staff_jobs ? 1 : 0);
    line("street_orders", m.spec.street_orders ? 1 : 0);
    line("merger_offer", m.spec.merger_offer ? 1 : 0);
    line("width", m.width);
    line("height", m.height);
    line("gang_slots", m.gang_slots);
    line("human_gangs", m.human_gangs);
    line("police_events", m.police_events);
    line("fbi_events", m.fbi_events);
    line("court_cases", m.court_cases);
    line("legal_businesses", m.legal_businesses);
    line("illegal_businesses", m.illegal_businesses);
    line("plans", m.plans);
    line("map_markers", m.map_markers);
    line("map_effects", m.map_effects);
    line("smoke_puffs", m.smoke_puffs);
    line("squad_markers", m.squad_markers);
    for (const Count& c : m.classes)
      if (c.n) out += base::cat(m.file, " class ", c.cls, " ", c.n, "\n");
  }
  return out;
}

// ---- building a city --------------------------------------------------------

namespace {

constexpr std::uint8_t KIND_T1A = 0x1A, KIND_T1B = 0x1B, FREE_SLOT = 15;
constexpr std::uint8_t KIND_HOOD = 0x1D, KIND_GANG = 0x1E, KIND_T1C = 0x1C, KIND_T1F = 0x1F, KIND_T11 = 0x11,
                       KIND_T12 = 0x12, KIND_T15 = 0x15, KIND_T16 = 0x16, KIND_T20 = 0x20, KIND_T21 = 0x21,
                       KIND_T22 = 0x22, KIND_T24 = 0x24, KIND_T18 = 0x18, KIND_CAR = 13;
// Order types of the standing plans.
constexpr std::uint8_t ORDER_GO_TO = 0, ORDER_BUY = 6, ORDER_PROTECTION = 7, ORDER_PATROL = 14, ORDER_WAIT = 30;
// A hood's guard order (what a squad member is given beside his gangster)
// and the stand step of a route, timed to outlast any run.
constexpr std::uint8_t ORDER_GUARD = 4, STEP_STAND = 1;
constexpr std::uint16_t STAND_FOR_EVER = 0xFFFF;
// The serials of the police squads' queued patrols.
constexpr std::uint16_t PATROL_SERIAL = 3000;
constexpr std::uint32_t BUY_PRICE = 5000;
constexpr std::uint8_t NO_ILLEGAL_BUSINESS = 15;
// A gang's stance toward a gang it is at war with.
constexpr std::uint8_t AT_WAR = 4;

struct Block {
  std::uint32_t x = 0, y = 0;
  bool operator<(const Block& o) const { return std::pair(y, x) < std::pair(o.y, o.x); }
  bool operator==(const Block&) const = default;
};

ob::Pos at(std::int32_t x, std::int32_t y, std::uint8_t sx, std::uint8_t sy) {
  return ob::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), sx, sy};
}

p::Name14 name_bytes(std::string_view text) {
  p::Name14 n{};
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), n.size() - 1), n.begin());
  return n;
}

// The blocks the city's people and buildings are given, found once.
class Plot {
 public:
  explicit Plot(const fs::game::GameState& g) : plan_(StreetPlan::of(g.city.width, g.city.height)) {}
  const StreetPlan& plan() const { return plan_; }

  // The free block of houses (or shops) nearest the wanted one, taken.
  Block take(std::uint32_t want_x, std::uint32_t want_y, bool shops) {
    std::optional<Block> best;
    std::uint64_t best_d = ~0ull;
    for (std::uint32_t by = 1; by + 1 < plan_.height; ++by)
      for (std::uint32_t bx = 1; bx + 1 < plan_.width; ++bx) {
        if (!usable(bx, by) || plan_.shops(bx, by) != shops || used_.contains(Block{bx, by})) continue;
        const std::int64_t dx = std::int64_t{bx} - want_x, dy = std::int64_t{by} - want_y;
        const auto d = static_cast<std::uint64_t>(dx * dx + dy * dy);
        if (d < best_d) best = Block{bx, by}, best_d = d;
      }
    used_.insert(*best);
    return *best;
  }

  // The k-th place on the pavement in front of a block: the north side of
  // the westbound lane below it (side 0), or the south side of the eastbound
  // lane above it (side 1), never on a crossing.
  std::pair<ob::Pos, std::uint8_t> pavement(Block b, std::uint32_t k, int side) const {
    const std::int32_t y = static_cast<std::int32_t>(5 * b.y + (side == 0 ? 4 : 0));
    std::int32_t x = static_cast<std::int32_t>(5 * b.x + 1 + k % 3);
    if (plan_.street_kind(x, y) == CROSSING_EW || plan_.street_kind(x, y) == CROSSING_NS) x = x == static_cast<std::int32_t>(5 * b.x + 2) ? x + 1 : x;
    const auto sx = static_cast<std::uint8_t>(12 + (k / 3 * 20) % 72);
    const auto sy = static_cast<std::uint8_t>(side == 0 ? 12 + k % 3 * 8 : 60 + k % 3 * 8);
    return {at(x, y, sx, sy), plan_.street_kind(x, y)};
  }

 private:
  bool usable(std::uint32_t bx, std::uint32_t by) const {
    return !plan_.special(bx, by) && !plan_.avenue_column(bx) && !plan_.park(bx, by) && by != plan_.tram_row &&
           by + 1 != plan_.river && bx + 1 != plan_.railway;
  }
  StreetPlan plan_;
  std::set<Block> used_;
};

// Game ids of the city's own people, below the street population's.
struct Ids {
  std::uint32_t next_id = 1;
  std::uint32_t take() { return next_id++; }
};

// A person record's civilian part at its place, with its game id.
void place(p::Civilian& c, std::uint8_t kind, const std::pair<ob::Pos, std::uint8_t>& where, std::uint32_t id) {
  auto& actor = c.base.base;
  actor.base.kind = kind;
  actor.base.pos = where.first;
  actor.game_id = id;
  actor.spot_x = static_cast<std::uint16_t>(where.first.x);
  actor.spot_y = static_cast<std::uint16_t>(where.first.y);
  c.street_kind = where.second;
}

void gang_person(p::HoodBase& h, std::uint8_t kind, std::uint32_t slot, const std::pair<ob::Pos, std::uint8_t>& where,
                 std::uint32_t id, std::uint32_t n) {
  place(h.base, kind, where, id);
  h.flags = slot;  // the low five bits name the gang
  h.nickname = static_cast<std::uint8_t>(n % 40);
  h.loyalty = 160;
  h.intelligence = static_cast<std::uint8_t>(40 + n % 30);
  h.wage_demanded = static_cast<std::uint16_t>(100 + 10 * (n % 5));
  h.wage_paid = h.wage_demanded;
}

p::Hood hood(std::uint32_t slot, const std::pair<ob::Pos, std::uint8_t>& where, std::uint32_t id, std::uint32_t n) {
  p::Hood h;
  gang_person(h.base, KIND_HOOD, slot, where, id, n);
  for (std::size_t s = 0; s < h.skills.size(); ++s) h.skills[s] = static_cast<std::uint8_t>(20 + (n * 7 + s * 5) % 60);
  h.weapon = 1;
  return h;
}

ob::BitGrid grid(std::uint32_t w, std::uint32_t h) {
  return ob::BitGrid{w, h, ob::GridBytes(std::vector<std::uint8_t>((std::size_t{w} * h + 7) / 8))};
}

// An order area of a block-area order (protection, patrol): the block's one
// cell in a grid of blocks, as large as the plan store makes it.
ob::BitGrid block_area(const fs::game::GameState& g, Block b) {
  const bool small = g.city.width < 41 && g.city.height < 33;
  const std::uint32_t w = small ? 40 : g.city.width, h = small ? 32 : g.city.height;
  ob::BitGrid a = grid(w, h);
  std::vector<std::uint8_t> bytes = a.data.bytes();
  const std::size_t i = std::size_t{b.y} * w + b.x;
  bytes[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
  a.data = ob::GridBytes(std::move(bytes));
  return a;
}

// A car parked at the place, with no plan and no waypoints.
v::Car parked_car(const ob::Pos& where, std::uint32_t id) {
  v::Car car;
  car.kind = 0;
  auto& veh = car.base;
  veh.base.kind = KIND_CAR;
  veh.base.sprite = 16;  // the car picture of the synthetic vehicle sprites
  veh.base.pos = where;
  veh.pos = where;
  veh.motion[0] = 4;
  veh.motion[2] = 4;
  veh.course.v[7] = id;
  veh.junction = 0xFFFFFFFFu;
  for (auto& t : veh.tiles.v) t = v::VehicleTile{0xFFFF, 0xFFFF, {0, 0}};
  veh.tiles.v[0] = v::VehicleTile{static_cast<std::uint16_t>(where.x), static_cast<std::uint16_t>(where.y), {0, 0}};
  return car;
}

// A plan as the plan store gives it from an order card: serials s and
// s + 1, bit 3 of the flags set, the default bytes of a route head.
p::Plan plan(std::uint8_t order, std::uint8_t men, const ob::Pos& target, std::int16_t serial, std::uint32_t id,
             std::optional<ob::BitGrid> area) {
  p::Plan pl;
  auto& h = pl.head;
  h.order_id = serial;
  h.serial = serial;
  h.g_79d59c = static_cast<std::int16_t>(serial + 1);
  h.order_type = order;
  h.men = men;
  h.hire_kind = 16;
  h.setup_kind = 13;
  h.bits_0c = {0x08, 0x00};
  h.pos_14 = target;
  h.pos_4a = target;
  if (area) h.grid_28 = std::move(*area);
  pl.plan_id = id;
  return pl;
}

// A current route that keeps its person standing on guard where he is:
// a guard order and one stand step without an end.
p::Route guard_route(std::uint16_t serial) {
  p::Route r;
  r.head = route_head(serial);
  r.head.order_type = ORDER_GUARD;
  p::args::A stand;
  stand.f_08 = STAND_FOR_EVER;
  r.steps = {p::Step{STEP_STAND, stand, 0}};
  return r;
}

std::vector<ch::ChunkGang*> gangs_of(ch::Objects& o) {
  std::vector<ch::ChunkGang*> g{&o.chunk6.gang, &o.gang7};
  if (o.gang8) g.push_back(&*o.gang8);
  if (o.chunk9.gang) g.push_back(&*o.chunk9.gang);
  for (auto& f : o.fan_gangs) g.push_back(&f);
  return g;
}

// What the city builder decided, for the links and the tile rules.
struct Layout {
  std::vector<Block> hq;                       // per gang slot
  std::vector<std::uint32_t> gang_ids;         // per gang slot
  std::vector<std::vector<std::uint32_t>> squads;  // per gang slot: its squads' game ids
  std::vector<std::vector<std::uint32_t>> cars;    // per gang slot: its lieutenants' car ids
  std::vector<std::vector<std::uint32_t>> lieutenants;  // per gang slot: its lieutenants' game ids
  std::vector<std::pair<std::size_t, Block>> lots;      // (gang slot, block) of the computer gangs' empty lots
  struct Boss {
    std::size_t slot;
    Block business;  // the block of the business he runs
    std::uint32_t id;
  };
  std::vector<Boss> bosses;  // the computer gangs' bosses
  std::optional<Block> station;
  std::vector<Block> legal, illegal;
  std::uint32_t police_id = 0, fbi_id = 0;
};

void gangs(fs::Save& s, Plot& plot, Ids& ids, Layout& lay) {
  const std::uint32_t w = s.game.city.width, h = s.game.city.height;
  auto all = gangs_of(s.objects);
  const std::uint32_t cols = all.size() > 4 ? 4 : 2;
  for (std::uint32_t slot = 0; slot < all.size(); ++slot) {
    const std::uint32_t c = slot % cols, r = slot / cols;
    const Block b = plot.take((2 * c + 1) * w / (2 * cols), (2 * r + 1) * h / 4, true);
    lay.hq.push_back(b);
    auto& cg = *all[slot];
    auto& g = cg.gang;
    g.tree = {};
    g.paths.clear();
    const std::string n = base::cat(slot);
    g.first_name = name_bytes("Boss" + n);
    g.second_name = name_bytes("Family" + n);
    g.nick_name = name_bytes("Big" + n);
    g.pos_2d0 = at(static_cast<std::int32_t>(5 * b.x + HQ_TILE % 5), static_cast<std::int32_t>(5 * b.y + HQ_TILE / 5),
                   48, 48);
    g.cash = START_CASH;
    g.stock_weapon1 = 4;
    gang_grids(g, w, h);
    g.gang_index = static_cast<std::uint8_t>(slot);
    const std::uint32_t id = ids.take();
    lay.gang_ids.push_back(id);
    gang_person(g.base, KIND_GANG, slot, plot.pavement(b, 0, 0), id, slot);
    for (std::uint32_t k = 0; k < HOODS_PER_GANG; ++k)
      g.hoods_a.push_back(hood(slot, plot.pavement(b, k + 1, 0), ids.take(), slot * 8 + k));
    g.size = 1 + HOODS_PER_GANG;
  }
  lay.squads.resize(all.size());
  lay.cars.resize(all.size());
  lay.lieutenants.resize(all.size());
}

// Two lieutenants per human gang, each with a squad leader and his three
// men, the first with a car, and two standing plans each.
void lieutenants(fs::Save& s, const Plot& plot, Ids& ids, Layout& lay, bool buy, bool rivals, bool violent) {
  auto all = gangs_of(s.objects);
  std::int16_t serial = 2000;  // above the street population's route serials
  // The guards' current routes come after every plan's serials.
  auto guard_serial = static_cast<std::uint16_t>(serial + 4 * HUMAN_GANGS * LIEUTENANTS_PER_GANG);
  std::uint32_t plan_id = 0;
  const std::uint32_t total = HUMAN_GANGS * LIEUTENANTS_PER_GANG * PLANS_PER_LIEUTENANT;
  for (std::uint32_t slot = 0; slot < HUMAN_GANGS; ++slot) {
    auto& g = all[slot]->gang;
    const Block b = lay.hq[slot];
    for (std::uint32_t l = 0; l < LIEUTENANTS_PER_GANG; ++l) {
      // The meeting squads: gang 1's stands beside gang 0's home block.
      const bool meets = rivals && l == 1;
      // The violent city's gang 1 sends its second squad there too, with
      // its lieutenant: he is the rival nearest gang 0's home.
      const bool near = (meets || (violent && l == 1)) && slot == 1;
      // Avenue columns have no walking pavement: take the block west of the
      // home block then.
      const std::uint32_t beside = plot.plan().avenue_column(lay.hq[0].x + 1) ? lay.hq[0].x - 1 : lay.hq[0].x + 1;
      const Block street = near ? Block{beside, lay.hq[0].y} : b;
      p::Type1F lt;
      const std::uint32_t n = 100 + slot * 10 + l;
      const std::uint32_t lt_id = ids.take();
      lay.lieutenants[slot].push_back(lt_id);
      gang_person(lt.base.base.base, KIND_T1F, slot,
                  violent && near ? plot.pavement(street, 0, 1) : plot.pavement(b, 4 * l, 1), lt_id, n);
      lt.grid = grid(s.game.city.width, s.game.city.height);
      lt.stock_weapon10 = 2;
      lt.stock_weapon9 = 1;
      p::Type1C squad;
      const std::uint32_t squad_id = ids.take();
      const std::uint32_t first = near ? 1 : 4 * l + 1;
      gang_person(squad.base.base, KIND_T1C, slot, plot.pavement(street, first, 1), squad_id, n + 1);
      for (std::size_t k = 0; k < squad.base.skills.size(); ++k) squad.base.skills[k] = static_cast<std::uint8_t>(30 + k);
      for (std::uint32_t k = 0; k < SQUAD_MEMBERS; ++k)
        squad.hoods.push_back(hood(slot, plot.pavement(street, first + 1 + k, 1), ids.take(), n * 4 + k));
      // In the rivals city every squad is formed as the roster forms one:
      // the leader leads it (the saved flag bit 19) and his men name him
      // ("+0xBC", set by link_people).
      if (rivals) squad.base.base.base.bits_64[LEADS_SQUAD_BYTE] = 1;
      // The violent city's squads carry the meeting squads' gun too: a
      // squad follows a man it is to beat up until it can shoot at him.
      if (violent) {
        squad.base.weapon = MEETING_WEAPON;
        for (auto& h : squad.hoods) h.weapon = MEETING_WEAPON;
      }
      if (meets) {
        // Each man shows the other gang's colour bit. The leader shows none:
        // a leader with colours and no street marker drops his orders.
        const std::uint32_t colours = 1u << (8 + (1 - slot));
        for (auto& h : squad.hoods) h.base.flags |= colours;
        // Everyone of the two carries weapon 2, whose hit-table row hits at
        // short range (weapon 1's row of the synthetic table is empty); the
        // leader too, as a kill order needs a firearm.
        squad.base.weapon = MEETING_WEAPON;
        for (auto& h : squad.hoods) h.weapon = MEETING_WEAPON;
        // Both stand guard, looking about them, until they see each other.
        // Their tick counters start odd: a stander's counter goes up twice a
        // tick, and his looks come when it passes a multiple of 32 or 64.
        // Gang 1's leader has no order and stays in his place: on a guard
        // route his kill order walks him out of gang 0's range, so that
        // none of them would ever shoot a leader. His serial stays taken,
        // keeping the later serials as they were.
        if (slot == 0) squad.base.base.base.base.route = guard_route(guard_serial);
        ++guard_serial;
        squad.base.base.base.base.base.tick_counter = 1;
        for (auto& h : squad.hoods) {
          h.base.base.base.route = guard_route(guard_serial++);
          h.base.base.base.base.tick_counter = 1;
        }
      }
      lt.type1c.push_back(std::move(squad));
      lay.squads[slot].push_back(squad_id);
      const ob::Pos target = at(static_cast<std::int32_t>(5 * b.x + 4), static_cast<std::int32_t>(5 * b.y + 2), 48, 48);
      if (l == 0) {
        const std::uint32_t car_id = ids.take();
        lt.vehicles.push_back(v::RoadVehicle(parked_car(at(target.x, target.y, 72, 48), car_id)));
        lay.cars[slot].push_back(car_id);
        lt.plans_a.push_back(plan(ORDER_GO_TO, PLAN_MEN, target, serial, plan_id++, std::nullopt));
        lt.plans_a.push_back(plan(ORDER_PATROL, PLAN_MEN, target, static_cast<std::int16_t>(serial + 2), plan_id++,
                                  block_area(s.game, b)));
      } else {
        lt.plans_a.push_back(plan(ORDER_WAIT, PLAN_MEN, target, serial, plan_id++, std::nullopt));
        const Block shop = plot.plan().shops(b.x + 1, b.y) ? Block{b.x + 1, b.y} : Block{b.x, b.y + 1};
        const ob::Pos door = at(static_cast<std::int32_t>(5 * shop.x + 1), static_cast<std::int32_t>(5 * shop.y + 2), 48, 48);
        if (buy) {
          lt.plans_a.push_back(plan(ORDER_BUY, PLAN_MEN, door, static_cast<std::int16_t>(serial + 2), plan_id++, std::nullopt));
          lt.plans_a.back().head.value.v = BUY_PRICE;
        } else {
          lt.plans_a.push_back(plan(ORDER_PROTECTION, PLAN_MEN, door, static_cast<std::int16_t>(serial + 2), plan_id++,
                                    block_area(s.game, shop)));
        }
      }
      serial = static_cast<std::int16_t>(serial + 4);
      lt.g_79be28 = total;  // the plan-id counter: every lieutenant holds it
      g.t1f_a.push_back(std::move(lt));
      g.size += 2 + SQUAD_MEMBERS;
    }
  }
}

p::Civilian official(std::uint8_t kind, const std::pair<ob::Pos, std::uint8_t>& where, std::uint32_t id) {
  p::Civilian c;
  place(c, kind, where, id);
  return c;
}

p::Type11 officer(std::uint8_t kind, const std::pair<ob::Pos, std::uint8_t>& where, std::uint32_t id, std::uint8_t skill) {
  p::Type11 t;
  t.base = official(kind, where, id);
  t.grade = skill;
  return t;
}

p::CrimeEvent crime_event(std::uint32_t id, std::uint8_t type, const ob::Pos& where, std::uint8_t state,
                          std::uint8_t weeks) {
  p::CrimeEvent e;
  e.pos = where;
  e.crime_type = type;
  e.event_id = id;
  e.bits_14a = state;
  e.evidence = 20;
  e.weeks_left = weeks;
  return e;
}

// The unheld legal business nearest gang 0's home (the businesses past the
// seventh are nobody's).
Block recruit_block(const Layout& lay) {
  const Block home = lay.hq.at(0);
  std::optional<Block> best;
  std::int64_t best_d = 0;
  for (std::size_t i = 7; i < lay.legal.size(); ++i) {
    const std::int64_t dx = std::int64_t{lay.legal[i].x} - home.x, dy = std::int64_t{lay.legal[i].y} - home.y;
    if (!best || dx * dx + dy * dy < best_d) best = lay.legal[i], best_d = dx * dx + dy * dy;
  }
  if (!best) base::fatal("orders city: no unheld legal business");
  return *best;
}

// A person standing inside a building: on its door tile, off the street.
constexpr std::uint8_t ON_LOT = 41;
void stand_inside(p::Civilian& c, std::pair<std::int32_t, std::int32_t> tile) {
  auto& actor = c.base.base;
  actor.base.pos = at(tile.first, tile.second, 48, 48);
  actor.spot_x = static_cast<std::uint16_t>(tile.first);
  actor.spot_y = static_cast<std::uint16_t>(tile.second);
  c.street_kind = ON_LOT;
}

std::pair<std::int32_t, std::int32_t> business_tile(Block b, bool legal);

// The first two people of the police force take gang 0's bribe, as a
// bribe carried out marks them.
void bribe_police(World& w) {
  std::size_t n = 0;
  for (const ObjId id : sim::law::police_week::force_people(w)) {
    auto* a = w.obj_mut(id).data.actor();
    if (!a || a->bits_24.v.size() <= 7) continue;
    a->bits_24.v[7] = static_cast<std::uint8_t>(a->bits_24.v[7] | 1u);
    if (++n == 2) return;
  }
}

// The free hood and the hoods for hire go into the recruit block's business.
void free_hoods_inside(ch::Objects& o, const Layout& lay) {
  const auto tile = business_tile(recruit_block(lay), true);
  for (auto& m : o.chunk5.mixed_a)
    if (auto* h = std::get_if<ob::Box<p::Hood>>(&m.v.v)) stand_inside((*h)->base.base, tile);
  for (auto& h : o.chunk5.hoods) stand_inside(h.base.base, tile);
}

// A legal business of the given record on tile 6 of a block of houses,
// open and trading as much as a new city's businesses do (some 80 to 120),
// so that a business run by its gang takes more than it costs.
constexpr std::uint32_t BUSINESS_TILE = 6;
// A block's second business, in the inner row of the first.
constexpr std::uint32_t SECOND_BUSINESS_TILE = 8;
void legal_business(fs::Save& s, Block b, std::uint8_t record, std::uint32_t tile = BUSINESS_TILE) {
  auto& t = s.game.city.blocks.get_mut(std::size_t{b.y} * s.game.city.width + b.x)->tiles[tile];
  t.kind = 3;
  t.base.own_kind = 3;
  t.a = -1;
  t.b = -1;
  fs::city::body::Kind3 body;
  body.k3.business = record;
  body.k3.income_factor = 100;
  body.building.bits_38_b = OPEN_FOR_BUSINESS;
  body.k3.cash = 500;
  body.k3.trend = 8;
  body.k3.stocks[1] = 40;
  body.k3.stocks[2] = 40;
  t.body = body;
}

// The police with its station, two squads and a detective; the FBI; the
// mayor, the judges and attorneys; two informers; crime events and cases.
void law(fs::Save& s, Plot& plot, Ids& ids, Layout& lay, bool patrol, bool hoods_inside) {
  auto& o = s.objects;
  const std::uint32_t w = s.game.city.width, h = s.game.city.height;
  const Block station = plot.take(w / 2 + 3, h / 4, false);
  lay.station = station;
  p::Type21 police;
  lay.police_id = ids.take();
  police.base = official(KIND_T21, plot.pavement(station, 0, 0), lay.police_id);
  police.pos = at(static_cast<std::int32_t>(5 * station.x + 2), static_cast<std::int32_t>(5 * station.y + 2), 48, 48);
  police.type12.v.assign(5, {});
  std::uint32_t k = 1;
  for (std::uint32_t q = 0; q < POLICE_SQUADS; ++q) {
    p::Type12 squad;
    squad.base = officer(KIND_T12, plot.pavement(station, k++, 0), ids.take(), 40);
    for (std::uint32_t m = 0; m < SQUAD_OFFICERS; ++m)
      squad.members.push_back(officer(KIND_T11, plot.pavement(station, k++, 0), ids.take(), 30));
    if (patrol) {
      // Officers as the police week makes them: the boss carries the flag
      // that lets his squad step with him.
      sim::people::reset_squad_flags(squad.base.base.bits_64);
      for (auto& m : squad.members) sim::people::reset_squad_flags(m.base.bits_64);
      // The blocks around the station, one row of them per squad.
      const auto x0 = static_cast<std::int32_t>(station.x) - 1, y0 = static_cast<std::int32_t>(station.y + q) - 1;
      const auto area = sim::law::police_week::block_area(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                                                          x0, y0, x0 + 3, y0 + 2);
      squad.base.routes.push_back(p::Route{sim::law::police_week::area_route_head(area, PATROL_SERIAL + 4 * q), {}});
    }
    police.type12.v[1].push_back(std::move(squad));
  }
  p::Type12 detective;
  detective.base = officer(KIND_T12, plot.pavement(station, k++, 1), ids.take(), 60);
  police.type12.v[2].push_back(std::move(detective));
  for (std::uint32_t m = 0; m < FREE_POLICEMEN; ++m)
    police.type11.push_back(officer(KIND_T11, plot.pavement(station, k++, 1), ids.take(), 25));

  // Crime events: two open ones alike (a duplicate pair) and one waiting
  // for the police; one open and one waiting for the FBI.
  const Block scene = plot.take(w / 3, h / 3 + 2, true);
  const ob::Pos place_a = at(static_cast<std::int32_t>(5 * scene.x + 1), static_cast<std::int32_t>(5 * scene.y + 2), 48, 48);
  const ob::Pos place_b = at(place_a.x + 1, place_a.y, 48, 48);
  police.events = {crime_event(1, 5, place_a, 1, 0), crime_event(2, 5, place_a, 1, 0),
                   crime_event(3, 12, place_b, 3, 2)};
  o.chunk10.t21 = std::move(police);

  const Block bureau = plot.take(w / 2 - 3, 3 * h / 4, false);
  p::Type22 fbi;
  lay.fbi_id = ids.take();
  fbi.base = official(KIND_T22, plot.pavement(bureau, 0, 0), lay.fbi_id);
  fbi.pos = at(static_cast<std::int32_t>(5 * bureau.x + 2), static_cast<std::int32_t>(5 * bureau.y + 2), 48, 48);
  fbi.events = {crime_event(4, 37, place_a, 1, 0), crime_event(5, 41, place_b, 3, 1)};
  o.chunk10.t22 = std::move(fbi);

  // Court cases: one for a police event, one for an FBI event.
  s.game.chunk16.cases = {fs::misc::Chunk16Entry{0, 4, 1, 0, 0, 3}, fs::misc::Chunk16Entry{1, 3, 0, 0, 0, 5}};

  const Block hall = plot.take(w / 2 - 2, h / 4, false);
  p::Type20 mayor;
  mayor.base = official(KIND_T20, plot.pavement(hall, 0, 0), ids.take());
  o.chunk5.t20 = std::move(mayor);
  for (std::uint32_t j = 0; j < JUDGES; ++j) {
    p::Type15 judge;
    judge.base = official(KIND_T15, plot.pavement(hall, 1 + j, 0), ids.take());
    judge.candidate = static_cast<std::uint8_t>(60 + 10 * j);
    o.chunk22.t15.push_back(std::move(judge));
  }
  for (std::uint32_t a = 0; a < ATTORNEYS; ++a) {
    p::Type16 attorney;
    attorney.base = official(KIND_T16, plot.pavement(hall, 1 + a, 1), ids.take());
    attorney.rank = static_cast<std::uint8_t>(50 + 10 * a);
    o.chunk22.t16.push_back(std::move(attorney));
  }
  for (std::uint32_t i = 0; i < INFORMERS; ++i) {
    p::Type24 informer;
    informer.base = official(KIND_T24, plot.pavement(scene, 3 + i, 0), ids.take());
    informer.f_9a = std::uint8_t{0};
    o.chunk5.t24.push_back(std::move(informer));
  }

  // Free people, gang slot 15.
  const Block homes = plot.take(w / 2 + 4, h / 2 + 3, false);
  std::uint32_t n = 0;
  auto spot = [&] { return plot.pavement(homes, n++, 0); };
  p::Type1A accountant;
  gang_person(accountant.base, KIND_T1A, FREE_SLOT, spot(), ids.take(), 20);
  p::Type1B lawyer;
  gang_person(lawyer.base, KIND_T1B, FREE_SLOT, spot(), ids.take(), 21);
  o.chunk5.mixed_a.push_back(ch::MixedHood{p::AnyHood(std::move(accountant))});
  o.chunk5.mixed_a.push_back(ch::MixedHood{p::AnyHood(std::move(lawyer))});
  for (std::uint32_t i = 0; i < FREE_RESIDENT_HOODS; ++i)
    o.chunk5.mixed_a.push_back(ch::MixedHood{p::AnyHood(hood(FREE_SLOT, spot(), ids.take(), 22 + i))});
  for (std::uint32_t i = 0; i < POOL_HOODS; ++i) o.chunk5.hoods.push_back(hood(FREE_SLOT, spot(), ids.take(), 30 + i));

  // Ten legal businesses on house blocks, three illegal ones behind shops,
  // all open for business (a building without the open bit is marked closed
  // by its week and trades no more). Each is of a kind no other tile of the
  // city has: a kind's takings are shared among all its tiles, and record 0
  // is that of the street's own shops.
  for (std::uint32_t i = 0; i < LEGAL; ++i) {
    const Block b = plot.take((i * 7 + 3) % (w - 2) + 1, (i * 5 + 2) % (h - 2) + 1, false);
    lay.legal.push_back(b);
    legal_business(s, b, static_cast<std::uint8_t>(i * 7 + 1));
  }
  const std::uint8_t illegal_types[ILLEGAL] = {0, 3, 10};
  for (std::uint32_t i = 0; i < ILLEGAL; ++i) {
    const Block b = plot.take((i * 11 + 5) % (w - 2) + 1, (i * 9 + 4) % (h - 2) + 1, true);
    lay.illegal.push_back(b);
    auto& t = s.game.city.blocks.get_mut(std::size_t{b.y} * w + b.x)->tiles[11];  // the shop's main tile
    auto& body = std::get<fs::city::body::Kind2>(t.body);
    body.building.bits_38_b = static_cast<std::uint16_t>(body.building.bits_38_b | OPEN_FOR_BUSINESS);
    auto& k2 = body.k2;
    k2.business = illegal_types[i];
    k2.income_factor = 100;
    k2.trend = 8;
  }
  if (hoods_inside) free_hoods_inside(o, lay);
}

// Tile kinds in the byte the city's rules read them from; no shop is an
// illegal business unless the city makes it one.
void tile_kinds(fs::Save& s) {
  for (auto& block : s.game.city.blocks.iter_mut())
    for (auto& t : block.tiles) {
      t.base.own_kind = t.kind;
      if (auto* k2 = std::get_if<fs::city::body::Kind2>(&t.body)) k2->k2.business = NO_ILLEGAL_BUSINESS;
    }
}

// Every gang person names his gang ("+0x74"); the plans name their squad
// ("+0x58") and the first lieutenant's car ("+0x6C"). With `squad_links`
// every squad's men name their leader ("+0xBC"); with `street_lieutenants`
// every lieutenant leads himself ("+0xC0"), so that he walks the street as
// his men do. With `raid_car` gang 1's first squad, the raiders, drive
// their lieutenant's car ("+0x154").
void link_people(rf::Refs& r, const Layout& lay, bool squad_links, bool street_lieutenants, bool raid_car) {
  for (std::size_t slot = 0; slot < r.gangs.size() && slot < lay.gang_ids.size(); ++slot) {
    const std::uint32_t gang = lay.gang_ids[slot];
    auto& g = r.gangs[slot].gang;
    for (auto& hd : g.hoods_a) hd.base.gang = gang;
    if (g.t1a) g.t1a->base.gang = gang;
    if (g.t1b) g.t1b->base.gang = gang;
    for (auto& c : g.t1c) c.base.base.gang = gang;
    for (std::size_t l = 0; l < g.t1f_a.size(); ++l) {
      auto& lt = g.t1f_a[l];
      lt.base.base.base.gang = gang;
      if (street_lieutenants && l < lay.lieutenants[slot].size()) lt.base.base.f_c0 = lay.lieutenants[slot][l];
      for (auto& sq : lt.type1c) {
        sq.base.base.gang = gang;
        if (raid_car && slot == 1 && l == 0 && !lay.cars[slot].empty()) sq.f_154 = lay.cars[slot][0];
        for (auto& m : sq.hoods) {
          m.base.gang = gang;
          if (squad_links && l < lay.squads[slot].size()) m.f_bc = lay.squads[slot][l];
        }
      }
      for (std::size_t k = 0; k < lt.plans_a.size(); ++k) {
        if (l < lay.squads[slot].size()) lt.plans_a[k].f_58 = lay.squads[slot][l];
        if (l == 0 && k == 0 && !lay.cars[slot].empty()) lt.plans_a[k].f_6c = lay.cars[slot][0];
      }
    }
  }
}

// A tile held by gang slot g: its controller (the gang, one of its squads,
// or the police) and owner links, and what the records say of a held
// tile: the owner's known bit, the gang's presence in the block and its
// area cell, the gang's tile lists, the squad's building flag.
struct Holder {
  std::optional<std::uint32_t> controller;  // game id
  std::optional<std::size_t> owner;         // gang slot
  std::optional<std::pair<std::size_t, std::size_t>> squad;  // (slot, lieutenant) of a controlling squad
};

void hold(fs::Save& s, const Layout& lay, Block b, std::uint32_t tile, const Holder& who) {
  auto& c = s.game.city;
  const std::uint32_t index = b.y * c.width + b.x;
  auto& block = *c.blocks.get_mut(index);
  auto& t = block.tiles[tile];
  auto* building = [&]() -> fs::city::Building* {
    return std::visit(
        [](auto& body) -> fs::city::Building* {
          if constexpr (requires { body.building; }) return &body.building;
          else return nullptr;
        },
        t.body);
  }();
  for (auto& r : s.refs.tiles)
    if (r.block == index && r.tile == tile) {
      if (who.controller) r.controller = *who.controller;
      if (who.owner) r.owner = lay.gang_ids[*who.owner];
    }
  if (building) {
    if (t.kind != 1) building->bits_28 &= static_cast<std::uint8_t>(~0x10u);
    building->pause = 0;
  }
  const auto pos = rf::TilePos{static_cast<std::uint16_t>(5 * b.x + tile % 5), static_cast<std::uint16_t>(5 * b.y + tile / 5)};
  auto add = [](std::vector<rf::TilePos>& list, rf::TilePos p) {
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
  };
  if (!who.owner) return;
  const std::size_t g = *who.owner;
  auto& gang_refs = s.refs.gangs[g].gang;
  auto& gang = gangs_of(s.objects)[g]->gang;
  if (building && g < 4) building->bits_28 |= static_cast<std::uint8_t>(1u << g);
  const std::uint32_t presence = who.controller && *who.controller != lay.police_id ? 2 : 1;
  block.presence[g] = static_cast<std::uint8_t>(block.presence[g] + presence);
  std::vector<std::uint8_t> area = gang.grid_b.data.bytes();
  const std::size_t cell = std::size_t{b.y} * gang.grid_b.w + b.x;
  area[cell / 8] |= static_cast<std::uint8_t>(0x80u >> (cell % 8));
  gang.grid_b.data = ob::GridBytes(std::move(area));
  if (t.kind == 3 || t.kind == 9) add(gang_refs.tiles_21c, pos);
  if (!who.controller) return;
  if (t.kind == 3 || t.kind == 9) add(gang_refs.tiles_1dc, pos);
  if (t.kind == 2) add(gang_refs.tiles_1fc, pos);
  if (who.squad) {
    // The squad stands at the building it holds, its home there.
    auto& squad = gang.t1f_a[who.squad->second].type1c.front();
    squad.squad_flags |= 1;
    auto& actor = squad.base.base.base.base.base;
    actor.base.pos.x = static_cast<std::int16_t>(pos.x);
    actor.base.pos.y = static_cast<std::int16_t>(pos.y);
    actor.spot_x = pos.x;
    actor.spot_y = pos.y;
  }
}

// In gang 0's home block the centre tile, marked as the gang's property,
// and the building east of it are held by gang 0: with the headquarters
// west of it the centre is a lot with two fronts of the gang's own.
void own_lots(fs::Save& s, const Layout& lay) {
  auto& c = s.game.city;
  const Block home = lay.hq.at(0);
  auto& block = *c.blocks.get_mut(home.y * c.width + home.x);
  for (const std::uint32_t t : {12u, 13u}) hold(s, lay, home, t, Holder{lay.gang_ids[0], std::size_t{0}, std::nullopt});
  std::visit(
      [](auto& body) {
        if constexpr (requires { body.building; }) body.building.bits_28 |= 0x10;
      },
      block.tiles[12].body);
}

// Headquarters held by their gangs, the police station by the police; of
// the legal businesses two held by each human gang's first squad and its
// gang, two by the third gang, one owned by the fourth gang alone and the
// rest free; one illegal business held by each human gang, one free. With
// `squads_out` the holding squads stay in the street instead of standing
// posted at their buildings, free to take queued orders.
void hand_out_tiles(fs::Save& s, const Layout& lay, bool squads_out) {
  for (std::size_t slot = 0; slot < lay.hq.size(); ++slot)
    hold(s, lay, lay.hq[slot], HQ_TILE, Holder{lay.gang_ids[slot], slot, std::nullopt});
  if (lay.station) hold(s, lay, *lay.station, 12, Holder{lay.police_id, std::nullopt, std::nullopt});
  for (std::size_t i = 0; i < lay.legal.size(); ++i) {
    Holder h;
    if (i < 4) {
      const std::size_t slot = i / 2;
      h.owner = slot;
      if (i % 2 == 0 && !lay.squads[slot].empty()) {
        h.controller = lay.squads[slot][0];
        if (!squads_out) h.squad = std::pair<std::size_t, std::size_t>{slot, 0};
      } else {
        h.controller = lay.gang_ids[slot];
      }
    } else if (i < 6) {
      h.owner = 2;
      h.controller = lay.gang_ids[2];
    } else if (i == 6) {
      h.owner = 3;
    } else {
      continue;
    }
    hold(s, lay, lay.legal[i], 6, h);
  }
  for (std::size_t i = 0; i < lay.illegal.size() && i < HUMAN_GANGS; ++i)
    hold(s, lay, lay.illegal[i], 11, Holder{lay.gang_ids[i], i, std::nullopt});
}

// The violent city's queues: per human gang slot and lieutenant, the order
// types its squad is given, in order. Building targets are the other human
// gang's businesses (its own for the guard), person targets the other
// human gang's people nearest the gang's home, a new one for each order;
// gang 1's second squad and its lieutenant stand beside gang 0's home, so
// that gang 0's kidnappers take the lieutenant a few tiles from their home
// and the two second squads find each other near.
struct ViolentQueue {
  std::size_t slot, lt;
  std::vector<std::uint8_t> types;
};
constexpr std::uint8_t ORDER_GUARD_BUSINESS = 1, ORDER_RECRUIT = 15, ORDER_KIDNAP = 20, ORDER_RAID = 21, ORDER_ASSAULT = 24,
                       ORDER_BOMB = 25, ORDER_KILL = 26, ORDER_SMASH = 27, ORDER_TORCH = 28, ORDER_TAIL = 29;
// The serials of the violent orders: above the plans' and the guards'.
constexpr std::uint16_t VIOLENT_SERIAL = 2100;

// The door tile of a legal business (tile 6) or an illegal one (tile 11).
std::pair<std::int32_t, std::int32_t> business_tile(Block b, bool legal) {
  const std::uint32_t t = legal ? 6 : 11;
  return {static_cast<std::int32_t>(5 * b.x + t % 5), static_cast<std::int32_t>(5 * b.y + t / 5)};
}

// The n-th of the other human gang's people nearest the gang's home; the
// computer gangs' people are no targets of the violent city.
sim::orders::order_issue::Target rival_person(const World& w, ObjId gang, ObjId rival, std::uint8_t type,
                                              std::size_t n) {
  namespace oi = sim::orders::order_issue;
  std::vector<oi::Target> of_rival;
  for (const auto& t : oi::candidates(w, gang, type, SIZE_MAX))
    if (sim::gangs::actions::gang_of(w, std::get<oi::Person>(t).id) == rival) of_rival.push_back(t);
  if (n >= of_rival.size()) base::fatal(base::cat("violent city: gang ", rival, " has no person ", n));
  return of_rival[n];
}

// The first free policeman (the station's "type11" list): the orders
// city's assault victim.
ObjId free_policeman(const World& w) {
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& o = w.obj(id);
    if (o.cls == Class::Policeman && o.owner && o.owner->field == "type11") return id;
  }
  base::fatal("orders city: no free policeman");
}

void violent_orders(World& w, const Layout& lay, bool street_orders) {
  namespace oi = sim::orders::order_issue;
  namespace fl = sim::world::order_flags;
  w.refresh_index();
  // The orders city: gang 0's second squad recruits instead of kidnapping,
  // and gang 1's second squad assaults a policeman before its kill.
  const std::vector<ViolentQueue> queues =
      street_orders ? std::vector<ViolentQueue>{{0, 0, {ORDER_BOMB, ORDER_SMASH, ORDER_TORCH}},
                                                {0, 1, {ORDER_RECRUIT}},
                                                {1, 0, {ORDER_RAID, ORDER_GUARD_BUSINESS}},
                                                {1, 1, {ORDER_ASSAULT, ORDER_KILL}}}
                    : std::vector<ViolentQueue>{{0, 0, {ORDER_BOMB, ORDER_SMASH, ORDER_TORCH}},
                                                {0, 1, {ORDER_KIDNAP, ORDER_TAIL}},
                                                {1, 0, {ORDER_RAID, ORDER_GUARD_BUSINESS}},
                                                {1, 1, {ORDER_BUY, ORDER_ASSAULT, ORDER_KILL}}};
  std::uint16_t serial = VIOLENT_SERIAL;
  for (const ViolentQueue& q : queues) {
    const ObjId gang = *w.lookup(lay.gang_ids[q.slot]);
    const ObjId squad = *w.lookup(lay.squads[q.slot][q.lt]);
    const ObjId lt = w.obj(squad).owner->id;
    const std::size_t rival = 1 - q.slot;
    const ObjId rival_gang = *w.lookup(lay.gang_ids[rival]);
    // The flags a squad leader is made with: he leads his men through the ticks.
    sim::gangs::actions::copy_flags64(w, squad);
    std::size_t person = 0;
    for (const std::uint8_t type : q.types) {
      std::optional<oi::Target> target;
      std::optional<ObjId> followed;
      if (type == ORDER_TAIL) {
        followed = std::get<oi::Person>(rival_person(w, gang, rival_gang, ORDER_KIDNAP, person)).id;
        ++person;
      } else if (street_orders && type == ORDER_ASSAULT) {
        target = oi::Person{free_policeman(w)};
      } else if (type == ORDER_RECRUIT) {
        const Block b = recruit_block(lay);
        target = oi::Block{static_cast<std::uint8_t>(b.x), static_cast<std::uint8_t>(b.y)};
      } else if (oi::target_class(type) == 2) {
        target = rival_person(w, gang, rival_gang, type, person);
        ++person;
      } else {
        // Bomb and raid the rival's first business, smash his illegal one,
        // torch his second and try to buy it (he holds it: the buy is
        // refused); guard one's own second.
        const bool own = type == ORDER_GUARD_BUSINESS;
        const std::size_t owner = own ? q.slot : rival;
        const bool legal = type != ORDER_SMASH;
        const Block b = legal ? lay.legal[2 * owner + (type == ORDER_TORCH || type == ORDER_BUY || own ? 1 : 0)] : lay.illegal[owner];
        const auto [x, y] = business_tile(b, legal);
        target = oi::target_at(w, gang, type, x, y, false, 0);
        if (!target) base::fatal(base::cat("violent city: no building at ", x, ",", y));
      }
      const auto card = oi::card_in(static_cast<std::uint32_t>(w.city_width()), static_cast<std::uint32_t>(w.city_height()),
                                    type, target, 0, 0, SQUAD_MEMBERS + 1, fl::PRIORITY);
      // The plan store turns the card into its head; the squad queues a copy
      // and the plan goes again, the plan-id counter with it.
      const auto next_id = sim::plans::store::next_plan_id(w);
      const auto added = sim::plans::store::add_plan(w, lt, card, serial);
      const auto head = sim::plans::store::t1f(w, lt).plans_a.at(added.index).head;
      sim::plans::store::remove_plan(w, lt, added.id);
      sim::plans::store::set_next_plan_id(w, next_id.value_or(0));
      if (card.target_person) followed = card.target_person;
      if (!sim::orders::order_run::queue_order(w, gang, squad, head, followed.has_value(), followed, serial))
        base::fatal(base::cat("violent city: order ", type, " not queued"));
    }
    sim::orders::order_run::queue_order(w, gang, squad, sim::orders::order_run::return_order(w, lt, serial), false,
                                        std::nullopt, serial);
  }
  // The order serial a load reads back from the queues.
  w.order_serial = sim::lifecycle::last_order_id(w);
}

// Each human gang's lawyer and accountant, standing at its headquarters.
void staff(fs::Save& s, const Plot& plot, Ids& ids, const Layout& lay) {
  auto all = gangs_of(s.objects);
  for (std::uint32_t slot = 0; slot < HUMAN_GANGS; ++slot) {
    auto& g = all[slot]->gang;
    p::Type1A accountant;
    gang_person(accountant.base, KIND_T1A, slot, plot.pavement(lay.hq[slot], 2, 1), ids.take(), 40 + slot);
    p::Type1B lawyer;
    gang_person(lawyer.base, KIND_T1B, slot, plot.pavement(lay.hq[slot], 3, 1), ids.take(), 42 + slot);
    g.t1a = std::move(accountant);
    g.t1b = std::move(lawyer);
    g.size += 2;
  }
  // A city person a gang can bribe, in the street beside gang 0's home.
  p::Type18 official;
  place(official.base, KIND_T18, plot.pavement(lay.hq[0], 4, 0), ids.take());
  official.grid_78 = grid(0, 0);
  s.objects.chunk5.residents.push_back(ch::Resident(std::move(official)));
}

// A business record past the record classes with the figures of record
// `like`; its number.
std::uint8_t own_record(fs::economy::Economy& e, std::size_t like) {
  auto b = e.businesses.at(like);
  const std::size_t n = e.businesses.size();
  if (b.name.has_value()) {
    std::u32string name = U"Synthetic business ";
    for (const char c : std::to_string(n)) name += static_cast<char32_t>(c);
    b.name = fs::objects::chunks::Str8::from_text(name);
  }
  e.businesses.push_back(std::move(b));
  e.business_types = static_cast<std::uint32_t>(e.businesses.size());
  return static_cast<std::uint8_t>(n);
}

// The computer gangs of the computer cities: every slot but the human
// ones gets a goal tree rooted at the winning goal (serial 1, as a new gang
// gets it), twelve hoods, stocks of weapons and explosives, a personality,
// an accountant and a lawyer among its candidates; and near its home what
// a gang of a started game has about it: a free legal business on the next
// block of houses, a free shop in its home block, and on
// the block after that an empty lot of its own (the block's centre, shut,
// and the house beside it, handed out with the tiles).
void computer_gangs(fs::Save& s, Plot& plot, Ids& ids, Layout& lay, std::uint32_t slots) {
  auto all = gangs_of(s.objects);
  for (std::uint32_t slot = HUMAN_GANGS; slot < std::min<std::size_t>(all.size(), slots); ++slot) {
    auto& g = all[slot]->gang;
    new_gang_tree(g);
    for (std::uint32_t k = HOODS_PER_GANG; k < AI_HOODS; ++k)
      g.hoods_a.push_back(hood(slot, plot.pavement(lay.hq[slot], k + 1, 0), ids.take(), slot * 16 + k));
    g.size = 1 + AI_HOODS;
    g.cash = 80000;
    g.allowance = 20000;
    g.stock_weapon10 = 2;
    g.stock_weapon9 = 3;
    g.stock_weapon2 = 4;
    g.stock_weapon1 = 6;
    g.stock_weapon3 = 2;
    g.stock_explosives = 5;
    g.personality = {3, 10, static_cast<std::uint8_t>(slot % 4), 0, 140, 16, static_cast<std::uint8_t>(slot % 3)};
    p::Type1B lawyer;
    gang_person(lawyer.base, KIND_T1B, FREE_SLOT, plot.pavement(lay.hq[slot], 1, 1), ids.take(), 50 + slot);
    p::Type1A accountant;
    gang_person(accountant.base, KIND_T1A, slot, plot.pavement(lay.hq[slot], 2, 1), ids.take(), 60 + slot);
    g.any.v.push_back(p::AnyHood(std::move(lawyer)));
    g.t1a = std::move(accountant);
    g.size += 1;
    const Block home = lay.hq[slot];
    legal_business(s, plot.take(home.x + 1, home.y, false), static_cast<std::uint8_t>(70 + slot));
    // The boss, a gangster of the gang's own, runs a business of the gang
    // west of home, posted there, as a new city's boss runs the business
    // of his headquarters: the gang's weekly takings.
    // Its record is one of its own past the record classes, as a new city's
    // headquarters business is: no lot the running city builds takes it,
    // so its takings are not shared with them.
    const Block run = plot.take(home.x - 1, home.y, false);
    legal_business(s, run, own_record(s.game.economy, 80 + slot));
    s.game.city.blocks.get_mut(std::size_t{run.y} * s.game.city.width + run.x)->land_value = BOSS_LAND_VALUE;
    // A shop of the home block that the gang does not hold: a block holds
    // more than the one business, so the gang does not hold most of the
    // businesses of its blocks and looks for more beside them.
    legal_business(s, home, static_cast<std::uint8_t>(90 + slot), SECOND_BUSINESS_TILE);
    const std::int32_t x = static_cast<std::int32_t>(5 * run.x + BUSINESS_TILE % 5);
    const std::int32_t y = static_cast<std::int32_t>(5 * run.y + BUSINESS_TILE / 5);
    p::Type1C boss;
    const std::uint32_t boss_id = ids.take();
    gang_person(boss.base.base, KIND_T1C, slot, {at(x, y, 48, 48), 0}, boss_id, 90 + slot);
    for (std::size_t k = 0; k < boss.base.skills.size(); ++k) boss.base.skills[k] = static_cast<std::uint8_t>(40 + 3 * k);
    boss.squad_flags |= 1;
    g.t1c.push_back(std::move(boss));
    g.size += 1;
    lay.bosses.push_back({slot, run, boss_id});
    lay.lots.emplace_back(slot, plot.take(home.x, home.y + 1, false));
  }
}

// The computer gangs' empty lots: the centre of the block held by the gang
// and shut, and the house east of it held by the gang; the businesses their
// bosses run, held by the gang under its boss.
void empty_lots(fs::Save& s, const Layout& lay) {
  for (const auto& boss : lay.bosses)
    hold(s, lay, boss.business, BUSINESS_TILE, Holder{boss.id, boss.slot, std::nullopt});
  auto& c = s.game.city;
  for (const auto& [slot, b] : lay.lots) {
    for (const std::uint32_t t : {12u, 13u}) hold(s, lay, b, t, Holder{lay.gang_ids[slot], slot, std::nullopt});
    std::visit(
        [](auto& body) {
          if constexpr (requires { body.building; }) body.building.bits_28 |= 0x10;
        },
        c.blocks.get_mut(b.y * c.width + b.x)->tiles[12].body);
  }
}

// With `people_extras`: a car in gang 0's stock and three candidates of
// its, a hood, an accountant and a lawyer, standing by its headquarters.
void people_extras(fs::Save& s, const Plot& plot, Ids& ids, const Layout& lay) {
  auto all = gangs_of(s.objects);
  if (all.empty() || lay.hq.empty()) return;
  auto& g = all[0]->gang;
  const auto by = [&](std::uint32_t k) { return plot.pavement(lay.hq[0], 3 + k, 1); };
  g.vehicles.push_back(v::RoadVehicle(parked_car(by(0).first, ids.take())));
  g.any.v.push_back(p::AnyHood(hood(FREE_SLOT, by(1), ids.take(), 70)));
  p::Type1A accountant;
  gang_person(accountant.base, KIND_T1A, FREE_SLOT, by(2), ids.take(), 71);
  g.any.v.push_back(p::AnyHood(std::move(accountant)));
  p::Type1B lawyer;
  gang_person(lawyer.base, KIND_T1B, FREE_SLOT, by(3), ids.take(), 72);
  g.any.v.push_back(p::AnyHood(std::move(lawyer)));
}

// The business orders of the human gangs' lieutenants, with the men and
// money of each card and the gang slot that gives it; each goes to the
// first lieutenant of the gang whose plan checks take it.
struct Business {
  std::uint8_t kind, men;
  std::int32_t money;
  std::uint32_t slot;
};
constexpr std::array<Business, 9> BUSINESS = {{
    {7, 1, 0, 0},     // collect protection
    {18, 1, 0, 0},    // extort
    {15, 1, 0, 0},    // recruit
    {17, 1, 500, 0},  // bribe
    {8, 1, 400, 0},   // donate
    {19, 1, 0, 1},    // intimidate
    {12, 1, 0, 1},    // explore
    {9, 1, 2000, 1},  // set up a business
    {2, 1, 0, 1},     // own a business
}};
// The lawyers' jobs by crime type, in the order given; the week start keeps
// the last of the going-straight pair (39, 42) and of the office pair
// (40, 43), so that the two lawyers queue all six types between them.
constexpr std::array<std::array<std::uint8_t, 6>, HUMAN_GANGS> LAWYER_JOBS = {{
    {26, 27, 28, 25, 30, 29},  // 38, 39, 40, 41, 42, 43
    {26, 30, 29, 25, 27, 28},  // 38, 42, 43, 41, 39, 40
}};
constexpr std::int32_t LAWYER_MONEY = 1000;
// Orders given with reports on: their starts and ends go to the gang's log.
constexpr std::uint16_t REPORTED = sim::world::order_flags::PRIORITY;

// The order to the first lieutenant whose plan checks take it, on the first
// of its targets nearest the gang they take.
formats::Result<void> give_business(World& w, ObjId gang, const std::vector<ObjId>& lts, const Business& b,
                                    std::uint16_t& serial) {
  namespace oi = sim::orders::order_issue;
  auto targets = oi::candidates(w, gang, b.kind, 60);
  std::vector<std::optional<oi::Target>> tries(targets.begin(), targets.end());
  if (oi::target_class(b.kind) == 0) tries.emplace_back();
  for (ObjId lt : lts)
    for (const auto& target : tries) {
      auto c = oi::card_in(w.game.city.width, w.game.city.height, b.kind, target, 0, b.money, b.men, REPORTED);
      auto given = oi::give_order(w, gang, lt, c, serial);
      // An area too large for the week is given again as the smaller area offered.
      if (auto* r = std::get_if<oi::Reduced>(&given)) {
        c.area = r->area;
        given = oi::give_order(w, gang, lt, c, serial);
      }
      if (std::holds_alternative<oi::Accepted>(given)) return {};
    }
  return std::unexpected(formats::Error::invalid(base::cat("staff city: no order of crime type ", int(b.kind),
                                                           " passes its checks")));
}

// The lawyers' bribe job goes to the first judge, met at his chambers: the
// building tile behind his place on the pavement becomes his home tile, as
// an official is met only on a building tile.
formats::Result<ObjId> judge_in_chambers(World& w) {
  const auto error = std::unexpected(formats::Error::invalid("staff city: no judge beside a building"));
  ObjId id = 0;
  while (id < w.objects.size() && (w.obj(id).cls != Class::Judge || w.is_dead(id))) ++id;
  auto* a = id < w.objects.size() ? w.obj_mut(id).data.actor() : nullptr;
  if (!a || a->spot_y == 0) return error;
  const std::uint32_t x = a->spot_x, y = a->spot_y - 1u;
  const auto* block = w.game.city.blocks.get(std::size_t{y / 5} * w.game.city.width + x / 5);
  const std::uint8_t kind = block ? block->tiles[y % 5 * 5 + x % 5].kind : 0;
  if (kind < 1 || kind > 10) return error;
  a->spot_y = static_cast<std::uint16_t>(y);
  return id;
}

// The gangs' views of each other as a new city starts them, the first
// HUMAN_GANGS slots the players' and the others the computer's; with `war`,
// the two human gangs then offer each other war, the offer that each one's
// weekly turn makes its stance, and stand at war already. Which slots the
// computer plays is stored apart from the views and is left as it is.
void start_attitudes(World& w, bool war) {
  std::array<bool, 8> computer{};
  for (std::size_t s = HUMAN_GANGS; s < computer.size(); ++s) computer[s] = true;
  const auto flags = w.computer_gangs;
  sim::gangs::attitudes::init_attitudes(
      w, std::span<const bool>(computer.data(), std::min(w.gang_count(), computer.size())));
  w.computer_gangs = flags;
  if (!war) return;
  for (std::uint32_t slot = 0; slot < HUMAN_GANGS; ++slot) {
    auto& g = *w.obj_mut(w.gang_slots.at(slot).gang).data.get<Class::Gang>();
    g.stance[1 - slot] = g.diplomacy_offer[1 - slot] = AT_WAR;
    g.stance_weight[1 - slot] = static_cast<std::uint8_t>(AT_WAR * 5 + 2);
  }
}

// What a started game has about the computer gangs of the computer cities
// besides their people and lots: a mayoral race under way, as the mayor's
// week starts one, and the FBI's first suspicion of each computer gang.
constexpr std::uint8_t FIRST_SUSPICION = 10;
formats::Result<void> computer_start(World& w, std::uint32_t slots) {
  // The race as its start leaves it: the mayor and a judge standing, the
  // judge marked a candidate, its first week not yet counted.
  std::optional<ObjId> mayor, judge;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    if (w.obj(id).cls == Class::Judge && !judge) judge = id;
    if (w.obj(id).cls == Class::Mayor && !mayor) mayor = id;
  }
  if (!mayor || !judge) return std::unexpected(formats::Error::invalid("computer city: no mayor and judge"));
  w.obj_mut(*judge).data.get<Class::Judge>()->candidate = 1;
  namespace ew = sim::law::election_week;
  ew::RaceState race;
  race.slots = {mayor, judge, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  race.flag_bit = true;
  race.week = 1;
  race.count = 2;
  ew::store(w, race);
  auto* fbi = w.lists.fbi ? w.obj_mut(*w.lists.fbi).data.get<Class::FbiHead>() : nullptr;
  if (!fbi) return std::unexpected(formats::Error::invalid("computer city: no FBI"));
  for (std::size_t slot = HUMAN_GANGS; slot < std::min<std::size_t>(w.gang_slots.size(), slots) && 4 * slot < fbi->gang_suspicion.v.size(); ++slot)
    fbi->gang_suspicion.v[4 * slot] = FIRST_SUSPICION;
  return {};
}

// The installation's crime table: the week start's time shares of the
// lawyers' jobs and the plans' dwell times come from it, as they do when
// the program runs the week.
formats::Result<std::vector<formats::tables::crime::CrimeType>> install_crime_types() {
  for (const TableFile& t : table_files())
    if (t.name == "Data\\crime.txt")
      return formats::tables::crime::CrimeType::parse_all(
          std::span(reinterpret_cast<const std::uint8_t*>(t.text.data()), t.text.size()));
  return std::unexpected(formats::Error::invalid("staff city: the installation has no crime table"));
}

// The human gangs' business plans, lawyer jobs and audits given as the
// organiser gives them, then each human gang's week start, which turns
// them into queued orders.
formats::Result<void> staff_week(World& w, const Layout& lay, bool idle_lawyer) {
  namespace oi = sim::orders::order_issue;
  TRY(const ObjId judge, judge_in_chambers(w));
  for (std::uint32_t slot = 0; slot < HUMAN_GANGS; ++slot) {
    const ObjId gang = w.gang_slots.at(slot).gang;
    const auto list = w.obj(gang).child_list("t1f_a");
    const std::vector<ObjId> lts(list.begin(), list.end());
    std::uint16_t serial = w.order_serial;
    // The lieutenants hold business orders alone.
    for (ObjId lt : lts) {
      std::vector<std::int32_t> ids;
      for (const auto& pl : sim::plans::store::t1f(w, lt).plans_a) ids.push_back(static_cast<std::int32_t>(pl.plan_id));
      for (std::int32_t id : ids) sim::plans::store::remove_plan(w, lt, id);
    }
    for (const Business& b : BUSINESS)
      if (b.slot == slot) TRY_VOID(give_business(w, gang, lts, b, serial));
    const auto lawyers = w.obj(gang).child_list("t1b");
    const auto accountants = w.obj(gang).child_list("t1a");
    if (lawyers.empty() || accountants.empty()) return std::unexpected(formats::Error::invalid("staff city: no staff"));
    const ObjId lawyer = lawyers.front();
    // The police's own squads patrol around the station: employ them there.
    formats::save::objects::BitGrid area = grid(5 * w.game.city.width, 5 * w.game.city.height);
    if (lay.station)
      for (std::uint32_t y = 5 * lay.station->y - 5; y < 5 * lay.station->y + 10; ++y)
        for (std::uint32_t x = 5 * lay.station->x - 5; x < 5 * lay.station->x + 10; ++x) sim::world::gset(area, x, y);
    // The idle lawyer is clever enough to win over an official who neither
    // hates nor fears the gang.
    if (idle_lawyer && slot == 0)
      if (auto* h = w.obj_mut(lawyer).data.part<formats::save::objects::person::HoodBase>()) h->intelligence = 90;
    for (std::uint8_t crime : LAWYER_JOBS[slot]) {
      if (idle_lawyer && slot == 0) break;
      const auto head = oi::lawyer_head(w, crime, LAWYER_MONEY, area, REPORTED, serial);
      std::optional<ObjId> target;
      if (crime == 25) target = judge;
      oi::lawyer_give(w, lawyer, head, target.has_value(), target);
    }
    // The audit of the first lieutenant's squad, at home in the legal
    // business it holds.
    const auto squads = w.obj(lts.front()).child_list("type1c");
    if (squads.empty()) return std::unexpected(formats::Error::invalid("staff city: no squad to audit"));
    oi::issue_audit(w, accountants.front(), squads.front(), REPORTED, serial);
    w.order_serial = serial;
    sim::ai::human_turn::human_turn(w, slot);
  }
  return {};
}

// What `law_extras` adds to the staff city's world after its week start.
formats::Result<void> law_extras(World& w) {
  const auto error = [](const char* what) { return std::unexpected(formats::Error::invalid(base::cat("law extras: ", what))); };
  const ObjId gang = w.gang_slots.at(0).gang;
  const auto lawyers = w.obj(gang).child_list("t1b");
  const auto hoods = w.obj(gang).child_list("hoods_a");
  if (lawyers.empty() || hoods.empty()) return error("gang 0 has no lawyer or hood");
  std::vector<ObjId> judges;
  std::optional<ObjId> mayor;
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    if (w.obj(id).cls == Class::Judge) judges.push_back(id);
    if (w.obj(id).cls == Class::Mayor && !mayor) mayor = id;
  }
  if (judges.size() < 2 || !mayor) return error("no mayor and two judges");
  // The first judge is the lawyers' bribe job's; the second is paid already.
  sim::orders::lawyer::add_bribe(w, lawyers.front(), 0, judges[1]);
  if (!w.lists.police) return error("no police");
  const auto events = w.obj(*w.lists.police).child_list("events");
  if (events.empty()) return error("no police event");
  sim::law::police_week::event_add_perp(w, events.front(), hoods.front());
  if (const auto e = sim::law::court_week::case_event(w, 0)) sim::law::police_week::event_add_perp(w, *e, hoods.front());
  // The first informer has tipped the police off about gang 0.
  for (ObjId id = 0; id < w.objects.size(); ++id)
    if (w.obj(id).cls == Class::Informer && !w.is_dead(id)) {
      auto* a = w.obj_mut(id).data.actor();
      if (!a || a->bits_24.v.size() < 9) return error("an informer without his gang bits");
      a->bits_24.v[8] |= 1;
      break;
    }
  namespace ew = sim::law::election_week;
  ew::RaceState race;
  race.slots = {mayor, judges[0], gang, w.gang_slots.at(1).gang, std::nullopt, std::nullopt};
  race.shares = {40, 25, 20, 15, 0, 0};
  race.week = 2;
  race.count = 4;
  ew::store(w, race);
  // Last week's report: gang 0's first bribe and extortion orders (a
  // member's current or queued order, else a lieutenant's plan of the
  // week), each filed as a result by the member who holds it, with the
  // order's target object where it has one.
  namespace rec = formats::save::objects::person;
  const auto file = [&](ObjId by, const rec::RouteHead& head, std::string_view field, std::uint32_t index) {
    namespace rp = formats::save::report;
    const auto& o = w.obj(by);
    const auto* a = o.data.actor();
    rp::WithObject r;
    r.object = sim::combat::gangster_die::report_object(head);
    if (head.order_type < w.tables.crime_types.size()) r.object.b_13 = w.tables.crime_types[head.order_type].byte7;
    r.value = 2;
    r.pos_a = sim::combat::death_report::low_byte_if_negative(a->base.pos.x);
    r.pos_b = sim::combat::death_report::low_byte_if_negative(a->base.pos.y);
    const auto at = static_cast<std::uint32_t>(w.game.report.entries.size());
    for (const auto& l : o.links)
      if (l.field == field && l.at[0] == index && l.target.to()) {
        w.game_links.push(sim::world::object::Link{"report.object", {at, 0, 0}, sim::world::object::To{*l.target.to()}});
        break;
      }
    w.game.report.entries.push_back(rp::Entry{0, a->game_id, std::move(r)});
  };
  for (std::uint8_t crime : {std::uint8_t{17}, std::uint8_t{18}}) {
    bool filed = false;
    for (ObjId id = 0; !filed && id < w.objects.size(); ++id) {
      const auto& o = w.obj(id);
      const auto* hb = o.data.part<rec::HoodBase>();
      const auto* p = o.data.part<rec::Person>();
      if (w.is_dead(id) || !hb || !p || !o.data.actor() || (hb->flags & 0x1F) != 0) continue;
      if (p->route && p->route->head.order_type == crime) {
        file(id, p->route->head, "route.+0x1C", 0);
        filed = true;
      }
      for (std::size_t i = 0; !filed && i < hb->routes.size(); ++i)
        if (hb->routes[i].head.order_type == crime) {
          file(id, hb->routes[i].head, "routes_88.+0x1C", static_cast<std::uint32_t>(i));
          filed = true;
        }
    }
    for (ObjId lt : w.obj(gang).child_list("t1f_a")) {
      const auto& plans = sim::plans::store::t1f(w, lt).plans_b;
      for (std::size_t j = 0; !filed && w.obj(lt).data.actor() && j < plans.size(); ++j)
        if (plans[j].head.order_type == crime) {
          file(lt, plans[j].head, "plans_b.head", static_cast<std::uint32_t>(j));
          filed = true;
        }
    }
    if (!filed) return error(base::cat("no order of crime type ", int(crime)).c_str());
  }
  return {};
}

}  // namespace

// Each legal record's lots held, 64 for every business of it in the city,
// as a new city counts them: a kind's takings are shared among its lots.
void lots_held(fs::Save& s) {
  auto& records = s.game.economy.businesses;
  for (auto& r : records) r.held = 0;
  for (const auto& block : s.game.city.blocks)
    for (const auto& t : block.tiles) {
      if (t.a != -1) continue;
      const fs::city::Kind3* k = nullptr;
      if (const auto* b = std::get_if<fs::city::body::Kind3>(&t.body)) k = &b->k3;
      if (const auto* b = std::get_if<fs::city::body::Kind9>(&t.body)) k = &b->k3;
      if (k && k->business < records.size()) records[k->business].held += 64;
    }
}

formats::Result<fs::Save> make_city(const CitySpec& spec) {
  StreetSpec street;
  switch (spec.size) {
    case CitySize::S40x32:
      street.save = SaveSpec{4, 40, 32, true, spec.seed, false};
      street.population = POPULATION_40;
      break;
    case CitySize::S80x64:
      street.save = SaveSpec{8, 80, 64, true, spec.seed, false};
      street.population = POPULATION_80;
      break;
    case CitySize::S100x100:
      street.save = SaveSpec{8, 100, 100, true, spec.seed, false};
      street.population = POPULATION_100;
      break;
  }
  Ids ids;
  Layout lay;
  street.population.running = spec.running_traffic;
  TRY(auto save, make_save_with(street.save, [&](fs::Save& s) {
        street_grid(s);
        street_population(s, street.population, spec.seed);
        tile_kinds(s);
        // No week has been played yet: no report, no markers, no court cases.
        s.game.report.entries.clear();
        s.game.chunk16.cases.clear();
        s.game.chunk19 = {};
        s.game.chunk20 = {};
        s.game.chunk21.clear();
        for (auto& block : s.game.city.blocks.iter_mut()) sim::lifecycle::save_out::write_tile_headers(block);
        Plot plot(s.game);
        gangs(s, plot, ids, lay);
        if (spec.level != CityLevel::Bare) lieutenants(s, plot, ids, lay, spec.buy_orders, spec.rivals_meet, spec.violent_orders);
        if (spec.level == CityLevel::Full) law(s, plot, ids, lay, spec.police_patrol, spec.street_orders);
        if (spec.staff_jobs) staff(s, plot, ids, lay);
        if (spec.computer_gangs) computer_gangs(s, plot, ids, lay, spec.computer_slots);
        if (spec.people_extras) people_extras(s, plot, ids, lay);
        lots_held(s);
      }));
  link_people(save.refs, lay, spec.rivals_meet, spec.violent_orders, spec.street_orders);
  hand_out_tiles(save, lay, spec.violent_orders);
  if (spec.own_lots) own_lots(save, lay);
  empty_lots(save, lay);
  // Once through a load and the save-out, so that the city is in the form
  // a save writes.
  auto raw = save.raw;
  TRY(auto world, sim::lifecycle::from_save(std::move(save), {}));
  start_attitudes(world, spec.rivals_meet || spec.violent_orders);
  if (spec.computer_gangs) TRY_VOID(computer_start(world, spec.computer_slots));
  if (spec.bribed_police) bribe_police(world);
  if (spec.violent_orders) violent_orders(world, lay, spec.street_orders);
  if (spec.staff_jobs) {
    const auto rng = world.rng.state;
    TRY(world.tables.crime_types, install_crime_types());
    TRY_VOID(staff_week(world, lay, spec.idle_lawyer));
    // What a load makes of the week start: the serial taken back from the
    // last route and the lieutenants' slot words cleared, so that a load and
    // save write the city again unchanged; the generator as the other cities
    // leave it (a save stores its next draw, which the load takes back).
    world.rng.state = rng;
    world.order_serial = sim::lifecycle::last_order_id(world);
    sim::lifecycle::lieutenant_slots_after_load(world);
    if (spec.law_extras) TRY_VOID(law_extras(world));
  }
  return sim::lifecycle::save_out::to_save(world, std::move(raw));
}

std::vector<std::uint8_t> computer_flags(const CitySpec& spec) {
  const std::uint32_t slots = spec.size == CitySize::S40x32 ? 4 : 8;
  std::vector<std::uint8_t> flags(slots, 0);
  const std::uint32_t played = spec.computer_gangs ? std::min(slots, spec.computer_slots) : slots;
  if (spec.ai_switch || spec.computer_gangs)
    for (std::uint32_t s = HUMAN_GANGS; s < played; ++s) flags[s] = 1;
  return flags;
}

std::vector<std::uint8_t> city_ext(const CitySpec& spec) {
  const auto flags = computer_flags(spec);
  auto out = sim::core::ext_records::record(sim::ai::computer_flags::TAG, flags);
  if (spec.merger_offer) {
    // The merger's own record, as a save of a game with this offer pending writes it.
    World w;
    w.week_state.merger_on = true;
    w.week_state.pending_offer = sim::world::MergerOffer{MERGER_VICTIM, MERGER_BUYER, MERGER_PRICE};
    if (const auto r = sim::gangs::gang_merger::fan_records(w)) out.insert(out.end(), r->begin(), r->end());
  }
  return out;
}

}  // namespace synth
