// The people pages' click script through the real program on the full
// city: roster and market actions clicked at the points an organiser in
// this process draws them, the game saved into a slot of the options page,
// and the slot's roster against the same actions done in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/organiser/base/pages/buttons.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/save_out.hpp"
#include "support/org_people.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Page;
using game::organiser::ResKind;
using game::organiser::pages::OptPanel;
using game::organiser::pages::PgBtn;
using K = Btn::Kind;
using test_support::Ran;
using test_support::org_people::Driver;
using test_support::org_people::Player;
using test_support::org_people::Point;

using PeopleScript = test_support::InstallSuite<struct PeopleScriptTag>;

bool is_res(const Btn& b, ResKind k) { return b.kind == K::Res && b.a == static_cast<std::int64_t>(k); }

// The roster lines of `week_report FILE --roster`.
std::string roster(const fs::path& file) {
  const fs::path out = file.string() + ".roster";
  const std::string cmd = std::string(TOLVANE_BINARY_DIR) + "/tools/week_report '" + file.string() +
                          "' --roster 2>&1 | grep -v '^env: ' > '" + out.string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(out);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The game ids of every person of every group that the player's gang
// (slot 0) knows.
std::vector<std::uint32_t> known_hoods(const sim::world::World& w) {
  std::vector<std::uint32_t> out;
  for (std::uint8_t group = 0; group <= 8; ++group)
    for (const auto& [key, id] : game::organiser::people::gangs_keys(w, group, 0, 0)) {
      const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
      out.push_back(a ? a->game_id : 0);
    }
  return out;
}

// A pool hood's portrait on the pool view: the first of the pool list.
std::optional<Point> pool_hood(const Driver& d) {
  for (const auto& z : d.o.people_zones)
    if (z.kind == 1) return Point{z.x + z.w / 2, z.y + z.h / 2};
  return std::nullopt;
}

template <class Z>
bool inside(const Z& z, Point p) {
  return p.first >= z.x && p.first < z.x + z.w && p.second >= z.y && p.second < z.y + z.h;
}

// A point of the lieutenant's side of the drop zones (between the first two
// columns) on no button, tab or portrait and outside the pool's group.
std::optional<Point> lieutenant_side(const Driver& d) {
  const auto cols = game::organiser::people::zones();
  if (!cols || (*cols)[0] + 1 >= (*cols)[1]) return std::nullopt;
  const std::int32_t x = d.o.origin.first + ((*cols)[0] + (*cols)[1]) / 2;
  // From the middle of the frame down, then from the top.
  for (std::int32_t k = 0; k < d.f.height; ++k) {
    const std::int32_t y = (d.f.height / 2 + k) % d.f.height;
    const Point p{x, y};
    const bool taken = d.o.hit(x, y) || std::ranges::any_of(d.o.tab_zones, [&](const auto& z) { return inside(z, p); }) ||
                       (!d.o.group_zones.empty() && inside(d.o.group_zones.front(), p)) ||
                       std::ranges::any_of(d.o.people_zones, [&](const auto& z) { return inside(z, p); });
    if (!taken) return p;
  }
  return std::nullopt;
}

// The people pages' actions as a player clicks them, on the full city with
// candidates and a stock car: a hood candidate hired into the first
// lieutenant's team, a pool hood dragged onto an empty lieutenant tab and
// promoted (its question answered), another pool hood dragged into the
// second lieutenant's squad, a weapon bought at the market for the
// first lieutenant and the stock's car given to him, an informer's names
// bought on the gangs page; then the game saved into slot 3 of the options page
// over an earlier file, under the name the slot offers. The slot's roster
// is the roster of the same actions done in this process, and not the
// city's own; the gang knows the informer's names in the file.
TEST_F(PeopleScript, RosterActionsSavedIntoASlotAsDoneInProcess) {
  Player u(dir_->path(), true);
  const fs::path slot = u.home / "Saved Games" / "People.03";
  fs::create_directories(slot.parent_path());
  std::ofstream(slot) << "an earlier game";
  // The slot list reads the working folder's saves, as the program's does.
  test_support::ScopedCwd cwd(u.home.path());
  Driver d(u, 800, 600);
  ASSERT_TRUE(d.ready());
  const fs::path start = u.home / "start.sav";
  ASSERT_TRUE(game::session::save_out::write(*d.s, start));

  // The hood candidates' list, a candidate's card, its hire into the team
  // of the card's lieutenant (the first).
  d.on(Page::Recruit);
  if (d.o.people.rec_cat != 2) {
    ASSERT_TRUE(d.press(Btn::of(K::RecCat, 2)));
  }
  ASSERT_TRUE(d.press_kind(K::Person)) << "no hood candidate";
  const auto hire = d.nth([](const Btn& b) {
    return b.kind == K::Act && b.act_of().kind == game::organiser::Act::Kind::Hire &&
           game::organiser::hire_kind(b.b) == 1 && game::organiser::hire_team(b.b);
  });
  ASSERT_TRUE(hire && d.press(*hire)) << "no hire into a team";
  ASSERT_TRUE(d.press(Btn::of(K::Page, Page::Lieutenants)));

  // The pool view, by the resources page's pool switch (on the lieutenants
  // page the map's click area covers it).
  ASSERT_TRUE(d.press(Btn::of(K::Mode, 2)) && d.press(Btn::of(K::Mode, 0)));
  const auto hood = pool_hood(d);
  ASSERT_TRUE(hood) << "no pool hood on the pool view";
  std::optional<Point> empty_tab;
  for (const auto& z : d.o.tab_zones)
    if (z.target == 0 && !empty_tab) empty_tab = Point{z.x + z.w / 2, z.y + z.h / 2};
  ASSERT_TRUE(empty_tab);
  ASSERT_TRUE(d.drag_at(*hood, *empty_tab));
  ASSERT_EQ(d.o.boxes.size(), 1u) << "no promotion question";
  ASSERT_TRUE(d.press(Btn::box_btn(d.o.boxes.front().id, 0)));

  // The second lieutenant's card by his tab, the pool view again and a pool
  // hood dragged onto his side of the page.
  ASSERT_GE(d.o.tab_zones.size(), 2u);
  const std::uint32_t second = d.o.tab_zones[1].target;
  ASSERT_NE(second, 0u) << "no second lieutenant";
  ASSERT_TRUE(d.press(Btn::of(K::Person, second))) << "the second lieutenant's tab is covered";
  ASSERT_TRUE(d.press(Btn::of(K::Mode, 2)) && d.press(Btn::of(K::Mode, 0)));
  ASSERT_EQ(game::organiser::people::card_lt(d.o.people, d.s->world), std::optional<std::uint32_t>(second));
  const auto given = pool_hood(d);
  const auto side = lieutenant_side(d);
  ASSERT_TRUE(given && side) << "no pool hood, or no free point on the lieutenant's side";
  const std::size_t squad = game::organiser::people::squad_rows(d.s->world, second).size();
  ASSERT_TRUE(d.drag_at(*given, *side));
  EXPECT_EQ(game::organiser::people::squad_rows(d.s->world, second).size(), squad + 1) << "the hood did not join the second lieutenant";
  EXPECT_TRUE(d.o.boxes.empty());

  // The first lieutenant's card, his weapons at the market, then the
  // vehicles and the stock's car.
  const auto first = d.nth([](const Btn& b) { return b.kind == K::Person; });
  ASSERT_TRUE(first && d.press(*first));
  ASSERT_TRUE(d.press(Btn::of(K::Mode, 2)));
  ASSERT_TRUE(d.press_kind(K::Market));
  const auto pick = d.nth([](const Btn& b) { return is_res(b, ResKind::Pick); });
  ASSERT_TRUE(pick && d.press(*pick)) << "no market item to pick";
  const auto accept = d.nth([](const Btn& b) { return is_res(b, ResKind::Accept); });
  ASSERT_TRUE(accept && d.press(*accept)) << "no trade panel's Accept";
  ASSERT_TRUE(d.press(Btn::of(K::Market, 0)));
  ASSERT_TRUE(d.press(Btn::of(K::Mode, 1)));
  const auto car = d.nth([](const Btn& b) { return is_res(b, ResKind::VehicleIn); });
  ASSERT_TRUE(car && d.press(*car)) << "no stock vehicle to give";

  // An informer's names bought on the gangs page: the informer, the first
  // gang he offers, the offer accepted.
  ASSERT_TRUE(d.press(Btn::nav(3)));
  ASSERT_TRUE(d.press_kind(K::Informer));
  ASSERT_TRUE(d.press(Btn::of(K::Tick, 1)));
  ASSERT_TRUE(d.press_kind(K::SnitchAccept)) << "no informer's offer to accept";
  const std::vector<std::uint32_t> known = known_hoods(d.s->world);
  ASSERT_NE(known, known_hoods(game::session::Session::load(d.dir, start.string())->world)) << "the informer sold nothing";
  const fs::path here = u.home / "here.sav";
  ASSERT_TRUE(game::session::save_out::write(*d.s, here));

  // The options page's save panel, slot 3 and its Accept; the question
  // that the slot's file raises is answered by the program only, so that
  // nothing is saved here.
  ASSERT_TRUE(d.press(Btn::nav(7)));
  for (const PgBtn& b : {PgBtn::panel(OptPanel::Save), PgBtn::slot(2), PgBtn{PgBtn::Kind::Accept, 0}})
    ASSERT_TRUE(d.press(Btn::pg(b))) << game::organiser::debug_form(Btn::pg(b));
  ASSERT_EQ(d.o.boxes.size(), 1u) << "no question over the slot's file";
  const auto yes = d.point_of(Btn::box_btn(d.o.boxes.front().id, 0));
  ASSERT_TRUE(yes);
  d.steps.push_back(base::cat("click ", yes->first, ",", yes->second));

  std::string script;
  for (const std::string& st : d.steps) script += st + "\n";
  std::ofstream(u.home / "people.txt") << script << "print boxes\nexpect boxes: 0\n";
  const Ran r = u.run(u.home / "script.png", "recruit", "800", {"--script", "people.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("save: "), std::string::npos) << r.err;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(slot.parent_path())) files.push_back(e.path().filename().string());
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"People.03", "People.03.bak1"})) << r.out;
  const std::string want = roster(here);
  EXPECT_NE(want, roster(start)) << "the actions changed nothing";
  EXPECT_EQ(roster(slot), want) << script;
  auto loaded = game::session::Session::load(d.dir, slot.string());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(known_hoods(loaded->world), known);
}

}  // namespace
