// The slot list's layout as the synthetic executable holds it: twelve rows
// whose click zones lie apart, top to bottom, each name beside its date, in
// both layouts.
#include <gtest/gtest.h>

#include "game/organiser/pages/options.hpp"
#include "game/organiser/pages/sound.hpp"
#include "support/org_exe.hpp"

namespace game::organiser::pages {
namespace {

bool apart(const gfx::Rect& a, const gfx::Rect& b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

TEST(SyntheticSlotLayout, TwelveRowsApartInBothLayouts) {
  const auto r = SlotRecs::load(test_support::org_exe().bytes);
  ASSERT_TRUE(r);
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "640" : "800");
    std::vector<gfx::Rect> zones;
    for (std::size_t i = 0; i < SLOTS; ++i) {
      const gfx::Rect name = slot_zone(small, r->names[i], 0, 0), date = slot_zone(small, r->dates[i], 0, 0);
      EXPECT_GT(name.w, 100) << i;
      EXPECT_GT(date.w, 40) << i;
      EXPECT_GE(name.h, 16) << i;
      EXPECT_LE(name.x + name.w, date.x) << i;
      EXPECT_EQ(name.y, date.y) << i;
      EXPECT_LE(date.x + date.w, 800) << i;
      EXPECT_LE(date.y + date.h, 600) << i;
      if (i > 0) {
        EXPECT_GE(name.y, zones[zones.size() - 2].y + zones[zones.size() - 2].h) << i;
      }
      zones.push_back(name);
      zones.push_back(date);
    }
    for (std::size_t a = 0; a < zones.size(); ++a)
      for (std::size_t b = a + 1; b < zones.size(); ++b) EXPECT_TRUE(apart(zones[a], zones[b])) << a << " " << b;
  }
  // The sound panels: two knobs side by side with a travel, four track rows.
  const auto s = Recs::load(test_support::org_exe().bytes);
  ASSERT_TRUE(s);
  EXPECT_GT(s->knob_travel[0], 0);
  EXPECT_GT(s->knob_travel[1], 0);
  EXPECT_LT(s->knobs[0].r800.x, s->knobs[1].r800.x);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GE(s->tracks[i].r800.y, s->tracks[i - 1].r800.y + s->tracks[i - 1].r800.h);
}

}  // namespace
}  // namespace game::organiser::pages
