// The tools' command lines, run as a user would run them.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"

namespace {

// status is the tool's exit code, or -1 when the pipe could not be opened or the process did not
// exit normally.
struct Run {
  int status;
  std::string out;  // standard output, then standard error
};

// The arguments are single-quoted for the shell (none of them holds a quote).
Run run(const std::string& tool, std::initializer_list<std::string> args) {
  std::string cmd = std::string(TOLVANE_BINARY_DIR) + "/tools/" + tool;
  // The quotes also keep an empty argument alive: it reaches the tool as '', so the "" case below
  // tests one empty argument rather than none.
  for (const auto& a : args) cmd += " '" + a + "'";
  // popen reads standard output alone, so standard error is sent into the same pipe; the tests can
  // then match a message whichever stream it was written to.
  cmd += " 2>&1";
  Run r{-1, {}};
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // The pipe is drained to its end before pclose waits. With the order reversed, a tool that
  // prints more than the pipe holds could not finish.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = ::pclose(p);
  // pclose gives an encoded wait status, not an exit code. A failed pclose (-1) does not count as
  // a normal exit and also ends as -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Counts newline characters, so a last line without its newline is not counted.
std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(ToolCommandLines, HelpBadArgumentsAndWhatWasWritten) {
  test_support::TempDir t;
  for (std::string tool : {"synth_saves", "synth_install"}) {
    for (std::string help : {"--help", "-h"}) {
      auto r = run(tool, {help});
      EXPECT_EQ(r.status, 0) << tool << " " << help;
      EXPECT_EQ(r.out.rfind("usage: " + tool + " FOLDER", 0), 0u) << r.out;
    }
    for (std::string bad : {"--bogus", "-x", ""}) {
      auto r = run(tool, {bad});
      EXPECT_EQ(r.status, 2) << tool << " '" << bad << "'";
      EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << r.out;
    }
    EXPECT_EQ(run(tool, {}).status, 2);
    // An option taken for FOLDER would leave a folder of that name in the working directory, which
    // the tools share with this test.
    EXPECT_FALSE(std::filesystem::exists("--help"));
    EXPECT_FALSE(std::filesystem::exists("-h"));
  }

  auto saves = run("synth_saves", {(t / "saves").string()});
  EXPECT_EQ(saves.status, 0) << saves.out;
  EXPECT_EQ(lines(saves.out), 6u) << saves.out;
  EXPECT_NE(saves.out.find((t / "saves" / "Fan8.06").string() + "\n"), std::string::npos) << saves.out;
  EXPECT_TRUE(std::filesystem::exists(t / "saves" / "Fan8.06"));
  // Save slots 1 to 6 of the menu's Load Game, one file each.
  std::istringstream listed(saves.out);
  std::string line;
  // The slot number advances with the lines, so the order is checked too: the first must end in
  // .01 and the sixth in .06. The count of six above keeps an empty listing from passing here.
  for (int slot = 1; std::getline(listed, line); ++slot)
    EXPECT_TRUE(line.ends_with(".0" + std::to_string(slot))) << line;

  auto install = run("synth_install", {(t / "game").string()});
  EXPECT_EQ(install.status, 0) << install.out;
  EXPECT_NE(install.out.find((t / "game" / "Game.EXE").string() + "\n"), std::string::npos) << install.out;
  std::size_t files = 0;
  // is_regular_file adds 1 for a file and 0 for a folder, so the tool must print one line per file
  // and none for the folders it makes.
  for (const auto& e : std::filesystem::recursive_directory_iterator(t / "game")) files += e.is_regular_file();
  EXPECT_EQ(lines(install.out), files);
}

// The cities' tool: one city written, checked, a cut copy refused; an
// unknown level or size is a usage error.
TEST(ToolCommandLines, SynthCityWritesChecksAndRefuses) {
  test_support::TempDir t;
  EXPECT_EQ(run("synth_city", {"--help"}).status, 0);
  for (auto args : {std::vector<std::string>{(t / "c").string(), "huge", "40x32"},
                    std::vector<std::string>{(t / "c").string(), "bare", "41x32"}, std::vector<std::string>{"--bogus"},
                    std::vector<std::string>{"--check"}}) {
    // run takes an initializer list, which cannot be built from a vector at run time, so the two
    // argument counts used here are spelled out.
    auto r = args.size() == 3 ? run("synth_city", {args[0], args[1], args[2]}) : run("synth_city", {args[0]});
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out.rfind("usage: synth_city", 0), 0u) << r.out;
  }
  // The unknown level and the unknown size both named this folder; the arguments must be refused
  // before anything is created.
  EXPECT_FALSE(std::filesystem::exists(t / "c"));

  auto written = run("synth_city", {(t / "c").string(), "bare", "40x32"});
  ASSERT_EQ(written.status, 0) << written.out;
  const auto city = t / "c" / "bare-40x32.sav";
  EXPECT_EQ(written.out, city.string() + "\n");
  auto checked = run("synth_city", {"--check", city.string()});
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_EQ(checked.out.rfind(city.string() + ": ok, ", 0), 0u) << checked.out;

  std::ifstream in(city, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  t.write("cut.sav", bytes.substr(0, bytes.size() / 2));
  // The good city comes first and the cut one second: one failing file is enough for status 1, and
  // the message must carry that file's path.
  auto cut = run("synth_city", {"--check", city.string(), (t / "cut.sav").string()});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.out.find((t / "cut.sav").string() + ": load: "), std::string::npos) << cut.out;

  auto manifest = run("synth_city", {"--manifest"});
  EXPECT_EQ(manifest.status, 0);
  EXPECT_NE(manifest.out.find("ai-on-40x32.sav ai_switch 1\n"), std::string::npos) << manifest.out;
  EXPECT_NE(manifest.out.find("ai-40x32.sav computer_gangs 1\n"), std::string::npos) << manifest.out;
  EXPECT_NE(manifest.out.find("ai-80x64.sav class Hood "), std::string::npos) << manifest.out;

  // The week report on the city: the switches, the corrections, the steps,
  // then the week's line.
  auto report = run("week_report", {city.string()});
  EXPECT_EQ(report.status, 0) << report.out;
  // rfind with position 0 matches at the very start, so this must be the first line. The later
  // searches begin with a newline to tie their text to the start of a line.
  EXPECT_EQ(report.out.rfind("env: QZ_FL2=", 0), 0u) << report.out;
  EXPECT_NE(report.out.find("\nfault corrections: all 96\n"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("\nplay-week 1: week "), std::string::npos) << report.out;
  EXPECT_EQ(report.out.find("\nstopped: "), std::string::npos) << report.out;
  auto refused = run("week_report", {(t / "cut.sav").string(), "--weeks", "2"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("\n" + (t / "cut.sav").string() + ": "), std::string::npos) << refused.out;
  EXPECT_EQ(lines(refused.out), 3u) << refused.out;  // the switches, the corrections and the load's message
  // A bad option value is a usage error, status 2, while a file that fails to load gave 1 above.
  EXPECT_EQ(run("week_report", {city.string(), "--weeks", "x"}).status, 2);
  // The plans of the loaded game without playing: only plan, job and given lines.
  auto plans = run("week_report", {city.string(), "--plans"});
  EXPECT_EQ(plans.status, 0) << plans.out;
  std::istringstream listed(plans.out);
  std::string line;
  // The two heading lines are read and checked here, so that the loop after them sees just the
  // plan listing.
  std::getline(listed, line);
  EXPECT_EQ(line.rfind("env: ", 0), 0u) << plans.out;
  std::getline(listed, line);
  EXPECT_EQ(line.rfind("fault corrections: ", 0), 0u) << plans.out;
  while (std::getline(listed, line)) EXPECT_TRUE(line.starts_with("plan ") || line.starts_with("job ") || line.starts_with("given ")) << line;
  // The roster lists each of a gang's people once: lieutenants, squads, pool and staff.
  ASSERT_EQ(run("synth_city", {(t / "f").string(), "full", "40x32"}).status, 0);
  auto roster = run("week_report", {(t / "f" / "full-40x32.sav").string(), "--roster"});
  EXPECT_EQ(roster.status, 0) << roster.out;
  EXPECT_NE(roster.out.find("\nlieutenant 0 "), std::string::npos) << roster.out;
  std::istringstream rows(roster.out);
  // Skips the two heading lines, the switches and the corrections, before the roster's own rows.
  std::getline(rows, line);
  std::getline(rows, line);
  // The set drops repeats while listed_people counts every mention, so the two sizes agree only if
  // nobody is listed twice, within a row or across rows.
  std::set<std::string> people;
  std::size_t listed_people = 0;
  while (std::getline(rows, line)) {
    std::vector<std::string> words;
    // Brackets and commas become spaces, so that splitting on white space leaves bare words to
    // compare.
    for (char& c : line)
      if (c == '[' || c == ']' || c == ',') c = ' ';
    std::istringstream split(line);
    for (std::string word; split >> word;) words.push_back(word);
    // Guards words[2] below; a shorter row ends the test instead of reading past the vector.
    ASSERT_GE(words.size(), 3u) << line;
    std::size_t first = 2;
    if (words[0] == "gang") continue;
    if (words[0] == "lieutenant") {
      people.insert(words[2]), ++listed_people;
      // The squad's people start after the word "squad". Without that word find gives the end,
      // first becomes size + 1 and the loop below does not run.
      first = std::size_t(std::find(words.begin(), words.end(), "squad") - words.begin()) + 1;
    } else {
      EXPECT_TRUE(words[0] == "pool" || words[0] == "staff") << line;
    }
    // A dash and the two staff headings are not people; counted as such, a repeated dash would
    // look like a person listed twice.
    for (std::size_t i = first; i < words.size(); ++i)
      if (words[i] != "-" && words[i] != "accountants" && words[i] != "lawyers") people.insert(words[i]), ++listed_people;
  }
  EXPECT_EQ(people.size(), listed_people) << roster.out;
  // An empty roster would pass the comparison above as 0 == 0.
  EXPECT_GT(listed_people, 10u) << roster.out;
  EXPECT_EQ(run("week_report", {}).status, 2);
}

// Two draw traces compared: equal, a changed value, a missing draw, a line
// that is no trace line.
TEST(ToolCommandLines, DrawDiffFindsTheFirstDifferentDraw) {
  test_support::TempDir t;
  auto line = [](std::uint32_t n, std::uint32_t value) {
    return "PORTDR week=2 tick=" + std::to_string(n / 10) + " n=" + std::to_string(n % 10) + " seed=0000" +
           std::to_string(1000 + n) + " value=" + std::to_string(value) +
           " arg=- object=255 site=crates\\sim\\src\\week.rs:" + std::to_string(40 + n) + "\n";
  };
  std::string a, changed, missing, bad;
  for (std::uint32_t n = 0; n < 30; ++n) {
    a += line(n, 7 * n);
    changed += line(n, n == 12 ? 99 : 7 * n);
    // Without draw 20, the trace holds draw 21 in its place, so the first difference is expected
    // at 20.
    if (n != 20) missing += line(n, 7 * n);
    // The seed "zz" is no number. It stands at n = 4, the fifth line, hence the ":5:" expected in
    // the message.
    bad += n == 4 ? "PORTDR week=2 tick=0 n=4 seed=zz value=1 arg=- object=255 site=x:1\n" : line(n, 7 * n);
    // Only a.txt gets these closing lines, one after each ten draws. They must not count as draws:
    // a.txt has 33 lines but 30 draws, and its draw 12 must still line up with that of
    // changed.txt.
    if (n % 10 == 9) a += "PORTDR_END week=2 tick=" + std::to_string(n / 10) + " draws=10 seed=0000abcd\n";
  }
  t.write("a.txt", a);
  t.write("changed.txt", changed);
  t.write("missing.txt", missing);
  t.write("bad.txt", bad);
  auto same = run("draw_diff", {(t / "a.txt").string(), (t / "a.txt").string()});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "traces equal: 30 draws\n");
  EXPECT_EQ(run("draw_diff", {(t / "a.txt").string(), (t / "changed.txt").string()}).status, 1);
  // The first file is reported as A, so with changed.txt first A shows the altered 99 and the
  // other side 84, which is 7 * 12.
  auto diff = run("draw_diff", {(t / "changed.txt").string(), (t / "a.txt").string()});
  EXPECT_NE(diff.out.find("first difference at draw 12 "), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("  A: week 2 tick 1 object 255 site crates\\sim\\src\\week.rs:52 seed 00001012 value 99\n"),
            std::string::npos)
      << diff.out;
  // Eight draws of context before draw 12 are draws 4 to 11; this checks the first of them and the
  // next line the last.
  EXPECT_NE(diff.out.find("value 84\nthe 8 draws before it:\n  4: "), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("  11: week 2 tick 1 "), std::string::npos) << diff.out;
  auto gap = run("draw_diff", {(t / "a.txt").string(), (t / "missing.txt").string()});
  EXPECT_EQ(gap.status, 1);
  EXPECT_NE(gap.out.find("first difference at draw 20 "), std::string::npos) << gap.out;
  // Names a file that does not exist. Status 2 means the traces could not be compared, as for the
  // malformed file and the missing argument below; 1 means they differ.
  auto shorter = run("draw_diff", {(t / "a.txt").string(), (t / "a.txt").string().substr(0) + ".none"});
  EXPECT_EQ(shorter.status, 2);
  auto malformed = run("draw_diff", {(t / "a.txt").string(), (t / "bad.txt").string()});
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.out.find((t / "bad.txt").string() + ":5: not a draw trace line"), std::string::npos)
      << malformed.out;
  EXPECT_EQ(run("draw_diff", {(t / "a.txt").string()}).status, 2);
}

// The hash of each week a run printed ("play-week N: ... hash H ...").
std::vector<std::string> week_hashes(const std::string& out) {
  std::vector<std::string> hashes;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);) {
    if (!l.starts_with("play-week ")) continue;
    const auto at = l.find(" hash ");
    // " hash " is six characters long, so the value starts at at + 6 and runs to the next space.
    // With no space after it, the count is huge and substr stops at the end of the line.
    if (at != std::string::npos) hashes.push_back(l.substr(at + 6, l.find(' ', at + 6) - at - 6));
  }
  return hashes;
}

// The optimised build's program where the tests were configured with one
// that has both, else this build's.
std::string built(const std::string& program) {
  const std::string tool = "/tools/week_report", exe = "/src/tolvane";
  std::string dir = TOLVANE_BINARY_DIR;
#ifdef TOLVANE_FAST_BINARY_DIR
  const std::string fast = TOLVANE_FAST_BINARY_DIR;
  std::error_code ec;
  // Both programs must be there, so that the report and the game come from the same build. The
  // error_code form makes a failed lookup count as absent instead of throwing.
  if (!fast.empty() && std::filesystem::exists(fast + tool, ec) && std::filesystem::exists(fast + exe, ec)) dir = fast;
#endif
  return dir + (program == "tolvane" ? exe : tool);
}

// The week report plays the program's game: the same week hashes as the
// program's own play of the city, with its default corrections and with the
// played game's faults kept, and it says which it plays.
TEST(ToolCommandLines, WeekReportPlaysTheWeeksTheProgramPlays) {
  test_support::WithGame g;
  // The computer gangs' city as synth_city writes it.
  const synth::CityManifest* m = synth::manifest_of("ai-40x32.sav");
  ASSERT_TRUE(m);
  auto made = synth::make_city(m->spec);
  ASSERT_TRUE(made);
  auto bytes = formats::save::write::save_file(*made, synth::city_ext(m->spec));
  ASSERT_TRUE(bytes);
  const std::string city = (g.home / "ai-40x32.sav").string();
  // The stream is a temporary, closed at the end of this statement, so the whole city is on disk
  // before either program opens it.
  std::ofstream(city, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  struct Case {
    std::vector<std::string> faults;
    std::string choice;
  };
  std::vector<std::vector<std::string>> seen;
  for (const Case& c : {Case{{}, "fault corrections: all 96"},
                        Case{{"--keep-bugs"}, "fault corrections: none, the played game's faults kept"}}) {
    SCOPED_TRACE(c.choice);
    // A headless run of the program, as the city rows make it.
    const std::string out = (g.home / "out.sav").string();
    // Both programs get the same city, one week and the same fault options, so a difference in the
    // hashes comes from how they play.
    std::vector<std::string> played = {"--save", city, "--play-weeks", "1", "--save-out", out},
                             reported = {city, "--weeks", "1"};
    played.insert(played.end(), c.faults.begin(), c.faults.end());
    reported.insert(reported.end(), c.faults.begin(), c.faults.end());
    const test_support::Ran program = test_support::run_program(built("tolvane"), played, g.env(), g.home.path());
    const test_support::Ran report = test_support::run_program(built("week_report"), reported, g.env(), g.home.path());
    ASSERT_EQ(program.status, 0) << program.err;
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("\n" + c.choice + "\n"), std::string::npos) << report.out.substr(0, 300);
    const std::vector<std::string> hashes = week_hashes(program.out);
    // Without this, two runs that printed no hash would compare equal as empty lists.
    EXPECT_EQ(hashes.size(), 1u) << program.out;
    EXPECT_EQ(week_hashes(report.out), hashes);
    seen.push_back(hashes);
  }
  // Shows that --keep-bugs reaches the play: if it were ignored, both cases would give the same
  // hash and the comparisons above would still pass.
  EXPECT_NE(seen[0], seen[1]) << "the corrections change nothing on this city";
  // The options read as the program reads them, without playing; one without
  // its value is refused.
  const auto some = run("week_report", {city, "--plans", "--keep-bug", "GA14,GN1", "--fix-bug", "XX9"});
  // Two of the 96 are kept, which leaves 94. They are listed in an order other than the one given,
  // and the unknown XX9 is named without changing the count.
  EXPECT_NE(some.out.find("\nfault corrections: 94 of 96, kept: GN1 GA14, unknown: XX9\n"), std::string::npos)
      << some.out;
  EXPECT_EQ(run("week_report", {city, "--keep-bug"}).status, 2);
}

}  // namespace
