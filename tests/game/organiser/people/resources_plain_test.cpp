#include "game/organiser/people/resources_plain.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/organiser/people/resources.hpp"
#include "game/organiser/people/trades.hpp"
#include "res_fx.hpp"

namespace game::organiser::people {
namespace {

using res_fx::ObjId;
using res_fx::Res;
using K = Btn::Kind;
using res_fx::res;

const Hit* find(const Organiser& o, const Btn& b) {
  const auto it = std::find_if(o.buttons.begin(), o.buttons.end(), [&](const Hit& h) { return h.btn == b; });
  return it == o.buttons.end() ? nullptr : &*it;
}

void draw(Res& t) {
  t.o.buttons.clear();
  resources(t.o, t.f, t.art, t.s);
}

TEST(ResourcesPlain, NoHolderShowsOnlyTheNotice) {
  Res t(0, false);
  t.o.people.res_lists = true;
  draw(t);
  EXPECT_TRUE(t.o.buttons.empty());
  EXPECT_FALSE(plain_top(t.o, t.f, t.art, t.s));
}

// Without the mode buttons that set the lists flag (no art, or the art
// without the top records) the lists are shown all the same.
TEST(ResourcesPlain, ListsShownWithoutTheModeButtons) {
  for (const bool with_art : {false, true}) {
    SCOPED_TRACE(with_art);
    Res t(1);
    if (with_art) t.org_art = &people_fx::art800();
    ASSERT_FALSE(t.o.people.res_lists);
    draw(t);
    EXPECT_TRUE(find(t.o, res(ResKind::WeaponIn, 0)));
    EXPECT_TRUE(find(t.o, res(ResKind::VehicleIn, 0)));
    EXPECT_TRUE(find(t.o, Btn::of(K::Market, 1)));
  }
  // With the records only the mode buttons open them.
  Res t(1);
  t.with_art();
  draw(t);
  EXPECT_FALSE(find(t.o, res(ResKind::WeaponIn, 0)));
  EXPECT_FALSE(find(t.o, Btn::of(K::Market, 1)));
}

TEST(ResourcesPlain, HolderRowWrapsAndTheListsFollowTheLastLine) {
  Res t(8);
  t.o.page_box[2] = 30;  // a narrow column: a few buttons a line
  const auto& pb = t.o.page_box;
  const std::optional<std::int32_t> y = plain_top(t.o, t.f, t.art, t.s);
  ASSERT_TRUE(y);
  std::vector<std::int32_t> rows;
  for (const Hit& h : t.o.buttons) {
    ASSERT_EQ(h.btn.kind, K::Holder);
    EXPECT_LE(h.x + h.w, pb[0] + 2 * pb[2] + 8);
    if (rows.empty() || rows.back() != h.y) rows.push_back(h.y);
  }
  EXPECT_EQ(t.o.buttons.size(), 10u);
  ASSERT_GT(rows.size(), 1u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], pb[1] + 22 * static_cast<std::int32_t>(i));
  EXPECT_EQ(*y, rows.back());
}

TEST(ResourcesPlain, TextLayoutRowsAndButtons) {
  Res t(1);
  t.o.people.res_lists = true;
  draw(t);
  const auto& pb = t.o.page_box;
  const Hit* first = find(t.o, Btn::holder(t.lts[0]));
  ASSERT_TRUE(first);
  const std::int32_t row0 = first->y + 46 - 3;
  for (std::int64_t k = 0; k < 6; ++k) {
    const Hit* in = find(t.o, res(ResKind::WeaponIn, k));
    const Hit* out = find(t.o, res(ResKind::WeaponOut, k));
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->x, pb[3]);
    EXPECT_EQ(out->x, pb[3] + 40);
    EXPECT_EQ(in->y, row0 + 22 * static_cast<std::int32_t>(k));
  }
  // The vehicle rows follow the sixth weapon row directly.
  for (std::int64_t k = 0; k < 3; ++k) {
    const Hit* in = find(t.o, res(ResKind::VehicleIn, k));
    ASSERT_TRUE(in && find(t.o, res(ResKind::VehicleOut, k)));
    EXPECT_EQ(in->y, row0 + 22 * static_cast<std::int32_t>(6 + k));
  }
  const Hit* ours = find(t.o, Btn::of(K::Market, 0));
  const Hit* market = find(t.o, Btn::of(K::Market, 1));
  ASSERT_TRUE(ours && market);
  EXPECT_EQ(ours->x, pb[3]);
  EXPECT_EQ(ours->y, pb[4] - 30);
  EXPECT_EQ(market->x, ours->x + ours->w + 6);
  // Vehicles only for the accountant.
  t.o.people.holder = t.acc;
  draw(t);
  EXPECT_FALSE(find(t.o, res(ResKind::WeaponIn, 0)));
  EXPECT_EQ(find(t.o, res(ResKind::VehicleIn, 0))->y, row0);
}

TEST(ResourcesPlain, ArtLayoutWithoutTopRecordsListsVehiclesTwice) {
  Res t(1);
  t.org_art = &people_fx::art800();  // the art, no layout records
  t.o.people.res_lists = true;
  draw(t);
  const auto [ox, oy] = t.o.origin;
  const auto& pb = t.o.page_box;
  const std::int32_t y = find(t.o, Btn::holder(t.lts[0]))->y;
  for (std::int64_t k = 0; k < 3; ++k) {
    const auto dk = static_cast<std::int32_t>(k);
    // Under the holder row, "Return" for the holder's vehicles...
    const Hit* back = find(t.o, res(ResKind::VehicleOut, k));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, pb[0] + 120);
    EXPECT_EQ(back->y, y + 45 + 22 * dk);
    // ... and "Give" in the right column.
    const Hit* give = find(t.o, res(ResKind::VehicleIn, k));
    ASSERT_TRUE(give);
    EXPECT_EQ(give->x, ox + 640);
    EXPECT_EQ(give->y, oy + 436 + 26 * dk - 3);
  }
  for (std::int64_t k = 0; k < 6; ++k) {
    EXPECT_TRUE(find(t.o, res(ResKind::WeaponOut, k)));
    EXPECT_TRUE(find(t.o, res(ResKind::WeaponIn, k)));
  }
  EXPECT_EQ(find(t.o, Btn::of(K::Market, 0))->x, ox + 470);
  // No trade panel here: an "Out" on the market side sells at once.
  t.weapons(t.lts[0], 4, 2, 0);
  t.o.people.market = true;
  draw(t);
  EXPECT_FALSE(find(t.o, res(ResKind::Accept)));
  const Btn out = res(ResKind::WeaponOut, 4);
  res_act(t.o, t.s, out.a, out.b);
  EXPECT_EQ(t.o.status, "Pistol sold.");
  EXPECT_FALSE(t.o.market_pick);
}

}  // namespace
}  // namespace game::organiser::people
