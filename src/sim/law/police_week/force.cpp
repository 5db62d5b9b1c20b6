/*
 * Brings the police up to target strength and turns squad members or detectives back into free
 * policemen. The weekly path sets a target scaled by city size against the present head count,
 * then copies one existing policeman as the model for each missing man and overwrites the copy
 * with drawn values. Each new man uses up one order serial and draws from the world's random
 * generator, so the number made changes what later draws give. The checks for police, model, kit
 * and assets come before the loop; the serial and the person kit are stored once after it.
 */
#include "sim/law/police_week/force.hpp"

#include <algorithm>
#include <limits>

#include "sim/core/divergence.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/map/person_place.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

constexpr std::size_t TARGET = 8;
constexpr std::uint8_t NEW_PERSON_KIND = 0x10;
constexpr std::string_view CHIEF_LINK = world::link_names::CHIEF;

// Only the low byte of a negative coordinate survives, so -1 becomes 255 and not 65535; 300 stays
// 300.
std::uint16_t place_value(std::int16_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

// Takes one serial for both order_id and serial, stores the next one in g_79d59c, and leaves the
// caller's counter advanced by one. With serial 41 the route holds 41, 41 and 42, and the next man
// starts at 42. The counter is 16 bits wide and wraps from 65535 to 0.
p::Route policeman_route(std::uint16_t& serial) {
  p::Route r;
  auto& h = r.head;
  h.value = 0u;
  h.bits_0c = {0, 0};
  h.order_id = h.serial = static_cast<std::int16_t>(serial);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(serial + 1));
  h.countdown = 0;
  world::destination(h) = h.pos_4a = o::Pos{-1, -1, 48, 48};
  h.order_type = h.men = 0;
  h.hire_kind = 16;
  h.f_49 = 0;
  h.setup_kind = 13;
  h.f_12 = 0;
  serial = static_cast<std::uint16_t>(serial + 1);
  return r;
}

// Scans all objects by id, not just the free list, so the lowest-numbered policeman with a record
// serves as the model, whichever list he is in.
std::optional<ObjId> first_policeman(const world::World& w) {
  for (ObjId id = 0; id < w.objects.size(); ++id)
    if (w.objects[id].cls == Class::Policeman && w.objects[id].data.get<Class::Policeman>()) return id;
  return std::nullopt;
}

}  // namespace

// The division comes before the multiplication, so the target grows in whole steps: 64 by 64 is
// 4096 blocks, 4096 / 1280 gives 3, and the target is 3 times base. At 2559 blocks it is still
// base, at 2560 already twice base.
std::int32_t force_target(std::uint32_t width, std::uint32_t height, std::int32_t base) {
  const std::int64_t blocks = std::int64_t{width} * height;
  if (blocks < 2560) return base;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(blocks / 1280 * base, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Ten free policemen and two squads with 3 and 4 members make 1 + 10 + 4 + 5 = 20. Zero means
// there is no police object, since the chief alone counts as one.
std::int32_t force_size(const world::World& w) {
  const auto id = police_object(w);
  if (!id) return 0;
  const auto& police = w.obj(*id);
  std::int64_t n = 1 + static_cast<std::int64_t>(police.child_list(world::link_names::TYPE11).size());
  for (const std::string_view list : SQUAD_LISTS)
    for (const ObjId squad : police.child_list(list))
      n += 1 + static_cast<std::int64_t>(w.obj(squad).child_list(world::link_names::MEMBERS).size());
  return static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

p::Type11 build_policeman(const p::Type11& templ, const city_gen::new_city::steps::PolicemanInit& person,
                          const o::Pos& station, std::uint8_t street_kind, std::int32_t attitude_base,
                          std::uint16_t& serial, std::uint8_t shift) {
  // Whatever is not set below keeps the model's value, so a field that must not pass from the
  // model to the new man has to be overwritten here.
  p::Type11 r = templ;
  r.routes.clear();
  r.grade = person.stats.grade;
  r.aim = person.stats.aim;
  r.dodge = person.stats.dodge;
  r.weapon = person.stats.weapon;
  r.bits_90 = 0;
  auto& c = r.base;
  c.seen_by_gang = o::GangBytes{};
  c.street_kind = street_kind;
  c.variant = 0;
  c.bits_64 = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  auto& pp = c.base;
  pp.look = person.stats.weapon;
  pp.anim = 0;
  pp.route = policeman_route(serial);
  auto& a = pp.base;
  const auto& civ = person.civilian;
  // Only slots 0 to 3 take drawn values; 4 to 7 are cleared so nothing of the model's stays. The
  // attitude is cut to a byte and may wrap: base 5, hostility 2 and fear 10 give -3, stored as
  // 253.
  for (std::size_t i = 0; i < 8; ++i) {
    const bool low = i < 4;
    a.hostility[i] = low ? civ.hostility4[i] : 0;
    a.fear[i] = low ? civ.fear4[i] : 0;
    a.attitude[i] = low ? static_cast<std::uint8_t>(attitude_base + a.hostility[i] - a.fear[i]) : 0;
  }
  a.game_id = civ.actor.game_id;
  a.tick_counter = civ.actor.tick_counter;
  a.face = person.face[0];
  a.face_part = person.face[1];
  a.message_kind = 0;
  world::set_life_state(a, 0);
  a.spot_x = place_value(station.x);
  a.spot_y = place_value(station.y);
  auto& bits = a.bits_24.v;
  std::fill(bits.begin(), bits.end(), std::uint8_t{0});
  // Writes the bit fields only when the last index, shift + 11, exists; otherwise all stay zero.
  // The low 15 bits of body are split 6, 2, 3, 1 and 3 from the bottom: 0x1A45 gives 5, 1, 2, 1,
  // 1.
  if (bits.size() > std::size_t{shift} + 11) {
    const std::uint32_t v = person.body;
    bits[0] = static_cast<std::uint8_t>(v & 63);
    bits[1] = static_cast<std::uint8_t>(v >> 6 & 3);
    bits[2] = static_cast<std::uint8_t>(v >> 8 & 7);
    bits[3] = static_cast<std::uint8_t>(v >> 11 & 1);
    bits[4] = static_cast<std::uint8_t>(v >> 12 & 7);
    bits[shift + 10] = 0;
    bits[shift + 11] = static_cast<std::uint8_t>(civ.actor.flags >> 1 & 15);
  }
  auto& e = a.base;
  e.sprite = person.body2;
  e.pos = station;
  e.heading = e.back_heading = e.frame = e.action = 0;
  e.kind = POLICEMAN_KIND;
  return r;
}

bool new_policemen(world::World& w) {
  const auto found = police_object(w);
  if (!found) return false;
  const ObjId police = *found;
  const std::int32_t target = force_target(w.game.city.width, w.game.city.height, w.tables.constants[TARGET]);
  // Subtracted in 64 bits, as the target can lie at either end of the 32-bit range. A force at or
  // above target is a success with nothing to do, even when there is no policeman to copy.
  const std::int64_t wanted = std::int64_t{target} - force_size(w);
  if (wanted < 1) return true;
  const auto templ = first_policeman(w);
  if (!templ) return false;
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit || !w.assets) return false;
  const auto* chief = w.obj(police).data.get<Class::PoliceHead>();
  if (w.obj(police).cls != Class::PoliceHead || !chief) return false;
  const auto& c = w.tables.constants;
  if (c[44] == 0 || c[18] == 0) return false;
  const auto assets = *w.assets;
  const auto views = assets.views();
  world::assets::KitWorld kw{*kit, views};
  auto persons = people::person::KitPersons::make(kw, true);
  if (!persons) return false;

  const o::Pos station = chief->pos;
  const auto map = w.place_map();
  const std::uint8_t street = gangs::objects_week::street_kind(map, station.x, station.y);
  // The cap also bounds the random draws, as each pass of the loop makes one person.
  std::int64_t count = wanted;
  if (count > NEW_POLICEMEN_CAP) {
    core::divergence::hit(NOTE_CAPPED);
    count = NEW_POLICEMEN_CAP;
  }
  // Copied by value because the loop adds objects, and a pointer into the object store need not
  // stay valid across that.
  const p::Type11 model = *w.obj(*templ).data.get<Class::Policeman>();
  std::uint16_t serial = w.order_serial;
  for (std::int64_t k = 0; k < count; ++k) {
    const auto person = city_gen::new_city::steps::policeman_init_full((*persons)->world(), c, NEW_PERSON_KIND,
                                                                       w.level, w.rng);
    p::Type11 r = build_policeman(model, person, station, street, c[ATTITUDE_CONSTANT], serial, w.record_shift);
    const ObjId id =
        w.add_object(Class::Policeman, world::object::ObjData(std::move(r)), world::object::Owner{police, world::link_names::TYPE11});
    w.obj_mut(id).links.push_back({CHIEF_LINK, {0, 0, 0}, world::object::To{police}});
    w.place_on_map(id);
  }
  // The loop counted on a local serial; without this store later orders would repeat the numbers
  // just given out.
  w.order_serial = serial;
  sim::people::spawn::store_person_kit(w, *kit);
  w.reindex();
  return true;
}

// The old object's links are copied out before it is retired, and the filtered copy then replaces
// the new object's whole link list. The new man has a new id, so callers must go on with the
// returned one. Without a map `at` is ignored and he stays at the position in his record.
ObjId policeman_from(world::World& w, ObjId police, ObjId old, p::Type11 record, const world::map::Map* map,
                     const o::Pos& at) {
  record = policeman_record(std::move(record), w.tables.constants[ATTITUDE_CONSTANT]);
  std::vector<world::object::Link> links;
  for (const auto& l : w.obj(old).links)
    if (policeman_link_kept(l)) links.push_back(l);
  gangs::actions::retire(w, old);
  const ObjId id =
      w.add_object(Class::Policeman, world::object::ObjData(std::move(record)), world::object::Owner{police, world::link_names::TYPE11});
  w.obj_mut(id).links = std::move(links);
  list_copy_at_pos(w, id);
  if (map) map::person_place::person_set_pos(w, *map, id, packed_pos(at));
  return id;
}

// The value is read low byte first: bytes 2, 1, 0, 0 at offset 8 make 258. Entries with a nonzero
// first byte never match but still count in the index, so a match behind two of them returns 2.
std::int64_t created_rank(std::span<const std::array<std::uint8_t, 12>> entries, std::uint32_t id) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    const std::uint32_t v = std::uint32_t{e[8]} | std::uint32_t{e[9]} << 8 | std::uint32_t{e[10]} << 16 |
                            std::uint32_t{e[11]} << 24;
    if (e[0] == 0 && v == id) return static_cast<std::int64_t>(i);
  }
  return -1;
}

}  // namespace sim::law::police_week
