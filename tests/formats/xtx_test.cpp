/*
 * Checks the way of a text table from bytes to values: the TextReader's numbers and strings, the
 * narrowing helpers that read through it, the XOR descrambling, the search for its key, and
 * loading under a .txt or .xtx name. A reader keeps one position that each successful read moves
 * on, so the order of the reads in a test matters. Loading brings the rest together: a scrambled
 * file needs the key from the environment or tolvane.toml, a plain one does not.
 */
#include "formats/xtx.hpp"

#include <gtest/gtest.h>

#include "formats/tables/read.hpp"
#include "support/scoped.hpp"

namespace {

using formats::xtx::TextReader;
using test_support::ScopedEnv;
using test_support::TempDir;

// The span points into the text it is given and owns nothing, so that text has to outlive it, as
// the string literals here do.
std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string number_at(std::size_t at) { return "invalid data: text table: expected a number at byte " + std::to_string(at); }
std::string string_at(std::size_t at) { return "invalid data: text table: expected a string at byte " + std::to_string(at); }

TEST(TextReader, Numbers) {
  {
    std::string_view d = "  # note\r\n\t-17\nx";
    TextReader r(bytes(d));
    EXPECT_EQ(r.int_(), -17);
    // The position is that of the x, so the line break behind -17 has been consumed along with the
    // number.
    EXPECT_EQ(r.pos, d.size() - 1);
  }
  // Digits past 32 bits wrap around: 4294967297 is 2^32 + 1 and gives 1. A # ends a number even
  // without a space before it.
  struct Case {
    std::string_view data;
    std::int32_t value;
  } ok[] = {{"4294967297", 1}, {"-2147483648", INT32_MIN}, {"12#c\n5", 12}, {"007", 7}};
  for (auto c : ok) EXPECT_EQ(TextReader(bytes(c.data)).int_(), c.value) << c.data;

  // The error names the place where a digit was missing, after skipped blanks and comments: 1
  // behind a lone minus, 16 at the end of the 16-byte comment. A plus sign is not accepted.
  struct Bad {
    std::string_view data;
    std::size_t at;
  } bad[] = {{"-", 1}, {"# only a comment", 16}, {"abc", 0}, {"+5", 0}, {"- 5", 1}, {"", 0}, {"  \n", 3}};
  for (auto c : bad) {
    TextReader r(bytes(c.data));
    auto v = r.int_();
    ASSERT_FALSE(v) << c.data;
    EXPECT_EQ(v.error().display(), number_at(c.at)) << c.data;
  }
  // The digit run stops at a comma; the next number fails there.
  TextReader r(bytes("12,5"));
  EXPECT_EQ(r.int_(), 12);
  EXPECT_EQ(r.int_().error().display(), number_at(2));
  // A failed number consumes nothing: the same bytes read as a string.
  TextReader w(bytes("abc"));
  EXPECT_FALSE(w.int_());
  EXPECT_EQ(w.string(), "abc");
}

TEST(TextReader, Strings) {
  // A string runs to the end of its line and keeps trailing spaces and a # inside it. The single
  // byte 0xA3 comes out as UTF-8.
  TextReader r(bytes("Name  \r\nSecond a#b\n7\tword\nword 7\n\xA3 sign"));
  EXPECT_EQ(r.string(), "Name  ");
  EXPECT_EQ(r.string(), "Second a#b");
  EXPECT_EQ(r.int_(), 7);
  EXPECT_EQ(r.string(), "word");
  EXPECT_EQ(r.string(), "word 7");
  EXPECT_EQ(r.string(), "\u00A3 sign");
  auto end = r.string();
  ASSERT_FALSE(end);
  EXPECT_EQ(end.error().display(), string_at(r.bytes.size()));
  EXPECT_EQ(TextReader(bytes("# comment without end")).string().error().display(), string_at(21));
}

TEST(TextReader, Narrowing) {
  // Only the low bits are kept: 300 - 256 = 44, -1 becomes 255, 40000 - 65536 = -25536 and -40000
  // + 65536 = 25536.
  TextReader r(bytes("300 -1 40000 -40000"));
  EXPECT_EQ(formats::tables::u8_(r), 44);
  EXPECT_EQ(formats::tables::u8_(r), 255);
  EXPECT_EQ(formats::tables::i16_(r), -25536);
  EXPECT_EQ(formats::tables::i16_(r), 25536);
  EXPECT_FALSE(formats::tables::u8_(r));
}

TEST(Descramble, LengthsAndInverse) {
  // Whole groups of four bytes are combined with the word, lowest byte first, hence 0x44 for the
  // first of five bytes. What is left over uses the tail: its first byte for one byte, its last
  // three for three.
  formats::xtx::Key key{0x11223344u, {0xA1, 0xB1, 0xB2, 0xC1, 0xC2, 0xC3}};
  const std::vector<std::uint8_t> in = {1, 2, 3, 4, 5, 6, 7, 8};
  for (std::size_t n = 0; n <= 5; ++n) {
    std::vector<std::uint8_t> part(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    auto out = formats::xtx::decrypt(part, key);
    ASSERT_EQ(out.size(), n);
    EXPECT_EQ(formats::xtx::decrypt(out, key), part);
  }
  EXPECT_EQ(formats::xtx::decrypt(std::vector<std::uint8_t>{1}, key), (std::vector<std::uint8_t>{1 ^ 0xA1}));
  EXPECT_EQ(formats::xtx::decrypt(std::vector<std::uint8_t>{1, 2, 3}, key),
            (std::vector<std::uint8_t>{1 ^ 0xC1, 2 ^ 0xC2, 3 ^ 0xC3}));
  EXPECT_EQ(formats::xtx::decrypt(std::vector<std::uint8_t>{1, 2, 3, 4, 5}, key),
            (std::vector<std::uint8_t>{1 ^ 0x44, 2 ^ 0x33, 3 ^ 0x22, 4 ^ 0x11, 5 ^ 0xA1}));
}

TEST(Descramble, KeySetting) {
  // With an empty working directory and both variables unset there is no key to find, and the
  // error has to name both ways of setting it.
  TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  ScopedEnv k("TOLVANE_XTX_KEY", std::nullopt);
  ScopedEnv t("TOLVANE_XTX_TAIL", std::nullopt);
  auto none = formats::xtx::key_setting();
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("TOLVANE_XTX_KEY"), std::string::npos);
  EXPECT_NE(none.error().find("xtx_key"), std::string::npos);

  cwd.write("tolvane.toml", "xtx_key = \"0x0000ABCD\"\nxtx_tail = 010203040506\n");
  auto from_file = formats::xtx::key_setting();
  ASSERT_TRUE(from_file) << from_file.error();
  EXPECT_EQ(from_file->word, 0xABCDu);
  EXPECT_EQ(from_file->tail[5], 6);
  {
    ScopedEnv env("TOLVANE_XTX_KEY", "12");
    // The variable goes before the file, and without 0x the number is decimal: 12, not 18.
    EXPECT_EQ(formats::xtx::key_setting()->word, 12u);
  }
  // In turn: no digits after 0x, a letter behind the number, more than 32 bits, a tail of two
  // bytes instead of six, and a tail that is not hexadecimal.
  for (auto [w, tl] : {std::pair{"0x", ""}, {"12z", ""}, {"0x1FFFFFFFF", ""}, {"1", "0102"}, {"1", "zz0000000000"}})
    EXPECT_FALSE(formats::xtx::parse_key(w, tl)) << w << " " << tl;
}

TEST(TableLoad, PlainTwinAndLetterCase) {
  TempDir t;
  ScopedEnv k("TOLVANE_XTX_KEY", "0x01020304");
  ScopedEnv tl("TOLVANE_XTX_TAIL", std::nullopt);
  formats::xtx::Key key{0x01020304u, {}};
  // Descrambling is its own inverse, so the same call makes the scrambled files.
  auto scrambled = [&](std::string_view s) { return formats::xtx::decrypt(bytes(s), key); };
  t.write("Data/Only.XTX", scrambled("twin text"));
  t.write("Data/plain.txt", "plain text");
  t.write("Data/both.txt", "from plain");
  t.write("Data/both.xtx", scrambled("from twin"));
  auto dir = formats::GameDir::from_root(t.path());
  auto text = [](const formats::Result<base::ByteBuf>& r) {
    return r ? std::string(r->begin(), r->end()) : "error: " + r.error().display();
  };
  // A name that is not there falls back to the other extension, whatever the letter case, and text
  // found in a plain file is returned as it is.
  EXPECT_EQ(text(formats::xtx::load(dir, "Data\\Only.txt")), "twin text");
  EXPECT_EQ(text(formats::tables::load(dir, "data\\only.txt")), "twin text");
  EXPECT_EQ(text(formats::xtx::load(dir, "Data\\plain.xtx")), "plain text");
  EXPECT_EQ(text(formats::tables::load(dir, "DATA/PLAIN.TXT")), "plain text");
  // With both files present the extension asked for decides.
  EXPECT_EQ(text(formats::tables::load(dir, "Data\\both.txt")), "from plain");
  EXPECT_EQ(text(formats::tables::load(dir, "Data\\both.xtx")), "from twin");

  // This name has no table extension to exchange, so the error speaks of this one name only.
  auto short_name = formats::xtx::load(dir, "a.tx");
  ASSERT_FALSE(short_name);
  EXPECT_EQ(short_name.error().display(), "I/O error: a.tx: not found");

  auto missing = formats::tables::load(dir, "Data\\Gone.txt");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, formats::Error::Kind::Io);
  EXPECT_NE(missing.error().text.find("Gone.txt"), std::string::npos);
  EXPECT_NE(missing.error().text.find("Gone.xtx"), std::string::npos);

  // From here on there is no key to find. That stops the scrambled file only; the plain one still
  // loads.
  ScopedEnv no_key("TOLVANE_XTX_KEY", std::nullopt);
  test_support::ScopedCwd in(t.path());  // no tolvane.toml there
  auto keyless = formats::tables::load(dir, "Data\\Only.txt");
  ASSERT_FALSE(keyless);
  EXPECT_NE(keyless.error().text.find("TOLVANE_XTX_KEY"), std::string::npos);
  EXPECT_EQ(text(formats::tables::load(dir, "Data\\plain.txt")), "plain text");
}

}  // namespace
