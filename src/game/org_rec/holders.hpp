#pragma once
// Process-wide holders of the organiser's record sets: each is loaded on
// first use or by the warm-up, and keeps its set, or its absence, while the
// organiser's installation stays (org_art::exe::epoch). Concurrent first
// callers wait for the one load.
#include <functional>
#include <optional>

#include "game/org_art/exe.hpp"
#include "game/org_rec/by_place.hpp"
#include "game/org_rec/diplomacy.hpp"
#include "game/org_rec/lieutenant.hpp"
#include "game/org_rec/recruit.hpp"
#include "game/org_rec/resources.hpp"
#include "game/org_rec/staff.hpp"

namespace game::org_rec {

// The hood card with the lieutenant's and the hood's pay editors.
struct LtHood {
  LtHoodCard card;
  LtPayEd lt_pay;
  LtPayEd hood_pay;

  bool operator==(const LtHood&) const = default;
};

template <class T>
using Holder = org_art::exe::Held<std::optional<T>>;

// One set of holders over one source of executable bytes.
struct Holders {
  // The executable's bytes (null: absent); asked once per holder.
  std::function<org_art::ExeBytes()> source;

  Holder<ByPlace> BY_PLACE;
  Holder<LtCard> LT;
  Holder<LtHood> LT_HOOD;
  Holder<LtTabs> TABS;
  Holder<Common> COMMON;
  Holder<ResTop> RESTOP;
  Holder<ResLeft> RESLEFT;
  Holder<ResRight> RESRIGHT;
  Holder<BldPayRecs> BLD_PAY;
  Holder<DiplomacyPage> DIPLOMACY;
  Holder<RecruitPage> RECRUIT;
  Holder<HoodListPage> HOODLIST;
  Holder<StaffCard> ACC;
  Holder<StaffCard> LAW;

  explicit Holders(std::function<org_art::ExeBytes()> src) : source(std::move(src)) {}

  // Each initialises its holder on first use; null when the set is absent.
  const ByPlace* by_place();
  const LtCard* lt_card();
  const LtHood* lt_hood();
  const LtTabs* lt_tabs();
  const Common* common();
  const ResTop* res_top();
  const ResLeft* res_left();
  const ResRight* res_right();
  const BldPayRecs* bld_pay_recs();
  const DiplomacyPage* diplomacy_page();
  const RecruitPage* recruit_page();
  const HoodListPage* hoodlist_page();
  const StaffCard* accountant_card();
  const StaffCard* lawyer_card();
  // The shared initialiser of ACC and LAW.
  const StaffCard* staff(Holder<StaffCard>& holder, const StaffSpec& spec);

  // Initialises every holder above, in the order declared.
  void warm_up();
};

// The process's holders, over the organiser's executable (org_art::exe).
Holders& holders();

const LtCard* lt_card();
const LtHood* lt_hood();
const LtTabs* lt_tabs();
const Common* common();
const ResTop* res_top();
const ResLeft* res_left();
const ResRight* res_right();
const BldPayRecs* bld_pay_recs();
const DiplomacyPage* diplomacy_page();
const RecruitPage* recruit_page();
const HoodListPage* hoodlist_page();
const StaffCard* accountant_card();
const StaffCard* lawyer_card();
void warm_up();

}  // namespace game::org_rec
