// Loaders of the organiser's page record sets.
#include <algorithm>

#include "game/org_rec/diplomacy.hpp"
#include "game/org_rec/lieutenant.hpp"
#include "game/org_rec/recruit.hpp"
#include "game/org_rec/resources.hpp"
#include "game/org_rec/staff.hpp"

namespace game::org_rec {

// Turns a skill level into full pips and at most one half pip, two levels to a pip. Level 7 gives
// 3 full pips and a half one at index 3. The caps keep both within a row of five: level 10 gives 5
// and no half.
Pips skill_pips(std::uint32_t level) {
  Pips p{std::min<std::size_t>(level / 2, 5), std::nullopt};
  if (level % 2 == 1) p.half = std::min<std::size_t>(level / 2, 4);
  return p;
}

std::optional<HoodListPage> HoodListPage::load(Bytes exe) { return load_set<HoodListPage>(exe); }
std::optional<RecruitPage> RecruitPage::load(Bytes exe) { return load_set<RecruitPage>(exe); }
std::optional<SnitchRecs> SnitchRecs::load(Bytes exe) { return load_set<SnitchRecs>(exe); }
std::optional<DiplomacyPage> DiplomacyPage::load(Bytes exe) { return load_set<DiplomacyPage>(exe); }
std::optional<LtCard> LtCard::load(Bytes exe) { return load_set<LtCard>(exe); }
std::optional<LtHoodCard> LtHoodCard::load(Bytes exe) { return load_set<LtHoodCard>(exe); }
std::optional<BldPayRecs> BldPayRecs::load(Bytes exe) { return load_set<BldPayRecs>(exe); }
std::optional<ResLeft> ResLeft::load(Bytes exe) { return load_set<ResLeft>(exe); }
std::optional<ResRight> ResRight::load(Bytes exe) { return load_set<ResRight>(exe); }
std::optional<ResTop> ResTop::load(Bytes exe) { return load_set<ResTop>(exe); }
std::optional<Common> Common::load(Bytes exe) { return load_set<Common>(exe); }

// One structure read from two sets of addresses, chosen by `second`.
std::optional<LtPayEd> LtPayEd::load(Bytes exe, bool second) {
  return second ? load_set<LtPayEd>(exe, pay_ed::HOOD) : load_set<LtPayEd>(exe, pay_ed::LIEUTENANT);
}

std::optional<LtTabs> LtTabs::load(Bytes exe) {
  auto t = load_set<LtTabs>(exe);
  if (!t) return std::nullopt;
  walk::Loader l{exe};
  // The number of meters is known only once the tab group has been read, so they can't be part of
  // the field table. One failed meter fails the whole set.
  t->tab_meters.resize(t->tab_group.h800.count);
  for (std::size_t i = 0; i < t->tab_meters.size(); ++i)
    if (!l(t->tab_meters[i], TAB_METERS + TAB_METER_STRIDE * static_cast<std::uint32_t>(i), false))
      return std::nullopt;
  return t;
}

std::vector<const BtnPair*> RecruitPage::layout(std::uint8_t category) const {
  // The pointers lead into this page, so they must not outlive it.
  if (category == 2) return {&hire_a, &pay_btn, &hire_b, &hire_c};
  return {&pay_btn, &hire_d};
}

std::optional<StaffCard> StaffCard::load(Bytes exe, const StaffSpec& spec) {
  StaffCard c;
  walk::Loader l{exe};
  if (!walk::staff(c, spec, l)) return std::nullopt;
  return c;
}

// Runs the same walk as StaffCard::load with a collector in place of the loader, which keeps the
// two orders alike.
std::vector<walk::Lister::Entry> staff_addresses(const StaffSpec& spec) {
  StaffCard c;
  walk::Lister l;
  walk::staff(c, spec, l);
  return l.out;
}

}  // namespace game::org_rec
