/*
 * Keeps the accountant's audit card in step with his order queue and draws it, along with the card
 * of a bribed official. The card is an optional AuditCard in the money state: audit_open fills it
 * afresh, audit_btn takes the clicks, audit_confirm queues the order through commands::apply, and
 * audit_view then turns the card to mode 1 over a queued entry. The `again` flag marks a repeat
 * that is already queued and awaits a yes or no. The drawing functions push their hit rectangles
 * onto o.buttons, and these must be pushed from back to front.
 */
#include "game/organiser/money/audit.hpp"

#include <algorithm>

#include "base/text.hpp"

#include "formats/save/objects/heads.hpp"
#include "game/commands/command.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/ui/msgbox.hpp"
#include "sim/core/money_text.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_queue.hpp"
#include "sim/people/services.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace person = formats::save::objects::person;
using accountant::AccBtn;

namespace {

// The clipboard on the people to audit.
void pick_target(Organiser& o, session::Session& s) {
  // The focus is noted before the clipboard opens, so the stored value tells how things stood
  // beforehand.
  o.money.clip_had_focus = editor_focus(o);
  o.orders.clip.open(s, std::nullopt, 2);
  // Copies the clipboard's own answer rather than setting true, so the two flags agree even if it
  // did not open.
  o.orders.clip_open = o.orders.clip.is_open;
}

// All three flags go down together; a leftover `typing` or `clip_open` would disagree with a
// clipboard that is closed.
void clip_close(orders::State& st) {
  st.clip.is_open = false;
  st.clip.typing = false;
  st.clip_open = false;
}

// The option word of the accountant's queued order n.
std::uint16_t queued_options(const sim::world::World& w, std::uint32_t acc, std::size_t n) {
  // An unknown accountant, one without a hood part, or a queue that ends before n gives 0, which
  // reads as an order without options.
  if (acc >= w.objects.size()) return 0;
  const auto* hb = w.obj(acc).data.part<person::HoodBase>();
  if (!hb || n >= hb->routes.size()) return 0;
  return sim::people::order_flags(hb->routes[n].head);
}

}  // namespace

std::optional<std::uint32_t> gang_lawyer(const sim::world::World& w) {
  const auto l = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER);
  if (l.empty()) return std::nullopt;
  return l.front();
}

bool hostile_mode(const sim::world::World& w, std::uint32_t p, std::uint32_t g) {
  if (p >= w.objects.size()) return false;
  const auto* a = w.obj(p).data.part<person::Actor>();
  // The slot must lie below the world's gang width, taken as at least 4, and below 8 in any case.
  // This has to be settled before g indexes the hostility and fear values.
  if (!a || g >= std::max<std::size_t>(w.gang_bytes(), 4) || g >= 8) return false;
  // Worked in signed 32 bits so that a low hostility goes below zero: 50 gives -14, which does not
  // pass a fear of 0, while 100 against a fear of 30 gives 36 and is hostile.
  return std::int32_t{a->hostility[g]} - 64 > std::int32_t{a->fear[g]};
}

std::string again_text() { return std::string(org_art::exe_text_at(AGAIN_TEXT, 128).value_or("")); }

std::optional<std::pair<std::int32_t, std::int32_t>> view_mark(const AuditCard& c, const sim::world::World& w) {
  // The range test stands before is_dead and obj, since both are handed the target as an index.
  if (c.mode != 1 || !c.target || *c.target >= w.objects.size() || w.is_dead(*c.target)) return std::nullopt;
  const auto* e = w.obj(*c.target).data.entity();
  if (!e) return std::nullopt;
  return std::pair<std::int32_t, std::int32_t>{e->pos.x, e->pos.y};
}

// A card that is already open is replaced whole, so its target, options and message are lost.
// Without an accountant it is left as it was.
void audit_open(Organiser& o, session::Session& s) {
  const std::optional<std::uint32_t> acc = accountant(s.world);
  if (!acc) return;
  AuditCard c;
  c.accountant = *acc;
  o.money.audit_card = c;
  pick_target(o, s);
}

void audit_view(State& st, session::Session& s, std::uint32_t position) {
  // The position is stored before the checks, so it stays even when the card is dropped below;
  // audit_confirm hands it back to this function after an order.
  st.audit_pos = position;
  auto& card = st.audit_card;
  if (!card) {
    const std::optional<std::uint32_t> acc = accountant(s.world);
    // With no card open, one is made only if the queue reaches `position`. A card that is open
    // keeps its own accountant instead of looking him up again.
    if (!acc || position >= sim::plans::staff_jobs::accountant_queue(s.world, *acc).size()) return;
    card = AuditCard{};
    card->accountant = *acc;
  }
  const auto queue = sim::plans::staff_jobs::accountant_queue(s.world, card->accountant);
  // Stepping past the last audit closes the card: with three queued, position 3 drops it, and so
  // does position 0 of an empty queue.
  if (position >= queue.size()) {
    card.reset();
    return;
  }
  card->mode = 1;
  card->position = position;
  card->target = queue[position].second;
  // Only bits 1 and 8 of the order's flag word survive the mask, so 0x0106 becomes 0x0102.
  card->options = queued_options(s.world, card->accountant, position) & CARD_OPTIONS;
  card->again = false;
  card->message.clear();
}

// Runs once or twice for an order. The first pass queues it, and if an equal one was there already
// it stops with `again` set. The second pass, after the yes, skips the queueing because the order
// is in the queue by then, and only finishes.
void audit_confirm(Organiser& o, session::Session& s) {
  auto& card = o.money.audit_card;
  if (!card || !card->target) return;
  if (!card->again) {
    const AuditCard c = *card;
    const commands::Outcome r = commands::apply(s, commands::QueueAudit{c.accountant, *c.target, c.options});
    if (!r) {
      // A refusal keeps the card open with the reason on it, so the player can change the target
      // or the options and confirm again.
      card->message = r.error().text;
      o.money.acc_frame = 0;
      return;
    }
    if (r->queued) {
      card->again = true;
      return;
    }
  }
  o.money.acc_frame = 12;
  clip_close(o.orders);
  o.status = "Audit order given.";
  // audit_pos is the position last viewed, which need not be that of the order just given.
  audit_view(o.money, s, o.money.audit_pos);
}

void audit_btn(Organiser& o, session::Session& s, AccBtn b, std::int64_t value) {
  auto& card = o.money.audit_card;
  // While the question stands, the other card buttons do nothing. The order asked about is the
  // last in the queue, and BoxNo takes back the last entry, so a button that changed the queue in
  // between would make it drop the wrong one.
  const bool asking = card && card->again;
  switch (b) {
    case AccBtn::CardCancel:
      if (asking) return;
      card.reset();
      clip_close(o.orders);
      return;
    case AccBtn::CardOption:
      // The value is a bit mask that is flipped: options 0x102 with value 2 become 0x100, and the
      // same press again restores them.
      if (!asking && card) card->options ^= static_cast<std::uint16_t>(value);
      return;
    case AccBtn::CardConfirm:
      if (!asking) audit_confirm(o, s);
      return;
    case AccBtn::BoxYes:
      audit_confirm(o, s);
      return;
    case AccBtn::CardPick:
      if (!asking) pick_target(o, s);
      return;
    case AccBtn::CardView:
      // The sum is made in 64 bits and then clamped, so stepping back from position 0 stays at 0
      // instead of wrapping to a huge index.
      if (!asking && card && card->mode == 1)
        audit_view(o.money, s, static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{o.money.audit_pos} + value, 0,
                                                                             0xFFFFFFFF)));
      return;
    case AccBtn::CardEdit: {
      if (asking) return;
      // Only the shown audit is taken back; the others stay queued.
      if (card && card->mode == 1) (void)commands::apply(s, commands::DropAudit{card->accountant, card->position});
      o.money.acc_frame = 0;
      // Editing starts over with a new card and the clipboard; the target and options of the audit
      // taken back are not carried along.
      audit_open(o, s);
      return;
    }
    case AccBtn::BoxNo:
      if (!card) return;
      // The order queued for the question is taken back.
      if (card->again) {
        const auto queue = sim::plans::staff_jobs::accountant_queue(s.world, card->accountant);
        // The queue is read afresh and its last index is dropped, for example index 2 of three
        // orders. An empty queue is tested first because size minus one would wrap.
        if (!queue.empty()) (void)commands::apply(s, commands::DropAudit{card->accountant, queue.size() - 1});
      }
      // The card itself stays open with its target and options, so another audit can be confirmed
      // from it.
      card->again = false;
      card->message.clear();
      return;
    default:
      return;
  }
}

void again_box(Organiser& o, gfx::Frame& f, gfx::Art& art) {
  namespace mb = ui::msgbox;
  mb::MsgBox box = mb::MsgBox::make(art, 0, 0, 200, 4, again_text(), mb::KIND_YES_NO);
  const bool small = f.scaled640;
  const std::int32_t fw = small ? 640 : 800, fh = small ? 480 : 600;
  box.x = std::max(0, (fw - box.w) / 2);
  box.y = std::max(0, (fh - box.h) / 2);
  // Turns a position on the 640 page into the 800 page's units, times 5/4 and rounded up: 10 gives
  // 53 >> 2 = 13, and 640 gives 800. On the larger page it is left alone.
  const auto up = [&](std::int64_t v) { return small ? gfx::wrap32((5 * v + 3) >> 2) : gfx::wrap32(v); };
  // The buttons' rectangles in page coordinates, for the hover and the hits.
  std::vector<gfx::Rect> rects;
  for (const mb::Button& b : box.buttons) {
    const formats::spr::Sprite* sp = b.sprite < art.buttons.size() ? &art.buttons[b.sprite] : nullptr;
    if (!sp) continue;
    const std::int64_t x0 = std::int64_t{box.x} + 4 + b.x + sp->x_offset;
    const std::int64_t y0 = std::int64_t{box.y} + 21 + box.button_y + sp->y_offset;
    // Width and height are differences of scaled edges, not scaled lengths, so the rectangle ends
    // exactly where its far edge lands. From 10 with width 5 the edges are 13 and 19, a width of
    // 6, where scaling the 5 alone would give 7.
    rects.push_back({up(x0), up(y0), up(x0 + sp->width) - up(x0), up(y0 + sp->height) - up(y0)});
  }
  const auto [mx, my] = o.scale_point(o.mouse.first, o.mouse.second);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const gfx::Rect& r = rects[i];
    if (mx >= r.x && my >= r.y && mx < r.x + r.w && my < r.y + r.h) box.pressed = std::min<std::size_t>(i, 1);
  }
  // The box is drawn with the frame's 640 scaling off, and the flag is put back at once because
  // later drawing on this frame reads it.
  f.scaled640 = false;
  box.draw(f, art);
  f.scaled640 = small;
  const std::int64_t x = box.x, y = box.y;
  if (small) {
    const std::int32_t X = up(x), Y = up(y);
    // The constants hold the same margins as the larger page, 8 across and 25 down, passed through
    // `up`: 5 * 8 + 3 = 43 and 5 * 25 + 3 = 128.
    o.buttons.push_back({X, Y, gfx::wrap32(((5 * (x + box.w) + 43) >> 2) - X),
                         gfx::wrap32(((5 * y + 5 * std::int64_t{box.h} + 128) >> 2) - Y),
                         Btn::sub(Btn::Kind::Acc, AccBtn::Card)});
  } else {
    o.buttons.push_back({box.x, box.y, box.w + 8, box.h + 25, Btn::sub(Btn::Kind::Acc, AccBtn::Card)});
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const gfx::Rect& r = rects[i];
    // The answers are pushed after the area of the box, because later entries in the list count as
    // lying on top; the other way round the box would cover them.
    o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::sub(Btn::Kind::Acc, i == 0 ? AccBtn::BoxYes : AccBtn::BoxNo)});
  }
}

void audit_card_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool second) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const CardRecs* r = card_recs(second);
  if (oa && r) audit_card(o, f, art, *oa, *r, s, second);
}

void audit_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const CardRecs& r,
                session::Session& s, bool second) {
  if (!o.money.audit_card) return;
  const AuditCard& c = *o.money.audit_card;
  const sim::world::World& w = s.world;
  // The queue is counted only for a card that shows a queued audit; a new order passes 0.
  const std::size_t n = c.mode == 1 ? sim::plans::staff_jobs::accountant_queue(w, c.accountant).size() : 0;
  card_body(o, f, oa, r, {c.mode, c.options, n, c.position, c.target.has_value(), !second && o.fan});
  const auto [ox, oy] = o.origin;
  const std::array<std::string, 4> rows = audit_rows(w, c);
  for (std::size_t i = 0; i < rows.size(); ++i) text(f, art, oa.colours, r.rows[i], 0, ox, oy, rows[i]);
  if (c.mode == 0) card_pick(o, f, r);
  card_end(o, f, art, oa, r, c.again, c.message);
}

std::array<std::string, 4> audit_rows(const sim::world::World& w, const AuditCard& c) {
  std::array<std::string, 4> rows;
  // Without name parts for the accountant the first row stays empty and the other rows keep their
  // places.
  if (const auto p = shell::names::parts(w, c.accountant)) rows[0] = base::cat("\"", p->nickname, "\" ", p->last);
  rows[1] = "Audit";
  std::optional<std::string> name;
  if (c.target) name = shell::names::person(w, *c.target);
  // The pick line also stands in when a target is set but has no name; if that text is absent too,
  // the row is empty.
  rows[2] = name ? *name : std::string(org_art::exe_text_at(formats::exe_addr::PICK_PERSON, 128).value_or(""));
  return rows;
}

bool audit_drop(State& st) {
  const bool had = st.audit_card.has_value();
  st.audit_card.reset();
  return had;
}

bool drop_card(State& st, bool lawyer) {
  if (!lawyer) return audit_drop(st);
  if (!st.law_card) return false;
  st.law_card.reset();
  st.law_marks.clear();
  return true;
}

bool audit_targets(orders::State& orders_state, session::Session& s) {
  // The shared pointer keeps the lists alive while the grid is counted, and having no lists counts
  // as having no targets.
  const std::shared_ptr<const orders::TargetLists> t = orders::targets_for(orders_state, s);
  return t && sim::plans::gcount(t->grids[23]) > 0;
}

void officer_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const AccPage* p = page_recs();
  if (oa && p) officer_card(o, f, art, *oa, *p, s);
}

void officer_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oart, const AccPage& page,
                  session::Session& s) {
  const org_art::OrgArt* oa = &oart;
  const AccPage* p = &page;
  const sim::world::World& w = s.world;
  if (!o.money.payroll) return;
  const std::uint32_t id = *o.money.payroll;
  if (id >= w.objects.size() || w.is_dead(id)) return;
  const auto [ox, oy] = o.origin;
  // Back, portrait and front are drawn in this order so that the front sprite lies over the
  // portrait.
  org_rec::draw_spr(f, *oa, p->off_back, 0, ox, oy);
  const auto [px, py] = p->off_portrait.at(f, ox, oy);
  organiser::portrait(o, f, w, id, px, py);
  org_rec::draw_spr(f, *oa, p->off_front, 0, ox, oy);
  const std::uint8_t row = hostile_mode(w, id, compose::player_slot(w)) ? 1 : 0;
  std::string first, last;
  if (const auto n = shell::names::first_last(w, id)) {
    first = n->first;
    last = n->second;
  }
  text(f, art, oa->colours, p->off_texts[0], row, ox, oy, first);
  text(f, art, oa->colours, p->off_texts[1], row, ox, oy, last);
  const std::optional<std::uint32_t> law = gang_lawyer(w);
  using sim::core::money_text::money;
  // Both sums come from the lawyer's payroll, so without a lawyer they are shown as 0.
  const std::uint32_t pay = law ? sim::gangs::resources::payroll_of(w, *law, id) : 0;
  const std::uint32_t total = law ? sim::gangs::resources::payroll_total(w, *law) : 0;
  text(f, art, oa->colours, p->off_texts[2], 0, ox, oy, money(static_cast<std::int32_t>(pay)));
  text(f, art, oa->colours, p->off_texts[3], 0, ox, oy, money(static_cast<std::int32_t>(total)));
  // Without a lawyer there is nobody to fire him from: the button is drawn in state 2 and no hit
  // rectangle is pushed, so it cannot be clicked.
  if (!law) {
    org_rec::draw_btn(f, *oa, p->off_fire, 2, ox, oy);
    return;
  }
  const auto [bx, by] = p->off_fire.at(f, ox, oy);
  const org_rec::BtnRec& rec = f.scaled640 ? p->off_fire.r640 : p->off_fire.r800;
  bool over = false;
  // The pointer is tested against the resting sprite, not the highlighted one, so the area stays
  // the same while the look changes. If the sprite is not found, the button counts as not hovered.
  if (const formats::spr::Sprite* sp = oa->find(rec.file, rec.sprite_for(0))) {
    const auto [mx, my] = o.scale_point(o.mouse.first, o.mouse.second);
    const std::int32_t x0 = bx + sp->x_offset, y0 = by + sp->y_offset;
    over = mx >= x0 && my >= y0 && mx < x0 + sp->width && my < y0 + sp->height;
  }
  const gfx::Rect r = org_rec::draw_btn(f, *oa, p->off_fire, over ? 1 : 0, ox, oy);
  o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::sub(Btn::Kind::Acc, AccBtn::Fire)});
}

void retry_staff_yes(Organiser& o, session::Session& s, std::int64_t report, bool lawyer_job, std::uint32_t staff,
                     std::uint32_t job) {
  namespace oi = sim::orders::order_issue;
  sim::world::World& w = s.world;
  if (staff >= w.objects.size() || w.is_dead(staff)) return;
  const auto retried = [&] {
    // A negative report number means there is no entry behind the job, so no mark is cleared.
    if (report >= 0) reports::retry_done(w, static_cast<std::size_t>(report));
  };
  if (!lawyer_job) {
    o.money.acc_frame = 12;
    retried();
    o.status = "Audit order given.";
    return;
  }
  const commands::Outcome checked = commands::apply(s, commands::CheckLawyerJobs{staff, compose::player_slot(w), job});
  if (!checked) {
    // A refusal without a voice number looks up 0, and the voice request is made only when a
    // sample is found. The retry mark is left on the entry.
    if (const std::optional<std::string_view> sample = orders::refusal_voice(checked.error().voice.value_or(0)))
      o.orders.ord.voice_req =
          orders::VoiceReq{std::string(*sample), static_cast<std::uint8_t>(person_sex_female(w, staff) ? 1 : 0)};
    o.status = "The lawyer cannot do that.";
    return;
  }
  if (w.obj(staff).cls == sim::world::object::Class::Lawyer) {
    const std::vector<oi::LawyerJob> jobs = oi::lawyer_jobs(w, staff);
    // Only the last job in the lawyer's list is looked at. This path returns before retried(), so
    // the entry's mark is not cleared when the gang goes straight.
    if (!jobs.empty() && jobs.back().type == 39) {
      go_straight(s);
      o.status = "Your gang goes straight.";
      return;
    }
  }
  retried();
  o.status = "Lawyer order given.";
}

}  // namespace game::organiser::money
