/*
 * Finds the crime event that names a prisoner and records his custody in the game report. The
 * event search collects the keeper's live events, marks those whose perpetrators include the
 * person, and lets the lowest state decide. The event it returns is what callers pass on as the
 * target of the report's link.
 */
#include "sim/law/patrol/arrest/custody.hpp"

#include <algorithm>
#include <vector>

#include "sim/law/court_week/linked.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::arrest {

namespace {
using world::object::Class;
using world::object::ObjId;
namespace report = formats::save::report;
constexpr std::uint32_t CUSTODY_KIND = 9;
}  // namespace

std::optional<std::size_t> lowest_state_named(std::span<const std::pair<std::uint32_t, bool>> entries) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].second) continue;
    // The strict comparison keeps the first among equals: 0x23 and 0x03 both count as 3, so the
    // earlier stays, while 0x41 counts as 1 and beats them.
    if (!best || (entries[i].first & 0x1F) < (entries[*best].first & 0x1F)) best = i;
  }
  return best;
}

std::optional<ObjId> event_of_person(const world::World& w, ObjId keeper, std::uint32_t game_id) {
  if (keeper >= w.objects.size() || w.is_dead(keeper)) return std::nullopt;
  // Both vectors grow together, so an index into the entries is also the index of the event.
  std::vector<ObjId> events;
  std::vector<std::pair<std::uint32_t, bool>> entries;
  for (const ObjId e : w.obj(keeper).child_list(world::link_names::EVENTS)) {
    if (e >= w.objects.size() || w.is_dead(e) || w.obj(e).cls != Class::CrimeEvent) continue;
    const auto* rec = w.obj(e).data.get<Class::CrimeEvent>();
    if (!rec) continue;
    const auto people = court_week::linked(w, e, world::link_names::PERPETRATORS);
    const bool named = std::any_of(people.begin(), people.end(), [&](ObjId p) {
      return p < w.objects.size() && !w.is_dead(p) && w.obj(p).data.game_id() == game_id;
    });
    events.push_back(e);
    entries.emplace_back(rec->bits_14a, named);
  }
  const auto at = lowest_state_named(entries);
  if (!at) return std::nullopt;
  return events[*at];
}

void add_custody_report(world::World& w, std::uint32_t game_id, bool has_event, ObjId event) {
  auto& entries = w.game.report.entries;
  const bool known = std::any_of(entries.begin(), entries.end(), [&](const report::Entry& e) {
    const auto* v = std::get_if<report::Value>(&e.data);
    return e.kind == CUSTODY_KIND && v && v->value == game_id;
  });
  if (known) return;
  report::Entry e;
  e.kind = CUSTODY_KIND;
  e.data = report::Value{game_id};
  entries.push_back(std::move(e));
  // The link finds its report by position, so it is built after the push: the first entry gets
  // index 0.
  world::object::Link link{world::link_names::REPORT_KIND9, {static_cast<std::uint32_t>(entries.size() - 1), 0, 0}, {}};
  if (has_event) link.target = world::object::To{event};
  w.game_links.push(std::move(link));
}

}  // namespace sim::law::patrol::arrest
