/*
 * Draws the sheet as one table in fixed page coordinates, from the filter line down to the totals
 * and footer. While painting, it adds press areas to `o.buttons` and records the texts it writes,
 * so what is seen, pressed and returned rests on the same numbers. The list arrives already
 * filtered and sorted; the view only picks the first row, the filter's label and the marked head.
 * Money text, triangles and paging go through the callbacks in TableLook, which must be set.
 */
#include "game/organiser/money/business_table.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "sim/core/money_text.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

using accountant::AccBtn;
using bizsheet::BizBtn;

constexpr std::array<const char*, 3> FILTERS = {"All businesses", "Run by the gang", "Protection"};
constexpr std::array<const char*, 6> HEADS_800 = {"Income", "Illegal", "Protect", "Wages", "Costs", "Profit"};
constexpr std::array<const char*, 6> HEADS_640 = {"Inc.", "Ill.", "Prot.", "Wage", "Cost", "Profit"};
constexpr std::size_t ROWS = 11;
// Room for a column head: its column less a gap to the head on its left.
constexpr std::int32_t HEAD_ROOM = 50;

// Adds as unsigned because signed overflow is undefined; a total past 2,147,483,647 wraps to a
// negative one.
std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The lowest 32-bit value has no positive counterpart and comes back unchanged.
std::int32_t neg32(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }

Btn biz(BizBtn b, std::int64_t column = 0) {
  Btn out = Btn::sub(Btn::Kind::Acc, AccBtn::Biz, static_cast<std::int64_t>(b));
  out.c = column;
  return out;
}

// Callers pass page coordinates. The origin is added only when drawing or placing a button, and
// `texts` keeps the points without it.
struct Table {
  Organiser& o;
  gfx::Frame& f;
  gfx::Art& art;
  std::int32_t ox, oy;
  std::vector<TableText> texts;

  std::int32_t width(const std::string& s) const {
    // The layout is in 800 units, so a text measured in the 640 layout is widened: 40 counts as
    // 50.
    const std::int32_t w = gfx::Frame::text_width(art, s);
    return f.scaled640 ? w * 5 / 4 : w;
  }
  // Returns the end of the text.
  std::int32_t at(std::int32_t x, std::int32_t y, const std::string& s, std::uint32_t ink) {
    texts.push_back({x, y, s, ink});
    return f.text_run(art, ox + x, oy + y, s, ink) - ox;
  }
  void right(std::int32_t x, std::int32_t y, const std::string& s, std::uint32_t ink) { at(x - width(s), y, s, ink); }
  void fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t c) {
    f.fill(ox + x, oy + y, w, h, c);
  }
  void push(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Btn& b) {
    o.buttons.push_back({ox + x, oy + y, w, h, b});
  }
};

}  // namespace

std::int32_t TableEntry::profit() const {
  // Income 500, illegal 200, protection 0, wages 150, costs 100 and skimmed 50 give 400. Unsigned
  // steps let extreme values wrap without undefined behaviour.
  const std::uint32_t in = static_cast<std::uint32_t>(income) + static_cast<std::uint32_t>(illegal) +
                           static_cast<std::uint32_t>(protection);
  return static_cast<std::int32_t>(in - static_cast<std::uint32_t>(wages) - static_cast<std::uint32_t>(costs) -
                                   static_cast<std::uint32_t>(skimmed));
}

std::size_t first_row(std::size_t n, std::uint32_t scroll) {
  // A scroll past the end stops at the last entry: 15 entries with scroll 22 start at 14. The
  // empty case is split off because n - 1 would wrap.
  return std::min<std::size_t>(n == 0 ? 0 : n - 1, scroll);
}

std::string shorten(std::string text, const std::function<bool(const std::string&)>& fits) {
  // Each pass drops one whole UTF-8 character: continuation bytes (10xxxxxx) first, then the byte
  // that leads them. The result may be empty if nothing fits.
  while (!text.empty() && !fits(text)) {
    while (text.size() > 1 && (static_cast<std::uint8_t>(text.back()) & 0xC0) == 0x80) text.pop_back();
    text.pop_back();
  }
  return text;
}

std::vector<TableText> business_table(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa,
                                      const AccPage& p, std::uint32_t week, std::span<const TableEntry> shown,
                                      const TableView& v, const TableLook& look) {
  using sim::core::money_text::money;
  Table t{o, f, art, o.origin.first, o.origin.second, {}};
  const auto& c = look.colours;
  const bool small = f.scaled640;
  const auto& cap = small ? p.fin_labels[0].text.r640 : p.fin_labels[0].text.r800;
  const auto& val = small ? p.fin_values[5].r640 : p.fin_values[5].r800;
  const std::uint32_t normal = oa.colours[row_colour(cap, 0)], alert = oa.colours[row_colour(val, 2)];
  const std::int32_t limit = small ? 43 : 50;
  const std::size_t n = shown.size();
  // Filter and week line.
  t.fill(418, 62, 322, 18, c[4]);
  t.fill(419, 63, 320, 16, c[0]);
  // A filter above 2 is read as 2 to stay inside FILTERS. The press area pushed next grows with
  // this text.
  const std::int32_t end = t.at(422, 63, base::cat(FILTERS[std::min<std::uint8_t>(v.filter, 2)], " (", n, ")"), normal);
  t.push(418, 62, end + 4 - 418, 18, biz(BizBtn::Filter));
  // Shown as the stored week plus one, widened so that the highest value does not wrap to 0.
  t.right(676, 63, base::cat("Week ", std::uint64_t{week} + 1), normal);
  t.fill(682, 63, 1, 16, c[4]);
  t.right(734, 63, "Back", normal);
  t.push(682, 62, 58, 18, biz(BizBtn::Close));
  // Column heads.
  t.fill(418, 82, 322, 34, c[4]);
  t.fill(419, 83, 320, 32, c[1]);
  const std::string name_head(formats::tables::ui_text::exe(formats::exe_addr::RIFLES));
  const std::int32_t head_end = t.at(422, 83, name_head, v.key == 0 ? alert : normal);
  if (v.key == 0) look.tri(f, head_end + 4, 88, v.descending, alert);
  t.push(418, 82, 160, 17, biz(BizBtn::Sort, 0));
  t.right(736, 83, "Status", v.key == 7 ? alert : normal);
  if (v.key == 7) look.tri(f, 726 - t.width("Status"), 88, v.descending, alert);
  t.push(640, 82, 100, 17, biz(BizBtn::Sort, 7));
  for (std::int32_t k = 0; k < 6; ++k) {
    // Right edge of the column, from 473 for Income to 738 for Profit. The rows and totals use the
    // same formula, so change them together.
    const std::int32_t x = 473 + 53 * k;
    // A font too wide for the column cuts its head to it.
    const std::string head = shorten((small ? HEADS_640 : HEADS_800)[static_cast<std::size_t>(k)],
                                     [&](const std::string& s) { return t.width(s) <= HEAD_ROOM; });
    const bool on = v.key == k + 1;
    t.right(x, 99, head, on ? alert : normal);
    // The flag is inverted compared with the name and status heads: with `descending` false the
    // triangle points down here and up there.
    if (on) look.tri(f, x - t.width(head) - 10, 104, !v.descending, alert);
    t.push(x - 53, 98, 53, 18, biz(BizBtn::Sort, k + 1));
  }
  // Rows.
  const std::size_t first = first_row(n, v.scroll);
  for (std::size_t r = 0; r < ROWS && first + r < n; ++r) {
    const TableEntry& e = shown[first + r];
    // The eleventh row starts at 117 + 340 = 457 and ends at 491, just above the totals at 494.
    const std::int32_t y = 117 + 34 * static_cast<std::int32_t>(r);
    t.fill(418, y, 322, 34, c[4]);
    t.fill(419, y, 320, 33, r % 2 == 0 ? c[3] : c[2]);
    const bool owes = e.owed > 0;
    // A debt replaces the status text and is drawn in the alert ink whatever the tag.
    const std::string status = owes ? "Owes " + money(e.owed) : e.status.text();
    const std::uint8_t kind = e.status.tag;
    const bool plain = kind == 1 || kind == 2 || kind == 6 || kind == 7;
    t.right(736, y + 1, status, plain && !owes ? normal : alert);
    // From the name's start at 422 to the status's right edge at 736 is 314; the missing 6 is the
    // gap between them. A status 60 wide leaves 248.
    const std::int32_t room = 308 - t.width(status);
    const std::string name =
        shorten(e.holder.empty() ? e.name : e.name + " - " + e.holder, [&](const std::string& s) { return t.width(s) <= room; });
    t.at(422, y + 1, name, normal);
    // Wages and costs are negated so they read as deductions. The order must follow the head
    // arrays, and a zero is drawn as a dash.
    const std::array<std::int32_t, 5> cols = {e.income, e.illegal, e.protection, neg32(e.wages), neg32(e.costs)};
    for (std::size_t k = 0; k < cols.size(); ++k)
      t.right(473 + 53 * static_cast<std::int32_t>(k), y + 17, cols[k] == 0 ? "-" : look.fit_money(cols[k], limit),
              normal);
    const std::int32_t profit = e.profit();
    t.right(473 + 53 * 5, y + 17, look.fit_money(profit, limit), profit < 0 ? alert : normal);
  }
  // Totals over every shown entry.
  std::int32_t owed = 0, skim = 0;
  // Sums run over the whole filtered list, not just the visible page, so paging does not change
  // them.
  std::array<std::int32_t, 6> sums{};
  for (const TableEntry& e : shown) {
    if (e.owed > 0) owed = add32(owed, e.owed);
    skim = add32(skim, e.skimmed);
    // Profit is summed separately because the five other columns leave out the skimmed amount.
    const std::array<std::int32_t, 6> row = {e.income, e.illegal, e.protection, neg32(e.wages), neg32(e.costs), e.profit()};
    for (std::size_t k = 0; k < 6; ++k) sums[k] = add32(sums[k], row[k]);
  }
  t.fill(418, 494, 322, 35, c[4]);
  t.fill(419, 495, 320, 33, c[0]);
  t.at(422, 496, "TOTAL", normal);
  if (owed > 0) t.right(736, 496, "Owed " + money(owed), alert);
  for (std::size_t k = 0; k < 6; ++k) {
    t.right(473 + 53 * static_cast<std::int32_t>(k), 512, look.fit_money(sums[k], limit), k == 5 && sums[k] < 0 ? alert : normal);
  }
  // With 15 entries and a first index of 11 this reads "12-15 of 15".
  t.at(448, 538, n == 0 ? std::string("No businesses") : base::cat(first + 1, "-", std::min(n, first + ROWS), " of ", n),
       normal);
  if (skim > 0) t.at(558, 538, "Skimmed " + money(skim), alert);
  // The second condition is the test `click` makes for `Down`, so that button appears only when a
  // press would move the page.
  look.paging(f, first > 0, first + ROWS < n);
  // A member is not moved out implicitly on return, so without the move the whole vector would be
  // copied.
  return std::move(t.texts);
}

}  // namespace game::organiser::money
