// The designed organiser: the map panel, the job card and the panels
// beside it, and the clipboard window with its lists.
#include <string>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

constexpr std::size_t CARDS = 8, CLIP = 5, CLIP_PLACES = 29, CLIP_BRIBED = 26;
constexpr std::uint32_t CLIP_BASE = 0x7AC8E0, JOB = 0x7ACC48;
// The job card's height: it ends above the clipboard.
constexpr std::uint16_t CARD_H = 130;

// One job card table at its place: the page's over the lieutenant's squad
// on the left leaf, above the clipboard and the orders list (the map panel,
// drawn after it, keeps the right leaf for picking the target), the map
// spread's at the foot of the big map.
void job_card(Build& b, std::uint32_t t, std::int32_t x, std::int32_t y, bool page) {
  b.spr(t + (page ? 0 : 6), x, y, CARDS,
        panel(336, CARD_H, PAPER, 27,
              {{8, 8, "Who", 10, false, INK_SOFT},
               {8, 24, "Order", 10, false, INK_SOFT},
               {8, 40, "Target", 10, false, INK_SOFT},
               {250, 12, "Men", 11, true, INK}}));
  if (page) b.spr(t + 6, x, y, CARDS, ring(336, CARD_H, WOOD, 8, 2));
  b.btn(t + 12, x + 272, y + 102, 56, 24, "Close", RED, CARDS, 11);
  static const std::array<std::pair<std::uint32_t, const char*>, 4> OPTIONS = {
      {{26, "Priority"}, {40, "Repeat"}, {54, "Wait"}, {68, "Public"}}};
  for (std::size_t k = 0; k < OPTIONS.size(); ++k)
    b.btn(t + OPTIONS[k].first, x + 8 + 80 * static_cast<std::int32_t>(k), y + 76, 76, 22, OPTIONS[k].second, BLUE, CARDS, 11);
  b.btn(t + 82, x + 8, y + 102, 110, 24, "Give order", GREEN, CARDS, 12);
  // The men: one picture per number, 1 to 12.
  std::uint8_t first = 0;
  for (int n = 1; n <= 12; ++n) {
    Look l;
    l.kind = Look::Kind::Button;
    l.w = 34, l.h = 24, l.ramp = GOLD, l.label = std::to_string(n), l.label_size = 13;
    const std::uint8_t i = b.add(CARDS, l);
    if (n == 1) first = i;
  }
  b.btn_index(t + 96, x + 286, y + 6, CARDS, first, "Men on the order");
  b.btn(t + 110, x + 130, y + 102, 30, 24, "<", BLUE, CARDS, 13);
  b.btn(t + 124, x + 164, y + 102, 30, 24, ">", BLUE, CARDS, 13);
  b.btn(t + 152, x + 200, y + 102, 60, 24, "Edit", BLUE, CARDS, 12);
  for (std::uint32_t r = 0; r < 4; ++r)
    b.text(t + 166 + 20 * r, x + 52, y + 8 + 16 * static_cast<std::int32_t>(r), r < 1 ? 190 : 276, 14);
}

}  // namespace

void orders_pages(Build& b) {
  // The map panel on the right leaf, under its enlarge button, with the
  // tool and overlay columns at its right (the maps page's own places).
  {
    Place& tools = b.at(0x7AC7F0 + 8);
    tools.x = 746, tools.y = 52, tools.list = ROW_MAP, tools.file = 4, tools.bg = 0, tools.first1 = 1, tools.first2 = 4;
    tools.count = tools.count640 = 3;
    tools.tip = b.tips({"Look at the map", "Pick a block", "Centre on the headquarters"});
    Place& over = b.at(0x7AC7F0 + 24);
    over.x = 747, over.y = 175, over.list = ROW_MAP, over.file = 4, over.bg = 7, over.first1 = 8, over.first2 = 18;
    over.count = over.count640 = 10;
    over.tip = b.tips({"Our territory", "Lieutenants", "Businesses", "Gangs", "The law", "News", "Key places",
                       "Police", "Squads", "Everything"});
    b.btn_index(0x7AC7F0 + 40, 718, 48, 0, 62, "Enlarge the map");
  }

  // The job card over the lieutenant's squad, the cost and level rows at
  // the foot of the map panel, the recruit order's three kinds above them;
  // the map spread's card at the foot of the big map.
  job_card(b, JOB, 60, 178, true);
  job_card(b, JOB + 260, 60, 396, false);
  b.spr(JOB + 506, 412, 488, CARDS,
        panel(330, 56, GOLD, 27, {{8, 7, "Cost", 11, true, INK}, {176, 7, "Cash", 11, true, INK}, {8, 33, "Level", 11, true, INK}}));
  // The cost in red, the cash in hand in green: a row of digits each.
  const std::uint8_t cost = b.digits(CARDS, RED, 6, 12), cash = b.digits(CARDS, GREEN, 4, 12);
  b.xy(JOB + 540, 450, 492);
  b.xy(JOB + 544, 110, 18);
  b.spr_index(JOB + 548, 0, 0, CARDS, cost);
  b.xy(JOB + 568, 620, 492);
  b.xy(JOB + 572, 116, 18);
  b.spr_index(JOB + 576, 0, 0, CARDS, cash);
  b.btn(JOB + 638, 460, 516, 24, 22, "<", GOLD, CARDS, 13);
  b.btn(JOB + 652, 564, 516, 24, 22, ">", GOLD, CARDS, 13);
  {
    std::uint8_t first = 0;
    for (std::uint8_t f = 0; f < 5; ++f) {
      Look l;
      l.kind = Look::Kind::Meter, l.w = 70, l.h = 14, l.ramp = GOLD, l.state = static_cast<std::uint8_t>(3 * f);
      const std::uint8_t i = b.add(CARDS, l);
      if (f == 0) first = i;
    }
    b.spr_index(JOB + 624, 490, 520, CARDS, first);
  }
  b.group(0x7AB2BA, 416, 462, ROW_CHOICE, CARDS, 74, 22, {"Lawyer", "Accountant", "Lieutenant"}, TEAL, 10);

  // The new building's front: the compass of its eight sides, the rows of
  // the sides it may face, OK and Cancel; over the map panel's top.
  {
    const std::int32_t fx = 412, fy = 78;
    b.spr(0x7AB000 + 378, fx, fy, CARDS, panel(330, 230, PAPER, 27, {{8, 6, "Which way does it face?", 12, true, INK}}));
    b.btn(0x7AB000 + 384, fx + 8, fy + 196, 70, 24, "OK", GREEN, CARDS, 12);
    b.btn(0x7AB000 + 398, fx + 84, fy + 196, 70, 24, "Cancel", RED, CARDS, 12);
    static const std::array<const char*, 8> SIDES = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    static const std::array<std::array<std::int32_t, 2>, 8> AT = {{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}};
    for (std::uint32_t d = 0; d < 8; ++d)
      b.btn(0x7AB000 + 412 + 14 * d, fx + 14 + 46 * AT[d][0], fy + 34 + 46 * AT[d][1], 42, 42, SIDES[d], BLUE, CARDS, 13);
    for (std::uint32_t r = 0; r < 8; ++r) b.text(0x7AB000 + 538 + 20 * r, fx + 170, fy + 34 + 18 * static_cast<std::int32_t>(r), 150, 14);
  }

  // The clipboard window on the left leaf under the job card, over the
  // orders list (not needed while a target is picked): the board and its
  // clip, the two mode buttons, the typed search and the close button on
  // one line, the tabs of the mode, the sub-lists of the tab, eleven rows
  // with their marks and the page buttons beside them.
  const std::int32_t bx = 56, by = 178 + CARD_H + 4;
  constexpr std::int32_t ROWS_Y = 74, ROW_STEP = 16;
  {
    Look board = panel(340, 256, WOOD, 20);
    board.insets.push_back({4, 4, 332, 248, "", PAPER});
    b.spr(CLIP_BASE, bx, by, CLIP, board);
    b.spr(CLIP_BASE + 0x006, bx, by, CLIP, clear(340, 256, {{166, 10, "Find:", 12, true, INK}}));
    b.group(CLIP_BASE + 0x00C, bx + 10, by + 6, ROW_CHOICE, CLIP, 72, 20, {"People", "Places"}, GOLD, 11);
    b.btn(CLIP_BASE + 0x1CC, bx + 270, by + 6, 60, 20, "Close", RED, CLIP, 11);
    b.btn(CLIP_BASE + 0x1DA, bx + 274, by + ROWS_Y, 56, 20, "Up", BLUE, CLIP, 11);
    b.btn(CLIP_BASE + 0x1E8, bx + 274, by + ROWS_Y + 10 * ROW_STEP - 4, 56, 20, "Down", BLUE, CLIP, 11);
    Place& search = b.text(CLIP_BASE + 0x1F6, bx + 202, by + 10, 8, 64);
    search.w_is_count = true;
    for (std::uint32_t i = 0; i < 11; ++i) {
      Place& row = b.text(CLIP_BASE + 0x202 + 20 * i, bx + 24, by + ROWS_Y + ROW_STEP * static_cast<std::int32_t>(i), 244, 15);
      row.ink = INK, row.b9 = {0, INK_LIT, 0}, row.b12 = shade(BLUE, 2), row.help = 0, row.tip = 0;
    }
    search.ink = INK;
    Look tick;
    tick.kind = Look::Kind::Tick, tick.w = 12, tick.h = 12, tick.ramp = RED;
    const std::uint8_t t3 = b.add(CLIP, tick);
    tick.ramp = GREEN;
    const std::uint8_t t0 = b.add(CLIP, tick);
    for (std::uint32_t i = 0; i < 11; ++i) {
      const std::int32_t y = by + ROWS_Y + 2 + ROW_STEP * static_cast<std::int32_t>(i);
      b.spr_index(CLIP_BASE + 0x2DE + 6 * i, bx + 8, y, CLIP, t3);
      b.spr_index(CLIP_BASE + 0x320 + 6 * i, bx + 8, y, CLIP, t0);
    }
  }
  // Tabs of each mode, with the sub-lists of every tab.
  const std::int32_t tx = bx + 10, ty = by + 30, sx = bx + 10, sy = by + 52;
  using Names = std::vector<std::string>;
  static const std::array<Names, 4> TABS = {{
      {"Civic", "Police", "FBI", "Gangs", "Public", "Groups", "Owners", "Folk"},
      {"Trade", "Firms", "Civic", "Service", "Halls", "Shops", "Gang"},
      {"Lts", "Ours"},
      {"Civic", "Police", "Gangs", "Public", "Groups", "Owners", "Folk"},
  }};
  b.group(CLIP_BASE + 0x01C, tx, ty, ROW_STRIP, CLIP, 40, 20, TABS[0], GOLD, 9);
  b.group(CLIP_BASE + 0x0AC, tx, ty, ROW_STRIP, CLIP, 40, 20, TABS[1], GOLD, 9);
  b.group(CLIP_BASE + 0x1AC, tx, ty, ROW_STRIP, CLIP, 40, 20, TABS[2], GOLD, 9);
  b.group(CLIP_BASE + 0x12C, tx, ty, ROW_STRIP, CLIP, 40, 20, TABS[3], GOLD, 9);
  static const std::array<Names, 8> SUBS_0 = {{
      {"Mayor", "Police", "FBI", "Judges", "Ours", "DAs", "Ours"},
      {"Force", "Paired", "Ours"},
      {"Agents"},
      {"Bosses", "Staff", "Gang 1", "Gang 2", "Gang 3", "Gang 4", "Others"},
      {"All", "Some", "-", "-"},
      {"All"},
      {"All", "Ours", "Jurors", "Snitch"},
      {"All", "Seen", "Snitch"},
  }};
  static const Names PLACES = {"All", "Gang 1", "Gang 2", "Gang 3", "Gang 4", "Free", "Ours", "Owned"};
  static const std::array<std::size_t, 7> PLACE_COUNTS = {8, 8, 8, 6, 7, 7, 7};
  static const std::array<Names, 7> SUBS_3 = {{
      {"Mayor", "Police", "Judges", "Ours", "DAs", "Ours"},
      {"Force", "Paired", "Ours"},
      {"Bosses", "Staff", "Gang 1", "Gang 2", "Gang 3", "Gang 4", "Others"},
      {"All", "Some", "-", "-"},
      {"All"},
      {"All", "Ours", "Jurors", "Snitch"},
      {"All", "Seen", "Snitch"},
  }};
  for (std::uint32_t t = 0; t < SUBS_0.size(); ++t)
    b.group(CLIP_BASE + 0x02C + 16 * t, sx, sy, ROW_STRIP, CLIP, 40, 18, SUBS_0[t], TEAL, 9);
  for (std::uint32_t t = 0; t < PLACE_COUNTS.size(); ++t)
    b.group(CLIP_BASE + 0x0BC + 16 * t, sx, sy, ROW_STRIP, CLIP_PLACES, 40, 18,
            Names(PLACES.begin(), PLACES.begin() + static_cast<std::ptrdiff_t>(PLACE_COUNTS[t])), TEAL, 9);
  for (std::uint32_t t = 0; t < SUBS_3.size(); ++t)
    b.group(CLIP_BASE + 0x13C + 16 * t, sx, sy, ROW_STRIP, CLIP_BRIBED, 40, 18, SUBS_3[t], TEAL, 9);

  // The business card's five tabs where the clipboard's tabs stand.
  b.group(CLIP_BASE + 444, tx, ty, ROW_WIDE, CLIP_BRIBED, 53, 20, {"Trade", "More", "Firms", "Other", "Illegal"}, GOLD, 10);
}

}  // namespace synth::org_design
