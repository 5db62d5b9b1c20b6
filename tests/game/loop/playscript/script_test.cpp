// Reading play scripts: each step form, the refusals and the size bounds.
#include "game/loop/playscript/script.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/session/save_out.hpp"
#include "support/scoped.hpp"

namespace {

namespace ps = game::loop::playscript;
namespace sc = game::loop::scripted;
using ps::Op;

// Reads a line that must hold a step and returns that step. On a failure it returns a default step
// instead of reading an empty result, so the caller's checks go on. The 7 is an arbitrary line
// number that must come back in the step.
ps::Step one(std::string_view text) {
  auto s = ps::read_line(text, 7);
  EXPECT_TRUE(s.has_value()) << text << ": " << (s ? "" : s.error());
  if (!s || !*s) return {};
  EXPECT_EQ((*s)->line, 7u);
  return **s;
}

// The argument is kept as written apart from the blanks around it: "type  Big  Al " gives "Big
// Al" with both inner spaces, and "./a/../b.png" is not shortened.
TEST(PlayScriptReader, StepsAndTheirArguments) {
  struct Case {
    std::string_view text;
    Op op;
    std::string_view arg;
  } cases[] = {
      {"click 10,20", Op::Click, "10,20"},
      {"drag 0,0:8,8", Op::Drag, "0,0:8,8"},
      {"keys 33, 0x10021", Op::Keys, "33, 0x10021"},
      {"type  Big  Al ", Op::Type, "Big  Al"},
      {"hover 5,6", Op::Hover, "5,6"},
      {"popup mw0", Op::Popup, "mw0"},
      {"popup", Op::Popup, ""},
      {"building auto-plain", Op::Building, "auto-plain"},
      {"organiser maps", Op::Organiser, "maps"},
      {"organiser lieutenants", Op::Organiser, "lieutenants"},
      {"in-street", Op::InStreet, ""},
      {"in-rooftop", Op::InRooftop, ""},
      {"street-at 3,4", Op::StreetAt, "3,4"},
      {"roof-at 3,4", Op::RoofAt, "3,4"},
      {"select-lieutenant 2", Op::SelectLieutenant, "2"},
      {"target-hood any", Op::TargetHood, "any"},
      {"mod-keys 112", Op::ModKeys, "112"},
      {"f9", Op::F9, ""},
      {"\tshiftf11\t", Op::ShiftF11, ""},
      {"zoom 2", Op::Zoom, "2"},
      {"ticks 0", Op::Ticks, "0"},
      {"week", Op::Week, ""},
      {"wait 1100", Op::Wait, "1100"},
      {"png out/a.png", Op::Png, "out/a.png"},
      {"png ./a/../b.png", Op::Png, "./a/../b.png"},
      {"save slot1", Op::Save, "slot1"},
      {"reload", Op::Reload, ""},
      {"print markers", Op::Print, "markers"},
      {"pick-near", Op::PickNear, ""},
      {"pick-points 3", Op::PickPoints, "3"},
      {"expect order: Go to", Op::Expect, "order: Go to"},
  };
  for (const Case& c : cases) {
    const ps::Step s = one(c.text);
    EXPECT_EQ(s.op, c.op) << c.text;
    EXPECT_EQ(s.arg, c.arg) << c.text;
    // Cuts the step word out of the text, past any leading blanks, so `op_name` has to spell each
    // step as scripts do.
    EXPECT_EQ(ps::op_name(s.op), c.text.substr(c.text.find_first_not_of(" \t"), ps::op_name(s.op).size()));
  }
  // The parsed values, reusing the command line's forms.
  EXPECT_EQ(one("click 1,2;3,4!>5,6").clicks, (std::vector<sc::Click>{{{1, 2}, {1, 2}, false}, {{3, 4}, {5, 6}, true}}));
  // Items are split at ";" and coordinates may be negative.
  EXPECT_EQ(one("drag 0,0:8,0;-1,-2:7,9").drags, (std::vector<sc::Drag>{{{0, 0}, {8, 0}}, {{-1, -2}, {7, 9}}}));
  // Decimal and hexadecimal codes can be mixed, and a blank after the comma is allowed.
  EXPECT_EQ(one("keys 33, 0x10021").codes, (std::vector<std::uint32_t>{33, 0x10021}));
  // In typed text "<" stands for a backspace, code 8.
  EXPECT_EQ(one("type ab<").codes, (std::vector<std::uint32_t>{'a', 'b', 8}));
  // The largest value 32 bits can hold; 4294967296 is among the refusals below.
  EXPECT_EQ(one("pick-points 4294967295").n, 4294967295u);
  // The upper bound itself is accepted, and 1000001 is refused below.
  EXPECT_EQ(one("ticks 1000000").n, 1'000'000u);
  EXPECT_EQ(one("popup civ3").popup, (sc::PopupSpec{sc::PopupSpec::Kind::Civilian, 3}));
  EXPECT_EQ(one("building 4,5").building, (sc::BuildingSpec{sc::BuildingSpec::Kind::Tile, {4, 5}}));
  EXPECT_EQ(one("print biz").what, ps::Print::Biz);
}

// Such a line is no error: the outer result is there and the optional inside it is empty. The "#"
// may follow blanks.
TEST(PlayScriptReader, BlankAndCommentLinesAreSkipped) {
  for (std::string_view text : {"", "   ", "\t", "# a note", "   #click 1,2"}) {
    auto s = ps::read_line(text, 1);
    ASSERT_TRUE(s.has_value()) << text;
    EXPECT_FALSE(s->has_value()) << text;
  }
}

// Step words are matched with their case, so "Week" is unknown. A png path may go through folders
// as long as it does not climb above its start, while a save takes a bare name only. The text with
// a NUL gets its length, 8, by hand because a view made from the literal alone would end at the
// NUL.
TEST(PlayScriptReader, BadLinesNameTheLineAndTheFault) {
  struct Case {
    std::string_view text, error;
  } cases[] = {
      {"clik 1,2", "script 3: unknown step \"clik\""},
      {"Week", "script 3: unknown step \"Week\""},
      {"click", "script 3: click: expected X,Y"},
      {"click 1,2;x", "script 3: click: expected X,Y or X,Y>X2,Y2 items split at \";\", got \"1,2;x\""},
      {"click 1,2;", "script 3: click: expected"},
      {"click 3,4>5,6>7,8", "script 3: click: expected"},
      {"drag 1,1", "script 3: drag: expected X,Y:X2,Y2"},
      {"keys 33,,34", "script 3: keys: expected key codes"},
      {"keys 0x", "script 3: keys: expected key codes"},
      {"mod-keys 99999999999", "script 3: mod-keys: expected key codes"},
      {"type", "script 3: type: expected a text"},
      {"hover 5", "script 3: hover: expected X,Y, got \"5\""},
      {"street-at 1,99999999999", "script 3: street-at: expected X,Y"},
      {"building nowhere", "script 3: building: expected X,Y, auto-plain or auto-controlled"},
      {"organiser kitchen", "script 3: organiser: expected a page name, got \"kitchen\""},
      {"organiser", "script 3: organiser: expected a page name"},
      {"select-lieutenant -1", "script 3: select-lieutenant: expected a lieutenant number"},
      {"target-hood", "script 3: target-hood: expected a text"},
      {"zoom 0", "script 3: zoom: expected a zoom of 1 to 12, got \"0\""},
      {"zoom 13", "script 3: zoom: expected a zoom of 1 to 12"},
      {"ticks 1000001", "script 3: ticks: expected a tick count of 0 to 1000000"},
      {"ticks ten", "script 3: ticks: expected a tick count"},
      {"ticks 1.5", "script 3: ticks: expected a tick count"},
      {"wait -1", "script 3: wait: expected milliseconds"},
      {"png", "script 3: png: expected a file name inside the script's folder"},
      {"png /tmp/a.png", "script 3: png: expected a file name inside"},
      {"png ../a.png", "script 3: png: expected a file name inside"},
      {"png a/../../b.png", "script 3: png: expected a file name inside"},
      {"png out/", "script 3: png: expected a file name inside"},
      {"png a\\b.png", "script 3: png: expected a file name inside"},
      {"save ../slot", "script 3: save: expected a bare save name"},
      {"save a/b", "script 3: save: expected a bare save name"},
      {"save", "script 3: save: expected a bare save name"},
      {"print everything", "script 3: print: expected buttons, tips"},
      {"pick-near 1,2", "script 3: pick-near: takes nothing, got \"1,2\""},
      {"pick-points", "script 3: pick-points: expected a target cell number"},
      {"pick-points -1", "script 3: pick-points: expected a target cell number, got \"-1\""},
      {"pick-points 4294967296", "script 3: pick-points: expected a target cell number"},
      {"expect", "script 3: expect: expected a text"},
      {"week 2", "script 3: week: takes nothing, got \"2\""},
      {"f9 now", "script 3: f9: takes nothing"},
      {std::string_view("type a\0b", 8), "script 3: a NUL byte"},
  };
  for (const Case& c : cases) {
    auto s = ps::read_line(c.text, 3);
    ASSERT_FALSE(s.has_value()) << c.text;
    // Only the start of the message is compared, so an entry may leave out the tail, such as the
    // quoted argument.
    EXPECT_TRUE(s.error().starts_with(c.error)) << c.text << " gave " << s.error();
  }
}

TEST(PlayScriptReader, WholeScriptsCountEveryLine) {
  auto s = ps::read("# start\r\norganiser maps\r\n\r\nweek\nexpect done");
  ASSERT_TRUE(s.has_value()) << s.error();
  ASSERT_EQ(s->steps.size(), 3u);
  EXPECT_EQ(s->steps[0].line, 2u);
  EXPECT_EQ(s->steps[0].arg, "maps");
  EXPECT_EQ(s->steps[1].line, 4u);
  EXPECT_EQ(s->steps[2].line, 5u);
  // The first bad line ends the reading, and its number includes the blank line before it.
  EXPECT_EQ(ps::read("week\n\nweek\nweak\nweek").error(), "script 4: unknown step \"weak\"");
  EXPECT_TRUE(ps::read("").value().steps.empty());
}

TEST(PlayScriptReader, SizeBounds) {
  // "expect " takes 7 bytes, so the line is exactly `MAX_LINE` long and still passes.
  const std::string longest = "expect " + std::string(ps::MAX_LINE - 7, 'x');
  EXPECT_TRUE(ps::read_line(longest, 1).has_value());
  // One more "x" makes 4097 bytes; the line end is not counted.
  EXPECT_EQ(ps::read("week\n" + longest + "x\n").error(), "script 2: line over 4096 bytes");

  // A save name longer than the file system takes for it and its part file.
  const std::string name(game::session::save_out::MAX_SAVE_NAME, 's');
  EXPECT_TRUE(ps::read_line("save " + name, 1).has_value());
  // One byte over the longest name, which is 241 bytes.
  EXPECT_TRUE(ps::read("week\nsave " + name + "s\n").error().starts_with("script 2: save: expected a save name of at most 241 bytes"));

  // Nothing but line ends, one byte over the limit, so the size is the only thing that can be
  // refused.
  const std::string big(ps::MAX_SCRIPT + 1, '\n');
  EXPECT_EQ(ps::read(big).error(), "script: over 1048576 bytes");
  // Dropping one byte leaves exactly 1048576, which is accepted.
  EXPECT_TRUE(ps::read(std::string_view(big).substr(1)).has_value());

  const test_support::TempDir temp;
  const std::filesystem::path dir = temp.path();
  {
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is read.
    std::ofstream(dir / "big.txt", std::ios::binary) << big;
    std::ofstream(dir / "ok.txt", std::ios::binary) << "week\npng shots/w1.png\n";
  }
  // Each refusal names the file and what is wrong; a FIFO is refused before
  // it is opened (opening it would wait for a writer), a larger file before
  // it is read.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const auto cannot = [&](const char* name, const char* why) {
    EXPECT_EQ(ps::read_file(dir / name).error(), "script: cannot read " + (dir / name).string() + ": " + why);
  };
  cannot("big.txt", "too large: 1048577 bytes, at most 1048576");
  cannot("none.txt", "No such file or directory");
  // Joining an empty name gives the folder itself.
  cannot("", "Is a directory");
  cannot("pipe", "not a regular file (a pipe)");
  auto ok = ps::read_file(dir / "ok.txt");
  ASSERT_TRUE(ok.has_value()) << ok.error();
  // The script's own folder is kept with it, because the png names in its steps are resolved
  // against it.
  EXPECT_EQ(ok->folder, dir);
  // The joined path is returned although the folder "shots" does not exist; nothing has to be
  // there yet.
  EXPECT_EQ(ps::inside(ok->folder, ok->steps[1].arg), dir / "shots" / "w1.png");
  EXPECT_EQ(ps::inside(dir, "../x.png"), std::nullopt);
  // A folder of the path, or the file itself, that leads outside through a
  // link is refused too; a link that stays inside is followed.
  const test_support::TempDir outside;
  std::filesystem::create_symlink(outside.path(), dir / "out");
  std::filesystem::create_directory(dir / "real");
  // The link's target is relative, so it resolves beside the link, inside `dir`.
  std::filesystem::create_symlink("real", dir / "in");
  // The target is never created, so this is a dangling link, and it must be refused all the same.
  std::filesystem::create_symlink(outside / "x.png", dir / "shot.png");
  // "out/new" does not exist either: the link before it already decides the answer.
  for (const char* away : {"out/x.png", "out/new/x.png", "shot.png"}) EXPECT_EQ(ps::inside(dir, away), std::nullopt) << away;
  // The path comes back as written, through "in" and not through "real".
  EXPECT_EQ(ps::inside(dir, "in/x.png"), dir / "in" / "x.png");
}

}  // namespace
