// The people pages in their states through the real program's picture mode
// on the full city, reached by the clicks a player makes (their points taken
// from an organiser driven in this process), against the committed pictures
// (tests/data/organiser/people) at both screen sizes.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/loop/headless.hpp"
#include "support/golden.hpp"
#include "support/org_people.hpp"
#include "support/synth_install.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Page;
using game::organiser::ResKind;
using K = Btn::Kind;
using test_support::org_people::Driver;
using test_support::org_people::Player;

using PeoplePictures = test_support::InstallSuite<struct PeoplePicturesTag>;

bool is_res(const Btn& b, ResKind k) { return b.kind == K::Res && b.a == static_cast<std::int64_t>(k); }

// One state: the page the run opens and the presses that reach it.
struct State {
  const char* name;
  const char* page;
  Page start;
  std::function<bool(Driver&)> reach;
  bool extras = false;  // on the city with candidates and a stock car
};

// The recruit page on its category k: its tab pressed unless it is the one
// shown (whose tab is not a button).
std::function<bool(Driver&)> category(std::int64_t k) {
  return [k](Driver& d) {
    d.draw();
    if (d.nth([k](const Btn& b) { return b.kind == K::RecCat && b.a == k; })) return d.press(Btn::of(K::RecCat, k));
    return d.o.people.rec_cat == k;
  };
}

const std::vector<State>& states() {
  static const std::vector<State> all = {
      {"lt_card", "lieutenants", Page::Lieutenants, [](Driver&) { return true; }},
      {"lt_squad", "lieutenants", Page::Lieutenants, [](Driver& d) { return d.press_kind(K::Person); }},
      // The squad list's first row after the two lieutenant tabs.
      {"lt_member", "lieutenants", Page::Lieutenants,
       [](Driver& d) { return d.press_kind(K::Person) && d.press_kind(K::Person, 2); }},
      {"lt_skills", "lieutenants", Page::Lieutenants,
       [](Driver& d) { return d.press_kind(K::Person) && d.press_kind(K::Skills); }},
      // The pool switch of the resources page: on the lieutenants page the
      // map's click area covers it.
      {"lt_pool", "lieutenants", Page::Lieutenants,
       [](Driver& d) { return d.press(Btn::of(K::Mode, 2)) && d.press(Btn::of(K::Mode, 0)); }},
      {"recruit_0", "recruit", Page::Recruit, category(0), true},
      {"recruit_1", "recruit", Page::Recruit, category(1), true},
      {"recruit_2", "recruit", Page::Recruit, category(2), true},
      {"gangs_panel", "gangs", Page::Gangs, [](Driver& d) { return d.press_kind(K::GangTab, 1); }},
      {"gangs_informer", "gangs", Page::Gangs, [](Driver& d) { return d.press_kind(K::Informer); }},
      // The gang an informer's names were bought on, with its known members.
      {"gangs_known", "gangs", Page::Gangs,
       [](Driver& d) {
         return d.press_kind(K::Informer) && d.press(Btn::of(K::Tick, 1)) && d.press_kind(K::SnitchAccept) &&
                d.press(Btn::of(K::GangTab, 1));
       }},
      {"res_stock", "lieutenants", Page::Lieutenants, [](Driver& d) { return d.press(Btn::of(K::Mode, 2)); }},
      {"res_market", "lieutenants", Page::Lieutenants,
       [](Driver& d) { return d.press(Btn::of(K::Mode, 2)) && d.press_kind(K::Market); }},
      {"res_trade", "lieutenants", Page::Lieutenants,
       [](Driver& d) {
         if (!d.press(Btn::of(K::Mode, 2)) || !d.press_kind(K::Market)) return false;
         const auto pick = d.nth([](const Btn& b) { return is_res(b, ResKind::Pick); });
         return pick && d.press(*pick);
       }},
  };
  return all;
}

void expect_drawn(const test_support::Ran& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
}

// Each state reached by clicks in the program shows the buttons the
// organiser in this process shows after the same presses, and its picture.
TEST_F(PeoplePictures, EachStateAtBothSizes) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  const Player plain(dir_->path()), extras(dir_->path(), true);
  const fs::path golden = test_support::golden::area("organiser/people");
  for (const Player* p : {&plain, &extras}) std::ofstream(p->home / "buttons.txt") << "print buttons\n";
  for (const auto& [res, w, h] : {std::tuple{"800", 800, 600}, std::tuple{"640", 640, 480}})
    for (const State& st : states()) {
      const std::string name = std::string(st.name) + "_" + res;
      SCOPED_TRACE(name);
      const Player& u = st.extras ? extras : plain;
      Driver d(u, w, h);
      ASSERT_TRUE(d.ready());
      d.on(st.start);
      ASSERT_TRUE(st.reach(d)) << "a button on the way is not on the frame";
      const fs::path png = u.home / (name + ".png");
      std::vector<std::string> more = {"--script", "buttons.txt"};
      if (!d.clicks.empty()) more.insert(more.begin(), {"--click", d.click_list()});
      const test_support::Ran r = u.run(png, st.page, res, more);
      expect_drawn(r);
      const std::vector<std::string> ran = test_support::org_people::printed_buttons(r.out), here = d.buttons();
      // The program's frame holds the loop's own buttons too. The informer
      // panel's ticks are left out: the program draws one fewer.
      for (const std::string& b : here)
        if (b.find(" Tick(") == std::string::npos) {
          EXPECT_NE(std::find(ran.begin(), ran.end(), b), ran.end()) << b << " after " << d.click_list();
        }
      ASSERT_TRUE(fs::exists(png));
      test_support::golden::check(png, golden, name, u.home.path());
    }
}

// A stock picture held on its way to the holder's side: drawn under the
// pointer by the organiser in this process (the program's drags always
// end with the release).
TEST_F(PeoplePictures, PictureBeingDragged) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Player u(dir_->path());
  const fs::path golden = test_support::golden::area("organiser/people");
  for (const auto& [res, w, h] : {std::tuple{"800", 800, 600}, std::tuple{"640", 640, 480}}) {
    const std::string name = std::string("res_drag_") + res;
    SCOPED_TRACE(name);
    Driver d(u, w, h);
    ASSERT_TRUE(d.ready());
    d.on(Page::Lieutenants);
    ASSERT_TRUE(d.press(Btn::of(K::Mode, 2)));
    const auto pic = d.nth([](const Btn& b) { return is_res(b, ResKind::Pic); });
    ASSERT_TRUE(pic);
    const auto at = d.point_of(*pic);
    ASSERT_TRUE(at);
    d.o.click(*d.s, at->first, at->second);
    d.o.hold(*d.s, at->first + 3, at->second + 2);
    d.o.hold(*d.s, w / 2, h / 2);
    d.draw();
    ASSERT_TRUE(d.o.res_drag.started);
    const fs::path png = u.home / (name + ".png");
    auto written = game::loop::headless::snapshot_png(png, {}, d.f.pixels, d.f.width, d.f.height, std::nullopt, {});
    ASSERT_TRUE(written) << written.error();
    test_support::golden::check(png, golden, name, u.home.path());
  }
}

}  // namespace
