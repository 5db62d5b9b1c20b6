#include "sim/law/police_week/fbi_investigations.hpp"

#include "sim/week/tallies.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::law::police_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace p = formats::save::objects::person;

constexpr std::uint8_t FIRST_RACKET = 44;
constexpr std::uint8_t ILLEGAL_BUSINESS_TILE = 2;
constexpr std::uint32_t SLOT_BITS = 31;

}  // namespace

std::optional<crime_events::RacketFigures> fbi_racket(const world::World& w, ObjId fbi, const world::map::Map& map,
                                                      std::uint8_t crime_type, std::int32_t x, std::int32_t y) {
  if (crime_type < FIRST_RACKET || x < 0 || y < 0 || !w.on_map(x, y)) return std::nullopt;
  const auto* tile = map.tile(x, y);
  if (!tile || tile->kind != ILLEGAL_BUSINESS_TILE) return std::nullopt;
  const auto block = static_cast<std::size_t>(y / 5) * w.game.city.width + static_cast<std::size_t>(x / 5);
  const auto* link = w.tile_links.find(block, static_cast<std::size_t>(y % 5 * 5 + x % 5));
  const auto holder = link ? link->f_2c.to() : std::nullopt;
  if (!holder || *holder >= w.objects.size() || w.obj(*holder).cls != Class::T1C) return std::nullopt;
  const auto* hood = w.obj(*holder).data.part<p::Hood>();
  if (!hood) return std::nullopt;
  crime_events::RacketFigures f;
  const std::uint32_t slot = hood->base.flags & SLOT_BITS;
  const auto* r = fbi < w.objects.size() && w.obj(fbi).cls == Class::T22 ? w.obj(fbi).data.get<Class::T22>() : nullptr;
  if (r && slot <= 7) f.suspicion = week::fbi_figure(*r, slot);
  f.first = hood->skills[3];
  f.second = hood->skills[9];
  return f;
}

}  // namespace sim::law::police_week
