/*
 * Turns an actor's hostility and fear towards a gang into one attitude byte, either by a halved
 * difference or, in officer_attitudes, by a plain offset from a base.
 */
#include "sim/law/police_week/attitudes.hpp"

#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

constexpr std::uint8_t NEUTRAL = 128;

// Equal values give 128, and the extremes 255 against 0 and 0 against 255 give 255 and 0, so the
// cast loses nothing.
std::uint8_t formula(std::uint8_t h, std::uint8_t f) { return static_cast<std::uint8_t>((h + 256 - f) / 2); }

}  // namespace

std::size_t officer_attitudes(formats::save::objects::person::Actor& actor, std::uint8_t base) {
  const std::size_t used = formats::save::objects::GangBytes::used({actor.hostility, actor.fear});
  for (std::size_t i = 0; i < used && i < 8; ++i)
    actor.attitude[i] = static_cast<std::uint8_t>(base + actor.hostility[i] - actor.fear[i]);
  return used;
}

std::uint8_t actor_attitude_in(const world::World& w, world::object::ObjId id, std::uint8_t column) {
  const auto& o = w.obj(id);
  if (!world::object::is_actor(o.cls)) return NEUTRAL;
  const auto* a = o.data.actor();
  if (!a) return NEUTRAL;
  // Columns 0 to 3 are readable in any world; higher ones only when the world's gang byte count
  // covers them.
  if (w.gang_bytes() > 4 && column < w.gang_bytes()) return formula(a->hostility[column], a->fear[column]);
  if (column < 4) return formula(a->hostility[column], a->fear[column]);
  return NEUTRAL;
}

std::uint8_t actor_attitude(const formats::save::objects::GangBytes& hostility,
                            const formats::save::objects::GangBytes& fear, std::uint8_t column) {
  if (column >= 8) return NEUTRAL;
  return formula(hostility[column], fear[column]);
}

}  // namespace sim::law::police_week
