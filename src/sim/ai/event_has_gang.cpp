/*
 * Follows an event's perpetrator links and answers true at the first person of class 20 to 25
 * whose low five flag bits equal the slot, passing over links without a valid target.
 */
#include "sim/ai/event_has_gang.hpp"

#include "formats/save/objects/person.hpp"
#include "sim/world/world.hpp"

namespace sim::ai {

bool event_has_gang(const world::World& w, world::object::ObjId event, std::uint32_t slot) {
  for (const auto& l : w.obj(event).links) {
    if (l.field != world::link_names::PERPETRATORS) continue;
    const auto p = l.target.to();
    if (!p || *p >= w.objects.size()) continue;
    const auto c = static_cast<std::uint8_t>(w.obj(*p).cls);
    if (c < 20 || c > 25) continue;
    const auto* h = w.obj(*p).data.part<formats::save::objects::person::HoodBase>();
    if (h && (h->flags & 31) == slot) return true;
  }
  return false;
}

}  // namespace sim::ai
