/*
 * Lets the player choose a business type, and the side on which its front lies, for a new order's
 * job card. biz_panel_open gathers the types into tabbed lists and BizPanel::make sorts them;
 * biz_draw_with draws the panel and pushes hit rectangles, which come back through biz_click,
 * while keys arrive through biz_key and biz_char. The state lives in the job card's `biz` part,
 * and biz_card is the gate to it, giving null when no such card is shown. Names are held as UTF-8
 * and turned into Latin-1 for sorting, searching and drawing. In tab, direction and button states,
 * 2 means unavailable.
 */
#include "game/organiser/base/money/business_card.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/maps/lt_map.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/clipboard_rows.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt_qsort.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace {

// The code points of a UTF-8 text; a bad sequence gives U+FFFD.
std::vector<std::uint32_t> code_points(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte or one from 0xF8 up gives 0 and is replaced, as is a sequence cut off by the end of the
    // text.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Strips the length bits from the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and the
    // loop then makes 3 << 6 | 0x29 = 0xE9.
    std::uint32_t c = n == 1 ? b : b & (0x7F >> n);
    bool ok = true;
    for (std::size_t k = 1; k < n; ++k) {
      const auto x = static_cast<std::uint8_t>(s[i + k]);
      if ((x & 0xC0) != 0x80) ok = false;
      c = c << 6 | (x & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // After a bad sequence only one byte is skipped, so a good character right behind it is still
    // read: C3 41 gives U+FFFD and then the letter A.
    i += ok ? n : 1;
  }
  return out;
}

// Appends c in its shortest UTF-8 form, so 0xE9 becomes C3 A9. The value is not checked:
// surrogates are written as they come, and above 0xFFFF only the low 21 bits are used.
void put_utf8(std::string& s, std::uint32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18 & 0x07));
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Bytes read as UTF-8, a bad sequence as U+FFFD.
std::string clean_utf8(std::string_view bytes) {
  std::string out;
  for (const std::uint32_t c : code_points(bytes)) put_utf8(out, c);
  return out;
}

// A saved record's name (Latin-1 bytes up to the first zero) as UTF-8.
template <class Name>
std::string saved_name(const Name& name) {
  std::string out;
  if (!name.has_value()) return out;
  for (const std::uint8_t b : name->bytes) {
    if (b == 0) break;
    // A Latin-1 byte has the same number as its code point, so it can be encoded directly without
    // a table.
    put_utf8(out, b);
  }
  return out;
}

// Orders by unsigned byte value, so accented Latin-1 letters come after z. When one text begins
// with the other, the shorter goes first. memcmp is left out when either text is empty.
int compare_bytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// Keeps only the low byte of each code point. Anything past 0xFF loses its upper part, so the
// replacement character U+FFFD ends as 0xFD.
std::string latin1(std::string_view utf8) {
  std::string out;
  for (const std::uint32_t c : code_points(utf8)) out += static_cast<char>(c & 0xFF);
  return out;
}

BizPanel BizPanel::make(std::array<std::vector<BizEntry>, BIZ_TABS> lists) {
  BizPanel p;
  for (std::size_t t = 0; t < BIZ_TABS; ++t) {
    auto& l = lists[t];
    // Both names are compared in Latin-1, the form in which search looks them up too. Equal names
    // compare as 0, so their order is whatever this sort leaves.
    shell::crt_qsort::sort(std::span<BizEntry>(l), [](const BizEntry& a, const BizEntry& b) {
      return compare_bytes(latin1(a.name), latin1(b.name));
    });
    // Empty tabs get 2, the first tab with entries gets 1 and is opened, and later ones get 0.
    // Lists of 0, 3 and 2 entries give states 2, 1, 0 and open tab 1. If all are empty, `tab`
    // stays negative and has_lists is false.
    p.tab_states[t] = l.empty() ? 2 : 0;
    if (!l.empty() && p.tab < 0) {
      p.tab = static_cast<std::int32_t>(t);
      p.tab_states[t] = 1;
    }
  }
  p.lists = std::move(lists);
  p.has_lists = p.tab >= 0;
  p.focus = true;
  return p;
}

// A tab out of range gives an empty span, so callers need no check of their own. The span points
// into `lists` and must not outlive a replacement of the panel.
std::span<const BizEntry> BizPanel::list() const {
  if (tab < 0 || tab >= static_cast<std::int32_t>(BIZ_TABS)) return {};
  return lists[static_cast<std::size_t>(tab)];
}

// Looks only at `selected`, which is 0 after a tab change; whether the player really chose the
// entry is told by `picked`.
const BizEntry* BizPanel::current() const {
  const auto l = list();
  return selected < l.size() ? &l[selected] : nullptr;
}

std::array<std::uint8_t, 2> BizPanel::page_states() const {
  // First the up button, then the down button. The sum is made in 64 bits so that a large scroll
  // cannot wrap.
  return {static_cast<std::uint8_t>(scroll == 0 ? 2 : 0),
          static_cast<std::uint8_t>(std::uint64_t{scroll} + BIZ_ROWS < list().size() ? 0 : 2)};
}

void BizPanel::page(std::int64_t step) {
  const std::size_t n = list().size();
  if (step < 0) {
    // One page is 11 rows and the top is the limit: 15 goes to 4, while 5 goes to 0.
    scroll = scroll <= 10 ? 0 : scroll - 11;
  } else if (n >= std::uint64_t{scroll} + 22) {
    // A whole page is skipped only if a full page still follows. With 30 entries, 0 goes to 11,
    // but from 11 it would need 33, so the list stops at 19 and the last page shows 11 rows, some
    // of them seen before.
    scroll += 11;
  } else {
    scroll = n <= 10 ? 0 : static_cast<std::uint32_t>(n - 11);
  }
}

// The open tab, an empty one and an index out of range are ignored, so a second press on the open
// tab keeps the search text and the selection.
void BizPanel::press_tab(std::int64_t i) {
  if (i < 0 || i >= static_cast<std::int64_t>(BIZ_TABS) || i == tab || tab_states[static_cast<std::size_t>(i)] == 2)
    return;
  if (tab >= 0) tab_states[static_cast<std::size_t>(tab)] = 0;
  tab = static_cast<std::int32_t>(i);
  picked = false;
  typed.clear();
  // Scroll, selection and typed text belong to the old list and could point past the end of the
  // new one, so they start over.
  scroll = selected = 0;
  tab_states[static_cast<std::size_t>(i)] = 1;
}

bool BizPanel::press_row(std::size_t i) {
  // `i` counts from the first visible row, so the scroll is added to get the place in the list.
  const std::uint64_t r = std::uint64_t{scroll} + i;
  if (r >= list().size()) return false;
  picked = true;
  selected = static_cast<std::uint32_t>(r);
  return true;
}

bool BizPanel::key(std::uint32_t vk) {
  if (!has_lists) return false;
  const auto n = static_cast<std::int64_t>(list().size());
  std::int64_t s = scroll, c = selected;
  // The codes are the Windows virtual keys: 33 Page Up, 34 Page Down, 38 up and 40 down. Other
  // keys return false and change nothing.
  switch (vk) {
    case 33:
      s = c = std::max<std::int64_t>(0, s - 11);
      break;
    case 34:
      if (s + 22 <= n) {
        s = c = s + 11;
      } else {
        s = std::max<std::int64_t>(0, n - 11);
        // On the last page the selection goes to the top row shown, or to the last entry when the
        // list is shorter than a page: 30 entries give 19, and 5 entries give 4.
        c = n >= 11 ? n - 11 : n - 1;
      }
      break;
    case 38:
      c = std::max<std::int64_t>(0, c - 1);
      // The list scrolls by one row, and only when the selection has moved above the first visible
      // one.
      if (c < s) s = std::max<std::int64_t>(0, s - 1);
      break;
    case 40:
      if (c < n - 1) ++c;
      // The selection has left the bottom of the window. With 12 entries, scroll 0 and selection
      // 10, the key gives selection 11 and scroll 1.
      if (c >= s + 11) {
        if (s + 12 <= n) {
          ++s;
        } else {
          s = n - 11;
          c = std::min(c, n - 1);
        }
      }
      break;
    default:
      return false;
  }
  // Any of the four keys counts as a choice, even at the end of the list where nothing moves.
  picked = true;
  scroll = static_cast<std::uint32_t>(std::max<std::int64_t>(0, s));
  // The clamp keeps a -1, which an empty list would give, from turning into a huge unsigned index.
  selected = static_cast<std::uint32_t>(std::max<std::int64_t>(0, c));
  return true;
}

// True means that the search found an entry, not that the character was accepted; biz_char_at
// picks the row on this answer.
bool BizPanel::type_char(std::uint32_t ch, std::size_t limit, std::uint64_t now, bool gu18) {
  if (!has_lists || !focus) return false;
  // Restarts the caret's blinking, so it is visible right after a key press.
  typed_ms = now;
  if (ch == 8) {
    // Backspace takes off a whole character, not a byte, since an accented letter is stored as
    // two. An empty text is left alone.
    std::vector<std::uint32_t> cps = code_points(typed);
    if (!cps.empty()) {
      cps.pop_back();
      typed.clear();
      // A character past 0xFF is rewritten as 0xFD, the byte that latin1 makes of the replacement
      // character, so the text looks the same afterwards.
      for (const std::uint32_t c : cps) put_utf8(typed, c > 0xFF ? 0xFD : c);
    }
  } else if (ch == 10 || ch == 13) {
    // A line end gives up the focus without searching; a row found earlier stays picked.
    focus = false;
    return false;
  } else if (ch < 32 || ch == 127 || ch > 255) {
    return false;
  } else if (code_points(typed).size() < limit) {
    put_utf8(typed, ch);
  }
  return search(gu18);
}

bool BizPanel::search(bool gu18) {
  // The key is a trimmed copy: trailing spaces go, down to one character, while `typed` keeps them
  // for display. So \"bar \" searches for \"bar\", and a single space is searched as it is.
  std::string key = latin1(typed);
  if (key.empty()) {
    picked = false;
    return false;
  }
  while (key.size() > 1 && key.back() == ' ') key.pop_back();
  const auto l = list();
  std::vector<std::string> names;
  names.reserve(l.size());
  for (const BizEntry& e : l) names.push_back(latin1(e.name));
  // The names stand in the list's order, so the index found is also the index of the entry.
  const auto [found, r] = orders::find_typed_to(names, key, gu18);
  if (!found) {
    // A miss only takes the pick away; scroll and selection stay where the last hit left them.
    picked = false;
    return false;
  }
  const std::size_t n = l.size();
  selected = static_cast<std::uint32_t>(r);
  // The hit becomes the top row unless fewer than 11 entries follow from there. With 30 entries, a
  // hit at 5 scrolls to 5, while one at 25 scrolls to 19 and shows the last full page.
  scroll = n < r + 11 ? static_cast<std::uint32_t>(n > 11 ? n - 11 : 0) : static_cast<std::uint32_t>(r);
  picked = true;
  return true;
}

// A direction's state is 2 when unavailable, 1 when marked and 0 when free. The old marks are
// cleared first, then d and the directions its table line names are marked.
void FrontPanel::press_dir(std::int64_t d) {
  if (d < 0 || d > 7 || dirs[static_cast<std::size_t>(d)] == 2) return;
  const auto u = static_cast<std::size_t>(d);
  for (std::uint8_t& s : dirs)
    if (s == 1) s = 0;
  current = static_cast<std::uint8_t>(d);
  dirs[u] = 1;
  for (std::size_t k = 0; k < 8; ++k)
    if (table[u][k] == 1) dirs[k] = 1;
  // The order matters: repick derives the row marks from the directions, and ok_check reads those
  // row marks.
  repick();
  ok_check();
}

void FrontPanel::press_row(std::uint32_t r) {
  if (r >= rows) return;
  for (std::uint8_t& s : dirs)
    if (s == 1) s = 0;
  row_set = {};
  if (r < row_set.size()) row_set[r] = 1;
  current = 0;
  // Rows number only the available directions, so they are counted off to find the one pressed. If
  // directions 0 and 1 are unavailable, row 0 is direction 2.
  std::size_t count = 0;
  for (std::size_t d = 0; d < 8; ++d) {
    if (dirs[d] == 2) continue;
    if (count < row_set.size() && row_set[count]) {
      dirs[d] = 1;
      current = static_cast<std::uint8_t>(d);
    }
    ++count;
  }
  for (std::size_t k = 0; k < 8; ++k)
    if (table[current][k] == 1) dirs[k] = 1;
  repick();
  ok_check();
}

// The reverse of the count in press_row: it rebuilds the row marks from the directions. States 2,
// 1, 0, 1 at the start make directions 1, 2 and 3 into rows 0, 1 and 2, with rows 0 and 2 marked.
void FrontPanel::repick() {
  row_set = {};
  std::size_t next = 0;
  for (std::size_t d = 0; d < 8; ++d) {
    if (dirs[d] == 2) continue;
    if (dirs[d] == 1 && next < row_set.size()) row_set[next] = 1;
    ++next;
  }
}

void FrontPanel::confirm() {
  // The clamp keeps the index inside the step table and the shift inside a byte. Direction 3 gives
  // bit 8 and moves the base by that direction's step.
  const std::uint8_t d = std::min<std::uint8_t>(current, 7);
  chosen_bit = static_cast<std::uint8_t>(1u << d);
  result_x = base_x + DIR_STEP[d][0];
  result_y = base_y + DIR_STEP[d][1];
  shown = false;
}

// Only lifts the button from unavailable to ready once some row is marked; it does not take it
// back.
void FrontPanel::ok_check() {
  if (ok != 2 || rows == 0) return;
  for (std::uint32_t r = 0; r < rows && r < row_set.size(); ++r)
    if (row_set[r]) {
      ok = 1;
      return;
    }
}

// ---- names and lists ----

namespace {

namespace gf = sim::world::game_fields;

// The record class holding the first type of each further group.
std::optional<std::size_t> record_class(std::uint8_t group) {
  switch (group) {
    case 6: return 3;
    case 7: return 5;
    case 8: return 6;
    case 9: return 7;
    case 10: return 4;
    default: return std::nullopt;
  }
}

}  // namespace

std::string type_name(const sim::world::World& w, std::int32_t index, std::uint8_t group) {
  const auto& eco = w.game.economy;
  if (group == 2) {
    // A negative index is treated as 0 here, whereas the other groups answer it with an empty
    // name.
    const auto i = static_cast<std::size_t>(std::max(index, 0));
    const auto& rows = w.tables.illegal_businesses;
    // The game data's name comes first; the saved record's name is used only when that row is
    // missing or blank.
    if (i < rows.size() && !rows[i].name.empty()) return clean_utf8(rows[i].name);
    return i < eco.illegal.size() ? saved_name(eco.illegal[i].name) : std::string();
  }
  // Group 3 indexes the business records directly; the other groups count from the first record of
  // their class. If that class began at 40, index 2 would name record 42.
  std::int64_t base = 0;
  if (group != 3) {
    const auto k = record_class(group);
    if (!k) return {};
    base = gf::record_class_first(eco, *k);
  }
  const std::int64_t i = base + index;
  if (i < 0) return {};
  const auto u = static_cast<std::uint64_t>(i);
  const auto& rows = w.tables.economics.businesses;
  if (u < rows.size() && !rows[u].name.empty()) return clean_utf8(rows[u].name);
  return u < eco.businesses.size() ? saved_name(eco.businesses[u].name) : std::string();
}

BizPanel biz_panel_open(const sim::world::World& w, std::uint8_t largest, bool centres) {
  const auto& eco = w.game.economy;
  // No type lies past both the saved records and the game data's rows: a
  // range that runs beyond them is cut there.
  const std::uint64_t known = std::max(eco.businesses.size(), w.tables.economics.businesses.size());
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  const auto offer = [&](std::size_t tab, std::uint64_t record, std::int32_t type, std::uint8_t group) {
    // A record past the saved ones has size 0 and so passes any limit.
    const std::uint8_t size = record < eco.businesses.size() ? gf::business_size(eco.businesses[record]) : 0;
    if (size <= largest) lists[tab].push_back({type_name(w, type, group), type, group, size});
  };
  const auto range = [&](std::size_t k) {
    const std::uint64_t first = eco.group_starts[k];
    // The end is held at `first` or above, so a range wholly past the known records is empty, not
    // reversed. With first 50 and size 10, 55 known records give an end of 55, and 40 give 50.
    return std::pair{first, std::min<std::uint64_t>(first + eco.group_sizes[k], std::max(known, first))};
  };
  for (std::uint64_t i = 0; i < std::min<std::uint64_t>(eco.group_sizes[0], known); ++i)
    offer(0, i, static_cast<std::int32_t>(i), 3);
  {
    const auto [first, end] = range(1);
    for (std::uint64_t i = first; i < end; ++i)
      if (i != 124 && i != 139) offer(1, i, static_cast<std::int32_t>(i), 3);
    offer(1, gf::record_class_first(eco, 3), 0, 6);
  }
  {
    const auto [first, end] = range(7);
    // The type is stored relative to the range because type_name adds the class's first record for
    // group 9; the full number is passed only to find the size.
    for (std::uint64_t i = first; i < end; ++i) offer(2, i, static_cast<std::int32_t>(i - first), 9);
  }
  offer(3, gf::record_class_first(eco, 5), 0, 7);
  // These entries skip `offer`, so `largest` does not hold them back; the flag alone decides
  // whether they are listed.
  if (centres)
    for (std::int32_t k = 0; k < 15; ++k) lists[4].push_back({type_name(w, k, 2), k, 2, 1});
  return BizPanel::make(std::move(lists));
}

// ---- the open job card's panel ----

namespace {

using bizcard::BizBtn;

// The job card of a new order on the shown orders panel when it has a
// business panel.
const orders::CardSel* biz_card(const orders::State& st) {
  const orders::OrdUi& u = st.ord;
  if (!st.card_open || u.viewed || !u.job_card || !u.job_card->biz) return nullptr;
  return &*u.job_card;
}
// The tests are kept in the const version alone. The cast is allowed because `st` came in without
// const, so the card is not a const object.
orders::CardSel* biz_card(orders::State& st) { return const_cast<orders::CardSel*>(biz_card(std::as_const(st))); }

void push(Organiser& o, const gfx::Rect& r, BizBtn b, std::int64_t v = 0) {
  o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::sub(Btn::Kind::Biz, b, v)});
}

}  // namespace

void biz_draw(Organiser& o, gfx::Frame& f, gfx::Art& art) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const orders::Recs* clip = orders::recs();
  const BizRecs* r = biz_recs();
  if (!oa || !clip || !r) return;
  biz_draw_with(o, f, art, *oa, *clip, *r, views::street::now_ms());
}

void biz_draw_with(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const orders::Recs& clip,
                   const BizRecs& r, std::uint64_t now_ms) {
  const orders::CardSel* card = biz_card(o.orders);
  if (!card || !card->biz->shown) return;
  const BizPanel& p = card->biz->panel;
  const auto [ox, oy] = o.origin;
  const gfx::Rect board = org_rec::draw_spr(f, oa, clip.board, 0, ox, oy);
  // The background goes in first, so the controls pushed later lie above it and it takes only the
  // clicks that miss them.
  push(o, board, BizBtn::Bg);
  org_rec::tip_block(f, board);
  org_rec::draw_spr(f, oa, clip.board_over, 0, ox, oy);
  const std::vector<gfx::Rect> tabs = org_rec::draw_group(f, oa, r.tabs, p.tab_states, ox, oy);
  // An empty tab is drawn but gets no hit rectangle.
  for (std::size_t i = 0; i < std::min(tabs.size(), BIZ_TABS); ++i)
    if (p.tab_states[i] != 2) push(o, tabs[i], BizBtn::Tab, static_cast<std::int64_t>(i));
  const std::span<const BizEntry> list = p.list();
  if (p.scroll > 0) push(o, org_rec::draw_btn_b4(f, oa, clip.up_btn, 0, ox, oy), BizBtn::Page, -1);
  if (std::uint64_t{p.scroll} + BIZ_ROWS < list.size())
    push(o, org_rec::draw_btn_b4(f, oa, clip.down_btn, 0, ox, oy), BizBtn::Page, 1);
  // The ink in use is remembered here and put back at the end, so text drawn later keeps its own.
  const std::optional<std::uint32_t> ink = art.ink;
  for (std::size_t i = 0; i < clip.row_boxes.size() && std::uint64_t{p.scroll} + i < list.size(); ++i) {
    const std::size_t a = p.scroll + i;
    const org_rec::Pair<org_rec::TextRec>& box = clip.row_boxes[i];
    const org_rec::TextRec& r8 = box.r800;
    // The picked row's colour wins over the hover colour, which wins over the plain one. Colours
    // come from the 800 record on both page sizes; only place and size follow the frame.
    const std::uint8_t row_ink = p.picked && a == p.selected ? r8.b12 : p.hover == i ? r8.b9[1] : r8.ink;
    const auto [x, y] = box.at(f, ox, oy);
    f.text_run(art, x, y, latin1(list[a].name), oa.colours[row_ink]);
    const org_rec::TextRec& used = f.scaled640 ? box.r640 : box.r800;
    // The row sent is the visible one; press_row adds the scroll when the click arrives.
    push(o, {x, y, used.w, used.h}, BizBtn::Row, static_cast<std::int64_t>(i));
  }
  const std::uint32_t colour = oa.colours[clip.search_box.r800.ink];
  const auto [x, y] = clip.search_box.at(f, ox, oy);
  const std::string typed = latin1(p.typed);
  if (!typed.empty()) f.text_run(art, x, y, typed, colour);
  const std::int32_t h = font_height(art);
  const org_rec::TextRec& line = f.scaled640 ? clip.search_box.r640 : clip.search_box.r800;
  push(o, {x, y, line.h, h}, BizBtn::Edit);
  // The caret shows for 500 ms and hides for 500 ms, counted from the last typing: at 1200 ms the
  // quotient is 2, which is even, so it is visible.
  if (p.focus && ((now_ms - p.typed_ms) / 500) % 2 == 0)
    f.fill(typed.empty() ? x : x + gfx::Frame::text_width(art, typed) - 2, y, 2, h, colour);
  art.ink = ink;
}

void biz_click(orders::State& st, session::Session& s, std::int64_t button, std::int64_t arg) {
  if (button < 0 || button > static_cast<std::int64_t>(BizBtn::Edit) || !biz_card(st)) return;
  // The card is out of the organiser while its handlers run.
  orders::CardSel card = std::move(*st.ord.job_card);
  // A moved-from optional still holds a value, so it is reset, and biz_card finds nothing until
  // the card is put back at the end. For that reason each case must break and not return, or the
  // card would be lost.
  st.ord.job_card.reset();
  orders::CardBiz& b = *card.biz;
  // The low byte is read both ways: an argument of -1 becomes step -1 but index 255, which the
  // row, tab and direction handlers range-check.
  const auto step = static_cast<std::int8_t>(arg & 0xFF);
  const auto index = static_cast<std::uint8_t>(arg & 0xFF);
  switch (static_cast<BizBtn>(button)) {
    case BizBtn::Tab: b.panel.press_tab(index); break;
    case BizBtn::Page: b.panel.page(step); break;
    case BizBtn::Row:
      if (b.panel.press_row(index))
        if (const auto lists = orders::targets_for(st, s)) card.biz_pick_row(s, *lists);
      break;
    case BizBtn::FrontOk:
      // confirm settles the direction bit and the place before front_ok runs on the card.
      b.front.confirm();
      card.front_ok(s);
      break;
    case BizBtn::FrontCancel:
      card.front_cancel(s);
      card.biz->front.cancelled = true;
      break;
    case BizBtn::FrontDir: b.front.press_dir(index); break;
    case BizBtn::FrontRow: b.front.press_row(index); break;
    case BizBtn::Level: card.level_step(step); break;
    case BizBtn::Edit:
      b.panel.focus = true;
      b.panel.typed_ms = views::street::now_ms();
      // The clipboard stops typing when the panel takes the focus, so only one of the two text
      // lines receives characters.
      st.clip.typing = false;
      break;
    case BizBtn::Bg:
    case BizBtn::FrontBg:
    case BizBtn::PanelBg: break;
  }
  st.ord.job_card = std::move(card);
}

bool biz_reopen(Organiser& o, session::Session& s) {
  orders::CardSel* card = biz_card(o.orders);
  if (!card || card->order_class != 2) return false;
  const auto lists = orders::targets_for(o.orders, s);
  // Without target lists the limit is size 0 with no centres, which still gives a panel, though a
  // shorter one.
  const auto [size, centres] = lists ? orders::Lots::max_size(lists->lots) : std::pair<std::uint8_t, bool>{0, false};
  BizPanel& p = card->biz->panel;
  // The whole panel is replaced, so the open tab, the selection and the typed text start again.
  p = biz_panel_open(s.world, size, centres);
  const mapwins::MapWins& wins = o.windows;
  // A fresh panel comes with the focus on; it is taken away when another window is open or the
  // clipboard is being typed into.
  if (wins.building || wins.legend || wins.lt_list || (o.orders.clip.is_open && o.orders.clip.typing)) p.focus = false;
  return true;
}

bool biz_key(orders::State& st, std::uint32_t vk) {
  orders::CardSel* card = biz_card(st);
  return card && card->biz->panel.key(vk);
}

bool biz_char(orders::State& st, const shell::fixes::OrganiserFaults& faults, session::Session& s, std::uint32_t ch) {
  return biz_char_at(st, faults, s, ch, orders::typed_limit(), views::street::now_ms());
}

bool biz_char_at(orders::State& st, const shell::fixes::OrganiserFaults& faults, session::Session& s, std::uint32_t ch,
                 std::size_t limit, std::uint64_t now_ms) {
  orders::CardSel* card = biz_card(st);
  if (!card) return false;
  BizPanel& p = card->biz->panel;
  // Without the focus the character is left to the clipboard.
  if (!p.focus) return false;
  // A limit of 0 is raised to 1, so at least one character can be typed.
  if (p.type_char(ch, std::max<std::size_t>(limit, 1), now_ms, faults.gu18))
    if (const auto lists = orders::targets_for(st, s)) card->biz_pick_row(s, *lists);
  // The character counts as used up even when it was refused or found nothing, because the panel
  // had the focus.
  return true;
}

namespace {

// Rounds down where plain division rounds towards zero: -5 by 4 gives -2, not -1. Without this,
// points just left of or above the origin would fall into tile 0. The divisor must not be 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

void biz_hover(Organiser& o, std::int32_t x, std::int32_t y, bool no_hit) {
  biz_hover_at(o, x, y, no_hit, views::street::now_ms());
}

void biz_hover_at(Organiser& o, std::int32_t x, std::int32_t y, bool no_hit, std::uint64_t now_ms) {
  orders::CardSel* card = biz_card(o.orders);
  if (!card) return;
  // The rows are looked for among every pushed rectangle, topmost first.
  const auto [sx, sy] = o.scale_point(x, y);
  std::optional<std::size_t> row, front_row;
  for (auto it = o.buttons.rbegin(); it != o.buttons.rend(); ++it) {
    const Hit& h = *it;
    if (h.btn.kind != Btn::Kind::Biz || h.btn.b < 0) continue;
    // The far edges are excluded and computed in 64 bits, so a large rectangle cannot overflow.
    if (sx < h.x || sy < h.y || std::int64_t{sx} >= std::int64_t{h.x} + h.w || std::int64_t{sy} >= std::int64_t{h.y} + h.h)
      continue;
    const auto b = static_cast<BizBtn>(h.btn.a);
    // The walk runs from the back of the list, so the first match is the topmost and later ones
    // are ignored.
    if (b == BizBtn::Row && !row) row = static_cast<std::size_t>(h.btn.b);
    if (b == BizBtn::FrontRow && !front_row) front_row = static_cast<std::size_t>(h.btn.b);
  }
  // Written even when nothing was found, which clears the hover of the row the pointer has left.
  card->biz->panel.hover = row;
  card->biz->front.hover = front_row;
  // A card placing its business on the rooftop panel shows the footprint
  // under the pointer.
  if (card->mode != 6 || no_hit) return;
  const std::optional<Btn> over = o.hit(x, y);
  maps::LtMap& m = o.lt_map;
  // The topmost button under the pointer must be the map's own client area, so a window lying over
  // the map blocks the footprint.
  if (!over || over->kind != Btn::Kind::LtMap || over->a != LT_MAP_CLIENT || !m.roof) return;
  const views::rooftop::Roof& r = *m.roof;
  const auto tx = static_cast<std::int32_t>(floor_div(std::int64_t{x} - r.view_x + r.origin_x, maps::ROOF_TILE));
  const auto ty = static_cast<std::int32_t>(floor_div(std::int64_t{y} - r.view_y + r.origin_y + 3, maps::ROOF_TILE));
  const std::optional<std::array<std::int32_t, 4>> target = card->roof_hover(tx, ty);
  // Needs both a footprint from the card and a pointer inside the roof view; otherwise an older
  // hover is taken off the map.
  if (target && maps::Box{r.view_x, r.view_y, r.view_w, r.view_h}.contains(x, y))
    m.hover = maps::Hover{tx, ty, now_ms + 99999, target};
  else
    m.hover.reset();
}

std::optional<BizRows> biz_rows(const orders::State& st) {
  const orders::CardSel* card = biz_card(st);
  // No card gives no value at all, while a card whose tab has no entries gives a value with an
  // empty list of texts.
  if (!card) return std::nullopt;
  const BizPanel& p = card->biz->panel;
  BizRows out{p.tab, {}};
  for (const BizEntry& e : p.list())
    out.texts.push_back(base::cat(e.name, " (type ", e.type, " group ", static_cast<int>(e.group), " size ",
                                  static_cast<int>(e.size), ")"));
  return out;
}

bool keys_box_open(const orders::State& st) {
  // An open clipboard counts whether or not it is being typed into, and a business panel counts by
  // having lists, whether or not it has the focus.
  if (st.clip.is_open) return true;
  const orders::CardSel* card = biz_card(st);
  return card && card->biz->panel.has_lists;
}

bool biz_focus(const orders::State& st) {
  const orders::CardSel* card = biz_card(st);
  return card && card->biz->panel.focus;
}

bool biz_drop_focus(orders::State& st) {
  orders::CardSel* card = biz_card(st);
  // make turns the focus on even for a panel without lists, so has_lists is tested as well. The
  // answer tells the caller whether a focus was really dropped.
  if (!card || !card->biz->panel.has_lists || !card->biz->panel.focus) return false;
  card->biz->panel.focus = false;
  return true;
}

}  // namespace game::organiser::money
