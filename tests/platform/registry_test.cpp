#include "platform/registry.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
  // No temporary file is left beside the store.
  std::size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(t.dir / "tolvane")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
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

TEST(Registry, TypeRulesOnHandWrittenValues) {
  TempStore t;
  t.write(
      "V\tK\tqword\t11\t0100000000000000\n"
      "V\tK\tbinary\t3\t01000000\n"
      "V\tK\tshortdw\t4\t010000\n"
      "V\tK\texpand\t2\t41000000\n"
      // 13 characters with NUL (28 bytes), 14 characters with NUL (30 bytes)
      "V\tK\ts13\t1\t" + units("ABCDEFGHIJKLM") + "0000\n"
      "V\tK\ts14\t1\t" + units("ABCDEFGHIJKLMN") + "0000\n"
      "V\tK\tnonul\t1\t410042004300\n"
      "V\tK\tlone\t1\t4100" "00d8" "4200" "0000\n"
      "V\tK\tone\t1\t41\n"
      "V\tK\tdw\t4\t2a000000\n"
      "this line is not ours\n");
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

}  // namespace
