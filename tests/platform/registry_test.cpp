#include "platform/registry.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace reg = platform::registry;

// Points the store at a fresh folder for one test.
struct TempStore {
  std::filesystem::path dir;
  std::string old;
  bool had = false;
  TempStore() {
    dir = std::filesystem::temp_directory_path() /
          ("tolvane-reg-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) old = v, had = true;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~TempStore() {
    if (had) {
      ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(dir);
  }
  // Writes the store file by hand.
  void write(const std::string& text) {
    std::filesystem::create_directories(dir / "tolvane");
    std::ofstream(dir / "tolvane" / "registry", std::ios::binary) << text;
  }
};

TEST(Registry, MissingKeyAndRoundTrip) {
  TempStore t;
  EXPECT_EQ(reg::store_path(), (t.dir / "tolvane" / "registry").string());
  EXPECT_FALSE(reg::read_dword("SOFTWARE\\Tolvane", "A"));
  EXPECT_FALSE(reg::read_string("SOFTWARE\\Tolvane", "A", 10));
  ASSERT_TRUE(reg::write_dwords("SOFTWARE\\Tolvane\\Deep", {{"A", 7}, {"B", 0xFFFFFFFFu}}));
  EXPECT_EQ(reg::read_dword("SOFTWARE\\Tolvane\\Deep", "A"), 7u);
  EXPECT_EQ(reg::read_dword("software\\tolvane\\deep", "b"), 0xFFFFFFFFu);  // names fold case
  ASSERT_TRUE(reg::write_dwords("SOFTWARE\\Tolvane\\Deep", {{"a", 8}}));
  EXPECT_EQ(reg::read_dword("SOFTWARE\\Tolvane\\Deep", "A"), 8u);
  ASSERT_TRUE(reg::write_strings("SOFTWARE\\Tolvane", {{"Name", "Zoë 🎲"}}));
  EXPECT_EQ(reg::read_string("SOFTWARE\\Tolvane", "Name", 64), "Zoë 🎲");
  // A DWORD read of a string and a string read of a DWORD are absent.
  EXPECT_FALSE(reg::read_dword("SOFTWARE\\Tolvane", "Name"));
  EXPECT_FALSE(reg::read_string("SOFTWARE\\Tolvane\\Deep", "A", 64));
  // No temporary file is left beside the store and its lock file.
  std::set<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(t.dir / "tolvane")) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"registry", "registry.lock"}));
}

TEST(Registry, EmptyWriteCreatesKeyAndBadKeysFail) {
  TempStore t;
  EXPECT_TRUE(reg::write_dwords("SOFTWARE\\Empty", {}));
  EXPECT_TRUE(std::filesystem::exists(reg::store_path()));
  EXPECT_FALSE(reg::write_dwords("SOFTWARE\\\\Bad", {{"A", 1}}));
  EXPECT_FALSE(reg::read_dword("\\SOFTWARE", "A"));
}

// UTF-16 little-endian hex of an ASCII text, without NUL.
std::string units(std::string_view text) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (char c : text) out += {d[(c >> 4) & 15], d[c & 15], '0', '0'};
  return out;
}

// A value line as the store writes it: type, byte count, hex data.
std::string value(std::string_view name, int type, const std::string& hex) {
  return "V\tK\t" + std::string(name) + "\t" + std::to_string(type) + "\t" + std::to_string(hex.size() / 2) + "\t" +
         hex + "\n";
}

TEST(Registry, TypeRulesOnHandWrittenValues) {
  TempStore t;
  t.write(value("qword", 11, "0100000000000000") + value("binary", 3, "01000000") + value("shortdw", 4, "010000") +
          value("expand", 2, "41000000") +
          // 13 characters with NUL (28 bytes), 14 characters with NUL (30 bytes)
          value("s13", 1, units("ABCDEFGHIJKLM") + "0000") + value("s14", 1, units("ABCDEFGHIJKLMN") + "0000") +
          value("nonul", 1, "410042004300") + value("lone", 1, "4100" "00d8" "4200" "0000") + value("one", 1, "41") +
          value("dw", 4, "2a000000") + "this line is not ours\n");
  EXPECT_FALSE(reg::read_dword("K", "qword"));
  EXPECT_FALSE(reg::read_dword("K", "binary"));
  EXPECT_FALSE(reg::read_dword("K", "shortdw"));
  EXPECT_EQ(reg::read_dword("K", "dw"), 42u);
  EXPECT_FALSE(reg::read_string("K", "expand", 10));
  auto s13 = reg::read_string("K", "s13", 14);
  ASSERT_TRUE(s13);
  EXPECT_EQ(*s13, "ABCDEFGHIJKLM");
  EXPECT_FALSE(reg::read_string("K", "s14", 14));
  EXPECT_EQ(reg::read_string("K", "nonul", 10), "ABC");
  EXPECT_EQ(reg::read_string("K", "nonul", 2), std::nullopt);  // 6 bytes do not fit 2 units
  EXPECT_EQ(reg::read_string("K", "lone", 10), "A\xEF\xBF\xBD" "B");
  EXPECT_EQ(reg::read_string("K", "one", 0), "");  // maximum 0 counts as 1; 1 byte gives no unit
  // A write keeps the lines it does not understand.
  ASSERT_TRUE(reg::write_dwords("K", {{"dw", 1}}));
  std::ifstream in(reg::store_path());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("this line is not ours\n"), std::string::npos);
  EXPECT_EQ(reg::read_dword("K", "dw"), 1u);
  EXPECT_FALSE(reg::read_dword("K", "qword"));
}

TEST(Registry, UnreadableStoreIsAbsentAndNotReplaced) {
  TempStore t;
  std::filesystem::create_directories(t.dir / "tolvane" / "registry");  // a folder, not a file
  EXPECT_FALSE(reg::read_dword("K", "A"));
  EXPECT_FALSE(reg::write_dwords("K", {{"A", 1}}));
}

TEST(Registry, ValuesCutShortReadAsAbsent) {
  TempStore t;
  t.write("V\tK\tdw\t4\t4\t2a0000\n"      // 3 of 4 bytes
          "V\tK\tname\t1\t8\t41004200\n"  // 4 of 8 bytes: not the shorter "AB"
          "V\tK\tlong\t4\t4\t2a0000000000\n"
          "V\tK\tok\t4\t4\t2a000000\n"
          "V\tK\tlast\t4\t4\t2a00");  // the file ends inside the value
  EXPECT_FALSE(reg::read_dword("K", "dw"));
  EXPECT_FALSE(reg::read_string("K", "name", 10));
  EXPECT_FALSE(reg::read_dword("K", "long"));
  EXPECT_FALSE(reg::read_dword("K", "last"));
  EXPECT_EQ(reg::read_dword("K", "ok"), 42u);
  // Writing the name again gives a whole value; the damaged line stays as it was.
  ASSERT_TRUE(reg::write_dwords("K", {{"dw", 5}}));
  EXPECT_EQ(reg::read_dword("K", "dw"), 5u);
  std::ifstream in(reg::store_path());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("V\tK\tdw\t4\t4\t2a0000\n"), std::string::npos);
}

TEST(Registry, WritesKeepTheLinkAndTheMode) {
  namespace fs = std::filesystem;
  TempStore t;
  // A new store is readable by its owner only.
  ASSERT_TRUE(reg::write_dwords("K", {{"A", 1}}));
  EXPECT_EQ(fs::status(reg::store_path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // A mode chosen by the user stays.
  fs::permissions(reg::store_path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(reg::write_dwords("K", {{"B", 2}}));
  EXPECT_EQ(fs::status(reg::store_path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A store that is a link, relative to its folder: the target is rewritten.
  fs::create_directories(t.dir / "real");
  fs::rename(reg::store_path(), t.dir / "real" / "values");
  fs::create_symlink("../real/values", reg::store_path());
  ASSERT_TRUE(reg::write_dwords("K", {{"C", 3}}));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(reg::store_path())));
  EXPECT_EQ(reg::read_dword("K", "A"), 1u);
  EXPECT_EQ(reg::read_dword("K", "C"), 3u);
  std::ifstream in(t.dir / "real" / "values");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\tC\t4\t4\t03000000"), std::string::npos);
  EXPECT_EQ(fs::status(t.dir / "real" / "values").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Registry, TwoProcessesWritingAtOnceKeepEveryValue) {
  TempStore t;
  ASSERT_TRUE(reg::write_dwords("K", {}));
  constexpr int N = 40;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      bool ok = true;
      for (int i = 0; i < N; ++i)
        ok = reg::write_dwords("K", {{"p" + std::to_string(k) + "_" + std::to_string(i), std::uint32_t(i)}}) && ok;
      ::_exit(ok ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int present = 0;
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < N; ++i)
      present += reg::read_dword("K", "p" + std::to_string(k) + "_" + std::to_string(i)) == std::uint32_t(i);
  EXPECT_EQ(present, 2 * N);
}

}  // namespace
