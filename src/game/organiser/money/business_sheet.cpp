/*
 * Keeps the finance panel's list of businesses between presses and draws it. Opening the sheet
 * copies the world's rows into `o.money.biz`; filter, sort and paging presses then change only the
 * view fields beside that copy. Each draw runs `shown` again for the filtered, sorted pointers and
 * turns them into table entries for `business_table`, which calls back here for money text,
 * triangles and paging buttons. Because the rows are a copy, later changes to the businesses
 * appear only when the sheet is opened again.
 */
#include "game/organiser/money/business_sheet.hpp"

#include <algorithm>
#include <map>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/core/money_text.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace bs = sim::economy::business_sheet;
using bizsheet::BizBtn;

namespace {

// Must equal ROWS in business_table.cpp, or paging would skip or repeat rows.
constexpr std::uint32_t PAGE = 11;

TableEntry table_entry(const SheetEntry& e) {
  const bs::Row& r = e.row;
  // Filled by position, so this order has to follow TableEntry's field order.
  return {e.name, e.holder, r.status, r.protection_b, r.income, r.illegal, r.protection, r.wages, r.costs,
          r.manager_cost};
}

// A 640 coordinate whose drawing lands on the 800 one.
std::int32_t twin_of(std::int32_t v) {
  // Widened first so that v * 4 cannot overflow. The division drops the fraction, 534 giving 427,
  // so the next line adds one when the result would land short of v.
  std::int32_t t = static_cast<std::int32_t>(std::int64_t{v} * 4 / 5);
  if (org_rec::virt_640(t) < v) ++t;
  return t;
}

}  // namespace

std::string holder_text(const bs::Row& r, const std::string& last_name) {
  switch (r.owner_kind) {
    case 0: return r.tile_kind == 2 && r.business == 10 ? "Headquarters" : "Gang";
    case 1: return (r.manager & 1) ? last_name : std::string();
    default: return "Protection";
  }
}

std::vector<SheetEntry> entries(const sim::world::World& w) {
  std::vector<SheetEntry> out;
  if (w.gang_slots.empty()) return out;
  const std::uint32_t slot = compose::player_slot(w);
  const std::vector<bs::Row> rows = bs::rows(w, slot);
  std::optional<orders::Ctx> ctx;
  // Building names need this context, which is made only when there are rows and the gang has a
  // number; without it each entry is called "Unknown".
  if (!rows.empty() && orders::gang_number(w, w.gang_slots[slot].gang)) ctx = orders::Ctx::make(w, slot);
  for (const bs::Row& r : rows) {
    std::string last;
    // Looked up under the same manager bit that `holder_text` tests, and only if the controller
    // indexes an existing object; otherwise the name stays empty.
    if (r.owner_kind == 1 && (r.manager & 1) && r.controller < w.objects.size())
      if (const auto fl = shell::names::first_last(w, r.controller)) last = std::string(fl->second);
    out.push_back({ctx ? ctx->building_name(r.x, r.y) : std::string("Unknown"), holder_text(r, last), r});
  }
  return out;
}

// The pointers lead into `ui.entries`, so they hold only until that vector is replaced or resized.
std::vector<const SheetEntry*> shown(const BizUi& ui) {
  std::vector<const SheetEntry*> keep;
  for (const SheetEntry& e : ui.entries) {
    const bool protection = e.row.owner_kind == 2;
    // Filter 0 keeps everything, 1 drops the protection rows and 2 keeps nothing else.
    if (ui.filter == 0 || (ui.filter == 2) == protection) keep.push_back(&e);
  }
  // `bs::sort` orders Row values, not entries, so copies are sorted first and their positions are
  // then carried back to the pointers.
  std::vector<bs::Row> rows;
  rows.reserve(keep.size());
  for (const SheetEntry* e : keep) rows.push_back(e->row);
  bs::sort(rows, ui.key >= 8 ? 0 : ui.key, ui.descending);
  std::map<std::pair<std::int16_t, std::int16_t>, std::size_t> place;
  // The tile identifies the row. If two rows shared one, the later index would win and the stable
  // sort would leave the pair in list order. Both vectors hold the same tiles, so `at` finds each
  // key.
  for (std::size_t i = 0; i < rows.size(); ++i) place[{rows[i].x, rows[i].y}] = i;
  std::stable_sort(keep.begin(), keep.end(), [&](const SheetEntry* a, const SheetEntry* b) {
    return place.at({a->row.x, a->row.y}) < place.at({b->row.x, b->row.y});
  });
  return keep;
}

void click(BizUi& ui, BizBtn b, std::int64_t column) {
  switch (b) {
    case BizBtn::Filter:
      ui.filter = static_cast<std::uint8_t>((ui.filter + 1) % 3);
      ui.scroll = 0;
      return;
    case BizBtn::Sort: {
      // Clamped before narrowing, so 256 becomes 255 instead of wrapping to column 0.
      const auto c = static_cast<std::uint8_t>(std::clamp<std::int64_t>(column, 0, 255));
      if (c == ui.key) {
        ui.descending = !ui.descending;
      } else {
        ui.key = c;
        ui.descending = false;
      }
      ui.scroll = 0;
      return;
    }
    case BizBtn::Up:
      // The subtraction is unsigned, so without this test a step up from 5 would wrap.
      ui.scroll = ui.scroll < PAGE ? 0 : ui.scroll - PAGE;
      return;
    case BizBtn::Down:
      // Moves on only if the next page has a row: from 0, twelve rows allow a step to 11 and
      // eleven rows do not.
      if (std::uint64_t{ui.scroll} + PAGE < shown(ui).size()) ui.scroll += PAGE;
      return;
    default:
      return;
  }
}

void biz_sheet(Organiser& o, session::Session& s, std::int64_t button, std::int64_t column) {
  if (button < 0 || button > static_cast<std::int64_t>(BizBtn::Down)) return;
  const auto b = static_cast<BizBtn>(button);
  if (b == BizBtn::Open) {
    const std::optional<std::uint32_t> acc = accountant(s.world);
    // If this fails, `Open` falls through to `click`, which ignores it.
    if (o.fan && acc && !acc_out(s.world, *acc)) {
      // A fresh BizUi also puts the filter, sort and scroll back to their defaults.
      o.money.biz = BizUi{entries(s.world)};
      o.money.tab_panel2 = true;
      return;
    }
  }
  if (b == BizBtn::Close) o.money.tab_panel2 = false;
  click(o.money.biz, b, column);
}

std::array<std::uint32_t, 5> nearest(const gfx::Colours& table) {
  std::array<std::uint32_t, 5> out{};
  auto part = [](std::uint32_t c, int shift) { return static_cast<std::int64_t>((c >> shift) & 0xFF); };
  for (std::size_t k = 0; k < WANTED.size(); ++k) {
    // Marks that nothing has been compared yet, so the first colour is taken whatever its
    // distance. An empty table leaves the result at 0.
    std::int64_t best = -1;
    for (const std::uint32_t c : table) {
      std::int64_t d = 0;
      for (const int sh : {16, 8, 0}) d += (part(c, sh) - part(WANTED[k], sh)) * (part(c, sh) - part(WANTED[k], sh));
      if (best < 0 || d < best) {
        best = d;
        out[k] = c;
      }
    }
  }
  return out;
}

std::array<std::uint32_t, 5> colours(const org_art::OrgArt& oa) { return nearest(oa.colours); }

std::string fit_money(std::int32_t amount, std::int32_t limit, const gfx::Art& art, bool small) {
  using sim::core::money_text::money;
  std::string t = money(amount);
  std::int32_t w = gfx::Frame::text_width(art, t);
  // Integer scaling: 35 becomes 43 and fits a limit of 43, while 36 becomes 45 and does not.
  if (small) w = w * 5 / 4;
  if (w <= limit) return t;
  // Division truncates towards zero: 1,234,567 is written as 1234 thousands, 12,345,678 as 12
  // millions.
  if (amount >= -9'999'999 && amount <= 9'999'999) return money(amount / 1000) + "k";
  return money(amount / 1'000'000) + "m";
}

void bsheet_tri(Organiser& o, gfx::Frame& f, std::int32_t x, std::int32_t y, bool down, std::uint32_t ink) {
  const auto [ox, oy] = o.origin;
  for (std::int32_t i = 0; i < 4; ++i) {
    // Pointing down, the rows are 7, 5, 3 and 1 wide, each moved in by one; pointing up, the order
    // is reversed.
    const std::int32_t k = down ? i : 3 - i;
    f.fill(ox + x + k, oy + y + i, 7 - 2 * k, 1, ink);
  }
}

void bsheet_paging(Organiser& o, gfx::Frame& f, bool up, bool down) {
  const orders::Recs* r = orders::recs();
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!r || !oa) return;
  const auto [ox, oy] = o.origin;
  auto one = [&](org_rec::Pair<org_rec::BtnRec> b, std::int32_t x, BizBtn what) {
    // `b` is a copy, so placing it here leaves the shared record unchanged.
    b.r800.x = x;
    b.r800.y = 534;
    b.r640.x = twin_of(ox + x);
    b.r640.y = twin_of(oy + 534);
    const gfx::Rect at = org_rec::draw_btn(f, *oa, b, 0, ox, oy);
    o.buttons.push_back({at.x, at.y, at.w, at.h, Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Biz,
                                                          static_cast<std::int64_t>(what))});
  };
  if (up) one(r->up_btn, 680, BizBtn::Up);
  if (down) one(r->down_btn, 712, BizBtn::Down);
}

void bsheet_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const AccPage* p = page_recs();
  if (!oa || !p) return;
  const std::vector<const SheetEntry*> list = shown(o.money.biz);
  std::vector<TableEntry> rows;
  rows.reserve(list.size());
  for (const SheetEntry* e : list) rows.push_back(table_entry(*e));
  const BizUi& ui = o.money.biz;
  TableLook look;
  look.colours = colours(*oa);
  const bool small = f.scaled640;
  // The callbacks capture locals by reference, so `look` must not outlive this call.
  look.fit_money = [&](std::int32_t v, std::int32_t limit) { return fit_money(v, limit, art, small); };
  look.tri = [&](gfx::Frame& fr, std::int32_t x, std::int32_t y, bool down, std::uint32_t ink) {
    bsheet_tri(o, fr, x, y, down, ink);
  };
  look.paging = [&](gfx::Frame& fr, bool up, bool down) { bsheet_paging(o, fr, up, down); };
  business_table(o, f, art, *oa, *p, s.world.week, rows,
                 TableView{ui.scroll, ui.filter, static_cast<std::uint8_t>(ui.key >= 8 ? 0 : ui.key), ui.descending},
                 look);
}

}  // namespace game::organiser::money
