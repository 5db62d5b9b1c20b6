/*
 * Checks that a save replaces its file whole or not at all, and that the tagged records of the
 * extension block are framed, found and passed through. The save tests run write_atomic on real
 * temporary folders through the Fs interface, whose doubles hand their work to posix() and step in
 * at a chosen operation. They mostly compare the whole folder afterwards, so a stray part file or
 * backup fails a test as surely as a wrong byte. The record tests work on bytes in memory alone.
 */
#include "game/session/save_out.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "support/bytes.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using namespace game::session::save_out;
using game::shell::mods_glue::BackupRequest;
using game::shell::mods_glue::Request;

// A file that cannot be opened reads as an empty string, so the tests give their files non-empty
// texts to tell the two apart.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The span only borrows the string. A temporary made from a literal lives to the end of the full
// expression, which covers a call of write_atomic but not a span kept in a variable.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Every file of the folder with its contents.
std::map<std::string, std::string> folder(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // The map sorts by name, since the iterator's order is unspecified. A symbolic link shows the
  // text of the file it leads to, so tests that care about links check is_symlink as well.
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = slurp(e.path());
  return out;
}

// The count is passed on unchecked, so that the refusal of 0 and 11 can be tested through
// write_atomic.
std::vector<Request> gens(std::int32_t g) { return {BackupRequest{g}}; }

// Thrown through write_atomic in place of an error code. Destructors still run on its way out,
// whereas the test that ends its process with _exit skips them.
struct Stopped {};

// The system's operations, of which the n-th changing one fails (or stops
// the save dead, as a power cut would).
struct FailingFs final : Fs {
  // With 0 nothing ever fails, because the count is already 1 at the first comparison; such a run
  // just counts the operations.
  int fail_at = 0;
  bool stop = false;
  int count = 0;
  bool hit() {
    // Only the one operation fails. Those after it, such as the clean-up that follows an error, go
    // through again.
    if (++count != fail_at) return false;
    if (stop) throw Stopped{};
    return true;
  }
  // The hit is taken before the real call, so an operation that fails has changed nothing on disk.
  int write_fresh(const fs::path& p, std::span<const std::uint8_t> b) override {
    return hit() ? EIO : posix().write_fresh(p, b);
  }
  int copy_fresh(const fs::path& f, const fs::path& t) override { return hit() ? EIO : posix().copy_fresh(f, t); }
  int keep_mode(const fs::path& f, const fs::path& t) override { return hit() ? EIO : posix().keep_mode(f, t); }
  int remove(const fs::path& p) override { return hit() ? EIO : posix().remove(p); }
  int rename(const fs::path& f, const fs::path& t) override { return hit() ? EIO : posix().rename(f, t); }
  int sync_folder(const fs::path& d) override { return hit() ? EIO : posix().sync_folder(d); }
  // The three queries are not counted: they change nothing, and a number n then always names a
  // step that writes, copies, removes, renames or syncs.
  bool exists(const fs::path& p) override { return posix().exists(p); }
  bool is_regular(const fs::path& p) override { return posix().is_regular(p); }
  std::optional<fs::path> canonical(const fs::path& p) override { return posix().canonical(p); }
};

// Each test gets its own empty folder. The order of the members matters, as target is built from
// dir.
struct SaveOut : ::testing::Test {
  test_support::TempDir dir;
  fs::path target = dir / "Week 1";
  void put(const std::string& name, const std::string& text) { dir.write(name, text); }
  std::expected<void, std::string> save(const std::string& bytes, std::int32_t g,
                                        std::optional<fs::path> root = std::nullopt) {
    const auto r = gens(g);
    return write_atomic(target, as_bytes(bytes), r, root, posix());
  }
};

// Three generations are asked for, but with no earlier file there is nothing to back up.
TEST_F(SaveOut, NewNameGetsNoBackupAndNoPartFile) {
  ASSERT_TRUE(save("new", 3));
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{{"Week 1", "new"}}));
}

TEST_F(SaveOut, GenerationsShiftAndExtraOnesGo) {
  struct Case {
    std::int32_t g;
    std::vector<int> present;  // generations there before the save
    std::map<std::string, std::string> after;
  };
  // The old file becomes bak1 and each generation k moves to k + 1 if it exists; what ends up
  // above G is removed. In the fourth row bak2 is missing, so nothing pushes g3 out and it stays
  // as bak3. In the last row g9 takes the place of g10. The second row has a two-digit suffix,
  // which must be found and removed too.
  const std::vector<Case> cases = {
      {3, {1, 2, 3, 4, 5}, {{"Week 1.bak1", "old"}, {"Week 1.bak2", "g1"}, {"Week 1.bak3", "g2"}}},
      {1, {1, 2, 3, 10}, {{"Week 1.bak1", "old"}}},
      {3, {1}, {{"Week 1.bak1", "old"}, {"Week 1.bak2", "g1"}}},
      {3, {1, 3}, {{"Week 1.bak1", "old"}, {"Week 1.bak2", "g1"}, {"Week 1.bak3", "g3"}}},
      {10, {1, 2, 9, 10}, {{"Week 1.bak1", "old"}, {"Week 1.bak2", "g1"}, {"Week 1.bak3", "g2"}, {"Week 1.bak10", "g9"}}},
  };
  for (const Case& c : cases) {
    test_support::TempDir d;
    const fs::path t = d / "Week 1";
    d.write("Week 1", "old");
    for (int k : c.present) d.write("Week 1.bak" + std::to_string(k), "g" + std::to_string(k));
    const auto r = gens(c.g);
    ASSERT_TRUE(write_atomic(t, as_bytes("new"), r, std::nullopt, posix())) << c.g;
    // The table lists the backups only; the saved file itself is the same in each row.
    auto want = c.after;
    want["Week 1"] = "new";
    EXPECT_EQ(folder(d.path()), want) << "G = " << c.g;
  }
}

TEST_F(SaveOut, NoBackupsInsideTheGameFolderOrWithoutRequests) {
  put("Week 1", "old");
  // The third argument is the game folder, here the very folder of the target, which turns the
  // backups off although three are asked for.
  ASSERT_TRUE(save("new", 3, dir.path()));
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{{"Week 1", "new"}}));
  ASSERT_TRUE(write_atomic(target, as_bytes("newer"), {}, std::nullopt, posix()));
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{{"Week 1", "newer"}}));
}

TEST_F(SaveOut, RefusalsWriteNothing) {
  put("Week 1", "old");
  // A path that ends in ".." has no file name to build a part file's name from.
  const fs::path dots = dir / "sub" / "..";
  EXPECT_EQ(write_atomic(dots, as_bytes("x"), {}, std::nullopt, posix()).error(), dots.string() + ": not a file name");
  // These are the nearest counts outside the range: 1 and 10 are accepted in the table of
  // generations above.
  for (std::int32_t g : {0, 11}) {
    EXPECT_EQ(save("new", g).error(), target.string() + ": backup failed: backup generation count is out of range");
  }
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{{"Week 1", "old"}}));
}

TEST_F(SaveOut, StaleLinkAsPartFileIsReplacedNotFollowed) {
  put("elsewhere", "keep");
  // The link has the exact name the save will use for its part file. Opening it for writing as it
  // stands would overwrite "elsewhere".
  fs::create_symlink(dir / "elsewhere", dir / ".Week 1.tolvane-part");
  ASSERT_TRUE(save("new", 3));
  EXPECT_EQ(slurp(dir / "elsewhere"), "keep");
  EXPECT_EQ(slurp(target), "new");
}

TEST_F(SaveOut, ALinkIsSavedThroughAndTheFileKeepsItsMode) {
  test_support::TempDir other;
  other.write("real.011", "old");
  // Narrower than the usual mode of a new file, so a replacement made with default permissions
  // would show.
  fs::permissions(other / "real.011", fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    const char* what;
    // A relative link counts from the folder that holds the link, not from the current one.
    fs::path link_to;
  } cases[] = {{"absolute", other / "real.011"}, {"relative", fs::relative(other / "real.011", dir.path())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This removes the link, not the file behind it, so the second round saves over the result of
    // the first.
    fs::remove(target);
    fs::create_symlink(c.link_to, target);
    ASSERT_TRUE(save(std::string("new ") + c.what, 3));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(slurp(other / "real.011"), std::string("new ") + c.what);
    // The rename puts a new file in the old one's place, so the mode has to be carried over on
    // purpose.
    EXPECT_EQ(fs::status(other / "real.011").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The backups and the part file belong beside the file itself, and a
    // backup is as private as the file.
    EXPECT_EQ(folder(dir.path()).size(), 1u);
    // A leftover part file would start with a dot and fail here as well.
    for (const auto& [name, text] : folder(other.path())) EXPECT_EQ(name.rfind("real.011", 0), 0u) << name;
    EXPECT_EQ(fs::status(other / "real.011.bak1").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // Two saves went through the links: the first backed up "old", the second moved that to bak2 and
  // backed up "new absolute".
  EXPECT_EQ(slurp(other / "real.011.bak1"), "new absolute");
  EXPECT_EQ(slurp(other / "real.011.bak2"), "old");
  // A link to a file that is not there yet makes it there.
  fs::remove(target);
  fs::create_symlink(other / "later.011", target);
  ASSERT_TRUE(save("first", 3));
  EXPECT_EQ(slurp(other / "later.011"), "first");
  EXPECT_TRUE(fs::is_symlink(target));
  // A loop of links is refused before anything is written.
  fs::remove(target);
  // The two links point at each other, so following them never reaches a file.
  fs::create_symlink(dir / "loop", target);
  fs::create_symlink(target, dir / "loop");
  auto looped = save("x", 3);
  ASSERT_FALSE(looped);
  EXPECT_EQ(looped.error(), target.string() + ": Too many levels of symbolic links");
}

TEST_F(SaveOut, AFolderInThePartFilesPlaceIsNamed) {
  put("Week 1", "old");
  fs::create_directory(dir / ".Week 1.tolvane-part");
  auto r = save("new", 3);
  ASSERT_FALSE(r);
  // The error names the part file's path and not the target, since that is the entry in the way.
  EXPECT_EQ(r.error(), (dir / ".Week 1.tolvane-part").string() + ": Is a directory");
  EXPECT_EQ(slurp(target), "old");
  EXPECT_TRUE(fs::is_directory(dir / ".Week 1.tolvane-part"));
}

// What is not a regular file is never replaced: a pipe, a device, a folder
// or a socket at the target, or at the end of its link, is refused before a
// byte is written, and stays what it was.
TEST_F(SaveOut, ATargetThatIsNoRegularFileIsRefused) {
  put("file", "old");
  // Nothing reads from this pipe, so a plain open for writing would block the test; the kind of
  // file must be checked before the target is opened.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "pipe", dir / "to-pipe");
  // A device of its own where one may be made (as root): never one of the
  // system's.
  const bool device = ::mknod((dir / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  struct Case {
    const char* name;
    // The path the error gives. For "to-pipe" it is the pipe at the end of the link, not the link.
    fs::path shown_as;
    const char* what;
    fs::file_type stays;
  } cases[] = {
      {"pipe", dir / "pipe", "a pipe", fs::file_type::fifo},
      {"to-pipe", dir / "to-pipe", "a pipe", fs::file_type::fifo},
      {"folder", dir / "folder", "a folder", fs::file_type::directory},
      {"device", dir / "device", "a device", fs::file_type::character},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stays == fs::file_type::character && !device) continue;
    const fs::path t = dir / c.name;
    auto r = write_atomic(t, as_bytes("new"), gens(3), std::nullopt, posix());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.shown_as.string() + ": " + c.what + ", not a regular file: nothing written");
    // The status follows links, so for "to-pipe" this looks at the pipe itself.
    EXPECT_EQ(fs::status(t).type(), c.stays);
  }
  for (const char* part : {".pipe.tolvane-part", ".folder.tolvane-part"}) EXPECT_FALSE(fs::exists(dir / part)) << part;
  EXPECT_EQ(slurp(dir / "file"), "old");
}

// A save removes what saves that were killed left in its folder: part files
// no process holds and temporary copies named with a process that is gone.
// A part file a live save holds, a copy of a live process, links and other
// files stay.
TEST_F(SaveOut, LeftoversOfKilledSavesGoWithTheNextSave) {
  // The child exists to yield a process number that is no longer in use. It has to be waited for:
  // until then it is a zombie, which still counts as a process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The parent is certain to be another process than this one, and alive while the test runs.
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  put(".Week 9.tolvane-part", "killed while written");
  put(".tolvane-backup-" + dead + "-3.part", "killed while backed up");
  put(".tolvane-backup-" + live + "-3.part", "a live process's copy");
  put(".Held.tolvane-part", "being written");
  put("elsewhere", "keep");
  fs::create_symlink(dir / "elsewhere", dir / ".Linked.tolvane-part");
  put("Week 9", "kept");
  // Another save's hold on its part file.
  const int held = ::open((dir / ".Held.tolvane-part").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // A flock belongs to the open file, not to the process, so a second open of the same file in
  // this process meets the lock just as another process would.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(save("new", 3));
  ::close(held);
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{
                                    {".Held.tolvane-part", "being written"},
                                    {".Linked.tolvane-part", "keep"},
                                    {".tolvane-backup-" + live + "-3.part", "a live process's copy"},
                                    {"Week 1", "new"},
                                    {"Week 9", "kept"},
                                    {"elsewhere", "keep"},
                                }));
  // The map above shows the text behind the link, so it could not tell the link from a copy.
  EXPECT_TRUE(fs::is_symlink(dir / ".Linked.tolvane-part"));
  // Once let go, the next save's clean-up takes it.
  ASSERT_TRUE(save("newer", 3));
  EXPECT_FALSE(fs::exists(dir / ".Held.tolvane-part"));
}

// A save killed while it backs up the old file leaves its part file and its
// copy of the old file, named with its process; the next save into the
// folder removes both, and the old file stays as it was.
TEST_F(SaveOut, ASaveKilledDuringItsBackupLeavesNothingForTheNextOne) {
  // The child of the death test does the killed save, and the parent then looks at what is left in
  // the folder they share.
  put("Week 1", "old");
  // Forked as it stands, so that the killed save writes into this folder.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // The "threadsafe" style would run the test again from its start in a new process, with a
  // temporary folder of its own, and this folder would stay untouched.
  GTEST_FLAG_SET(death_test_style, "fast");
  struct KilledAfterTheCopy final : Fs {
    int write_fresh(const fs::path& p, std::span<const std::uint8_t> b) override { return posix().write_fresh(p, b); }
    int copy_fresh(const fs::path& f, const fs::path& t) override {
      // The copy is complete before the process ends. _exit runs no destructors, so no clean-up of
      // the save gets a chance; the code 9 proves that the save came this far.
      posix().copy_fresh(f, t);
      ::_exit(9);
    }
    int keep_mode(const fs::path& f, const fs::path& t) override { return posix().keep_mode(f, t); }
    int remove(const fs::path& p) override { return posix().remove(p); }
    int rename(const fs::path& f, const fs::path& t) override { return posix().rename(f, t); }
    int sync_folder(const fs::path& d) override { return posix().sync_folder(d); }
    bool exists(const fs::path& p) override { return posix().exists(p); }
    bool is_regular(const fs::path& p) override { return posix().is_regular(p); }
    std::optional<fs::path> canonical(const fs::path& p) override { return posix().canonical(p); }
  };
  EXPECT_EXIT(
      {
        KilledAfterTheCopy killed;
        (void)write_atomic(target, as_bytes("new"), gens(3), std::nullopt, killed);
      },
      testing::ExitedWithCode(9), "");
  // The flag is global to the test program, so it is put back for the tests that follow.
  GTEST_FLAG_SET(death_test_style, style);
  auto left = folder(dir.path());
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left.at("Week 1"), "old");
  // The new bytes are in the part file before the backup begins, and the old file is still in
  // place.
  EXPECT_EQ(left.at(".Week 1.tolvane-part"), "new");
  // The name holds the child's process number, which is not known here, so the search goes by the
  // prefix.
  const auto copy = std::ranges::find_if(left, [](const auto& e) { return e.first.starts_with(".tolvane-backup-"); });
  ASSERT_NE(copy, left.end());
  EXPECT_EQ(copy->second, "old");
  // Saving under another name shows that the clean-up covers the folder, not just the leftovers of
  // the same target.
  ASSERT_TRUE(write_atomic(dir / "Week 2", as_bytes("other"), {}, std::nullopt, posix()));
  EXPECT_EQ(folder(dir.path()), (std::map<std::string, std::string>{{"Week 1", "old"}, {"Week 2", "other"}}));
}

// While a save runs, its part file is held: a clean-up by another save (here
// the same process's, as a second process's would be) leaves it alone.
TEST_F(SaveOut, ASavesOwnPartFileIsHeldUntilItIsRenamed) {
  struct Watching final : Fs {
    fs::path folder;
    bool part_stayed = false;
    int write_fresh(const fs::path& p, std::span<const std::uint8_t> b) override { return posix().write_fresh(p, b); }
    int copy_fresh(const fs::path& f, const fs::path& t) override { return posix().copy_fresh(f, t); }
    int keep_mode(const fs::path& f, const fs::path& t) override { return posix().keep_mode(f, t); }
    int remove(const fs::path& p) override { return posix().remove(p); }
    int rename(const fs::path& f, const fs::path& t) override {
      // The clean-up runs just before each rename, backups included, when the part file is
      // complete but not yet in place. The flag is set anew each time and ends with the answer for
      // the last rename.
      remove_leftovers(folder);
      part_stayed = fs::exists(f);
      return posix().rename(f, t);
    }
    int sync_folder(const fs::path& d) override { return posix().sync_folder(d); }
    bool exists(const fs::path& p) override { return posix().exists(p); }
    bool is_regular(const fs::path& p) override { return posix().is_regular(p); }
    std::optional<fs::path> canonical(const fs::path& p) override { return posix().canonical(p); }
  } watching;
  watching.folder = dir.path();
  put("Week 1", "old");
  ASSERT_TRUE(write_atomic(target, as_bytes("new"), gens(3), std::nullopt, watching));
  EXPECT_TRUE(watching.part_stayed);
  EXPECT_EQ(slurp(target), "new");
}

TEST_F(SaveOut, FailureOrStopAtEveryOperationLosesNothing) {
  // Three different texts, and room for three generations: nothing has to be pushed out, so each
  // of them must survive under some name.
  auto prepare = [](const test_support::TempDir& d) {
    d.write("Week 1", "old");
    d.write("Week 1.bak1", "g1");
    d.write("Week 1.bak2", "g2");
  };
  // A clean run counts the operations.
  FailingFs clean;
  {
    test_support::TempDir d;
    prepare(d);
    const auto r = gens(3);
    ASSERT_TRUE(write_atomic(d / "Week 1", as_bytes("new"), r, std::nullopt, clean));
  }
  // Guards the loops below, which would pass without testing anything if no operation were
  // counted.
  ASSERT_GT(clean.count, 4);
  for (bool stop : {false, true}) {
    for (int n = 1; n <= clean.count; ++n) {
      SCOPED_TRACE(testing::Message() << (stop ? "stop" : "fail") << " at " << n);
      test_support::TempDir d;
      prepare(d);
      FailingFs f;
      f.fail_at = n;
      f.stop = stop;
      const auto r = gens(3);
      // Stays empty when the save is stopped, because the exception leaves before the assignment.
      std::optional<std::expected<void, std::string>> res;
      try {
        res = write_atomic(d / "Week 1", as_bytes("new"), r, std::nullopt, f);
      } catch (Stopped) {
      }
      const auto files = folder(d.path());
      // at() throws if the name is missing, so a moment in which neither the old nor the new file
      // is in place fails the test.
      const std::string now = files.at("Week 1");
      EXPECT_TRUE(now == "old" || now == "new") << now;
      std::multiset<std::string> contents;
      for (const auto& [name, text] : files) contents.insert(text);
      // Looks for the texts and not the names, since a save stopped midway may have moved some
      // generations and not others.
      for (const char* kept : {"old", "g1", "g2"}) EXPECT_TRUE(contents.contains(kept)) << kept;
      // Only a save that returns can tidy up after itself; one stopped dead may leave its part
      // file or copy to the next save.
      if (!stop) {
        ASSERT_TRUE(res);
        // An error must mean that the old file is still there. A failed operation may also end in
        // success, which is not checked further.
        if (!*res) {
          EXPECT_EQ(now, "old");
        }
        for (const auto& [name, text] : files) {
          EXPECT_EQ(name.find(".tolvane-part"), std::string::npos) << name;
          EXPECT_EQ(name.find(".tolvane-backup-"), std::string::npos) << name;
        }
      }
    }
  }
}

}  // namespace

namespace {

using game::session::save_out::find_record;
using game::session::save_out::PassThrough;
using game::session::save_out::record;

// A record is a tag byte, the payload's length as four bytes with the lowest first, then the
// payload. Twelve bytes give 0C 00 00 00, and a payload of ten makes 5 + 10 = 15 in all.
TEST(ExtensionRecords, FramingOfTheByteExamples) {
  EXPECT_EQ(record(0x23, fx::hex("05")), fx::hex("23 01 00 00 00 05"));
  EXPECT_EQ(record(0x24, fx::hex("01 00 00 00 00 00 00 00 02 00 00 00")),
            fx::hex("24 0C 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00"));
  EXPECT_EQ(record(0x20, fx::hex("FF FF 02 FF")), fx::hex("20 04 00 00 00 FF FF 02 FF"));
  EXPECT_EQ(record(0x22, fx::hex("01 08 00 00 00 00 00 00 00 00")).size(), 15u);
}

TEST(ExtensionRecords, WalkKeepsWholeRecordsAndTheLastOfATag) {
  const fx::Bytes a = record(0x23, fx::hex("05"));
  const fx::Bytes z = record(0x7A, fx::hex("AA BB"));
  const fx::Bytes b = record(0x24, fx::hex("01 00 00 00 00 00 00 00 02 00 00 00"));
  struct Case {
    const char* what;
    fx::Bytes ext;
    std::optional<fx::Bytes> msg, merger;
  };
  auto cat = [](std::initializer_list<fx::Bytes> parts) {
    fx::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // A record of tag 0x24 with two bytes is too short to count, so the earlier whole one stands. A
  // length past the end stops the walk, as the next record's start is then unknown: the whole
  // record b behind it is not found.
  const std::vector<Case> cases = {
      {"unknown tag between", cat({a, z, b}), fx::hex("05"), fx::hex("01 00 00 00 00 00 00 00 02 00 00 00")},
      {"three stray bytes", cat({a, b, fx::hex("23 01 00")}), fx::hex("05"),
       fx::hex("01 00 00 00 00 00 00 00 02 00 00 00")},
      {"last one wins", cat({a, record(0x23, fx::hex("0A"))}), fx::hex("0A"), std::nullopt},
      {"short payload skipped", cat({b, record(0x24, fx::hex("01 01"))}), std::nullopt,
       fx::hex("01 00 00 00 00 00 00 00 02 00 00 00")},
      {"record past the end stops", cat({a, fx::hex("24 FF FF FF FF 01"), b}), fx::hex("05"), std::nullopt},
      {"empty", {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto msg = find_record(c.ext, 0x23);
    auto mer = find_record(c.ext, 0x24);
    EXPECT_EQ(msg ? std::optional(fx::Bytes(msg->begin(), msg->end())) : std::nullopt, c.msg);
    EXPECT_EQ(mer ? std::optional(fx::Bytes(mer->begin(), mer->end())) : std::nullopt, c.merger);
  }
}

TEST(ExtensionRecords, PassThroughKeepsTheFiveInProducersOrder) {
  const fx::Bytes d20 = record(0x20, fx::hex("FF FF 02 FF"));
  const fx::Bytes d21 = record(0x21, fx::Bytes(36, 0));
  const fx::Bytes d22 = record(0x22, fx::hex("03 08 01 02 03 04 05 06 07 08"));
  const fx::Bytes d23 = record(0x23, fx::hex("05"));
  const fx::Bytes d24 = record(0x24, fx::hex("01 00 00 00 00 00 00 00 02 00 00 00"));
  const fx::Bytes desc = record(0x30, fx::Bytes(15, 1));
  const fx::Bytes odd = record(0x7A, fx::hex("01"));
  fx::Bytes in;
  // The input is out of order on purpose and has two tags, 0x30 and 0x7A, that are not among the
  // five.
  for (const fx::Bytes* r : {&desc, &d24, &d22, &d20, &d23, &odd, &d21})
    in.insert(in.end(), r->begin(), r->end());
  fx::Bytes want;
  for (const fx::Bytes* r : {&d20, &d21, &d22, &d23, &d24}) want.insert(want.end(), r->begin(), r->end());
  EXPECT_EQ(PassThrough::read(in).bytes(), want);
  // With none of the five present the result is nullopt and not an empty block, the same as for no
  // block at all.
  EXPECT_EQ(PassThrough::read(desc).bytes(), std::nullopt);
  EXPECT_EQ(PassThrough::read(std::nullopt).bytes(), std::nullopt);
}

}  // namespace
