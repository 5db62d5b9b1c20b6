// The orders and reports panels through the real program's picture mode on
// the synthetic street city, each reached by a play script of clicks (one
// script a screen size, tests/data/organiser/orders and .../reports), against
// the committed pictures pixel for pixel. TOLVANE_REMAKE_GOLDEN=1 writes them
// anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

struct Street : test_support::SavedCity {
  Street() : SavedCity("street-40x32.sav", test_support::CityExt::Records) {}
};

struct Shot {
  const char* area;
  const char* name;
};

// Each script clicks its way to the panel and checks with "expect" that the
// panel's buttons are there; its last frame is the picture.
void check_shots(std::initializer_list<Shot> shots) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Street c;
  for (const Shot& s : shots)
    for (const char* res : {"800", "640"})
      test_support::check_scripted(c, test_support::golden::area(s.area), std::string(s.name) + "_" + res, res);
}

// The first lieutenant's viewed order; a go-to card opened from the orders
// buttons on the plan panel, and with its tile picked on the rooftop form.
TEST(OrdersPictures, JobCardsNewAndViewed) {
  check_shots({{"organiser/orders", "viewed_card"}, {"organiser/orders", "card_plan"}, {"organiser/orders", "go_to_card"}});
}

// Without the organiser's art the lieutenants page falls back to its plain
// layout, where "Orders..." opens the orders panel: the lieutenant's orders
// with their Cancel buttons and the new-order form. Only at 640 x 480: at
// 800 x 600 the plain squad column's rows run into the panel.
TEST(OrdersPictures, OrdersPanelInThePlainLayout) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Street c;
  for (const char* res : {"800", "640"}) fs::remove(c.game / "Graphics/Interface" / res / "Newspaper.bmp");
  test_support::check_scripted(c, test_support::golden::area("organiser/orders"), "orders_form_640", "640");
}

// The maps page with the plan, and with the rooftop form enlarged from the
// lieutenants page.
TEST(ReportsPictures, MapsPageWithThePlanAndTheRooftop) {
  check_shots({{"organiser/reports", "maps_plan"}, {"organiser/reports", "maps_roof"}});
}

// The reports panel after one played week of the street city.
TEST(ReportsPictures, ReportsPanelAfterAWeek) { check_shots({{"organiser/reports", "reports_panel"}}); }

}  // namespace
