/*
 * Checks the strings shown for entries of the message log: the full message, the quoted name, the
 * seen name with its gang ink, and the place. Each test builds an Fx city, wraps its world in a
 * Ctx and compares exact text. Names that come from the name table print as question marks when
 * the Ctx gets a null table, so tests about other things pass none. Where a test alters the world
 * between checks, it builds a new Ctx after the change.
 */
#include "sim/news/message_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news_fx.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/location.hpp"

namespace {

using namespace news_fx;
namespace ml = sim::news::message_log;

// The entries at index 0 hold the marks that quoting acts on: a back-quote in the first name and
// an apostrophe in the last. Those at index 1 have no back-quote, so mixing the indices yields
// names with both marks or with apostrophes alone.
formats::names::Names marked_names() {
  formats::names::Names n;
  formats::names::NameGroup g;
  g.first_names.first = {"Al `Big", "O'Hara"};
  g.last_names = {"Al' Capone", "Smith"};
  n.groups.push_back(g);
  n.nicknames = {"x"};
  return n;
}

TEST(MessageText, EveryKindWithAndWithoutTableEntries) {
  Fx fx(1);
  p::Civilian c;
  const ObjId from = fx.w.add_object(Class::Civilian, ObjData(c));
  // Index 2 is the sole named crime type. Detail 2 therefore prints "Bomb", while detail 9 lies
  // past the three entries and leaves an empty name, giving " order failed.".
  fx.w.tables.crime_types.resize(3);
  fx.w.tables.crime_types[2].name = "Bomb";
  struct Case {
    std::uint8_t kind, detail;
    bool other;
    const char* message;  // with the full table of report messages
    const char* bare;     // with an empty one
  };
  // An "mN" shows which table row a kind reads: kind 0 takes row 35, kind 2 row 64. The other
  // texts are the same with an empty table, so they do not depend on it. Kind 12 yields an empty
  // message in both runs.
  const Case cases[] = {
      {0, 0, false, "m35", ""},
      {1, 0, false, "DEAD!", "DEAD!"},
      {2, 0, false, "m64", ""},
      {3, 0, false, "m55", ""},
      {4, 0, false, "m6", ""},
      {5, 0, false, "m8", ""},
      {6, 0, false, "m10", ""},
      {7, 0, false, "I've just seen  moving round here!\n", "I've just seen  moving round here!\n"},
      {8, 2, false, "Bomb order failed.", "Bomb order failed."},
      {8, 9, false, " order failed.", " order failed."},
      {9, 2, false, "I'm waiting to do the Bomb order.", "I'm waiting to do the Bomb order."},
      {10, 2, false, "I'm about to start the Bomb order.", "I'm about to start the Bomb order."},
      {11, 2, false, "I've completed the Bomb order.", "I've completed the Bomb order."},
      {66, 0, true, "The bankrupt gang of ? ? has joined forces with mine!",
       "The bankrupt gang of ? ? has joined forces with mine!"},
      {12, 0, false, "", ""},
  };
  for (const bool full : {true, false}) {
    fx.w.tables.report_messages.messages.clear();
    if (full)
      for (int i = 0; i < 70; ++i) fx.w.tables.report_messages.messages.push_back(base::cat("m", i));
    const sim::news::Ctx ctx(fx.w, nullptr);
    for (const auto& c : cases) {
      ml::LogMessage m;
      m.kind = c.kind;
      m.detail = c.detail;
      m.from = from;
      m.pos = {12, 2};
      // Kind 66 names the gang through `other`. Here that is the nameless civilian, hence "? ?" in
      // the expected text.
      if (c.other) m.other = from;
      EXPECT_EQ(ml::text(m, ctx), base::cat("From: ? ?\nLocation: ", ml::place(ctx, 12, 2), "\nMessage: ",
                                            full ? c.message : c.bare))
          << int(c.kind) << " " << full;
    }
  }
}

// A back-quote and a later apostrophe become a pair of double quotes for a hood. For a civilian
// with the same name both marks simply vanish, and without a back-quote the apostrophes stay as
// they are.
TEST(MessageText, QuotedNamesOfGangPeopleAndOthers) {
  Fx fx(1);
  const auto names = marked_names();
  auto person = [&](Class cls, std::uint8_t first, std::uint8_t last) {
    p::Hood h;
    h.base.base.base.base.face = first;
    h.base.base.base.base.face_part = last;
    if (cls == Class::Hood) return fx.w.add_object(cls, ObjData(h));
    // Takes the civilian part out of the hood, so both classes share the same name indices and
    // differ only in how the name is treated.
    p::Civilian c = h.base.base;
    return fx.w.add_object(cls, ObjData(c));
  };
  const sim::news::Ctx ctx(fx.w, &names);
  struct Case {
    ObjId who;
    const char* want;
  };
  // The nickname text 25 puts in between is "x": "Al `Big <x> Al' Capone".
  const Case cases[] = {
      {person(Class::Hood, 0, 0), "Al \"Big <x> Al\" Capone"},
      {person(Class::Civilian, 0, 0), "Al Big Al Capone"},
      {person(Class::Hood, 1, 1), "O'Hara <x> Smith"},           // an apostrophe without a back-quote
      {person(Class::Hood, 1, 0), "O'Hara <x> Al' Capone"},       // no back-quote at all
  };
  for (const auto& c : cases) EXPECT_EQ(ml::quoted_name(ctx, c.who), c.want);
  // With the default text 25 and names without the marks, nothing is quoted.
  EXPECT_EQ(ml::quoted_name(ctx, fx.gangs[0]), "First0 <Nick0> Last0");
}

// A member's name is wrapped in control codes that switch the ink before it and back after it.
// Flags of 15 put the hood in no gang slot, so the same name comes out bare.
TEST(MessageText, SeenNameCarriesTheGangInk) {
  Fx fx(2);
  fx.w.gang_colours = {2, 0, 0, 0, 0, 0, 0, 0};
  p::Hood h;
  h.base.flags = 0;  // slot 0, colour 2
  const ObjId member = fx.w.add_object(Class::Hood, ObjData(h));
  h.base.flags = 15;
  const ObjId loner = fx.w.add_object(Class::Hood, ObjData(h));
  const sim::news::Ctx ctx(fx.w, nullptr);
  EXPECT_EQ(ml::seen_name(ctx, member), "\n\x02" + sim::news::latin1("\xE3") + "? <?> ?\n\x02\x01");
  EXPECT_EQ(ml::seen_name(ctx, loner), "? <?> ?");
  EXPECT_EQ(ml::gang_ink(fx.w, 0), 188);
  EXPECT_EQ(ml::gang_ink(fx.w, 5), 0);  // a world of four gang columns
  EXPECT_EQ(ml::gang_ink(fx.w, 9), 0);
}

TEST(MessageText, PlacesByTileKindAndKnowledge) {
  Fx fx(1);
  fx.block_type(0, 63);
  auto& k2 = fx.tile(6, 0);
  k2.kind = 2;
  k2.body = city::body::Kind2{};
  fx.tile(7, 0).kind = 12;
  fx.tile(8, 0).kind = 4;
  const sim::news::Ctx ctx(fx.w, nullptr);
  // Block 0 has type 63 in fx and type 0 here. Equal results for (1, 1) show that a type-63 block
  // is still described by its streets.
  auto street = fx.w;  // the same street in a city whose block 0 is ordinary
  street.game.city.blocks.get_mut(0)->block_type = 0;
  const sim::news::Ctx plain(street, nullptr);
  EXPECT_EQ(ml::place(ctx, 1, 1), *sim::news::location(sim::news::LocInput::of(street, plain.block_types), 1, 1));
  EXPECT_EQ(ml::place(ctx, 6, 0), "Unknown");  // the player's gang does not know it
  std::get<city::body::Kind2>(fx.tile(6, 0).body).building.bits_28 = 1;
  EXPECT_EQ(ml::place(sim::news::Ctx(fx.w, nullptr), 6, 0), "Speakeasy");
  EXPECT_EQ(ml::place(ctx, 7, 0), "Alley");
  EXPECT_EQ(ml::place(ctx, 8, 0), "Unknown");
  // Eight blocks of five tiles make the city 40 tiles wide, so x runs from 0 to 39 and both -1 and
  // 40 give an empty place.
  EXPECT_EQ(ml::place(ctx, -1, 0), "");
  EXPECT_EQ(ml::place(ctx, 40, 0), "");
}

}  // namespace
