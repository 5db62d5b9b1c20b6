/*
 * Keeps the entries of last week's report and their links in step as people are replaced and
 * events end. An entry is tied to its links by the index in at[0], so removing one also erases or
 * renumbers links. last_week_report_update first points links at successors, then asks event_live
 * about the entries of kind 9, lets kind9_removals choose which go, and takes them out.
 * clear_entries empties the report in one step.
 */
#include "sim/lifecycle/last_week_report.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::lifecycle::last_week_report {

namespace {

using world::object::Link;
using world::object::Ref;

bool is_report_link(const Link& l) { return l.field.size() >= 7 && l.field.starts_with(world::link_names::REPORT_PREFIX); }

// The header after entries went: the extra flag goes when the mark index
// no longer names an entry, and with the last entry.
void fix_header(formats::save::report::LastWeekReport& r) {
  auto n = static_cast<std::int32_t>(r.entries.size());
  if (!r.entries.empty() && r.cursor && static_cast<std::int32_t>(*r.cursor) >= n) r.cursor_value.reset();
  if (r.entries.empty()) r.cursor_value.reset();
}

// The replaced person's successor, or the target as it stands.
Ref followed(const world::World& w, const Ref& target) {
  auto t = target.to();
  if (!t || w.is_dead(*t)) return target;
  const auto& o = w.obj(*t);
  if (!world::object::is_actor(o.cls) || o.data.life_low_bits() != 3) return target;
  // A replaced person without a game id or a live successor leaves a null target, not the old one.
  if (!o.game_id) return world::object::Null{};
  if (auto r = w.lookup_live(*o.game_id)) return world::object::To{*r};
  return world::object::Null{};
}

bool event_live(const world::World& w, const std::vector<Link>& links, std::uint32_t entry) {
  auto it = std::find_if(links.begin(), links.end(),
                         [&](const Link& l) { return l.field == world::link_names::REPORT_KIND9 && l.at[0] == entry; });
  if (it == links.end()) return false;
  std::optional<std::uint32_t> id;
  // An unresolved link still carries the id itself, so the event can be looked up in either case.
  // An entry without a link counts as not live.
  if (auto t = it->target.to())
    id = w.obj(*t).game_id;
  else if (auto* u = it->target.unresolved())
    id = u->id;
  return id && (w.event_of_21(*id) || w.event_of_22(*id));
}

}  // namespace

void clear_entries(world::World& w) {
  auto& r = w.game.report;
  r.entries.clear();
  std::erase_if(w.game_links.links_mut(), is_report_link);
  r.cursor_value.reset();
}

// The pass can end before it has seen each entry, since counter restarts at 1 after a removal.
// With live = {true, false, false}, entry 1 goes, entry 0 is met again and raises counter to 2 of
// 2, and the loop ends: the result is {1} and entry 2 stays. A removal that leaves a single entry
// ends the pass too.
std::vector<std::uint32_t> kind9_removals(const std::vector<bool>& live) {
  std::vector<std::uint32_t> working(live.size());
  for (std::size_t i = 0; i < working.size(); ++i) working[i] = static_cast<std::uint32_t>(i);
  std::vector<std::uint32_t> removed;
  std::size_t cursor = 0;
  std::size_t counter = 0;
  while (!working.empty()) {
    std::uint32_t pos = working[cursor];
    if (live[pos]) {
      ++counter;
      if (cursor + 1 < working.size()) ++cursor;
      if (counter >= working.size()) break;
      continue;
    }
    removed.push_back(pos);
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(cursor));
    if (working.size() <= 1) break;
    cursor = 0;
    counter = 1;
  }
  return removed;
}

ReportUpdate last_week_report_update(world::World& w) {
  ReportUpdate out;
  auto& report = w.game.report;
  const auto& entries = report.entries;

  for (std::size_t i = 0; i < w.game_links.size(); ++i) {
    const Link& l = w.game_links.links()[i];
    if (l.field != world::link_names::REPORT_OBJECT || l.at[0] >= entries.size()) continue;
    auto kind = entries[l.at[0]].kind;
    if (kind != 0 && kind != 2 && kind != 4) continue;
    Ref now = followed(w, l.target);
    if (now == l.target) continue;
    w.game_links.links_mut()[i].target = now;
    ++out.relinked;
  }

  std::vector<std::uint32_t> kind9;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].kind == 9) kind9.push_back(static_cast<std::uint32_t>(i));
  std::vector<bool> flags;
  flags.reserve(kind9.size());
  for (auto e : kind9) flags.push_back(event_live(w, w.game_links.links(), e));
  auto removed = kind9_removals(flags);

  std::vector<std::uint32_t> gone;
  gone.reserve(removed.size());
  for (auto p : removed) gone.push_back(kind9[p]);
  out.removed = static_cast<std::int32_t>(gone.size());
  // Stale entries that the pass left in place: 2 stale less 1 removed gives 1.
  out.kept_stale = static_cast<std::int32_t>(std::count(flags.begin(), flags.end(), false)) - out.removed;

  std::sort(gone.begin(), gone.end());
  // Going from the highest index down keeps the remaining numbers valid. With 1 and 3 to remove, a
  // link at 4 becomes 3 and then 2.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    std::uint32_t i = *it;
    report.entries.erase(report.entries.begin() + i);
    auto& links = w.game_links.links_mut();
    std::erase_if(links, [&](const Link& l) { return is_report_link(l) && l.at[0] == i; });
    for (auto& l : links)
      if (is_report_link(l) && l.at[0] > i) --l.at[0];
    fix_header(report);
  }
  return out;
}

}  // namespace sim::lifecycle::last_week_report
