/*
 * Runs the load of each record set through its holder and hands the outcome out as a pointer, null
 * when the set is absent. The member accessors differ in the loader they give to init: plain sets
 * go through init_set and T::load, while the others need the byte handle, several loads or a spec.
 * The free functions further down forward to one process-wide Holders, and btn_at and group_at
 * look a record up in its ByPlace set.
 */
#include "game/org_rec/holders.hpp"

namespace game::org_rec {

namespace {

// Initialises a holder with load(bytes), or absent when the bytes are.
template <class T, class Load>
const T* init(Holders& h, Holder<T>& holder, Load&& load) {
  // The pointer returned below leads into this optional, so get has to hand back a reference to
  // storage the holder keeps; a copy would leave callers with a dangling pointer.
  const std::optional<T>& v = holder.get([&]() -> std::optional<T> {
    // Kept in a local so that the handle lasts for as long as the load reads through *exe.
    const org_art::ExeBytes exe = h.source();
    if (!exe) return std::nullopt;
    return load(*exe, exe);
  });
  return v ? &*v : nullptr;
}

template <class T>
const T* init_set(Holders& h, Holder<T>& holder) {
  return init(h, holder, [](Bytes b, const org_art::ExeBytes&) { return T::load(b); });
}

}  // namespace

const ByPlace* Holders::by_place() {
  return init(*this, BY_PLACE, [](Bytes, const org_art::ExeBytes& exe) { return ByPlace::build(exe); });
}
const LtCard* Holders::lt_card() { return init_set(*this, LT); }
const LtHood* Holders::lt_hood() {
  // All or nothing: if either pay editor fails to read, the card already loaded is dropped too and
  // callers get null.
  return init(*this, LT_HOOD, [](Bytes b, const org_art::ExeBytes&) -> std::optional<LtHood> {
    auto card = LtHoodCard::load(b);
    if (!card) return std::nullopt;
    auto lt = LtPayEd::load(b, false);
    if (!lt) return std::nullopt;
    auto hood = LtPayEd::load(b, true);
    if (!hood) return std::nullopt;
    return LtHood{std::move(*card), *lt, *hood};
  });
}
const LtTabs* Holders::lt_tabs() { return init_set(*this, TABS); }
const Common* Holders::common() { return init_set(*this, COMMON); }
const ResTop* Holders::res_top() { return init_set(*this, RESTOP); }
const ResLeft* Holders::res_left() { return init_set(*this, RESLEFT); }
const ResRight* Holders::res_right() { return init_set(*this, RESRIGHT); }
const BldPayRecs* Holders::bld_pay_recs() { return init_set(*this, BLD_PAY); }
const DiplomacyPage* Holders::diplomacy_page() { return init_set(*this, DIPLOMACY); }
const RecruitPage* Holders::recruit_page() { return init_set(*this, RECRUIT); }
const HoodListPage* Holders::hoodlist_page() { return init_set(*this, HOODLIST); }
// The holder does not record which spec filled it, so a holder has to be paired with the same spec
// on each call: ACC with ACC_SPEC, LAW with LAW_SPEC.
const StaffCard* Holders::staff(Holder<StaffCard>& holder, const StaffSpec& spec) {
  return init(*this, holder, [&](Bytes b, const org_art::ExeBytes&) { return StaffCard::load(b, spec); });
}
const StaffCard* Holders::accountant_card() { return staff(ACC, ACC_SPEC); }
const StaffCard* Holders::lawyer_card() { return staff(LAW, LAW_SPEC); }

// The results are ignored, so an absent set does not stop the loads after it.
void Holders::warm_up() {
  by_place();
  lt_card();
  lt_hood();
  lt_tabs();
  common();
  res_top();
  res_left();
  res_right();
  bld_pay_recs();
  diplomacy_page();
  recruit_page();
  hoodlist_page();
  accountant_card();
  lawyer_card();
}

Holders& holders() {
  // Never destroyed: a detached warm-up may still be loading at exit.
  static Holders& h = *new Holders([] { return org_art::exe::shared(); });
  return h;
}

const LtCard* lt_card() { return holders().lt_card(); }
const LtHood* lt_hood() { return holders().lt_hood(); }
const LtTabs* lt_tabs() { return holders().lt_tabs(); }
const Common* common() { return holders().common(); }
const ResTop* res_top() { return holders().res_top(); }
const ResLeft* res_left() { return holders().res_left(); }
const ResRight* res_right() { return holders().res_right(); }
const BldPayRecs* bld_pay_recs() { return holders().bld_pay_recs(); }
const DiplomacyPage* diplomacy_page() { return holders().diplomacy_page(); }
const RecruitPage* recruit_page() { return holders().recruit_page(); }
const HoodListPage* hoodlist_page() { return holders().hoodlist_page(); }
const StaffCard* accountant_card() { return holders().accountant_card(); }
const StaffCard* lawyer_card() { return holders().lawyer_card(); }
void warm_up() { holders().warm_up(); }

// An empty result covers both an absent ByPlace set and a lookup that finds nothing.
std::optional<Pair<BtnRec>> btn_at(std::uint8_t file, std::uint8_t sprite, std::int32_t x, std::int32_t y) {
  const ByPlace* p = holders().by_place();
  return p ? p->btn(file, sprite, x, y) : std::nullopt;
}

std::optional<Group> group_at(std::uint8_t file, std::uint8_t bg, std::int32_t x, std::int32_t y) {
  const ByPlace* p = holders().by_place();
  return p ? p->group(file, bg, x, y) : std::nullopt;
}

}  // namespace game::org_rec
