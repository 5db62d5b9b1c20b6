// The money pages' click scripts through the real program on the staff
// city: a bribe job for the lawyer and an audit for the accountant given by
// clicks at the points an organiser in this process draws them, the game
// saved into a slot from the options page, the slot's jobs kept through the
// street's ticks and queued by the week start; then the going-straight job,
// which ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/organiser/money/audit.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/pages/buttons.hpp"
#include "game/session/save_out.hpp"
#include "pages_run.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/week/access.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace {

namespace fs = std::filesystem;
namespace oi = sim::orders::order_issue;
using game::organiser::Btn;
using game::organiser::Organiser;
using game::organiser::Page;
using game::organiser::pages::OptPanel;
using game::organiser::pages::PgBtn;
using test_support::Ran;
using AccBtn = game::organiser::accountant::AccBtn;
using LawBtn = game::organiser::lawyer::LawBtn;
using ClipBtn = game::organiser::clipboard::ClipBtn;
using Id = sim::world::object::ObjId;

using MoneyScript = test_support::InstallSuite<struct MoneyScriptTag>;

Btn acc(AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }
Btn law(LawBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Law, b, v); }
Btn clip(ClipBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Clip, b, v); }

// The organiser in this process driven press by press; the presses and
// page openings kept as the play script's steps.
struct Steps {
  pages_run::InProcess& in;
  std::string script;
  // A new organiser at the page, as the script's "organiser" step opens it.
  void page(Page p) {
    in.o = Organiser::make();
    in.o.page = p;
    in.draw();
    script += "organiser " + base::lower_ascii(std::string(p.name())) + "\n";
  }
  bool press(const Btn& b) {
    const auto p = in.press(b);
    if (p) script += base::cat("click ", pages_run::at(*p), "\n");
    return p.has_value();
  }
  // The clipboard row of the first target `want` takes, paged down to and
  // pressed.
  template <class F>
  std::optional<Id> pick(F&& want) {
    game::organiser::orders::ClipUi& c = in.o.orders.clip;
    const auto& rows = c.list();
    for (std::size_t a = 0; a < rows.size(); ++a) {
      const auto* p = std::get_if<oi::Person>(&rows[a].target);
      if (!p || !want(p->id)) continue;
      while (a >= c.scroll + game::organiser::orders::SHOWN_ROWS)
        if (!press(clip(ClipBtn::Down))) return std::nullopt;
      if (!press(clip(ClipBtn::Row, static_cast<std::int64_t>(a)))) return std::nullopt;
      return p->id;
    }
    return std::nullopt;
  }
  // Confirms the open card, answering yes when it asks about a repeated job.
  bool confirm(bool lawyer) {
    if (!press(acc(AccBtn::CardConfirm))) return false;
    const bool again = lawyer ? in.o.money.law_card && in.o.money.law_card->again
                              : in.o.money.audit_card && in.o.money.audit_card->again;
    return !again || press(acc(AccBtn::BoxYes));
  }
  // The options page's save panel, slot `row` and its accept; the question
  // box's yes only found, so that nothing is saved here.
  bool save_slot(std::size_t row) {
    page(Page::Options);
    for (const PgBtn& b : {PgBtn::panel(OptPanel::Save), PgBtn::slot(row), PgBtn{PgBtn::Kind::Accept, 0}})
      if (!press(Btn::pg(b))) return false;
    const auto yes = in.box_answer(0);
    if (yes) script += base::cat("click ", pages_run::at(*yes), "\n");
    return yes.has_value();
  }
};

std::uint32_t game_id(const sim::world::World& w, Id id) {
  const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
  return a ? a->game_id : 0;
}

// The first listed person of the gang's list (the lawyer's "t1b", the
// accountant's "t1a").
std::optional<Id> staff_of(const sim::world::World& w, const char* list) {
  const auto l = w.obj(w.gang_slots.at(w.player_gang).gang).child_list(list);
  if (l.empty()) return std::nullopt;
  return l.front();
}

// A staff member's jobs as "KIND TYPE TARGET" (game ids, "-" for none): the
// current order, the lawyer's given jobs, then every queued one.
std::vector<std::string> jobs(const sim::world::World& w, Id person) {
  std::vector<std::string> out;
  if (const auto p = sim::world::Person::load(w, person); p && p->head) {
    const auto l = w.obj(person).link("route.+0x1C");
    out.push_back(base::cat("current ", int{p->head->order_type}, " ", l && l->to() ? base::cat(game_id(w, *l->to())) : std::string("-")));
  }
  const auto named = [&](std::optional<Id> t) { return t ? base::cat(game_id(w, *t)) : std::string("-"); };
  if (w.obj(person).cls == sim::world::object::Class::Lawyer)
    for (const auto& j : oi::lawyer_jobs(w, person)) out.push_back(base::cat("given ", int{j.type}, " ", named(j.target)));
  for (const auto& [type, target] : sim::plans::staff_jobs::accountant_queue(w, person))
    out.push_back(base::cat("queued ", int{type}, " ", named(target)));
  return out;
}

// The lines of week_report's output (kept in `out`) that start with `prefix`.
std::vector<std::string> tool_lines(const std::string& args, const fs::path& out, const std::string& prefix) {
  const std::string cmd = std::string(TOLVANE_BINARY_DIR) + "/tools/week_report " + args + " > '" + out.string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);)
    if (l.rfind(prefix, 0) == 0) lines.push_back(l);
  return lines;
}

// The file the save panel wrote into slot 3.
std::optional<fs::path> slot_three(const fs::path& saves) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(saves, ec))
    if (e.path().extension() == ".03") return e.path();
  return std::nullopt;
}

// The lawyer's bribe job on the official the clipboard offers and the
// accountant's audit of another person than his own audit's, each picked on
// the clipboard and confirmed, then saved into slot 3 from the options page.
// The slot holds the jobs as they were given in this process and
// `week_report --plans` lists them; the street's ticks keep them, and the
// week start queues the bribe job.
TEST_F(MoneyScript, BribeAndAuditSavedIntoASlotAndCarriedOut) {
  pages_run::User u(dir_->path(), "staff-40x32.sav");
  // Slot 3 holds an earlier file, whose name the slot offers.
  fs::create_directories(u.home / "Saved Games");
  std::ofstream(u.home / "Saved Games" / "Staff.03") << "an earlier game";
  pages_run::InProcess in(u);
  ASSERT_TRUE(in.ready());
  const sim::world::World& w = in.s->world;
  const auto lawyer = staff_of(w, "t1b"), accountant = staff_of(w, "t1a");
  ASSERT_TRUE(lawyer && accountant);
  const std::vector<std::string> law_before = jobs(w, *lawyer), acc_before = jobs(w, *accountant);
  Steps st{in, {}};

  // The lawyer's orders, the bribe category's card, the official on the
  // clipboard (opened by its button when the card did not show it).
  st.page(Page::Lawyer);
  ASSERT_TRUE(st.press(law(LawBtn::Orders)));
  ASSERT_TRUE(st.press(law(LawBtn::Cat, 0)));
  ASSERT_TRUE(in.o.money.law_card && in.o.money.law_card->kind == 25);
  if (!in.point_of(clip(ClipBtn::Row, 0))) {
    ASSERT_TRUE(st.press(clip(ClipBtn::Open)));
  }
  const auto bribed = st.pick([](Id) { return true; });
  ASSERT_TRUE(bribed) << "no one to bribe on the clipboard";
  ASSERT_EQ(in.o.money.law_card->target, bribed);
  ASSERT_TRUE(st.confirm(true));
  ASSERT_TRUE(in.o.money.law_card);
  EXPECT_EQ(in.o.money.law_card->message, "");
  const std::vector<std::string> law_after = jobs(w, *lawyer);
  ASSERT_NE(law_after, law_before) << "no job given";

  // The accountant's orders, the audit order's card, another person to
  // audit on its clipboard.
  const std::vector<std::pair<std::uint8_t, std::optional<Id>>> own = sim::plans::staff_jobs::accountant_queue(w, *accountant);
  st.page(Page::Accountant);
  ASSERT_TRUE(st.press(clip(ClipBtn::AccOrders)));
  ASSERT_TRUE(st.press(acc(AccBtn::AuditOrder))) << "no audit order button";
  ASSERT_TRUE(in.o.money.audit_card);
  const auto audited = st.pick([&](Id id) {
    return std::none_of(own.begin(), own.end(), [&](const auto& j) { return j.second == id; });
  });
  ASSERT_TRUE(audited) << "no other person to audit on the clipboard";
  ASSERT_TRUE(st.confirm(false));
  const std::vector<std::string> acc_after = jobs(w, *accountant);
  ASSERT_NE(acc_after, acc_before) << "no audit given";

  ASSERT_TRUE(st.save_slot(2)) << "the save panel's buttons are not all reachable";
  const fs::path here = u.home / "here.sav";
  ASSERT_TRUE(game::session::save_out::write(*in.s, here));

  const Ran r = u.picture("money.png", "800", {"--script", u.script("money.txt", st.script)});
  ASSERT_EQ(r.status, 0) << r.err << st.script;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  const auto slot = slot_three(u.home / "Saved Games");
  ASSERT_TRUE(slot) << r.out << st.script;
  auto saved = game::session::Session::load(in.dir, slot->string());
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(jobs(saved->world, *lawyer), law_after) << st.script;
  EXPECT_EQ(jobs(saved->world, *accountant), acc_after) << st.script;

  const auto quoted = [](const fs::path& p) { return "'" + p.string() + "'"; };
  const auto plans = [&](const fs::path& p, const std::string& prefix) {
    return tool_lines(quoted(p) + " --plans", p.string() + ".plans", prefix);
  };
  std::vector<std::string> listed = plans(*slot, "job "), given = plans(*slot, "given ");
  EXPECT_EQ(listed, plans(here, "job "));
  EXPECT_EQ(given, plans(here, "given "));
  const std::string lawyer_id = base::cat(game_id(w, *lawyer)), acc_id = base::cat(game_id(w, *accountant));
  const std::string bribe = base::cat(" 41 target ", game_id(w, *bribed));
  EXPECT_EQ(given, std::vector<std::string>{"given 0 lawyer " + lawyer_id + bribe});
  const std::string audit = base::cat("job 0 accountant ", acc_id, " 36 target ", game_id(w, *audited));
  EXPECT_NE(std::find(listed.begin(), listed.end(), audit), listed.end()) << audit;

  // The street's ticks keep both: the audit waits behind the accountant's
  // own, the bribe job until the week start queues it.
  const fs::path out = u.home / "out.sav";
  const Ran ticked = u.run({"--save", slot->string(), "--ticks", "3000", "--save-out", out.string(), "--mute", "--no-video"});
  ASSERT_EQ(ticked.status, 0) << ticked.err;
  EXPECT_EQ(plans(out, "given "), given);
  listed = plans(out, "job ");
  EXPECT_NE(std::find(listed.begin(), listed.end(), audit), listed.end()) << audit;
  // The week start (as ending the turn runs it) queues the bribe job after
  // the lawyer's own.
  const Ran week = u.picture("week.png", "800", {"--processing", "--script", u.script("week.txt", "save week.sav\n")}, *slot);
  ASSERT_EQ(week.status, 0) << week.err;
  const fs::path started = u.home / "Saved Games" / "week.sav";
  EXPECT_EQ(plans(started, "given "), std::vector<std::string>{});
  listed = plans(started, "job ");
  const auto last_bribe = std::find_if(listed.rbegin(), listed.rend(), [&](const std::string& l) {
    return l.rfind("job 0 lawyer " + lawyer_id + " ", 0) == 0;
  });
  ASSERT_NE(last_bribe, listed.rend());
  EXPECT_EQ(*last_bribe, "job 0 lawyer " + lawyer_id + bribe);
}

// The staff city's gang made rich enough to go straight and without the
// holdings that keep it from it.
fs::path straight_city(const pages_run::User& u) {
  pages_run::InProcess rich(u);
  EXPECT_TRUE(rich.s) << rich.s.error();
  if (!rich.s) return {};
  sim::week::gang_data_mut(rich.s->world, 0).cash = 300000;
  rich.s->world.gang_slots[0].tiles.tiles_1fc.clear();
  const fs::path city = u.home / "straight.sav";
  EXPECT_TRUE(game::session::save_out::write(*rich.s, city));
  return city;
}

// The going-straight job: its category's card confirmed by clicks on a game
// started as the menu's load starts it (which records the hall of fame). The
// program says the game is over with ending 4.
TEST_F(MoneyScript, GoingStraightEndsTheGame) {
  pages_run::User u(dir_->path(), "staff-40x32.sav");
  const fs::path city = straight_city(u);
  ASSERT_FALSE(city.empty());
  pages_run::InProcess in(u, 800, 600, city);
  ASSERT_TRUE(in.ready());
  Steps st{in, {}};
  st.page(Page::Lawyer);
  ASSERT_TRUE(st.press(law(LawBtn::Orders)));
  ASSERT_TRUE(st.press(law(LawBtn::Cat, 2))) << "going straight is greyed";
  ASSERT_TRUE(in.o.money.law_card);
  ASSERT_EQ(in.o.money.law_card->kind, 27);
  ASSERT_TRUE(st.confirm(true));
  ASSERT_FALSE(in.s->playing()) << (in.o.money.law_card ? in.o.money.law_card->message : "");

  const Ran r = u.run({"--menu", "load", city.string(), "--png", (u.home / "over.png").string(), "--mute", "--res",
                       "800", "--script", u.script("straight.txt", st.script)});
  ASSERT_EQ(r.status, 0) << r.err << st.script;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  const auto over = r.out.find("Game over (ending 4).\n");
  ASSERT_NE(over, std::string::npos) << r.out;
  // The hall of fame gives a place only to a gang whose score makes its
  // table; this one's does not.
  EXPECT_EQ(r.out.find("hall of fame place "), std::string::npos) << r.out;
}

}  // namespace
