/*
 * Checks how the configuration and the command line together decide which catalogued faults are
 * fixed, and how that set becomes flags in the option records. build starts from the full
 * catalogue, applies the configuration and then the options, and returns the set with its
 * warnings. The record tests compare the flags derived from a set with each record's own table of
 * ids. The process-wide set is fixed by its first init or first read, so it is tested in child
 * processes that start afresh.
 */
#include "game/shell/fixes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sim/core/faults.hpp"
#include "support/scoped.hpp"

namespace {

using game::shell::fixes::build;
using game::shell::fixes::FixSet;

// The program's name goes first, as in a real argument list, so the options under test start at
// index 1.
std::vector<std::string> args_of(std::initializer_list<const char*> a) {
  std::vector<std::string> out = {"tolvane"};
  out.insert(out.end(), a.begin(), a.end());
  return out;
}

// The ids of a set that are catalogue ids, and whether all 96 are there.
std::size_t known(const FixSet& s) {
  // Unknown ids stay in the set so that they can be warned of, so the size of ids alone would
  // count too many.
  return std::size_t(std::ranges::count_if(s.ids, [](const std::string& id) { return game::shell::fixes::in_catalogue(id); }));
}

TEST(Fixes, CatalogueHasNinetySixIdsInItsOrder) {
  auto all = FixSet::all();
  ASSERT_EQ(all.size(), 96u);
  EXPECT_EQ(all.front(), "GA1");
  EXPECT_EQ(all[35], "GA14");
  EXPECT_EQ(all.back(), "GQ4");
  // unique finds equal neighbours only, so a copy is sorted first and the catalogue's own order is
  // left alone. An empty leftover range means that no id occurs twice.
  std::vector<std::string> sorted = all;
  std::ranges::sort(sorted);
  EXPECT_EQ(std::ranges::unique(sorted).begin(), sorted.end());
}

TEST(Fixes, PrecedenceOfConfigurationAndOptions) {
  // Options act from left to right on what the configuration left. --original-bugs drops fix_bugs,
  // while --keep-bugs lets it add ids again. With GA14 and GU2 fixed after QZ1 and GU2 then kept,
  // 3 - 1 = 2 remain. The word all is special when fixing but an unknown id when keeping, and an
  // unknown id enters the set even through --keep-bug, as FOO does.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> config;
    std::vector<std::string> on;   // must be in the set
    std::vector<std::string> off;  // must not
    std::size_t known_count;
  } cases[] = {
      {"nothing at all", args_of({}), std::nullopt, {"GA14", "QZ1"}, {}, 96},
      {"--original-bugs ignores fix_bugs but not --fix-bug", args_of({"--original-bugs", "--fix-bug", "GU24"}),
       "fix_bugs = GA14\n", {"GU24"}, {"GA14"}, 1},
      {"--keep-bugs", args_of({"--keep-bugs"}), std::nullopt, {}, {"GA14"}, 0},
      {"keep_bugs \"TRUE\" with fix_bugs", args_of({}), "keep_bugs = \"TRUE\"\nfix_bugs = QZ1\n", {"QZ1"}, {"GA14"}, 1},
      {"original_bugs = true", args_of({}), "original_bugs=true\n", {}, {"GA14"}, 0},
      {"a bracketed list of quoted lower-case ids", args_of({"--keep-bugs"}),
       "fix_bugs = [\"gu24\", \"ga14\"]\n", {"GU24", "GA14"}, {"QZ1"}, 2},
      {"all after --fix-bug", args_of({"--keep-bugs", "--fix-bug", "all"}), std::nullopt, {"GA14"}, {"ALL"}, 96},
      {"all as fix_bugs", args_of({}), "keep_bugs = true\nfix_bugs = all\n", {"GA14"}, {"ALL"}, 96},
      {"--fix-bugs", args_of({"--keep-bugs", "--fix-bugs"}), std::nullopt, {"GA14"}, {}, 96},
      {"--keep-bug last of all", args_of({"--fix-bugs", "--keep-bug", "QZ1,foo"}), std::nullopt, {"FOO"}, {"QZ1"}, 95},
      {"ALL after --keep-bug is unknown", args_of({"--keep-bug", "all"}), std::nullopt, {"ALL", "GA14"}, {}, 96},
      {"each occurrence counts", args_of({"--keep-bugs", "--fix-bug", "QZ1", "--fix-bug", "GA14 GU2", "--keep-bug", "GU2"}),
       std::nullopt, {"QZ1", "GA14"}, {"GU2"}, 2},
      {"a list option as the last argument", args_of({"--keep-bugs", "--fix-bug"}), std::nullopt, {}, {}, 0},
      {"an id twice and an empty list", args_of({"--keep-bugs", "--fix-bug", "QZ1,QZ1", "--fix-bug", ""}),
       std::nullopt, {"QZ1"}, {}, 1},
      {"a comment after the value", args_of({}), "keep_bugs = true  # as shipped\n", {}, {"GA14"}, 0},
      {"a commented-out line", args_of({}), "# keep_bugs = true\n", {"GA14"}, {}, 96},
      {"a hash inside a value is not a comment", args_of({"--keep-bugs"}), "fix_bugs = GA14#GU24\n", {"GA14#GU24"},
       {"GA14"}, 0},
      {"tabs and unicode blanks separate", args_of({"--keep-bugs", "--fix-bug", "QZ1\tGA14\u3000GU2"}), std::nullopt,
       {"QZ1", "GA14", "GU2"}, {}, 3},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> cfg;
    if (c.config) cfg = *c.config;
    FixSet s = build(c.args, cfg).set;
    for (const std::string& id : c.on) EXPECT_TRUE(s.has(id)) << c.what << ": " << id;
    for (const std::string& id : c.off) EXPECT_FALSE(s.has(id)) << c.what << ": " << id;
    EXPECT_EQ(known(s), c.known_count) << c.what;
  }
}

TEST(Fixes, UnknownIdsAreWarnedOnceEachWithTheWholeCatalogue) {
  // Ids are put in upper case before they are compared, so GA99 and ga99 are one unknown id with
  // one warning. Looking up an id with has stays case-sensitive.
  auto b = build(args_of({"--keep-bugs", "--fix-bug", "GA99,ga99,gu24"}), std::nullopt);
  ASSERT_EQ(b.warnings.size(), 1u);
  std::string have;
  for (const std::string& id : FixSet::all()) have += (have.empty() ? "" : ", ") + id;
  EXPECT_EQ(b.warnings[0], "warning: no switch for bug GA99 (have: " + have + ")");
  EXPECT_EQ(b.set.unknown(), std::vector<std::string>{"GA99"});
  EXPECT_TRUE(b.set.has("GU24"));
  EXPECT_FALSE(b.set.has("gu24"));
  auto two = build(args_of({"--keep-bug", "ZZ,AA"}), std::nullopt);
  EXPECT_EQ(two.set.unknown(), (std::vector<std::string>{"AA", "ZZ"}));
  EXPECT_EQ(two.warnings.size(), 2u);
}

TEST(Fixes, OptionRecordsFollowTheSet) {
  auto all = build(args_of({}), std::nullopt).set;
  auto tick = all.tick_options();
  // The values are given by position. A flag added to the record but not here would take its
  // default, and the comparison would fail once a fix turns it on.
  EXPECT_EQ(tick, (game::shell::fixes::TickOptions{true, true, true, true, true, true, true, true, true, true, true, true,
                                            true, true, true, true}));
  auto week = all.week_options();
  // keep_speed, run_steps, organiser_open and goods_ledgers do not depend on the fixes: they have
  // the same values here as in the defaults checked below for a set without known ids.
  EXPECT_FALSE(week.keep_speed);
  EXPECT_TRUE(week.run_steps && week.organiser_open && week.goods_ledgers);
  EXPECT_EQ(week.succession_clock, 0u);
  EXPECT_TRUE(week.planning.go3 && week.planning.ga14 && week.planning.ga13 && week.gp7 && week.gw6 && week.ge1 &&
              week.k7);

  auto none = build(args_of({"--keep-bugs", "--fix-bug", "NOPE"}), std::nullopt).set;
  EXPECT_EQ(none.tick_options(), game::shell::fixes::TickOptions{});
  game::shell::fixes::WeekOptions defaults;
  EXPECT_EQ(none.week_options(), defaults);
  EXPECT_TRUE(defaults.run_steps && defaults.organiser_open && defaults.goods_ledgers && !defaults.keep_speed);

  FixSet one{{"GC1", "GA14"}};
  EXPECT_TRUE(one.tick_options().gc1);
  EXPECT_FALSE(one.tick_options().gk1);
  EXPECT_TRUE(one.week_options().planning.ga14);
  EXPECT_FALSE(one.week_options().planning.ga19);
}

// Each flag of a record of the catalogue: its id sets and clears it and no
// other flag, from the set and on the record (through its table) alike.
template <class Record, std::size_t N, class From>
void each_flag_alone(const std::array<sim::core::FlagOf<Record>, N>& table, From from) {
  for (const auto& one : table) {
    EXPECT_TRUE(game::shell::fixes::in_catalogue(one.id)) << one.id;
    // The same flag is set in two ways, by deriving the record from a one-id set and by looking
    // the id up in the table, and both must agree. Going through the whole table then catches an
    // id that also moves a second flag. Clearing must lead back to a default record.
    const Record from_set = from(FixSet{{std::string(one.id)}});
    Record set;
    EXPECT_TRUE(sim::core::set_flag(set, table, one.id, true)) << one.id;
    EXPECT_EQ(set, from_set) << one.id;
    for (const auto& f : table) EXPECT_EQ(from_set.*f.flag, f.id == one.id) << one.id << " " << f.id;
    EXPECT_TRUE(sim::core::set_flag(set, table, one.id, false)) << one.id;
    EXPECT_EQ(set, Record{}) << one.id;
  }
  EXPECT_EQ(from(FixSet::original()), Record{});
  const Record all = from(build(args_of({}), std::nullopt).set);
  for (const auto& f : table) EXPECT_TRUE(all.*f.flag) << f.id;
}

TEST(Fixes, EachFlagOfTheRecordsAlone) {
  std::vector<std::string> ids;
  for (const auto& f : sim::core::FAULT_FLAGS) ids.emplace_back(f.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"QZ4", "QZ5", "GL4", "GA26", "GA27", "GM3", "GM2", "QZ7",
                                           "GZ1", "QZ1", "QZ9", "QZ10", "QZ11", "GL5", "QZ12", "QZ13",
                                           "NC1", "NC2", "GW10", "GL6", "GP8", "GW12", "GZ3"}));
  namespace fx = game::shell::fixes;
  each_flag_alone(sim::core::FAULT_FLAGS, [](const FixSet& s) { return s.sim_faults(); });
  each_flag_alone(fx::ORGANISER_FLAGS, [](const FixSet& s) { return s.organiser_faults(); });
  each_flag_alone(fx::TICK_FLAGS, [](const FixSet& s) { return s.tick_options(); });
  each_flag_alone(fx::SCREEN_FLAGS, [](const FixSet& s) { return s.screen_faults(); });
  each_flag_alone(fx::PLANNING_FLAGS, [](const FixSet& s) { return s.week_options().planning; });
  // planning is a record of its own, checked through its own table just above, so it is reset here
  // to compare the week's own flags alone.
  each_flag_alone(fx::WEEK_FLAGS, [](const FixSet& s) {
    fx::WeekOptions w = s.week_options();
    w.planning = {};
    return w;
  });
  // The records' tables and the ids that switch nothing name each catalogue
  // id once, and nothing else.
  std::vector<std::string_view> named(fx::SWITCHES_NOTHING.begin(), fx::SWITCHES_NOTHING.end());
  auto add = [&](const auto& table) {
    for (const auto& f : table) named.push_back(f.id);
  };
  add(sim::core::FAULT_FLAGS), add(fx::ORGANISER_FLAGS), add(fx::TICK_FLAGS), add(fx::PLANNING_FLAGS),
      add(fx::WEEK_FLAGS), add(fx::SCREEN_FLAGS);
  std::ranges::sort(named);
  // begin and end come from two separate calls, so catalogue must hand out the same container each
  // time.
  std::vector<std::string_view> catalogue(fx::catalogue().begin(), fx::catalogue().end());
  std::ranges::sort(catalogue);
  EXPECT_EQ(named, catalogue);
  // Ids of another record, or not written exactly, set nothing.
  sim::core::Faults f;
  EXPECT_FALSE(f.set("GU3", true));
  EXPECT_FALSE(f.set("qz4", true));
  EXPECT_EQ(f, sim::core::Faults{});
  EXPECT_TRUE(f.set("QZ4", true) && f.on("QZ4") && !f.on("QZ5"));
  game::shell::fixes::OrganiserFaults o;
  EXPECT_FALSE(o.set("QZ4", true));
  EXPECT_EQ(o, game::shell::fixes::OrganiserFaults{});
}

// The process-wide set, in a fresh process: once read, an init stores
// nothing, and the world's flags stay off.
int global_life() {
  // This read comes before init and already settles the set as empty. The init below would
  // otherwise store GZ3 from the file and NC1 from the option. Each return value other than 0
  // tells which step failed.
  if (!game::shell::fixes::global().ids.empty()) return 1;
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  cwd.write("tolvane.toml", "keep_bugs = true\nfix_bugs = GZ3\n");
  game::shell::fixes::init(args_of({"--fix-bug", "NC1"}));
  if (!game::shell::fixes::global().ids.empty()) return 2;  // read before: stays empty
  if (game::shell::fixes::global().sim_faults() != sim::core::Faults{}) return 3;
  return 0;
}

int global_first_init() {
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  cwd.write("tolvane.toml", "keep_bugs = true\nfix_bugs = GZ3\n");
  game::shell::fixes::init(args_of({"--fix-bug", "NC1"}));
  const FixSet& g = game::shell::fixes::global();
  if (!g.has("GZ3") || !g.has("NC1") || known(g) != 2) return 1;
  // If this second init took effect, no known id would be left. The count must stay at 2, and the
  // address must not change, because callers may hold the reference.
  game::shell::fixes::init(args_of({"--original-bugs"}));
  if (&game::shell::fixes::global() != &g || known(g) != 2) return 2;
  return 0;
}

TEST(Fixes, GlobalIsWrittenOnce) {
  // In this style each death test runs the test program again, so the child has not inherited a
  // set that another test already read. The function returns before std::exit is called, so its
  // temporary folder and working directory objects are destroyed normally.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(global_life()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(global_first_init()), testing::ExitedWithCode(0), "");
}

}  // namespace
