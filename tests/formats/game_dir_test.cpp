/*
 * Checks how the game's folder and executable are found and how files in that folder are read.
 * Synthetic images of chosen sizes stand in temporary folders, and the tests point to them by
 * command line, environment variable or tolvane.toml, in that order of precedence. A source that
 * is given but fails ends the search with an error instead of passing on to the next. The later
 * tests cover path lookup without regard to letter case, size bounds per kind of file, the shared
 * copy of the executable and the registration that lasts for the whole process.
 */
#include "formats/game_dir.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

#include "formats/exe_file.hpp"
#include "formats/tables/install_dir.hpp"
#include "support/scoped.hpp"
#include "synth/pe.hpp"

namespace {

namespace fs = std::filesystem;
using formats::GameDir;
using test_support::NoSources;
using test_support::ScopedEnv;
using test_support::TempDir;

// Gives an image that passes the executable test if its size is within bounds; the checks then
// spoil single header bytes of it.
std::vector<std::uint8_t> image(std::size_t size) {
  return synth::PeImage::make(size, {{".data", 0x1000, 0x1000, 0x400}}).bytes;
}

// The expected text names a folder: that of a failing executable, or the folder itself when none
// was identified in it.
std::string m2(const fs::path& folder) {
  return "I/O error: Tolvane could not identify the game's 32-bit executable in \"" + folder.string() +
         "\". Select the executable file, or choose its folder with --game-dir.";
}

TEST(GameExecutable, SizeBoundsAndHeaders) {
  TempDir t;
  struct Case {
    std::size_t size;
    bool ok;
  } cases[] = {{999'999, false}, {1'000'000, true}, {16'000'000, true}, {16'000'001, false}};
  // Both bounds are inclusive: 1,000,000 and 16,000,000 pass, one byte beyond either fails.
  for (auto c : cases) {
    auto p = t.write("g.exe", image(c.size));
    EXPECT_EQ(formats::is_game_executable(p), c.ok) << c.size;
  }

  auto good = image(1'000'000);
  // Works on a fresh copy of good each time, so changes do not add up. The unchanged copy is
  // checked first, which shows that a later refusal comes from the change.
  auto with = [&](auto change) {
    auto b = good;
    change(b);
    return formats::is_game_executable(t.write("x.exe", b));
  };
  EXPECT_TRUE(with([](auto&) {}));
  EXPECT_FALSE(with([](auto& b) { b[1] = 'Y'; }));
  EXPECT_FALSE(with([](auto& b) { b[0x80 + 2] = 1; }));          // "PE" not followed by zeros
  EXPECT_FALSE(with([](auto& b) { b[0x80 + 4] = 0x64; }));       // another machine
  // The PE header starts at 0x80 here and the optional-header magic 24 bytes on. 0x020B marks a
  // 64-bit image where a 32-bit one has 0x010B.
  EXPECT_FALSE(with([](auto& b) { b[0x80 + 24] = 0x0B; b[0x80 + 25] = 2; }));  // 64-bit image
  // A header pointer near the end: the optional-header magic must still fit
  // (its last byte at e + 25).
  for (std::size_t from_end : {26, 25}) {
    // With 26 bytes left the magic ends on the file's last byte and passes; with 25 its second
    // byte would lie one past the end.
    EXPECT_EQ(with([&](auto& b) {
      std::uint32_t e = static_cast<std::uint32_t>(b.size() - from_end);
      for (int i = 0; i < 4; ++i) b[0x3C + i] = static_cast<std::uint8_t>(e >> (8 * i));
      // Clears what the image held there, so that "PE" is followed by the two zeros the test asks
      // for.
      std::fill(b.begin() + e, b.end(), 0);
      b[e] = 'P';
      b[e + 1] = 'E';
      b[e + 4] = 0x4C;
      b[e + 5] = 0x01;
      if (e + 25 < b.size()) b[e + 24] = 0x0B, b[e + 25] = 0x01;
    }), from_end == 26) << from_end;
  }
  // The pointer becomes 0xFFFFFFFF; adding 25 to it in 32 bits would wrap to 24, which lies inside
  // the file.
  EXPECT_FALSE(with([](auto& b) { for (int i = 0; i < 4; ++i) b[0x3C + i] = 0xFF; }));
  EXPECT_FALSE(formats::is_game_executable(t / "missing.exe"));
  EXPECT_FALSE(formats::is_game_executable(t.path()));
}

TEST(GameExecutable, FindsExactlyOneInFolder) {
  TempDir t;
  EXPECT_EQ(formats::find_game_executable(t.path()), std::nullopt);
  t.write("readme.txt", image(1'000'000));  // passes the test but is no "exe"
  t.write("small.exe", image(1000));
  EXPECT_EQ(formats::find_game_executable(t.path()), std::nullopt);
  // The extension counts in either letter case, and the two files written before do not make the
  // choice ambiguous.
  auto one = t.write("Game.EXE", image(1'000'000));
  EXPECT_EQ(formats::find_game_executable(t.path()), one);
  t.write("other.exe", image(1'000'000));
  EXPECT_EQ(formats::find_game_executable(t.path()), std::nullopt);
  EXPECT_EQ(formats::find_game_executable(t / "no-such-folder"), std::nullopt);
}

TEST(GameDirLocate, CommandLineRules) {
  NoSources none;
  TempDir game, other;
  auto exe = game.write("game.exe", image(1'000'000));
  other.write("b.exe", image(1'000'000));

  // --game-exe with --game-dir: the executable from one, the files from the other.
  std::vector<std::string> both = {"tolvane", "--game-exe", exe.string(), "--game-dir", other.path().string()};
  auto d = GameDir::locate(both);
  ASSERT_TRUE(d) << d.error().display();
  EXPECT_EQ(d->exe, exe);
  EXPECT_EQ(d->root, other.path());

  // --game-exe as the last argument is ignored; --game-dir decides.
  std::vector<std::string> last = {"tolvane", "--game-dir", other.path().string(), "--game-exe"};
  d = GameDir::locate(last);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->root, other.path());
  EXPECT_EQ(d->exe, other / "b.exe");

  // A failing --game-exe is the answer, even with a working environment.
  ScopedEnv env_dir("TOLVANE_GAME_DIR", other.path().string());
  auto bad = game.write("bad.exe", image(10));
  std::vector<std::string> failing = {"tolvane", "--game-exe", bad.string()};
  // The folder in the environment holds one good executable, but a failing option is not passed
  // over for it, and the error names the option's folder.
  d = GameDir::locate(failing);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().display(), m2(game.path()));

  // Only the first occurrence counts; "=" forms are no options.
  std::vector<std::string> twice = {"t", "--game-dir", other.path().string(), "--game-dir", "/nowhere"};
  EXPECT_EQ(GameDir::locate(twice)->root, other.path());
  std::vector<std::string> eq = {"t", "--game-dir=/nowhere"};
  EXPECT_EQ(GameDir::locate(eq)->root, other.path());  // from the environment
}

TEST(GameDirLocate, FolderWithTwoExecutablesIdentifiesNothing) {
  NoSources none;
  TempDir game;
  game.write("a.exe", image(1'000'000));
  game.write("b.exe", image(1'000'000));
  std::vector<std::string> args = {"t", "--game-dir", game.path().string()};
  auto d = GameDir::locate(args);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().display(), m2(game.path()));
  // Still usable for files.
  EXPECT_FALSE(GameDir::from_root(game.path()).exe);
}

TEST(GameDirLocate, EnvironmentThenConfiguration) {
  NoSources none;
  auto d = GameDir::locate({});
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().display(), "I/O error: " + std::string(formats::missing_game_exe_message()));
  EXPECT_EQ(formats::missing_game_exe_message().size(), 186u);

  TempDir game;
  auto exe = game.write("g.exe", image(1'000'000));
  // Quotes are removed, the key is matched exactly, '=' inside the value stays.
  none.cwd.write("tolvane.toml", "# game_exe = \"/nope\"\nGAME_EXE = \"/nope\"\r\n  game_exe  =  \"" +
                                     exe.string() + "\"  \ngame_exe = \"/second\"\n");
  // The comment and the upper-case key are passed over, the third line gives the path despite its
  // extra spaces, and the later game_exe line is not used.
  d = GameDir::locate({});
  ASSERT_TRUE(d) << d.error().display();
  EXPECT_EQ(d->exe, exe);

  TempDir odd;
  auto odd_exe = odd.write("a=b.exe", image(1'000'000));
  none.cwd.write("tolvane.toml", "game_exe = " + odd_exe.string() + "\n");
  EXPECT_EQ(GameDir::locate({})->exe, odd_exe);

  none.cwd.write("tolvane.toml", "game_dir = \"" + odd.path().string() + "\"\n");
  EXPECT_EQ(GameDir::locate({})->exe, odd_exe);

  // The environment wins over the file; a failing variable is the answer.
  ScopedEnv env_exe("TOLVANE_GAME_EXE", (game / "missing.exe").string());
  // The file still names a folder with a good executable, so falling through to it would have
  // succeeded.
  d = GameDir::locate({});
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().display(), m2(game.path()));
}

TEST(GameDirLocate, FromRootTakesTheEnvironmentExecutableUntested) {
  NoSources none;
  TempDir game;
  auto fake = game.write("not-a-game.exe", "tiny");
  ScopedEnv env_exe("TOLVANE_GAME_EXE", fake.string());
  // Four bytes could not pass is_game_executable, yet from_root takes the path as it is. With the
  // same variable set, test_install_present stays false.
  EXPECT_EQ(GameDir::from_root(game.path()).exe, fake);
  EXPECT_FALSE(formats::test_install_present());
  EXPECT_EQ(formats::test_game_dir(), std::nullopt);
}

TEST(GameDirLocate, FromExecutableRoots) {
  NoSources none;
  none.cwd.write("here.exe", image(1'000'000));
  auto d = GameDir::from_executable("here.exe");
  ASSERT_TRUE(d);
  // A bare file name has an empty parent path; "here.exe" is then looked up relative to the
  // working directory.
  EXPECT_EQ(d->root, fs::path(""));
  EXPECT_TRUE(d->has_executable());
  EXPECT_TRUE(d->exists("here.exe"));
  auto e = GameDir::from_executable("");
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().text, formats::missing_game_exe_message());
}

TEST(GameDirFiles, SeparatorsAndLetterCase) {
  TempDir t;
  t.write("Help/Tooltips.idx", "abc");
  GameDir d = GameDir::from_root(t.path());
  EXPECT_EQ(d.path("Help/Tooltips.idx"), d.path("Help\\Tooltips.idx"));
  // The result carries the spelling on disk, not the one asked for.
  EXPECT_EQ(d.path("help\\TOOLTIPS.IDX"), t / "Help/Tooltips.idx");
  auto bytes = d.read("HELP/tooltips.idx", formats::FileKind::table);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 3u);
  EXPECT_TRUE(d.exists("help"));
  EXPECT_FALSE(d.exists("Help/none.idx"));

  auto missing = d.read("Help/none.idx", formats::FileKind::table);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, formats::Error::Kind::Io);
  // The message holds the resolved folder and the missing name as given; the reason after the
  // colon is not compared.
  EXPECT_NE(missing.error().text.find((t / "Help/none.idx").string() + ": "), std::string::npos);

  auto no_exe = d.read_executable();
  ASSERT_FALSE(no_exe);
  EXPECT_EQ(no_exe.error().display(), m2(t.path()));
  EXPECT_FALSE(d.has_executable());
}

// Each kind of file has its bound, and every refusal names the file: a pipe
// (never waited on), a link to an endless device, a sparse file larger than
// its kind. A file cut short reads as the bytes left, no more.
TEST(GameDirFiles, ReadsRegularFilesWithinTheirKindsBound) {
  TempDir t;
  GameDir d = GameDir::from_root(t.path());
  fs::create_directories(t / "Graphics");
  ASSERT_EQ(::mkfifo((t / "Graphics/game.pal").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", t / "Graphics/Sprites.spr");
  const fs::path big = t.write("Saved Games/Big.011", "");
  // 3 << 30 does not fit a 32-bit int, hence the wide type. The result is the 3221225472 bytes
  // named in the refusal below.
  fs::resize_file(big, std::uintmax_t{3} << 30);
  const fs::path table = t.write("Data/crime.txt", std::string(100, 'x'));
  fs::resize_file(table, formats::max_size(formats::FileKind::table) + 1);
  struct Case {
    fs::path p;
    formats::FileKind kind;
    std::string why;
  } cases[] = {
      {t / "Graphics/game.pal", formats::FileKind::picture, "not a regular file (a pipe)"},
      {t / "Graphics/Sprites.spr", formats::FileKind::picture, "not a regular file (a device)"},
      {big, formats::FileKind::save, "too large: 3221225472 bytes, at most 269484032"},
      {table, formats::FileKind::table, "too large: 16777217 bytes, at most 16777216"},
  };
  for (const Case& c : cases) {
    auto got = formats::read_file(c.p, c.kind);
    ASSERT_FALSE(got) << c.p;
    EXPECT_EQ(got.error().display(), "I/O error: " + c.p.string() + ": " + c.why);
  }
  // The refusal names the file as it is spelled on disk, although it was asked for in other letter
  // case.
  EXPECT_EQ(d.read("graphics/GAME.PAL", formats::FileKind::picture).error().text,
            (t / "Graphics/game.pal").string() + ": not a regular file (a pipe)");
  // The same file as an optional one is named once in a warning line.
  testing::internal::CaptureStderr();
  // Two calls for the device give one warning, and the missing file gives none, since an optional
  // file may be absent.
  EXPECT_FALSE(d.read_optional("Graphics/Sprites.spr", formats::FileKind::picture));
  EXPECT_FALSE(d.read_optional("Graphics/Sprites.spr", formats::FileKind::picture));
  EXPECT_FALSE(d.read_optional("Graphics/none.spr", formats::FileKind::picture));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: " + (t / "Graphics/Sprites.spr").string() + ": not a regular file (a device) (left out)\n");

  std::vector<std::uint8_t> bytes(200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  t.write("Data/Tooltips.idx", std::span(bytes).first(5));
  auto cut = d.read("Data/tooltips.idx", formats::FileKind::table);
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5));
}

TEST(GameExecutable, SharedBytesAreReadOnceWhileTheFileStays) {
  TempDir t;
  auto first = image(1'000'000);
  const fs::path p = t.write("g.exe", first);
  const GameDir d = GameDir::from_root(t.path());
  auto a = formats::shared_executable(d);
  // A second GameDir for the same folder, so the sharing does not depend on using the same object.
  auto b = formats::shared_executable(GameDir::from_root(t.path()));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(**a, first);
  EXPECT_EQ(a->get(), b->get());  // one read for both readers

  // A changed file is read again; the bytes handed out before stay as read.
  auto second = first;
  // One byte longer, so the file's size changes and not only its content.
  second.push_back(7);
  t.write("g.exe", second);
  auto c = formats::shared_executable(d);
  ASSERT_TRUE(c);
  EXPECT_EQ(**c, second);
  EXPECT_EQ(**a, first);

  // Another installation's executable replaces it, and a gone file is an error.
  TempDir other;
  other.write("h.exe", first);
  auto e = formats::shared_executable(GameDir::from_root(other.path()));
  ASSERT_TRUE(e);
  EXPECT_EQ(**e, first);
  fs::remove(p);
  // d still holds the path found before the removal, so this is a read failure that names the
  // file. The GameDir after it has no path at all and gets the folder message instead.
  auto gone = formats::shared_executable(d);
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.error().text.find(p.string() + ": "), std::string::npos);
  auto none = formats::shared_executable(GameDir{t.path(), std::nullopt});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().display(), m2(t.path()));
}

TEST(GameDirFiles, NamesFromDataFilesStayInside) {
  TempDir t;
  t.write("Tutorials/One.tut", "x");
  GameDir d = GameDir::from_root(t.path());
  auto ok = d.data_name_path("Tutorials", "one.TUT");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, t / "Tutorials/One.tut");
  // The name has to be a single path component. The last entry needs its explicit length of 3,
  // since a view made from the plain literal would stop at the zero byte and be just "a".
  for (std::string_view bad : std::initializer_list<std::string_view>{"", ".", "..", "../x", "a/b", "a\\b", "C:x", std::string_view("a\0b", 3)})
    EXPECT_FALSE(d.data_name_path("Tutorials", bad)) << bad;
  std::error_code ec;
  // "etc" is a plain name, but the link leads to the root directory, so the result would lie
  // outside the game folder. Where the link cannot be created the check is skipped.
  fs::create_directory_symlink("/", t / "Tutorials/out", ec);
  if (!ec) {
    EXPECT_FALSE(d.data_name_path("Tutorials/out", "etc"));
  }
}

TEST(InstallDir, FirstRegistrationWins) {
  // In a process of its own, started afresh: a registration holds for the
  // whole process, and an earlier test may have made one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit runs no destructors of local objects, so the inner block ends first and destroys
  // none, a and b. The flag is declared outside that block to carry the result, and exit code 0
  // means a's root was kept after b was registered.
  EXPECT_EXIT(
      {
        bool first = false;
        {
          NoSources none;
          TempDir a;
          TempDir b;
          formats::tables::exe::register_install(GameDir{a.path(), std::nullopt});
          formats::tables::exe::register_install(GameDir{b.path(), std::nullopt});
          auto d = formats::tables::exe::install_dir();
          first = d && d->root == a.path();
        }
        std::exit(first ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
