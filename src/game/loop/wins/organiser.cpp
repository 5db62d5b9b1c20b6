// The real organiser window.
#include "game/loop/wins/organiser.hpp"

#include <array>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/organiser/box_info.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/orders/script_reads.hpp"
#include "game/organiser/pages/autosave.hpp"
#include "game/organiser/sounds.hpp"
#include "game/session/session.hpp"
#include "platform/win32/window.hpp"

namespace game::loop::wins {

namespace {

// The meaning of arg depends on kind: for NewCity it is the start, for the other kinds it is
// pick_kind. Read it together with kind.
OrgResult result_of(const organiser::OrgOutcome& o) {
  OrgResult r;
  r.kind = static_cast<std::uint8_t>(o.kind);
  r.arg = o.kind == organiser::OrgOutcome::Kind::NewCity ? o.start : o.pick_kind;
  return r;
}

// The same, keeping a pick's prompt for the parked organiser.
OrgResult result_of(const organiser::OrgOutcome& o, std::string& prompt) {
  // Outcomes of other kinds leave the prompt alone, so the last pick's text stays readable while
  // the organiser is parked.
  if (o.kind == organiser::OrgOutcome::Kind::Pick) prompt = o.prompt;
  return result_of(o);
}

}  // namespace

const gfx::Art& OrganiserWin::art() const {
  // Before any call names the art no window has been drawn: the frame's
  // measures fall back to their defaults.
  static const gfx::Art none;
  return art_ ? *art_ : none;
}

bool OrganiserWin::is_open() const { return org_.has_value(); }

void OrganiserWin::open(session::Session& s, bool small_faces) {
  // A record already in use is replaced and its state lost. A parked one is not touched.
  org_ = organiser::Organiser::make();
  org_->small_faces = small_faces;
  session_ = &s;
}

void OrganiserWin::close() {
  // Just the record in use is dropped; a parked one stays and can still be brought back. Clearing
  // the session makes the questions that depend on it answer false or empty.
  org_.reset();
  session_ = nullptr;
}

bool OrganiserWin::park() {
  if (!org_) return false;
  parked_ = std::move(org_);
  // Moving out of an optional leaves it holding a moved-from value. Without this reset is_open()
  // would still say true while the organiser is parked.
  org_.reset();
  return true;
}

void OrganiserWin::unpark(session::Session& s, const PickAnswer& answer) {
  if (!parked_) return;
  // The record must be back in org_ before the answer is delivered, because picked() works on
  // org_->orders. A record opened during the pick is overwritten here.
  org_ = std::move(parked_);
  // Emptied for the same reason as in park: a second unpark would otherwise restore a moved-from
  // record.
  parked_.reset();
  session_ = &s;
  if (!answer.cancelled)
    organiser::orders::picked(org_->orders, s.world, answer.tx, answer.ty, answer.marker, static_cast<std::uint32_t>(answer.id));
}

bool OrganiserWin::modal_miss(std::int32_t u, std::int32_t v) const { return org_ && org_->modal_blocks(u, v); }

std::int32_t OrganiserWin::hit(std::int32_t u, std::int32_t v) const {
  // -1 stands for no organiser as well as for no button at the point; other answers are the
  // button's kind as a number.
  if (!org_) return -1;
  auto b = org_->hit(u, v);
  return b ? static_cast<std::int32_t>(b->kind) : -1;
}

bool OrganiserWin::wins_press(const gfx::Art& art, session::Session& s, std::int32_t u, std::int32_t v) {
  if (!org_) return false;
  art_ = &art;
  session_ = &s;
  return org_->wins_press(art, s, u, v);
}

OrgResult OrganiserWin::click(session::Session& s, std::int32_t u, std::int32_t v, bool dbl) {
  if (!org_) return OrgResult{};
  session_ = &s;
  // click() takes no double-click argument, so the flag has to be in place on the record before
  // the call.
  org_->lt_map.dbl = dbl;
  return result_of(org_->click(s, u, v), pick_prompt_);
}

OrgResult OrganiserWin::release(session::Session& s, std::int32_t u, std::int32_t v) {
  return org_ ? result_of(org_->release(s, u, v)) : OrgResult{};
}

bool OrganiserWin::takes_mouse(std::int32_t u, std::int32_t v) const {
  // The caller names no session here, so the stored one is used; after close() it is null and the
  // answer is false.
  return org_ && session_ && org_->takes_mouse(art(), *session_, u, v);
}

std::optional<std::int32_t> OrganiserWin::help(std::int32_t u, std::int32_t v) const {
  if (!org_ || !session_) return std::nullopt;
  return org_->help_at(art(), *session_, u, v);
}

OrgResult OrganiserWin::update(session::Session& s) {
  if (!org_) return OrgResult{};
  session_ = &s;
  // An update can end in a pick just as a click can, so its prompt is kept too.
  return result_of(org_->update(s), pick_prompt_);
}

bool OrganiserWin::take_new_world() {
  if (!org_ || !org_->world_replaced) return false;
  // Reading clears the flag, so a replaced world is reported once. The caller must act on the
  // first true, as the next call answers false.
  org_->world_replaced = false;
  return true;
}

bool OrganiserWin::busy() const {
  if (!org_) return false;
  // 3 and 8 wait for a box's answer.
  const std::uint8_t t = org_->end_turn;
  // Steps 4 to 7 of the turn's end count as busy, and so does a pending options action at any
  // step. With end_turn at 3 the answer is false, unless options_action holds a value.
  return (t >= 4 && t <= 7) || org_->pages.options_action.has_value();
}

std::optional<std::int32_t> OrganiserWin::page() const {
  if (!org_) return std::nullopt;
  return static_cast<std::int32_t>(org_->page.value);
}

void OrganiserWin::autosave_done(bool ok) {
  if (org_) org_->autosave_done(ok);
}

OrgSounds OrganiserWin::take_sounds() {
  if (!org_) return {};
  organiser::Sounds t = organiser::take_sounds(*org_);
  return OrgSounds{std::move(t.sample), std::move(t.wave), t.track, t.restart_music, t.test_sound};
}

std::expected<void, std::string> OrganiserWin::autosave(session::Session& s) {
  // Needs no open organiser. The local keeps the folders and the file system it provides alive
  // until the save below has finished.
  const organiser::pages::Saves at = organiser::pages::Saves::standard();
  auto saved = organiser::pages::autosave(s, at.folders(), *at.fs);
  if (!saved) return std::unexpected(saved.error());
  // What a successful save returns is dropped; the caller learns just that it worked, or the error
  // text.
  return {};
}

void OrganiserWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  // The loop's art set is its own mutable object: the organiser switches its
  // font and ink around its drawing and puts them back.
  if (org_) org_->draw(f, const_cast<gfx::Art&>(art), s);
}

void OrganiserWin::settle(session::Session& s) {
  if (org_) org_->settle(s);
}

void OrganiserWin::set_page(std::int32_t page) {
  // The range is checked before the cast, so a number such as -1 leaves the page as it is. This
  // sets the page value directly, without the switch that fire_tab runs.
  if (org_ && page >= 0 && page <= organiser::Page::Options) org_->page = static_cast<organiser::Page::Value>(page);
}

// Goes through bench_switch with the session, where set_page merely assigns the value. Numbers out
// of range are ignored in the same way.
void OrganiserWin::fire_tab(session::Session& s, std::int32_t page) {
  if (org_ && page >= 0 && page <= organiser::Page::Options)
    org_->bench_switch(s, organiser::Page{static_cast<organiser::Page::Value>(page)});
}

std::optional<std::pair<std::int32_t, std::int32_t>> OrganiserWin::place() const {
  if (!org_) return std::nullopt;
  return org_->placement();
}

std::vector<std::string> OrganiserWin::read_out(ReadOut what) const {
  if (!org_) return {};
  // Buttons and boxes return from inside the switch; tips break out to the loop below.
  switch (what) {
    case ReadOut::Buttons: return org_->button_list();
    case ReadOut::Boxes: return org_->box_texts();
    case ReadOut::Tips: break;
  }
  std::vector<std::string> out;
  // One line per zone: a zone at 10,20 that is 30 wide and 40 high with tip number 5 reads "10,20
  // 30x40 tip 5".
  for (const organiser::TipZone& z : org_->tip_zones())
    out.push_back(base::cat(z.x, ",", z.y, " ", z.w, "x", z.h, " tip ", z.number));
  return out;
}

std::optional<OrgWindow::Pick> OrganiserWin::pick(session::Session& s, std::optional<std::size_t> index) {
  if (!org_) return std::nullopt;
  const auto p = organiser::orders::card_pick(*org_, s, index);
  if (!p) return std::nullopt;
  return Pick{p->cell, p->at.x1, p->at.y1, p->at.x2, p->at.y2};
}

std::optional<std::pair<std::int32_t, std::vector<std::string>>> OrganiserWin::biz_rows() const {
  if (!org_) return std::nullopt;
  // Not const, so that the texts can be moved into the answer instead of copied.
  auto rows = organiser::money::biz_rows(org_->orders);
  if (!rows) return std::nullopt;
  return std::pair{rows->tab, std::move(rows->texts)};
}

std::optional<std::string> OrganiserWin::running_box(const session::Session& s) const {
  if (!org_) return std::nullopt;
  return organiser::running_box_info(org_->boxes, org_->orders, s);
}

std::vector<std::string> OrganiserWin::card_lines(const session::Session& s) const {
  if (!org_) return {};
  return organiser::orders::card_lines(org_->orders, org_->people, s);
}

bool OrganiserWin::sub_open() const { return org_ && org_->editor_open(); }

bool OrganiserWin::edit_focus() const { return org_ && org_->edit_focus(); }

bool OrganiserWin::keys_covered(std::int32_t u, std::int32_t v) const {
  return org_ && org_->keys_covered(art(), u, v);
}

std::optional<OrgResult> OrganiserWin::hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) {
  if (!org_) return std::nullopt;
  auto r = org_->hot_key(s, key, ctrl, covered);
  // Empty means the organiser did not take the key, which differs from a result that merely asks
  // nothing of the loop.
  if (!r) return std::nullopt;
  return result_of(*r, pick_prompt_);
}

void OrganiserWin::key(session::Session& s, KeyTo to, std::uint32_t code) {
  if (to == KeyTo::wins) {
    if (org_) org_->wins_key(s, code);
    return;
  }
  if (to == KeyTo::clip) {
    if (org_) organiser::orders::clip_key(*org_, s, code);
    return;
  }
  // Whatever is neither wins nor clip ends up here, so a new KeyTo value needs its own branch
  // above or its keys go to the business card.
  if (org_) organiser::money::biz_key(org_->orders, code);
}

bool OrganiserWin::key_char(session::Session& s, KeyTo to, std::uint32_t c) {
  if (to == KeyTo::wins) {
    if (!org_) return false;
    // The floating windows receive characters through the same call as key codes. It reports
    // nothing back, so an open organiser counts the character as taken; the two branches below
    // pass on the receiver's own answer.
    org_->wins_key(s, c);
    return true;
  }
  if (to == KeyTo::clip) return org_ && organiser::orders::clip_char(org_->orders, org_->faults, c);
  return org_ && organiser::money::biz_char(org_->orders, org_->faults, s, c);
}

void OrganiserWin::space() {
  if (org_) org_->space();
}

void OrganiserWin::held_keys(std::int32_t u, std::int32_t v) {
  if (!org_) return;
  // Down, Page Down, Up and Page Up: their extended scan codes.
  constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> KEYS = {
      {{40, 0x150}, {34, 0x151}, {38, 0x148}, {33, 0x149}}};
  // The keys are polled by scan code but passed on as virtual key codes, in table order. With Down
  // and Page Up both held, the list is 40, 33.
  std::vector<std::uint32_t> held;
  for (const auto& [vk, scan] : KEYS)
    if (platform::win32::key_held(scan)) held.push_back(vk);
  // With none of the four keys down the organiser is not called at all.
  if (!held.empty()) org_->held_keys(art(), u, v, held);
}

void OrganiserWin::held(session::Session& s, std::int32_t u, std::int32_t v) {
  if (!org_) return;
  session_ = &s;
  org_->hold(s, u, v);
  org_->wins_held(art(), u, v);
}

void OrganiserWin::hover(std::int32_t u, std::int32_t v) {
  if (!org_) return;
  org_->hover(u, v);
  // The clipboard is tested in the organiser's own scaled coordinates, while the business card and
  // the floating windows take the unscaled point. Mixing the two pairs would shift the hover.
  const auto [lx, ly] = org_->scale_point(u, v);
  organiser::orders::clip_hover(org_->orders, org_->buttons, lx, ly);
  // The card is also told whether a floating window lies at the point.
  organiser::money::biz_hover(*org_, u, v, org_->wins_at(art(), u, v));
  org_->wins_hover(art(), u, v);
}

std::int32_t OrganiserWin::cursor(std::int32_t u, std::int32_t v) const {
  if (!org_) return organiser::CURSOR_BLOCKED;
  // A floating window over the maps is the organiser's own.
  if (!org_->first_modal() && org_->wins_at(art(), u, v)) return organiser::CURSOR;
  // Reached when a modal is up or no floating window is under the point. A modal thus takes
  // precedence over the floating windows.
  return org_->cursor(u, v);
}

void OrganiserWin::open_diplomacy(session::Session& s, bool small_faces) {
  org_ = organiser::Organiser::open();
  org_->small_faces = small_faces;
  session_ = &s;
  // The box is raised on the new record, so this comes after the record is in org_ and its
  // small_faces is set.
  org_->diplomacy_box(s);
}

std::optional<OrgResult> OrganiserWin::enter(session::Session& s) {
  if (!org_) return std::nullopt;
  org_->box_enter(s);
  // An open organiser answers Enter with a plain result whatever box_enter did; empty means that
  // none is open.
  return OrgResult{};
}

bool OrganiserWin::escape(session::Session& s) { return org_ && org_->box_escape(s); }

std::string OrganiserWin::pick_prompt() const { return pick_prompt_; }

bool OrganiserWin::right_press(std::int32_t u, std::int32_t v) {
  if (!org_) return false;
  if (org_->right_click(u, v)) return true;
  // A press that right_click does not take starts a right drag, yet the answer is still false.
  // False therefore does not mean that nothing changed.
  org_->right_drag(true, u, v);
  return false;
}

std::optional<Tip> OrganiserWin::tooltip(std::int32_t u, std::int32_t v) const {
  if (!org_) return std::nullopt;
  const auto t = org_->org_tooltip(u, v);
  if (!t) return std::nullopt;
  return Tip{t->number, t->text, t->x, t->y};
}

// Looks the key up without running its action, which is left to hot_key.
bool OrganiserWin::is_hot_key(std::uint32_t key, bool ctrl) const { return org_ && org_->hot_key_of(key, ctrl).has_value(); }

}  // namespace game::loop::wins
