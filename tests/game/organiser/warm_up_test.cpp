#include "game/organiser/warm_up.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/organiser.hpp"
#include "support/org_install.hpp"

namespace game::organiser {
namespace {

// Every table the warm-up filled is the one a direct load of the process's
// executable gives (both absent when there is none).
bool same_as_direct_loads() {
  const auto bytes = org_art::exe::bytes();
  auto same = [&](const auto* held, const auto& loaded) { return held ? loaded && *held == *loaded : !loaded; };
  if (!bytes) return !org_rec::common() && !org_rec::lt_card() && !org_rec::recruit_page();
  return same(org_rec::common(), org_rec::Common::load(*bytes)) &&
         same(org_rec::lt_card(), org_rec::LtCard::load(*bytes)) &&
         same(org_rec::lt_tabs(), org_rec::LtTabs::load(*bytes)) &&
         same(org_rec::recruit_page(), org_rec::RecruitPage::load(*bytes)) &&
         same(orders::card_recs(), orders::JobRecs::load(*bytes, false)) &&
         same(orders::spread_recs(), orders::JobRecs::load(*bytes, true)) &&
         same(money::biz_recs(), money::BizRecs::load(*bytes));
}

TEST(OrganiserWarmUp, TablesEqualDirectLoads) {
  warm_up();
  EXPECT_TRUE(same_as_direct_loads());
}

TEST(OrganiserWarmUp, RacesTheFirstFrameAndTheProcessEndsWhileItRuns) {
  // A process of its own, so that the tables start unfilled there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = false;
        {
          const test_support::OrgInstall inst;
          org_art::init(inst.game);
          start_warm_up();
          start_warm_up();  // still one thread
          const Organiser o = Organiser::make();
          ok = org_rec::common() != nullptr && same_as_direct_loads() && o.page == Page::Lieutenants;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game::organiser
