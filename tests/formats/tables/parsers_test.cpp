// Row parsers of the data tables, from hand-written table texts.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/tables/cart.hpp"
#include "formats/tables/combat.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/constants_check.hpp"
#include "formats/tables/crime.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/hoods.hpp"
#include "formats/tables/text.hpp"

namespace {

using namespace formats::tables;
using base::cat;

// The span only points into the string, so the string must outlive the parse call. A temporary
// passed here lives until the end of the full expression, which is long enough for a call made in
// that same expression.
std::span<const std::uint8_t> b(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
// Both ends are included, and the separator also follows the last number. A parser that runs out
// of numbers therefore reports s.size(), the byte after that last separator.
std::string numbers(int from, int to, const char* sep = " ") {
  std::string s;
  for (int i = from; i <= to; ++i) s += cat(i, sep);
  return s;
}
// The byte is an offset from the start of the text: where the offending word begins, or the text's
// length when the data has run out.
std::string number_error(std::size_t at) { return cat("invalid data: text table: expected a number at byte ", at); }

TEST(ConstantsTable, Layouts) {
  std::string lines, one_line;
  // The same 138 values in two layouts. The comment lines hold numbers too, so a parser that
  // failed to skip them would shift every value.
  for (int i = 0; i < 138; ++i) {
    lines += cat("# constant ", i, "\n", i * 3 - 50, "\n");
    one_line += cat(i * 3 - 50, " ");
  }
  auto a = constants::Constants::parse(b(lines));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->values().size(), 138u);
  EXPECT_EQ(a->values()[137], 137 * 3 - 50);
  // Reading stops after the 138th number, so what follows it changes nothing and the two results
  // compare equal.
  EXPECT_EQ(constants::Constants::parse(b(one_line + "999 trailing text")), a);

  std::string short_file = numbers(1, 137);
  EXPECT_EQ(constants::Constants::parse(b(short_file)).error().display(), number_error(short_file.size()));
  // "1 2 3 4 5 " takes bytes 0 to 9, so the bad word starts at byte 10.
  std::string word = "1 2 3 4 5 six " + numbers(7, 140);
  EXPECT_EQ(constants::Constants::parse(b(word)).error().display(), number_error(10));
}

TEST(ConstantsTable, CourtPersonRangeOfZeroIsRefused) {
  for (const int row : {26, 28, 52, 54}) {
    std::string lines;
    // Every other constant is i + 1 and so never 0, which leaves the tested row as the only
    // possible cause of the error.
    for (int i = 0; i < 138; ++i) lines += cat(i == row ? 0 : i + 1, "\n");
    EXPECT_EQ(constants::Constants::parse(b(lines)).error().display(),
              cat("invalid data: constants: court-person range, constant ", row, ", is 0"));
  }
}

// Unlike the court-person ranges, a 0 in constant 134 does not fail the parse: the value is kept
// and zero_divisors() reports it by its note. With 1 or 355 the list of notes is empty.
TEST(ConstantsTable, PatrolDivisorOfZeroIsNamedAndKept) {
  for (const int v : {0, 1, 355}) {
    std::string lines;
    for (int i = 0; i < 138; ++i) lines += cat(i == 134 ? v : i + 1, "\n");
    const auto c = constants::Constants::parse(b(lines));
    ASSERT_TRUE(c) << c.error().display();
    EXPECT_EQ((*c)[134], v);
    EXPECT_EQ(constants::zero_divisors(*c),
              v == 0 ? std::vector<std::string>{constants::NOTE_PATROL_DIVISOR} : std::vector<std::string>{});
  }
}

std::string crime_row(const std::string& nums) { return nums + "\nName with  spaces\nSecond text\n"; }

TEST(CrimeTables, RowsAndNarrowing) {
  // The fourth and fifth numbers do not fit in a byte and keep their low 8 bits: 256 becomes 0 and
  // -2 becomes 254.
  std::string file = crime_row("1 2 3 256 -2 6 7 8 9");
  // The file holds 62 rows but 61 are read, so the last one kept is row 60. A line break between
  // the numbers of a row counts as plain white space.
  for (int i = 1; i < 62; ++i) file += crime_row(cat(i, "\n2 3 4 5 6 7 8 9"));
  auto rows = crime::CrimeType::parse_all(b(file));
  ASSERT_TRUE(rows) << rows.error().display();
  ASSERT_EQ(rows->size(), 61u);
  EXPECT_EQ((*rows)[0].suspicion, 0);
  EXPECT_EQ((*rows)[0].bribe_factor, 254);
  EXPECT_EQ((*rows)[0].byte9, 9);
  EXPECT_EQ((*rows)[0].name, "Name with  spaces");
  EXPECT_EQ((*rows)[0].text2, "Second text");
  EXPECT_EQ((*rows)[60].value1, 60);

  std::string bad = "1 2 x";
  EXPECT_EQ(crime::CrimeType::parse_all(b(bad)).error().display(), number_error(4));

  // The table is 150 rows of 15, or 2250 numbers; this text is one short.
  std::string cells = numbers(1, 2249);
  EXPECT_EQ(crime::BusinessSuspicion::parse(b(cells)).error().display(), number_error(cells.size()));
  // Counting from 0 makes each cell equal its own index before narrowing: row 149, column 14 is
  // 149 * 15 + 14 = 2249, stored as 2249 - 8 * 256 = 201. The 2251st number is left unread.
  auto s = crime::BusinessSuspicion::parse(b(numbers(0, 2250)));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->rows.size(), 150u);
  EXPECT_EQ(s->rows[0][3], 3);
  EXPECT_EQ(s->rows[149][14], static_cast<std::uint8_t>(2249));
}

// The numbers start at 2 so that field tN holds N, which exposes a field that is skipped or
// swapped. Five text lines close the record.
std::string business(const std::string& name) {
  return name + "\n" + numbers(2, 37) + "\n" + "a\nb\nc\nd\ne\n";
}

TEST(EconomicsTables, GroupsAndFillers) {
  // "3 1" asks for three records in all and announces one group; "2 5" gives that group two
  // records and the id 5. The third record has no data and stays a default Business.
  auto e = economics::Economics::parse(b("3 1\n2 5\n" + business("One") + business("Two")));
  ASSERT_TRUE(e) << e.error().display();
  ASSERT_EQ(e->businesses.size(), 3u);
  EXPECT_EQ(e->businesses[1].name, "Two");
  EXPECT_EQ(e->businesses[1].group, 5);
  EXPECT_EQ(e->businesses[1].t37, 37);
  EXPECT_EQ(e->businesses[1].text5, "e");
  EXPECT_EQ(e->businesses[1].t12, 12);
  EXPECT_EQ(e->businesses[2], economics::Business{});
  // The 16-bit field keeps its low bits.
  auto wide = economics::Economics::parse(
      b("1 1\n1 0\nWide\n" + numbers(2, 11) + " 40000 " + numbers(13, 37) + "\na\nb\nc\nd\ne\n"));
  ASSERT_TRUE(wide) << wide.error().display();
  EXPECT_EQ(wide->businesses[0].t12, -25536);
  EXPECT_EQ(e->group(5).size(), 2u);
  EXPECT_TRUE(e->group(0).empty());

  // Both groups carry the id 1. The later one replaces the earlier, so group(1) gives C, D and E
  // and not A and B.
  auto twice = economics::Economics::parse(
      b("5 2\n2 1\n" + business("A") + business("B") + "3 1\n" + business("C") + business("D") + business("E")));
  ASSERT_TRUE(twice);
  ASSERT_EQ(twice->group(1).size(), 3u);
  EXPECT_EQ(twice->group(1)[0].name, "C");

  // A group of no records still has its id checked.
  EXPECT_EQ(economics::Economics::parse(b("1 1\n0 8\n")).error().display(),
            "invalid data: economics: group id 8 not in 0..=7");
  EXPECT_EQ(economics::Economics::parse(b("1 1\n0 -1\n")).error().display(),
            "invalid data: economics: group id -1 not in 0..=7");
  // All three records are present, so the error comes from the total of 2 and not from data
  // running out.
  EXPECT_EQ(economics::Economics::parse(b("2 1\n3 0\n" + business("A") + business("B") + business("C")))
                .error()
                .display(),
            "invalid data: economics: 3 records but total is 2");
  // A negative total is kept as read but makes no filler rows, while a total of 4 without groups
  // makes four.
  auto negative = economics::Economics::parse(b("-5 0"));
  ASSERT_TRUE(negative);
  EXPECT_TRUE(negative->businesses.empty());
  EXPECT_EQ(negative->total, -5);
  EXPECT_EQ(economics::Economics::parse(b("4 0"))->businesses.size(), 4u);
  // A tiny file asking for billions of filler rows is refused, not allocated.
  auto huge = economics::Economics::parse(b("2000000000 0"));
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.error().text.find("2000000000"), std::string::npos);
}

TEST(EconomicsTables, SmallTables) {
  // The column count is kept in a byte: 260 becomes 4, and each of the 16 rows then takes four
  // numbers. Cells are signed 16-bit, so 40000 becomes -25536.
  std::string land = "260\n";
  for (int r = 0; r < 16; ++r) land += r == 3 ? "40000 1 2 3\n" : "1 2 3 4\n";
  auto l = economics::LandValueTable::parse(b(land));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->columns, 4);
  EXPECT_EQ(l->rows[3][0], -25536);
  // With no columns the 16 rows still exist, and no cell is read.
  EXPECT_EQ(economics::LandValueTable::parse(b("0"))->rows.size(), 16u);

  // The count is a byte as well: 256 becomes 0, so nothing more is read, and 257 becomes 1, one
  // value with its share. The share narrows too, 300 - 256 = 44.
  auto m = economics::MarketShare::parse(b("256 1 2 3"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->values.empty() && m->shares.empty());
  m = economics::MarketShare::parse(b("257 7 300"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->values, (std::vector<std::int32_t>{7}));
  EXPECT_EQ(m->shares, (std::vector<std::uint8_t>{44}));

  EXPECT_EQ(economics::LandValueReductions::parse(b("1 2 3 4 -1"))->reductions[4], 255);

  // Two columns and three rows. The file lists the first column whole, 1 2 3, then the second, 4 5
  // 6; the values are stored row by row, giving 1 4, 2 5, 3 6.
  auto p = economics::IllegalProfit::parse(b("2 3 1 2 3 4 5 6"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->values, (std::vector<std::int32_t>{1, 4, 2, 5, 3, 6}));
  p = economics::IllegalProfit::parse(b("2 0 whatever"));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->values.empty());
  EXPECT_EQ(p->rows, 0);
  EXPECT_EQ(economics::IllegalProfit::parse(b("-2 3"))->columns, -2);
  // The product of these sizes, 10000000000, exceeds 32 bits. The parse must end with the number
  // error at the end of the text.
  std::string big = "100000 100000 1 2";
  EXPECT_EQ(economics::IllegalProfit::parse(b(big)).error().display(), number_error(big.size()));

  std::string ill;
  // The 15th field gets 70000, which a 16-bit field could not hold, to show that t15 is wider. The
  // other numbers equal their field number.
  auto ill_row = [](int k) { return cat("Trade ", k, "\n", numbers(2, 14), "\n70000\n", numbers(16, 22), "\nt1\nt2\nt3\nt4\nt5\n"); };
  // Fourteen records are one too few: the parser wants the name of a fifteenth and finds the end
  // of the text.
  for (int k = 0; k < 14; ++k) ill += ill_row(k);
  EXPECT_EQ(economics::IllegalBusiness::parse_all(b(ill)).error().display(),
            cat("invalid data: text table: expected a string at byte ", ill.size()));
  auto all = economics::IllegalBusiness::parse_all(b(ill + ill_row(14)));
  ASSERT_TRUE(all);
  EXPECT_EQ((*all)[14].name, "Trade 14");
  EXPECT_EQ((*all)[14].t15, 70000);
  EXPECT_EQ((*all)[14].t22, 22);
}

TEST(HoodTables, CountsWeightsAndPairs) {
  for (std::string zero : {"0 1 2 3", "-3 1 2"}) {
    auto h = hoods::Hood::parse_all(b(zero));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->empty());
  }
  // Each hood takes 21 numbers: 1 to 20 and 256 for the first, -1 and 2 to 21 for the second. The
  // final 43 is left over and ignored.
  auto two = hoods::Hood::parse_all(b("2 " + numbers(1, 20) + "256 -1 " + numbers(2, 21) + "43"));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  // Every field in its place: t21 of the first wraps to 0, t1 of the second to 255.
  EXPECT_EQ((*two)[0], (hoods::Hood{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0}));
  EXPECT_EQ((*two)[1], (hoods::Hood{255, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));

  // After three leading numbers, the first of them the weight, come ten pairs of base and spread.
  // With 1 to 20 the bases are the odd numbers and the spreads the even ones.
  auto g = hoods::CharacterGeneration::parse(b("2\n10 0 0 " + numbers(1, 20) + "\n30 1 1 " + numbers(1, 20)));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->total_weight, 40);
  EXPECT_EQ(g->types[0].base, (std::array<std::int32_t, 10>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
  EXPECT_EQ(g->types[0].spread[9], 20);
  auto wrap = hoods::CharacterGeneration::parse(
      b("2\n2000000000 0 0 " + numbers(1, 20) + "\n2000000000 0 0 " + numbers(1, 20)));
  // The sum wraps in 32 bits: 4000000000 - 4294967296 = -294967296.
  EXPECT_EQ(wrap->total_weight, -294967296);
  EXPECT_FALSE(hoods::CharacterGeneration::parse(b("1 5 0 0 1 2")));
}

TEST(CombatTables, WeaponsActionsAndAttacks) {
  // Each row starts with its own length; a length of -1 gives an empty row instead of an error.
  auto w = combat::WeaponTable::parse(b("2\n3 1 2 3\n-1\n"));
  ASSERT_TRUE(w);
  ASSERT_EQ(w->rows.size(), 2u);
  EXPECT_EQ(w->rows[0], (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_TRUE(w->rows[1].empty());

  // The table is 13 rows of 51, or 663 numbers, and this text has 662. The 662nd lands in row 12,
  // column 49, as 70000 - 65536 = 4464.
  std::string acts = numbers(1, 661) + "70000 ";
  EXPECT_EQ(combat::Actions::parse(b(acts)).error().display(), number_error(acts.size()));
  auto a = combat::Actions::parse(b(acts + "9"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rows[12][49], 4464);

  // One attack type with id 9 and four lists, each led by its count: one result, none, two, none.
  // Both parsers below read this same text but keep it differently.
  std::string cart = "1\n9\n1\n10 20 30 40 50\n0\n2\n1 2 3 4 5\n6 7 8 9 10\n0\n";
  auto c = combat::Cart::parse(b(cart));
  ASSERT_TRUE(c);
  ASSERT_EQ(c->types.size(), 1u);
  EXPECT_EQ(c->types[0].id, 9);
  EXPECT_EQ(c->types[0].lists[0], (std::vector<combat::CartResult>{{10, 20, 30, 40, 50}}));
  EXPECT_EQ(c->types[0].lists[2].size(), 2u);
  auto s = formats::tables::cart::parse(b(cart));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->size(), 1u);
  // Here the empty second list is left out and the third moves up to slot 1. Each result also
  // loses its third number, so 10 20 30 40 50 is kept as 10, 20, 40, 50.
  const auto& slots = (*s)[0].lists;
  EXPECT_EQ(slots[0], (std::vector<std::array<std::uint8_t, 4>>{{10, 20, 40, 50}}));
  EXPECT_EQ(slots[1].size(), 2u);
  EXPECT_EQ(slots[1][1], (std::array<std::uint8_t, 4>{6, 7, 9, 10}));
  EXPECT_TRUE(slots[2].empty() && slots[3].empty());

  // cart::parse refuses counts that combat::Cart accepts: 65 types load there, and -1 gives an
  // empty table.
  EXPECT_EQ(formats::tables::cart::parse(b("65")).error().display(), "invalid data: cart table: 65 attack types");
  EXPECT_EQ(formats::tables::cart::parse(b("-1")).error().display(), "invalid data: cart table: -1 attack types");
  EXPECT_TRUE(combat::Cart::parse(b("-1"))->types.empty());
  std::string many = "65\n";
  for (int i = 0; i < 65; ++i) many += "0 0 0 0 0\n";
  EXPECT_EQ(combat::Cart::parse(b(many))->types.size(), 65u);

  // combat::Cart narrows the list length to a byte, 300 - 256 = 44, so 44 results are supplied for
  // it. cart::parse refuses the 300 itself.
  std::string long_list = "1\n0\n300\n";
  for (int i = 0; i < 44; ++i) long_list += "1 2 3 4 5\n";
  long_list += "0 0 0\n";
  EXPECT_EQ(combat::Cart::parse(b(long_list))->types[0].lists[0].size(), 44u);
  EXPECT_EQ(formats::tables::cart::parse(b(long_list)).error().display(),
            "invalid data: cart table: 300 results in a list");
}

TEST(FrontEndTables, ReportsAndMessages) {
  // The report needs 13 lines; a fourteenth is ignored.
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += cat("Line ", i, "\n");
  EXPECT_EQ(text::LastWeekReport::parse(b(twelve)).error().display(),
            cat("invalid data: text table: expected a string at byte ", twelve.size()));
  auto r = text::LastWeekReport::parse(b(twelve + "Line 12\nLine 13\n"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines.size(), 13u);
  EXPECT_EQ(r->lines[12], "Line 12");

  // There is no count here: messages are read until the text ends, and the last needs no line
  // break. An empty text gives no messages, but leftover white space or a comment with no string
  // after it is an error.
  EXPECT_EQ(text::ReportMessages::parse(b("a\nb b\nc"))->messages, (std::vector<std::string>{"a", "b b", "c"}));
  EXPECT_TRUE(text::ReportMessages::parse(b(""))->messages.empty());
  EXPECT_FALSE(text::ReportMessages::parse(b("a\n# trailing comment\n")));
  EXPECT_FALSE(text::ReportMessages::parse(b("  \n")));
}

TEST(FrontEndTables, MenuEntries) {
  // A line break inside the brackets becomes a space in the text. The head and tail keep their ~
  // as it is, while in the bracketed text it turns into a line break.
  auto m = text::MenuEntry::parse_all(b("1\nHead~line\n[Gang war in\nthe docks]\nTail~x\n"));
  ASSERT_TRUE(m);
  ASSERT_EQ(m->size(), 1u);
  EXPECT_EQ((*m)[0].head, "Head~line");
  EXPECT_EQ((*m)[0].text, "Gang war in the docks");
  EXPECT_EQ((*m)[0].tail, "Tail~x");

  // Edge cases of the bracketed text. A bracket alone on its line adds an empty first piece, hence
  // the leading space in " word"; blank and comment lines are skipped. A ] in mid-line ends the
  // block but stays in the text, and a space follows.
  struct Case {
    std::string block;
    std::string text;
  } cases[] = {
      {"[Word]\n", "Word"},
      {"[\nword]\n", " word"},
      {"[Gang war in\n\n# note\nthe docks~Hard]\n", "Gang war in the docks\nHard"},
      {"[a ] b\n", "a ] b "},
  };
  for (const auto& c : cases) {
    auto e = text::MenuEntry::parse_all(b("1\nH\n" + c.block + "T\n"));
    ASSERT_TRUE(e) << c.block;
    EXPECT_EQ((*e)[0].text, c.text) << c.block;
  }
  // Without a closing bracket the parser reads on to the end of the text and fails there.
  std::string open = "1\nH\n[never closed\n";
  EXPECT_EQ(text::MenuEntry::parse_all(b(open)).error().display(),
            cat("invalid data: text table: expected a string at byte ", open.size()));
  EXPECT_TRUE(text::MenuEntry::parse_all(b("0 junk"))->empty());
}

// Reads an entry from text, then checks the fixed byte layout that record() writes for it; the
// argument of record() comes back at byte 80.
TEST(FrontEndTables, HallOfFameRecord) {
  EXPECT_TRUE(text::HallOfFameEntry::parse_all(b("0 anything"))->empty());
  auto h = text::HallOfFameEntry::parse_all(
      b("1\nAbcdefghijklmnopqrst\nLast\nCl\xE9o\n100 2 3 4 5 6 7 1 2 3 1 5\n"));
  ASSERT_TRUE(h) << h.error().display();
  const auto& e = (*h)[0];
  // The name byte 0xE9 is decoded to UTF-8 on parsing and must be written as the single byte 0xE9
  // again, at byte 50 of the record.
  EXPECT_EQ(e.nickname, "Cl\u00E9o");
  auto rec = e.record(3);
  // Puts four bytes together with the lowest first.
  auto u32 = [&](std::size_t o) { return rec[o] | rec[o + 1] << 8 | rec[o + 2] << 16 | rec[o + 3] << 24; };
  EXPECT_EQ(u32(0), 100);
  EXPECT_EQ(u32(16), 5);
  // The name field is 14 bytes including its closing zero, so only 13 letters of the long name
  // remain.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[20]), 14), std::string("Abcdefghijklm\0", 14));
  EXPECT_EQ(rec[48 + 2], 0xE9);
  EXPECT_EQ(rec[64], 6 | 0x80);
  EXPECT_EQ(rec[65], 7);
  EXPECT_EQ(u32(72), 30);
  EXPECT_EQ(u32(76), 56193);
  EXPECT_EQ(u32(80), 3);
  EXPECT_EQ(u32(100), 1);

  auto face9 = e;
  face9.face = {0, 0, 0, 0, 9};
  auto r9 = face9.record(0);
  // 9 << 4 is 0x90, which already contains the 0x80 flag, so the byte is 0x90. With the 5 of the
  // entry above, the upper half comes from 0x50 | 0x80 = 0xD0, as seen in 56193 = 0xDB81.
  EXPECT_EQ(r9[77], (9 << 4 & 0xF0) | 0x80);
}

}  // namespace
