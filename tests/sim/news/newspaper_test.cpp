/*
 * Checks how a week's newspaper is put together: report entries go through news::back and
 * news::death, which add lines to numbered sections and may set the headline, while back also
 * picks the paper. The tests build an Fx city, add report entries and tile controllers, then
 * compare the resulting Newspaper with exact strings or with news::fmt on the expected parts. Ctx
 * supplies person names, building phrases, places and censored blocks, so it has tests of its own.
 * Tests without an Fx hold a StandardTexts where they read the paper's texts.
 */
#include "sim/news/newspaper.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/python.hpp"
#include "news_fx.hpp"
#include "base/text.hpp"
#include "formats/names.hpp"
#include "sim/news/back.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/location.hpp"
#include "sim/news/obituaries.hpp"
#include "sim/news/text_records.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace news_fx;

TEST(Newspaper, FreshPaperSetHeadlineAndDisplayOrder) {
  const StandardTexts texts;
  news::Newspaper n;
  EXPECT_EQ(n, news::Newspaper{});
  for (const auto& s : n.sections) EXPECT_TRUE(s.empty());
  EXPECT_FALSE(n.headline || n.subhead || n.headline_portrait);
  n.set_headline("A", "B", news::PersonPortrait{7});
  // The second call replaces all three parts, so the subhead and portrait of the first are gone
  // rather than left beside headline "C".
  n.set_headline("C", std::nullopt, std::nullopt);
  EXPECT_EQ(n.headline, "C");
  EXPECT_FALSE(n.subhead || n.headline_portrait);
  for (std::uint8_t s = 1; s <= 6; ++s) n.add(s, base::cat("item", static_cast<int>(s)));
  std::vector<std::string> shown;
  // section_names goes by position on the page and DISPLAY_ORDER turns that position into a
  // section number. Position 0 is "Business" and maps to section 5, so it shows "item5".
  for (std::size_t i = 0; i < news::DISPLAY_ORDER.size(); ++i)
    shown.push_back(base::cat(news::section_names()[i], ": ", n.section(news::DISPLAY_ORDER[i])[0]));
  EXPECT_EQ(shown, (std::vector<std::string>{"Business: item5", "Police: item2", "Crime: item1", "Charity: item4",
                                             "Obituaries: item6", "Politics: item3"}));
  EXPECT_EQ(news::paper_name(0), "The Daily Post");
  EXPECT_EQ(news::paper_name(7), "The Daily Tribune");
  // Sections run from 1 to 6, and a number on either side aborts with a message. The death check
  // runs the call in a child process, so n itself is untouched.
  EXPECT_DEATH(n.add(7, "x"), "no section 7");
  EXPECT_DEATH(n.add(0, "x"), "no section 0");
}

TEST(BackPage, DefaultHeadlines) {
  const StandardTexts texts;
  struct Case {
    std::uint32_t week, d;
    const char *headline, *subhead;
  };
  // Weeks 0 and 1 have headlines of their own. The same d of 13 gives different texts in weeks 0
  // and 5, so the week has to be looked at before the draw.
  const Case cases[] = {
      {0, 13, "GANGS ARRIVE IN TOWN!", "CITY SHAKEN BY SCANDAL AS THE DRY LAWS BEGIN"},
      {1, 0, "GANG WAR LOOMS!", "OFFICIALS WARN OF TROUBLE AHEAD"},
      {5, 13, "SOBER WORKERS PRODUCE MORE", "FACTORY OWNERS WANT HARSHER ENFORCEMENT"},
      {9, 32767, "CRIME RATE DOUBLES!", "BOOTLEG TRADE BRINGS TWICE THE GANGSTERS TO EVERY TOWN!"},
  };
  for (const auto& c : cases) {
    const auto [h, s] = news::default_headline(c.week, c.d);
    EXPECT_EQ(h, c.headline) << c.week << " " << c.d;
    EXPECT_EQ(s, c.subhead);
  }
}

// The result of back tells the caller whether the draw it passed in was consumed. That is so only
// when no headline is set and the week is a later one: week 0 has a fixed default, and a headline
// already set is kept.
TEST(BackPage, DrawIsUsedOnlyForALaterWeeksDefaultHeadline) {
  struct Case {
    std::uint32_t week;
    bool headline_set, used;
  };
  for (const Case c : {Case{0, false, false}, Case{5, false, true}, Case{5, true, false}}) {
    Fx fx;
    fx.w.week = c.week;
    news::Newspaper n;
    if (c.headline_set) n.set_headline("OWN", "SUB", std::nullopt);
    EXPECT_EQ(news::back(news::Ctx(fx.w, nullptr), n, 13, true), c.used) << c.week;
    EXPECT_EQ(*n.headline, c.headline_set ? "OWN" : news::default_headline(c.week, 13).first);
  }
}

// Of five entries only two become lines. The first purchase is in block (0, 0), seven columns from
// gang 1's office and so beyond the censored range; (36, 16) lies in the office's own block. The
// finished building at (8, 3) is in block (1, 0), six columns away, and prints because gang 0
// controls it.
TEST(BackPage, PurchasesAndFinishedBuildingsWithCensorship) {
  Fx fx(2);
  // Gang 1 holds an office at block (7, 3): blocks within five of it are censored.
  fx.block_type(3 * 8 + 7, 7);
  fx.control(37, 17, fx.gangs[1]);
  fx.report(13, rp::PlaceByte{3, 3, 1});    // block 0: open
  fx.report(13, rp::PlaceByte{36, 16, 0});  // censored for slot 0's paper
  fx.report(13, rp::PlaceByte{3, 3, 2});    // slot beyond the gangs
  fx.report(14, rp::Place{4, 4});           // nobody controls it
  fx.control(8, 3, fx.gangs[0]);
  fx.report(14, rp::Place{8, 3});
  news::Newspaper n;
  const news::Ctx ctx(fx.w, nullptr);
  news::back(ctx, n, 0, true);
  const std::string bought = news::fmt(69, {ctx.building_phrase(3, 3, 1), ctx.place(3, 3), "First1 <Nick1> Last1"});
  ASSERT_EQ(n.section(news::BUSINESS).size(), 2u);
  EXPECT_EQ(n.section(news::BUSINESS)[0], bought);  // "Unknown, located ..." opens with a capital already
  EXPECT_EQ(n.section(news::BUSINESS)[1],
            news::fmt(70, {"First0 <Nick0> Last0", ctx.building_phrase(8, 3, 1), ctx.place(8, 3)}));
  EXPECT_EQ(n.paper, 3);  // the only office lies south-east
}

TEST(BackPage, PaperOfTheNearestOfficePreferringThePlayers) {
  struct Case {
    std::vector<std::pair<std::size_t, int>> offices;  // block, controlling slot (-1 none)
    std::int16_t hq_x, hq_y;
    std::uint8_t paper;
  };
  // The paper number adds 2 when the chosen office is in the east half and 1 when it is in the
  // south half; without an office it stays 0. Block 31 has its centre at (37, 17) in a city of 40
  // by 20 tiles, so it gives 2 + 1 = 3.
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{{0, -1}, {31, -1}}, 39, 19, 3},        // nearest of all
      {{{0, -1}, {31, 0}}, 0, 0, 3},           // the player's own, though farther
      {{{7, 0}, {24, 0}}, 20, 10, 2},          // equal distance: earlier block
      {{{4, -1}}, 0, 0, 2},                    // centre column 22 of a city 40 tiles wide is east
      {{{3 * 8 + 3, -1}}, 0, 0, 1},            // row 3's centre 17 is south of 10
  };
  for (const auto& c : cases) {
    Fx fx(1);
    auto& g = *fx.w.obj_mut(fx.gangs[0]).data.get<Class::Gang>();
    g.pos_2d0.x = c.hq_x;
    g.pos_2d0.y = c.hq_y;
    for (const auto& [b, slot] : c.offices) {
      fx.block_type(b, 7);
      // Puts the controller on the block's centre tile: block 31 is column 7, row 3, so x = 7 * 5
      // + 2 = 37 and y = 3 * 5 + 2 = 17. A slot of -1 leaves the office without a controller, and
      // then it counts only if the player has none.
      if (slot >= 0) fx.control(static_cast<std::int32_t>(b % 8 * 5 + 2), static_cast<std::int32_t>(b / 8 * 5 + 2), fx.gangs[0]);
    }
    news::Newspaper n;
    n.set_headline("X", "Y", std::nullopt);
    news::back(news::Ctx(fx.w, nullptr), n, 0, true);
    EXPECT_EQ(n.paper, c.paper) << c.offices.size() << " offices, hq " << c.hq_x << "," << c.hq_y;
  }
}

// The distance is 96 times the straight-line tile distance, held within the 32-bit signed range
// and cut toward zero. For (1, 1) that is 135.76, so 135. Python computes the same formula as an
// independent reference, and the test is skipped where no interpreter is found.
TEST(BackPage, OfficeDistanceIsTruncatedLikePython) {
  const std::string py = test_support::python_with("math");
  if (py.empty()) GTEST_SKIP() << "no python3";
  // 22369621 * 96 = 2147483616 still fits a signed 32-bit integer, but the diagonal of two such
  // sides does not, so this pair reaches the upper limit of 2147483647. The negative values show
  // that the sign of an offset has no effect.
  const std::pair<std::int64_t, std::int64_t> d[] = {{0, 0}, {1, 1}, {3, -7}, {-120, 95}, {22369621, 22369621}, {-1, 2}};
  std::string args;
  for (const auto& [x, y] : d) args += base::cat(" ", x, " ", y);
  const auto [rc, out] = test_support::run_output(
      py + " -c 'import math,sys; a=list(map(int,sys.argv[1:]));"
           "print(\" \".join(str(int(min(max(math.sqrt((96*a[i])**2+(96*a[i+1])**2),-2**31),2**31-1))) "
           "for i in range(0,len(a),2)))'" + args);
  ASSERT_EQ(rc, 0);
  std::string mine;
  for (const auto& [x, y] : d) mine += base::cat(mine.empty() ? "" : " ", news::office_distance(x, y));
  // Python's print ends its output with a newline, which the joined string lacks.
  EXPECT_EQ(mine + "\n", out);
}

TEST(TextContext, PersonNames) {
  Fx fx(1);
  const auto names = name_table();
  p::Civilian c;
  c.base.base.face = 1;       // Bugs
  c.base.base.face_part = 1;  // Moran
  const ObjId civ = fx.w.add_object(Class::Civilian, ObjData(c));
  p::Civilian woman = c;
  woman.base.base.face = 0;
  // This bit selects the second list of first names, so face 0 reads "Ma" instead of "Al". Its
  // position is counted from record_shift, which belongs to the world.
  woman.base.base.bits_24.v[fx.w.record_shift + 10] = 1;
  const ObjId ma = fx.w.add_object(Class::Civilian, ObjData(woman));
  p::Civilian short_bits = c;
  // Five entries are too few to contain the bit at record_shift + 10. The missing bit counts as
  // unset, and the name comes from the first list.
  short_bits.base.base.bits_24.v.resize(5);
  short_bits.base.base.face = 0;
  const ObjId shorty = fx.w.add_object(Class::Civilian, ObjData(short_bits));
  p::Hood h;
  h.base.nickname = 1;
  const ObjId hood = fx.w.add_object(Class::Hood, ObjData(h));
  const ObjId car = fx.w.add_object(Class::Car, ObjData(o::vehicle::Car{}));
  const news::Ctx with(fx.w, &names), without(fx.w, nullptr);
  EXPECT_EQ(with.person_name(civ), "Bugs Moran");
  EXPECT_EQ(with.person_name(ma), "Ma Moran");
  EXPECT_EQ(with.person_name(shorty), "Al Moran");
  EXPECT_EQ(with.person_name(hood), "Al <Lucky> Capone");
  EXPECT_EQ(with.person_name(car), "?");
  EXPECT_EQ(with.person_name(fx.gangs[0]), "First0 <Nick0> Last0");
  EXPECT_EQ(without.person_name(civ), "? ?");
  // A hood's three names all come from the table and turn into question marks without it. A gang
  // stores its names in its own record, so the next check gives the same text as with the table.
  EXPECT_EQ(without.person_name(hood), "? <?> ?");
  EXPECT_EQ(without.person_name(fx.gangs[0]), "First0 <Nick0> Last0");
  EXPECT_EQ(news::Ctx::name_get(&names, 0, 1, 1, false), "?");  // no group 1
  EXPECT_EQ(news::Ctx::name_get(&names, 1, 9, 3, false), "Lucky");  // nicknames ignore the group
}

TEST(TextContext, BuildingNamesFromRecordsThenEconomics) {
  Fx fx(1);
  auto& t = fx.tile(3, 3);
  t.kind = 3;
  // With -1 in both fields the tile names no other tile as its anchor and is read itself. The part
  // tile below holds (3, 3) there and gets its name from that tile, although its own body is
  // blank.
  t.a = t.b = -1;
  city::body::Kind3 k3;
  k3.k3.business = 2;
  t.body = k3;
  auto& part = fx.tile(4, 3);  // a part tile naming (3, 3) as its anchor
  part.kind = 3;
  part.a = 3;
  part.b = 3;
  part.body = city::body::Kind3{};
  auto& speak = fx.tile(6, 0);
  speak.kind = 2;
  speak.body = city::body::Kind2{};
  const news::Ctx ctx(fx.w, nullptr);
  EXPECT_EQ(news::tile_name(fx.w, 3, 3), "Legal2");
  EXPECT_EQ(news::tile_name(fx.w, 4, 3), "Legal2");
  // Phrases 0 to 4 are the five texts of the economics row, so 4 gives "L2e", and 5 is past the
  // end.
  EXPECT_EQ(ctx.building_phrase(3, 3, 4), "L2e");
  EXPECT_EQ(ctx.building_phrase(3, 3, 5), "Unknown");
  EXPECT_EQ(news::tile_name(fx.w, 6, 0), "Speakeasy");
  EXPECT_EQ(news::tile_name(fx.w, 0, 0), "Unknown");
  EXPECT_EQ(news::tile_name(fx.w, -1, 0), "Unknown");

  // The second call finds the place already recorded and adds nothing. A record holds the
  // building's name first and then its five phrases, each ending in a zero byte, so phrase n is
  // text n + 1.
  news::add_text_record(fx.w, 3, 3);
  news::add_text_record(fx.w, 3, 3);
  ASSERT_EQ(fx.w.chunk_values.texts.size(), 1u);
  EXPECT_EQ(fx.w.chunk_values.texts[0].place_key, 3u << 16 | 3u);
  EXPECT_EQ(fx.w.chunk_values.texts[0].place_texts[0].bytes, (std::vector<std::uint8_t>{'L', 'e', 'g', 'a', 'l', '2', 0}));
  // Once the building is gone, the record still names it.
  fx.tile(3, 3).kind = 0;
  fx.tile(3, 3).body = city::body::Kind0{};
  // building_phrase looks for a stored record first and still answers "L2a", while tile_phrase
  // reads only the tile, which is now empty.
  const news::Ctx later(fx.w, nullptr);
  EXPECT_EQ(later.building_phrase(3, 3, 0), "L2a");
  EXPECT_EQ(later.tile_phrase(3, 3, 0), "Unknown");
  news::add_text_record(fx.w, 0, 0);
  for (const auto& s : fx.w.chunk_values.texts.back().place_texts)
    EXPECT_EQ(s.bytes, (std::vector<std::uint8_t>{'U', 'n', 'k', 'n', 'o', 'w', 'n', 0}));
  // A record shorter than n + 2 texts cannot hold here: every record has six.
  EXPECT_EQ(later.building_phrase(3, 3, 5), "Unknown");
}

// The match on "the " is case-sensitive and is made after title casing. Casing leaves "the strand"
// opening with "the ", but "THE strand" does not come out that way and gets no "at ".
TEST(TextContext, PlacePutsAtBeforeAnExactThe) {
  struct Case {
    const char* street;
    bool gains_at;
  };
  for (const Case c : {Case{"the strand", true}, Case{"THE strand", false}, Case{"R0", false}}) {
    Fx fx(1);
    fx.w.game.street_names.y_names[0] = str8(c.street);
    const news::Ctx ctx(fx.w, nullptr);
    auto phrase = *news::location(news::LocInput::of(fx.w, ctx.block_types), 2, 0);
    news::title_case(phrase);
    ASSERT_EQ(phrase.starts_with("the "), c.gains_at) << phrase;
    EXPECT_EQ(ctx.place(2, 0), (c.gains_at ? "at " : "") + news::latin1(phrase)) << c.street;
  }
}

// The controller of an office may be a gang or someone a gang owns: the squad leads to gang 1
// through its owner link. The stray has no owner, so its office is listed without a gang.
TEST(TextContext, ControllersOfficesAndCensoredBlocks) {
  Fx fx(2);
  p::Type1C squad;
  const ObjId t1c = fx.w.add_object(Class::Gangster, ObjData(squad),
                                    sim::world::object::Owner{fx.gangs[1], "t1c"});
  const ObjId stray = fx.w.add_object(Class::Gangster, ObjData(squad));
  fx.block_type(0, 7);
  fx.control(2, 2, fx.gangs[0]);
  fx.block_type(7, 7);
  fx.control(37, 2, t1c);
  fx.block_type(31, 7);
  fx.control(37, 17, stray);
  const news::Ctx ctx(fx.w, nullptr);
  EXPECT_EQ(ctx.offices(), (std::vector<news::Office>{{0, 0, fx.gangs[0]}, {7, 0, fx.gangs[1]}, {7, 3, std::nullopt}}));
  EXPECT_EQ(ctx.controller_gang(-1, 0), std::nullopt);
  EXPECT_EQ(ctx.controller_gang(40, 0), std::nullopt);
  // Gang 1's office at (7, 0): rows 0 to 3, columns 2 to 7 when wide, 0 to 7 when not.
  auto rows = [](const std::vector<std::uint8_t>& g) {
    std::string s;
    for (std::size_t i = 0; i < g.size(); ++i) s += base::cat(i % 8 == 0 && i ? "|" : "", static_cast<int>(g[i]));
    return s;
  };
  EXPECT_EQ(rows(ctx.censored(fx.gangs[0], true)), "00111111|00111111|00111111|00111111");
  EXPECT_EQ(rows(ctx.censored(fx.gangs[0], false)), "11111111|11111111|11111111|11111111");
  // Gang 0's office at (0, 0) censors columns 0 to 5. Columns 6 and 7 stay open although the
  // stray's office is at (7, 3), so an office without a gang censors nothing.
  EXPECT_EQ(rows(ctx.censored(fx.gangs[1], true)), "11111100|11111100|11111100|11111100");
}

// The first dead boss sets the headline, subhead and portrait, and later ones add only a line. A
// boss's name comes from the texts stored in the notice, others' from the name table, with the
// nickname printed only for a gang member.
TEST(Obituaries, WarlordHeadlineAndLines) {
  Fx fx(1);
  const auto names = name_table();
  fx.tile(3, 3).kind = 1;  // a building
  fx.tile(3, 3).body = city::body::Kind1{};
  fx.w.game.street_names.y_names[0] = str8("main STREET");
  fx.report(6, notice(true, true, 1, 3, 3), 0xABCD);
  fx.report(6, notice(true, true, 2, 3, 3), 0x1234);  // a second boss finds the headline set
  fx.report(6, notice(false, true, 2, 12, 2));
  fx.report(6, notice(false, false, 0, 12, 2));
  fx.report(9, rp::Value{5});
  news::Newspaper n;
  const news::Ctx ctx(fx.w, &names);
  for (const auto& e : fx.w.game.report.entries) news::death(ctx, n, e);
  EXPECT_EQ(n.headline, "WARLORD KILLED!");
  EXPECT_EQ(n.subhead, "AL <SCARFACE> CAPONE KILLED IN A BLAZE ON MAIN STREET");
  // The last value is the key of the first entry. Finding 0xABCD and not 0x1234 shows that the
  // second boss left the portrait alone.
  news::FacePortrait face{1, false, 0, 0x01 | 2 << 6 | 3 << 8 | 0 << 11 | 7 << 12, 0xABCD};
  EXPECT_EQ(n.headline_portrait, news::Portrait(face));
  const auto& lines = n.section(news::OBITUARIES);
  // Five entries give four lines, because death passes over the entry of kind 9. In a building the
  // cause selects text 78 or 79; at (12, 2), where there is none, causes 2 and 0 both use text 80.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], news::fmt(78, {"Al <Scarface> Capone", ctx.building_phrase(3, 3, 2), ctx.place(3, 3)}));
  EXPECT_EQ(lines[1], news::fmt(79, {"Al <Scarface> Capone", ctx.building_phrase(3, 3, 2), ctx.place(3, 3)}));
  EXPECT_EQ(lines[2], news::fmt(80, {"Bugs <Lucky> Moran", ctx.place(12, 2)}));
  EXPECT_EQ(lines[3], news::fmt(80, {"Bugs Moran", ctx.place(12, 2)}));

  // Without the name table the table names print as "?".
  news::Newspaper bare;
  news::death(news::Ctx(fx.w, nullptr), bare, fx.w.game.report.entries[3]);
  EXPECT_TRUE(bare.section(news::OBITUARIES)[0].starts_with("? ?, died")) << bare.section(news::OBITUARIES)[0];
}

TEST(Obituaries, BossWithAnOtherCause) {
  Fx fx(1);
  fx.tile(3, 3).kind = 1;
  fx.tile(3, 3).body = city::body::Kind1{};
  struct Case {
    std::uint16_t x, y;
    std::size_t lines;
  };
  // Cause 3 has no text for a death in a building, so (3, 3) gives no line, while open ground at
  // (12, 2) still gives one. The headline appears either way, without a subhead.
  for (const Case c : {Case{3, 3, 0}, Case{12, 2, 1}}) {
    fx.w.game.report.entries.clear();
    fx.report(6, notice(true, true, 3, c.x, c.y));
    news::Newspaper n;
    news::death(news::Ctx(fx.w, nullptr), n, fx.w.game.report.entries[0]);
    EXPECT_EQ(n.headline, "WARLORD KILLED!");
    EXPECT_FALSE(n.subhead);
    EXPECT_EQ(n.section(news::OBITUARIES).size(), c.lines);
  }
}

}  // namespace
