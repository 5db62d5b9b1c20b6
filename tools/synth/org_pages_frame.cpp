// The designed organiser: the book's frame (tab strips, leaves, the map's
// columns, the foot buttons) and the lieutenants page's left side.
#include <string>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

constexpr std::uint16_t TAB_W = 84, TAB_H = 46;

Look tab_strip(const std::array<const char*, 4>& names) {
  Look l = panel(4 * TAB_W, TAB_H, WOOD, 14);
  l.label_size = 12;
  for (std::int32_t k = 0; k < 4; ++k) l.insets.push_back({TAB_W * k + 1, 3, TAB_W - 2, TAB_H - 6, names[std::size_t(k)], PAPER});
  return l;
}

Look raised_tab(const char* name) {
  Look l = panel(TAB_W, TAB_H, GOLD, 26);
  l.label = name, l.label_size = 12;
  return l;
}

Look icon_button(std::uint16_t w, std::uint16_t h, const std::string& label, Ramp ramp, std::uint8_t state) {
  Look l;
  l.kind = Look::Kind::Button;
  l.w = w, l.h = h, l.ramp = ramp, l.label = label, l.state = state, l.label_size = 9;
  return l;
}

}  // namespace

void frame_page(Build& b) {
  // The tab strips and their raised tabs, the leaves of the pages.
  static constexpr std::array<const char*, 4> LEFT = {"Lieutenants", "Accountant", "Lawyer", "Gangs"};
  static constexpr std::array<const char*, 4> RIGHT = {"Newspaper", "Graphs", "Maps", "Options"};
  b.fix(0, 0, tab_strip(LEFT));
  b.fix(2, 0, tab_strip(RIGHT));
  for (std::size_t k = 0; k < 4; ++k) b.fix(0, k + 1, raised_tab(LEFT[k])), b.fix(2, k + 1, raised_tab(RIGHT[k]));
  b.fix(1, 0, panel(345, 500, PAPER, 29));
  b.fix(3, 0, panel(368, 500, PAPER, 29));
  // The street button when the frame's records are missing.
  b.fix(2, 123, icon_button(44, 30, "Street", GOLD, 0));

  // The map's tool column and its three tools (pick off, pick a block, the
  // headquarters), lit and greyed; the overlay column and its ten overlays.
  static const std::array<const char*, 3> TOOLS = {"Look", "Pick", "HQ"};
  static const std::array<const char*, 10> OVERLAYS = {"Own", "Lts", "Biz", "Gang", "Law",
                                                        "News", "Key", "Cops", "Sqd", "All"};
  {
    Look col = panel(30, 118, WOOD, 14);
    col.label_size = 9;
    for (std::int32_t k = 0; k < 3; ++k) col.insets.push_back({4, 10 + 36 * k, 24, 28, TOOLS[std::size_t(k)], TEAL});
    b.fix(4, 0, col);
    for (std::size_t k = 0; k < 3; ++k) b.fix(4, 1 + k, icon_button(24, 28, TOOLS[k], TEAL, 1));
    for (std::size_t k = 0; k < 3; ++k) b.fix(4, 4 + k, icon_button(24, 28, TOOLS[k], TEAL, 2));
    Look ov = panel(30, 368, WOOD, 14);
    ov.label_size = 9;
    for (std::int32_t k = 0; k < 10; ++k)
      ov.insets.push_back({k < 3 ? 4 : 3, 10 + 36 * k, 24, 28, OVERLAYS[std::size_t(k)], GREEN});
    b.fix(4, 7, ov);
    for (std::size_t k = 0; k < 10; ++k) b.fix(4, 8 + k, icon_button(24, 28, OVERLAYS[k], GREEN, 1));
    for (std::size_t k = 0; k < 10; ++k) b.fix(4, 18 + k, icon_button(24, 28, OVERLAYS[k], GREEN, 2));
  }
  // The foot's street and help buttons, plain, lit and pressed.
  for (std::size_t k = 0; k < 2; ++k)
    for (std::uint8_t s = 0; s < 3; ++s) {
      Look l;
      l.kind = Look::Kind::Button;
      l.w = 80, l.h = 22, l.ramp = GOLD, l.label = k == 0 ? "Street" : "Help", l.state = s == 2 ? 1 : 0, l.label_size = 12;
      b.fix(4, 40 + 3 * k + s, l);
    }
  // The map's enlarge button, also the maps page's way back.
  for (std::uint8_t s = 0; s < 3; ++s) b.fix(0, 62 + s, icon_button(28, 22, s == 0 ? "Map" : "Map", TEAL, s));

  // The frame's common records: the tab strips' groups (the strips' places
  // in the 640 layout and the tabs' offsets), the foot buttons, and the
  // recruit order's three kinds beside the job card.
  for (const auto& [va, x] : {std::pair{0x7AA7B0u, 51}, {0x7AB000u, 408}}) {
    Place& p = b.at(va);
    p.x = x, p.y = 0, p.list = ROW_PAGE_TABS, p.file = x == 51 ? 0 : 2, p.bg = 0, p.first1 = 1, p.first2 = 1;
    p.count = p.count640 = 4;
    const auto& names = x == 51 ? LEFT : RIGHT;
    p.tip = b.tips(std::vector<std::string>(names.begin(), names.end()));
  }
  b.btn_index(0x7AB15E, 630, 550, 4, 40, "Back to the street");
  b.btn_index(0x7AB16C, 540, 550, 4, 43, "Help");
}

void lieutenants_page(Build& b) {
  constexpr std::size_t CARD = 7, SIDE = 6;
  // The left margin: the lieutenants' tabs, the mode buttons and the
  // clipboard's button, bookmarks out of the left leaf.
  b.group(0x7AAE10, 12, 60, ROW_LTTABS, SIDE, 40, 34, {"1", "2", "3", "4", "5", "6", "7", "8"}, WOOD, 12);
  for (std::int32_t k = 0; k < 8; ++k) {
    Look m;
    m.kind = Look::Kind::Meter;
    const std::uint8_t first = b.add(SIDE, [] {
      Look l;
      l.kind = Look::Kind::Meter, l.w = 30, l.h = 5, l.ramp = RED, l.state = 0;
      return l;
    }());
    for (std::uint8_t f = 1; f < 13; ++f) {
      Look l;
      l.kind = Look::Kind::Meter, l.w = 30, l.h = 5, l.ramp = RED, l.state = f;
      b.add(SIDE, l);
    }
    b.spr_index(0x7AAE20 + 14 * static_cast<std::uint32_t>(k), 17, 60 + 36 * k + 26, SIDE, first);
  }
  b.group(0x7AAFD8, 12, 356, ROW_MODES, SIDE, 40, 30, {"Pool", "Cars", "Guns"}, GREEN, 10);
  b.btn(0x7AAFCA, 12, 460, 40, 30, "Lists", TEAL, SIDE, 10);

  // The lieutenant's card across the top of the left leaf: portrait, names,
  // team, wage, how busy he is, his men, guns and cars, and his buttons.
  const std::int32_t cx = 60, cy = 52;
  b.spr(0x7AA7C6, cx, cy, CARD,
        panel(336, 120, PAPER, 25,
              {{96, 82, "Busy", 10, false, INK_SOFT}, {240, 6, "Men", 10, false, INK_SOFT},
               {240, 24, "Guns", 10, false, INK_SOFT}, {240, 42, "Cars", 10, false, INK_SOFT}}));
  b.xy(0x7AA7CC, cx + 6, cy + 6);
  b.spr(0x7AA7D0, cx + 4, cy + 4, CARD, ring(84, 84, WOOD, 6, 2));
  b.text(0x7AA7E4, cx + 94, cy + 6, 140, 13);
  b.text(0x7AA7F8, cx + 94, cy + 20, 140, 13);
  b.text(0x7AA80C, cx + 94, cy + 34, 140, 13);
  b.text(0x7AA834, cx + 94, cy + 50, 140, 13);  // the team's name
  b.spr(0x7AA840, cx + 94, cy + 66, CARD, clear(130, 13, {{0, 0, "Paid", 10, false, INK_SOFT}, {66, 0, "Wants", 10, false, INK_SOFT}}));
  b.text(0x7AA85A, cx + 122, cy + 66, 40, 13);
  b.text(0x7AA846, cx + 196, cy + 66, 40, 13);
  b.spr_index(0x7AA7D6, cx + 124, cy + 84, CARD, b.busy_meter(CARD));
  b.spr_index(0x7AA86E, 0, 0, CARD, b.digits(CARD, GREY, 3, 12));
  for (std::uint32_t i = 0; i < 3; ++i) {
    b.xy(0x7AA87C + 4 * i, cx + 272, cy + 4 + 18 * static_cast<std::int32_t>(i));
    b.xy(0x7AA888 + 4 * i, 56, 16);
  }
  static const std::array<const char*, 5> ACTS = {"Sack", "Kill", "Demote", "Skills", "Pay"};
  for (std::uint32_t i = 0; i < 5; ++i)
    b.btn(0x7AA894 + 14 * i, cx + 4 + 66 * static_cast<std::int32_t>(i), cy + 98, 62, 20, ACTS[i], RED, CARD, 11);

  // Below it, one of three views: the squad list, the skills, or a squad
  // member's card above the skills.
  const std::int32_t sy = 268;
  b.spr(0x7AA8DA, cx, sy, CARD, panel(336, 84, PAPER, 24));
  static const std::array<const char*, 11> SKILLS = {"Overall", "Pistols", "Rifles", "Machine guns", "Fists", "Knives",
                                                     "Arson", "Bombs", "Intimidation", "Driving", "Stealth"};
  (void)SKILLS;
  const std::uint8_t pip = b.add(CARD, [] {
    Look l;
    l.kind = Look::Kind::Pip, l.w = 10, l.h = 9, l.ramp = BLUE;
    return l;
  }());
  const std::uint8_t half = b.add(CARD, [] {
    Look l;
    l.kind = Look::Kind::Pip, l.w = 10, l.h = 9, l.ramp = BLUE, l.state = 1;
    return l;
  }());
  for (std::uint32_t k = 0; k < 11; ++k) {
    const std::int32_t col = k < 6 ? 0 : 1, row = static_cast<std::int32_t>(k < 6 ? k : k - 6);
    const std::int32_t x = cx + 6 + 168 * col, y = sy + 4 + 13 * row;
    b.text(0x7AA8E0 + 24 * k, x, y, 92, 12);
    for (std::uint32_t j = 0; j < 5; ++j) {
      b.spr_index(0x7AA9E8 + 60 * k + 6 * j, x + 96 + 12 * static_cast<std::int32_t>(j), y + 2, CARD, pip);
      b.spr_index(0x7AA9E8 + 60 * k + 30 + 6 * j, x + 96 + 12 * static_cast<std::int32_t>(j), y + 2, CARD, half);
    }
  }
  for (std::uint32_t i = 0; i < 9; ++i) {
    const std::int32_t col = i < 5 ? 0 : 1, row = static_cast<std::int32_t>(i < 5 ? i : i - 5);
    b.text(0x7AAC8A + 20 * i, cx + 8 + 168 * col, sy + 4 + 16 * row, 156, 13);
  }
  b.btn(0x7AAC7C, cx + 270, 226, 62, 20, "Squad\nskills", BLUE, CARD, 9);

  // A squad member's card.
  const std::int32_t my = 178;
  b.spr(0x7AAD3E, cx, my, CARD,
        panel(336, 88, PAPER, 25, {{92, 58, "Paid", 10, false, INK_SOFT}, {92, 72, "Wants", 10, false, INK_SOFT}}));
  b.xy(0x7AAD44, cx + 4, my + 4);
  b.spr(0x7AAD48, cx + 2, my + 2, CARD, ring(84, 84, WOOD, 6, 2));
  b.text(0x7AAD4E, cx + 92, my + 6, 110, 13);
  b.text(0x7AAD62, cx + 92, my + 20, 110, 13);
  b.text(0x7AAD76, cx + 92, my + 34, 110, 13);
  b.spr(0x7AAD8A, cx + 92, my + 50, CARD, clear(1, 1));
  b.text(0x7AADA4, cx + 128, my + 58, 60, 13);
  b.text(0x7AAD90, cx + 128, my + 72, 60, 13);
  static const std::array<const char*, 5> MEMBER = {"To pool", "Sack", "Kill", "Promote", "Pay"};
  for (std::uint32_t i = 0; i < 5; ++i) {
    const std::int32_t col = static_cast<std::int32_t>(i % 2), row = static_cast<std::int32_t>(i / 2);
    b.btn(0x7AADB8 + 14 * i, cx + 206 + 64 * col, my + 4 + 22 * row, 62, 20, MEMBER[i], RED, CARD, 11);
  }
  b.spr(0x7AADFE, cx + 4, my + 68, CARD, [] {
    Look l = panel(80, 16, RED, 20);
    l.label = "Held", l.label_size = 10;
    return l;
  }());
  b.spr(0x7AAE04, cx + 4, my + 68, CARD, [] {
    Look l = panel(80, 16, RED, 20);
    l.label = "Captive", l.label_size = 10;
    return l;
  }());

  // The pay editors: the lieutenant's over his card, a member's over his.
  const std::uint8_t wage_digits = b.digits(CARD, GREY, 2, 13);
  for (const bool hood : {false, true}) {
    const std::uint32_t d = hood ? 118 : 0, e = hood ? 104 : 0;
    const std::int32_t px = cx + 164, py = hood ? my + 6 : cy + 4;
    b.spr(0x7AB010 + d, px, py, CARD, panel(168, 56, GOLD, 27, {{6, 8, "Wage", 11, true, INK}, {6, 34, "", 11, true, INK}}));
    b.btn(0x7AB016 + d, px + 120, py + 4, 20, 22, "+", GOLD, CARD, 13);
    b.btn(0x7AB024 + d, px + 142, py + 4, 20, 22, "-", GOLD, CARD, 13);
    b.xy(0x7AB032 + d, px + 40, py + 4);
    b.xy(hood ? 0x7AAF3C : 0x7AAEC6, 76, 22);
    b.spr(0x7AB048 + e, px + 6, py + 34, CARD, clear(34, 14, {{0, 0, "Cash", 11, true, INK}}));
    b.xy(0x7AB04E + e, px + 40, py + 30);
    b.xy(0x7AB052 + e, 120, 22);
    b.spr_index(0x7AB056 + e, 0, 0, CARD, wage_digits);
  }
  b.spr_index(0x7AB03A, 0, 0, CARD, wage_digits);
}

}  // namespace synth::org_design
