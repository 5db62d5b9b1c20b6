/*
 * Loads the clipboard's record tables from a test executable image and checks their sizes, one
 * record's 640 twin and the list of addresses. It then damages one record at a time and expects
 * the load to fail as a whole, never to give a partly filled table.
 */
#include "game/organiser/base/orders/clipboard_records.hpp"

#include <gtest/gtest.h>

#include "support/org_exe.hpp"

namespace game::organiser::orders {
namespace {

using test_support::org_exe;
using test_support::with_hole;

TEST(ClipRecs, PresentInTheExecutableWithTheirTwins) {
  const synth::PeImage img = org_exe();
  const auto r = Recs::load(img.bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sub_strips(0).size(), 8u);
  EXPECT_EQ(r->sub_strips(1).size(), 7u);
  EXPECT_TRUE(r->sub_strips(2).empty());
  EXPECT_EQ(r->sub_strips(3).size(), 7u);
  EXPECT_EQ(r->typed_limit(), std::max<std::size_t>(r->search_box.r800.w, 1));
  // Row boxes lie 20 bytes apart, so row 10 starts 200 bytes after the first; subtracting 0x4CF0
  // leads to its 640 twin.
  const auto lo = org_art::pe_slice(img.bytes, RECS_BASE + 0x202 + 20 * 10 - 0x4CF0, org_rec::WINDOW);
  ASSERT_TRUE(lo);
  EXPECT_EQ(r->row_boxes[10].r640, *org_rec::TextRec::parse(*lo));
  EXPECT_TRUE(AccRecs::load(img.bytes));
  EXPECT_TRUE(load_btn_81a(img.bytes));
  const auto addrs = Recs::addresses();
  EXPECT_EQ(addrs.size(), 3 + 4 + 22 + 3 + 34u);
  EXPECT_EQ(addrs.back(), RECS_BASE + 0x1F6);
}

TEST(ClipRecs, AnyRecordMissingMakesTheTableAbsent) {
  const synth::PeImage img = org_exe();
  // Each record at its 800 address and at its 640 twin.
  const auto addrs = Recs::addresses();
  // The 66 addresses are each tried twice, which makes 132 damaged images.
  for (std::size_t i = 0; i < addrs.size(); ++i) {
    EXPECT_FALSE(Recs::load(with_hole(img, addrs[i]).bytes)) << std::hex << addrs[i];
    EXPECT_FALSE(Recs::load(with_hole(img, addrs[i] - org_rec::TWIN).bytes)) << std::hex << addrs[i];
  }
  for (const std::uint32_t off : {0x1C2u, 0x1D0u, 0x1DEu, 0x1EEu})
    EXPECT_FALSE(AccRecs::load(with_hole(img, ACC_RECS_BASE + off).bytes)) << std::hex << off;
  EXPECT_FALSE(load_btn_81a(with_hole(img, BTN_81A).bytes));
  // An empty image must give an absent table as well.
  EXPECT_FALSE(Recs::load({}));
}

}  // namespace
}  // namespace game::organiser::orders
