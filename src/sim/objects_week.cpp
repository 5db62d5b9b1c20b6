/*
 * Carries people over into the new week. Civilians have their attitudes moved, their home checked
 * and their position and activity fields reset, while hoods lose their routes and the marks of the
 * past week. The attitude rule is a callable made by one of the target functions, so
 * civilian_week_with runs the same steps under any rule. The home check and the search for a new
 * home share the random generator, so their order affects the outcome.
 */
#include "sim/objects_week.hpp"

#include <algorithm>
#include <vector>

#include "sim/map.hpp"
#include "sim/person/init.hpp"
#include "sim/rng.hpp"
#include "sim/world/world.hpp"

namespace sim::objects_week {

namespace {

namespace rec = formats::save::objects::person;
using formats::save::objects::GangBytes;
using world::object::Class;

constexpr std::uint8_t BUILDING_STREET_KIND = 0x29;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 0x36;
constexpr std::uint8_t HOME_KIND = 9;

// Moves a quarter of the gap, rounded towards zero: 100 towards 180 gives 120, while 180 towards
// 177 stays put, as 3 / 4 is 0.
std::uint8_t drift(std::uint8_t old, std::uint8_t target) {
  std::int32_t v = old + (std::int32_t{target} - old) / 4;
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// A negative coordinate keeps just its low byte: -3 becomes 253.
std::int16_t low_byte_if_negative(std::int16_t v) { return v < 0 ? static_cast<std::int16_t>(v & 0xFF) : v; }

bool hood_class(Class c) { return c == Class::Hood || c == Class::T1A || c == Class::T1B; }

}  // namespace

// The returned rule holds a reference to the territory, which must outlive it. The sum wraps at
// 256: hostility 100, base 180, fear 10 inside the area give 270, stored as 14.
AttitudeTarget hood_squeal(std::int32_t base, const person::Territory& territory, std::int16_t x, std::int16_t y) {
  return [base, &territory, x, y](std::size_t i, std::uint8_t hostility, std::uint8_t fear) {
    std::int32_t area = territory.in_area(i, x, y) ? 0 : 20;
    return static_cast<std::uint8_t>((hostility + base + area - fear) & 0xFF);
  };
}

AttitudeTarget police_target(std::int32_t b) {
  return [b](std::size_t, std::uint8_t hostility, std::uint8_t fear) {
    return static_cast<std::uint8_t>((hostility + b - fear) & 0xFF);
  };
}

// Through drift an attitude falls by quarters towards 0 but stops at 3, where the step rounds to
// nothing.
AttitudeTarget new_city_target() {
  return [](std::size_t, std::uint8_t, std::uint8_t) { return std::uint8_t{0}; };
}

int civilian_week(rec::Civilian& c, const map::Map& map, const person::Territory& territory, rng::GameRng& rng) {
  const auto& pos = c.base.base.base.pos;
  // The coordinates are passed by value, so the rule uses the position held before the civilian is
  // sent home.
  return civilian_week_with(c, map, rng, hood_squeal(180, territory, pos.x, pos.y));
}

int civilian_week_with(rec::Civilian& c, const map::Map& map, rng::GameRng& rng, const AttitudeTarget& target) {
  auto& actor = c.base.base;
  auto& entity = actor.base;
  c.bits_64[8] = 0;
  c.bits_64[9] = 0;
  if (auto& route = c.base.route) {
    route->steps.clear();
    // Bits 0, 1 and 7 are kept, and the five bits between them are set to 3.
    if (entity.kind == 0x10) route->head.bits_0c[1] = static_cast<std::uint8_t>((route->head.bits_0c[1] & 0x83) | 0x0C);
  }
  std::size_t used = GangBytes::used({actor.hostility, actor.fear, actor.attitude});
  for (std::size_t i = 0; i < used; ++i)
    actor.attitude[i] = drift(actor.attitude[i], target(i, actor.hostility[i], actor.fear[i]));

  // Read before the field is cleared further down; a value of 3 keeps the person from being moved.
  const std::uint8_t life = actor.bits_24b;
  auto hx = static_cast<std::int16_t>(actor.f_3e.v);
  auto hy = static_cast<std::int16_t>(actor.f_3f.v);
  Streets streets(map);
  const bool enterable = behaviour::building_enterable(rng, streets, hx, hy);
  if (!enterable) {
    // If no place is found the old coordinates remain, but they are still brought out of the
    // negative range and written back.
    if (auto found = person::place_random(map, false, HOME_KIND, rng)) {
      hx = static_cast<std::int16_t>(found->first);
      hy = static_cast<std::int16_t>(found->second);
    }
    hx = low_byte_if_negative(hx);
    hy = low_byte_if_negative(hy);
    actor.f_3e = static_cast<std::uint16_t>(hx);
    actor.f_3f = static_cast<std::uint16_t>(hy);
  }
  if (life != 3) {
    if (const auto* t = map.tile(hx, hy)) {
      entity.pos = {hx, hy, 48, 48};
      c.street_kind = t->kind != 0 ? BUILDING_STREET_KIND : t->street_kind;
    } else {
      c.street_kind = OFF_MAP_STREET_KIND;
    }
  }
  actor.bits_24b = 0;
  entity.f_0e = 0;
  entity.f_10 = 0;
  entity.f_0f = 0;
  // Reports 1 when a new home was looked for, even if none was found.
  return enterable ? 0 : 1;
}

void hood_week_before(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  // Done before the class test, so these links go from objects of any class.
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == "+0x2C"; });
  if (!hood_class(o.cls)) return;
  auto* h = o.data.part<rec::HoodBase>();
  if (!h) return;
  h->base.seen_by_gang = {};
  // Clears bits 5, 18 and 23 and keeps the rest.
  h->flags &= 0xFF7BFFDFu;
  // The top three bits count up by one each week and the low five stay: 0x45 becomes 0x65. From 7
  // the count returns to 0 and the low part drops by one, not below 0: 0xE5 becomes 0x04.
  if (h->bits_a0 < 0xE0)
    h->bits_a0 = static_cast<std::uint8_t>(h->bits_a0 + 0x20);
  else
    h->bits_a0 = static_cast<std::uint8_t>(std::max(0, (h->bits_a0 & 0x1F) - 1));
  h->routes.clear();
  h->base.base.route.reset();
}

}  // namespace sim::objects_week
