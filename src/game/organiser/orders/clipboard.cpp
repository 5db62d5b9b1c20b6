/*
 * Runs the clipboard, a popup of target lists nested as mode, tab, sub-list and row. An opening
 * function builds the modes from the raw lists, narrows them and installs them, and first() then
 * picks the first sub-list with rows; if there is none the clipboard stays closed. Clicks, keys
 * and typed text move the view over whatever list() returns, which is override_list while that is
 * set. The raw lists are kept in raw_cache for a visit and shared by pointer, so code that edits
 * them copies them first when someone else holds them.
 */
#include "game/organiser/base/orders/clipboard.hpp"

#include <algorithm>
#include <variant>

#include "base/fatal.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/session/session.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

using sim::orders::order_issue::Block;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;
using clipboard::ClipBtn;

// Modes run from 0 to 3 and mode_has indexes `lists` with them directly, so a larger value is
// reported before it is used.
void check_mode(std::uint8_t m) {
  if (m > 3) base::fatal("clipboard mode above 3");
}

bool tab_has(const Tab& t) {
  return std::any_of(t.begin(), t.end(), [](const Rows& r) { return !r.empty(); });
}
bool has(const Mode& m) { return std::any_of(m.begin(), m.end(), tab_has); }

bool is_person(const Target& t, Id id) {
  const Person* p = std::get_if<Person>(&t);
  return p && p->id == id;
}
bool is_dead_person(const sim::world::World& w, const Target& t) {
  const Person* p = std::get_if<Person>(&t);
  return p && w.is_dead(p->id);
}

void empty_mode(Mode& m) {
  for (Tab& t : m)
    for (Rows& r : t) r.clear();
}

// A template that is too short reads as zero bytes, and a zero byte keeps no sub-list of its tab.
std::uint8_t byte_at(std::span<const std::uint8_t> b, std::size_t i) { return i < b.size() ? b[i] : 0; }

// Empties the sub-lists of modes 0 and 1 the template does not keep.
void template_filter(Modes& modes, std::span<const std::uint8_t> templ, std::uint8_t player) {
  // Mode 0 takes one mask byte per tab starting at byte 1, and mode 1 does the same starting at
  // byte 9.
  for (std::size_t t = 0; t < modes[0].size(); ++t) {
    const std::uint8_t b = byte_at(templ, 1 + t);
    for (std::size_t p = 0; p < modes[0][t].size(); ++p) {
      bool keep;
      // In tab 3, sub-lists 7 to 10 stand for colour slots 4 to 7 and share the bits 0x3C. The
      // player's own slot is left out: with player 5, sub-list 8 is cleared whatever the mask
      // says. Elsewhere bit p decides, so 0x05 keeps sub-lists 0 and 2.
      if (t == 3 && p >= 7 && p <= 10)
        keep = p - 3 != player && (b & 0x3C) != 0;
      else
        keep = p < 8 && ((b >> p) & 1) != 0;
      if (!keep) modes[0][t][p].clear();
    }
  }
  // ORDINARY gives the position in each tab where a run of four sub-lists begins; that run is kept
  // or cleared together by the bits 0x78. Other positions look up their own bit, which is not in
  // order: in tab 3 sub-list 1 needs 0x08, while sub-lists 6 to 9 need any bit of 0x78.
  static constexpr std::array<std::size_t, 7> ORDINARY = {8, 8, 8, 6, 7, 7, 7};
  static constexpr std::array<std::uint8_t, 8> BIT = {0x01, 0x08, 0x10, 0x20, 0x40, 0x80, 0x02, 0x04};
  for (std::size_t t = 0; t < modes[1].size(); ++t) {
    const std::uint8_t b = byte_at(templ, 9 + t);
    const std::size_t n = t < ORDINARY.size() ? ORDINARY[t] : 0;
    for (std::size_t p = 0; p < modes[1][t].size(); ++p) {
      const bool keep = p >= n && p < n + 4 ? (b & 0x78) != 0 : (b & BIT[std::min<std::size_t>(p, 7)]) != 0;
      if (!keep) modes[1][t][p].clear();
    }
  }
}

// The typed text as one byte a character (UTF-8 of 1 or 2 bytes in).
std::string latin1_of(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    // A lead byte at the very end has no partner to join, so it is copied as it stands.
    if (c >= 0xC0 && i + 1 < s.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29, which is E9.
      out.push_back(static_cast<char>(((c & 0x1F) << 6) | (static_cast<std::uint8_t>(s[i + 1]) & 0x3F)));
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// Skips UTF-8 continuation bytes, so an accented letter stored in two bytes counts once against
// the typing limit.
std::size_t chars_in(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80; }));
}

// An empty list is not live. A building always counts as live, since only persons can be dead.
bool live(const sim::world::World& w, const std::vector<Target>& list) {
  return std::any_of(list.begin(), list.end(), [&](const Target& t) { return !is_dead_person(w, t); });
}

// Mode 3's raw lists and list 8 hold a live entry.
bool bribed_live(const sim::world::World& w, const Raw& raw) {
  // The second range is read only when there are more than RAW_LISTS lists, the larger set used
  // with five or more gang bytes. List 8 is not looked at here; tab_lists tests it separately.
  for (std::size_t k = 32; k < 60 && k < raw.size(); ++k)
    if (live(w, raw[k])) return true;
  if (raw.size() > RAW_LISTS)
    for (std::size_t k = 119; k < 123 && k < raw.size(); ++k)
      if (live(w, raw[k])) return true;
  return false;
}

}  // namespace

// Clamps to the last slot, so a player_gang of 9 with 8 slots gives 7; without slots the answer is
// 0, which callers must not take as proof that slot 0 exists.
std::uint32_t player_slot(const sim::world::World& w) {
  if (w.gang_slots.empty()) return 0;
  return static_cast<std::uint32_t>(std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1));
}

// With four gangs or fewer the result is always 0 to 3, because of the final mask. A gang_index of
// 4 or more cannot index the four colours, so g % 4 stands in for it.
std::uint8_t colour_slot(const sim::world::World& w, std::uint32_t g) {
  const std::uint8_t n = sim::week::gang_data(w, g).gang_index;
  if (w.gang_count() > 4) return gfx::gang_colour::slot(w, n);
  return w.gang_colours[n < 4 ? n : g % 4] & 3;
}

// Bit s - 4 is set for each gang in colour slot s from 4 up: slots 2, 4 and 6 give binary 101,
// which is 5.
std::uint8_t wide_colour_mask(const sim::world::World& w) {
  if (w.gang_bytes() < 5) return 0;
  std::uint8_t mask = 0;
  for (std::uint32_t g = 0; g < w.gang_count(); ++g) {
    const std::uint8_t s = gfx::gang_colour::slot(w, sim::week::gang_data(w, g).gang_index);
    if (s >= 4) mask |= static_cast<std::uint8_t>(1u << (s - 4));
  }
  return mask;
}

// ---- openings ----

void ClipUi::open(const session::Session& s, std::optional<std::uint8_t> filter, std::uint8_t m) {
  check_mode(m);
  // Holding the pointer keeps the lists alive while build reads them, even when raw() made them
  // just for this call.
  const std::shared_ptr<Raw> h = raw(s);
  wide_colours = wide_colour_mask(s.world);
  open_lists(build(s, *h, filter, use640), filter, m);
}

// Replaces the contents and drops whatever belonged to the old ones: a held-back opening, the
// override, the mode lock and the hover. Callers that want a lock or a held-back opening must
// therefore set it afterwards.
void ClipUi::open_lists(Modes modes, std::optional<std::uint8_t> filter, std::uint8_t m) {
  check_mode(m);
  const bool was = is_open;
  pending = false;
  lists = std::move(modes);
  override_list.reset();
  modes_locked = false;
  hover.reset();
  // Runs only after `lists` is replaced, because mode_has reads it. An empty mode 0 or 1 gives way
  // to the other of the pair; modes 2 and 3 have no substitute, and the clipboard then closes if
  // they are empty.
  auto requested = [&] { return mode_has(m) ? m : m < 2 ? static_cast<std::uint8_t>(1 - m) : m; };
  if (filter) {
    open_blocked = false;
    mode = requested();
  } else if (m != 0) {
    mode = requested();
  } else {
    // An unfiltered opening in mode 0 takes the first mode that has rows, and stays at 0 if none
    // has.
    mode = 0;
    for (std::uint8_t k = 0; k < 4; ++k)
      if (mode_has(k)) {
        mode = k;
        break;
      }
  }
  is_open = first();
  // Typing is armed only on the step from closed to open, so new contents in an open clipboard
  // leave the typing state alone.
  if (!was && is_open) arm_typing();
}

// Looks only in the current mode. When it finds nothing it leaves tab, sub and the view as they
// were, and callers use the false result to close the clipboard.
bool ClipUi::first() {
  const Mode& md = lists[std::min<std::uint8_t>(mode, 3)];
  for (std::size_t t = 0; t < md.size(); ++t)
    for (std::size_t p = 0; p < md[t].size(); ++p)
      if (!md[t][p].empty()) {
        tab = t;
        sub = p;
        reset_view();
        return true;
      }
  return false;
}

// Turns a fresh opening into a pending one that open_pending completes later. A clipboard that was
// already open stays open with its new lists. Typing is switched off again because open_lists has
// just armed it.
void ClipUi::hold_back(bool was_open) {
  if (was_open || !is_open) return;
  is_open = false;
  pending = true;
  typing = false;
}

void ClipUi::open_card(const session::Session& s, std::uint8_t kind, std::span<const Id> ids, const CardData& card,
                       std::optional<std::span<const std::uint8_t>> templ, std::uint8_t m) {
  check_mode(m);
  const sim::world::World& w = s.world;
  const std::shared_ptr<Raw> h = raw(s);
  const std::set<Id> set(ids.begin(), ids.end());
  const std::uint32_t slot = player_slot(w);
  Ctx ctx = Ctx::make(w, slot);
  ctx.use640 = use640;
  Modes modes = build_card(w, *h, set, card, ctx);
  wide_colours = wide_colour_mask(w);
  if (templ) template_filter(modes, *templ, colour_slot(w, slot));
  // Read before open_lists, which overwrites is_open; hold_back needs the earlier state.
  const bool was = is_open;
  open_lists(std::move(modes), kind, m);
  hold_back(was);
}

// Leaves rows only in mode 0, tab 1, sub-list 1, so first() can land nowhere else.
void ClipUi::open_payroll(const session::Session& s) {
  const std::shared_ptr<Raw> h = raw(s);
  wide_colours = wide_colour_mask(s.world);
  Modes modes = build(s, *h, std::nullopt, use640);
  for (std::size_t m = 0; m < 4; ++m)
    for (std::size_t t = 0; t < modes[m].size(); ++t)
      for (std::size_t p = 0; p < modes[m][t].size(); ++p)
        if (!(m == 0 && t == 1 && p == 1)) modes[m][t][p].clear();
  open_lists(std::move(modes), std::nullopt, 0);
  // Has to follow open_lists, which clears the lock.
  modes_locked = true;
}

void ClipUi::open_template(const session::Session& s, std::span<const std::uint8_t> templ,
                           const std::optional<std::set<Id>>& people, const std::optional<std::set<Xy>>& tiles,
                           std::uint8_t m) {
  check_mode(m);
  const sim::world::World& w = s.world;
  const std::shared_ptr<Raw> h = raw(s);
  Modes modes = build(s, *h, std::nullopt, use640);
  wide_colours = wide_colour_mask(w);
  template_filter(modes, templ, colour_slot(w, player_slot(w)));
  // A missing set means no limit, while a set that is present but empty rejects every target of
  // that kind. Targets that are neither a building nor a person are dropped.
  auto pass = [&](const Item& it) {
    if (const Building* b = std::get_if<Building>(&it.target)) return !tiles || tiles->contains(Xy{b->x, b->y});
    if (const Person* p = std::get_if<Person>(&it.target)) return !people || people->contains(p->id);
    return false;
  };
  for (std::size_t k = 0; k < 2; ++k)
    for (Tab& t : modes[k])
      for (Rows& r : t) std::erase_if(r, [&](const Item& it) { return !pass(it); });
  show_people_lists(std::move(modes), m);
}

// Shows the lists with modes 2 and 3 emptied, in mode m.
void ClipUi::show_people_lists(Modes modes, std::uint8_t m) {
  empty_mode(modes[2]);
  empty_mode(modes[3]);
  const bool was = is_open;
  lists = std::move(modes);
  override_list.reset();
  modes_locked = false;
  open_blocked = false;
  hover.reset();
  // The mode is taken as given, with no fallback: if mode m has no rows the clipboard closes, even
  // when the other mode has some.
  mode = m;
  is_open = first();
  if (!was && is_open) arm_typing();
}

// Keeps two people sub-lists of mode 0 and narrows mode 1 to the buildings those people stand in.
void ClipUi::open_squealers(const session::Session& s) {
  const sim::world::World& w = s.world;
  const std::shared_ptr<Raw> h = raw(s);
  wide_colours = wide_colour_mask(w);
  Modes modes = build(s, *h, std::nullopt, use640);
  for (std::size_t t = 0; t < modes[0].size(); ++t)
    for (std::size_t p = 0; p < modes[0][t].size(); ++p)
      if (!((t == 6 && p == 3) || (t == 7 && p == 2))) modes[0][t][p].clear();
  // Collected after the clearing above, so only people who are still listed add tiles. A person
  // without entity data has no position and adds none.
  std::set<Xy> tiles;
  for (const Tab& t : modes[0])
    for (const Rows& r : t)
      for (const Item& it : r) {
        const Person* p = std::get_if<Person>(&it.target);
        if (!p) continue;
        const auto* e = w.obj(p->id).data.entity();
        if (!e) continue;
        for (const Xy& xy : money::building_tiles(w, e->pos.x, e->pos.y)) tiles.insert(xy);
      }
  for (std::size_t t = 0; t < modes[1].size(); ++t)
    for (Rows& r : modes[1][t]) {
      // Tab 3 and the tabs from 5 up are emptied outright, whatever tiles their buildings cover.
      if (t == 3 || t >= 5) {
        r.clear();
        continue;
      }
      std::erase_if(r, [&](const Item& it) {
        const Building* b = std::get_if<Building>(&it.target);
        return !b || !tiles.contains(Xy{b->x, b->y});
      });
    }
  show_people_lists(std::move(modes), 0);
}

// True means an opening was pending, not that the clipboard is now open: if the lists have no rows
// left, is_open ends up false.
bool ClipUi::open_pending() {
  if (!pending) return false;
  pending = false;
  // The mode is chosen afresh from 0 upward, so an opening held back in mode 1 appears in mode 0
  // if that has rows.
  if (!modes_locked)
    for (std::uint8_t k = 0; k < 4; ++k)
      if (mode_has(k)) {
        mode = k;
        break;
      }
  is_open = first();
  if (is_open) arm_typing();
  return true;
}

// ---- input ----

Pick ClipUi::click(ClipBtn b, std::size_t value) {
  const std::size_t n = list().size();
  switch (b) {
    case ClipBtn::Mode:
      // Only modes 0 and 1 can be chosen by a press; an empty or locked mode ignores it.
      if (value < 2 && value != mode && !modes_locked && mode_has(static_cast<std::uint8_t>(value))) {
        mode = static_cast<std::uint8_t>(value);
        first();
      }
      break;
    case ClipBtn::Tab: {
      // Pressing the current tab changes nothing, so the sub-list, scroll and typed text survive.
      if (value == tab) break;
      tab = value;
      sub = 0;
      const Mode& md = lists[std::min<std::uint8_t>(mode, 3)];
      if (value < md.size())
        for (std::size_t p = 0; p < md[value].size(); ++p)
          if (!md[value][p].empty()) {
            sub = p;
            break;
          }
      reset_view();
      break;
    }
    case ClipBtn::Sub:
      sub = value;
      reset_view();
      break;
    case ClipBtn::Close:
      // Only the flag changes; the lists and the position stay in place.
      is_open = false;
      break;
    case ClipBtn::Up:
      scroll = scroll >= SHOWN_ROWS ? scroll - SHOWN_ROWS : 0;
      break;
    case ClipBtn::Down:
      // Stops with the last page full. If 10 rows were shown and n were 25, scroll would go 0, 10
      // and then 15, not 20.
      if (scroll + 2 * SHOWN_ROWS <= n)
        scroll += SHOWN_ROWS;
      else
        scroll = n >= SHOWN_ROWS ? n - SHOWN_ROWS : 0;
      break;
    case ClipBtn::Row:
      // The value is an index into the whole list, not into the visible rows. This is the one
      // press that returns a target.
      if (value < n) {
        selected = value;
        highlight = true;
        return list()[value].target;
      }
      break;
    case ClipBtn::Edit:
      typing = true;
      opened_ms = views::street::now_ms();
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Takes Windows virtual key codes: 33 and 34 are page up and page down, 38 and 40 the up and down
// arrows. Other keys return early and leave the view untouched.
Pick ClipUi::key(std::uint32_t vk) {
  const Rows& rows = list();
  const auto n = static_cast<std::int64_t>(rows.size());
  const std::int64_t page = SHOWN_ROWS;
  // Signed copies are used because n - page and b - 1 can fall below zero; the clamps at the end
  // bring them back before they are stored as unsigned.
  auto a = static_cast<std::int64_t>(static_cast<std::int32_t>(scroll));
  auto b = static_cast<std::int64_t>(static_cast<std::int32_t>(selected));
  switch (vk) {
    case 33:
      a = std::max<std::int64_t>(a - page, 0);
      b = a;
      break;
    case 34:
      if (a + 2 * page <= n) {
        a += page;
        b = a;
      } else {
        a = std::max<std::int64_t>(n - page, 0);
        // A list shorter than a page selects its last row: with 4 rows b becomes 3. An empty list
        // gives -1, which is later clamped to 0 and returns no target.
        b = n >= page ? n - page : n - 1;
      }
      break;
    case 38:
      b = std::max<std::int64_t>(b - 1, 0);
      if (b < a) a = std::max<std::int64_t>(a - 1, 0);
      break;
    case 40:
      if (b < n - 1) ++b;
      // Moving below the last visible row scrolls by one. With 10 shown of 25, going from row 9 to
      // row 10 changes the scroll from 0 to 1.
      if (b >= a + page) {
        if (a + page + 1 <= n) {
          ++a;
        } else {
          a = n - page;
          if (b >= n) b = n - 1;
        }
      }
      break;
    default:
      return std::nullopt;
  }
  highlight = true;
  scroll = static_cast<std::size_t>(std::max<std::int64_t>(a, 0));
  selected = static_cast<std::size_t>(std::max<std::int64_t>(b, 0));
  if (selected < rows.size()) return rows[selected].target;
  return std::nullopt;
}

void ClipUi::type_char(std::uint32_t ch, std::size_t limit, bool gu18) {
  if (!typing) return;
  opened_ms = views::street::now_ms();
  if (ch == 8) {
    if (!typed.empty()) {
      // Walks back over continuation bytes to the lead byte, so a two-byte letter is erased whole.
      std::size_t i = typed.size() - 1;
      while (i > 0 && (static_cast<std::uint8_t>(typed[i]) & 0xC0) == 0x80) --i;
      typed.erase(i);
    }
  } else if (ch == 10 || ch == 13) {
    // A line end finishes typing without a new search, leaving the last match selected.
    typing = false;
    return;
  } else if (ch < 32 || ch == 127 || ch > 255) {
    return;
  } else if (chars_in(typed) < limit) {
    if (ch < 128) {
      typed.push_back(static_cast<char>(ch));
    } else {
      // Codes 128 to 255 become two UTF-8 bytes, the reverse of latin1_of: E9 is stored as C3 A9.
      typed.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      typed.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  search(gu18);
}

void ClipUi::search(bool gu18) {
  std::string k = latin1_of(typed);
  if (k.size() > 1) {
    // Trailing spaces are ignored, but one character always remains, so a single typed space is
    // still searched for.
    std::size_t end = k.size();
    while (end > 1 && k[end - 1] == ' ') --end;
    k.resize(end);
  }
  if (k.empty()) {
    highlight = false;
    return;
  }
  const Rows& rows = list();
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const Item& it : rows) keys.push_back(it.key);
  const auto [found, i] = find_typed_to(keys, k, gu18);
  if (!found) {
    // A miss removes only the highlight; the scroll and selection stay at the last match.
    highlight = false;
    return;
  }
  const std::size_t n = rows.size();
  selected = i;
  // The match goes to the top unless that would leave blank rows below: with 10 shown of 25, a
  // match at 20 scrolls to 15.
  scroll = i + SHOWN_ROWS <= n ? i : n >= SHOWN_ROWS ? n - SHOWN_ROWS : 0;
  highlight = true;
}

// The override has to go too, or list() would keep returning the old rows after a change of tab or
// sub-list.
void ClipUi::reset_view() {
  override_list.reset();
  highlight = false;
  typed.clear();
  scroll = 0;
  selected = 0;
}

// The clipboard does not take typing while something else holds the keyboard.
void ClipUi::arm_typing() {
  typing = !keyboard_taken;
  if (!keyboard_taken) opened_ms = views::street::now_ms();
}

// ---- queries ----

std::array<std::uint8_t, 2> ClipUi::mode_states() const {
  if (modes_locked) return {ST_OFF, ST_OFF};
  std::array<std::uint8_t, 2> out{};
  for (std::uint8_t m = 0; m < 2; ++m) out[m] = !mode_has(m) ? ST_OFF : m == mode ? ST_CUR : ST_ON;
  return out;
}

std::vector<std::uint8_t> ClipUi::tab_states() const {
  const Mode& md = lists[std::min<std::uint8_t>(mode, 3)];
  std::vector<std::uint8_t> out;
  // Emptiness is tested first, so the current tab shows as off once it has no rows.
  for (std::size_t t = 0; t < md.size(); ++t) out.push_back(!tab_has(md[t]) ? ST_OFF : t == tab ? ST_CUR : ST_ON);
  return out;
}

std::vector<std::uint8_t> ClipUi::sub_states() const {
  const Mode& md = lists[std::min<std::uint8_t>(mode, 3)];
  std::vector<std::uint8_t> out;
  if (tab >= md.size()) return out;
  for (std::size_t p = 0; p < md[tab].size(); ++p)
    out.push_back(md[tab][p].empty() ? ST_OFF : p == sub ? ST_CUR : ST_ON);
  return out;
}

std::array<std::uint8_t, 2> ClipUi::page_states() const {
  return {scroll == 0 ? ST_OFF : ST_ON, scroll + SHOWN_ROWS < list().size() ? ST_ON : ST_OFF};
}

bool ClipUi::mode_has(std::uint8_t m) const {
  check_mode(m);
  return has(lists[m]);
}

// The reference points into `lists` or the override, so it must not be used after either changes.
// Positions out of range give a shared empty list.
const Rows& ClipUi::list() const {
  static const Rows NONE;
  if (override_list) return *override_list;
  const Mode& md = lists[std::min<std::uint8_t>(mode, 3)];
  if (tab >= md.size() || sub >= md[tab].size()) return NONE;
  return md[tab][sub];
}

// ---- the visit's raw lists and upkeep ----

void ClipUi::visit_start(const session::Session& s, bool gu25) {
  // The first call of a visit fills the cache; later calls keep it, along with any edits made to
  // it since.
  if (raw_cache || gu25) return;
  raw_cache = std::make_shared<Raw>(build_raw(s));
}

std::shared_ptr<Raw> ClipUi::raw(const session::Session& s) const {
  if (raw_cache) return raw_cache;
  // The result is not stored, so without a cache each call builds the lists again.
  return std::make_shared<Raw>(build_raw(s));
}

void ClipUi::remove_person(const sim::world::World& w, std::uint32_t g, Id person) {
  const std::uint8_t slot = colour_slot(w, g);
  // Colour slots 0 to 3 map to raw lists 13 to 16, and slots 4 to 7 to lists 115 to 118.
  const std::uint32_t c = slot < 4 ? 13u + slot : 111u + slot;
  const bool wide = w.gang_bytes() > 4;
  const std::array<std::uint32_t, 5> touched = {12, c, 23, 30, 31};
  if (raw_cache) {
    if (raw_cache->size() < 32) base::fatal("clipboard raw lists fewer than 32");
    // Copies before editing, so another holder of the same pointer does not see its lists change.
    if (raw_cache.use_count() > 1) raw_cache = std::make_shared<Raw>(*raw_cache);
    for (const std::uint32_t k : touched) {
      if (k >= raw_cache->size()) continue;
      auto& l = (*raw_cache)[k];
      const auto it = std::find_if(l.begin(), l.end(), [&](const Target& t) { return is_person(t, person); });
      if (it != l.end()) l.erase(it);
    }
  }
  const std::uint8_t m0 = mode;
  const std::size_t t0 = tab, s0 = sub;
  const bool was = is_open;
  // Taken before any row is erased, so that the view can go on showing the rows the player was
  // looking at.
  Rows copy = list();
  bool shown_removed = false;
  auto drop_from = [&](std::uint8_t m, std::size_t t, std::size_t p) {
    Rows& r = lists[m][t][p];
    const auto it = std::find_if(r.begin(), r.end(), [&](const Item& i) { return is_person(i.target, person); });
    if (it == r.end()) return;
    r.erase(it);
    if (was && m0 == m && t == t0 && p == s0) shown_removed = true;
  };
  for (std::size_t t = 0; t < 8 && t < lists[0].size(); ++t) {
    const auto subs = subs_of(0, t, wide);
    // subs_of gives the raw list behind each sub-list, so rows are dropped only where the source
    // is one of the touched lists.
    for (std::size_t p = 0; p < subs.size() && p < lists[0][t].size(); ++p)
      if (std::find(touched.begin(), touched.end(), subs[p]) != touched.end()) drop_from(0, t, p);
  }
  for (std::size_t t = 0; t < 2 && t < lists[2].size(); ++t)
    if (!lists[2][t].empty()) drop_from(2, t, 0);
  if (!was) return;
  const auto tab3 = subs_of(0, 3, wide);
  const auto c_at = std::find(tab3.begin(), tab3.end(), c);
  const bool c_sub = c_at != tab3.end() && static_cast<std::size_t>(c_at - tab3.begin()) == s0;
  // These sub-lists show the removal at once: the view restarts at the top, or the clipboard
  // closes when nothing is left.
  if (m0 == 0 && ((t0 == 6 && s0 == 0) || (t0 == 3 && (s0 == 1 || c_sub)))) {
    const std::uint32_t k = subs_of(0, t0, wide)[s0];
    bool empty;
    if (raw_cache)
      empty = k >= raw_cache->size() || (*raw_cache)[k].empty();
    else if (override_list)
      empty = override_list->empty();
    else
      empty = t0 >= lists[0].size() || s0 >= lists[0][t0].size() || lists[0][t0][s0].empty();
    // The override may have been what decided `empty`, so it is cleared only after that test.
    override_list.reset();
    if (empty)
      is_open = false;
    else
      reset_view();
  } else if (shown_removed && !override_list) {
    // In other sub-lists the old rows stay on show, the removed person included, until reset_view
    // drops the override. An override already in place is kept.
    override_list = std::move(copy);
  }
}

void ClipUi::drop_removed(const sim::world::World& w) {
  auto dead = [&](const Item& i) { return is_dead_person(w, i.target); };
  for (Mode& m : lists)
    for (Tab& t : m)
      for (Rows& r : t) std::erase_if(r, dead);
  // The override is a separate copy of the rows, so it needs its own sweep.
  if (override_list) std::erase_if(*override_list, dead);
}

// Replaces raw list 30 alone and keeps earlier edits to the others. Without a cache there is
// nothing to refresh, because raw() builds anew.
void ClipUi::refresh_lieutenants(const session::Session& s) {
  if (!raw_cache) return;
  if (raw_cache->size() < 31) base::fatal("clipboard raw lists fewer than 31");
  Raw fresh = build_raw(s);
  if (fresh.size() < 31) base::fatal("clipboard raw lists fewer than 31");
  if (raw_cache.use_count() > 1) raw_cache = std::make_shared<Raw>(*raw_cache);
  (*raw_cache)[30] = std::move(fresh[30]);
}

std::array<bool, 2> ClipUi::tab_lists(const session::Session& s) const {
  const sim::world::World& w = s.world;
  if (raw_cache) {
    if (raw_cache->size() < 9) base::fatal("clipboard raw lists fewer than 9");
    return {bribed_live(w, *raw_cache), live(w, (*raw_cache)[8])};
  }
  // Without a cache only the people lists are built, not the full raw set.
  Raw lists(w.gang_bytes() >= 5 ? RAW_LISTS_WIDE : RAW_LISTS);
  const Ctx ctx = Ctx::make(w, player_slot(w));
  people_lists_people(ctx, lists);
  bool first_answer = bribed_live(w, lists);
  // The owners' step is skipped when the people's step has already found a live entry.
  if (!first_answer) {
    people_lists_owners(ctx, lists);
    first_answer = bribed_live(w, lists);
  }
  return {first_answer, live(w, lists[8])};
}

}  // namespace game::organiser::orders
