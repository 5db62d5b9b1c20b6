/*
 * Flattens world records into Drawable values, so that sorting and drawing need not go back to the
 * world. object_drawable filters a store object and adds what its class offers, while the other
 * builders handle birds, effects, puffs and tile sub records; copy_head serves the sources that
 * carry an Entity. Each builder sets a Thing as identity and a uid, with birds numbered inside
 * their junction's range. Objects keeps the results in one vector and finds them by tile through
 * lists of indices.
 */
#include "game/views/street/drawable.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/map_markers.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace game::views::street {

using sim::world::object::Class;
namespace rec = sim::world::object::rec;
namespace person = formats::save::objects::person;

std::string debug(const Thing& t) {
  switch (t.tag) {
    case Thing::Tag::Tile:
      return base::cat("Tile(", t.x, ", ", t.y, ")");
    case Thing::Tag::Obj:
      return base::cat("Obj(ObjId(", t.id, "))");
    case Thing::Tag::Sub:
      return base::cat("Sub(", t.x, ", ", t.y, ", ", t.n, ")");
    case Thing::Tag::Bird:
      return base::cat("Bird(ObjId(", t.id, "), ", int(t.index), ")");
  }
  return {};
}

// The index is taken before the push, so with 5 items stored the new one is listed as 5. A tile's
// list keeps the order of the calls.
void Objects::add_at(std::int16_t x, std::int16_t y, const Drawable& d) {
  by_tile[TileKey{x, y}].push_back(static_cast<std::uint32_t>(items.size()));
  items.push_back(d);
}

namespace {
// Lets both lookups return a reference for a tile without entries and leave the maps unchanged.
const std::vector<std::uint32_t> NONE;
}

const std::vector<std::uint32_t>& Objects::at(std::int16_t x, std::int16_t y) const {
  auto it = by_tile.find(TileKey{x, y});
  return it == by_tile.end() ? NONE : it->second;
}

const std::vector<std::uint32_t>& Objects::bodies_at(std::int16_t x, std::int16_t y) const {
  auto it = bodies.find(TileKey{x, y});
  return it == bodies.end() ? NONE : it->second;
}

namespace {

bool hood_class(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}
// Compares numeric values, so it depends on the enumerators from Civilian to Informer staying
// together; vehicle_class relies on Tram to Car in the same way.
bool civilian_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= static_cast<std::uint8_t>(Class::Civilian) && n <= static_cast<std::uint8_t>(Class::Informer);
}
bool vehicle_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= static_cast<std::uint8_t>(Class::Tram) && n <= static_cast<std::uint8_t>(Class::Car);
}

// The vehicle byte with its bits moved 0->7, 1->3, 2->4, 3->5, 4->6, 5->2,
// 6->1, 7->0.
std::uint8_t vehicle_bits(std::uint8_t b) {
  // A permutation, so no bit is lost or merged: 0x21 has bits 0 and 5 set, which move to 7 and 2
  // and give 0x84.
  static constexpr std::uint8_t TO[8] = {7, 3, 4, 5, 6, 2, 1, 0};
  std::uint8_t out = 0;
  for (int i = 0; i < 8; ++i)
    if (b >> i & 1) out = static_cast<std::uint8_t>(out | 1u << TO[i]);
  return out;
}

std::uint32_t seen_word(const formats::save::objects::GangBytes& g) {
  return std::uint32_t(g[0]) | std::uint32_t(g[1]) << 8 | std::uint32_t(g[2]) << 16 | std::uint32_t(g[3]) << 24;
}

// Zero stands for another class, a missing part and flags that are really zero; callers can't tell
// these apart.
std::uint32_t show_of(const sim::world::object::Object& o) {
  if (!hood_class(o.cls)) return 0;
  const auto* h = o.data.part<person::HoodBase>();
  return h ? h->flags : 0;
}

std::uint32_t seen_of(const sim::world::object::Object& o) {
  if (!civilian_class(o.cls)) return 0;
  const auto* c = o.data.civilian();
  return c ? seen_word(c->seen_by_gang) : 0;
}

std::uint8_t route_flag(const sim::world::World& w, ObjId id, const sim::world::object::Object& o) {
  const auto* p = o.data.part<person::Person>();
  if (!p || !p->route) return 0;
  switch (p->route->head.order_type) {
    case 30:
      return 1;
    case 4: {
      // The packed word holds first in its low byte, then flags, then second. 0x010106 gives first
      // 6, flags 1, second 1 and so returns 1; 0x0201 has flags exactly 2 and returns 0 whatever
      // the rest.
      const std::uint32_t k = sim::world::head_kinds(w, id);
      const std::uint8_t first = k & 0xFF, flags = (k >> 8) & 0xFF, second = (k >> 16) & 0xFF;
      if (flags == 2) return 0;
      if (first == 6) return (flags & 1) && second == 1 ? 1 : 0;
      return first == 1 ? 1 : 0;
    }
    default:
      return 0;
  }
}

// Fills only the fields every Entity has; identity, uid and class fields stay with the caller. The
// sub positions are read as signed bytes, so 0xFF becomes -1.
void copy_head(Drawable& d, const formats::save::objects::Entity& e) {
  d.x = e.pos.x;
  d.y = e.pos.y;
  d.sprite = e.sprite;
  d.kind = e.kind;
  d.sub_x = static_cast<std::int8_t>(e.pos.sx);
  d.sub_y = static_cast<std::int8_t>(e.pos.sy);
  d.heading = e.heading;
  d.frame = e.frame;
  d.back_heading = e.back_heading;
  d.action = e.action;
}

}  // namespace

std::optional<Drawable> object_drawable(const sim::world::World& w, std::int32_t width, std::int32_t height,
                                        std::uint32_t id) {
  const auto& o = w.obj(id);
  if (w.is_dead(id)) return std::nullopt;
  const auto* e = o.data.entity();
  if (!e) return std::nullopt;
  const rec::Actor* actor = o.data.actor();
  // An actor qualifies whatever its kind, junctions and T7219 by class, everything else only by a
  // kind from 8 to 14.
  const bool eligible =
      o.cls == Class::Junction || (e->kind >= 8 && e->kind <= 14) || actor || o.cls == Class::T7219;
  if (!eligible) return std::nullopt;
  const std::int32_t x = e->pos.x, y = e->pos.y;
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  Drawable d;
  if (actor) {
    if ((sim::world::life_state(*actor) & 7) == 3) return std::nullopt;
    d.state = std::uint32_t(sim::world::life_state(*actor) & 7) << 27;
    if (const auto g = sim::world::head_goal(w, id)) {
      d.has_goal = 1;
      d.goal_kind = g->kind;
      if (g->kind == 13) {
        d.goal13 = 1;
        // For kind 13 the two values are cut from bits 10 to 13 and 14 to 15: 0x8C00 gives goal_a
        // 3 and goal_b 2. Any other kind leaves goal_b at 0 and sets goal_a to 1.
        d.goal_a = static_cast<std::uint8_t>((g->word_16 >> 10) & 0xF);
        d.goal_b = static_cast<std::uint8_t>((g->word_16 >> 14) & 0x3);
      } else {
        d.goal_a = 1;
      }
    }
  }
  d.route_flag = route_flag(w, id, o);
  if (e->kind == 12 || e->kind == 13) {
    // The first living passenger of kind 31 or 28 wins, so list order matters; with no match the
    // rider stays empty.
    for (ObjId p : sim::vehicles::car_riders::passengers(w, id)) {
      if (w.is_dead(p)) continue;
      const auto& po = w.obj(p);
      const auto* pe = po.data.entity();
      if (!pe || (pe->kind != 31 && pe->kind != 28)) continue;
      d.rider = Rider{p, show_of(po), seen_of(po)};
      break;
    }
  }
  d.thing = Thing::obj(id);
  d.game_id = o.data.game_id().value_or(0);
  d.show = show_of(o);
  d.seen = seen_of(o);
  if (vehicle_class(o.cls))
    if (const auto* v = o.data.vehicle()) d.vehicle_bits = vehicle_bits(v->flags);
  if (const auto* j = o.data.get_if<rec::Junction>()) d.aux = j->altitude;
  // Multiplying by 8 leaves seven numbers after each object for a junction's birds: object 5 gets
  // 0x10000028 and its bird 0 gets 0x10000029.
  d.uid = id * 8u + 0x10000000u;
  copy_head(d, *e);
  if (civilian_class(o.cls))
    if (const auto* p = o.data.part<person::Person>()) d.anim = p->anim;
  // Narrower than hood_class: an Accountant, Lawyer or Gang keeps weapon 0.
  if (o.cls == Class::Gangster || o.cls == Class::Hood || o.cls == Class::Lieutenant)
    if (const auto* h = o.data.part<person::Hood>()) d.weapon = h->weapon;
  if (const auto* t = o.data.get_if<rec::Type7219>()) d.shot = t->height;
  return d;
}

Drawable bird_drawable(ObjId junction, std::uint8_t i, const formats::save::objects::chunks::Marker& m) {
  Drawable d;
  d.thing = Thing::bird(junction, i);
  d.aux = m.altitude;
  // The cap at 7 keeps the number below the next object's uid; birds from index 6 on share the
  // last slot.
  d.uid = junction * 8u + std::min<std::uint32_t>(i + 1u, 7u) + 0x10000000u;
  copy_head(d, m.base);
  return d;
}

Drawable effect_drawable(std::size_t j, const sim::world::map_markers::Effect& e) {
  Drawable d;
  d.thing = Thing::sub(e.pos.x, e.pos.y, static_cast<std::uint16_t>(SUB_EFFECT + j));
  d.state = static_cast<std::uint32_t>(e.serial);
  d.show = std::uint32_t(e.variant) | std::uint32_t(e.from_b) << 8;
  // Both offsets pass through uint32 so that a negative dx can't spread its sign into the upper
  // half: dx -1 and dy 2 pack to 0x00000002FFFFFFFF.
  d.payload = std::uint64_t(static_cast<std::uint32_t>(e.dx)) | std::uint64_t(static_cast<std::uint32_t>(e.dy)) << 32;
  d.uid = static_cast<std::uint32_t>(e.serial) + 0x40000000u;
  d.x = e.pos.x;
  d.y = e.pos.y;
  d.sprite = e.sprite;
  d.kind = 4;
  d.sub_x = static_cast<std::int8_t>(e.depth_a);
  d.sub_y = static_cast<std::int8_t>(e.depth_b);
  d.frame = e.frame;
  return d;
}

Drawable puff_drawable(std::size_t j, const formats::save::objects::Entity& e, std::optional<std::uint64_t> stamp) {
  Drawable d;
  d.thing = Thing::sub(e.pos.x, e.pos.y, static_cast<std::uint16_t>(SUB_PUFF + j));
  // The sum is cut to 32 bits: stamp 0 gives 0x50000000, and a puff without a stamp gives
  // 0x4FFFFFFF.
  d.uid = static_cast<std::uint32_t>(stamp.value_or(~std::uint64_t{0}) + 0x50000000u);
  copy_head(d, e);
  return d;
}

Drawable sub_drawable(std::int16_t x, std::int16_t y, std::int16_t own_x, std::int16_t own_y, std::uint16_t c,
                      const formats::save::city::TileSub& s, std::uint32_t uid) {
  Drawable d;
  // The identity uses the tile the record is filed under, while x and y below take the tile's own
  // stored position, which is passed separately.
  d.thing = Thing::sub(x, y, c);
  d.uid = uid;
  d.x = own_x;
  d.y = own_y;
  d.sprite = s.sprite;
  d.kind = s.kind;
  d.sub_x = static_cast<std::int8_t>(s.pos.c);
  d.sub_y = static_cast<std::int8_t>(s.pos.d);
  d.heading = s.heading;
  d.frame = s.frame;
  d.back_heading = s.back_heading;
  d.action = s.action;
  return d;
}

}  // namespace game::views::street
