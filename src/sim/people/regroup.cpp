/*
 * Draws new free hoods and writes them into the world, either as members filling a group up to
 * eight or as a new description of the group object itself. A hood is first drawn into a
 * Person19Init, and describe then copies the shared fields into the record on both paths. The
 * person kit is fetched from the world, used for the draws and stored back before any record
 * changes. The draws share one generator, so moving a draw changes the hoods that follow.
 */
#include "sim/people/regroup.hpp"

#include <algorithm>
#include <tuple>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/group_links.hpp"
#include "sim/world/map.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::people::regroup {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t RECORD_TYPE = 0x19;
constexpr std::size_t MEMBERS = 8;
constexpr std::size_t ATTITUDE_BASE = 85;  // the constant of new free hoods' attitudes
constexpr std::uint8_t SPRITE_SET = 6;

struct Bases {
  std::uint8_t hostility;
  std::uint8_t fear;
};
// Lowest values for levels 0 to 3, before the random part is added. The largest sums are 180 + 31
// = 211 for hostility and 100 + 63 = 163 for fear, so a roll fits its byte without wrapping.
constexpr std::array<Bases, 4> LEVELS = {{{70, 100}, {120, 86}, {180, 40}, {120, 86}}};
constexpr Bases DEFAULT_ROW = {118, 86};

void low_four(formats::save::objects::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  // The row is reset first, so a re-described group keeps nothing of its old values past the first
  // four slots.
  row = formats::save::objects::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

// A negative value keeps its low byte and is not sign-extended: -1 becomes 255, not 65535.
std::uint16_t low_byte_if_negative(std::int16_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

void set_home(rec::Actor& a, std::int16_t x, std::int16_t y) {
  a.spot_x = low_byte_if_negative(x);
  a.spot_y = low_byte_if_negative(y);
}

// The drawn fields a new free hood and a re-described group share, with a
// new route from the serial.
void describe(rec::Civilian& c, const Person19Init& p, std::uint8_t layout, std::uint16_t& serial) {
  auto& a = c.base.base;
  low_four(a.hostility, p.hostility4);
  low_four(a.fear, p.fear4);
  low_four(a.attitude, p.attitude4);
  a.game_id = p.civilian.actor.game_id;
  a.base.sprite = p.anim;
  a.tick_counter = p.civilian.actor.tick_counter;
  a.face = p.face;
  a.face_part = p.face_part;
  c.base.look = SPRITE_SET;
  c.seen_by_gang = formats::save::objects::GangBytes{};
  c.variant = p.civilian.variant;
  // Layout 0 passes 10 and 11, layout 1 passes 11 and 12.
  person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(layout | 10), static_cast<std::uint8_t>(layout + 11),
                                    p.body, p.look);
  c.base.route = rec::Route{new_route_head(serial), {}};
  // The serial is moved on here for the caller, once per described hood, and wraps from 65535 to
  // 0.
  serial = static_cast<std::uint16_t>(serial + 1);
}

std::array<bool, 4> computer_flags(const world::World& w) {
  std::array<bool, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = w.computer_gangs[i] != 0;
  return out;
}

std::uint64_t packed(const formats::save::objects::Pos& at) {
  // x takes bits 0 to 15, y bits 16 to 31, sx starts at bit 32 and sy at bit 40. The casts to 16
  // bits keep a negative tile from spilling into the fields above: x = -1, y = 2, sx = sy = 48
  // gives 0x30300002FFFF.
  return std::uint64_t{static_cast<std::uint16_t>(at.x)} | std::uint64_t{static_cast<std::uint16_t>(at.y)} << 16 |
         std::uint64_t{at.sx} << 32 | std::uint64_t{at.sy} << 40;
}

}  // namespace

std::array<std::uint8_t, 8> person19_gang_rolls(const std::array<bool, 4>& computer, std::uint8_t level,
                                                core::rng::GameRng& rng) {
  std::array<std::uint8_t, 8> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The level test comes before the lookup and keeps the index inside the table.
    Bases b = computer[i] || level >= LEVELS.size() ? DEFAULT_ROW : LEVELS[level];
    // Two draws are made per slot, hostility before fear, whichever row applies, so the generator
    // moves on by eight draws in total for every level and mix of computer gangs.
    out[i] = static_cast<std::uint8_t>(b.hostility + (rng.next() & 31));
    out[4 + i] = static_cast<std::uint8_t>(b.fear + (rng.next() & 63));
  }
  return out;
}

Person19Init person19_init(const person::PersonWorld& pw, const std::array<bool, 4>& computer, std::uint8_t level,
                           std::int32_t attitude_base, core::rng::GameRng& rng) {
  Person19Init p;
  p.civilian = person::civilian_init(pw, RECORD_TYPE, rng);
  auto group = static_cast<std::uint8_t>(p.civilian.actor.flags >> 1);
  // Face and body are drawn again for the group that civilian_init settled on, with sex 0. The
  // order of these calls and the gang rolls after them fixes which random numbers each one gets.
  std::tie(p.face, p.face_part) = pw.draws().face_pick(group, 0, rng);
  std::tie(p.body, p.anim) = person::body_reroll(pw, group, 0, RECORD_TYPE, rng);
  auto rolls = person19_gang_rolls(computer, level, rng);
  // Without a work place the tile is (-1, -1), and the territory test below is asked about that.
  auto [x, y] = p.civilian.work.value_or(person::Tile{-1, -1});
  for (std::size_t i = 0; i < 4; ++i) {
    p.hostility4[i] = rolls[i];
    p.fear4[i] = rolls[4 + i];
    std::int32_t area = pw.territory().in_area(i, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) ? 0 : 20;
    // The sum is kept modulo 256. With base 100, hostility 130, fear 90 and a tile outside the
    // gang's area it is 100 + 130 + 20 - 90 = 160; inside the area it is 140.
    p.attitude4[i] = static_cast<std::uint8_t>((attitude_base + rolls[i] + area - rolls[4 + i]) & 0xFF);
  }
  p.look = static_cast<std::uint8_t>(p.civilian.actor.flags & 0xFE);
  p.sprite_set = SPRITE_SET;
  return p;
}

Person19Init person19_init_from_kit(world::assets::KitWorld& kit, const std::array<bool, 4>& computer,
                                    std::uint8_t level, std::int32_t attitude_base, core::rng::GameRng& rng) {
  // A person world is built anew for each hood and lives only for this call. The result has no way
  // to report a failure, so a refused kit is fatal.
  auto persons = person::KitPersons::make(kit);
  if (!persons) base::fatal(base::cat("new hood: ", persons.error()));
  return person19_init((*persons)->world(), computer, level, attitude_base, rng);
}

rec::Type19 member_record(const Person19Init& p, std::uint8_t layout, std::int16_t x, std::int16_t y,
                          std::uint16_t& serial) {
  rec::Type19 m{sim::people::spawn::ctor_civilian(layout)};
  auto& c = m.base;
  describe(c, p, layout, serial);
  auto& e = c.base.base.base;
  // The record starts without a place; x and y go into the home spot only. fill_members sets the
  // position once the object exists and has an id.
  e.pos = sim::people::spawn::empty_pos();
  e.heading = e.back_heading = e.frame = e.action = 0;
  e.kind = RECORD_TYPE;
  set_home(c.base.base, x, y);
  c.base.base.message_kind = 0;
  world::set_life_state(c.base.base, world::life::ALIVE);
  c.base.anim = 0;
  c.street_kind = 0;
  return m;
}

std::optional<std::vector<ObjId>> fill_members(world::World& w, ObjId group) {
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit || !w.assets) return std::nullopt;
  const auto* g = w.obj(group).data.get<Class::DockGroup>();
  if (!g) return std::vector<ObjId>{};
  const std::size_t n = w.obj(group).child_list(world::link_names::MEMBERS).size();
  if (n >= MEMBERS) return std::vector<ObjId>{};
  // Taken by value, so the loop that adds objects does not rely on the pointer g.
  const formats::save::objects::Pos at = g->pos;
  const auto views = w.assets->views();
  world::assets::KitWorld kw{*kit, views};
  std::vector<Person19Init> drawn;
  // All missing members are drawn before the first is added: with 5 present, k runs over 5, 6 and
  // 7. The kit can then be stored once, after its last use.
  for (std::size_t k = n; k < MEMBERS; ++k)
    drawn.push_back(person19_init_from_kit(kw, computer_flags(w), w.level, w.tables.constants[ATTITUDE_BASE], w.rng));
  sim::people::spawn::store_person_kit(w, *kit);
  const auto map = w.place_map_shared();
  const std::uint8_t layout = w.saved_layout ? 1 : 0;
  std::vector<ObjId> made;
  for (const auto& p : drawn) {
    auto record = member_record(p, layout, at.x, at.y, w.order_serial);
    const ObjId id = w.add_object(Class::DockPerson, world::object::ObjData(std::move(record)),
                                  world::object::Owner{group, world::link_names::MEMBERS});
    // The owner entry leads from the group to the member; this link leads back from the member to
    // the group.
    w.obj_mut(id).links.push_back(world::object::Link{world::group_links::GROUP, {0, 0, 0}, world::object::To{group}});
    map::person_place::person_set_pos(w, *map, id, packed(at));
    made.push_back(id);
  }
  return made;
}

bool regroup_home(world::World& w, ObjId group) {
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit || !w.assets) return false;
  const auto views = w.assets->views();
  world::assets::KitWorld kw{*kit, views};
  const Person19Init p =
      person19_init_from_kit(kw, computer_flags(w), w.level, w.tables.constants[ATTITUDE_BASE], w.rng);
  // Must come before fill_members, which fetches the kit from the world again and has to go on
  // from the state this draw left.
  sim::people::spawn::store_person_kit(w, *kit);
  w.unlink_from_map(group);
  if (auto* g = w.obj_mut(group).data.get<Class::DockGroup>()) {
    auto& c = g->base.base;
    describe(c, p, w.saved_layout ? 1 : 0, w.order_serial);
    c.base.base.base.pos = g->pos;
    set_home(c.base.base, g->pos.x, g->pos.y);
  }
  // An empty list counts as success too; only a missing kit or missing assets gives false.
  return fill_members(w, group).has_value();
}

rec::RouteHead new_route_head(std::uint16_t c) {
  rec::RouteHead h;
  h.order_id = static_cast<std::int16_t>(c);
  h.serial = static_cast<std::int16_t>(c);
  // The next number is computed unsigned, so it wraps: c = 65535 stores -1 in the two fields above
  // and 0 here.
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(c + 1));
  // Tile (-1, -1) stands for no place; 48 is the middle of a tile 96 units wide.
  world::destination(h) = {-1, -1, 48, 48};
  h.pos_4a = {-1, -1, 48, 48};
  h.hire_kind = 0x10;
  h.setup_kind = 0x0D;
  return h;
}

}  // namespace sim::people::regroup
