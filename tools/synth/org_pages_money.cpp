// The designed organiser: the staff cards, the accountant's page (its
// panel, tax and audit windows, the books on the right leaf, the official
// on the payroll) and the lawyer's page (its panels and the list leaf), and
// the building window's wage editor.
#include <string>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

// Sheet numbers. A picture index returned by b.add, b.digits or b.busy_meter is used below with
// the very sheet it was made on. It is a std::uint8_t, so it cannot name a picture past 255.
constexpr std::size_t ACC = 13, ACC2 = 14, BOOKS = 15, LAW = 9, LAW2 = 10, LAWR = 11, LAWR2 = 12, BUILD = 21;
// Bases of four blocks of records. The offsets added to them show the spacing: a plain spr record
// takes 6, a btn or a digit record 14, a group 16, an xy pair 4, and a text 20 or, for some
// captions, 24. Check a new offset against these so that it does not run into its neighbour.
constexpr std::uint32_t A = 0x7AD758, B = 0x7ADFB0, LA = 0x7ACEE8, LB = 0x7AD460;

Look tag(std::uint16_t w, std::uint16_t h, const std::string& word, Ramp ramp) {
  Look l = panel(w, h, ramp, 20);
  l.label = word, l.label_size = 10;
  return l;
}

// A staff member's wage editor over his card, its records from `at` on:
// the panel, the + and - buttons, the wage's digits and the cash's.
void wage_editor(Build& b, std::uint32_t at, std::size_t sheet) {
  // The first records run on without a gap: the panel at +0, the buttons at +6 and +20, the place
  // of the digits at +34, their size at +38 and the digits at +42. Callers pass one base, so this
  // works just where the block has that layout.
  b.spr(at, 224, 56, sheet, panel(168, 56, GOLD, 27, {{6, 8, "Wage", 11, true, INK}}));
  b.btn(at + 6, 344, 60, 20, 22, "+", GOLD, sheet, 13);
  b.btn(at + 20, 366, 60, 20, 22, "-", GOLD, sheet, 13);
  b.xy(at + 34, 264, 60);
  b.xy(at + 38, 76, 22);
  // One digit set serves both the wage and the cash. The two digit records are left at 0, 0; the
  // place and size of each number are in the pair of xy records written before it.
  const std::uint8_t d = b.digits(sheet, GREY, 2, 13);
  b.spr_index(at + 42, 0, 0, sheet, d);
  b.spr(at + 132, 230, 90, sheet, clear(34, 14, {{0, 0, "Cash", 11, true, INK}}));
  b.xy(at + 138, 264, 86);
  b.xy(at + 142, 120, 22);
  b.spr_index(at + 146, 0, 0, sheet, d);
}

// A staff card where the lieutenant's stands: portrait, names, wage, how
// busy, whether on a job, the skill bar, the buttons (their words).
void staff_card(Build& b, std::uint32_t base, std::size_t sheet, const std::array<std::uint32_t, 16>& off,
                const std::vector<std::pair<std::uint32_t, const char*>>& actions) {
  // The card's corner. The accountant's vacant panel and the wage editor are placed over the card
  // with plain numbers (60, 52 and 224, 56), so moving the card means moving those too.
  const std::int32_t cx = 60, cy = 52;
  // Captions count from the panel's corner and must stay level with the values placed below:
  // "Paid" at 94, 66 has its text at cx + 122, cy + 66, and "Skill" at 240, 26 has its pips from
  // cx + 272, cy + 28.
  b.spr(base + 16, cx, cy, sheet,
        panel(336, 120, PAPER, 25,
              {{94, 66, "Paid", 10, false, INK_SOFT}, {160, 66, "Wants", 10, false, INK_SOFT},
               {94, 84, "Busy", 10, false, INK_SOFT}, {240, 6, "On a job", 10, false, INK_SOFT},
               {240, 26, "Skill", 10, false, INK_SOFT}}));
  b.spr(base + 22, cx + 4, cy + 4, sheet, panel(84, 84, WOOD, 10));
  b.xy(base + off[0], cx + 6, cy + 6);
  b.spr(base + off[1], cx + 4, cy + 4, sheet, ring(84, 84, WOOD, 6, 2));
  b.spr_index(base + off[2], cx + 124, cy + 86, sheet, b.busy_meter(sheet));
  b.text(base + off[3], cx + 94, cy + 6, 140, 13);
  b.text(base + off[4], cx + 94, cy + 20, 140, 13);
  b.text(base + off[5], cx + 94, cy + 34, 140, 13);
  // A clear picture of one pixel: the record is filled but shows nothing at the spot where the
  // panel already carries "Paid".
  b.spr(base + off[6], cx + 94, cy + 66, sheet, clear(1, 1));
  b.text(base + off[7], cx + 122, cy + 66, 36, 13);
  b.text(base + off[8], cx + 196, cy + 66, 40, 13);
  b.spr_index(base + off[9], 0, 0, sheet, b.digits(sheet, GREY, 3, 12));
  b.xy(base + off[10], cx + 290, cy + 4);
  b.xy(base + off[11], 40, 16);
  b.spr(base + off[12], cx + 6, cy + 70, sheet, tag(80, 16, "Held", RED));
  b.spr(base + off[13], cx + 6, cy + 6, sheet, tag(80, 80, "Away", RED));
  // The same Look is added twice with state changed in between, so the order matters: the full pip
  // goes in before state becomes 1, which is the half pip.
  Look pip;
  pip.kind = Look::Kind::Pip, pip.w = 10, pip.h = 9, pip.ramp = BLUE;
  const std::uint8_t full = b.add(sheet, pip);
  pip.state = 1;
  const std::uint8_t half = b.add(sheet, pip);
  // Full and half pips share the same five places and differ in their records. The five full ones
  // take 30 bytes, which is why off[15] is off[14] + 30 for both staff members.
  for (std::uint32_t i = 0; i < 5; ++i) {
    b.spr_index(base + off[14] + 6 * i, cx + 272 + 12 * static_cast<std::int32_t>(i), cy + 28, sheet, full);
    b.spr_index(base + off[15] + 6 * i, cx + 272 + 12 * static_cast<std::int32_t>(i), cy + 28, sheet, half);
  }
  std::int32_t x = cx + 4;
  for (const auto& [o, word] : actions) {
    // Words of more than six letters get the wider button. With "Sack", "Kill", "Wage" and "Evade
    // tax" the row starts at cx + 4, steps by 66 three times and ends at cx + 292, inside the 336
    // wide card.
    const std::uint16_t w = std::string(word).size() > 6 ? 90 : 62;
    b.btn(base + o, x, cy + 98, w, 20, word, RED, sheet, 11);
    x += w + 4;
  }
}

void accountant(Build& b) {
  // The offsets match the lawyer's up to 28, then run 6 higher because the accountant has one more
  // picture record, the vacant panel at A + 32. The pips run 20 higher, as the "Evade tax" button
  // adds another 14. Keep the sixteen in the order staff_card reads them.
  staff_card(b, A, ACC, {28, 56, 62, 98, 118, 138, 158, 184, 164, 76, 90, 94, 38, 44, 260, 290},
             {{204, "Sack"}, {218, "Kill"}, {232, "Wage"}, {246, "Evade tax"}});
  // Same corner and size as the staff card, so this panel covers the whole of it when the post is
  // empty.
  b.spr(A + 32, 60, 52, ACC, [] {
    Look l = panel(336, 120, PAPER, 22,
                   {{12, 34, "Nobody holds this post.", 12, true, INK},
                    {12, 54, "To hire one: Lieutenants, Orders, Squad,", 12, true, INK},
                    {12, 72, "Recruit; the candidates come up to hire.", 12, true, INK}});
    return l;
  }());
  // The panel: reports and orders, the tabs or the audit order.
  b.btn(A + 450, 64, 180, 80, 20, "Reports", GOLD, ACC, 11);
  b.btn(A + 464, 148, 180, 80, 20, "Orders", GOLD, ACC, 11);
  b.group(A + 0x1DE, 64, 204, ROW_WIDE, ACC, 53, 20, {"Books", "Payroll", "Snitches", "Tax", "Audit"}, TEAL, 9);
  b.group(A + 0x1EE, 64, 204, ROW_ONE, ACC, 120, 20, {"Order an audit"}, GREEN, 11);

  // The tax window: a row per week, newest first, and the tax kept hidden.
  b.spr(A + 666, 60, 230, ACC, panel(336, 214, PAPER, 26, {{8, 176, "Kept from the tax man", 10, false, INK_SOFT}}));
  b.spr(A + 724, 60, 230, ACC, ring(336, 214, GOLD, 8, 2));
  b.text(A + 680, 68, 236, 300, 14);
  b.text(A + 704, 300, 406, 90, 14);
  b.btn(A + 730, 326, 418, 64, 22, "Close", RED, ACC, 11);
  // 0x7ADA40 is A + 744, straight after the Close button. Eight captions of 24 bytes end at A +
  // 936, where the eight amounts of 20 bytes begin, so a ninth week would overwrite the first
  // amount.
  for (std::uint32_t i = 0; i < 8; ++i) {
    b.text(0x7ADA40 + 24 * i, 68, 258 + 18 * static_cast<std::int32_t>(i), 200, 14);
    b.text(A + 936 + 20 * i, 300, 258 + 18 * static_cast<std::int32_t>(i), 90, 14);
  }

  // The audit window: the man audited, where he is, his wage, his money.
  b.spr(A + 1238, 60, 230, ACC2,
        panel(336, 214, PAPER, 26, {{94, 42, "At", 10, false, INK_SOFT}, {94, 60, "Wage", 10, false, INK_SOFT}}));
  b.spr(A + 1244, 60, 230, ACC2, ring(336, 214, GOLD, 8, 2));
  b.spr(A + 1250, 64, 326, ACC2, ring(328, 70, WOOD, 14, 1));
  b.spr(A + 1256, 60, 230, ACC2, clear(1, 1));
  b.xy(A + 1102, 66, 236);
  b.spr(A + 1106, 64, 234, ACC2, ring(84, 84, WOOD, 6, 2));
  b.text(A + 1132, 154, 238, 200, 13);
  b.text(A + 1152, 154, 252, 200, 13);
  b.text(A + 1218, 182, 272, 200, 13);
  b.text(A + 1198, 190, 290, 80, 13);
  // Three captions of 24 bytes fill A + 1264 up to A + 1336, where the amounts start. The last
  // line ends at y 386, inside the frame that runs from 326 to 396.
  for (std::uint32_t k = 0; k < 3; ++k) {
    b.text(A + 1264 + 24 * k, 72, 332 + 20 * static_cast<std::int32_t>(k), 180, 14);
    b.text(A + 1336 + 20 * k, 270, 332 + 20 * static_cast<std::int32_t>(k), 110, 14);
  }

  // The official on the gang's payroll, at the right leaf's foot.
  b.spr(A + 556, 412, 398, ACC2,
        panel(360, 146, PAPER, 27, {{94, 48, "We pay him", 10, false, INK_SOFT}, {94, 66, "Whole payroll", 10, false, INK_SOFT}}));
  b.xy(A + 562, 418, 404);
  b.spr(A + 566, 416, 402, ACC2, ring(84, 84, WOOD, 6, 2));
  b.text(A + 572, 506, 406, 200, 13);
  b.text(A + 592, 506, 420, 200, 13);
  b.text(A + 612, 600, 446, 120, 13);
  b.text(A + 632, 600, 464, 120, 13);
  b.btn(A + 652, 506, 506, 160, 24, "Take off the payroll", RED, ACC2, 11);

  // The books on the right leaf: a line per figure under its heading.
  b.spr(B + 44, 412, 52, BOOKS, panel(360, 492, PAPER, 27, {{8, 8, "The books", 13, true, INK}}));
  b.btn(B + 244, 700, 516, 66, 22, "Close", RED, BOOKS, 11);
  constexpr std::int32_t X0 = 420, XV = 650, Y0 = 84, STEP = 17;
  auto line_y = [&](std::int32_t n) { return Y0 + STEP * n; };
  // A caption inside a picture counts from the picture's top at 52, hence the subtraction: 271 -
  // 52 = 219. The words are drawn here because the total at B + 492 has no caption record of its
  // own.
  b.spr(B + 284, 412, 52, BOOKS, clear(360, 440, {{8, line_y(11) - 52, "Total costs", 11, false, INK}}));
  // Captions by their record's index: the line each stands on.
  static constexpr std::array<std::uint32_t, 19> CAPS = {292, 316, 360, 404, 448, 512, 556, 600, 732, 776,
                                                         908, 932, 976, 1020, 820, 864, 1064, 644, 688};
  // Read in step with CAPS, so an entry added to one needs its partner at the same index in the
  // other. The order follows neither the lines nor, throughout, the record offsets.
  static constexpr std::array<std::int32_t, 19> CAP_LINE = {0, 1, 2, 3, 4, 13, 14, 15, 16, 18, 6, 7, 8, 9, 19, 20, 10, 21, 22};
  static constexpr std::array<std::uint32_t, 17> VALS = {340, 384, 428, 472, 492, 536, 580, 624, 756,
                                                         800, 956, 1000, 1044, 844, 888, 1088, 668};
  static constexpr std::array<std::int32_t, 17> VAL_LINE = {1, 2, 3, 4, 11, 13, 14, 15, 16, 18, 7, 8, 9, 19, 20, 10, 21};
  for (std::size_t i = 0; i < CAPS.size(); ++i) {
    const bool heading = i == 0 || i == 10;
    b.text(B + CAPS[i], X0 + (heading ? 0 : 10), line_y(CAP_LINE[i]), 220, 14);
  }
  for (std::size_t i = 0; i < VALS.size(); ++i) b.text(B + VALS[i], XV, line_y(VAL_LINE[i]), 110, 14);
  // The value of caption 688, the last entry in CAPS, written apart from the loop.
  b.text(B + 712, XV, line_y(22), 110, 14);
  b.spr(B + 258, 416, line_y(24) - 2, BOOKS, clear(1, 1));
  b.text(B + 264, X0, line_y(24), 200, 14);
  // The two tags cover each other exactly, so just one of them can be read at a time.
  b.spr(B + 1108, 600, line_y(24) - 2, BOOKS, tag(90, 18, "Paid weekly", GOLD));
  b.spr(B + 1114, 600, line_y(24) - 2, BOOKS, tag(90, 18, "Paid by job", GOLD));

  // The accountant's wage editor over his card.
  wage_editor(b, B + 50, ACC2);
}

void lawyer(Build& b) {
  staff_card(b, LA, LAW, {28, 50, 56, 92, 112, 132, 152, 178, 158, 70, 84, 88, 32, 38, 240, 270},
             {{198, "Sack"}, {212, "Kill"}, {226, "Wage"}});
  b.btn(LA + 0x134, 64, 180, 80, 20, "Reports", GOLD, LAW, 11);
  b.btn(LA + 0x142, 148, 180, 80, 20, "Orders", GOLD, LAW, 11);
  b.group(LA + 0x150, 64, 204, ROW_WIDE, LAW, 53, 20, {"Wanted", "Snitches", "Crimes", "Election", "Legal", "Payroll"},
          TEAL, 9);
  b.group(LA + 0x160, 63, 204, ROW_PAGE_TABS, LAW, 80, 20, {"Bribe", "Police", "Go straight", "Election"}, GREEN, 10);

  // The crime and legal panels on the left leaf, the crime keys under them.
  b.spr(LA + 0x1AA, 60, 230, LAW2, panel(336, 280, PAPER, 26));
  b.btn(LA + 0x1B0, 68, 322, 56, 22, "Prev", BLUE, LAW2, 11);
  b.btn(LA + 0x1BE, 128, 322, 56, 22, "Next", BLUE, LAW2, 11);
  for (std::uint32_t k = 0; k < 5; ++k) b.text(LA + 0x1F6 + 20 * k, 68, 238 + 16 * static_cast<std::int32_t>(k), 320, 14);
  b.spr(LA + 0x44E, 64, 352, LAW2, panel(328, 100, PAPER, 24, {{6, 4, "Who is in the case", 10, false, INK_SOFT}}));
  b.btn(LA + 0x454, 68, 422, 56, 22, "Prev", BLUE, LAW2, 11);
  b.btn(LA + 0x462, 128, 422, 56, 22, "Next", BLUE, LAW2, 11);
  for (std::uint32_t k = 0; k < 3; ++k) b.text(LA + 0x470 + 20 * k, 72, 372 + 16 * static_cast<std::int32_t>(k), 312, 14);
  // The crime keys stand on the left leaf, but their record is in the LB block, in the 16 bytes
  // just before the first box at LB + 250.
  b.group(LB + 0xEA, 64, 516, ROW_SKILLS, LAW2, 28, 20,
          {"Brb", "Ext", "Int", "Kid", "Raid", "Oth", "Asl", "Bmb", "Kill", "Tail", "Trch"}, RED, 9);
  // This digit record at LA + 644 lies inside the first candidate's run, between the size pair at
  // 640 and the text at 658.
  b.spr_index(LA + 0x284, 0, 0, LAWR2, b.digits(LAWR2, GREY, 2, 14, "%"));

  // The list leaf: six boxes of the most wanted, or of the candidates.
  b.spr(LB, 412, 52, LAWR, panel(360, 492, PAPER, 27));
  b.btn(LB + 0xC8, 700, 516, 66, 22, "Close", RED, LAWR, 11);
  // Top left corners of the boxes, shared by the wanted list and the candidates. Each box is 172
  // by 146, which leaves 6 pixels between neighbours both ways.
  constexpr std::array<std::array<std::int32_t, 2>, 6> BOX = {{{418, 58}, {596, 58}, {418, 210}, {596, 210}, {418, 362}, {596, 362}}};
  for (std::uint32_t i = 0; i < 6; ++i) {
    const auto [x, y] = BOX[i];
    const std::uint32_t w = LB + 84 * i;
    b.xy(w + 250, x + 4, y + 4);
    b.spr(w + 254, x, y, LAWR, ring(172, 146, WOOD, 10, 1));
    for (std::uint32_t k = 0; k < 3; ++k) b.text(w + 266 + 20 * k, x + 6, y + 90 + 16 * static_cast<std::int32_t>(k), 160, 14);
  }
  // Per candidate: the portrait's place, the vote digits' place, their size, and the text under
  // the portrait. The text follows the size by 4 except in the first row, where the digit record
  // in between makes it 18; the row starts are then 84 apart once and 70 after that.
  static constexpr std::array<std::array<std::uint32_t, 4>, 6> CANDS = {
      {{602, 636, 640, 658}, {686, 720, 724, 728}, {756, 790, 794, 798}, {826, 860, 864, 868},
       {896, 930, 934, 938}, {966, 1000, 1004, 1008}}};
  for (std::size_t i = 0; i < CANDS.size(); ++i) {
    const auto [x, y] = BOX[i];
    const auto [a, s, z, n] = CANDS[i];
    b.xy(LA + a, x + 4, y + 4);
    b.spr(LA + a + 4, x, y, LAWR2, ring(172, 146, WOOD, 10, 1));
    b.spr(LA + a + 16, x + 90, y + 6, LAWR2, clear(80, 14, {{0, 0, "Votes", 10, false, INK_SOFT}}));
    b.spr(LA + a + 28, x + 4, y + 4, LAWR2, ring(84, 84, WOOD, 6, 2));
    b.xy(LA + s, x + 90, y + 24);
    b.xy(LA + z, 76, 24);
    b.text(LA + n, x + 6, y + 96, 160, 14);
  }

  // The lawyer's wage editor over his card.
  wage_editor(b, LB + 6, LAW);
}

// The building window's wage editor, within the window.
void building_pay(Build& b) {
  // Places here count from the window's corner. The captions are both in the panel, so the record
  // at 0x7A5AA0 gets just a clear pixel.
  b.spr(0x7A5A68, 0, 0, BUILD, panel(200, 60, GOLD, 27, {{6, 8, "Wage", 11, true, INK}, {6, 36, "Cash", 11, true, INK}}));
  b.btn(0x7A5A6E, 128, 4, 22, 22, "+", GOLD, BUILD, 13);
  b.btn(0x7A5A7C, 154, 4, 22, 22, "-", GOLD, BUILD, 13);
  b.xy(0x7A5A8A, 44, 4);
  // The next record, 0x7A5A92, is not written here but by resources() in org_pages_people.cpp.
  b.xy(0x7A5A8E, 80, 22);
  b.spr(0x7A5AA0, 0, 0, BUILD, clear(1, 1));
  b.xy(0x7A5AA6, 44, 32);
  b.xy(0x7A5AAA, 130, 22);
  b.spr_index(0x7A5AAE, 0, 0, BUILD, b.digits(BUILD, GREY, 2, 13));
}

}  // namespace

// The three calls share no sheet and no record, so their order does not affect the picture
// numbers.
void money_pages(Build& b) {
  accountant(b);
  lawyer(b);
  building_pay(b);
}

}  // namespace synth::org_design
