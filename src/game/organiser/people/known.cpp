/*
 * Turns the gangs page's tab, sort column and scroll position into the person ids to show.
 * gangs_shown calls gangs_ids, which maps the tab to a group, has gangs_keys collect the people
 * the player's gang knows, and orders them with known_order. The group is walked on each call;
 * known_cache spares only the ordering, when the keyed list comes out equal.
 */
#include "game/organiser/people/known.hpp"

#include <algorithm>
#include <array>

#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

std::uint8_t clamped_tab(const sim::world::World& w, std::optional<std::uint8_t> tab) {
  const std::size_t s = tab.value_or(0), g = w.gang_count();
  return static_cast<std::uint8_t>(g <= 4 ? std::min<std::size_t>(s, 4) : std::min(g, s));
}

std::uint8_t sort_key(const sim::world::World& w, Id person, std::uint8_t column) {
  const auto a = sim::people::hoods::abilities(w, person);
  if (!a) return 0;
  const std::uint8_t c = std::min<std::uint8_t>(column, 10);
  if (c == 0) return a->abilities.intelligence;
  return a->abilities.tag == 1 ? a->abilities.skills[SKILL_OF_COLUMN[c - 1]] : 0;
}

Keyed gangs_keys(const sim::world::World& w, std::uint8_t group, std::uint8_t column, std::size_t gang) {
  Keyed out;
  for (const Id p : sim::law::informer::gang_walk(w, group)) {
    const auto* obj = w.objects.get(p);
    if (!obj) continue;
    const auto cls = static_cast<unsigned>(obj->cls);
    if (cls < 20 || cls > 25 || !sim::law::informer::known_by(w, p, gang)) continue;
    out.emplace_back(sort_key(w, p, column), p);
  }
  return out;
}

// Equal keys can change places, since an exchange moves the smaller pair to where the greater one
// stood: keys 5, 5, 9 for a, b, c come out as c, b, a, where a stable sort would give c, a, b.
std::vector<Id> known_order(const Keyed& keyed) {
  Keyed list;
  list.reserve(keyed.size());
  for (const auto& e : keyed) {
    list.push_back(e);
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i; j < list.size(); ++j)
        if (list[i].first < list[j].first) std::swap(list[i], list[j]);
  }
  std::vector<Id> out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(e.second);
  return out;
}

std::vector<Id> gangs_ids(State& st, const sim::world::World& w) {
  const std::uint8_t v = clamped_tab(w, st.gangs_tab);
  // Tab 4 stands for the free hoods, so the tabs above it lie one past their gang slot: tab 6 is
  // slot 5. With three gangs, tab 3 has no gang behind it and the list is empty.
  const std::uint8_t group = v == 4 ? 8 : v > 4 ? static_cast<std::uint8_t>(v - 1) : v;
  if (group >= w.gang_count() && v != 4) return {};
  Keyed keyed = gangs_keys(w, group, st.skill_filter[0], compose::player_slot(w));
  std::optional<KnownCache>& cache = st.known_cache;
  if (cache && cache->keyed == keyed) return cache->sorted;
  std::vector<Id> sorted = known_order(keyed);
  cache = KnownCache{std::move(keyed), sorted};
  return sorted;
}

std::vector<Id> gangs_shown(State& st, const sim::world::World& w) {
  const std::vector<Id> all = gangs_ids(st, w);
  const auto s = static_cast<std::size_t>(std::max(0, st.gangs_scroll));
  if (s > all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(s),
          all.begin() + static_cast<std::ptrdiff_t>(std::min(s + 4, all.size()))};
}

}  // namespace game::organiser::people
