/*
 * Lets the player edit a lieutenant's team name in place and writes it back to the world through
 * the `NameTeam` command. `team_sync` keeps one `TeamEdit` for the card's lieutenant, and
 * `team_line` draws it, or a temporary one when no editor matches. Drawing records the box and
 * caret offsets that `team_press` needs, so a press works only after a draw has supplied them.
 * `team_key` passes keys to the editor and commits whenever `key` asks for it. Text is held as
 * Latin-1, one byte per character, and becomes UTF-8 only for measuring and drawing.
 */
#include "game/organiser/people/team_name.hpp"

#include <algorithm>
#include <mutex>

#include "formats/utf8.hpp"
#include "game/commands/command.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
using TextPair = org_rec::Pair<org_rec::TextRec>;

// The longest name in bytes, which are also characters here. Loading cuts to it and typing stops
// at it.
constexpr std::size_t LIMIT = 19;
constexpr std::uint32_t PAGE_BASE = formats::exe_addr::BTN_81A;

// The bytes that may be typed, built once on first use. Those above 127 are Latin-1: 0xC0 to 0xFF
// are mostly accented letters and 0xA3 is the pound sign.
const std::string& accepted() {
  static const std::string s = [] {
    std::string a = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int b = 0xC0; b <= 0xFF; ++b) a.push_back(static_cast<char>(b));
    a += ",.?!\"";
    a.push_back(static_cast<char>(0xA3));
    a += "$%&*()[]+-#></";
    return a;
  }();
  return s;
}

bool is_lt(const sim::world::World& w, Id p) { return p < w.objects.size() && w.obj(p).cls == Class::Lieutenant; }

std::string utf8(std::string_view latin1) {
  return formats::utf8::from_latin1(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(latin1.data()), latin1.size()));
}

// The lowest glyph bottom in the font: an offset of 2 and a height of 9 count as 11. It sets the
// caret's height and the clickable box's, with 12 for an empty font.
std::int32_t line_height(const gfx::Art& art) {
  const gfx::Font font = art.current_font();
  if (font.empty()) return 12;
  std::int32_t g = 1;
  for (const auto& glyph : font) g = std::max<std::int32_t>(g, glyph.y_offset + glyph.height);
  return g;
}

std::optional<TextPair> read_rec(org_rec::Holders& h, std::uint32_t offset) {
  const org_art::ExeBytes exe = h.source();
  if (!exe) return std::nullopt;
  return org_rec::read<org_rec::TextRec>(*exe, PAGE_BASE, offset, org_rec::TextRec::parse);
}

}  // namespace

std::string_view team_bytes() { return accepted(); }

// None means no name was ever held: not a lieutenant, or an empty blob. A blob that starts with a
// zero byte gives an empty string instead, so `load` shows an empty name and not "No name".
std::optional<std::string> stored(const sim::world::World& w, Id lt) {
  if (!is_lt(w, lt)) return std::nullopt;
  const std::vector<std::uint8_t>& b = w.obj(lt).data.get<Class::Lieutenant>()->blob.v;
  if (b.empty()) return std::nullopt;
  const auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
  return std::string(b.begin(), end);
}

TeamEdit TeamEdit::load(const sim::world::World& w, std::uint32_t lt) {
  TeamEdit e;
  e.lt = lt;
  const std::optional<std::string> s = stored(w, lt);
  e.text = s ? s->substr(0, std::min(s->size(), LIMIT)) : std::string("No name");
  e.cursor = static_cast<std::uint32_t>(e.text.size());
  return e;
}

// True asks the caller to commit. Erasing and typing return it even when nothing changed, as with
// 8 at the start or a letter in a full name; caret moves, the closing codes and refused characters
// return false.
bool TeamEdit::key(std::uint32_t code, std::uint64_t now) {
  if (!active) return false;
  // Restarts the blink, so the caret is visible straight after a key.
  stamp = now;
  const auto len = static_cast<std::uint32_t>(text.size());
  // Pulls the caret back inside the text before the erase and insert below rely on it.
  cursor = std::min(cursor, len);
  switch (code) {
    case 8:
      if (cursor > 0) text.erase(--cursor, 1);
      return true;
    case 10:
    case 13:
      active = false;
      return false;
    // The codes from 128 to 137 handled here are not in `accepted`, so no typed letter can be
    // mistaken for one.
    case 128:
      cursor = 0;
      return false;
    case 131:
      if (cursor > 0) --cursor;
      return false;
    case 132:
      if (cursor + 1 <= LIMIT && cursor < len) ++cursor;
      return false;
    case 133:
      cursor = len;
      return false;
    case 137:
      if (cursor < len) text.erase(cursor, 1);
      return true;
    default:
      break;
  }
  // The upper bound must come before the cast to `char`: 321 would otherwise shrink to 65 and type
  // an A.
  if (code < 32 || code > 255 || accepted().find(static_cast<char>(code)) == std::string::npos) return false;
  if (len < LIMIT) {
    text.insert(text.begin() + cursor, static_cast<char>(code));
    ++cursor;
  }
  return true;
}

void TeamEdit::press(std::int32_t x, std::uint64_t now) {
  if (!box) return;
  active = true;
  stamp = now;
  // `positions[k]` is the text's width after k characters, so the caret goes to the first offset
  // not left of the press. With offsets 0, 7, 15 and 20, a press 10 pixels in gives 2, after the
  // letter that was hit. A press past the end is cut to the text's length.
  const std::int64_t d = std::int64_t{x} - box->x;
  const std::size_t n = positions.size();
  if ((n == 0 && d <= 0) || (n > 0 && positions[0] >= d)) {
    cursor = 0;
    return;
  }
  std::size_t k = 1;
  while (k < n && k < LIMIT && positions[k] < d) ++k;
  cursor = static_cast<std::uint32_t>(std::min(k, text.size()));
}

void TeamEdit::draw(gfx::Frame& f, const gfx::Art& font, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::uint32_t ink, std::uint64_t now) {
  const std::int32_t g = line_height(font);
  // Each prefix is measured whole, giving one more offset than there are characters, with 0 for
  // the start.
  std::vector<std::int32_t> pos{0};
  for (std::size_t k = 1; k <= text.size(); ++k)
    pos.push_back(gfx::Frame::text_width(font, utf8(std::string_view(text).substr(0, k))));
  // The text is clipped to its field, so a wide name does not run over its surroundings; the old
  // clip is restored at the end.
  const gfx::Clip saved = f.clip;
  std::int64_t x0 = x, y0 = y, x1 = std::min<std::int64_t>(f.width, std::int64_t{x} + w),
               y1 = std::min<std::int64_t>(f.height, std::int64_t{y} + g);
  if (f.scaled640) {
    x0 = gfx::scale_down(x0);
    y0 = gfx::scale_down(y0);
    x1 = gfx::scale_down(x1);
    y1 = gfx::scale_down(y1);
  }
  f.clip = {gfx::wrap32(std::max<std::int64_t>(x0, 0)), gfx::wrap32(std::max<std::int64_t>(y0, 0)), gfx::wrap32(x1),
            gfx::wrap32(y1)};
  f.text_run(font, x, y, utf8(text), ink);
  // The caret is shown for 500 ms and hidden for 500 ms, counted from the last key or press: at
  // 700 ms it is hidden, at 1200 ms shown. A `now` before `stamp` counts as shown, which avoids
  // the unsigned difference wrapping.
  const bool shown = now < stamp || ((now - stamp) / 500) % 2 == 0;
  if (active && shown) {
    const std::int32_t at = cursor == 0 ? x : x + pos[std::min<std::size_t>(cursor, text.size())] - 2;
    if (f.scaled640)
      f.fill(gfx::wrap32(gfx::scale_down(at)), gfx::wrap32(gfx::scale_down(y)), 2, g, ink);
    else
      f.fill(at, y, 2, g, ink);
  }
  f.clip = saved;
  // Kept in the coordinates passed in, before any scaling for the 640 mode; `team_press` compares
  // against these.
  box = Box{x, y, w, g};
  positions = std::move(pos);
}

void TeamEdit::commit(sim::world::World& w) const { (void)commands::apply(w, commands::NameTeam{lt, text}); }

// List A fills the places before list B, and whatever comes after the eighth is left out.
std::vector<Id> slots(const sim::world::World& w, Id gang) {
  std::vector<Id> out;
  if (gang >= w.objects.size()) return out;
  for (std::string_view l : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
    for (const Id p : w.obj(gang).child_list(l))
      if (out.size() < 8) out.push_back(p);
  return out;
}

// Loading and committing rewrites the name of slot `k`, or of the last slot if `k` is too large. A
// lieutenant without a stored name thus gets "No name", and a longer one is cut to 19 bytes. The
// returned person is the last slot's, not necessarily the one rewritten.
std::optional<Id> promote_pool_reload(sim::world::World& w, Id gang, std::size_t k) {
  const std::vector<Id> l = slots(w, gang);
  if (l.empty()) return std::nullopt;
  TeamEdit::load(w, l[std::min(k, l.size() - 1)]).commit(w);
  return l.back();
}

namespace {

// One kept record per offset, and only for the shared holders; any other `Holders` is read anew
// each time. A failed read is kept too and not tried again.
template <std::uint32_t Offset>
std::optional<TextPair> kept_rec(org_rec::Holders& h) {
  if (&h != &org_rec::holders()) return read_rec(h, Offset);
  static std::once_flag once;
  static std::optional<TextPair> rec;
  std::call_once(once, [&] { rec = read_rec(h, Offset); });
  return rec;
}

}  // namespace

std::optional<TextPair> team_rec(org_rec::Holders& h) { return kept_rec<0x84>(h); }
std::optional<TextPair> res_rec(org_rec::Holders& h) { return kept_rec<0x70>(h); }

void warm_team_recs() {
  team_rec(org_rec::holders());
  res_rec(org_rec::holders());
}

// Makes the editor belong to the card's lieutenant, or removes it when the page shows no name
// field. An editor already on the right lieutenant is left untouched, along with its caret and
// text.
void team_sync(Organiser& o, session::Session& s) {
  State& st = o.people;
  const bool lt_pages = o.page == Page::Lieutenants || o.page == Page::Recruit;
  std::optional<Id> l;
  if (lt_pages && o.installed.org_art(o) && o.installed.records().lt_card()) l = card_lt(o.people, s.world);
  if (!st.team_editor && !l) return;
  if (st.team_editor && l && st.team_editor->lt == *l) return;
  bool was_active = false;
  if (st.team_editor) {
    // An edit in progress carries over: if the old editor was taking keys, the new lieutenant's
    // does as well.
    was_active = st.team_editor->active;
    if (o.page >= Page::Accountant) st.team_editor->commit(s.world);
    st.team_editor.reset();
  }
  if (!l) return;
  TeamEdit e = TeamEdit::load(s.world, *l);
  e.active = was_active;
  // The new editor has not been drawn yet, and `team_press` refuses one without a box. Taking the
  // box and offsets from the last plain drawing of the same name lets a press land at once.
  if (st.team_shown && st.team_shown->lt == *l && st.team_shown->text == e.text) {
    e.box = st.team_shown->box;
    e.positions = st.team_shown->positions;
  }
  st.team_editor = std::move(e);
}

void team_line(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id lt) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) return;
  const std::optional<TextPair> rec = team_rec(o.installed.records());
  if (!rec) return;
  std::int32_t x = 0, y = 0, w = 0;
  std::uint8_t ink = 0;
  if (!f.scaled640) {
    x = gfx::wrap32(std::int64_t{rec->r800.x} + o.origin.first);
    y = gfx::wrap32(std::int64_t{rec->r800.y} + o.origin.second);
    w = rec->r800.w;
    ink = rec->r800.ink;
  } else {
    x = compose::from640_up(rec->r640.x);
    // Scales by 5/4 and moves up three pixels: 100 becomes 500 >> 2 = 125, then 122.
    y = gfx::wrap32((std::int64_t{rec->r640.y} * 5 >> 2) - 3);
    w = compose::from640_up(rec->r640.w);
    ink = rec->r640.ink;
  }
  const std::uint64_t now = views::street::now_ms();
  if (o.people.team_editor && o.people.team_editor->lt == lt) {
    o.people.team_editor->draw(f, art, x, y, w, oa->colours[ink], now);
    return;
  }
  TeamEdit e = TeamEdit::load(s.world, lt);
  e.draw(f, art, x, y, w, oa->colours[ink], now);
  // Kept for `team_sync`, which takes the box and offsets from it when it opens the editor.
  o.people.team_shown = std::move(e);
}

bool team_press(State& st, session::Session&, std::int32_t x, std::int32_t y, std::uint64_t now) {
  std::optional<TeamEdit>& e = st.team_editor;
  if (!e || !e->box) return false;
  const TeamEdit::Box& b = *e->box;
  // The right and bottom edges are outside: a box at 100 with width 80 takes x from 100 to 179.
  if (x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) return false;
  e->press(x, now);
  return true;
}

// An active editor takes every key, even one it ignores. The key that closes it is also taken, and
// later ones pass through.
bool team_key(State& st, session::Session& s, std::uint32_t key, std::uint64_t now) {
  std::optional<TeamEdit>& e = st.team_editor;
  if (!e || !e->active) return false;
  if (e->key(key, now)) e->commit(s.world);
  return true;
}

// Writes the text but leaves the editor open, with its caret and active state as they were.
void team_commit(State& st, session::Session& s) {
  if (st.team_editor) st.team_editor->commit(s.world);
}

}  // namespace game::organiser::people
