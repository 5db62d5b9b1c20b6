/*
 * Checks how strong reds are turned to a gang slot's hue, first for single RGB values, then for
 * whole palettes and inks, and last how the slot is picked from the world's gang data. Slots 4 to
 * 7 recolour; the slots tested on either side leave colours alone. The palette and ink tests lean
 * on the results of recolour_rgb, so a change to that rule shows in several tests. The closing
 * test passes thousands of results through a temporary file to a Python script that judges them.
 */
#include "game/gfx/gang_colour.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "sim/world/world.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace game::gfx::gang_colour {
namespace {

TEST(RecolourRgb, TurnsStrongRedsToTheSlotsHue) {
  struct Case {
    std::uint32_t in;
    std::uint8_t slot;
    std::uint32_t out;
  };
  for (Case c : {Case{0xFF0000, 4, 0xB200FF}, {0xFF0000, 5, 0xFF4D00}, {0xFF0000, 6, 0x00EEFF}, {0xFF0000, 7, 0xFFFFFF},
                 {0x800000, 4, 0x5A0080},
                 {0x1E0000, 4, 0x1E0000}, {0x1E0000, 7, 0x1E0000},  // too dark
                 {0xFFC0C0, 5, 0xFFC0C0}, {0xFFC0C0, 7, 0xFFC0C0},  // too pale
                 {0xFF4000, 4, 0xFF4000}, {0xFF5500, 6, 0xFF5500},  // hue above 15 degrees
                 {0xFF0000, 0, 0xFF0000}, {0xFF0000, 3, 0xFF0000}, {0xFF0000, 8, 0xFF0000}, {0x00FF00, 4, 0x00FF00}}) {
    EXPECT_EQ(recolour_rgb(c.in, c.slot), c.out) << std::hex << c.in << " slot " << int(c.slot);
  }
  // The red range wraps round 0 degrees, so one colour is tried just inside it on each side. Green
  // 0x3F gives 60 * 63 / 255 = 14.8 degrees, where 0x40 above gives 15.06 and stays unchanged.
  EXPECT_NE(recolour_rgb(0xFF3F00, 4), 0xFF3F00u);  // hue about 14.8 degrees
  EXPECT_NE(recolour_rgb(0xFF0010, 5), 0xFF0010u);  // hue about 356 degrees
  EXPECT_EQ(recolour_rgb(0x800000, 7), 0xA6A6A6u);  // l = 0.502 * 0.8 + 0.25
}

TEST(Palette, CopiesOnlyForRecolouredSlots) {
  Colours t{};
  // Pure reds of rising brightness, so the table holds entries too dark to change as well as ones
  // that do.
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint32_t>(i) << 16;
  const Palette same = palette(t, 2);
  // Without recolouring the palette refers to the caller's table, which must therefore outlive it.
  EXPECT_EQ(&same.get(), &t);
  const Palette fan = palette(t, 5);
  EXPECT_NE(&fan.get(), &t);
  EXPECT_EQ(fan.get()[0], t[0]);
  for (std::size_t i = 1; i < t.size(); ++i) EXPECT_EQ(fan.get()[i], recolour_rgb(t[i], 5));
  Palette moved = fan;
  EXPECT_EQ(moved.get(), fan.get());
}

TEST(Inks, BaseInksFallbacksAndNearestIndex) {
  Colours t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 0x010101u * static_cast<std::uint32_t>(i);
  // Full red as slot 0's base ink: slot 4 recolours it to 0xB200FF, and the index is then searched
  // for in the table.
  t[188] = 0xFF0000;
  t[40] = 0xB000FF;  // near slot 4's purple
  t[41] = 0xB000FF;  // as near: the lower index wins
  t[0] = 0xB200FF;   // entry 0 is never chosen
  EXPECT_EQ(ink_index(t, BASE_INKS, 0), 188);
  EXPECT_EQ(ink_index(t, BASE_INKS, 3), 209);
  EXPECT_EQ(ink_index(t, BASE_INKS, 8), std::nullopt);
  EXPECT_EQ(ink_rgb(t, BASE_INKS, 4), 0xB200FFu);
  EXPECT_EQ(ink_index(t, BASE_INKS, 4), 40);
  EXPECT_EQ(ink_rgb(t, BASE_INKS, 7), 0xFFFFFFu);
  EXPECT_EQ(ink_index(t, BASE_INKS, 7), 255);
  EXPECT_EQ(ink_rgb(t, BASE_INKS, 9), 0u);
  t[188] = 0x00FF00;  // a base ink that does not recolour
  // The fallbacks start at slot 4, so slot 6 takes entry 6 - 4 = 2.
  EXPECT_EQ(ink_rgb(t, BASE_INKS, 6), FALLBACK_INKS[2]);
  EXPECT_EQ(ink_rgb(t, BASE_INKS, 1), t[8]);
  EXPECT_EQ(source(6), 0);
  EXPECT_EQ(source(3), 3);
  EXPECT_TRUE(remapped(7));
  EXPECT_FALSE(remapped(8));
}

TEST(Slot, ColourByteMaskedByTheWorldsGangWidth) {
  sim::world::World w;
  // The gang number is masked as well: with four gangs, gang 5 reads entry 5 & 3 = 1, and its byte
  // 6 & 3 gives slot 2.
  w.gang_colours = {5, 6, 2, 7, 4, 1, 3, 0};
  struct Case {
    std::size_t slots;
    std::uint8_t gang, slot;
  };
  // Four gangs: the gang number and the byte masked with 3.
  // Eight gangs: masked with 7. Two or three gangs: a width of their own, masked with 7.
  for (Case c : {Case{4, 0, 1}, {4, 5, 2}, {4, 7, 3}, {1, 0, 1}, {8, 0, 5}, {8, 4, 4}, {8, 13, 1}, {5, 3, 7},
                 {2, 1, 6}, {3, 6, 2}}) {
    w.gang_slots.assign(c.slots, {});
    EXPECT_EQ(slot(w, c.gang), c.slot) << c.slots << " slots, gang " << int(c.gang);
  }
}

TEST(RecolourRgb, AgreesWithAnIndependentSinglePrecisionReference) {
  const std::string py = test_support::python_with("numpy, colorsys");
  if (py.empty()) GTEST_SKIP() << "python3 with numpy is not installed (Debian package python3-numpy)";
  test_support::TempDir dir;
  const auto cases = dir / "cases.txt";
  {
    // The inner block closes the stream, so the file is complete before Python reads it.
    std::ofstream out(cases);
    std::uint32_t seed = 12345;
    for (int n = 0; n < 6000; ++n) {
      seed = seed * 1103515245u + 12345u;
      std::uint32_t c = (seed >> 4) & 0xFFFFFF;
      // Keeps red and cuts green and blue to at most 0x3F, since evenly spread colours would
      // seldom meet the red rule.
      if (n % 3 == 0) c = (c & 0xFF0000) | ((c >> 8) & 0x3F) << 8 | (c & 0x3F);  // mostly reds
      for (std::uint8_t slot = 4; slot <= 7; ++slot) out << c << ' ' << int(slot) << ' ' << recolour_rgb(c, slot) << '\n';
    }
  }
  const std::string cmd = py + " " + TOLVANE_SOURCE_DIR "/tests/game/gfx/gang_colour_ref.py " + cases.string() + " 2>&1";
  const auto [status, out] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("ok ", 0), 0u) << out;
}

}  // namespace
}  // namespace game::gfx::gang_colour
