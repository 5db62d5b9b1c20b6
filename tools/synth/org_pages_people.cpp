// The designed organiser: the people pages' right leaves (the hood list of
// the pool and of a gang's known members, the recruits), the gangs page's
// left leaf with its informer, and the resources page.
#include <string>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

// The recruit page's pictures stand on a sheet both sets hold (the 640 set
// has no PageBottom.spr).
constexpr std::size_t HOODS = 27, RECRUITS = 3, GANGS = 24, GANGS2 = 25, RES = 17;

// The right leaf's four cards, two by two.
constexpr std::array<std::array<std::int32_t, 2>, 4> CARD_AT = {{{416, 82}, {596, 82}, {416, 206}, {596, 206}}};
// With the corners in CARD_AT this leaves 4 pixels between cards, and the 364 by 252 frame at 412,
// 78 runs 4 pixels outside all four. Changing a size means changing the corners and that frame as
// well.
constexpr std::uint16_t CARD_W = 176, CARD_H = 120;

// State 1 is the half pip. Both pips have the same size, so a half one can stand exactly where a
// full one does.
Look pip_look(bool half) {
  Look l;
  l.kind = Look::Kind::Pip, l.w = 10, l.h = 9, l.ramp = BLUE, l.state = half ? 1 : 0;
  return l;
}

// The word is the picture's label, not a caption with a place. Callers may lower label_size
// afterwards, as gangs() does for its longer words.
Look tag(std::uint16_t w, std::uint16_t h, const std::string& word, Ramp ramp) {
  Look l = panel(w, h, ramp, 20);
  l.label = word, l.label_size = 10;
  return l;
}

// The eleven skill rows of a chosen person, in one column, with their bars.
void skill_rows(Build& b, std::uint32_t captions, std::uint32_t full, std::uint32_t half, std::size_t sheet,
                std::int32_t x, std::int32_t y) {
  // Adds its own two pips to the sheet, so a caller need not have added any.
  const std::uint8_t p = b.add(sheet, pip_look(false)), h = b.add(sheet, pip_look(true));
  // Each row takes 24 bytes of captions and 60 of pips: five full ones of 6 bytes, then five half
  // ones, which is why callers pass a half base 30 above the full one. Row 2, pip 3 is full + 138
  // and half + 138. From y 356 the last row ends at 509, just above the hood page's wage line at
  // 514.
  for (std::uint32_t k = 0; k < 11; ++k) {
    const std::int32_t ry = y + 14 * static_cast<std::int32_t>(k);
    b.text(captions + 24 * k, x, ry, 100, 13);
    for (std::uint32_t j = 0; j < 5; ++j) {
      b.spr_index(full + 60 * k + 6 * j, x + 104 + 12 * static_cast<std::int32_t>(j), ry + 2, sheet, p);
      b.spr_index(half + 60 * k + 6 * j, x + 104 + 12 * static_cast<std::int32_t>(j), ry + 2, sheet, h);
    }
  }
}

// A wage editor on one line: the wage, its plus and minus, the cash.
void wage_line(Build& b, std::uint32_t panel_va, std::uint32_t up, std::uint32_t down, std::uint32_t pos,
               std::uint32_t size, std::uint32_t digits, std::uint32_t cash_label, std::uint32_t cash_pos,
               std::uint32_t cash_size, std::uint32_t cash_digits, std::size_t sheet, std::int32_t x, std::int32_t y) {
  // The records are passed one by one because the wage digits lie before the panel (0x7ABD1A
  // against 0x7ABD28), unlike the run that wage_editor in org_pages_money.cpp expects. The many
  // parameters share one type, so a swapped pair would still compile.
  b.spr(panel_va, x, y, sheet, panel(356, 28, GOLD, 27, {{6, 7, "Wage", 11, true, INK}}));
  b.xy(pos, x + 42, y + 3);
  b.xy(size, 80, 22);
  b.btn(up, x + 126, y + 3, 22, 22, "+", GOLD, sheet, 13);
  b.btn(down, x + 150, y + 3, 22, 22, "-", GOLD, sheet, 13);
  b.spr(cash_label, x + 186, y + 7, sheet, clear(36, 14, {{0, 0, "Cash", 11, true, INK}}));
  b.xy(cash_pos, x + 222, y + 3);
  b.xy(cash_size, 130, 22);
  // Wage and cash use the same digit set. Their records are left at 0, 0, since the xy pairs above
  // hold the places and sizes.
  const std::uint8_t d = b.digits(sheet, GREY, 2, 13);
  b.spr_index(digits, 0, 0, sheet, d);
  b.spr_index(cash_digits, 0, 0, sheet, d);
}

void hood_list(Build& b) {
  constexpr std::uint32_t P = 0x7AB460;
  b.spr(P, 412, 52, HOODS, panel(360, 492, PAPER, 27, {{8, 8, "People", 13, true, INK}}));
  const std::uint8_t p = b.add(HOODS, pip_look(false)), h = b.add(HOODS, pip_look(true));
  // A card's records take 214 bytes and begin 6 after o, because the leaf's own panel fills the
  // first 6 bytes at P. Card 2, for example, starts at P + 428 with its panel at P + 434.
  for (std::uint32_t c = 0; c < 4; ++c) {
    const std::uint32_t o = P + 214 * c;
    const auto [cx, cy] = CARD_AT[c];
    // "Paid" is level with the text at o + 200 and "Wants" with the one at o + 180. In recruits()
    // the text at o + 200 stands beside "Wants" instead.
    b.spr(o + 6, cx, cy, HOODS, panel(CARD_W, CARD_H, PAPER, 24, {{90, 56, "Paid", 10, false, INK_SOFT}, {90, 70, "Wants", 10, false, INK_SOFT}}));
    b.spr(o + 12, cx, cy, HOODS, ring(CARD_W, CARD_H, BLUE, 10, 3));
    b.xy(o + 18, cx + 4, cy + 4);
    b.text(o + 22, cx + 90, cy + 6, 84, 13);
    b.text(o + 42, cx + 90, cy + 20, 84, 13);
    b.text(o + 62, cx + 90, cy + 34, 84, 13);
    // The full pips fill o + 82 to o + 112 and the half ones follow, each half on the same spot as
    // its full one.
    for (std::uint32_t j = 0; j < 5; ++j) {
      b.spr_index(o + 82 + 6 * j, cx + 6 + 14 * static_cast<std::int32_t>(j), cy + 102, HOODS, p);
      b.spr_index(o + 112 + 6 * j, cx + 6 + 14 * static_cast<std::int32_t>(j), cy + 102, HOODS, h);
    }
    // The portrait's place is cx + 4, cy + 4. This strip ends at cy + 84, level with the foot of
    // the 80 by 80 "Away" tag, which covers the whole portrait area.
    b.spr(o + 150, cx + 4, cy + 68, HOODS, tag(80, 16, "Held", RED));
    b.spr(o + 156, cx + 4, cy + 4, HOODS, tag(80, 80, "Away", RED));
    b.spr(o + 168, cx + 2, cy + 2, HOODS, ring(84, 84, WOOD, 6, 2));
    b.text(o + 200, cx + 126, cy + 56, 48, 13);
    b.text(o + 180, cx + 126, cy + 70, 48, 13);
  }
  b.spr(P + 1198, 412, 78, HOODS, ring(364, 252, WOOD, 12, 1));
  b.btn(0x7ABD92, 560, 56, 60, 22, "Prev", BLUE, HOODS, 11);
  b.btn(0x7ABDA0, 624, 56, 60, 22, "Next", BLUE, HOODS, 11);
  b.btn(0x7ABD7E, 704, 56, 62, 22, "Map", TEAL, HOODS, 11);
  // Eleven keys of 28 pixels take 308, from x 416 to 724. The row fits between the cards' frame,
  // which ends at y 330, and the skill rows at 356.
  b.group(0x7ABD6E, 416, 332, ROW_SKILLS, HOODS, 28, 18,
          {"Ovr", "Pis", "Rif", "MG", "Fst", "Kni", "Ars", "Bmb", "Int", "Drv", "Sth"}, GOLD, 9);
  skill_rows(b, 0x7AB914, 0x7ABA1C, 0x7ABA3A, HOODS, 418, 356);
  static const std::array<const char*, 5> ACTS = {"Sack", "Kill", "Promote", "Wage", "Send"};
  // Five buttons 26 apart end at y 482, so they clear the wage line at 514. The order of ACTS
  // decides which record gets which word, since the record steps by 14 with i.
  for (std::uint32_t i = 0; i < 5; ++i)
    b.btn(0x7ABCBE + 14 * i, 680, 356 + 26 * static_cast<std::int32_t>(i), 84, 22, ACTS[i], RED, HOODS, 11);
  wage_line(b, 0x7ABD28, 0x7ABD2E, 0x7ABD3C, 0x7ABD4A, 0x7ABD4E, 0x7ABD1A, 0x7ABD52, 0x7ABD58, 0x7ABD5C, 0x7ABD60, HOODS,
            414, 514);
}

void recruits(Build& b) {
  constexpr std::uint32_t P = 0x7ABDE8;
  b.spr(P, 412, 52, RECRUITS, panel(360, 492, PAPER, 27));
  // The card has the same 214 byte layout as in hood_list, but no pips and no "Held" or "Away"
  // tags are written here.
  for (std::uint32_t c = 0; c < 4; ++c) {
    const std::uint32_t o = P + 214 * c;
    const auto [cx, cy] = CARD_AT[c];
    b.spr(o + 6, cx, cy, RECRUITS, panel(CARD_W, CARD_H, PAPER, 24));
    b.spr(o + 12, cx, cy, RECRUITS, ring(CARD_W, CARD_H, BLUE, 10, 3));
    b.xy(o + 18, cx + 4, cy + 4);
    b.text(o + 22, cx + 90, cy + 6, 84, 13);
    b.text(o + 42, cx + 90, cy + 20, 84, 13);
    b.text(o + 62, cx + 90, cy + 34, 84, 13);
    b.spr(o + 168, cx + 2, cy + 2, RECRUITS, ring(84, 84, WOOD, 6, 2));
    // "Wants" has a record of its own here, so the card's panel carries no captions.
    b.spr(o + 174, cx + 90, cy + 56, RECRUITS, clear(40, 13, {{0, 0, "Wants", 10, false, INK_SOFT}}));
    b.text(o + 200, cx + 126, cy + 56, 48, 13);
  }
  b.group(0x7AC728, 416, 56, ROW_CHOICE, RECRUITS, 74, 22, {"Accountants", "Lawyers", "Hoods"}, GOLD, 10);
  b.btn(0x7AC78C, 644, 56, 56, 22, "Hire all", GREEN, RECRUITS, 10);
  b.btn(0x7AC714, 704, 56, 62, 22, "Back", BLUE, RECRUITS, 11);
  b.spr(P + 1198, 412, 78, RECRUITS, ring(364, 252, WOOD, 12, 1));
  // There are no skill keys on this page, so the page buttons take the row at y 332 that the keys
  // have in hood_list.
  b.btn(0x7AC738, 624, 332, 66, 20, "Prev", BLUE, RECRUITS, 11);
  b.btn(0x7AC746, 694, 332, 66, 20, "Next", BLUE, RECRUITS, 11);
  skill_rows(b, 0x7AC29C, 0x7AC3A4, 0x7AC3C2, RECRUITS, 418, 356);
  b.btn(0x7AC662, 660, 356, 104, 22, "As lieutenant", GREEN, RECRUITS, 10);
  b.btn(0x7AC670, 660, 382, 104, 22, "Wage", GOLD, RECRUITS, 11);
  b.btn(0x7AC67E, 660, 408, 104, 22, "Into squad", GREEN, RECRUITS, 10);
  b.btn(0x7AC68C, 660, 434, 104, 22, "Into pool", GREEN, RECRUITS, 10);
  // Stands exactly where "Into squad" does, so the two are choices for the same spot and cannot
  // both be seen.
  b.btn(0x7AC69A, 660, 408, 104, 22, "Hire", GREEN, RECRUITS, 11);
}

void gangs(Build& b) {
  constexpr std::uint32_t P = 0x7AEBC8;
  b.spr(P + 16, 60, 52, GANGS, clear(1, 1));
  b.group(P + 22, 62, 56, ROW_GANGS, GANGS, 76, 24, {"Gang 1", "Gang 2", "Gang 3", "Gang 4", "Free", "Gang 5", "Gang 6", "Gang 7"},
          GOLD, 11);
  // Must come after the group call, which fills this record from its eight labels; it then lowers
  // the count for the 640 set to seven.
  b.at(P + 22).count640 = 7;
  b.group(0x7AEF28, 336, 58, ROW_ONE, GANGS, 54, 22, {"Map"}, TEAL, 11);
  // The caption lands at y 180, just above the five stance buttons at 194.
  b.spr(P + 38, 142, 52, GANGS,
        panel(254, 214, PAPER, 25, {{6, 128, "Offer them", 10, false, INK_SOFT}}));
  b.xy(P + 44, 148, 58);
  // The strip ends at y 138, the foot of the 80 pixel portrait area that starts at 148, 58.
  b.spr(P + 48, 148, 122, GANGS, tag(80, 16, "Held", RED));
  b.spr(P + 54, 146, 56, GANGS, ring(84, 84, WOOD, 6, 2));
  b.text(P + 60, 234, 58, 96, 13);
  b.text(P + 80, 234, 72, 96, 13);
  b.text(P + 100, 234, 86, 96, 13);
  b.text(P + 120, 234, 104, 158, 13);
  b.spr(P + 204, 144, 190, GANGS, clear(1, 1));
  b.spr(P + 198, 144, 190, GANGS, clear(1, 1));
  // The line breaks let the longer words fit a button 46 wide. Both offer loops below reuse the
  // array, and TINT is read with the same index.
  static const std::array<const char*, 5> STANCES = {"Alliance", "Peace", "Stay\naway", "Cease-\nfire", "War"};
  static const std::array<Ramp, 5> TINT = {GREEN, TEAL, GOLD, BLUE, RED};
  for (std::uint32_t n = 0; n < 5; ++n)
    b.btn(P + 210 + 14 * n, 148 + 49 * static_cast<std::int32_t>(n), 194, 46, 30, STANCES[n], TINT[n], GANGS, 9);
  // Takes its string by value, so STANCES keeps its breaks for the buttons while the one-line
  // offer tags get a space instead.
  auto flat = [](std::string t) {
    for (char& c : t)
      if (c == '\n') c = ' ';
    return t;
  };
  // All five tags lie on the same spot, one picture per stance, so just one can be read at a time.
  // The smaller label size has to be set after tag(), which sets 10.
  for (std::uint32_t i = 0; i < 5; ++i) {
    Look l = tag(158, 15, "We offer: " + flat(STANCES[i]), TINT[i]);
    l.label_size = 9;
    b.spr(P + 350 + 6 * i, 234, 140, GANGS, l);
  }
  static const std::array<Ramp, 4> COLOURS = {RED, GREEN, BLUE, GOLD};
  // Twenty tags on one spot: a colour for each m and a stance for each j. The records go on from
  // the five above, so m = 2, j = 3 is P + 380 + 60 + 18 = P + 458. These pictures go on GANGS2,
  // not on GANGS like the others.
  for (std::uint32_t m = 0; m < 4; ++m)
    for (std::uint32_t j = 0; j < 5; ++j) {
      Look l = tag(158, 15, "They offer: " + flat(STANCES[j]), COLOURS[m]);
      l.label_size = 9;
      b.spr(P + 380 + 30 * m + 6 * j, 234, 158, GANGS2, l);
    }
  b.group(0x7AEF38, 148, 238, ROW_CHOICE, GANGS, 74, 22, {"Informer 1", "Informer 2", "Informer 3"}, TEAL, 10);

  // The informer over the gang's details: his picture and names, a box per
  // gang to ask about, what he says, and his price with the gang's cash.
  b.spr(P + 560, 142, 52, GANGS2, panel(254, 182, PAPER, 26, {{92, 38, "Ask about", 10, false, INK_SOFT}}));
  b.spr(P + 554, 142, 52, GANGS2, ring(254, 182, TEAL, 10, 2));
  static const std::array<const char*, 5> ABOUT = {"1", "2", "3", "4", "Free"};
  // Each box is added twice, plain and then in state 2, and the record holds the index of the
  // first. The two adds must stay next to each other so that the second picture directly follows.
  for (std::uint32_t j = 0; j < 5; ++j) {
    const std::int32_t x = 234 + 32 * static_cast<std::int32_t>(j);
    Look box;
    box.kind = Look::Kind::Button;
    box.w = 30, box.h = 30, box.ramp = GOLD, box.label = ABOUT[j], box.label_size = 10;
    const std::uint8_t i = b.add(GANGS2, box);
    box.state = 2;
    b.add(GANGS2, box);
    b.spr_index(P + 566 + 14 * j, x, 98, GANGS2, i);
    // No picture is set here: the record just gets the box's place, so that it lies over the box.
    // These five records fill the gap between the stance buttons, which end at P + 280, and the
    // offers at P + 350.
    Place& tip = b.at(P + 280 + 14 * j);
    tip.x = x, tip.y = 98;
    Look t;
    t.kind = Look::Kind::Tick, t.w = 22, t.h = 22, t.ramp = GREEN;
    // The tick is 22 wide in a box of 30, so 4 pixels on each side centre it.
    b.spr(P + 666 + 36 * j, x + 4, 102, GANGS2, t);
  }
  b.spr(P + 944, 144, 140, GANGS2, ring(250, 92, TEAL, 14, 1));
  for (std::uint32_t k = 0; k < 7; ++k) b.text(P + 950 + 20 * k, 150, 144 + 12 * static_cast<std::int32_t>(k), 240, 12);
  // The informer's offer on the right leaf's foot.
  b.spr(P + 1090, 416, 468, GANGS2, panel(352, 72, GOLD, 27, {{8, 8, "His price", 11, true, INK}}));
  b.xy(P + 1124, 500, 472);
  b.xy(P + 1128, 110, 22);
  // One digit set for his price and for the cash. Both digit records lie outside the P block,
  // while their places and sizes are inside it.
  const std::uint8_t d = b.digits(GANGS2, GREY, 2, 13);
  b.spr_index(0x7AAECA, 0, 0, GANGS2, d);
  b.spr(P + 1132, 424, 502, GANGS2, clear(40, 14, {{0, 0, "Cash", 11, true, INK}}));
  b.xy(P + 1138, 500, 498);
  b.xy(P + 1142, 130, 22);
  b.spr_index(0x7AAEE6, 0, 0, GANGS2, d);
  b.spr(P + 1160, 416, 468, GANGS2, ring(352, 72, WOOD, 8, 2));
  b.btn(P + 1166, 652, 474, 108, 26, "Pay him", GREEN, GANGS2, 12);
  b.btn(P + 1180, 652, 506, 108, 26, "No thanks", RED, GANGS2, 12);

  // The known members' panel at the foot of the left leaf, down to the
  // page's foot: the page writes up to eleven names from 92 below its top,
  // 21 apart.
  b.fix(26, 244, panel(348, 322, PAPER, 26, {{12, 70, "Known members", 13, true, INK}}));
  b.fix(26, 241, clear(1, 1));
  b.fix(26, 247, clear(1, 1));
  b.fix(26, 248, clear(1, 1));
}

void resources(Build& b) {
  // The holder's side on the left leaf, the gang's on the right; the page's
  // leaf stands where the right leaf does.
  {
    // No record gives this picture a place, so its shift to the right leaf is carried by the
    // picture itself, in dx and dy.
    Look leaf = panel(368, 500, PAPER, 29);
    leaf.dx = 366, leaf.dy = -21;
    b.fix(1, 1, leaf);
  }
  static const std::array<const char*, 6> WEAPONS = {"Two pistols", "Tommy gun", "Rifle", "Shotgun", "Pistol", "Explosives"};
  static const std::array<const char*, 3> VEHICLES = {"Sedan", "Truck", "Convertible"};
  // The greyed picture has to be added first and the plain one straight after, because just the
  // first index is returned and stored. Each call adds a new pair: nine items on each leaf make 18
  // calls and 36 pictures on this sheet.
  auto item = [&](const char* name, Ramp ramp) {
    // Two pictures: greyed (nothing to move), then the plain one.
    Look l = panel(110, 40, ramp, 14, {});
    l.label = name, l.label_size = 11;
    Look grey = panel(110, 40, PAPER, 24, {});
    grey.label = name, grey.label_size = 11;
    const std::uint8_t first = b.add(RES, grey);
    b.add(RES, l);
    return first;
  };
  constexpr std::uint32_t L = 0x7AE6E0, R = 0x7AE410;
  // Serves the stock counts of both leaves; the deal below has a set of its own.
  const std::uint8_t left_digits = b.digits(RES, GREY, 2, 13);
  for (const bool weapons : {true, false}) {
    const std::size_t n = weapons ? 6 : 3;
    b.spr(L + (weapons ? 0x0 : 0xEC), 60, 180, RES,
          panel(336, 364, PAPER, 26, {{8, 6, weapons ? "He carries: weapons" : "He has: vehicles", 12, true, INK}}));
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t y = 204 + 54 * static_cast<std::int32_t>(i);
      // Weapons alternate icon and button, 28 bytes a pair, while vehicles have three icons in a
      // row and then three buttons. Weapon 2 has its icon at L + 0x3E and its button at L + 0x4C;
      // vehicle 1 has them at L + 0x100 and L + 0x12A.
      const std::uint32_t icon = weapons ? L + 0x6 + 28 * std::uint32_t(i) : L + 0xF2 + 14 * std::uint32_t(i);
      const std::uint32_t btn = weapons ? L + 0x14 + 28 * std::uint32_t(i) : L + 0x11C + 14 * std::uint32_t(i);
      b.spr_index(icon, 66, y, RES, item(weapons ? WEAPONS[i] : VEHICLES[i], weapons ? BLUE : TEAL));
      b.btn(btn, 250, y + 9, 140, 22, "To our stock >", GOLD, RES, 10);
    }
  }
  // Place and size of each weapon's count. Pairs are 8 apart except after the first, where the
  // digit record at L + 0xB6 takes another 14: 0xAE + 22 = 0xC4.
  static const std::array<std::array<std::uint32_t, 2>, 6> LW = {
      {{0xAE, 0xB2}, {0xC4, 0xC8}, {0xCC, 0xD0}, {0xD4, 0xD8}, {0xDC, 0xE0}, {0xE4, 0xE8}}};
  for (std::size_t i = 0; i < LW.size(); ++i) {
    // Adding 9 centres a count 22 high on an item 40 high, (40 - 22) / 2. The 204 and 54 must stay
    // the same as in the item loop above.
    b.xy(L + LW[i][0], 182, 204 + 54 * static_cast<std::int32_t>(i) + 9);
    b.xy(L + LW[i][1], 60, 22);
  }
  static const std::array<std::array<std::uint32_t, 2>, 3> LV = {{{0x146, 0x14A}, {0x14E, 0x152}, {0x156, 0x15A}}};
  for (std::size_t i = 0; i < LV.size(); ++i) {
    b.xy(L + LV[i][0], 182, 204 + 54 * static_cast<std::int32_t>(i) + 9);
    b.xy(L + LV[i][1], 60, 22);
  }
  b.spr_index(L + 0xB6, 0, 0, RES, left_digits);

  // The gang's stock, the market in its place, and the deal.
  for (const bool weapons : {true, false}) {
    const std::size_t n = weapons ? 6 : 3;
    b.spr(R + (weapons ? 0x6 : 0x1EC), 412, 52, RES,
          panel(360, 350, PAPER, 26, {{8, 8, weapons ? "Our stock: weapons" : "Our stock: vehicles", 12, true, INK}}));
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t y = 80 + 54 * static_cast<std::int32_t>(i);
      // The same two layouts as on the left leaf, except that the vehicle buttons do not follow
      // their icons directly: the places at R + 0x22A, 8 apart, come in between and end at 0x242.
      const std::uint32_t icon = weapons ? R + 0xC + 28 * std::uint32_t(i) : R + 0x1F2 + 14 * std::uint32_t(i);
      const std::uint32_t btn = weapons ? R + 0x1A + 28 * std::uint32_t(i) : R + 0x242 + 14 * std::uint32_t(i);
      b.spr_index(icon, 418, y, RES, item(weapons ? WEAPONS[i] : VEHICLES[i], weapons ? BLUE : TEAL));
      b.btn(btn, 610, y + 9, 150, 22, "< Give him", GOLD, RES, 10);
    }
    b.btn(R + (weapons ? 0xF2 : 0x26C), 610, 56, 76, 22, "Market", GREEN, RES, 11);
    // The market has the same corner and size as the stock panel, so it covers it completely.
    b.spr(R + (weapons ? 0x100 : 0x27A), 412, 52, RES,
          panel(360, 350, GREEN, 27, {{8, 8, weapons ? "Outside market: weapons" : "Outside market: vehicles", 12, true, INK}}));
    b.btn(R + (weapons ? 0x1D0 : 0x2AA), 690, 56, 76, 22, "Our stock", GOLD, RES, 10);
  }
  // The jump from 0xB4 to 0xCA is the size pair at 0xB8 and the digit record at 0xBC.
  static const std::array<std::uint32_t, 6> RW = {0xB4, 0xCA, 0xD2, 0xDA, 0xE2, 0xEA};
  for (std::size_t i = 0; i < RW.size(); ++i) b.xy(R + RW[i], 534, 80 + 54 * static_cast<std::int32_t>(i) + 9);
  for (std::uint32_t i = 0; i < 3; ++i) b.xy(R + 0x22A + 8 * i, 534, 80 + 54 * static_cast<std::int32_t>(i) + 9);
  b.xy(R + 0xB8, 70, 22);
  b.spr_index(R + 0xBC, 0, 0, RES, left_digits);
  // In step with WEAPONS, and used just for the words painted on the market buttons, such as "Two
  // pistols   $3000". Changing a number here changes what is shown and nothing else in this code.
  static const std::array<std::int32_t, 6> PRICES = {3000, 2000, 750, 750, 100, 500};
  static const std::array<std::int32_t, 3> CAR_PRICES = {3000, 3000, 5000};
  // The market records are not in the order of the rows: the lowest, 0x106, is the Tommy gun in
  // row 1. Entry k must belong to WEAPONS[k] and PRICES[k].
  static const std::array<std::uint32_t, 6> MW = {0x130, 0x106, 0x122, 0x114, 0x14C, 0x13E};
  for (std::size_t k = 0; k < 6; ++k)
    b.btn(R + MW[k], 418, 80 + 54 * static_cast<std::int32_t>(k), 340, 40,
          std::string(WEAPONS[k]) + "   $" + std::to_string(PRICES[k]), GREEN, RES, 12);
  for (std::uint32_t k = 0; k < 3; ++k)
    b.btn(R + 0x280 + 14 * k, 418, 80 + 54 * static_cast<std::int32_t>(k), 340, 40,
          std::string(VEHICLES[k]) + "   $" + std::to_string(CAR_PRICES[k]), GREEN, RES, 12);
  // The deal's panel starts 6 pixels below the stock panel, which ends at y 402, and reaches the
  // page's foot at 544.
  b.spr(R + 0x15A, 412, 408, RES, panel(360, 136, GOLD, 27));
  b.btn(R + 0x160, 420, 416, 70, 22, "Price", GOLD, RES, 11);
  b.btn(R + 0x16E, 420, 446, 70, 22, "Our cash", GOLD, RES, 11);
  b.xy(R + 0x17C, 500, 416);
  b.xy(R + 0x180, 120, 22);
  b.spr(R + 0x184, 412, 408, RES, clear(1, 1));
  b.xy(R + 0x18A, 500, 446);
  b.xy(R + 0x18E, 140, 22);
  const std::uint8_t money = b.digits(RES, GREY, 2, 13);
  b.spr_index(R + 0x192, 0, 0, RES, money);
  b.spr(R + 0x1A0, 412, 408, RES, ring(360, 136, WOOD, 8, 2));
  b.btn(R + 0x1A6, 420, 500, 110, 28, "Accept", GREEN, RES, 12);
  b.btn(R + 0x1B4, 540, 500, 110, 28, "Reject", RED, RES, 12);
  // The deal's price digits, a record of one size only.
  b.spr_index(0x7A5A92, 0, 0, RES, money);

  // The top records: the decoration group and button, greyed and out of
  // the way; the third drop-zone column at the right leaf's edge.
  b.group(0x7AAF9A, 0, 0, ROW_STRIP, RES, 1, 1, {"", "", "", "", "", ""}, PAPER);
  {
    // Reads the picture numbers back from the record that the group call filled, then blanks the
    // run from the background to the sixth picture after first2. With bg at 100 and first2 at 107
    // that would be 100 to 112. The 6 is the number of labels above and must change with it.
    const Place& g = b.at(0x7AAF9A);
    for (std::size_t i = g.bg; i < std::size_t{g.first2} + 6; ++i) b.d.sheets[RES][i] = Look{};
  }
  b.btn(0x7AB0EE, 410, 0, 1, 1, "", PAPER, RES);
}

}  // namespace

// The four pages add their pictures to different sheets, so the order of the calls does not change
// the picture numbers.
void people_pages(Build& b) {
  hood_list(b);
  recruits(b);
  gangs(b);
  resources(b);
}

}  // namespace synth::org_design
