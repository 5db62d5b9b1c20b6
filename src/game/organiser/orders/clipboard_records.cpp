/*
 * Loads the clipboard's layout records from the executable and hands them out through three
 * holders shared by the process. The accessors return pointers that may be null, and typed_limit
 * shows how a caller falls back in that case.
 */
#include "game/organiser/base/orders/clipboard_records.hpp"

#include <algorithm>

#include "base/kept.hpp"
#include "game/org_art/exe.hpp"

namespace game::organiser::orders {

namespace {

using org_rec::BtnRec;

}  // namespace

std::optional<Recs> Recs::load(Bytes exe) { return org_rec::load_set<Recs>(exe); }

std::vector<std::uint32_t> Recs::addresses() {
  std::vector<std::uint32_t> out;
  for (const auto& e : org_rec::addresses<Recs>()) out.push_back(e.va);
  return out;
}

std::span<const Group> Recs::sub_strips(std::size_t mode) const {
  switch (mode) {
    case 0: return sub_strips_0;
    case 1: return sub_strips_1;
    case 3: return sub_strips_3;
    default: return {};
  }
}

// The floor of 1 is applied before the cast: a width of -1 would otherwise turn into a huge
// unsigned limit.
std::size_t Recs::typed_limit() const { return static_cast<std::size_t>(std::max(search_box.r800.w, 1)); }

std::optional<AccRecs> AccRecs::load(Bytes exe) { return org_rec::load_set<AccRecs>(exe); }

std::optional<Pair<BtnRec>> load_btn_81a(Bytes exe) { return org_rec::read<BtnRec>(exe, BTN_81A, 0, BtnRec::parse); }

namespace {
// Never destroyed: a detached warm-up may still load them at exit.
constinit base::Kept<org_art::exe::Held<std::optional<Recs>>> RECS;
constinit base::Kept<org_art::exe::Held<std::optional<AccRecs>>> ACC;
constinit base::Kept<org_art::exe::Held<std::optional<Pair<BtnRec>>>> BTN;
}  // namespace

const Recs* recs() { return org_art::exe::held(RECS.value, Recs::load); }
const AccRecs* acc_recs() { return org_art::exe::held(ACC.value, AccRecs::load); }
const Pair<BtnRec>* btn_81a() { return org_art::exe::held(BTN.value, load_btn_81a); }

std::size_t typed_limit() {
  const Recs* r = recs();
  // TYPED_LIMIT stands in when the records are absent, so the search box still has a bound.
  return r ? r->typed_limit() : TYPED_LIMIT;
}

// Calls the accessors for their loading alone; the results are dropped, and a table that is absent
// raises no error here.
void warm_up_recs() {
  recs();
  acc_recs();
  btn_81a();
}

}  // namespace game::organiser::orders
