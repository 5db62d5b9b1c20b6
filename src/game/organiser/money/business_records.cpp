/*
 * Fills one BizRecs by reading records at fixed offsets from three base addresses, then shares a
 * single loaded table through `biz_recs`.
 */
#include "game/organiser/money/business_records.hpp"

#include "base/kept.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/money/record_reader.hpp"

namespace game::organiser::money {

std::optional<BizRecs> BizRecs::load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen) {
  Reader r{exe, seen};
  BizRecs b;
  r.group(b.tabs, BIZ_TABS_AT);
  r.spr(b.front_back, BIZ_FRONT_BASE + 378);
  // Button records lie 14 bytes apart, so the tenth is at 384 + 14 * 9 = 510.
  for (std::size_t k = 0; k < b.front_btns.size(); ++k)
    r.btn(b.front_btns[k], BIZ_FRONT_BASE + 384 + 14 * static_cast<std::uint32_t>(k));
  // Text records lie 20 bytes apart, the eighth at 538 + 140 = 678.
  for (std::size_t k = 0; k < b.front_rows.size(); ++k)
    r.text(b.front_rows[k], BIZ_FRONT_BASE + 538 + 20 * static_cast<std::uint32_t>(k));
  r.spr(b.panel_back, BIZ_CARD_BASE + 506);
  r.point(b.cost_pos, BIZ_CARD_BASE + 540);
  r.point(b.cost_size, BIZ_CARD_BASE + 544);
  r.spr(b.cost_font, BIZ_CARD_BASE + 548);
  r.point(b.cash_pos, BIZ_CARD_BASE + 568);
  r.point(b.cash_size, BIZ_CARD_BASE + 572);
  r.spr(b.cash_font, BIZ_CARD_BASE + 576);
  r.btn(b.level_down, BIZ_CARD_BASE + 638);
  r.btn(b.level_up, BIZ_CARD_BASE + 652);
  // Read after the level buttons though it lies before them; moving a read changes the order of
  // `seen`.
  r.spr(b.gauge, BIZ_CARD_BASE + 624);
  // The reads are checked together here, so one failure drops the whole table.
  if (!r.ok) return std::nullopt;
  return b;
}

namespace {
// Never destroyed: a detached warm-up may still load it at exit.
constinit base::Kept<org_art::exe::Held<std::optional<BizRecs>>> RECS;
}  // namespace

const BizRecs* biz_recs() {
  return org_art::exe::held(RECS.value, [](Bytes exe) { return BizRecs::load(exe); });
}

}  // namespace game::organiser::money
