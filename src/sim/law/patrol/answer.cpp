#include "sim/law/patrol/answer.hpp"

#include <algorithm>

#include "sim/law/patrol/squad.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::answer {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;
constexpr std::string_view ROUTES = "routes_140.";
}  // namespace

void clear_queue_140(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  if (o.cls == Class::T1C || o.cls == Class::T1F)
    if (auto* r = o.data.part<rec::Type1C>()) r->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field.size() > 10 && l.field.starts_with(ROUTES); });
}

std::optional<std::uint32_t> their_count(const world::World& w, world::object::ObjId who) {
  if (who >= w.objects.size() || w.is_dead(who)) return std::nullopt;
  const auto* e = w.obj(who).data.entity();
  if (!e) return std::nullopt;
  switch (e->kind) {
    case 0x12:
    case 0x14: return static_cast<std::uint32_t>(squad::members(w, who).size());
    case 0x1C:
    case 0x1F: return static_cast<std::uint32_t>(w.obj(who).child_list("hoods").size());
    default: return std::nullopt;
  }
}

}  // namespace sim::law::patrol::answer

namespace sim::law::patrol::arrest {

std::int32_t answer_value(core::rng::GameRng& rng, const AnswerInput& in) {
  std::int32_t value = 0;
  if (in.no_draw == 0) {
    const std::int32_t r = static_cast<std::int32_t>(rng.next() & 31);
    const std::int32_t d = in.defenders + 1, f = in.force;
    const std::int32_t adjust = d < f - 1 ? 48 : d <= f + 3 ? -16 : -80;
    value = in.bias + r + adjust;
  }
  if (in.safe_tile != 0) value += SAFE_TILE_BONUS;
  return in.armed != 0 ? value : UNARMED_ANSWER;
}

std::uint8_t stops(const StopInput& in) {
  if (in.distance > 192 || in.has_leader != 0 || (in.has_order != 0 && in.order_kind != 14)) return 0;
  if (in.type < 0x1A || in.type > 0x1F || (in.status & 0x80) != 0) return 1;
  if ((in.status & 0x1F) == 15) return 2;
  return in.wanted + in.first >= 64 * in.officer_bit + in.second ? 2 : 0;
}

}  // namespace sim::law::patrol::arrest
