/*
 * Fills small hand-made worlds with people, buildings and squads and checks which numbered
 * clipboard lists they land in. The people, owners, building and squad passes each append to a Raw
 * whose lists already exist; build_lists gives the result of all four, and build_raw adds the sort
 * by name. The hand-made cases compare exact entries in pass order. The last tests use a generated
 * city to check the sort, and to check that build_lists matches the four passes run one after the
 * other.
 */
#include "game/organiser/base/orders/clipboard_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>

#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/orders/targets_fx.hpp"
#include "game/session/session.hpp"
#include "sim/lifecycle/load.hpp"
#include "synth/cities.hpp"

namespace game::organiser::orders {
namespace {

using sim::orders::order_issue::Block;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;
using sim::world::object::Class;
using sim::world::object::Link;
using sim::world::object::Owner;
using sim::world::object::To;
namespace city = formats::save::city;

// Wraps object ids as Person targets and keeps their order, because the comparisons below check
// the order of a list as well as its members.
std::vector<Target> ids(std::initializer_list<Id> l) {
  std::vector<Target> out;
  for (const Id id : l) out.push_back(Person{id});
  return out;
}

// Two gangs of colour slots 0 and 1 in a city of six blocks.
struct Lists : ::testing::Test, targets_fx::City {
  Lists() {
    // Each gang number maps to itself as colour, so a list number that depends on a colour can be
    // worked out from the gang's slot.
    for (std::uint8_t k = 0; k < 8; ++k) w.gang_colours[k] = k;
  }
  Ctx ctx() const { return Ctx::make(w, 0); }
  Id child(Class c, Id owner, std::string_view field, std::uint32_t known_bits = 0) {
    auto o = world_fx::obj(c, 1000 + static_cast<std::uint32_t>(w.objects.size()));
    const Id id = w.add_object(c, std::move(o.data), Owner{owner, field});
    // The marks sit from bit 8 of the flags upwards, so known_bits 1 becomes 0x100, known to the
    // player's gang in slot 0. An object without a HoodBase part stays unmarked, with no error.
    if (known_bits)
      if (auto* h = w.obj_mut(id).data.part<formats::save::objects::person::HoodBase>()) h->flags = known_bits << 8;
    return id;
  }
  // The mark is one bit per gang and is taken from w.player_gang at the time of the call: gang 0
  // gives 1. Changing player_gang later does not move marks already set.
  void bribe(Id p) { status(p, 7, static_cast<std::uint8_t>(1u << w.player_gang)); }
  Raw people() {
    // The lists must exist before a pass runs, since the pass appends to them by number and does
    // not grow the Raw. The result is left unsorted.
    Raw r(RAW_LISTS);
    people_lists_people(ctx(), r);
    return r;
  }
  Raw owners() {
    Raw r(RAW_LISTS);
    people_lists_owners(ctx(), r);
    return r;
  }
};

// Everyone the people pass lists, each list checked whole.
struct PeopleWorld : Lists {
  // Holds only the lists that should have entries; a number without a key here stands for a list
  // that must be empty.
  std::map<std::size_t, std::vector<Target>> want;
  Id civ = 0, wit = 0, off = 0;
  PeopleWorld() {
    civ = person(Class::Civilian, 0, 0);
    bribe(civ);
    status(civ, 8, 1);  // squealer
    wit = person(Class::Civilian, 0, 0);
    witness(wit, 1);
    off = person(Class::CityPerson, 0, 0);
    bribe(off);
    w.lists.rows[0] = {civ, off};
    w.lists.rows[1] = {wit};
    // The rival: a known bribed accountant, the known bribed gang, a known
    // lieutenant with a known bribed hood and a hood the gang does not know.
    const Id acc = child(Class::Accountant, rival, "t1a", 1);
    bribe(acc);
    auto& rf = w.obj_mut(rival).data.part<formats::save::objects::person::HoodBase>()->flags;
    // The fixture made the rival without going through child, so its known mark is written by
    // hand: the same bit that known_bits 1 sets.
    rf = 1u << 8;
    bribe(rival);
    const Id lt = child(Class::Lieutenant, rival, "t1f_a", 1);
    const Id h = child(Class::Hood, lt, "hoods_a", 1);
    bribe(h);
    // Without the known mark this hood must stay out of list 14, although its lieutenant and the
    // hood beside it are in.
    child(Class::Hood, lt, "hoods_a");
    const Id sq = child(Class::Gangster, lt, "type1c", 1);
    const Id sqh = child(Class::Hood, sq, "hoods", 1);
    // The player's own: an unknown lieutenant, a known hood, a lawyer paired with civ.
    const Id own_lt = child(Class::Lieutenant, gang, "t1f_b");
    const Id own_h = child(Class::Hood, gang, "hoods_b", 1);
    const Id lawyer = child(Class::Lawyer, gang, "t1b");
    w.obj_mut(lawyer).links.push_back(Link{"pairs.+4", {0, 0, 0}, To{civ}});
    const Id known5 = child(Class::Hood, rival, "any", 1);
    w.lists.rows[5] = {known5};
    w.lists.rows[6] = {wit};  // not known
    // Police: the force's squad with the gang's police mark and its bribed member.
    const Id police = person(Class::PoliceHead, 0, 0);
    w.lists.police = police;
    const Id squad = child(Class::PoliceSquad, police, "type12.0");
    // This mark puts the squad in list 9; list 7 takes it as part of the force in any case.
    w.obj_mut(squad).data.get<Class::PoliceSquad>()->base.bits_90 = 0x10;
    const Id cop = child(Class::Policeman, squad, "members");
    bribe(cop);
    // FBI: a leader with a member, an agent.
    const Id fbi = person(Class::FbiHead, 0, 0);
    w.lists.fbi = fbi;
    const Id lead = child(Class::FbiLeader, fbi, "type14");
    const Id agent = child(Class::FbiAgent, lead, "members");
    const Id free = child(Class::FbiAgent, fbi, "type13");
    // A group with a bribed member, the mayor, a judge with the gang's word, an attorney.
    const Id grp = person(Class::DockPerson, 0, 0);
    const Id gm = child(Class::Civilian, grp, "members");
    bribe(gm);
    w.lists.rows[3] = {grp};
    const Id mayor = person(Class::Mayor, 0, 0);
    w.lists.mayor = mayor;
    const Id judge = person(Class::Judge, 0, 0);
    // This word puts the judge in list 4 as well as list 3. The attorney's word below belongs to
    // another gang, so he shows in list 5 while list 6 stays empty.
    w.obj_mut(judge).data.get<Class::Judge>()->bribes.v[2] = 1;
    const Id atty = person(Class::Attorney, 0, 0);
    w.obj_mut(atty).data.get<Class::Attorney>()->bribes.v[4] = 1;  // another gang's word
    w.lists.rows[9] = {judge};
    w.lists.rows[10] = {atty};
    // Several higher lists hold the bribed part of a lower one. List 14 has lt, h, sq and sqh, and
    // list 44 keeps just h; list 7 has police, squad and cop, and list 38 keeps just cop. Within a
    // list a leader comes before his members.
    want = {
        {0, ids({mayor})},
        {1, ids({police})},
        {2, ids({fbi})},
        {3, ids({judge})},
        {4, ids({judge})},
        {5, ids({atty})},
        {7, ids({police, squad, cop})},
        {8, ids({civ})},
        {9, ids({squad})},
        {10, ids({fbi, lead, agent, free})},
        {11, ids({rival})},
        {12, ids({acc})},
        {13, ids({own_h})},
        {14, ids({lt, h, sq, sqh})},
        {17, ids({known5})},
        {18, ids({off})},
        {19, ids({off})},
        {22, ids({grp, gm})},
        {27, ids({civ, wit})},
        {28, ids({wit})},
        {29, ids({civ})},
        {30, ids({own_lt})},
        {38, ids({cop})},
        {39, ids({civ})},
        {41, ids({rival})},
        {42, ids({acc})},
        {44, ids({h})},
        {48, ids({off})},
        {49, ids({off})},
        {52, ids({gm})},
        {57, ids({civ})},
        {59, ids({civ})},
    };
  }
};

TEST_F(PeopleWorld, EveryListHoldsItsPeopleInPassOrder) {
  const Raw r = people();
  ASSERT_EQ(r.size(), RAW_LISTS);
  for (std::size_t k = 0; k < r.size(); ++k) {
    // A number missing from want is compared with an empty list, so a target that strays into an
    // unexpected list fails the test too.
    const auto it = want.find(k);
    EXPECT_EQ(r[k], it == want.end() ? std::vector<Target>{} : it->second) << "list " << k;
  }
}

TEST_F(PeopleWorld, ALocalNumberAboveThreeKeepsNoMarks) {
  // The fixture set its marks while the player was gang 0. Lists 8 and 13 keep their entries
  // below, which shows that they do not depend on the local number.
  w.player_gang = 4;
  const Raw r = people();
  for (const std::size_t k : {4, 6, 9, 25, 26, 28, 29}) EXPECT_TRUE(r[k].empty()) << k;
  for (std::size_t k = 32; k < 60; ++k) EXPECT_TRUE(r[k].empty()) << k;
  EXPECT_EQ(r[8], want[8]);
  EXPECT_EQ(r[13], want[13]);  // knowledge comes from the slot's gang number
  EXPECT_EQ(r[7], want[7]);
}

TEST_F(PeopleWorld, WithoutPoliceItsListsStayEmpty) {
  // Lists 8 and 39 normally hold civ, who comes from row 0 and is no policeman, yet they empty as
  // well: the pass fills them only when there is a police force.
  w.lists.police.reset();
  const Raw r = people();
  for (const std::size_t k : {1, 7, 8, 9, 33, 38, 39, 40}) EXPECT_TRUE(r[k].empty()) << k;
  EXPECT_EQ(r[10], want[10]);
}

TEST_F(Lists, BribedStaffOfOtherGangsIsCutToTheKnownOnes) {
  const Id stranger = child(Class::Accountant, rival, "t1a");  // not known, bribed, first
  bribe(stranger);
  const Id known = child(Class::Lawyer, rival, "t1b", 1);
  bribe(known);
  child(Class::Lawyer, rival, "t1b", 1);  // known, not bribed
  const Id ours = child(Class::Accountant, gang, "t1a", 1);
  bribe(ours);
  const Raw r = people();
  // List 42 ends with one entry, the stranger that comes first in pass order, although the gang
  // does not know it. List 12 leaves the stranger out and starts with the known lawyer.
  EXPECT_EQ(r[42], ids({stranger}));
  EXPECT_EQ(r[12].size(), 2u);
  EXPECT_EQ(r[12][0], Target{Person{known}});
}

TEST(ClipLists, ListCountFollowsTheGangSlots) {
  // The step lies between four and five gang slots. A world without slots still gets the full
  // narrow set, so callers can index it without a check.
  for (const auto& [slots, size] : std::vector<std::pair<int, std::size_t>>{
           {0, RAW_LISTS}, {1, RAW_LISTS}, {4, RAW_LISTS}, {5, RAW_LISTS_WIDE}, {6, RAW_LISTS_WIDE}}) {
    sim::world::World w = test_support::tile_world(1, 1);
    for (int k = 0; k < slots; ++k) plan_fx::add_gang(w, static_cast<std::uint8_t>(k));
    const Raw r = build_lists(w, 0);
    EXPECT_EQ(r.size(), size) << slots;
    for (const std::size_t k : {20, 21, 50, 51}) EXPECT_TRUE(r[k].empty());
  }
}

TEST_F(Lists, WideWorldsListExtensionColoursAndSquadsOfTheFirstFour) {
  // Slots 0 and 1 come from the fixture, so this makes five gangs, enough for the wide set of
  // lists.
  for (std::uint8_t k = 2; k < 5; ++k) plan_fx::add_gang(w, k);
  const Id far = w.gang_slots[4].gang;  // colour slot 4
  const Id h = child(Class::Hood, far, "hoods_a");
  bribe(h);
  const Id sq = child(Class::Gangster, far, "t1c");
  auto& hf = w.obj_mut(h).data.part<formats::save::objects::person::HoodBase>()->flags;
  hf = 1u << 8;
  w.obj_mut(sq).data.part<formats::save::objects::person::HoodBase>()->flags = 1u << 8;
  w.obj_mut(sq).data.actor()->spot_x = 1;
  w.obj_mut(sq).data.actor()->spot_y = 1;
  build<city::body::Kind3>(1, 1, 3, 0x01);
  const Raw r = build_lists(w, 0);
  ASSERT_EQ(r.size(), RAW_LISTS_WIDE);
  // The squad comes before the hood although the hood was created first, so the order follows the
  // pass and not the ids.
  EXPECT_EQ(r[115], ids({sq, h}));
  EXPECT_EQ(r[119], ids({h}));
  // Squad tiles go to list 111 plus the colour slot, for slots 0 to 3. Slot 4 would give 115,
  // which belongs to the extension here, so this squad's tile must appear in neither place.
  for (std::size_t k = 111; k < 115; ++k) EXPECT_TRUE(r[k].empty()) << k;
}

TEST_F(Lists, PushBothAndPreconditionsStopOnBadListNumbers) {
  Raw r(RAW_LISTS);
  const Id p = person(Class::Civilian, 0, 0);
  bribe(p);
  push_both(ctx(), r, 3, 34, p);
  EXPECT_EQ(r[3], ids({p}));
  EXPECT_EQ(r[34], ids({p}));
  // The narrow set ends at list 114, so 115 is the first number outside it. The death tests run
  // the call in a child process, so r is unchanged here.
  EXPECT_DEATH(push_both(ctx(), r, 115, 3, p), "beyond the lists");
  // 59 lists end at number 58, which leaves out list 59, the last one before the building lists
  // start at 60.
  Raw few(59);
  EXPECT_DEATH(people_lists_owners(ctx(), few), "too few");
}

TEST_F(Lists, IdsBeyondTheStoreAreDropped) {
  // An id past the end of the store names no object. It is planted in the rows, the FBI entry,
  // both gangs' children and a building's link, so each lookup has to check its range.
  const Id far = static_cast<Id>(w.objects.size() + 5);
  w.lists.rows[0] = {far};
  w.lists.rows[9] = {far};
  w.lists.fbi = far;
  w.obj_mut(gang).children.push_back({"hoods_a", {far}});
  w.obj_mut(rival).children.push_back({"t1a", {far}});
  build<city::body::Kind3>(1, 1, 3, 0x01);
  link(1, 1, far, far);
  const Raw r = build_lists(w, 0);
  for (std::size_t k = 0; k < r.size(); ++k) {
    // The building itself is real and may be listed. With both of its holder ids dropped it lands
    // in list 65, checked below.
    if (k == 60 || k == 65) continue;
    EXPECT_TRUE(r[k].empty()) << k;
  }
  EXPECT_EQ(r[65], (std::vector<Target>{Building{1, 1, 3}}));
}

// Buildings of several groups, their holders and the player's staff.
struct BuildingWorld : Lists {
  Id rival_hood = 0, our_hood = 0, juror = 0;
  BuildingWorld() {
    w.tables.economics.businesses.resize(8);
    for (std::size_t i = 0; i < 8; ++i) w.tables.economics.businesses[i].name = "legal " + std::to_string(i);
    // Block 0: a known business of group 0 with a part tile, held by both gangs.
    auto& b3 = build<city::body::Kind3>(1, 1, 3, 0x01);
    b3.k3.business = 5;
    b3.building.bits_38_b = 8;
    // The part tile gives this building a second tile. The building lists then hold both tiles,
    // while the owners pass must count the holder once.
    part(3, 1, 3, 1, 1);
    rival_hood = member(Class::Hood, 1, 1, 1, rival);
    link(1, 1, rival_hood, gang);
    // Block 1: a known illegal business (group 9) controlled by a bribed juror;
    // an unknown one (group 8, no lists).
    build<city::body::Kind2>(7, 1, 2, 0x01);
    juror = person(Class::Civilian, 7, 1);
    status(juror, 6, 1);
    bribe(juror);
    link(7, 1, juror, std::nullopt);
    build<city::body::Kind2>(8, 3, 2);
    // Block 3: a known kind-9 building (group 7) with a part tile, our hood's.
    build<city::body::Kind9>(2, 7, 9, 0x01);
    part(3, 7, 9, 2, 7);
    our_hood = member(Class::Hood, 2, 7, 0, gang);
    link(2, 7, our_hood, std::nullopt);
    // An unknown plain kind 6 (group 1) controlled by the gang object itself.
    build<city::body::Kind6>(1, 6, 6);
    link(1, 6, gang, std::nullopt);
  }
  Raw buildings() {
    Raw r(RAW_LISTS);
    building_lists(ctx(), r);
    return r;
  }
};

TEST_F(BuildingWorld, ABuildingTargetTakesTheTilesKindNotItsSecondKindByte) {
  // The tile's kind names the building, also where the byte kept beside it
  // says otherwise; a part tile of a larger building is of kind 3.
  tile(2, 7).base.own_kind = 3;
  tile(3, 7).base.own_kind = 1;
  tile(1, 1).base.own_kind = 9;
  EXPECT_EQ(building_target(w, 2, 7), (Target{Building{2, 7, 9}}));
  EXPECT_EQ(building_target(w, 3, 7), (Target{Building{3, 7, 3}}));
  EXPECT_EQ(building_target(w, 1, 1), (Target{Building{1, 1, 3}}));
}

TEST_F(BuildingWorld, OwnersTakeEachBuildingOnce) {
  const Raw r = owners();
  std::map<std::size_t, std::vector<Target>> want = {
      {23, ids({rival_hood, juror, gang, our_hood})},
      {24, ids({rival_hood})},
      {25, ids({juror})},
      {31, ids({our_hood})},
      {53, ids({juror})},
      {55, ids({juror})},
  };
  for (std::size_t k = 0; k < r.size(); ++k) {
    const auto it = want.find(k);
    EXPECT_EQ(r[k], it == want.end() ? std::vector<Target>{} : it->second) << "list " << k;
  }
}

TEST_F(BuildingWorld, BuildingListsHoldEveryTileWithItsHolders) {
  const Raw r = buildings();
  const Target b11 = Building{1, 1, 3}, b31 = Building{3, 1, 3}, b71 = Building{7, 1, 2};
  const Target b27 = Building{2, 7, 9}, b37 = Building{3, 7, 3}, b16 = Building{1, 6, 6};
  const std::map<std::size_t, std::vector<Target>> want = {
      {60, {b11, b31}},  {61, {b11, b31}}, {62, {b11, b31}}, {103, {b11, b31}},
      {66, {b16}},       {104, {b16}},     {72, {b27, b37}}, {73, {b27, b37}},
      {106, {b27, b37}}, {90, {b71}},      {95, {b71}},
  };
  for (std::size_t k = 0; k < r.size(); ++k) {
    const auto it = want.find(k);
    EXPECT_EQ(r[k], it == want.end() ? std::vector<Target>{} : it->second) << "list " << k;
  }
}

TEST_F(BuildingWorld, SquadsStandOnKnownTilesOfTheirColour) {
  const auto squad = [&](std::int32_t x, std::int32_t y, std::uint32_t known) {
    const Id s = child(Class::Gangster, rival, "t1c", known);
    w.obj_mut(s).data.actor()->spot_x = static_cast<std::int16_t>(x);
    w.obj_mut(s).data.actor()->spot_y = static_cast<std::int16_t>(y);
  };
  squad(3, 7, 1);  // a part tile of a known building
  squad(2, 7, 0);  // not known to the gang
  squad(0, 0, 1);  // a tile of kind 0
  squad(8, 3, 1);  // a building the gang does not know
  // This spot lies beyond the edge of the city, so it has to be checked before its tile is read.
  squad(40, 40, 1);
  Raw r(RAW_LISTS);
  squad_lists(ctx(), r);
  // The rival has colour slot 1, so the list is 111 + 1 = 112. The entry names the part tile the
  // squad stands on, not the building's main tile.
  EXPECT_EQ(r[112], (std::vector<Target>{Building{3, 7, 3}}));
  for (const std::size_t k : {111, 113, 114}) EXPECT_TRUE(r[k].empty());
}

TEST_F(Lists, SortingPutsUnnamedFirstAndComparesBytes) {
  w.tables.economics.businesses.resize(8);
  // Names run against the business numbers: business 2 is "legal 5" and business 6 is "legal 1". A
  // sort by number would therefore give the wrong order.
  for (std::size_t i = 0; i < 8; ++i) w.tables.economics.businesses[i].name = "legal " + std::to_string(7 - i);
  build<city::body::Kind3>(1, 1, 3, 0x01).k3.business = 2;  // "legal 5"
  build<city::body::Kind3>(2, 1, 3, 0x01).k3.business = 6;  // "legal 1"
  const auto named = [&](std::string_view last, std::string_view first) {
    const Id g = w.add_object(Class::Gang, world_fx::obj(Class::Gang, 900).data);
    auto* d = w.obj_mut(g).data.get<Class::Gang>();
    std::copy(last.begin(), last.end(), d->second_name.begin());
    std::copy(first.begin(), first.end(), d->first_name.begin());
    return g;
  };
  // The literal is split after \xC9 because a hex escape takes in every hex digit that follows,
  // and the b and e of "bert" are hex digits.
  const Id zed = named("Adams", "Zed"), bob = named("Adams", "Bob"), ebert = named("\xC9" "bert", "Al");
  const Id zorn = named("Zorn", ""), ad = named("Ad", "Zoe");
  const Id none = test_support::put(w, Class::Plain, 0, 0, 0);
  Raw r(RAW_LISTS);
  r[3] = ids({zed, ebert, none, zorn, bob, ad});
  r[60] = {Building{1, 1, 3}, Block{0, 0}, Building{2, 1, 3}};
  // More than eight entries take the partition steps.
  for (int i = 0; i < 6; ++i) r[4].push_back(Person{i % 2 ? zed : bob});
  r[4].push_back(Person{none});
  r[4].push_back(Person{ad});
  r[4].push_back(Person{ebert});
  sort_lists(ctx(), r);
  // The nameless object has an empty key and comes first, "Ad" precedes "Adams" as its prefix, and
  // Bob precedes Zed on the first name. Byte 0xC9 is above 'Z' (0x5A) when compared unsigned, so
  // ebert comes last; a signed comparison would move it ahead of the letters.
  EXPECT_EQ(r[3], ids({none, ad, bob, zed, zorn, ebert}));
  EXPECT_EQ(r[60], (std::vector<Target>{Block{0, 0}, Building{2, 1, 3}, Building{1, 1, 3}}));
  EXPECT_EQ(r[4], ids({none, ad, bob, bob, bob, zed, zed, zed, ebert}));
  EXPECT_EQ(entry_text(ctx(), Person{zed}), "Adams, Zed");
  // The row text is UTF-8, where this letter takes two bytes, while the sort key holds it as the
  // single byte 0xC9. latin1 converts from the first form to the second.
  EXPECT_EQ(entry_text(ctx(), Person{ebert}), "\xC3\x89" "bert, Al");
  EXPECT_EQ(entry_text(ctx(), Person{none}), "?");
  EXPECT_EQ(entry_text(ctx(), Block{1, 1}), "");
  EXPECT_EQ(entry_text(ctx(), Building{2, 1, 3}), "legal 1");
  EXPECT_EQ(latin1("\xC3\x89t\xC3\xA9"), "\xC9t\xE9");
  using Keys = std::pair<std::string, std::string>;
  EXPECT_EQ(sort_keys(ctx(), Person{ebert}), (Keys{"\xC9" "bert", "Al"}));
  EXPECT_EQ(sort_keys(ctx(), Person{none}), Keys{});  // the row text reads "?", the key is empty
  EXPECT_EQ(sort_keys(ctx(), Building{2, 1, 3}), (Keys{"legal 1", ""}));
}

TEST_F(BuildingWorld, BuildRawSortsTheSessionsLists) {
  session::Session s;
  s.world = w;
  const Raw raw = build_raw(s);
  Raw want = build_lists(w, 0);
  sort_lists(ctx(), want);
  EXPECT_EQ(raw, want);
  EXPECT_EQ(raw[23].size(), 4u);
  s.world.gang_slots.clear();  // no slots: slot 0 and no gang object
  // Even without a gang object the caller gets the full number of lists.
  EXPECT_EQ(build_raw(s).size(), RAW_LISTS);
}

// The bribed juror is found only by the owners' pass, which the tab states
// run when the people pass finds no one bribed.
TEST_F(BuildingWorld, TabListsTakeTheOwnersPassAfterThePeoplePass) {
  session::Session s;
  s.world = w;
  Raw people(RAW_LISTS);
  people_lists_people(ctx(), people);
  for (std::size_t k = 32; k < 60; ++k) EXPECT_TRUE(people[k].empty()) << k;
  EXPECT_EQ(ClipUi{}.tab_lists(s)[0], true);
  // The juror is the only bribed person in this world, so his death leaves the first tab with
  // nothing to show.
  s.world.dead.insert(juror);
  EXPECT_EQ(ClipUi{}.tab_lists(s)[0], false);
}

}  // namespace
}  // namespace game::organiser::orders

namespace game::organiser::orders {
namespace {

// One number per target, for comparing lists as sets.
std::uint64_t code(const Target& t) {
  // The top four bits hold the target's type, so a building, a person and a block can never share
  // a number. Building{2, 1, 3} gives 0x1000000002000103: x from bit 24, y from bit 8, kind at the
  // bottom.
  if (const auto* b = std::get_if<Building>(&t)) return 1ull << 60 | std::uint64_t{b->x} << 24 | std::uint64_t{b->y} << 8 | b->kind;
  if (const auto* p = std::get_if<Person>(&t)) return 2ull << 60 | p->id;
  const auto& k = std::get<Block>(t);
  return 3ull << 60 | std::uint64_t{k.bx} << 8 | k.by;
}

// A generated city: every list is a reordering of the scan and sorted by its keys.
TEST(ClipLists, AGeneratedCitysListsAreSortedByName) {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  ASSERT_TRUE(save);
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(w);
  session::Session s;
  s.world = std::move(*w);
  const Raw raw = build_raw(s);
  Raw scan = build_lists(s.world, player_slot(s.world));
  ASSERT_EQ(raw.size(), scan.size());
  const Ctx ctx = Ctx::make(s.world, player_slot(s.world));
  // Works the sort key out separately from sort_keys: last and first name for a person, an empty
  // pair for one without a name, and the whole row text for anything else.
  const auto key = [&](const Target& t) {
    if (const auto* p = std::get_if<Person>(&t)) {
      const auto n = name_parts(s.world, p->id);
      return n ? std::pair{latin1(n->first), latin1(n->second)} : std::pair<std::string, std::string>{};
    }
    return std::pair{latin1(entry_text(ctx, t)), std::string{}};
  };
  // Plain char may be signed, which would put bytes from 0x80 up before the letters, so the
  // comparison goes through unsigned char.
  const auto bytes = [](const std::string& a) { return std::basic_string<unsigned char>(a.begin(), a.end()); };
  std::size_t filled = 0;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    filled += !raw[k].empty();
    for (std::size_t i = 1; i < raw[k].size(); ++i) {
      const auto a = key(raw[k][i - 1]), b = key(raw[k][i]);
      // Less or equal, because two entries may share the same name.
      EXPECT_LE(std::pair(bytes(a.first), bytes(a.second)), std::pair(bytes(b.first), bytes(b.second)))
          << "list " << k << " entry " << i;
    }
    // Both sides are put in order by code, so this compares content alone: the sort may move
    // entries but not lose, add or double one.
    std::vector<std::uint64_t> sorted, scanned;
    for (const Target& t : raw[k]) sorted.push_back(code(t));
    for (const Target& t : scan[k]) scanned.push_back(code(t));
    std::sort(sorted.begin(), sorted.end());
    std::sort(scanned.begin(), scanned.end());
    EXPECT_EQ(sorted, scanned) << "list " << k;
  }
  // Without these floors, a city whose lists all came out empty would pass the loop above.
  EXPECT_GT(filled, 10u);
  EXPECT_FALSE(raw[60].empty() && raw[66].empty());
  EXPECT_FALSE(raw[27].empty());
}

// The owners and building lists, walked together, hold what their passes
// give one after the other, in the same order.
TEST(ClipLists, OneWalkGivesThePassesLists) {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  ASSERT_TRUE(save);
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(w);
  const std::uint32_t slot = player_slot(*w);
  const Ctx ctx = Ctx::make(*w, slot);
  // More than four gangs need the wide set, and the size has to match what build_lists picks or
  // the comparison below fails.
  Raw passes(w->gang_bytes() > 4 ? RAW_LISTS_WIDE : RAW_LISTS);
  // The passes append, so their order here decides the order inside any list that more than one of
  // them fills.
  people_lists_people(ctx, passes);
  people_lists_owners(ctx, passes);
  building_lists(ctx, passes);
  squad_lists(ctx, passes);
  EXPECT_EQ(build_lists(*w, slot), passes);
  EXPECT_FALSE(passes[23].empty());
  EXPECT_FALSE(passes[60].empty() && passes[66].empty());
}

}  // namespace
}  // namespace game::organiser::orders
