// The money pages' cards through the real program's picture mode on the
// staff city: the accountant's audit card over the clipboard.
#include <gtest/gtest.h>

#include <string>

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
      {"800", {"36,85", "14x3 Clip(11, 0)"}, {"62,514", "10x6 Acc(5, 0)"}, {"171,258", "251x16 Clip(7, 0)"}},
      {"640", {"28,68", "15x4 Clip(11, 0)"}, {"51,412", "11x6 Acc(5, 0)"}, {"116,202", "201x13 Clip(7, 0)"}}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string r = z.res;
    money_pictures::staff_script("organiser accountant\n" + press(z.orders) + press(z.audit) + press(z.target) +
                                     "print buttons\nexpect Acc(9, 0)\npng audit_card_" + r + ".png\n",
                                 z.res, {"audit_card_" + r});
  }
}

}  // namespace
