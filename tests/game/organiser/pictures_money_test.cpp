// The accountant's, lieutenants' plain and diplomacy pictures of the
// organiser through the real program's picture mode on the synthetic
// installation, against the committed pictures (tests/data/organiser and
// its money folder), pixel for pixel. TOLVANE_REMAKE_GOLDEN=1 writes them
// anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "money_pictures.hpp"

namespace {

namespace fs = std::filesystem;

using money_pictures::City;
using money_pictures::expect_drawn;
using money_pictures::press;
using money_pictures::Press;

// Runs the page at both sizes and checks NAME_800 and NAME_640.
void both_sizes(const City& c, const char* area, const std::string& name, const std::string& page,
                const std::vector<std::string>& more = {}) {
  for (const char* res : {"800", "640"}) {
    const std::string full = name + "_" + res;
    SCOPED_TRACE(full);
    const fs::path png = c.home / (full + ".png");
    expect_drawn(c.picture(png, page, res, more));
    ASSERT_TRUE(fs::exists(png));
    test_support::golden::check(png, test_support::golden::area(area), full, c.home.path());
  }
}

// The accountant page of the full city opens on its finance sheet: nineteen
// lines in the sheet's records, none past the frame.
TEST(OrganiserMoneyPictures, AccountantPageOfTheFullCity) {
  NEED_PIL();
  City c("full-40x32.sav");
  both_sizes(c, "organiser", "accountant", "accountant");
}

// Without the organiser's art the lieutenants page falls back to its plain
// text layout: each column's lines stay inside their column.
TEST(OrganiserMoneyPictures, LieutenantsPlainLayout) {
  NEED_PIL();
  City c("full-40x32.sav");
  for (const char* res : {"800", "640"}) fs::remove(c.game / "Graphics/Interface" / res / "Newspaper.bmp");
  both_sizes(c, "organiser", "lieutenants_plain", "lieutenants");
}

using money_pictures::staff_script;

// The accountant page of the staff city: reports mode on the finance sheet
// (the page's entry), the map panel once the sheet is closed, orders mode.
TEST(OrganiserMoneyPictures, StaffAccountantPage) {
  NEED_PIL();
  struct Size {
    const char* res;
    Press close, orders;
  };
  const Size sizes[] = {{"800", {"733,527", "66x22 Acc(4, 0)"}, {"188,190", "80x20 Clip(11, 0)"}},
                        {"640", {"585,420", "65x21 Acc(4, 0)"}, {"149,152", "80x20 Clip(11, 0)"}}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string r = z.res;
    staff_script("organiser accountant\npng accountant_finance_" + r + ".png\n" + press(z.close) +
                     "png accountant_map_" + r + ".png\norganiser accountant\n" + press(z.orders) +
                     "png accountant_orders_" + r + ".png\n",
                 z.res, {"accountant_finance_" + r, "accountant_map_" + r, "accountant_orders_" + r});
  }
}

// The lawyer page of the staff city: its first report tab (the most
// wanted), and orders mode with a new job card of the first category.
TEST(OrganiserMoneyPictures, StaffLawyerPage) {
  NEED_PIL();
  struct Size {
    const char* res;
    Press tab, orders, category;
  };
  const Size sizes[] = {
      {"800", {"90,214", "53x20 Law(2, 0)"}, {"188,190", "80x20 Law(1, 0)"}, {"104,214", "80x20 Law(3, 0)"}},
      {"640", {"72,171", "53x20 Law(2, 0)"}, {"149,152", "80x20 Law(1, 0)"}, {"82,171", "80x20 Law(3, 0)"}}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string r = z.res;
    staff_script("organiser lawyer\npng lawyer_" + r + ".png\n" + press(z.tab) + "png lawyer_wanted_" + r +
                     ".png\norganiser lawyer\n" + press(z.orders) + "png lawyer_orders_" + r + ".png\n" +
                     press(z.category) + "png lawyer_card_" + r + ".png\n",
                 z.res, {"lawyer_" + r, "lawyer_wanted_" + r, "lawyer_orders_" + r, "lawyer_card_" + r});
  }
}

// Without the organiser's art the accountant and lawyer pages of the staff
// city fall back to their plain text layouts.
TEST(OrganiserMoneyPictures, StaffPlainLayouts) {
  NEED_PIL();
  City c("staff-40x32.sav");
  for (const char* res : {"800", "640"}) fs::remove(c.game / "Graphics/Interface" / res / "Newspaper.bmp");
  for (const char* page : {"accountant", "lawyer"}) both_sizes(c, "organiser/money", std::string(page) + "_plain", page);
}

}  // namespace
