// The extended edition's business sheet, drawn in this process over the
// staff city with the edition's flag set, opened from the accountant's
// finance sheet, against the committed pictures (tests/data/organiser/money).
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/organiser/base/buttons.hpp"
#include "game/shell/edition.hpp"
#include "pages_run.hpp"
#include "platform/png.hpp"
#include "support/golden.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Page;

using BizSheetPicture = test_support::InstallSuite<struct BizSheetPictureTag>;

// The flag as the process had it, put back however the test ends.
struct FanEdition {
  bool was = game::shell::edition::RUNNING_FAN.exchange(true);
  ~FanEdition() { game::shell::edition::RUNNING_FAN.store(was); }
};

TEST_F(BizSheetPicture, StaffBusinessSheet) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  pages_run::User u(dir_->path(), "staff-40x32.sav");
  const FanEdition fan;
  for (const char* res : {"800", "640"}) {
    const bool small = res == std::string_view("640");
    const std::string name = std::string("business_sheet_") + res;
    SCOPED_TRACE(name);
    pages_run::InProcess in(u, small ? 640 : 800, small ? 480 : 600);
    ASSERT_TRUE(in.ready());
    ASSERT_TRUE(in.o.fan);
    in.o.page = Page::Accountant;
    in.draw();
    using game::organiser::bizsheet::BizBtn;
    ASSERT_TRUE(in.press(Btn::sub(Btn::Kind::Acc, game::organiser::accountant::AccBtn::Biz,
                                  static_cast<std::int64_t>(BizBtn::Open))));
    ASSERT_TRUE(in.o.money.tab_panel2);
    ASSERT_FALSE(in.o.money.biz.entries.empty());
    in.draw();
    const fs::path png = u.home / (name + ".png");
    const auto bytes = platform::png::encode(in.f.pixels, static_cast<std::uint32_t>(in.f.width),
                                             static_cast<std::uint32_t>(in.f.height));
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    test_support::golden::check(png, test_support::golden::area("organiser/money"), name, u.home.path());
  }
}

}  // namespace
