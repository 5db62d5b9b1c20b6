/*
 * Tests the lawyer's page from its layout tables to its behaviour on entry. The first tests load a
 * LawPage from a test executable image and then from damaged copies of it. LawWorld, Marks and
 * Crimes build on one another, adding a small world, a building and a filled week's report, so
 * that order marks, crime lists and card rows can be compared with a known map. LawEntry instead
 * drives an Organiser and a session, where the state of the world decides which tabs open, which
 * panels survive and which candidate boxes are drawn.
 */
#include "game/organiser/money/lawyer_records.hpp"

#include <gtest/gtest.h>

#include "formats/save/city.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "game/organiser/face_fx.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/money/staff_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/election_week.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "support/org_exe.hpp"
#include "support/street_world.hpp"

namespace game::organiser::money {
namespace {

namespace so = synth::org_records;
namespace person = formats::save::objects::person;
using plan_fx::Class;
using plan_fx::ObjId;
using Tiles = std::vector<Xy>;

const synth::PeImage& image() {
  static const synth::PeImage img = test_support::org_exe();
  return img;
}

// Reads what the image holds at an address in its 800-wide form. The last argument of so::value
// picks the form: the cash digits below pass true to get the 640 one.
so::Value written(std::uint32_t va, so::Kind k) { return so::value({va, k, true}, false); }

TEST(LawPage, LoadsTheWrittenRecords) {
  std::vector<org_rec::walk::Lister::Entry> seen;
  const auto p = LawPage::load(image().bytes, &seen);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wanted[0].face.r800.x, written(0x7AD55A, so::Kind::Spr).x);
  EXPECT_EQ(p->wanted[0].lines[2].r800.x, written(0x7AD592, so::Kind::Text).x);
  EXPECT_EQ(p->wanted[5].lines[2].r800.x, written(LAW_B + 420 + 306, so::Kind::Text).x);
  EXPECT_EQ(p->cands[0].name.r800.w, written(0x7AD17A, so::Kind::Text).w);
  EXPECT_EQ(p->cands[0].share_pos.r800.x, written(0x7AD164, so::Kind::Xy).x);
  EXPECT_EQ(p->cands[5].share_size.r800.y, written(LAW_A + 1004, so::Kind::Xy).y);
  EXPECT_EQ(p->cands[4].deco[2].r800.x, written(LAW_A + 896 + 28, so::Kind::Spr).x);
  EXPECT_EQ(p->tabs.l800.size(), 6u);
  EXPECT_EQ(p->cats.l800.size(), 4u);
  EXPECT_EQ(p->crime_keys.l800.size(), 11u);
  EXPECT_EQ(p->cash_digits.r640.y, so::value({LAW_B + 0x98, so::Kind::Spr, true}, true).y);
  // A button's tooltip number is its record's word at +12.
  EXPECT_EQ(p->tips[0], p->reports_btn.r800.tip);
  EXPECT_EQ(p->tips[2], p->close_btn.r800.tip);
  EXPECT_EQ(p->tips[4], p->next_btn.r800.tip);
  for (const auto& b : p->pay_btns) EXPECT_EQ(b.tip, b.btn.r800.tip);
  // 30 + 42 + 35 makes 107 records. The twins are not in this list, so the next test has to add
  // them itself.
  EXPECT_EQ(seen.size(), 6u * 5 + 6 * 7 + 16 + 3 + 16);
}

TEST(LawPage, AnyMissingRecordMakesTheTableAbsent) {
  std::vector<org_rec::walk::Lister::Entry> seen;
  ASSERT_TRUE(LawPage::load(image().bytes, &seen));
  // The addresses to damage come from a good load, which is why that load must succeed first. The
  // 107 records are holed once in place and once at the twin 19696 bytes lower; with the two
  // tooltip words that makes 216 loads, none of which may return a partly filled table.
  std::vector<std::uint32_t> holes;
  for (const auto& e : seen) holes.push_back(e.va);
  for (const auto& e : seen) holes.push_back(e.va - 19696);  // the twins
  for (std::uint32_t va : {0x7AD028u - 9, 0x7AD558u - 9}) holes.push_back(va);  // tooltip words
  for (std::uint32_t va : holes) {
    SCOPED_TRACE(testing::Message() << std::hex << va);
    EXPECT_FALSE(LawPage::load(test_support::with_hole(image(), va).bytes));
  }
}

struct LawWorld : ::testing::Test, staff_fx::World {
  LawWorld() : staff_fx::World(test_support::tile_world(2, 2)) {}
};

TEST_F(LawWorld, LawyerIsTheFirstLiveOfTheList) {
  EXPECT_FALSE(lawyer(w));
  const ObjId l = add(Class::Lawyer, "t1b");
  const ObjId second = add(Class::Lawyer, "t1b");
  EXPECT_EQ(lawyer(w), l);
  w.dead.insert(l);  // a dead first lawyer is no lawyer, the second is not asked
  EXPECT_FALSE(lawyer(w));
  // Bit 0x80000 puts a lawyer out of action. An id with no object behind it does not count as out.
  hood(second).flags = 0x80000;
  EXPECT_TRUE(law_out(w, second));
  EXPECT_FALSE(law_out(w, gang + 100));
}

TEST_F(LawWorld, GangInks) {
  for (std::size_t i = 1; i < 6; ++i) plan_fx::add_gang(w, static_cast<std::uint8_t>(i));
  // A person's number picks a slot here, and the colour in that slot picks the ink: number 0 leads
  // to colour 2 and ink 227, number 1 to colour 0 and ink 188. None of the six gangs' slots holds
  // its own index, so mistaking the number for the colour would show.
  w.gang_colours = {2, 0, 5, 1, 3, 6, 0, 0};
  const ObjId p = add(Class::Hood, "hoods");
  const ObjId judge = add(Class::Judge, "any");
  struct Case {
    std::uint32_t number;
    std::uint8_t ink;
  };
  // 0 and 1: colours 2 and 0; 2: colour 5 of a low gang gives 3; 3: colour 1;
  // 4: slot 4's colour 3; 6: past the six gangs gives 3.
  for (const Case c : {Case{0, 227}, {1, 188}, {2, 3}, {3, 8}, {4, 209}, {6, 3}, {31, 3}}) {
    // Bit 0x100 lies outside the number and must not change the ink. 31 is the number with all
    // five low bits set.
    hood(p).flags = 0x100 | c.number;
    EXPECT_EQ(gang_ink(w, p, false), c.ink) << c.number;
  }
  EXPECT_EQ(gang_ink(w, judge, false), 3);  // no gang person: number 31
  hood(p).flags = 5;                   // slot 5's own colour 6
  EXPECT_EQ(gang_ink(w, p, false), gang_ink_index(w, 5, false));
}

TEST_F(LawWorld, CandidatesUpToSix) {
  sim::law::election_week::RaceState race;
  const ObjId a = add(Class::Judge, "any");
  // An empty slot within the count still becomes a candidate, with a share but no object, so that
  // numbers stay tied to slots. The judge in slots 0 and 5 is listed twice and not merged.
  race.slots = {a, std::nullopt, gang, std::nullopt, std::nullopt, a};
  race.shares = {40, 0, 35, 0, 0, 25};
  race.week = 2;
  // A count of 9 exceeds the six slots and must be cut to 6, or reading would run past the arrays.
  for (const auto& [count, n] : {std::pair{0, 0u}, {2, 2u}, {6, 6u}, {9, 6u}}) {
    race.count = static_cast<std::uint8_t>(count);
    sim::law::election_week::store(w, race);
    const auto c = candidates(w);
    ASSERT_EQ(c.size(), n) << count;
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_EQ(c[k].number, k + 1);
      EXPECT_EQ(c[k].object, race.slots[k].has_value() ? std::optional<std::uint32_t>(*race.slots[k]) : std::nullopt);
      EXPECT_EQ(c[k].share, race.shares[k]);
    }
  }
}

TEST_F(LawWorld, CandidateLabels) {
  const ObjId judge = add(Class::Judge, "any");
  const ObjId mayor = add(Class::Mayor, "any");
  const ObjId boss = add(Class::Hood, "hoods");
  // Flags of 1 give the boss gang number 1, whose colour 2 leads to ink 227. The judge and the
  // mayor get ink 0 instead.
  hood(boss).flags = 1;
  w.gang_colours = {0, 2, 0, 0, 0, 0, 0, 0};
  const auto name = [&](ObjId id) {
    const auto fl = shell::names::first_last(w, id);
    return fl ? std::string(fl->first) + " " + std::string(fl->second) : std::string();
  };
  EXPECT_EQ(cand_name(w, judge, false), (Label{"Judge " + name(judge), 0}));
  EXPECT_EQ(cand_name(w, mayor, false), (Label{"Mayor " + name(mayor), 0}));
  const auto p = shell::names::parts(w, boss);
  const std::string nick = p ? std::string(p->nickname) : std::string();
  EXPECT_EQ(cand_name(w, boss, false), (Label{"'" + nick + "' " + name(boss), 227}));
  EXPECT_EQ(cand_name(w, 9999, false), Label{});
}

// A kind-5 building at (1, 1) with parts (2, 1), (1, 2); a kind-2 tile at (7, 7).
struct Marks : LawWorld {
  Marks() {
    main(1, 1, 5);
    part(2, 1, 1, 1);
    part(1, 2, 1, 1);
    main(7, 7, 2);
  }
  void main(std::int32_t x, std::int32_t y, std::uint8_t k) {
    auto& t = test_support::tile_at(w, x, y);
    t.kind = k;
    t.a = t.b = -1;
  }
  // Unlike Fx::part in the footprint tests, this stores mx and my as given. They must therefore be
  // offsets within the block, which equal map positions only for a main tile in block (0, 0), as
  // here.
  void part(std::int32_t x, std::int32_t y, std::int32_t mx, std::int32_t my) {
    auto& t = test_support::tile_at(w, x, y);
    t.kind = 3;
    t.a = mx;
    t.b = my;
  }
  ObjId at(std::int16_t x, std::int16_t y) { return test_support::put(w, Class::Civilian, 16, x, y); }
};

TEST_F(Marks, OrderMarksByKind) {
  // The order of marks is checked too. A building starts with the asked tile, then come its other
  // parts in row order and the main tile last: asked at (2, 1) it reads (2, 1), (1, 2), (1, 1).
  const Tiles building = {{1, 1}, {2, 1}, {1, 2}};
  const ObjId on_building = at(2, 1), on_street = at(7, 7), elsewhere = at(4, 4);
  BitGrid tiles = tiles_grid(w);
  sim::world::gset(tiles, 1, 2);
  sim::world::gset(tiles, 8, 8);
  BitGrid blocks = sim::plans::galloc(2, 2);  // as wide as the map in blocks
  sim::world::gset(blocks, 1, 1);
  // Kind 23 marks the full 5 by 5 block, tiles 5 to 9 both ways, whereas blocks_to_tiles takes
  // only the inner 3 by 3.
  Tiles block11;
  for (std::int32_t y = 5; y < 10; ++y)
    for (std::int32_t x = 5; x < 10; ++x) block11.emplace_back(x, y);
  struct Case {
    std::string name;
    std::uint8_t kind;
    std::int32_t x, y;
    BitGrid area;
    std::optional<ObjId> target;
    Tiles want;
  };
  // The kind decides where marks come from: the order's own tile for 0, 21 and 30, the target's
  // tile for 20, 36 and 41, the area for 18 and 23, and for 19 the target with the area as a
  // fallback. Other sources are ignored: kind 0 does not look at its target, and kind 20 without a
  // target does not fall back on its tile (1, 1).
  const std::vector<Case> cases = {
      {"kind 0 at its tile", 0, 1, 1, {}, elsewhere, building},
      {"kind 30 at a part", 30, 2, 1, {}, std::nullopt, {{2, 1}, {1, 2}, {1, 1}}},
      {"kind 21 on an empty tile", 21, 4, 4, {}, std::nullopt, {{4, 4}}},
      {"kind 20 at its target", 20, 0, 0, {}, on_building, {{2, 1}, {1, 2}, {1, 1}}},
      {"kind 20 without a target", 20, 1, 1, {}, std::nullopt, {}},
      {"kind 41 at an unknown street tile", 41, 0, 0, {}, on_street, {}},
      {"kind 19 with a target marks its building", 19, 0, 0, tiles, on_building, {{2, 1}, {1, 2}, {1, 1}}},
      {"kind 19 without one marks its area", 19, 0, 0, tiles, std::nullopt, {{1, 1}, {2, 1}, {1, 2}, {8, 8}}},
      {"kind 23 widens a block grid", 23, 0, 0, blocks, std::nullopt, block11},
      {"kind 18 with an empty area", 18, 0, 0, {}, std::nullopt, {}},
      {"kind 3 marks nothing", 3, 1, 1, tiles, on_building, {}},
      {"kind 36 at a target past the store", 36, 1, 1, {}, 9999, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(order_marks(w, 0, c.kind, c.x, c.y, c.area, c.target), c.want) << c.name;
}

TEST_F(Marks, AKnownStreetTileIsMarked) {
  const ObjId on_street = at(7, 7);
  // The body has to become a Kind2 first, since std::get throws when the variant holds another
  // alternative.
  test_support::tile_at(w, 7, 7).body = formats::save::city::body::Kind2{};
  // The second argument of order_marks selects a bit here: 2 finds bit 2 set and marks the street
  // tile, 1 finds its bit clear and marks nothing.
  std::get<formats::save::city::body::Kind2>(test_support::tile_at(w, 7, 7).body).building.bits_28 = 1 << 2;
  EXPECT_EQ(order_marks(w, 2, 17, 0, 0, {}, on_street), (Tiles{{7, 7}}));
  EXPECT_TRUE(order_marks(w, 1, 17, 0, 0, {}, on_street).empty());
}

// The week's report: orders of crime types 26 (at a target), 28 (at its
// tile), 18 (an area) and 3 (no category), a vacant entry, an incident
// without its order and an arrest; beside them a police crime event of type
// 26 with its court case, which are the legal list's and no crime of the
// week.
struct Crimes : Marks {
  using Entry = formats::save::report::Entry;
  ObjId victim = at(2, 1);
  // This refers to the world's own report, so clearing entries in a test also empties what the
  // crime functions read.
  std::vector<Entry>& entries = w.game.report.entries;

  Crimes() {
    BitGrid area = tiles_grid(w);
    sim::world::gset(area, 1, 2);
    entries = {order(0, 26, 3, 0, 0),          // 0: at the victim, level 3
               order(7, 28, 4, 1, 1),          // 1: another gang's arson, level 4
               order(0, 18, 9, 0, 0, area),    // 2: an area, level 9
               order(0, 3, 0, 1, 1),           // 3: no category
               order(0xFFFFFFFFu, 26, 0, 1, 1),  // 4: vacant
               Entry{2, 0, formats::save::report::MaybeObject{}},
               Entry{9, 0, formats::save::report::Value{}},
               order(0, 26, 8, 1, 1)};         // 7: no target
    // This link gives entry 0 its target. Entry 7 has the same type 26 but no link, so it is
    // counted as a crime and still has nothing to mark.
    w.game_links.push({"report.object", {0, 0, 0}, sim::world::object::To{victim}});
    // The police head must be in the lists before the event is added, because the event's owner is
    // read from there. The court case then refers to the event by its id, 70.
    w.lists.police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
    auto d = world_fx::blank(Class::CrimeEvent);
    d.get<Class::CrimeEvent>()->crime_type = 26;
    d.get<Class::CrimeEvent>()->event_id = 70;
    w.add_object(Class::CrimeEvent, std::move(d), sim::world::object::Owner{*w.lists.police, "events"});
    sim::law::court_week::store_cases(w, {{70, 1, 0, true, 0, 0}});
  }
  // Wraps an order in a report entry. A kind of 0xFFFFFFFF makes the entry vacant, level decides
  // the text of the fifth row, and the fixed value 250 appears as "$250" in the fourth row when
  // money is shown.
  static Entry order(std::uint32_t kind, std::uint8_t type, std::uint8_t level, std::uint16_t x, std::uint16_t y,
                     const BitGrid& area = {}) {
    formats::save::report::WithObject r;
    r.object.order_type = type;
    r.object.b_13 = level;
    r.object.value = 250;
    r.object.rec_a = {x, y, 0, 0};
    r.object.bitmaps[0] = {area.w, area.h, area.data.bytes()};
    return Entry{kind, 0, r};
  }
};

TEST_F(Crimes, EntriesAndCountsByCategory) {
  using Ids = std::vector<std::uint32_t>;
  ASSERT_EQ(sim::law::court_week::cases_of(w).size(), 1u);  // the case's event is not one of them
  EXPECT_EQ(crime_entries(w, 26), (Ids{0, 7}));
  EXPECT_EQ(crime_entries(w, 28), (Ids{1}));
  EXPECT_EQ(crime_entries(w, 18), (Ids{2}));
  EXPECT_EQ(crime_entries(w, 3), (Ids{3}));  // an entry, though no category lists it
  EXPECT_TRUE(crime_entries(w, 17).empty());
  // The 2 at position 8 is type 26, from entries 0 and 7. Types 18 and 28 supply the two ones,
  // while type 3 and the vacant entry add nothing.
  EXPECT_EQ(crime_counts(w), (std::array<std::uint32_t, 11>{0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 1}));
  entries.clear();
  EXPECT_EQ(crime_counts(w), (std::array<std::uint32_t, 11>{}));
}

TEST_F(Crimes, RowsAndMarksOfEachEntry) {
  namespace ui = formats::tables::ui_text;
  const std::string low(ui::exe(0x7BCF9C)), mid(ui::exe(0x7BCFA8)), high(ui::exe(0x7BCFB4));
  const auto card = [&](std::size_t i, bool money) {
    return reports::job_card_rows(w, reports::entry_view(w, i), *reports::order_in(entries[i]), money);
  };
  // The expected rows are the first four of the shared job card followed by the level text. Level
  // 3 reads as low, 4 as middle, and 8 and 9 as high.
  const auto rows = [&](std::size_t i, bool money, const std::string& level) {
    const auto c = card(i, money);
    return std::array<std::string, 5>{c[0], c[1], c[2], c[3], level};
  };
  const Tiles building = {{2, 1}, {1, 2}, {1, 1}};
  struct Case {
    std::size_t entry;
    bool money;
    std::array<std::string, 5> rows;
    Tiles marks;
  };
  const std::vector<Case> cases = {
      {0, true, rows(0, true, low), building},                         // the victim's building
      {1, false, rows(1, false, mid), {{1, 1}, {2, 1}, {1, 2}}},       // its own tile's building
      {2, true, rows(2, true, high), {{1, 1}, {2, 1}, {1, 2}}},        // its area, grown
      {4, true, {}, {}},                                               // vacant
      {5, true, {}, {}},                                               // no order
      {6, true, {}, {}},
      {7, true, rows(7, true, high), {}},                              // no target to mark
      {99, true, {}, {}},                                              // past the report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(crime_rows(w, c.entry, c.money), c.rows);
    EXPECT_EQ(crime_marks(w, 0, c.entry), c.marks);
  }
  EXPECT_EQ(crime_rows(w, 0, true)[0], shell::names::person(w, victim).value_or("#" + std::to_string(victim)));
  EXPECT_EQ(crime_rows(w, 7, true)[0], "(none)");
  EXPECT_EQ(crime_rows(w, 0, true)[3], "$250");
  EXPECT_EQ(crime_rows(w, 0, false)[3], "");
}

// Digits are their own glyphs and 10 ends the list as the percent sign. A minus is dropped, so -45
// gives 4, 5, 10. The smallest int has no positive counterpart in 32 bits, so its magnitude
// 2147483648 cannot be had by plain negation; it is written as -2147483647 - 1 because the
// positive literal does not fit an int.
TEST(LawDraw, PercentGlyphs) {
  using G = std::vector<std::uint8_t>;
  EXPECT_EQ(percent_glyphs(-45), (G{4, 5, 10}));
  EXPECT_EQ(percent_glyphs(0), (G{0, 10}));
  EXPECT_EQ(percent_glyphs(100), (G{1, 0, 0, 10}));
  EXPECT_EQ(percent_glyphs(-2147483647 - 1), (G{2, 1, 4, 7, 4, 8, 3, 6, 4, 8, 10}));
}

}  // namespace
}  // namespace game::organiser::money

namespace game::organiser::money {
namespace {

// counts, legal_empty and lists are the answers that asks() hands out, read at the time of the
// call. calls records the questions put, so a test can show that none was asked.
struct LawEntry : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  ObjId gang = 0;
  std::array<std::uint32_t, 11> counts{};
  bool legal_empty = true;
  std::vector<std::string> calls;
  std::array<bool, 3> lists{};

  LawEntry() {
    s.world = test_support::tile_world(4, 4);
    gang = plan_fx::add_gang(s.world, 0);
    o.page = Page::Lawyer;
  }
  ObjId add(Class c, std::string_view field) { return plan_fx::member(s.world, c, gang, field, 3, 4); }
  // The tab states' asks, answered from the fixture and written down.
  LawAsks asks() {
    return {[this] {
              calls.push_back("counts");
              return counts;
            },
            [this] {
              calls.push_back("legal");
              return legal_empty;
            },
            [this] {
              calls.push_back("lists");
              return lists;
            }};
  }
  // Slot 1 lies within the count of 2, so a gang passed as slot1 stands in the race. Storing again
  // replaces the earlier race, which lets a loop reuse one world.
  void race(std::uint8_t week, std::optional<ObjId> slot1 = std::nullopt) {
    sim::law::election_week::RaceState r;
    r.week = week;
    r.slots[1] = slot1;
    r.count = 2;
    sim::law::election_week::store(s.world, r);
  }
};

using States = std::array<std::uint8_t, 10>;

TEST_F(LawEntry, StatesWithoutALawyerOrWithOneOutOfAction) {
  // A state of 0 is an open tab and 2 a closed one. With no lawyer, or a dead one, only tab 0 is
  // open; with a held one (flag 0x80) the last four are open as well.
  EXPECT_EQ(law_states(s.world, asks()), (States{0, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  const ObjId l = add(Class::Lawyer, "t1b");
  s.world.dead.insert(l);
  EXPECT_EQ(law_states(s.world, asks()), (States{0, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  s.world.dead = {};
  s.world.obj_mut(l).data.part<person::HoodBase>()->flags = 0x80;
  EXPECT_EQ(law_states(s.world, asks()), (States{0, 2, 2, 2, 2, 2, 0, 0, 0, 0}));
  EXPECT_TRUE(calls.empty());  // the other pages are not asked
}

TEST_F(LawEntry, StatesWithALawyer) {
  const ObjId l = add(Class::Lawyer, "t1b");
  // This is the simulation's own answer for this world, so the test fixes how the answer maps to a
  // state, below 1 to 2 and otherwise to 0, and not the answer itself.
  const std::uint8_t straight =
      sim::gangs::gang_week_update::lawyer_can_go_straight(s.world, 0, l) < 1 ? 2 : 0;
  struct Case {
    std::string name;
    std::uint32_t crimes;
    bool legal_empty;
    std::uint8_t week;
    bool standing;
    std::array<bool, 3> held;
    std::uint8_t crimes_st, race_st, legal_st, join_st, squeal_st, payroll_st;
  };
  // Weeks 1, 5 and 6 open the race tab, weeks 0 and 7 do not. Joining is open in week 1 and closed
  // in week 5, but a gang already standing has that tab open even in week 6. The first list opens
  // the payroll, and either of the other two opens the squealers.
  const std::vector<Case> cases = {
      {"nothing going on", 0, true, 0, false, {}, 2, 2, 2, 2, 2, 2},
      {"crimes and a legal list", 3, false, 0, false, {}, 0, 2, 0, 2, 2, 2},
      {"a race that may be joined", 0, true, 1, false, {}, 2, 0, 2, 0, 2, 2},
      {"a race past joining", 0, true, 5, false, {}, 2, 0, 2, 2, 2, 2},
      {"the gang stands in it", 0, true, 6, true, {}, 2, 0, 2, 0, 2, 2},
      {"a week past the race", 0, true, 7, false, {}, 2, 2, 2, 2, 2, 2},
      {"list 8 for the payroll", 0, true, 0, false, {true, false, false}, 2, 2, 2, 2, 2, 0},
      {"list 26 for the squealers", 0, true, 0, false, {false, true, false}, 2, 2, 2, 2, 0, 2},
      {"list 29 for the squealers", 0, true, 0, false, {false, false, true}, 2, 2, 2, 2, 0, 2},
  };
  for (const auto& c : cases) {
    counts = {};
    // A crime in the last of the eleven categories alone has to open the crimes tab, so looking at
    // the first ones is not enough.
    counts[10] = c.crimes;
    legal_empty = c.legal_empty;
    lists = c.held;
    race(c.week, c.standing ? std::optional<ObjId>(gang) : std::nullopt);
    EXPECT_EQ(law_states(s.world, asks()), (States{0, c.squeal_st, c.crimes_st, c.race_st, c.legal_st, c.payroll_st, 0, 0, straight, c.join_st}))
        << c.name;
  }
}

TEST_F(LawEntry, FreshEntryResetsThePage) {
  add(Class::Lawyer, "t1b");
  // These are leftovers of an earlier visit, chosen to differ from what a fresh entry leaves, so a
  // field that is not reset shows up in the checks.
  o.money.law_marks = {{1, 2}};
  o.money.crime_kind = 4;
  o.money.crime_pos = 3;
  o.money.crimes_view = o.money.legal_view = o.money.law_pay = true;
  o.money.staff_tab = 2;
  o.money.orders_view = true;
  o.money.police_present.fill(2);
  o.money.police_grids.resize(11);
  o.money.law_side = 2;
  o.money.law_card.emplace();
  formats::save::report::WithObject crime;  // one crime of the first category
  crime.object.order_type = CRIME_CATS[0];
  s.world.game.report.entries = {{0, 0, crime}};
  law_entry(o, s, false, 0);
  EXPECT_EQ(o.money.law_side, 8);
  EXPECT_TRUE(o.money.law_marks.empty() && o.money.police_grids.empty());
  EXPECT_EQ(std::pair(o.money.crime_kind, o.money.crime_pos), std::pair(std::uint8_t{0}, 0));
  EXPECT_FALSE(o.money.crimes_view || o.money.legal_view || o.money.law_pay || o.money.orders_view);
  EXPECT_FALSE(o.money.staff_tab);
  EXPECT_FALSE(o.money.tab_panel);
  EXPECT_EQ(o.money.police_present, (std::array<std::uint8_t, 11>{}));
  EXPECT_EQ(o.money.law_states[2], 0);  // the crimes tab, from the world's crimes
  EXPECT_FALSE(o.money.law_card);
}

TEST_F(LawEntry, WithoutALawyerTheMostWantedTabOpens) {
  const ObjId l = add(Class::Lawyer, "t1b");
  s.world.dead.insert(l);  // dead: no lawyer
  law_entry(o, s, false, 0);
  EXPECT_EQ(o.money.staff_tab, 0);
  EXPECT_TRUE(o.money.tab_panel);
  EXPECT_EQ(o.money.law_states, (States{0, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  // A re-entry onto the map: the map stays unless GU22 is on.
  law_entry(o, s, true, 2);
  EXPECT_EQ(o.money.law_side, 2);
  EXPECT_EQ(o.money.staff_tab, 0);
  o.faults.set("GU22", true);
  law_entry(o, s, true, 2);
  EXPECT_EQ(o.money.law_side, 8);
}

TEST_F(LawEntry, ReEntryKeepsThePanelsAndTakesOrdersWithACard) {
  const ObjId l = add(Class::Lawyer, "t1b");
  o.faults.set("GU22", true);  // changes nothing with a lawyer
  o.money.crimes_view = o.money.law_pay = true;
  o.money.law_marks = {{1, 2}};
  o.people.pay = people::PayEditor{l, 50, false};
  // The state tests above expect only 0 and 2, so finding 1 after the re-entry shows that the
  // states were left untouched.
  o.money.law_states.fill(1);
  law_entry(o, s, true, 4);
  EXPECT_EQ(o.money.law_side, 4);
  EXPECT_TRUE(o.money.crimes_view);
  EXPECT_FALSE(o.money.law_pay || o.money.tab_panel || o.money.orders_view);
  EXPECT_FALSE(o.people.pay);  // the lawyer's wage editor is closed
  EXPECT_EQ(o.money.law_marks.size(), 1u);
  EXPECT_EQ(o.money.law_states, (States{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));  // the tab states not asked again
  o.money.law_card.emplace();
  o.money.law_card->kind = 26;
  // An open card turns orders on at re-entry, but only while the lawyer can act: the same call
  // turns them off once flag 0x80000 is set.
  law_entry(o, s, true, 2);
  EXPECT_TRUE(o.money.orders_view);
  s.world.obj_mut(l).data.part<person::HoodBase>()->flags = 0x80000;  // out of action: no orders
  law_entry(o, s, true, 2);
  EXPECT_FALSE(o.money.orders_view);
}

TEST_F(LawEntry, ClosingTheCrimeAndLegalTabsDropsTheMarks) {
  // Tabs 2 and 4 are the crimes and the legal list, as in law_states. Their marks go when they
  // close, while closing tab 0 or 3 leaves the marks on the map.
  for (const auto& [tab, dropped] : {std::pair{2, true}, {4, true}, {0, false}, {3, false}}) {
    o.money.law_marks = {{1, 2}, {3, 4}};
    o.money.staff_tab = static_cast<std::uint8_t>(tab);
    o.close_staff_tab(s, true);
    EXPECT_EQ(o.money.law_marks.empty(), dropped) << tab;
    EXPECT_FALSE(o.money.staff_tab);
  }
}

TEST_F(LawEntry, ADeadLawyerCancelsNoBribe) {
  const ObjId l = add(Class::Lawyer, "t1b");
  auto& pairs = s.world.obj_mut(l).data.get<Class::Lawyer>()->pairs;
  // The two pairs are the bribes. Cancelling for a dead lawyer keeps both and sets no status; once
  // he is alive again, cancelling index 1 leaves one.
  pairs.resize(2);
  s.world.dead.insert(l);
  o.fire_btn(s, Btn::of(Btn::Kind::CancelBribe, 0), 0, 0);
  EXPECT_EQ(s.world.obj(l).data.get<Class::Lawyer>()->pairs.size(), 2u);
  EXPECT_EQ(o.status, "");
  s.world.dead = {};
  o.fire_btn(s, Btn::of(Btn::Kind::CancelBribe, 1), 0, 0);
  EXPECT_EQ(s.world.obj(l).data.get<Class::Lawyer>()->pairs.size(), 1u);
  EXPECT_EQ(o.status, "Bribe cancelled.");
}

TEST_F(LawEntry, CandidateBoxesDrawOnlyPresentLiveCandidates) {
  const LawPage p = *LawPage::load(image().bytes);
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  oa.colours = inks_fx::ramp();
  o.installed.org_art = [&](const Organiser&) { return &oa; };
  constexpr std::uint8_t FACE = 201;  // the judge's face, in a colour of its own
  auto faces = [&] { return face_fx::count(f, oa.colours, FACE); };
  // The frame is cleared before drawing, so the count belongs to this one candidate. A planted
  // face that is drawn shows as four pixels of FACE.
  auto draw = [&](const auto& cand) {
    f.pixels.assign(f.pixels.size(), 0);
    cand_draw(o, f, art, oa, p, cand, s.world);
  };
  o.origin = {10, 20};
  const ObjId judge = add(Class::Judge, "any");
  face_fx::plant(o, judge, FACE);
  draw(Candidate{2, judge, 40});
  // Candidate numbers start at 1 and boxes at 0, so number 2 is drawn in cands[1]. The origin (10,
  // 20) is added to the box's own position.
  const auto& face = p.cands[1].face;
  EXPECT_EQ(faces(), 4u);
  EXPECT_TRUE(face_fx::at(f, oa.colours, 10 + face.r800.x, 20 + face.r800.y, FACE));
  f.scaled640 = true;  // the twin's place, scaled, without the origin
  draw(Candidate{2, judge, 40});
  EXPECT_EQ(faces(), 4u);
  // (x * 5 + 3) >> 2 is x times 1.25 rounded up, the step from 640 to 800: 101 gives 508 >> 2 =
  // 127, where leaving out the 3 would give 126.
  EXPECT_TRUE(face_fx::at(f, oa.colours, static_cast<std::int32_t>(gfx::scale_down((face.r640.x * 5 + 3) >> 2)),
                          static_cast<std::int32_t>(gfx::scale_down((face.r640.y * 5 + 3) >> 2)), FACE));
  draw(Candidate{3, std::nullopt, 10});  // no candidate in the slot
  EXPECT_EQ(faces(), 0u);
  draw(Candidate{7, judge, 10});  // no such box
  EXPECT_EQ(faces(), 0u);
  s.world.dead.insert(judge);
  draw(Candidate{2, judge, 40});
  EXPECT_EQ(faces(), 0u);
}

TEST_F(LawEntry, PoliceKindsAreKeptForTheAreaCard) {
  const ObjId lt = add(Class::Lieutenant, "t1f_a");
  auto& plans = s.world.obj_mut(lt).data.get<Class::Lieutenant>()->plans_a;
  plans.emplace_back();
  plans.back().head.order_type = 27;
  plans.back().head.pos_14 = {3, 4, 48, 48};
  const auto present = load_police_kinds(o.money, s.world);
  EXPECT_EQ(present, (std::array<std::uint8_t, 11>{2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2}));
  EXPECT_EQ(o.money.police_present, present);
  ASSERT_EQ(o.money.police_grids.size(), 11u);
  EXPECT_EQ(grid_tiles(o.money.police_grids[9]), (Tiles{{3, 4}}));
  // The lawyer's area card, asked for in his orders view, reloads them the same way.
  add(Class::Lawyer, "t1b");
  // A new Organiser has no police data yet, so equal grids at the end must come from the reload
  // behind the button and not from the call above.
  Organiser fresh = Organiser::make();
  fresh.page = Page::Lawyer;
  fresh.money.orders_view = true;
  fresh.fire_btn(s, Btn::sub(Btn::Kind::Law, lawyer::LawBtn::Cat, 1), 0, 0);
  ASSERT_TRUE(fresh.money.law_card);
  EXPECT_EQ(fresh.money.law_card->kind, 26);
  EXPECT_EQ(fresh.money.police_present, present);
  EXPECT_EQ(fresh.money.police_grids, o.money.police_grids);
}

}  // namespace
}  // namespace game::organiser::money
