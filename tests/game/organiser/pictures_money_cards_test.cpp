// The money pages' cards and the lawyer's report tabs through the real
// program's picture mode on the staff city: the accountant's audit card
// over the clipboard; the lawyer's tabs and the official card on the staff
// city with the lawyer page's extras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "money_pictures.hpp"

namespace {

using money_pictures::press;
using money_pictures::Press;

// A new audit card in orders mode with its target picked on the clipboard:
// the card is drawn after the clipboard, so its pieces that fall on the
// board (the closing picture, the first option) lie over it.
TEST(OrganiserMoneyCardPictures, StaffAuditCard) {
  NEED_PIL();
  struct Size {
    const char* res;
    Press orders, audit, target;
  };
  const Size sizes[] = {
      {"800", {"188,190", "80x20 Clip(11, 0)"}, {"124,214", "120x20 Acc(5, 0)"}, {"202,394", "245x16 Clip(7, 0)"}},
      {"640", {"149,152", "80x20 Clip(11, 0)"}, {"99,171", "120x20 Acc(5, 0)"}, {"142,314", "196x13 Clip(7, 0)"}}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string r = z.res;
    money_pictures::staff_script("organiser accountant\n" + press(z.orders) + press(z.audit) + press(z.target) +
                                     "print buttons\nexpect Acc(9, 0)\npng audit_card_" + r + ".png\n",
                                 z.res, {"audit_card_" + r});
  }
}

// The lawyer's report tabs that the extras make live (the crimes of last
// week's report with their places on the map, which the most wanted's tab
// leaves shown as it closes; the election race, the legal list, the
// squealers and the payroll on the clipboard), then the official card of
// the paid judge, opened from the payroll list (a row's second press acts
// on it).
TEST(OrganiserMoneyCardPictures, StaffLawyerTabsAndOfficialCard) {
  NEED_PIL();
  struct Size {
    const char* res;
    Press wanted, crimes, election, legal, squealers, close, payroll, row;
  };
  const Size sizes[] = {{"800",
                         {"90,214", "53x20 Law(2, 0)"},
                         {"200,214", "53x20 Law(2, 2)"},
                         {"255,214", "53x20 Law(2, 3)"},
                         {"310,214", "53x20 Law(2, 4)"},
                         {"145,214", "53x20 Law(2, 1)"},
                         {"356,328", "60x20 Clip(4, 0)"},
                         {"365,214", "53x20 Law(2, 5)"},
                         {"202,394", "245x16 Clip(7, 0)"}},
                        {"640",
                         {"72,171", "53x20 Law(2, 0)"},
                         {"160,171", "53x20 Law(2, 2)"},
                         {"204,171", "53x20 Law(2, 3)"},
                         {"248,171", "53x20 Law(2, 4)"},
                         {"116,171", "53x20 Law(2, 1)"},
                         {"284,261", "60x20 Clip(4, 0)"},
                         {"292,171", "53x20 Law(2, 5)"},
                         {"142,314", "196x13 Clip(7, 0)"}}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string r = std::string("_") + z.res + ".png\n";
    const std::string body =
        "organiser lawyer\n" + press(z.wanted) + press(z.crimes) + "png lawyer_crimes" + r + press(z.election) + "png lawyer_election" + r + press(z.legal) + "png lawyer_legal" + r +
            press(z.squealers) + "png lawyer_squealers" + r + press(z.close) + press(z.payroll) + "png lawyer_payroll" +
            r + press(z.row) + press(z.row) + "print buttons\nexpect Acc(13, 0)\npng official_card" + r;
    std::vector<std::string> names;
    for (const char* n : {"lawyer_crimes", "lawyer_election", "lawyer_legal", "lawyer_squealers", "lawyer_payroll", "official_card"})
      names.push_back(std::string(n) + "_" + z.res);
    money_pictures::staff_script(body, z.res, names, true);
  }
}

}  // namespace
