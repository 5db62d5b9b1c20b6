// New people: the person kit, civilians, informers and court staff.
#include "sim/people/spawn.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"

#include "sim/people/person/body_bits.hpp"
#include "sim/law/informer.hpp"
#include "sim/law/informer_visits.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/map/map_size.hpp"

namespace sim::people::spawn {

namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using world::object::Class;

const std::array<std::array<std::uint8_t, 4>, 24> PERMUTATIONS = {{
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
}};

o::Pos empty_pos() { return o::Pos{-1, -1, 48, 48}; }

// Any layout other than 1 gets the scenario length for `bits_24`. The blank has no route, so a
// person built from it needs one before joining the world; `finish_person` supplies it.
Civilian ctor_civilian(std::uint8_t saved_layout) {
  Civilian c;
  auto& actor = c.base.base;
  actor.bits_24.v.assign(saved_layout == 1 ? p::ActorBits::SAVE_LEN : p::ActorBits::SCENARIO_LEN, 0);
  actor.base.pos = empty_pos();
  actor.base.kind = 16;
  c.base.route.reset();
  // These agree with what `reset_squad_flags` writes: 6 at index 2, 1 at index 10. The low bits
  // which that function would keep start at zero here.
  c.bits_64 = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  return c;
}

namespace {

// The whole row is cleared first, so entries past the fourth end up zero instead of keeping what
// the blank or an earlier fill left there.
void low_four(o::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  row = o::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

// A negative place is stored as its low byte.
std::uint16_t place_value(std::int16_t v) {
  // For example -1 becomes 255 and not 65535, which is also the value `civilian_object` stores for
  // a person without a home; 300 stays 300.
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

}  // namespace

// Works on a copy of the blank, so one blank can serve a whole batch. Fields not assigned here,
// such as `bits_64`, keep the blank's values, and the route is still unset on return.
Civilian civilian_object(const Civilian& blank, const people::person::CivilianInit& init) {
  Civilian c = blank;
  auto& actor = c.base.base;
  actor.game_id = init.actor.game_id;
  actor.face = init.actor.face;
  actor.face_part = init.actor.face_part;
  actor.tick_counter = init.actor.tick_counter;
  low_four(actor.attitude, init.attitude4);
  low_four(actor.hostility, init.hostility4);
  low_four(actor.fear, init.fear4);
  auto& e = actor.base;
  e.sprite = init.anim;
  e.heading = e.back_heading = e.frame = e.action = 0;
  e.kind = 16;
  e.pos = empty_pos();
  // A workplace replaces just the tile; the offsets stay at the 48, 48 of `empty_pos`. Without
  // work the person keeps tile (-1, -1), which is off the map.
  if (init.work) {
    e.pos.x = static_cast<std::int16_t>(init.work->first);
    e.pos.y = static_cast<std::int16_t>(init.work->second);
  }
  actor.spot_x = init.home ? place_value(static_cast<std::int16_t>(init.home->first)) : std::uint16_t{255};
  actor.spot_y = init.home ? place_value(static_cast<std::int16_t>(init.home->second)) : std::uint16_t{255};
  c.seen_by_gang = o::GangBytes{};
  c.variant = init.variant;
  c.street_kind = init.work ? 41 : 54;
  return c;
}

// Uses up one serial per call, so the order in which people are made decides their numbers. With
// the counter at 7 the route gets 7 as `order_id` and `serial`, 8 in `g_79d59c`, and the counter
// is left at 8.
p::Route fresh_route(std::uint16_t& serial) {
  const std::uint16_t b = serial;
  p::Route r;
  auto& h = r.head;
  h.value = 0u;
  h.bits_0c = {0, 0};
  h.order_id = static_cast<std::int16_t>(b);
  h.serial = static_cast<std::int16_t>(b);
  // The sum is cut to 16 bits before the signed cast, so serial 65535 is followed by 0, in step
  // with the counter update at the end.
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(b + 1));
  h.countdown = 0;
  world::destination(h) = empty_pos();
  h.pos_4a = empty_pos();
  h.order_type = h.men = 0;
  h.hire_kind = 1;
  h.f_49 = 208;
  h.setup_kind = 0;
  h.f_12 = 0;
  h.grid_28 = o::BitGrid{};
  h.grid_38 = o::BitGrid{};
  serial = static_cast<std::uint16_t>(b + 1);
  return r;
}

people::person::CivilianInit civilian_init_from_kit(world::assets::KitWorld& kit, std::uint8_t record_type,
                                                    core::rng::GameRng& rng) {
  // The dereference below relies on `base::fatal` not returning when the kit persons can't be
  // made.
  auto persons = people::person::KitPersons::make(kit, record_type == 0x11 || record_type == 0x12);
  if (!persons) base::fatal(base::cat("new person: ", persons.error()));
  return people::person::civilian_init((*persons)->world(), record_type, rng);
}

}  // namespace sim::people::spawn

namespace sim::people::spawn {

using namespace world;

namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using object::Class;

namespace {

// Route and body flags of a person made by the world itself.
void finish_person(World& w, people::spawn::Civilian& c, const people::person::CivilianInit& init) {
  // Takes the next order serial from the world, so this must run once for a person and in creation
  // order.
  c.base.route = people::spawn::fresh_route(w.order_serial);
  c.base.look = 0;
  c.base.anim = 0;
  // The layout shifts both numbers by one: 10 and 11 for a scenario layout, 11 and 12 for a saved
  // one. The OR acts as an addition because 10 has its lowest bit clear.
  const std::uint8_t s = w.saved_layout ? 1 : 0;
  sim::people::person::body_bits::set_body_flags(c.base.base, static_cast<std::uint8_t>(s | 10),
                                                 static_cast<std::uint8_t>(s + 11), init.body, init.actor.flags);
}

// Copies as many slots as both sides have. If the pool is shorter, the remaining slots of the
// table keep their old contents.
void copy_pool(formats::save::names_used::NamesUsed& names, std::span<const world::FaceSlot> pool) {
  const std::size_t n = std::min(pool.size(), names.slots.v.size());
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t sex = 0; sex < 2; ++sex) names.slots[i][sex].data = pool[i].used[sex].data;
}

}  // namespace

// The map is fetched after the asset check has passed, so a world without assets never asks for
// the shared map.
std::optional<assets::PersonKit> person_kit(const World& w) {
  auto kit = person_kit_unplaced(w);
  if (kit) kit->map = w.place_map_shared();
  return kit;
}

// The names and the person counter are taken as a snapshot. Draws over the kit don't reach the
// world until `store_person_kit` writes them back.
std::optional<assets::PersonKit> person_kit_unplaced(const World& w) {
  if (!w.assets) return std::nullopt;
  assets::PersonKit kit;
  kit.face_slots = sim::people::spawn::name_pool(w);
  kit.gang_grids = gang_grids(w);
  auto sized = sim::map::map_size::constants_of_size(w);
  const auto& c = sized.get();
  // Index order matters: within each pair the higher table entry comes first, here and in the
  // other `consts_` groups. Swapping two entries would still compile but hand the person draws
  // different limits.
  kit.consts_a = {c[39], c[38], c[13], c[12]};
  kit.consts_b = {c[41], c[40], c[15], c[14]};
  kit.consts_c = {c[89], c[88]};
  kit.next_id = w.person_counter;
  kit.consts_d = {c[37], c[36], c[11], c[10]};
  kit.const_e = c[63];
  kit.asset_value = w.assets->nickname_count;
  return kit;
}

// Yields one grid per gang slot, so positions in the result match slot numbers. A slot whose id is
// out of range or isn't a gang gets an empty grid rather than being skipped, which would shift the
// later ones.
assets::GangGrids gang_grids(const World& w) {
  assets::GangGrids out;
  out.grids.reserve(w.gang_slots.size());
  for (const auto& slot : w.gang_slots) {
    const auto* gang = slot.gang < w.objects.size() ? w.objects[slot.gang].data.get<Class::Gang>() : nullptr;
    out.grids.push_back(gang ? gang->grid_b : o::BitGrid{});
  }
  return out;
}

// Call this after the draws and before the next kit is built; otherwise the next kit starts from
// the old names and counter and could give them out again. The map, grids and constants are inputs
// and aren't written back.
void store_person_kit(World& w, const assets::PersonKit& kit) {
  copy_pool(w.names_used, kit.face_slots);
  w.person_counter = kit.next_id;
}

std::vector<world::FaceSlot> name_pool(const World& w) {
  std::vector<world::FaceSlot> pool;
  pool.reserve(w.names_used.slots.v.size());
  for (const auto& pair : w.names_used.slots.v) pool.push_back(world::FaceSlot{{pair[0], pair[1]}});
  return pool;
}

void set_name_pool(World& w, std::span<const world::FaceSlot> pool) { copy_pool(w.names_used, pool); }

// Works in two passes over one shared kit: first the descriptions are drawn, then the objects are
// built from them. A count of zero or less makes nobody.
std::vector<ObjId> create_civilians(World& w, std::int32_t count) {
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit) return {};
  const people::spawn::Civilian blank = people::spawn::ctor_civilian(w.saved_layout ? 1 : 0);
  const auto views = w.assets->views();
  assets::KitWorld pw{*kit, views};
  std::vector<people::person::CivilianInit> inits;
  // Drawing the whole batch before adding objects keeps the generator's sequence in one block.
  // Merging this loop with the one below would put object creation between the draws.
  for (std::int32_t i = 0; i < count; ++i) inits.push_back(civilian_init_from_kit(pw, 16, w.rng));
  sim::people::spawn::store_person_kit(w, *kit);
  std::vector<ObjId> made;
  for (const auto& init : inits) {
    people::spawn::Civilian c = people::spawn::civilian_object(blank, init);
    finish_person(w, c, init);
    ObjId id = w.add_object(Class::Civilian, object::ObjData(std::move(c)));
    w.list_add_unique(0, id);
    made.push_back(id);
  }
  return made;
}

// The modes of the informers already listed decide the new one's mode. The game generator is then
// used in a fixed order: the person's description, the waypoints, and one last word for `f_90`.
// Reordering these steps changes the outcome for the same seed.
std::optional<ObjId> spawn_informer(World& w) {
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit) return std::nullopt;
  std::vector<std::uint32_t> looks;
  for (ObjId id : w.lists.rows[1])
    if (const auto* t = w.obj(id).data.get<Class::Informer>()) looks.push_back(t->mode);
  const std::uint32_t kind = law::informer::spawn_mode(looks);
  const people::spawn::Civilian blank = people::spawn::ctor_civilian(w.saved_layout ? 1 : 0);
  const auto views = w.assets->views();
  assets::KitWorld pw{*kit, views};
  const people::person::CivilianInit init = civilian_init_from_kit(pw, 36, w.rng);
  sim::people::spawn::store_person_kit(w, *kit);

  const auto slots = law::informer::pick_waypoints(law::informer::hq_doors(w), w.rng);
  const std::uint32_t n = w.rng.next();

  p::Type24 rec;
  rec.base = people::spawn::civilian_object(blank, init);
  auto& actor = rec.base.base.base;
  // `civilian_object` has set kind 16, so the informer's own kind must be written after it.
  actor.base.kind = 36;
  // Replaces the hostility that came with the description by a flat 64; attitude stays as drawn.
  people::spawn::low_four(actor.hostility, {64, 64, 64, 64});
  static constexpr std::array<std::array<std::uint8_t, 4>, 3> FEAR = {{
      {96, 160, 128, 160},
      {128, 96, 160, 128},
      {160, 128, 96, 96},
  }};
  // Mode 1, for example, gives fear 128, 96, 160, 128. A mode of 3 or more has no row and keeps
  // the fear from the description.
  if (kind < 3) people::spawn::low_four(actor.fear, FEAR[kind]);
  finish_person(w, rec.base, init);
  // Puts 1, 2 or 3 in the upper 16 bits: n = 5 leaves remainder 2, so the value is 3 * 65536 =
  // 196608.
  rec.f_90 = (n % 3 + 1) * 65536;
  rec.mode = kind;
  if (w.saved_layout) rec.f_9a = std::uint8_t{1};
  rec.pos_a = slots[0];
  rec.pos_b = slots[1];
  rec.pos_c = slots[2];
  rec.pos_d = slots[3];
  rec.f_98 = 1;
  ObjId id = w.add_object(Class::Informer, object::ObjData(std::move(rec)));
  // This is the list read at the top of the function, so the new informer's mode counts when the
  // next one is spawned.
  w.list_add_unique(1, id);
  return id;
}

// Builds the shared civilian part without adding anything to the world; `create_judge` and
// `create_attorney` wrap it in their own record and add that.
std::optional<std::pair<object::rec::Civilian, std::uint32_t>> court_person(World& w, 
    std::uint8_t kind, const std::array<std::int32_t, 5>& court_template) {
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit) return std::nullopt;
  const people::spawn::Civilian blank = people::spawn::ctor_civilian(w.saved_layout ? 1 : 0);
  const auto views = w.assets->views();
  assets::KitWorld pw{*kit, views};
  const law::judge::CourtStart start = law::judge::court_person_init(pw, kind, court_template, w.rng);
  // The attorney takes this extra draw after its description. A judge must not draw here, or the
  // generator's later results would shift.
  const std::uint32_t extra = kind == 22 ? law::judge::attorney_f70(w.rng) : 0u;
  sim::people::spawn::store_person_kit(w, *kit);
  // The fourth city location is used; with fewer than four the position stays all zero.
  o::Pos at{0, 0, 0, 0};
  const auto& locations = w.game.city.rec6s.v;
  if (locations.size() >= 4) {
    const auto& l = locations[3];
    at = o::Pos{static_cast<std::int16_t>(l.a), static_cast<std::int16_t>(l.b), l.c, l.d};
  }
  // The map test must come first: a negative tile cast to `size_t` would give a huge index. Blocks
  // are stored row by row, so row 2, column 3 in a city 10 blocks wide is entry 23.
  const bool on = w.on_map(at.x, at.y) &&
                  w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(at.y)) * w.game.city.width + world::block_of(at.x)) != nullptr;
  auto civ = law::judge::court_civilian(blank, start, kind, w.saved_layout ? 1 : 0, w.order_serial, at, on);
  return std::pair{std::move(civ), extra};
}

namespace {

// Picks five entries from the constants for this map size, in the order given. The judge and the
// attorney differ in which entries they name.
std::array<std::int32_t, 5> court_template(const World& w, std::array<std::size_t, 5> entries) {
  auto sized = sim::map::map_size::constants_of_size(w);
  std::array<std::int32_t, 5> t{};
  for (std::size_t i = 0; i < 5; ++i) t[i] = sized.get()[entries[i]];
  return t;
}

}  // namespace

// The second half of the pair is ignored, since it is 0 for kind 21.
std::optional<ObjId> create_judge(World& w) {
  auto made = sim::people::spawn::court_person(w, 21, court_template(w, {55, 54, 29, 28, 81}));
  if (!made) return std::nullopt;
  p::Type15 rec;
  rec.base = std::move(made->first);
  ObjId id = w.add_object(Class::Judge, object::ObjData(std::move(rec)));
  w.list_add_unique(9, id);
  return id;
}

std::optional<ObjId> create_attorney(World& w) {
  auto made = sim::people::spawn::court_person(w, 22, court_template(w, {53, 52, 27, 26, 79}));
  if (!made) return std::nullopt;
  p::Type16 rec;
  rec.base = std::move(made->first);
  // Keeps the low byte of the extra word drawn for the attorney.
  rec.rank = static_cast<std::uint8_t>(made->second);
  ObjId id = w.add_object(Class::Attorney, object::ObjData(std::move(rec)));
  w.list_add_unique(10, id);
  return id;
}

}  // namespace sim::people::spawn
