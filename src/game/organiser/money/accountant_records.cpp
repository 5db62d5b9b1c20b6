/*
 * Reads the accountant page's layout from the executable into one AccPage and draws the page's
 * windows from it. page_recs loads the table once, and the functions ending in _draw fetch it with
 * the organiser's art through with_page before they call the window that does the work. The
 * windows take their figures from the world through small queries such as accountant, audit_target
 * and tax_weeks, which give an empty or zero result when the person is missing or of another
 * class. Captions and figures go through text, which handles both screen layouts.
 */
#include "game/organiser/money/accountant_records.hpp"

#include <algorithm>
#include <type_traits>

#include "base/bytes.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "formats/utf8.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/record_reader.hpp"
#include "game/organiser/base/orders/clipboard_rows.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/core/money_text.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

using org_rec::BtnRec;
using org_rec::SprRec;
using org_rec::TextRec;
using sim::world::object::Class;
namespace person = formats::save::objects::person;

// The numbers added to these bases below are byte distances, so each one depends on the sizes of
// the records before it.
constexpr std::uint32_t A = ACC_A, B = ACC_B, C = ACC_C;
// The order here is the index order of AccPage::buttons, not one to be sorted. The last record is
// not counted from the three bases.
constexpr std::array<std::uint32_t, 7> PAGE_BUTTONS = {A + 450, A + 464, A + 204, A + 218,
                                                       A + 232, A + 246, formats::exe_addr::BTN_81A + 0x81A};
// The order is that of fin_labels, not of the addresses: B + 820 comes after B + 1020. Sorting the
// list would give captions other indexes.
constexpr std::array<std::uint32_t, 19> FIN_LABELS = {B + 292, B + 316, B + 360, B + 404, B + 448, B + 512, B + 556,
                                                      B + 600, B + 732, B + 776, B + 908, B + 932, B + 976, B + 1020,
                                                      B + 820, B + 864, B + 1064, B + 644, B + 688};
// An index here does not match the same index in FIN_LABELS. A label takes 24 bytes and a value
// 20, so label 1 at B + 316 is followed by value 0 at B + 340, and label 4 at B + 448 by the two
// values 3 and 4 at B + 472 and B + 492.
constexpr std::array<std::uint32_t, 17> FIN_VALUES = {B + 340, B + 384, B + 428, B + 472, B + 492, B + 536,
                                                      B + 580, B + 624, B + 756, B + 800, B + 956, B + 1000,
                                                      B + 1044, B + 844, B + 888, B + 1088, B + 668};
constexpr std::array<std::uint32_t, 6> TIP_WORDS = {formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_0, formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_1, formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_2, formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_3, formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_4, formats::exe_addr::ACCOUNTANT_RECORDS_TIP_WORDS_5};

// The classes whose data is read as a HoodBase here; acc_out and the wage line of the audit window
// ask this first.
bool staff_kind(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// Links and callers may carry an id outside the store, so the queries below test it before they
// index the objects.
bool in_store(const sim::world::World& w, std::uint32_t id) { return id < w.objects.size(); }

}  // namespace

// Failures are gathered in the reader and looked at once at the end, so a caller gets a whole
// table or none. Moving a read changes the order of `seen`.
std::optional<AccPage> AccPage::load(Bytes exe, std::vector<org_rec::walk::Lister::Entry>* seen) {
  AccPage p;
  Reader r{exe, seen};
  p.buttons.resize(PAGE_BUTTONS.size());
  for (std::size_t i = 0; i < PAGE_BUTTONS.size(); ++i) {
    r.btn(p.buttons[i].btn, PAGE_BUTTONS[i]);
    // The button records at A + 450 and A + 464 lie 14 bytes apart, and the tooltip number is the
    // last two of those bytes.
    r.word(p.buttons[i].tip, PAGE_BUTTONS[i] + 12);
  }
  p.tax_rows.resize(8);
  for (std::uint32_t i = 0; i < 8; ++i) {
    // Labels advance by 24 bytes and figures by 20, because a label has a caption pointer after
    // its text record. The figure of row 3 is at A + 996.
    r.labelled(p.tax_rows[i].label, formats::exe_addr::ACCOUNTANT_TAX_WEEKS + 24 * i);
    r.text(p.tax_rows[i].figure, A + 936 + 20 * i);
  }
  r.labelled(p.tax_heading, A + 680);
  r.text(p.tax_total_box, A + 704);
  r.spr(p.tax_back, A + 666);
  r.spr(p.tax_front, A + 724);
  r.btn(p.tax_close, A + 730);
  r.spr(p.no_accountant, A + 32);
  p.audit_captions.resize(3);
  // The three labels fill A + 1264 up to A + 1336, where the three money records begin.
  for (std::uint32_t i = 0; i < 3; ++i) r.labelled(p.audit_captions[i], A + 1264 + 24 * i);
  for (std::uint32_t i = 0; i < 4; ++i) r.spr(p.audit_pics[i], A + 1238 + 6 * i);
  for (std::uint32_t i = 0; i < 3; ++i) r.text(p.audit_money[i], A + 1336 + 20 * i);
  // Listed by use, not by address: audit_window draws the building at index 2 and the wage at
  // index 3, although the wage's record comes first in the executable.
  const std::array<std::uint32_t, 4> audit_texts = {A + 1132, A + 1152, A + 1218, A + 1198};
  for (std::size_t i = 0; i < 4; ++i) r.text(p.audit_texts[i], audit_texts[i]);
  r.spr(p.audit_portrait, A + 1102);
  r.spr(p.audit_front, A + 1106);
  r.spr(p.off_back, A + 556);
  r.spr(p.off_portrait, A + 562);
  r.spr(p.off_front, A + 566);
  for (std::uint32_t i = 0; i < 4; ++i) r.text(p.off_texts[i], A + 572 + 20 * i);
  r.btn(p.off_fire, A + 652);
  r.spr(p.fin_back, B + 44);
  r.btn(p.fin_close, B + 244);
  r.spr(p.fin_sheet, B + 284);
  r.spr(p.fin_week_back, B + 258);
  r.text(p.fin_week, B + 264);
  r.spr(p.wage_icons[0], B + 1108);
  r.spr(p.wage_icons[1], B + 1114);
  r.text(p.risk, B + 712);
  p.fin_labels.resize(FIN_LABELS.size());
  for (std::size_t i = 0; i < FIN_LABELS.size(); ++i) r.labelled(p.fin_labels[i], FIN_LABELS[i]);
  p.fin_values.resize(FIN_VALUES.size());
  for (std::size_t i = 0; i < FIN_VALUES.size(); ++i) r.text(p.fin_values[i], FIN_VALUES[i]);
  r.group(p.map_tools, C + 8);
  r.group(p.map_overlays, C + 24);
  r.btn(p.map_expand, C + 40);
  // The rectangle takes the 8 bytes at C, just before the first group at C + 8.
  r.rect(p.map800, C);
  r.rect(p.map640, MAP_RECT_640);
  r.spr(p.pay_panel, B + 50);
  r.btn(p.pay_up, B + 56);
  r.btn(p.pay_down, B + 70);
  r.point(p.pay_pos, B + 84);
  r.point(p.pay_size, B + 88);
  r.spr(p.pay_digits, B + 92);
  r.spr(p.cash_label, B + 182);
  r.point(p.cash_pos, B + 188);
  r.point(p.cash_size, B + 192);
  r.spr(p.cash_digits, B + 196);
  for (std::size_t i = 0; i < TIP_WORDS.size(); ++i) r.word(p.tips[i], TIP_WORDS[i]);
  if (!r.ok) return std::nullopt;
  return p;
}

const AccPage* page_recs() {
  // The holder is never freed, so the returned table and references into it stay good until the
  // process ends.
  static const auto* holder = new org_art::exe::Held<std::optional<AccPage>>;
  return org_art::exe::held(*holder, [](Bytes exe) { return AccPage::load(exe); });
}

std::optional<std::string> label(Bytes exe, std::uint32_t va) {
  // The pointer follows the 20 bytes of the text record.
  const auto ptr = org_art::pe_slice(exe, va + 20, 4);
  if (!ptr) return std::nullopt;
  const std::uint32_t at = base::le32(*ptr, 0);
  // As many of the 40 bytes as the section holds.
  for (std::uint32_t n = 40; n > 0; --n) {
    // Near the end of a section a 40-byte read fails, so the length shrinks until one fits: with 5
    // bytes left, the read of 5 is the first to succeed.
    const auto text = org_art::pe_slice(exe, at, n);
    if (!text) continue;
    const auto nul = std::find(text->begin(), text->end(), std::uint8_t{0});
    // The first slice that fits is also the longest, so a shorter one could not hold a NUL that
    // this one lacks.
    if (nul == text->end()) return std::nullopt;
    return formats::utf8::decode_lossy(text->first(static_cast<std::size_t>(nul - text->begin())));
  }
  return std::nullopt;
}

std::optional<std::uint16_t> u16_at(Bytes exe, std::uint32_t va) {
  const auto b = org_art::pe_slice(exe, va, 2);
  if (!b) return std::nullopt;
  return base::le16(*b, 0);
}

std::optional<std::array<std::int32_t, 4>> rect_at(Bytes exe, std::uint32_t va) {
  const auto b = org_art::pe_slice(exe, va, 8);
  if (!b) return std::nullopt;
  std::array<std::int32_t, 4> r{};
  // The cast to 16 signed bits keeps negative coordinates: 0xFFF6 becomes -10.
  for (std::size_t i = 0; i < 4; ++i) r[i] = static_cast<std::int16_t>(base::le16(*b, 2 * i));
  return r;
}

std::optional<std::uint32_t> accountant(const sim::world::World& w) {
  const auto list = compose::list_of(w, compose::gang_object(w), sim::world::link_names::ACCOUNTANT);
  if (list.empty()) return std::nullopt;
  return list.front();
}

AuditTarget audit_target(const sim::world::World& w, std::uint32_t acc) {
  if (!in_store(w, acc)) return {};
  const auto link = w.obj(acc).link(sim::world::link_names::AT_F4);
  if (!link || !link->to()) return {};
  const std::uint32_t t = *link->to();
  // The target's id is returned even when it is dead or outside the store, so callers must test
  // `live` before they use it.
  return {in_store(w, t) && !w.is_dead(t), t};
}

// Time 0 alone gives frame 0. Any other time is turned into 64ths of 12000 and then into 13ths:
// 6000 gives 32 and frame 6, 187 gives 0 and is raised to frame 1, and 12000 gives 13 and is held
// at 12. The arithmetic is unsigned, so -1 wraps to a large number and also ends at 12.
std::uint8_t rank_of_time(std::int32_t t) {
  if (t == 0) return 0;
  const std::uint32_t p = static_cast<std::uint32_t>(t) * 64u;
  const std::uint32_t r = (p / 12000u) * 13u / 64u;
  if (r == 0) return 1;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(r, 12));
}

bool acc_out(const sim::world::World& w, std::uint32_t id) {
  if (!in_store(w, id)) return false;
  const auto& o = w.obj(id);
  if (!staff_kind(o.cls)) return false;
  const auto* h = o.data.part<person::HoodBase>();
  // Either of the two bits in the mask is enough.
  return h && (h->flags & 0x80080u) != 0;
}

std::array<std::int32_t, 8> tax_weeks(const sim::world::World& w, std::uint32_t id) {
  std::array<std::int32_t, 8> out{};
  if (!in_store(w, id) || w.obj(id).cls != Class::Accountant) return out;
  const auto* a = w.obj(id).data.part<person::Type1A>();
  if (!a) return out;
  // The history is a ring of 16 words and the mask keeps the index inside it. Adding 16 before the
  // step back keeps the unsigned sum from going below zero: from index 2, the cut of three weeks
  // earlier is at (2 + 16 - 3) % 16 = 15.
  const std::size_t p = a->tax_cut_index & 0xF;
  for (std::size_t k = 0; k < 8; ++k)
    out[k] = static_cast<std::int32_t>(base::le32(a->tax_cut_history, 4 * ((p + 16 - k) % 16)));
  return out;
}

// Row 0 is the record's ink, while rows 1 and 2 are b9[0] and b9[1]; row 7 reads b9[1] as well.
std::uint8_t row_colour(const TextRec& r, std::uint8_t row) {
  const std::uint8_t k = std::min<std::uint8_t>(row, 2);
  return k == 0 ? r.ink : r.b9[k - 1];
}

void text(gfx::Frame& f, gfx::Art& art, const gfx::Colours& colours, const TextPair& rec, std::uint8_t row,
          std::int32_t dx, std::int32_t dy, std::string_view s) {
  // The ink is shared by whatever draws with this art next, so it is saved here and put back at
  // the end.
  const std::optional<std::uint32_t> before = art.ink;
  art.ink = colours[row_colour(f.scaled640 ? rec.r640 : rec.r800, row)];
  // The 640 place is scaled by 5/4, and the text is then raised by 3 pixels: a record at (100,
  // 100) is drawn at (125, 122).
  if (f.scaled640)
    f.text_run(art, gfx::wrap32((std::int64_t{rec.r640.x} * 5 + 3) >> 2),
               gfx::wrap32((std::int64_t{rec.r640.y} * 5 - 12) >> 2), s);
  else
    f.text_run(art, gfx::wrap32(std::int64_t{rec.r800.x} + dx), gfx::wrap32(std::int64_t{rec.r800.y} + dy), s);
  art.ink = before;
}

namespace {

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// Zero when the player's slot holds no gang, so the pay editor can be drawn without one.
std::int32_t gang_cash(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

}  // namespace

void blank_card(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const AccPage& p) {
  org_rec::draw_spr(f, oa, p.no_accountant, 0, o.origin.first, o.origin.second);
}

void tax_window(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                const session::Session& s) {
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  // The two pictures go down before the texts, which would otherwise be covered.
  org_rec::draw_spr(f, oa, p.tax_back, 0, ox, oy);
  org_rec::draw_spr(f, oa, p.tax_front, 0, ox, oy);
  const std::optional<std::uint32_t> acc = accountant(w);
  // Without an accountant the rows are still drawn, with zero in each.
  const std::array<std::int32_t, 8> weeks = acc ? tax_weeks(w, *acc) : std::array<std::int32_t, 8>{};
  for (std::size_t i = 0; i < p.tax_rows.size() && i < weeks.size(); ++i) {
    text(f, art, oa.colours, p.tax_rows[i].label.text, 0, ox, oy, p.tax_rows[i].label.caption);
    text(f, art, oa.colours, p.tax_rows[i].figure, 0, ox, oy, sim::core::money_text::money(weeks[i]));
  }
  text(f, art, oa.colours, p.tax_heading.text, 0, ox, oy, p.tax_heading.caption);
  const std::uint32_t slot = compose::player_slot(w);
  // Stays zero without a gang or a recorded amount, and a negative amount is shown as zero too.
  std::int32_t hidden = 0;
  if (compose::holds_gang(w, slot)) {
    const auto& h = sim::week::gang_data(w, slot).hidden_tax;
    if (h.has_value()) hidden = std::max(static_cast<std::int32_t>(*h), 0);
  }
  text(f, art, oa.colours, p.tax_total_box, 0, ox, oy, sim::core::money_text::money(hidden));
  push(o, org_rec::draw_btn(f, oa, p.tax_close, 0, ox, oy), Btn::sub(Btn::Kind::Acc, accountant::AccBtn::CloseTab));
}

void pay_editor(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const AccPage& p,
                const session::Session& s) {
  const auto [ox, oy] = o.origin;
  // The panel itself counts as a step of 0, so a press beside the arrows is a press on the editor
  // that leaves the wage alone.
  const Btn still = Btn::of(Btn::Kind::PayStep, 0);
  push(o, org_rec::draw_spr(f, oa, p.pay_panel, 0, ox, oy), still);
  for (const auto& [rec, step] : {std::pair{&p.pay_up, 1}, std::pair{&p.pay_down, -1}}) {
    const Btn b = Btn::of(Btn::Kind::PayStep, step);
    // An arrow is drawn pressed when the held button equals the one pushed here, so both must be
    // built from the same kind and step.
    push(o, org_rec::draw_btn(f, oa, *rec, o.held == b ? 1 : 0, ox, oy), b);
  }
  // This is the wage being edited, not the one stored with the person; it shows 0 while no edit is
  // open.
  const std::int32_t wage = o.people.pay ? o.people.pay->wage : 0;
  org_rec::draw_money(f, oa, p.pay_digits, p.pay_pos, p.pay_size, ox, oy, wage);
  org_rec::draw_spr(f, oa, p.cash_label, 0, ox, oy);
  org_rec::draw_money(f, oa, p.cash_digits, p.cash_pos, p.cash_size, ox, oy, gang_cash(s.world));
}

namespace {

// Runs f with the organiser art and the page's records when both are there.
template <class F>
void with_page(const Organiser& o, F&& f) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const AccPage* p = page_recs();
  if (oa && p) f(*oa, *p);
}

}  // namespace

void blank_card_draw(Organiser& o, gfx::Frame& f) {
  with_page(o, [&](const org_art::OrgArt& oa, const AccPage& p) { blank_card(o, f, oa, p); });
}
void tax_window_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, const session::Session& s) {
  with_page(o, [&](const org_art::OrgArt& oa, const AccPage& p) { tax_window(o, f, art, oa, p, s); });
}
void pay_editor_draw(Organiser& o, gfx::Frame& f, const session::Session& s) {
  with_page(o, [&](const org_art::OrgArt& oa, const AccPage& p) { pay_editor(o, f, oa, p, s); });
}
void audit_window_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  with_page(o, [&](const org_art::OrgArt& oa, const AccPage& p) { audit_window(o, f, art, oa, p, s); });
}

std::string building_name(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const std::uint32_t slot = compose::player_slot(w);
  // The slot is checked against the list first, because the gang lookup after it indexes that
  // list.
  if (slot >= w.gang_slots.size() || !orders::gang_number(w, w.gang_slots[slot].gang)) return "Unknown";
  return orders::building_name_at(w, slot, x, y);
}

void audit_window(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
                  session::Session& s) {
  using sim::core::money_text::money;
  const sim::world::World& w = s.world;
  const std::optional<std::uint32_t> acc = accountant(w);
  if (!acc) return;
  const AuditTarget t = audit_target(w, *acc);
  // Without an accountant or a living target the window draws nothing at all, not even its
  // background.
  if (!t.live) return;
  const auto [ox, oy] = o.origin;
  const gfx::Colours& ink = oa.colours;
  for (const SprPair& pic : p.audit_pics) org_rec::draw_spr(f, oa, pic, 0, ox, oy);
  for (const Labelled& c : p.audit_captions) text(f, art, ink, c.text, 0, ox, oy, c.caption);
  const sim::world::object::Object& who = w.obj(t.target);
  // Only gangsters and lieutenants have these two totals; for other targets all three figures read
  // zero.
  std::int32_t f1 = 0, f2 = 0;
  if (who.cls == Class::Gangster || who.cls == Class::Lieutenant)
    if (const auto* part = who.data.part<person::Type1C>()) {
      f1 = static_cast<std::int32_t>(part->takings_total);
      f2 = static_cast<std::int32_t>(part->skimmed);
    }
  // Totals of 500 and 120 are shown as 500, 380 and 120. The subtraction is unsigned because
  // signed overflow would be undefined.
  const std::array<std::int32_t, 3> figures = {f1, static_cast<std::int32_t>(static_cast<std::uint32_t>(f1) -
                                                                              static_cast<std::uint32_t>(f2)),
                                               f2};
  for (std::size_t i = 0; i < 3; ++i) text(f, art, ink, p.audit_money[i], 0, ox, oy, money(figures[i]));
  const auto at = p.audit_portrait.at(f, ox, oy);
  // The portrait comes before audit_front, which is laid over it.
  organiser::portrait(o, f, w, t.target, at[0], at[1]);
  org_rec::draw_spr(f, oa, p.audit_front, 0, ox, oy);
  // The alert row colours both names and the wage; the building line keeps row 0.
  const std::uint8_t row = hostile_mode(s.world, t.target, compose::player_slot(s.world)) ? 2 : 0;
  if (const auto names = shell::names::first_last(w, t.target)) {
    text(f, art, ink, p.audit_texts[0], row, ox, oy, names->first);
    text(f, art, ink, p.audit_texts[1], row, ox, oy, names->second);
  }
  const auto* e = who.data.entity();
  // A target without a place on the map gets an empty building line.
  text(f, art, ink, p.audit_texts[2], 0, ox, oy, e ? building_name(w, e->pos.x, e->pos.y) : std::string());
  // The class is tested before the data is read as a HoodBase; a target of another class shows a
  // wage of zero.
  const auto* h = staff_kind(who.cls) ? who.data.part<person::HoodBase>() : nullptr;
  text(f, art, ink, p.audit_texts[3], row, ox, oy, money(h ? h->wage_paid : 0));
}

}  // namespace game::organiser::money
