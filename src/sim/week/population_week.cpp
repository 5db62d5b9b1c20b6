/*
 * Tops up the city's hoods, accountants and lawyers each week. open_run gathers what the draws
 * need and fails before anything changes; top_up_pool then refills the free hoods, and scan_sites
 * walks the business tiles, letting some residents go and filling gaps by reuse or creation. A new
 * person goes through hood_init, which draws the values, and store, which writes them over a
 * template person's data. The steps share the world's one random stream, so the order and number
 * of draws are part of the result. The kit is written back at the end, also after an error.
 */
#include "sim/week/population_week.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "base/fatal.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/hoods.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/core/rng.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/map_size.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/people/birds.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::week::population_week {

namespace {

// draw mod n as a signed remainder; 0 for n = 0.
std::int64_t rem(std::uint32_t draw, std::int32_t n) { return n == 0 ? 0 : std::int64_t{draw} % n; }

std::uint8_t byte_of(std::uint64_t word, std::uint32_t k) { return static_cast<std::uint8_t>(word >> (8 * k)); }
std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// Hostility fills bytes 0 to 3 and fear bytes 4 to 7, slot 0 lowest: hostility {1, 2, 3, 4} gives
// the low word 0x04030201. roll_attributes and site_week take the value apart by the same layout.
Attributes pack(const std::array<std::uint8_t, 4>& hostility, const std::array<std::uint8_t, 4>& fear) {
  Attributes out = 0;
  for (std::uint32_t k = 0; k < 4; ++k)
    out |= Attributes{hostility[k]} << (8 * k) | Attributes{fear[k]} << (32 + 8 * k);
  return out;
}

}  // namespace

// An owner's values are used as they are, without a draw; with `fix` off the owner's hostility
// fills the fear half as well. Without an owner there are eight draws, hostility before fear for
// each slot, and a range of 0 still uses up its draw.
Attributes attribute_bases_with(core::rng::GameRng& rng, std::optional<Owner> owner, std::int32_t hb, std::int32_t hr,
                                std::int32_t fb, std::int32_t fr, bool fix) {
  if (owner) return Attributes{owner->hostility} | Attributes{fix ? owner->fear : owner->hostility} << 32;
  std::array<std::uint8_t, 4> hostility{}, fear{};
  for (std::uint32_t k = 0; k < 4; ++k) {
    hostility[k] = static_cast<std::uint8_t>(hb + rem(rng.next(), hr));
    fear[k] = static_cast<std::uint8_t>(fb + rem(rng.next(), fr));
  }
  return pack(hostility, fear);
}

// Passes the one word as both hostility and fear, so `fix` makes no difference here.
Attributes attribute_bases(core::rng::GameRng& rng, std::optional<std::uint32_t> owner, std::int32_t hb,
                           std::int32_t hr, std::int32_t fb, std::int32_t fr) {
  std::optional<Owner> o;
  if (owner) o = Owner{*owner, *owner};
  return attribute_bases_with(rng, o, hb, hr, fb, fr, false);
}

Attributes roll_attributes(core::rng::GameRng& rng, Attributes bases) {
  std::array<std::uint8_t, 4> hostility{}, fear{};
  for (std::uint32_t k = 0; k < 4; ++k) {
    // Each value moves by -8 to +7. Hostility keeps the low eight bits while fear is held to 0 to
    // 255: with a base of 3 and a draw of 0 they become 251 and 0.
    const std::int64_t j = rng.next() % 16;
    hostility[k] = static_cast<std::uint8_t>(byte_of(bases, k) + j - 8);
    const std::int64_t j2 = rng.next() % 16;
    fear[k] = clamp_byte(std::int64_t{byte_of(bases, 4 + k)} + j2 - 8);
  }
  return pack(hostility, fear);
}

JunctionPlace place_junction_in(std::uint32_t width, std::uint32_t height, core::rng::GameRng& rng) {
  // The flock's new start is the same placement.
  people::birds::Flock f;
  // The result below reads both followers, so both must exist before the flock is placed.
  f.follower_1.emplace();
  f.follower_2.emplace();
  const auto blocks = [](std::uint32_t n) { return static_cast<std::int32_t>(std::min<std::uint32_t>(n, 1u << 24)); };
  people::birds::respawn_in(blocks(width), blocks(height), f, rng);
  return {f.dx,
          f.dy,
          static_cast<std::uint16_t>(f.leader.x),
          static_cast<std::uint16_t>(f.leader.y),
          f.follower_1->sx,
          f.follower_1->sy,
          f.follower_2->sx,
          f.follower_2->sy};
}

JunctionPlace place_junction(core::rng::GameRng& rng) { return place_junction_in(40, 32, rng); }

// Gradual mode spreads the missing over several calls. From n = 1 with pending 0, the first call
// sets pending to 2 and returns 0; step 2 returns 1 and leaves 1 pending; with n now 2, step 4
// returns the last one. Direct mode returns the whole gap at once, never below 0.
std::int32_t type24_week(std::int64_t n, bool gradual, std::int32_t& pending, std::int32_t& step) {
  if (n == 3) return 0;
  constexpr std::int64_t LIMIT = std::int64_t{1} << 30;
  // Clamping n first keeps 3 - n within 32 bits.
  const auto deficit = static_cast<std::int32_t>(3 - std::clamp<std::int64_t>(n, -LIMIT, LIMIT));
  if (!gradual) return std::max(deficit, 0);
  if (pending < deficit) {
    pending = deficit;
    step = 0;
    return 0;
  }
  step += 1;
  if (step == 2 || step == 4 || step == 8) {
    pending -= 1;
    return 1;
  }
  return 0;
}

// A surplus gives 0, not a negative count: 10 wanted and 12 present make none.
std::int32_t civilians_to_create(std::int64_t wanted, std::int64_t present) {
  constexpr std::int64_t MOST = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted - present, 0, MOST));
}

}  // namespace sim::week::population_week

// ---- the weekly top-up ----

namespace sim::week::population_week {

namespace {

using world::World;
using world::object::Class;
using world::object::ObjData;
using world::object::ObjId;
namespace rec = world::object::rec;
using HoodBase = formats::save::objects::person::HoodBase;
namespace city = formats::save::city;

constexpr std::uint8_t HOODS_ROW = 4;
constexpr std::uint8_t MIXED_ROW = 5;
constexpr std::size_t POOL_SIZE = 10;
// The gang slot value of a person no gang has; it fills the low five bits of the flags.
constexpr std::uint32_t FREE = 15;
constexpr std::uint8_t STREET_KIND = 41;
constexpr std::uint8_t CENTRE = 48;

// Trace records for tests and tools, made only on request; the
// simulation never reads them back.
thread_local std::optional<std::vector<TracePoint>> TRACE;
thread_local std::optional<std::vector<NewHood>> PEOPLE;

void trace(const char* label, const core::rng::GameRng& rng) {
  if (TRACE) TRACE->emplace_back(label, rng.state);
}

// Wraps where clamp_byte stops: -6 becomes 250.
std::uint8_t low(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

bool in_classes(Class c, std::uint8_t lo, std::uint8_t hi) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= lo && n <= hi;
}
// Classes 20, 21 and 23: the records the top-up writes gang slot and home into.
bool staff_or_hood(Class c) { return c == Class::Accountant || c == Class::Lawyer || c == Class::Hood; }

// Tests the bounds first, so an id past the store is simply not a person.
bool person_like(const World& w, ObjId id) {
  if (id >= w.objects.size()) return false;
  const auto& o = w.objects[id];
  return world::object::is_actor(o.cls) && o.data.actor() != nullptr;
}

// state_of yields 0 for anyone outside classes 20 to 25, and slot 0 is not FREE, so such objects
// do not count as free.
bool is_free(const World& w, ObjId id) { return (state_of(w, id) & 31) == FREE; }

std::uint8_t site_slot(std::uint32_t flags) { return static_cast<std::uint8_t>(flags & 31); }

// The site table: resident kind, wanted count, counter, away-from-site search.
struct Site {
  std::uint8_t kind = 0;
  std::uint32_t wanted = 0;
  std::size_t counter = 0;
  bool away = false;
};

// How many residents a site should hold and how gaps are filled. Body 3 of type 67, for example,
// wants five accountants. `counter` is the index into the report's created counts: 0 accountants,
// 1 lawyers, 2 hoods. `away` picks away_reuse over plain_reuse.
std::optional<Site> site_of(std::uint8_t body, std::uint8_t type) {
  if (body == 3) switch (type) {
      case 0: return Site{ACCOUNTANT, 1, 0, false};
      case 57: return Site{HOOD, 2, 2, true};
      case 67: return Site{ACCOUNTANT, 5, 0, false};
      case 70: return Site{LAWYER, 1, 1, false};
      case 91: return Site{HOOD, 2, 2, true};
      case 124: return Site{HOOD, 5, 2, true};
      default: return std::nullopt;
    }
  if (body == 8) switch (type) {
      case 1: return Site{LAWYER, 5, 1, false};
      case 2: return Site{HOOD, 5, 2, false};
      default: return std::nullopt;
    }
  return std::nullopt;
}

// The tile at (x, y) of a block of the city, none outside.
const city::Tile* city_tile(const World& w, std::int64_t x, std::int64_t y) {
  const std::int64_t cw = w.game.city.width, ch = w.game.city.height;
  if (x < 0 || y < 0 || x >= 5 * cw || y >= 5 * ch) return nullptr;
  const auto* block = w.game.city.blocks.get(static_cast<std::size_t>(world::block_index(x, y, cw)));
  const auto j = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (!block || j >= block->tiles.size()) return nullptr;
  return &block->tiles[j];
}

// The body kind (3 or 8) and building type of a possible site tile.
std::optional<std::pair<std::uint8_t, std::uint8_t>> site_body(const city::Tile& t) {
  if (const auto* k3 = std::get_if<city::body::Kind3>(&t.body)) return std::pair<std::uint8_t, std::uint8_t>{3, k3->k3.business};
  if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body)) return std::pair<std::uint8_t, std::uint8_t>{8, k8->business};
  return std::nullopt;
}

// Must name the same bodies and types as the HOOD entries of site_of. away_reuse takes hoods whose
// home is on none of these, so a type missing here would let hoods be pulled away from sites that
// want them.
bool hood_site(const city::Tile& t) {
  const auto b = site_body(t);
  if (!b) return false;
  if (b->first == 3) return b->second == 57 || b->second == 91 || b->second == 124;
  return b->second == 2;
}

// Byte arithmetic of the attitude towards gang k.
void attitudes(NewHood& p, const people::person::PersonWorld& pw, std::int32_t base) {
  // Attitude is base + hostility - fear, plus 20 outside the gang's area, cut to a byte. Base 50,
  // hostility 60 and fear 80 give 30 inside and 50 outside. A person without a position is judged
  // at (0, 0).
  const auto [x, y] = p.position.value_or(TilePos{0, 0});
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int32_t area = pw.territory().in_area(k, x, y) ? 0 : 20;
    p.attitude[k] = low(std::int64_t{base} + p.hostility[k] - p.fear[k] + area);
  }
}

// The whole world of one call: the kit and the person world over it.
struct Run {
  world::assets::PersonKit kit;
  world::assets::AssetViews views;
  world::assets::KitWorld kw;
  std::unique_ptr<people::person::KitPersons> persons;
  HoodConstants c;
  KitValues values;

  // kw is built from kit and views, so those two must stay declared before it.
  Run(world::assets::PersonKit k, world::assets::AssetViews v) : kit(std::move(k)), views(std::move(v)), kw{kit, views} {}
};

// The run's parts, or NoAssets before any draw: no assets, no kit, or data
// the person draws cannot divide by.
std::expected<std::unique_ptr<Run>, PopulationError> open_run(const World& w,
                                                               std::shared_ptr<const world::map::Map> map) {
  const PopulationError none{PopulationError::NoAssets, 0};
  if (!w.assets) return std::unexpected(none);
  auto kit = map ? sim::people::spawn::person_kit_unplaced(w) : sim::people::spawn::person_kit(w);
  if (!kit) return std::unexpected(none);
  if (map) kit->map = std::move(map);
  auto run = std::make_unique<Run>(std::move(*kit), w.assets->views());
  auto persons = people::person::KitPersons::make(run->kw);
  if (!persons) return std::unexpected(none);
  run->persons = std::move(*persons);
  const auto sized = map::map_size::constants_of_size(w);
  run->c = hood_constants(sized.get());
  const auto& k = run->kit;
  run->values.six = {k.consts_b[0], k.consts_b[1], k.consts_b[2], k.consts_b[3], k.consts_c[0], k.consts_c[1]};
  run->values.nicknames = k.asset_value;
  // These values are divisors in the person draws. Testing them here, before a draw, means a
  // refusal leaves the world and its random stream as they were.
  if (run->values.six[1] == 0 || run->values.six[3] == 0 || run->values.six[5] == 0 || run->values.nicknames == 0)
    return std::unexpected(none);
  if (people::hoods::table_fault(w.tables.character_generation)) return std::unexpected(none);
  return run;
}

// A template that fits the class a new person of the kind is stored as.
std::optional<Template> fitting_template(const World& w, std::uint8_t kind) {
  // template_of goes by the kind byte alone, while store insists on the class as well; a mismatch
  // has to stop here and not in store's fatal error.
  auto t = template_of(w, kind);
  if (!t || t->cls != class_of_kind(kind)) return std::nullopt;
  return t;
}

void set_home(rec::Actor& a, std::int16_t x, std::int16_t y) {
  a.spot_x = combat::death_report::low_byte_if_negative(x);
  a.spot_y = combat::death_report::low_byte_if_negative(y);
}

// Gang slot 15, street kind 41, at the centre of (x, y) with its home there.
void settle_at(World& w, ObjId id, std::int16_t x, std::int16_t y) {
  // Only the slot bits of the flags change. Writing the position does not file the person under
  // the tile, so the callers follow with place_on_map.
  auto& o = w.obj_mut(id);
  const bool staff = staff_or_hood(o.cls);
  if (staff)
    if (auto* h = o.data.part<HoodBase>()) h->flags = (h->flags & ~31u) | FREE;
  if (auto* c = o.data.civilian()) c->street_kind = STREET_KIND;
  if (auto* a = o.data.actor()) {
    a->base.pos = formats::save::objects::Pos{x, y, CENTRE, CENTRE};
    if (staff) set_home(*a, x, y);
  }
}

std::optional<ObjId> plain_reuse(const World& w, std::uint8_t kind) {
  for (ObjId id : w.lists.rows[MIXED_ROW]) {
    if (!person_like(w, id) || type_of(w, id) != kind) continue;
    // A person in a slot other than FREE and with bit 0x80 clear can be moved. settle_at then sets
    // FREE, so the next search in the same fill passes them over.
    const std::uint32_t flags = state_of(w, id);
    if ((flags & 0x80) == 0 && site_slot(flags) != FREE) return id;
  }
  return std::nullopt;
}

std::optional<ObjId> away_reuse(const World& w) {
  for (ObjId id : w.lists.rows[MIXED_ROW]) {
    if (!person_like(w, id) || type_of(w, id) != HOOD || (state_of(w, id) & 0x80) != 0) continue;
    const auto* a = w.objects[id].data.actor();
    // Someone whose home lies outside the city is not taken. A moved hood gets the site as home,
    // and that is a hood site, so the next search does not return them.
    const auto* home = city_tile(w, a->spot_x.v, a->spot_y.v);
    if (home && !hood_site(*home)) return id;
  }
  return std::nullopt;
}

std::optional<Owner> owner_of(const World& w, const world::fast_hash::LinkMap& links, std::size_t block,
                              std::uint8_t tile) {
  const auto it = links.find({static_cast<std::uint32_t>(block), tile});
  if (it == links.end()) return std::nullopt;
  const auto to = it->second.second.to();
  if (!to || *to >= w.objects.size()) return std::nullopt;
  // A link target without an actor part still counts as an owner, with all values 0, so no bases
  // are drawn for its tile.
  Owner o;
  if (const auto* a = w.objects[*to].data.actor())
    for (std::uint32_t k = 0; k < 4; ++k) {
      o.hostility |= std::uint32_t{a->hostility[k]} << (8 * k);
      o.fear |= std::uint32_t{a->fear[k]} << (8 * k);
    }
  return o;
}

// Phase A: free hoods for hire from the unused predefined entries.
std::optional<PopulationError> top_up_pool(World& w, Run& run, PopulationReport& report) {
  const std::size_t held = w.lists.rows[HOODS_ROW].size();
  if (held >= POOL_SIZE) return std::nullopt;
  const std::size_t n = POOL_SIZE - held;
  const auto& entries = w.tables.hoods;
  const std::size_t m = entries.size();
  auto& used = w.names_used.tail;
  for (std::size_t i = 0; i < n; ++i) {
    // Drawn before the empty-table test, so an empty table costs one draw per missing hood too.
    const std::uint32_t r = w.rng.next();
    if (m == 0) continue;
    const std::size_t s = r % m;
    std::optional<std::size_t> pick;
    // Searches round the table from the drawn entry: with m = 5 and s = 3 the order is 3, 4, 0, 1,
    // 2. An entry beyond the end of `used` is never picked.
    for (std::size_t k = 0; k < m && !pick; ++k) {
      const std::size_t p = (s + k) % m;
      if (p < used.size() && used[p] == 0) pick = p;
    }
    if (!pick) continue;
    auto t = fitting_template(w, HOOD);
    if (!t) return PopulationError{PopulationError::NoTemplate, HOOD};
    NewHood h;
    // hood_init supplies the game id and the fields a predefined entry lacks; the lines below
    // overwrite the rest.
    hood_init(h, run.persons->world(), w.tables.character_generation, run.c, run.values, HOOD, w.rng);
    const auto& e = entries[*pick];
    h.hostility = {128, 128, 128, 128};
    h.fear = {128, 128, 128, 128};
    h.loyalty = 128;
    h.skills = {e.t3, e.t4, e.t5, e.t6, e.t7, e.t8, e.t9, e.t10, e.t11, e.t12};
    h.intelligence = e.t2;
    h.nickname = e.t16;
    h.face = e.t14;
    h.face_part = e.t15;
    // The entry fills looks bits 0 to 5, 6 to 7, 8 to 10, 11 and 12 to 14. Higher bits keep what
    // hood_init drew.
    h.looks = (h.looks & ~0x7FFFu) | (e.t17 & 63u) | (e.t18 & 3u) << 6 | (e.t19 & 7u) << 8 | (e.t20 & 1u) << 11 |
              (e.t21 & 7u) << 12;
    h.extra_looks = static_cast<std::uint8_t>((h.extra_looks & 0xE0) | (e.t1 & 1) | (e.t13 & 15) << 1);
    const ObjId id = store(w, t->cls, std::move(t->record), h);
    // Comes after store, because store resets the flags to FREE alone.
    if (auto* b = w.obj_mut(id).data.part<HoodBase>()) b->flags |= 1u << 22;
    if (h.position) w.place_on_map(id);
    // Marked only once the hood exists, so a failure above leaves the entry available.
    used[*pick] = 1;
    w.list_add_unique(HOODS_ROW, id);
    w.index.dirty = true;
    ++report.pool_hoods;
  }
  return std::nullopt;
}

// One site tile: moving out, retiring, then the fill.
std::optional<PopulationError> site_week(World& w, Run& run, const Site& site, Attributes bases, std::int16_t x,
                                         std::int16_t y, PopulationReport& report) {
  const Occupants occ{w};
  for (ObjId id : occ.list(x, y)) {
    if (!in_classes(w.obj(id).cls, 20, 25) || !is_free(w, id)) continue;
    const auto& mixed = w.lists.rows[MIXED_ROW];
    if (std::find(mixed.begin(), mixed.end(), id) == mixed.end()) continue;
    // One in four leaves. The draw comes after the other tests, so people who fail them use up
    // none; moving it would shift the draws that follow.
    if (w.rng.next() % 4 != 0) continue;
    if (staff_or_hood(w.obj(id).cls)) world::set_life_state(*w.obj_mut(id).data.actor(), 1);
  }
  // `list` returns its own vector, so the loop can take people off the tile while it walks them.
  for (ObjId id : occ.list(x, y)) {
    // Also takes those whose life state was already 1 when the week began.
    if (!in_classes(w.obj(id).cls, 20, 25) || !is_free(w, id) || w.obj(id).data.life_state() != 1) continue;
    w.index.dirty = true;
    w.list_remove(MIXED_ROW, id);
    w.tile_people.leave(id);
    gangs::actions::retire(w, id);
    ++report.retired;
  }
  const auto here = occ.list(x, y);
  // Counted after the departures: with 5 wanted, 3 present and 1 retired, the loop fills 3 places.
  std::uint32_t c = residents(w, here);
  for (; c < site.wanted; ++c) {
    // Reuse comes first and draws nothing, so within the fill the random stream moves only for
    // people newly made.
    const auto found = site.away ? away_reuse(w) : plain_reuse(w, site.kind);
    if (found) {
      settle_at(w, *found, x, y);
      w.place_on_map(*found);
      trace("reuse", w.rng);
      ++report.reused;
      continue;
    }
    trace("create", w.rng);
    auto t = fitting_template(w, site.kind);
    if (!t) return PopulationError{PopulationError::NoTemplate, site.kind};
    NewHood h;
    hood_init(h, run.persons->world(), w.tables.character_generation, run.c, run.values, site.kind, w.rng);
    const ObjId id = store(w, t->cls, std::move(t->record), h);
    if (h.position) w.place_on_map(id);
    trace("init done", w.rng);
    // The site's bases replace the hostility and fear from hood_init, so the new people of one
    // site vary around common values.
    const Attributes rolled = roll_attributes(w.rng, bases);
    if (auto* a = w.obj_mut(id).data.actor()) {
      a->hostility = formats::save::objects::GangBytes{};
      a->fear = formats::save::objects::GangBytes{};
      for (std::uint32_t k = 0; k < 4; ++k) {
        a->hostility[k] = byte_of(rolled, k);
        a->fear[k] = byte_of(rolled, 4 + k);
      }
    }
    trace("attributes done", w.rng);
    settle_at(w, id, x, y);
    w.place_on_map(id);
    w.list_add_unique(MIXED_ROW, id);
    w.index.dirty = true;
    ++report.created[site.counter];
  }
  return std::nullopt;
}

std::optional<PopulationError> scan_sites(World& w, Run& run, bool fix, PopulationReport& report) {
  const auto& map = run.kit.map;
  const std::int64_t cw = w.game.city.width;
  const std::int64_t mw = std::max<std::int64_t>(map->width, 0), mh = std::max<std::int64_t>(map->height, 0);
  if (mw == 0 || mh == 0) return std::nullopt;
  const auto links = w.tile_links.link_map();
  map::behaviour::MapStreets streets(*map);
  // Only tiles with a site body take part, and the walk changes no tile.
  for (const auto& at : map::saved_tile::business_body_tiles(w)) {
    const std::int64_t x = at.x, y = at.y;
    if (x >= 5 * mw || y >= 5 * mh) continue;
    const city::Tile* tile = city_tile(w, x, y);
    if (!tile) continue;
    const auto body = site_body(*tile);
    if (!body) continue;
    const auto [kind, type] = *body;
    const auto tx = static_cast<std::int16_t>(x), ty = static_cast<std::int16_t>(y);
    // A kind 8 building can cover several tiles; only its anchor tile stands for it, else the site
    // would be handled once per tile.
    if (kind == 8 && map::path::kind8_anchor(*map, tx, ty, type) != map::path::Xy{x, y}) continue;
    if (kind == 3 && (tile->kind == 3 || tile->kind == 9) && tile->a != -1) continue;
    // Noted before the draws, so the stored state is the one this tile began with.
    report.sites.push_back({tx, ty, kind, type, w.rng.state});
    const auto block = static_cast<std::size_t>(world::block_index(x, y, cw));
    const auto owner = owner_of(w, *links, block, static_cast<std::uint8_t>(world::tile_in_block(x, y)));
    // Comes before the site_of test: a tile without an owner uses up its eight draws even when it
    // is no site, and swapping the two would change the random stream.
    const Attributes bases = attribute_bases_with(w.rng, owner, run.c.hostility_base, run.c.hostility_range,
                                                  run.c.fear_base, run.c.fear_range, fix);
    const auto site = site_of(kind, type);
    if (!site) continue;
    if (!map::behaviour::building_enterable(w.rng, streets, tx, ty)) continue;
    ++report.sites_visited;
    trace("residents", w.rng);
    if (auto err = site_week(w, run, *site, bases, tx, ty, report)) return err;
  }
  return std::nullopt;
}

}  // namespace

HoodConstants hood_constants(const formats::tables::constants::Constants& c) {
  return {c[43], c[42], c[17], c[16], c[69], c[67]};
}

world::object::Class class_of_kind(std::uint8_t kind) {
  return kind == ACCOUNTANT ? Class::Accountant : kind == LAWYER ? Class::Lawyer : Class::Hood;
}

std::optional<Template> template_of(const World& w, std::uint8_t kind) {
  const auto fits = [&](ObjId id) { return person_like(w, id) && type_of(w, id) == kind; };
  const auto take = [&](ObjId id) { return Template{w.objects[id].cls, w.objects[id].data}; };
  // Tries the two people rows first and the whole store last. With nobody of the kind anywhere
  // there is no template, and a person of that kind cannot be made.
  for (std::uint8_t row : {MIXED_ROW, HOODS_ROW})
    for (ObjId id : w.lists.rows[row])
      if (fits(id)) return take(id);
  for (ObjId id = 0; id < w.objects.size(); ++id)
    if (fits(id)) return take(id);
  return std::nullopt;
}

void hood_init(NewHood& out, const people::person::PersonWorld& pw,
               const formats::tables::hoods::CharacterGeneration& hood_types, const HoodConstants& c,
               const KitValues& kit, std::uint8_t kind, core::rng::GameRng& rng) {
  trace("create", rng);
  const auto b = people::person::hoodbase_init(pw, kind, kit.six, kit.nicknames, false, 0, rng);
  trace("hoodbase_init done", rng);
  NewHood p;
  p.game_id = b.civilian.actor.game_id;
  p.hostility = b.skills;
  p.fear = b.values;
  p.looks = b.body;
  p.face = b.face;
  p.face_part = b.face_part;
  p.look_value = b.anim;
  if (b.civilian.home) p.home = TilePos{static_cast<std::int16_t>(b.civilian.home->first),
                                        static_cast<std::int16_t>(b.civilian.home->second)};
  if (b.civilian.work) p.position = TilePos{static_cast<std::int16_t>(b.civilian.work->first),
                                            static_cast<std::int16_t>(b.civilian.work->second)};
  p.kind = kind;
  p.tick_counter = b.civilian.actor.tick_counter;
  p.extra_looks = b.look;
  p.variant = b.civilian.variant;
  p.nickname = b.pick;
  p.loyalty = b.extra;
  p.intelligence = b.last;
  const std::int32_t base = kind == HOOD ? c.hood_attitude : c.staff_attitude;
  attitudes(p, pw, base);
  // Staff are finished here. A hood goes on to draw body, abilities, variant and attributes, in
  // this order.
  if (kind == HOOD) {
    const auto [looks, v] =
        people::person::body_reroll(pw, static_cast<std::uint8_t>(p.extra_looks >> 1), p.extra_looks & 1, HOOD, rng);
    p.looks = looks;
    const auto rolled = people::hoods::roll(hood_types, std::nullopt, true, rng);
    p.intelligence = rolled.abilities.intelligence;
    p.skills = rolled.abilities.skills;
    const auto q = static_cast<std::uint8_t>(rng.next() % 3 + 1);
    p.variant = q;
    // The two low bits carry the variant, 1 to 3: v = 23 with q = 2 gives 20 + 2 = 22.
    p.look_value = static_cast<std::uint16_t>((v & ~3u) + q);
    for (std::size_t k = 0; k < 4; ++k) {
      p.hostility[k] = low(c.hostility_base + rem(rng.next(), c.hostility_range));
      p.fear[k] = clamp_byte(c.fear_base + rem(rng.next(), c.fear_range));
    }
    // Hostility and fear were redrawn, so the attitudes from above are out of date.
    attitudes(p, pw, base);
  }
  out = p;
}

ObjId store(World& w, Class cls, ObjData record, const NewHood& p) {
  if (PEOPLE) PEOPLE->push_back(p);
  // The HoodBase part is dereferenced further down, and add_object is given the class of the kind,
  // so class, kind and record have to agree.
  if (!staff_or_hood(cls) || cls != class_of_kind(p.kind) || record.cls() != cls)
    base::fatal(base::cat("population store: hood class ", static_cast<int>(cls), " for kind ", int{p.kind}));
  // The record comes in holding the template person's data; what belongs to that person alone is
  // reset from here on.
  if (auto* a = record.get<Class::Accountant>()) {
    a->tax_cut_history.fill(0);
    a->week_time = 0;
    a->tax_cut_index = 0;
    a->keeps_cut = 0;
    a->vehicle.reset();
  }
  if (auto* l = record.get<Class::Lawyer>()) {
    l->job_serial = 0;
    l->pairs.clear();
  }
  auto& hb = *record.part<HoodBase>();
  hb.flags = FREE;
  hb.turf_slot = 15;
  hb.nickname = p.nickname;
  hb.loyalty = p.loyalty;
  hb.intelligence = p.intelligence;
  hb.time_served = 0;
  hb.suspicion = 0;
  hb.wage_paid = 0;
  hb.wage_demanded = 0;
  hb.bits_a0 = 0;
  hb.routes.clear();
  auto& civ = hb.base;
  civ.seen_by_gang = formats::save::objects::GangBytes{};
  civ.street_kind = STREET_KIND;
  civ.variant = p.variant;
  auto& person = civ.base;
  person.anim = 0;
  // fresh_route runs for staff as well, who keep no route, and the serial is written back in both
  // cases.
  std::uint16_t serial = w.order_serial;
  auto route = sim::people::spawn::fresh_route(serial);
  w.order_serial = serial;
  if (cls == Class::Hood) {
    route.head.hire_kind = 16;
    route.head.f_49 = 0;
    route.head.setup_kind = 13;
    person.route = std::move(route);
  } else {
    person.route.reset();
  }
  auto& a = person.base;
  a.base.kind = p.kind;
  a.base.sprite = p.look_value;
  a.base.heading = a.base.back_heading = a.base.frame = a.base.action = 0;
  a.tick_counter = p.tick_counter;
  a.face = p.face;
  a.face_part = p.face_part;
  a.game_id = p.game_id;
  a.hostility = formats::save::objects::GangBytes{};
  a.fear = formats::save::objects::GangBytes{};
  a.attitude = formats::save::objects::GangBytes{};
  for (std::size_t k = 0; k < 4; ++k) {
    a.hostility[k] = p.hostility[k];
    a.fear[k] = p.fear[k];
    a.attitude[k] = p.attitude[k];
  }
  world::set_life_state(a, 0);
  a.message_kind = 0;
  std::fill(a.bits_24.v.begin(), a.bits_24.v.end(), std::uint8_t{0});
  // With more than 12 entries the body flags use entries 11 and 12, otherwise 10 and 11. The
  // zeroing above has to come first, or it would wipe them.
  const auto flag = static_cast<std::uint8_t>(a.bits_24.v.size() > 12 ? 1 : 0);
  sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(10 | flag),
                                                 static_cast<std::uint8_t>(11 + flag), p.looks, p.extra_looks);
  if (p.home) set_home(a, p.home->first, p.home->second);
  a.base.pos = p.position ? formats::save::objects::Pos{p.position->first, p.position->second, CENTRE, CENTRE}
                          : sim::people::spawn::empty_pos();
  if (auto* h = record.get<Class::Hood>()) {
    h->skills = p.skills;
    h->weapon = 0;
    h->bits_b8 = 0;
  }
  return w.add_object(class_of_kind(p.kind), std::move(record));
}

std::uint8_t type_of(const World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto* a = w.objects[id].data.actor();
  return a ? a->base.kind : 0;
}

std::uint32_t state_of(const World& w, ObjId id) {
  if (id >= w.objects.size() || !in_classes(w.objects[id].cls, 20, 25)) return 0;
  const auto* h = w.objects[id].data.part<HoodBase>();
  return h ? h->flags : 0;
}

std::vector<ObjId> Occupants::list(std::int16_t x, std::int16_t y) const {
  std::vector<ObjId> out;
  for (ObjId id : w.tile_people.at(x, y)) {
    if (!person_like(w, id)) continue;
    const std::uint8_t k = type_of(w, id);
    if (k == ACCOUNTANT || k == LAWYER || k == HOOD) out.push_back(id);
  }
  return out;
}

std::uint32_t residents(const World& w, std::span<const ObjId> ids) {
  std::uint32_t n = 0;
  for (ObjId id : ids) n += in_classes(w.obj(id).cls, 20, 25) && is_free(w, id);
  return n;
}

std::expected<PopulationReport, PopulationError> population_week_with(World& w, bool fix) {
  return population_week_on(w, nullptr, fix);
}

std::expected<PopulationReport, PopulationError> population_week_on(World& w,
                                                                    std::shared_ptr<const world::map::Map> map,
                                                                    bool fix) {
  auto run = open_run(w, std::move(map));
  if (!run) return std::unexpected(run.error());
  PopulationReport report;
  // The pool is filled before the sites, both from the same stream and kit, and a pool error skips
  // the sites.
  auto err = top_up_pool(w, **run, report);
  if (!err) err = scan_sites(w, **run, fix, report);
  // Written back after an error as well, as people stored before it remain in the world.
  sim::people::spawn::store_person_kit(w, (*run)->kit);
  if (err) return std::unexpected(*err);
  return report;
}

std::expected<PopulationReport, PopulationError> population_week(World& w) { return population_week_with(w, false); }

// Makes one hood but puts the id in no list row and on no map tile here; the caller has to do both
// where they are needed.
std::expected<ObjId, PopulationError> new_hood(World& w) {
  auto run = open_run(w, nullptr);
  if (!run) return std::unexpected(run.error());
  auto t = fitting_template(w, HOOD);
  if (!t) return std::unexpected(PopulationError{PopulationError::NoTemplate, HOOD});
  NewHood h;
  hood_init(h, (*run)->persons->world(), w.tables.character_generation, (*run)->c, (*run)->values, HOOD, w.rng);
  const ObjId id = store(w, t->cls, std::move(t->record), h);
  sim::people::spawn::store_person_kit(w, (*run)->kit);
  return id;
}

// Starts afresh and drops what an unfinished recording held. The storage is thread-local, so
// start, run and take belong on one thread.
void trace_start() { TRACE.emplace(); }
std::vector<TracePoint> trace_take() {
  // Taking ends the recording too; without a start the result is empty.
  auto out = TRACE.value_or(std::vector<TracePoint>{});
  TRACE.reset();
  return out;
}
void people_start() { PEOPLE.emplace(); }
std::vector<NewHood> people_take() {
  auto out = PEOPLE.value_or(std::vector<NewHood>{});
  PEOPLE.reset();
  return out;
}

}  // namespace sim::week::population_week
