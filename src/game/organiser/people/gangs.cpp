#include "game/organiser/people/gangs.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/shell/names.hpp"
#include "sim/law/informer_visits.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

std::uint8_t tab_group(std::uint8_t value) {
  return value == 4 ? 8 : value > 4 ? static_cast<std::uint8_t>(value - 1) : value;
}

std::size_t tab_positions(const sim::world::World& w) { return std::max<std::size_t>(w.gang_count(), 4) + 1; }

std::uint8_t tab_value(std::size_t count, std::size_t p) {
  if (p < 4 || count <= 5) return static_cast<std::uint8_t>(p);
  return p == count - 1 ? 4 : static_cast<std::uint8_t>(p + 1);
}

std::vector<std::uint8_t> tab_states(const sim::world::World& w, std::uint8_t selection, bool informer_chosen) {
  const std::size_t count = tab_positions(w), gangs = w.gang_count();
  std::vector<std::uint8_t> states(count, 0);
  auto out = [&](std::size_t g) { return g >= gangs || w.week_state.alive[g] == 0; };
  for (std::size_t p = 0; p < 4; ++p) states[p] = out(p) ? 2 : 0;
  if (count > 5)
    for (std::size_t p = 4; p + 1 < count; ++p) states[p] = out(p) ? 2 : 0;
  if (informer_chosen) return states;
  for (std::size_t p = 0; p < count; ++p)
    if (tab_value(count, p) == selection) {
      states[p] = 1;
      break;
    }
  return states;
}

std::vector<Id> gang_members(const sim::world::World& w, std::uint8_t group) {
  struct Named {
    Id id;
    std::string_view last, first;
  };
  std::vector<Named> all;
  for (const Id p : sim::law::informer::gang_walk(w, group)) {
    const auto* obj = w.objects.get(p);
    if (!obj) continue;
    const auto cls = static_cast<unsigned>(obj->cls);
    if (cls < 20 || cls > 25) continue;
    const auto names = shell::names::first_last(w, p);
    all.push_back({p, names ? names->second : std::string_view{}, names ? names->first : std::string_view{}});
  }
  std::stable_sort(all.begin(), all.end(), [](const Named& a, const Named& b) {
    return std::pair(a.last, a.first) < std::pair(b.last, b.first);
  });
  std::vector<Id> out;
  for (const Named& n : all)
    if (out.empty() || out.back() != n.id) out.push_back(n.id);
  return out;
}

}  // namespace game::organiser::people
