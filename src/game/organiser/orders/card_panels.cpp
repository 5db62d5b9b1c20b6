/*
 * Draws the panels that go with an order card and registers a button for each part that can be
 * clicked. card_panels chooses the panels from the open card's CardSel, and spread_card does the
 * same for the map spread, where a law card or an audit card may take the order card's place.
 * Drawing and hit areas are made in the same pass from the same rectangles, all shifted by the
 * organiser's origin.
 */
#include "game/organiser/base/orders/card_panels.hpp"

#include <algorithm>
#include <array>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

using bizcard::BizBtn;

Btn biz(BizBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Biz, b, v); }
void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The order matches the buttons of the common card group: the rectangle at index i gets type i, so
// the two must stay in step.
constexpr std::array<std::uint8_t, 3> RECRUIT_TYPES = {26, 27, 29};

// Lights the button of the chosen type and gives each drawn button its type as value. With
// sel.recruit_type 27 the states are 0, 1, 0.
void recruit_choice(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const CardSel& sel) {
  const org_rec::Common* common = o.installed.records().common();
  if (!common || !common->card_group) return;
  std::array<std::uint8_t, 3> states{};
  for (std::size_t i = 0; i < states.size(); ++i) states[i] = sel.recruit_type == RECRUIT_TYPES[i] ? 1 : 0;
  const auto [ox, oy] = o.origin;
  const std::vector<gfx::Rect> rects = org_rec::draw_group(f, oa, *common->card_group, states, ox, oy);
  for (std::size_t i = 0; i < std::min<std::size_t>(rects.size(), 3); ++i)
    push(o, rects[i], Btn::sub(Btn::Kind::Ord, OrdBtn::RecruitType, RECRUIT_TYPES[i]));
}

void level_row(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const money::BizRecs& r, const CardSel& sel) {
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.panel_back, 0, ox, oy);
  push(o, back, biz(BizBtn::PanelBg));
  org_rec::tip_block(f, back);
  const gfx::Rect down = org_rec::draw_btn(f, oa, r.level_down, sel.level_down, ox, oy);
  // State 2 is drawn but gets no button, so the arrow cannot be pressed.
  if (sel.level_down != 2) push(o, down, biz(BizBtn::Level, -1));
  const gfx::Rect up = org_rec::draw_btn(f, oa, r.level_up, sel.level_up, ox, oy);
  if (sel.level_up != 2) push(o, up, biz(BizBtn::Level, 1));
  // The level doubles as the gauge's picture number, hence the clamp to the five pictures 0 to 4.
  org_rec::draw_spr(f, oa, r.gauge, static_cast<std::uint8_t>(std::clamp(sel.level, 0, 4)), ox, oy);
}

void front_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const money::BizRecs& r,
                 const money::FrontPanel& front, bool spread) {
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.front_back, 0, ox, oy);
  // On the spread the panel is only a picture unless faults.gu23 is set: no buttons, no tips and
  // no change to the row states.
  const bool live = !spread || o.faults.gu23;
  if (live) {
    push(o, back, biz(BizBtn::FrontBg));
    org_rec::tip_block(f, back);
  }
  // One array for all the buttons: 0 is OK, 1 is Cancel and the directions follow from 2. Index 5
  // therefore sends FrontDir with value 3.
  std::array<std::uint8_t, 10> states{front.ok, front.cancel};
  std::copy(front.dirs.begin(), front.dirs.end(), states.begin() + 2);
  for (std::size_t i = 0; i < std::min(states.size(), r.front_btns.size()); ++i) {
    const gfx::Rect b = org_rec::draw_btn(f, oa, r.front_btns[i], states[i], ox, oy);
    if (!live || states[i] == 2) continue;
    push(o, b, i == 0   ? biz(BizBtn::FrontOk)
               : i == 1 ? biz(BizBtn::FrontCancel)
                        : biz(BizBtn::FrontDir, static_cast<std::int64_t>(i - 2)));
  }
  std::array<std::uint8_t, 8> rows = front.row_states;
  if (live) {
    // A row that is off gets 2 even if it is selected; the selected one gets 1 and the rest 0.
    for (std::size_t k = 0; k < rows.size(); ++k)
      rows[k] = front.row_off[k] ? 2 : front.selected == k ? 1 : 0;
    // Writes the states back to the live card, because front belongs to the caller's copy. A later
    // drawing that is not live takes its row colours from these stored states.
    if (CardSel* card = o.orders.ord.job_card ? &*o.orders.ord.job_card : nullptr; card && card->biz)
      card->biz->front.row_states = rows;
  }
  for (std::size_t i = 0; i < std::min(front.row_texts.size(), r.front_rows.size()); ++i) {
    const std::uint8_t q = i < rows.size() ? std::min<std::uint8_t>(rows[i], 2) : 0;
    const org_rec::Pair<org_rec::TextRec>& box = r.front_rows[i];
    const org_rec::TextRec& b8 = box.r800;
    const auto at = box.at(f, ox, oy);
    // The colour comes from the 800 record at either size; only the position and the button's
    // extent follow the scaled screen.
    f.text_run(art, at[0], at[1], front.row_texts[i], oa.colours[q == 0 ? b8.ink : q == 1 ? b8.b9[1] : b8.b12]);
    if (!live) continue;
    const org_rec::TextRec& b = f.scaled640 ? box.r640 : box.r800;
    push(o, {at[0], at[1], b.w, b.h}, biz(BizBtn::FrontRow, static_cast<std::int64_t>(i)));
    org_rec::tip_text(f, box, ox, oy);
  }
}

}  // namespace

void card_panels(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const money::BizRecs* biz,
                 session::Session& s, bool spread) {
  const OrdUi& u = o.orders.ord;
  const bool open = o.orders.card_open && !u.viewed;
  // Stands before the checks below because the recruit buttons need no business records, while the
  // other panels do.
  if (!spread && u.job_card && u.job_card->order_class == 11 && open) recruit_choice(o, f, oa, *u.job_card);
  if (!u.job_card) return;
  // The drawing may write the live card's row states; it reads a copy.
  const CardSel sel = *u.job_card;
  if (!open || !biz) return;
  if (sel.level_row) level_row(o, f, oa, *biz, sel);
  if (sel.cost_row) cost_panel(o, f, oa, *biz, s.world, sel.amount);
  if (sel.biz && sel.biz->front.shown) front_panel(o, f, art, oa, *biz, sel.biz->front, spread);
}

void card_panels_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool spread) {
  if (const org_art::OrgArt* oa = o.installed.org_art(o)) card_panels(o, f, art, *oa, money::biz_recs(), s, spread);
}

// Shows the order's cost above the player's own means: both amounts are drawn from the same record
// set, and the cash reads 0 when the player's slot holds no gang.
void cost_panel(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const money::BizRecs& r,
                const sim::world::World& w, std::int32_t amount) {
  const auto [ox, oy] = o.origin;
  const gfx::Rect back = org_rec::draw_spr(f, oa, r.panel_back, 0, ox, oy);
  push(o, back, biz(BizBtn::PanelBg));
  org_rec::tip_block(f, back);
  org_rec::draw_money(f, oa, r.cost_font, r.cost_pos, r.cost_size, ox, oy, amount);
  const std::uint32_t slot = compose::player_slot(w);
  const std::int32_t cash = compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
  org_rec::draw_money(f, oa, r.cash_font, r.cash_pos, r.cash_size, ox, oy, cash);
}

void cost_panel_draw(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::int32_t amount) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const money::BizRecs* r = money::biz_recs();
  if (oa && r) cost_panel(o, f, *oa, *r, w, amount);
}

void spread_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const Page from = o.map_return_page;
  // The law card comes first and needs the lawyer's page, either as the current page or as the one
  // the map was opened from. The later cases go by the return page alone.
  if (const auto& law = o.money.law_card;
      law && (o.page == Page::Lawyer || (o.page == Page::Maps && from == Page::Lawyer))) {
    if (law->mode == 0 && law->kind == 25 && law->target) cost_panel_draw(o, f, s.world, law->money);
    money::law_card_draw(o, f, art, s, true);
    return;
  }
  if (from == Page::Accountant) {
    if (o.money.audit_card) money::audit_card_draw(o, f, art, s, true);
    // Returns even without an audit card, so that an order card left open does not appear on a map
    // opened from the accountant's page.
    return;
  }
  if (from != Page::Lawyer && o.orders.card_open) {
    // The panels are drawn before the card itself, so where they overlap the card lies on top.
    card_panels_draw(o, f, art, s, true);
    jobcard_draw(o, f, art, s, true);
  }
}

}  // namespace game::organiser::orders
