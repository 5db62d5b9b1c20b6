/*
 * Checks that the record sets are read once and then kept, whether found or not. Counted gives a
 * Holders object fixed bytes and counts its requests; one full pass over the sets makes 14 of
 * them. The last test runs the process-wide holders, which take their bytes from the folder given
 * to org_art::init, in child processes.
 */
#include "game/org_rec/holders.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/org_exe.hpp"
#include "support/synth_install.hpp"

namespace game::org_rec {
namespace {

using test_support::org_exe;
using test_support::shared;
using test_support::with_hole;

// Holders over fixed bytes that count how often they are asked.
struct Counted {
  org_art::ExeBytes bytes;
  std::chrono::milliseconds delay{0};
  std::atomic<int> asked{0};
  // The lambda keeps the address of this Counted, so the object has to stay where it was made.
  Holders h{[this] {
    ++asked;
    std::this_thread::sleep_for(delay);
    return bytes;
  }};
};

TEST(Holders, NoExecutableMeansEverySetAbsentAndNoRetry) {
  Counted c;
  c.h.warm_up();
  EXPECT_EQ(c.asked, 14);
  // Being absent is remembered like a loaded set: two rounds over the same 14 getters leave the
  // count as it was.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(c.h.by_place(), nullptr);
    EXPECT_EQ(c.h.lt_card(), nullptr);
    EXPECT_EQ(c.h.lt_hood(), nullptr);
    EXPECT_EQ(c.h.lt_tabs(), nullptr);
    EXPECT_EQ(c.h.common(), nullptr);
    EXPECT_EQ(c.h.res_top(), nullptr);
    EXPECT_EQ(c.h.res_left(), nullptr);
    EXPECT_EQ(c.h.res_right(), nullptr);
    EXPECT_EQ(c.h.bld_pay_recs(), nullptr);
    EXPECT_EQ(c.h.diplomacy_page(), nullptr);
    EXPECT_EQ(c.h.recruit_page(), nullptr);
    EXPECT_EQ(c.h.hoodlist_page(), nullptr);
    EXPECT_EQ(c.h.accountant_card(), nullptr);
    EXPECT_EQ(c.h.lawyer_card(), nullptr);
  }
  EXPECT_EQ(c.asked, 14);
}

TEST(Holders, WarmUpFillsEverySetOnce) {
  Counted c;
  c.bytes = shared(org_exe());
  c.h.warm_up();
  EXPECT_EQ(c.asked, 14);
  EXPECT_TRUE(c.h.by_place() && c.h.lt_card() && c.h.lt_hood() && c.h.lt_tabs() && c.h.common() && c.h.res_top() &&
              c.h.res_left() && c.h.res_right() && c.h.bld_pay_recs() && c.h.diplomacy_page() && c.h.recruit_page() &&
              c.h.hoodlist_page() && c.h.accountant_card() && c.h.lawyer_card());
  c.h.warm_up();
  EXPECT_EQ(c.asked, 14);
  EXPECT_EQ(c.h.lt_hood()->card, *LtHoodCard::load(*c.bytes));
}

TEST(Holders, WarmUpAndTheUiThreadLoadEachSetOnce) {
  for (int run = 0; run < 3; ++run) {
    Counted c;
    c.bytes = shared(org_exe());
    // The delay keeps a load going long enough for the two threads to be likely to meet in it. Had
    // both loaded the card, the count would be 15.
    c.delay = std::chrono::milliseconds(2);
    const LtCard* from_ui = nullptr;
    std::thread warm([&] { c.h.warm_up(); });
    std::thread ui([&] { from_ui = c.h.lt_card(); });
    warm.join();
    ui.join();
    EXPECT_EQ(c.asked, 14);
    ASSERT_NE(from_ui, nullptr);
    EXPECT_EQ(from_ui, c.h.lt_card());
  }
}

TEST(Holders, ATripleIsPresentOnlyWhole) {
  Counted c;
  // The hole is in the 640 twin of one record. Two parts still load by themselves, but the holder
  // answers null for the whole set.
  c.bytes = shared(with_hole(org_exe(), 0x7AB0BE - 19696));  // the hood editor's cash digits
  EXPECT_EQ(c.h.lt_hood(), nullptr);
  EXPECT_TRUE(LtHoodCard::load(*c.bytes));
  EXPECT_TRUE(LtPayEd::load(*c.bytes, false));
  EXPECT_NE(c.h.lt_card(), nullptr);
}

TEST(Holders, StaffCardsAreDecidedApart) {
  Counted c;
  // Here the hole costs one card and not the other, since the two are separate sets.
  c.bytes = shared(with_hole(org_exe(), 0x7AD7CE - 19696));  // the accountant's name2
  EXPECT_EQ(c.h.accountant_card(), nullptr);
  ASSERT_NE(c.h.lawyer_card(), nullptr);
  EXPECT_EQ(c.h.lawyer_card()->actions.size(), 3u);
}

using ProcessHolders = test_support::InstallSuite<struct ProcessHoldersTag>;

TEST_F(ProcessHolders, FollowTheOrganisersGameFolder) {
  // In processes of their own: the holders are filled once per process,
  // so each child starts afresh rather than from a copy of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With no game folder chosen, warm_up has no executable to read and the holders stay empty.
  EXPECT_EXIT(
      {
        warm_up();
        const bool none = !lt_card() && !common() && !btn_at(0, 0, 0, 0) && !org_art::exe::bytes();
        std::exit(none ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        org_art::init(formats::GameDir::from_root(dir_->path()));
        warm_up();
        const Common* c = common();
        bool ok = c && lt_card() && hoodlist_page() && accountant_card() && bld_pay_recs();
        // A button found by its place gives the same pair as the record set.
        if (ok) {
          // The key is taken from the 800 record: file, first sprite, x and y. Comparing whole
          // pairs checks the 640 twin as well.
          const BtnRec& b = c->help_btn.r800;
          auto found = btn_at(b.file, b.sprites[0], b.x, b.y);
          ok = found && *found == c->help_btn;
          const GroupHead& g = c->page_group_b.h800;
          auto grp = group_at(g.file, g.bg, g.x, g.y);
          ok = ok && grp && *grp == c->page_group_b;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game::org_rec
