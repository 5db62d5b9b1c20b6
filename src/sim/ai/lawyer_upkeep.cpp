/*
 * Cancels the bribes a gang's lawyer pays to officials who stand outside the territory or have
 * grown too hostile. lawyer_upkeep_world copies the bribed officials and the patrols into
 * UpkeepPerson records, lawyer_upkeep decides on those copies alone, and the differences from the
 * earlier snapshot are then written back to the world. Several parallel lists tie these steps
 * together, so their positions must stay in step.
 */
#include "sim/ai/lawyer_upkeep.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/police.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::lawyer_upkeep {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

bool valid(const World& w, ObjId id) { return id < w.objects.size(); }

}  // namespace

std::uint32_t bribe_marks(const World& w, ObjId id) {
  if (!valid(w, id)) return 0;
  const auto& d = w.obj(id).data;
  switch (w.obj(id).cls) {
    case Class::Policeman:
    case Class::PoliceSquad:
      if (const auto* r = d.part<rec::Type11>()) return r->bits_90;
      return 0;
    case Class::FbiAgent:
    case Class::FbiLeader:
      // The low byte comes first: bytes 1, 2, 0 give 1 + 2 * 256 = 513, and set_bribe_marks splits
      // the value in the same order.
      if (const auto* r = d.part<rec::Type13>())
        return std::uint32_t{r->bits_90[0]} | std::uint32_t{r->bits_90[1]} << 8 | std::uint32_t{r->bits_90[2]} << 16;
      return 0;
    default: return 0;
  }
}

void set_bribe_marks(World& w, ObjId id, std::uint32_t marks) {
  if (!valid(w, id)) return;
  const Class c = w.obj(id).cls;
  if (c == Class::Policeman || c == Class::PoliceSquad) {
    if (auto* r = w.obj_mut(id).data.part<rec::Type11>()) r->bits_90 = static_cast<std::uint8_t>(marks);
  } else if (c == Class::FbiAgent || c == Class::FbiLeader) {
    if (auto* r = w.obj_mut(id).data.part<rec::Type13>())
      for (std::size_t k = 0; k < 3; ++k) r->bits_90[k] = static_cast<std::uint8_t>(marks >> (8 * k));
  }
}

UpkeepPerson upkeep_person(const World& w, ObjId id, std::uint8_t slot) {
  UpkeepPerson p;
  if (!valid(w, id)) return p;
  p.bribed_by = static_cast<std::int32_t>(bribe_marks(w, id));
  if (const auto* e = w.obj(id).data.entity()) {
    p.x = e->pos.x;
    p.y = e->pos.y;
  }
  if (slot < 8 && world::object::is_actor(w.obj(id).cls))
    if (const auto* a = w.obj(id).data.actor()) p.hostility = a->hostility[slot];
  return p;
}

std::vector<std::size_t> lawyer_upkeep(const BitGrid& territory, std::uint8_t slot,
                                       std::span<const UpkeepPerson> watchers, std::vector<UpkeepPerson>& bribed,
                                       std::vector<std::size_t>& assignment) {
  const auto inside = [&](const UpkeepPerson& p) { return assets_goal::territory_has_tile(territory, p.x, p.y); };
  std::int64_t sum = 0, count = 0;
  for (const UpkeepPerson& p : watchers)
    if (inside(p)) {
      sum += p.hostility;
      ++count;
    }
  // With no watcher inside the territory the average is 0, so hostility of 129 or more is then
  // always too much. The division rounds down: 200 and 101 give 150.
  const std::int64_t average = count == 0 ? 0 : sum / count;
  std::vector<std::size_t> removed;
  std::size_t i = 0;
  while (i < assignment.size()) {
    UpkeepPerson& p = bribed.at(assignment[i]);
    // Inside the territory, hostility up to 128 is tolerated; above that the watchers must be at
    // least as hostile on average. With average 150, hostility 150 stays and 151 goes.
    if (inside(p) && (p.hostility < 129 || average >= p.hostility)) {
      ++i;
      continue;
    }
    const std::size_t who = assignment[i];
    const auto first = static_cast<std::size_t>(std::ranges::find(assignment, who) - assignment.begin());
    assignment.erase(assignment.begin() + static_cast<std::ptrdiff_t>(first));
    removed.push_back(first);
    // 63 is the largest value whose fourfold, 252, still fits the byte; from 64 up the result is
    // 255.
    p.hostility = p.hostility < 64 ? static_cast<std::uint8_t>(4 * p.hostility) : 255;
    // The marks of slots 4 and up are cleared later, by lawyer_upkeep_world through
    // set_officer_bit.
    if (slot <= 3) p.bribed_by &= ~(std::int32_t{1} << slot);
    // All bribes of this person share the record just changed, so the walk starts again. Someone
    // outside is still outside, and someone dropped for hostility now has 255, above the average,
    // so that person's other bribes go too.
    i = 0;
  }
  return removed;
}

void lawyer_upkeep_world(World& w, std::uint32_t slot) {
  const ObjId gang = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : w.objects.size();
  const auto* g = valid(w, gang) && w.obj(gang).cls == Class::Gang ? w.obj(gang).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  const auto lawyers = w.obj(gang).child_list(world::link_names::LAWYER);
  if (lawyers.empty()) return;
  const ObjId lawyer = lawyers.front();
  // Clamped, because a plain cast would turn slot 256 into slot 0.
  const auto s8 = static_cast<std::uint8_t>(std::min<std::uint32_t>(slot, 255));

  std::vector<UpkeepPerson> watchers;
  if (const auto police = w.lists.police; police && valid(w, *police) && w.obj(*police).cls == Class::PoliceHead)
    for (const ObjId id : w.obj(*police).child_list(world::link_names::TYPE12_1)) watchers.push_back(upkeep_person(w, id, s8));

  std::vector<ObjId> people;
  std::vector<UpkeepPerson> bribed;
  std::vector<std::size_t> assignment, entries;
  if (valid(w, lawyer) && w.obj(lawyer).cls == Class::Lawyer)
    for (const auto& b : gangs::resources::bribes(w, lawyer)) {
      if (!b.official || !valid(w, *b.official)) continue;
      // An official with several bribes gets one record, so people and bribed run in parallel
      // while assignment may repeat an index.
      auto at = static_cast<std::size_t>(std::ranges::find(people, *b.official) - people.begin());
      if (at == people.size()) {
        people.push_back(*b.official);
        bribed.push_back(upkeep_person(w, *b.official, s8));
      }
      assignment.push_back(at);
      entries.push_back(b.index);
    }
  const std::vector<std::size_t> old_assignment = assignment;
  const std::vector<UpkeepPerson> before = bribed;
  const BitGrid territory = g->grid_b;

  // Each position refers to the list after the earlier removals, so entries must shrink in the
  // same order. Higher bribe indices move down by one with each cancelled entry: entries 0, 1, 2
  // with positions 0, 0 cancel index 0 twice.
  for (const std::size_t pos : lawyer_upkeep(territory, s8, watchers, bribed, assignment)) {
    const std::size_t entry = entries.at(pos);
    (void)gangs::resources::cancel_bribe(w, lawyer, entry);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos));
    for (std::size_t& e : entries)
      if (e > entry) --e;
  }

  const std::uint32_t G = economy::legal_business::considered(w.gang_slots.size());
  for (std::size_t k = 0; k < people.size(); ++k) {
    const ObjId id = people[k];
    if (bribed[k].hostility != before[k].hostility && slot < G && world::object::is_actor(w.obj(id).cls))
      if (auto* a = w.obj_mut(id).data.actor()) {
        // The change is added to the live value instead of replacing it, so an alteration made
        // since the snapshot survives: 30 now, 20 before and 80 after give 90.
        const std::int32_t v = std::int32_t{a->hostility[slot]} + bribed[k].hostility - before[k].hostility;
        a->hostility[slot] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
      }
    if (bribed[k].bribed_by != before[k].bribed_by)
      set_bribe_marks(w, id, static_cast<std::uint32_t>(bribed[k].bribed_by));
  }

  if (slot >= 4 && slot < G) {
    std::vector<std::size_t> left = assignment;
    // What the old list has beyond the remaining one was dropped. left works as a multiset, so a
    // repeated index is matched once for each bribe that stayed.
    for (const std::size_t a : old_assignment) {
      if (const auto it = std::ranges::find(left, a); it != left.end()) {
        left.erase(it);
        continue;
      }
      map::gang_bits::set_officer_bit(w, people[a], slot, false);
    }
  }
}

}  // namespace sim::ai::lawyer_upkeep
