// The one table of command-line options: every option the code looks up is
// in it and every listed one is looked up by the part it names,
// docs/command-line.md shows its --help text and docs/playing.md the key
// table, and a command line is checked against it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "game/loop/main_loop.hpp"

namespace {

namespace fs = std::filesystem;
namespace options = app::options;

// Root of the source tree. The tests read src/ and docs/ below it while they run, so the tree must
// still be there.
const fs::path SOURCE = TOLVANE_SOURCE_DIR;

// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty string,
// which then shows up as a missing section in the docs test.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "--name" literals, whole, by the file (relative to src/) they stand in.
std::map<std::string, std::set<std::string>> looked_up() {
  // The closing quote must follow the name, with at most an = between, so "--display" and
  // "--display=" both count as --display, while a longer text that merely begins with an option
  // does not match.
  const std::regex literal(R"re("(--[a-z0-9][a-z0-9-]*)=?")re");
  std::map<std::string, std::set<std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(SOURCE / "src")) {
    const fs::path& p = e.path();
    if (p.extension() != ".cpp" && p.extension() != ".hpp") continue;
    // Forward slashes on every platform, because in_module() compares these paths with prefixes
    // built from slashes.
    const std::string rel = fs::relative(p, SOURCE / "src").generic_string();
    // Without this skip the table's own literals would make each listed option look as if it were
    // read somewhere.
    if (rel.starts_with("app/options.")) continue;  // the table itself
    const std::string text = read(p);
    // The matches point into text, so it has to be a named string that outlives the loop.
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
      out[(*it)[1].str()].insert(rel);
  }
  return out;
}

// "a::b::c" as the files src/a/b/c.* or the folder src/a/b/c/.
bool in_module(const std::set<std::string>& files, const std::string& reader) {
  // Each colon becomes a slash and double slashes are then folded: a::b turns into a//b and then
  // a/b.
  std::string path;
  for (char c : reader) path += c == ':' ? '/' : c;
  while (path.find("//") != std::string::npos) path.replace(path.find("//"), 2, "/");
  for (const std::string& f : files)
    if (f.starts_with(path + ".") || f.starts_with(path + "/")) return true;
  return false;
}

// Compares the table with the source in both directions. The first loop goes from the table to the
// literals and collects the listed names; the second goes from the literals back to those names,
// so it must run last.
TEST(OptionTable, EveryOptionTheCodeLooksUpIsListedAndEveryListedOneIsLookedUpByItsReader) {
  const auto found = looked_up();
  std::set<std::string> listed;
  for (const options::Option& o : options::table()) {
    // insert() reports false for a name already in the set, which is how a duplicate is noticed.
    EXPECT_TRUE(listed.insert(std::string(o.name)).second) << o.name << " is listed twice";
    EXPECT_FALSE(o.help.empty()) << o.name;
    const auto f = found.find(std::string(o.name));
    if (f == found.end()) {
      ADD_FAILURE() << o.name << " is listed but no part of the program looks it up";
      // There is no set of files to look at for this option, so the reader check below must be
      // skipped.
      continue;
    }
    EXPECT_TRUE(in_module(f->second, std::string(o.reader)))
        << o.name << ": " << o.reader << " does not read it; it stands in " << *f->second.begin();
  }
  for (const auto& [name, files] : found)
    EXPECT_TRUE(listed.contains(name)) << name << " is looked up in " << *files.begin() << " but not listed";
}

// The text between a heading and the next one.
std::optional<std::string> section(const std::string& doc, const std::string& heading) {
  // The heading needs a newline before it and a blank line after it, so one on the very first line
  // of a document is not found.
  const std::string head = "\n## " + heading + "\n\n";
  const auto at = doc.find(head);
  if (at == std::string::npos) return std::nullopt;
  const auto from = at + head.size();
  const auto to = doc.find("\n## ", from);
  // The + 1 keeps the newline in front of the next heading, so a section that ends in a blank line
  // is returned with it. A deeper heading such as ### does not end the section, and the last
  // section runs to the end of the document.
  return doc.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
}

TEST(OptionTable, TheDocsShowTheHelpTextAndTheKeyTable) {
  const std::string command_line = read(SOURCE / "docs" / "command-line.md");
  const auto cl = section(command_line, "Options");
  ASSERT_TRUE(cl) << "no Options section in docs/command-line.md";
  // Only the fenced block has to match exactly; the section may hold other text around it.
  EXPECT_NE(cl->find("```\n" + options::help_text() + "```\n"), std::string::npos)
      << "docs/command-line.md's Options section does not hold `tolvane --help`:\n" << options::help_text();
  const auto keys = section(read(SOURCE / "docs" / "playing.md"), "Keys and mouse");
  ASSERT_TRUE(keys) << "no Keys and mouse section in docs/playing.md";
  // Here the whole section must be equal, with nothing else in it. The added newline stands for
  // the blank line before the next heading, which section() keeps.
  EXPECT_EQ(*keys, game::loop::main_loop::playing_text() + "\n");
}

// Calls check() with words alone: the files named in the cases need not exist, since a line is
// judged by its options and values. The result is either nothing or the exact message for the
// user.
TEST(OptionTable, ACommandLineIsCheckedBeforeAnythingIsRead) {
  struct Case {
    std::vector<std::string> args;
    const char* said;  // none: the line is fine
  };
  // Some rows pin exceptions. --display takes its value after = as well, while --seed=7 is
  // refused; --type accepts a value that begins with dashes, while --png does not; and --menu load
  // is followed by a second word. The --view-size rows stand on both sides of the upper limit:
  // 7680x4320 passes, 7681x1080 and 1920x4321 do not.
  const std::vector<Case> cases = {
      {{}, nullptr},
      {{"--save", "Week 3.011", "--windowed", "--display=fit", "--res", "640"}, nullptr},
      {{"--menu", "load", "My Game.07", "--mute"}, nullptr},
      {{"--menu", "new", "--seed", "+7"}, nullptr},
      {{"--new-city", "7", "--weeks", "5", "--save-out", "out.sav"}, nullptr},
      {{"--save", "a", "--png", "p.png", "--click", "1,2", "--type", "--x"}, nullptr},  // a typed text
      {{"--play-weeks", "4", "--play-out", "w.sav", "--png", "p.png"}, nullptr},
      {{"--menu-png", "m.png", "--menu-click", "1,1", "--menu-rects"}, nullptr},
      {{"--no-such-option"}, "unknown option --no-such-option (the nearest is --no-intro; --help lists them all)"},
      {{"--pnG", "x"}, "unknown option --pnG (the nearest is --png; --help lists them all)"},
      {{"-h"}, "unknown option -h (the nearest is --help; --help lists them all)"},
      {{"--vers"}, "unknown option --vers (the nearest is --version; --help lists them all)"},
      {{"save.01"}, "unexpected argument \"save.01\": options begin with --; --help lists them"},
      {{"--seed", "12x"}, "--seed 12x: expected a whole number from 0 to 4294967295"},
      {{"--new-city", "abc"}, "--new-city abc: expected a seed from 0 to 4294967295"},
      {{"--res", "999"}, "--res 999: expected 640, 800 or 1024"},
      {{"--merger-answer", "maybe"}, "--merger-answer maybe: expected yes or no"},
      {{"--display", "huge"}, "--display huge: expected integer, fit or stretch"},
      {{"--display=huge"}, "--display huge: expected integer, fit or stretch"},
      {{"--view-size", "100x100"},
       "--view-size 100x100: expected WxH larger than 1024x768, at most 7680x4320 (e.g. 1920x1080)"},
      {{"--view-size", "8000x5000"},
       "--view-size 8000x5000: expected WxH larger than 1024x768, at most 7680x4320 (e.g. 1920x1080)"},
      {{"--view-size", "7681x1080"},
       "--view-size 7681x1080: expected WxH larger than 1024x768, at most 7680x4320 (e.g. 1920x1080)"},
      {{"--view-size", "1920x4321"},
       "--view-size 1920x4321: expected WxH larger than 1024x768, at most 7680x4320 (e.g. 1920x1080)"},
      {{"--view-size", "7680x4320"}, nullptr},
      {{"--save", "a", "--png", "p", "--organiser", "nope"},
       "--organiser nope: expected lieutenants, recruit, accountant, gangs, diplomacy, lawyer, resources, newspaper, "
       "news, graphs, maps or options"},
      {{"--seed=7"}, "--seed=7: write the value after a space (--seed 7)"},
      {{"--mute=yes"}, "--mute=yes: --mute takes no value"},
      {{"--png"}, "--png needs a value (FILE)"},
      {{"--png", "--mute"}, "--png needs a value (FILE)"},
      {{"--play-weeks", "4"}, "--play-weeks needs a run without a window (--save-out FILE or --png FILE)"},
      {{"--bench-turn", "20"}, "--bench-turn needs a run without a window (--save-out FILE or --png FILE)"},
      {{"--save", "a", "--save-out", "o", "--click", "1,1"}, "--click needs a picture run (--png FILE)"},
      {{"--png", "p", "--play-out", "w"}, "--play-out needs --play-weeks N"},
      {{"--menu-click", "1,1"}, "--menu-click needs --menu-png FILE, --png FILE or --save-out FILE"},
  };
  for (const Case& c : cases) {
    // The first word is the program's name, as in argv. check() must pass over it, or it would be
    // refused like save.01 as an unexpected argument.
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto got = options::check(args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    // The null case is split off because a std::string must not be built from a null pointer.
    if (!c.said) EXPECT_EQ(got, std::nullopt) << shown;
    else EXPECT_EQ(got, std::optional<std::string>(c.said)) << shown;
  }
}

// The jobs of a run without a window: each is refused alone (a window run
// would drop it) and taken with --save-out or --png.
TEST(OptionTable, EachHeadlessJobNeedsARunWithoutAWindow) {
  // The values are all within range, so the missing output is the one reason left for a refusal.
  const std::vector<std::pair<std::string, std::string>> jobs = {
      {"--weeks", "2"}, {"--ticks", "600"}, {"--play-weeks", "1"}, {"--speed", "5"}, {"--bench-week", "10"},
      {"--bench-turn", "3"}};
  for (const auto& [name, value] : jobs) {
    // --save alone is not enough: it names what to load but still leaves a run with a window.
    EXPECT_EQ(options::check(std::vector<std::string>{"tolvane", "--save", "a", name, value}),
              std::optional<std::string>(name + " needs a run without a window (--save-out FILE or --png FILE)"))
        << name;
    // Either output is enough by itself, and adding it to the same line is the only change.
    for (const char* out : {"--save-out", "--png"})
      EXPECT_EQ(options::check(std::vector<std::string>{"tolvane", "--save", "a", name, value, out, "o"}), std::nullopt)
          << name << " " << out;
  }
}

// Every numeric option takes the top of its range and refuses one past it.
TEST(OptionTable, EachNumberIsRefusedOnePastItsRange) {
  // The message names the range, so it differs with the width of the number: 8 or 32 bits.
  const std::string u8 = "a whole number from 0 to 255", u32 = "a whole number from 0 to 4294967295";
  struct Case {
    const char* name;
    const char* top;
    const char* past;
    std::string expected;
  };
  // 256 and 4294967296 would become 0 if cut to 8 or 32 bits, so a value that is narrowed before
  // its check would slip through and be caught here. --biz-type is signed and has a row for each
  // end of its range.
  const Case cases[] = {
      {"--speed", "255", "256", u8},
      {"--bench-week", "255", "256", u8},
      {"--biz-mode", "255", "256", u8},
      {"--game-over", "255", "256", u8},
      {"--menu-page", "255", "256", u8},
      {"--hof-rank", "255", "256", u8},
      {"--seed", "4294967295", "4294967296", u32},
      {"--weeks", "4294967295", "4294967296", u32},
      {"--ticks", "4294967295", "4294967296", u32},
      {"--play-weeks", "4294967295", "4294967296", u32},
      {"--bench-turn", "4294967295", "4294967296", u32},
      {"--bench", "4294967295", "4294967296", u32},
      {"--weeks-after", "4294967295", "4294967296", u32},
      {"--bench-frames", "4294967295", "4294967296", u32},
      {"--biz-type", "2147483647", "2147483648", "a whole number"},
      {"--biz-type", "-2147483648", "-2147483649", "a whole number"},
      {"--new-city", "4294967295", "4294967296", "a seed from 0 to 4294967295"},
      {"--gangs", "8", "9", "a number of gangs from 2 to 8"},
  };
  for (const Case& c : cases) {
    // With what every option needs beside it.
    const auto line = [&](const char* v) {
      // --png, --play-weeks and --menu-png meet the needs of the options under test, so only the
      // number can be refused. In the --play-weeks row the option thus stands twice, and the
      // second value must be checked too.
      return std::vector<std::string>{"tolvane", "--png", "p", "--play-weeks", "1", "--menu-png", "m", c.name, v};
    };
    EXPECT_EQ(options::check(line(c.top)), std::nullopt) << c.name << " " << c.top;
    const auto past = options::check(line(c.past));
    // Stops the test here if nothing was refused, since the next line reads the message.
    ASSERT_TRUE(past.has_value()) << c.name << " " << c.past;
    // Compares just the beginning of the message, so wording after the range is left open.
    EXPECT_EQ(past->rfind(std::string(c.name) + " " + c.past + ": expected " + c.expected, 0), 0u) << *past;
  }
}

}  // namespace
