// The designed organiser: the pictures the pages draw from their own
// tables (the newspaper, the graphs, the options and sound panels, the
// plain layouts' few pictures), at the places those tables give.
#include <string>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

// Registers looks for hand-numbered pictures: each call hands the shared Build a sheet, an index
// and a Look saying what to draw there. The page functions build their looks from panel, clear and
// the small button helpers here, and other_pages runs them all on the same Build. The newspaper
// uses sheets 18 and 19, the graphs 20 and 21 and the options 22 and 23, so the pages cannot take
// each other's indices. Within a sheet the numbers are kept apart by hand, so a new picture needs
// an index that no other line uses.
Look button_look(std::uint16_t w, std::uint16_t h, const std::string& label, Ramp ramp, std::uint8_t state,
                 std::uint8_t size = 11) {
  Look l;
  l.kind = Look::Kind::Button;
  l.w = w, l.h = h, l.ramp = ramp, l.label = label, l.state = state, l.label_size = size;
  return l;
}

// A button's plain, lit and greyed looks at three fixed indices.
void fixed_button(Build& b, std::size_t sheet, std::array<std::size_t, 3> at, std::uint16_t w, std::uint16_t h,
                  const std::string& label, Ramp ramp, std::uint8_t size = 11) {
  // The position in the array is also the state: {21, 22, 23} puts state 0 at 21, 1 at 22 and 2 at
  // 23, so the order of the indices matters.
  for (std::uint8_t s = 0; s < 3; ++s) b.fix(sheet, at[s], button_look(w, h, label, ramp, s, size));
}

Look rule(std::uint16_t w, std::uint16_t h) { return panel(w, h, GREY, 6); }

void news(Build& b) {
  // Buttons go on N; the paper and the rules go on N1.
  constexpr std::size_t N = 18, N1 = 19;
  b.fix(N1, 12, panel(745, 532, PAPER, 30));
  b.fix(N1, 13, clear(1, 1));
  b.fix(N1, 11, clear(1, 1));
  b.fix(N, 27, clear(1, 1));
  // The order here decides the picture indices, so moving a word moves its three pictures.
  static const std::array<const char*, 7> TABS = {"Business", "Police", "Crimes", "Charity", "Deaths", "Politics",
                                                  "Front page"};
  // Tab d takes three indices from 3 * d: Police, d = 1, gets 3, 4 and 5, and Front page ends at
  // 20. The Back button starts at 21, so an eighth tab would need its indices.
  for (std::size_t d = 0; d < TABS.size(); ++d)
    fixed_button(b, N, {3 * d, 3 * d + 1, 3 * d + 2}, 88, 26, TABS[d], GOLD, 11);
  fixed_button(b, N, {21, 22, 23}, 100, 60, "< Back", BLUE, 12);
  fixed_button(b, N, {24, 25, 26}, 100, 60, "More >", BLUE, 12);
  b.fix(N1, 6, rule(690, 2));
  b.fix(N1, 7, rule(505, 1));
  b.fix(N1, 8, clear(1, 1));
  b.fix(N1, 9, clear(1, 1));
  for (std::size_t p = 0; p < 4; ++p) b.fix(N1, p, clear(1, 1));
  b.fix(N1, 4, rule(690, 3));
  b.fix(N1, 5, rule(690, 3));
  b.fix(N1, 14, clear(1, 1));
  b.fix(N1, 15, clear(1, 1));
}

void graphs(Build& b) {
  constexpr std::size_t G = 20;
  b.fix(21, 0, panel(692, 500, PAPER, 29));
  static const std::array<const char*, 7> CATS = {"Share", "Assets", "Land", "Men", "Power", "Crime", "Firms"};
  // The seven categories fill 0 to 20 in threes, and the four buttons below carry on from 21 to 32
  // without a gap.
  for (std::size_t c = 0; c < CATS.size(); ++c) fixed_button(b, G, {3 * c, 3 * c + 1, 3 * c + 2}, 42, 24, CATS[c], GOLD, 9);
  fixed_button(b, G, {21, 22, 23}, 42, 24, "Lines", BLUE, 9);
  fixed_button(b, G, {24, 25, 26}, 42, 24, "Bars", BLUE, 9);
  fixed_button(b, G, {27, 28, 29}, 42, 24, "Ours", TEAL, 9);
  fixed_button(b, G, {30, 31, 32}, 42, 24, "All", TEAL, 9);
}

void options(Build& b) {
  constexpr std::size_t O = 22;
  {
    Look spread = panel(722, 500, PAPER, 29, {{24, 8, "Options", 14, true, INK}});
    // A strip 8 wide from x = 345, as tall as the spread itself; a change to the panel's height
    // must be made here too.
    spread.insets.push_back({345, 0, 8, 500, "", PAPER});
    b.fix(23, 0, spread);
  }
  // The slot numbers, the chosen slot's box (plain and while typing).
  for (std::size_t c = 0; c < 12; ++c) b.fix(O, c, button_look(64, 22, "Slot " + std::to_string(c + 1), GOLD, 0, 11));
  b.fix(O, 15, panel(330, 110, GOLD, 28, {{104, 16, "Name of the save:", 12, true, INK}}));
  // Same size and text as index 15; only the last shade number differs, 26 against 28.
  b.fix(O, 27, panel(330, 110, GOLD, 26, {{104, 16, "Name of the save:", 12, true, INK}}));
  b.fix(O, 26, panel(370, 372, PAPER, 26, {{12, 8, "Saved games", 14, true, INK}, {270, 34, "Saved", 10, false, INK_SOFT}}));
  b.fix(O, 28, button_look(54, 26, "OK", GREEN, 0, 12));
  b.fix(O, 30, button_look(54, 26, "OK", GREEN, 1, 12));
  b.fix(O, 29, button_look(54, 26, "Cancel", RED, 0, 11));
  b.fix(O, 31, button_look(54, 26, "Cancel", RED, 1, 11));
  fixed_button(b, O, {16, 17, 18}, 110, 200, "Save\ngame", GOLD, 14);
  fixed_button(b, O, {19, 20, 21}, 110, 200, "Load\ngame", GOLD, 14);
  b.fix(O, 42, button_look(130, 30, "Quit", RED, 0, 12));
  b.fix(O, 43, button_look(130, 30, "Quit", RED, 1, 12));
  b.fix(O, 40, button_look(130, 30, "Volume", BLUE, 0, 12));
  b.fix(O, 41, button_look(130, 30, "Volume", BLUE, 1, 12));
  fixed_button(b, O, {57, 58, 59}, 130, 30, "Music", BLUE, 12);
  fixed_button(b, O, {64, 65, 66}, 28, 24, "i", TEAL, 13);
  // The quit panel.
  b.fix(O, 32, panel(300, 290, PAPER, 26, {{12, 8, "Leave this game?", 13, true, INK}}));
  // The first entry spells out std::pair so that the braced ones after it take its type. Its
  // number is an int, hence the casts. Each word uses i and i + 1, so the entries step by two: 34
  // and 35, 36 and 37, 38 and 39.
  for (const auto& [i, word] : {std::pair{34, "Restart this city"}, {36, "Start a new city"}, {38, "Quit the game"}}) {
    b.fix(O, std::size_t(i), button_look(250, 40, word, GOLD, 0, 13));
    b.fix(O, std::size_t(i) + 1, button_look(250, 40, word, GOLD, 1, 13));
  }
  // The volume panel: two tracks for the knobs, the mutes, the test.
  {
    Look v = panel(200, 400, PAPER, 26,
                   {{6, 8, "Effects", 11, true, INK}, {57, 8, "Music", 11, true, INK}});
    // The two tracks stand 51 apart, at x = 20 and 71, as do their headings at 6 and 57; move a
    // heading and its track together.
    v.insets.push_back({20, 34, 6, 290, "", WOOD});
    v.insets.push_back({71, 34, 6, 290, "", WOOD});
    b.fix(O, 33, v);
    b.fix(O, 44, button_look(32, 20, "", GOLD, 0));
    // Two mute buttons with interleaved indices: the lit look lies two after the plain one, 60
    // with 62 and 61 with 63, not next to it as in the other pairs.
    b.fix(O, 60, button_look(46, 24, "Mute", RED, 0, 10));
    b.fix(O, 62, button_look(46, 24, "Mute", RED, 1, 10));
    b.fix(O, 61, button_look(46, 24, "Mute", RED, 0, 10));
    b.fix(O, 63, button_look(46, 24, "Mute", RED, 1, 10));
    b.fix(O, 67, button_look(100, 24, "Test sound", BLUE, 0, 11));
    b.fix(O, 68, button_look(100, 24, "Test sound", BLUE, 1, 11));
  }
  // The music panel: the ambient switches, the play modes, the tracks.
  b.fix(O, 46, panel(360, 232, PAPER, 26, {{8, 30, "Tracks", 11, true, INK}}));
  for (const auto& [i, word] : {std::pair{53, "Ambient in game"}, {55, "Ambient in menus"}}) {
    b.fix(O, std::size_t(i), button_look(140, 22, word, TEAL, 0, 10));
    b.fix(O, std::size_t(i) + 1, button_look(140, 22, word, TEAL, 1, 10));
  }
  // These pairs fill 47 to 52, right up to the ambient switches at 53, so a fourth mode would not
  // fit here.
  for (const auto& [i, word] : {std::pair{47, "Shuffle"}, {49, "Play on"}, {51, "Repeat"}}) {
    b.fix(O, std::size_t(i), button_look(88, 24, word, GOLD, 0, 11));
    b.fix(O, std::size_t(i) + 1, button_look(88, 24, word, GOLD, 1, 11));
  }
}

}  // namespace

void other_pages(Build& b) {
  news(b);
  graphs(b);
  options(b);
  // The plain layouts' pictures (drawn only without the page records).
  b.fix(9, 0, clear(1, 1));
  b.fix(16, 31, button_look(24, 20, ">", GOLD, 0, 12));
  b.fix(16, 34, button_look(24, 20, "<", GOLD, 0, 12));
  b.fix(16, 55, button_look(24, 20, "<", GOLD, 0, 12));
}

}  // namespace synth::org_design
