// The organiser's part of the host.
#include "game/loop/host/host.hpp"

#include "base/fatal.hpp"
#include "game/organiser/input.hpp"

namespace game::loop::host {

namespace {

// start and pick_kind share the single arg field: a NewCity outcome sends start, other kinds send
// pick_kind. A reader of the result must look at kind before it can interpret arg.
OrgResult result_of(const organiser::OrgOutcome& o) {
  OrgResult r;
  r.kind = static_cast<std::uint8_t>(o.kind);
  r.arg = o.kind == organiser::OrgOutcome::Kind::NewCity ? o.start : o.pick_kind;
  return r;
}

}  // namespace

bool Host::lt_list_press(const gfx::Art&, std::int32_t, std::int32_t, bool&) {
  base::not_built("game::organiser::mapwins::LtList::press");
}

// An engaged org_ is what open means here, and the forwarding methods below test the same optional
// before they use it.
bool Host::organiser_open() const { return org_.has_value(); }

void Host::open_organiser(session::Session&) { org_ = organiser::Organiser::make(); }

void Host::close_organiser() { org_.reset(); }

bool Host::park_organiser() { return false; }

void Host::unpark_organiser(session::Session&, const PickAnswer&) {
  base::not_built("game::organiser::Organiser::picked");
}

bool Host::org_modal_miss(std::int32_t u, std::int32_t v) const { return org_ && org_->modal_blocks(u, v); }

// -1 covers two cases, no organiser open and no button under the point; a caller that must tell
// them apart has to ask organiser_open() as well. Otherwise the value is the button's kind,
// without its other data.
std::int32_t Host::org_hit(std::int32_t u, std::int32_t v) const {
  if (!org_) return -1;
  auto b = org_->hit(u, v);
  return b ? static_cast<std::int32_t>(b->kind) : -1;
}

bool Host::org_wins_press(const gfx::Art&, session::Session&, std::int32_t, std::int32_t) {
  base::not_built("game::organiser::Organiser::wins_press");
}

OrgResult Host::org_click(session::Session&, std::int32_t, std::int32_t, bool) {
  base::not_built("game::organiser::Organiser::click");
}

// With no organiser open the answer is a default OrgResult, not an error, so the caller can handle
// the result without testing first.
OrgResult Host::org_release(session::Session& s, std::int32_t u, std::int32_t v) {
  return org_ ? result_of(org_->release(s, u, v)) : OrgResult{};
}

bool Host::org_takes_mouse(std::int32_t, std::int32_t) const {
  base::not_built("game::organiser::Organiser::takes_mouse");
}

std::optional<std::int32_t> Host::org_help(std::int32_t, std::int32_t) const {
  base::not_built("game::organiser::Organiser::wins_help");
}

OrgResult Host::org_update(session::Session& s) { return org_ ? result_of(org_->update(s)) : OrgResult{}; }

// Reads and clears world_replaced in one go: after a replacement the first call gives true and the
// next gives false until the flag is set again. A second reader would therefore miss the change.
bool Host::org_take_new_world() {
  if (!org_ || !org_->world_replaced) return false;
  org_->world_replaced = false;
  return true;
}

bool Host::org_busy() const { return false; }

void Host::org_autosave_done(bool ok) {
  if (org_) org_->autosave_done(ok);
}

OrgSounds Host::org_take_sounds() { base::not_built("game::organiser::Organiser::sounds"); }

std::expected<void, std::string> Host::autosave(session::Session&) {
  base::not_built("game::organiser::pages::autosave");
}

void Host::org_draw(gfx::Frame&, const gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::draw");
}

void Host::org_set_page(std::int32_t page) {
  // Pages run from 0 to Options inclusive, and the range test comes before the cast so that no
  // other number becomes a page. Out-of-range values leave the current page as it was.
  if (org_ && page >= 0 && page <= organiser::Page::Options) org_->page = static_cast<organiser::Page::Value>(page);
}

// Goes through fire_btn() with a Page button, whereas org_set_page() just writes the page field.
void Host::org_fire_tab(session::Session& s, std::int32_t page) {
  if (org_ && page >= 0 && page <= organiser::Page::Options)
    org_->fire_btn(s, organiser::Btn::of(organiser::Btn::Kind::Page, page), 0, 0);
}

std::optional<std::pair<std::int32_t, std::int32_t>> Host::org_place() const {
  base::not_built("game::organiser::Organiser::placement");
}

bool Host::org_sub_open() const { return false; }

bool Host::org_edit_focus() const { return org_ && org_->edit_focus(); }

bool Host::org_keys_covered(std::int32_t u, std::int32_t v) const { return org_ && org_->keys_covered(u, v); }

// An empty optional means the key was not taken, either because no organiser is open or because
// hot_key() gave nothing. A present result means it was taken, whatever its contents.
std::optional<OrgResult> Host::org_hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) {
  if (!org_) return std::nullopt;
  auto r = org_->hot_key(s, key, ctrl, covered);
  if (!r) return std::nullopt;
  return result_of(*r);
}

void Host::org_key(session::Session&, KeyTo, std::uint32_t) { base::not_built("game::organiser::Organiser::biz_key"); }

bool Host::org_char(session::Session&, KeyTo, std::uint32_t) {
  base::not_built("game::organiser::Organiser::biz_char");
}

void Host::org_space() { base::not_built("game::organiser::Organiser::space"); }

void Host::org_held_keys() { base::not_built("game::organiser::Organiser::held"); }

void Host::org_hover(std::int32_t u, std::int32_t v) {
  if (org_) org_->hover(u, v);
}

bool Host::org_map_dragging() const { return false; }

std::int32_t Host::org_cursor(std::int32_t u, std::int32_t v) const {
  return org_ ? org_->cursor(u, v) : organiser::CURSOR_BLOCKED;
}

void Host::lt_list_open(session::Session&, const gfx::Art&, std::int32_t, std::int32_t) {
  base::not_built("game::organiser::mapwins::LtList::open");
}

void Host::open_diplomacy(session::Session& s) {
  // Replaces an organiser that is already open, together with its page and flags. The box call
  // works on the new object and so must come second.
  org_ = organiser::Organiser::open();
  org_->diplomacy_box(s);
}

// The default OrgResult tells the caller that an open organiser was there for the key; nullopt
// tells it that there was none.
std::optional<OrgResult> Host::org_enter(session::Session& s) {
  if (!org_) return std::nullopt;
  org_->box_enter(s);
  return OrgResult{};
}

std::string Host::pick_prompt() const { base::not_built("game::organiser::Organiser::pick_request"); }

bool Host::org_right_press(std::int32_t, std::int32_t) { base::not_built("game::organiser::Organiser::mouse_hit"); }

std::optional<Tip> Host::org_tooltip(std::int32_t, std::int32_t) const {
  base::not_built("game::organiser::Organiser::org_tooltip");
}

bool Host::org_is_hot_key(std::uint32_t key, bool ctrl) const { return org_ && org_->hot_key_of(key, ctrl).has_value(); }

}  // namespace game::loop::host
