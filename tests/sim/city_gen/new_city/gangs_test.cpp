/*
 * Checks how gang objects are made for a new city and tied to it, using small hand-made leaders,
 * starts and worlds. A prototype record, a leader and a start are merged into one gang record;
 * place_gangs does this for several slots and adds the records to the world. The later tests fill
 * the gang slots themselves and run one following routine each: headquarters links, member numbers
 * and names. Those routines find their gangs through w.gang_slots, so the slots have to be filled
 * before they are called.
 */
#include "sim/city_gen/new_city/gangs.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/gangs/breakaway.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

namespace ng = sim::city_gen::new_city::gangs;
using Gang = formats::save::objects::person::Gang;
using namespace populate_fx;
using sim::city_gen::new_city::people::Leader;
using sim::city_gen::new_city::start::GangStart;

// The fields get mostly different small numbers, so a value copied into the wrong field shows. A
// street leader differs only in having work set, which decides the street kind expected below: 41
// with it, 54 without.
Leader leader(std::uint32_t id, bool street) {
  Leader l;
  l.body = 0x5AC5;
  l.hostility = {1, 2, 3, 4};
  l.fear = {5, 6, 7, 8};
  l.civilian.actor.game_id = id;
  l.civilian.actor.tick_counter = 9;
  if (street) l.civilian.work = std::pair{1, 1};
  l.civilian.variant = 2;
  l.face = 3;
  l.face_part = 4;
  l.body_flag = 0x1B;
  l.nickname = 5;
  l.loyalty = 6;
  l.intelligence = 7;
  return l;
}

// The first pair is the headquarters tile and the second its centre; the tests below expect gang
// objects to stand on the centre.
GangStart gang_start(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) {
  GangStart s;
  s.hq = {x, y, cx, cy};
  return s;
}

// Names, cash, weapon stock and grid are deliberately not empty, so the record test can tell that
// they are cleared or replaced and not carried over from the prototype. The three words set the
// length of each slot's stats list.
ng::GangProto gang_proto() {
  ng::GangProto p;
  p.record.base.base = civilian(0x1E, 12);
  p.record.first_name[0] = 'X';
  p.record.shown_name[0] = 'Y';
  p.record.cash = 9;
  p.record.stock_weapon9 = 4;
  p.record.grid_b.w = 8;
  p.record.grid_b.h = 1;
  p.record.grid_b.data = o::GridBytes(std::vector<std::uint8_t>{0xFF});
  p.record.diplomacy_hostility[5] = 3;
  p.words = 3;
  return p;
}

TEST(GangObject, TheRecordFromPrototypeLeaderAndStart) {
  const auto p = gang_proto();
  const auto g = ng::gang_object_with(p, leader(40, false), gang_start(7, 8, -3, 12), 2, 5001, true, 25);
  EXPECT_EQ(g.first_name, formats::save::objects::person::Name14{});
  EXPECT_EQ(g.shown_name, (std::array<std::uint8_t, 20>{}));
  EXPECT_EQ(g.gang_index, 2);
  EXPECT_EQ(g.personality, sim::gangs::breakaway::PERSONALITIES[1]);
  EXPECT_EQ(g.start_clock, 1000u);
  EXPECT_EQ(g.cash, 5001u);
  // Half of the start cash, rounded down: 5001 gives 2500.
  EXPECT_EQ(g.allowance, 2500u);
  EXPECT_EQ(g.stock_weapon9, 0u);
  EXPECT_EQ(g.grid_b.data.bytes(), std::vector<std::uint8_t>{0});
  const auto& a = g.base.base.base.base;
  // The leader has four hostility values and the record eight; they fill the lower half and the
  // upper half is zero.
  EXPECT_EQ(a.hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(a.game_id, 40u);
  EXPECT_EQ(a.base.kind, 30);
  EXPECT_EQ(a.base.pos, (o::Pos{-3, 12, 48, 48}));
  // The spot is a byte, so the centre's x of -3 is held as 256 - 3 = 253, while the position keeps
  // its sign.
  EXPECT_EQ(a.spot_x, 253);
  EXPECT_EQ(a.spot_y, 12);
  EXPECT_EQ(g.base.base.street_kind, 54);
  EXPECT_EQ(g.base.flags, 0x20F02u);
  EXPECT_EQ(g.base.nickname, 5);
  EXPECT_EQ(g.base.loyalty, 6);
  EXPECT_EQ(g.pos_2d0, (o::Pos{-3, 12, 48, 48}));
  EXPECT_EQ(g.pos_2d6, (o::Pos{-3, 12, 48, 48}));
  EXPECT_EQ(ng::gang_object(p, leader(40, true), gang_start(0, 0, 1, 1), 0, 1).base.base.street_kind, 41);
  // The short form names no computer player, and the personality stays the prototype's.
  EXPECT_EQ(ng::gang_object(p, leader(40, true), gang_start(0, 0, 1, 1), 0, 1).personality, p.record.personality);
}

TEST(PlaceGangs, SlotsRoutesBodyBitsAndAttitudes) {
  auto w = city(4, 4);
  // The serial starts at its 16-bit maximum to test the wrap: the first gang's order id is -1, the
  // second's 0, and the serial ends at 1.
  w.order_serial = 0xFFFF;
  w.rng.state = 8;
  // Five slots, three leaders and three starts meet a gang count of 2. The count wins: the slots
  // shrink to two and the third leader and start are not used.
  w.gang_slots.resize(5);
  const std::vector<Leader> leaders{leader(1, true), leader(2, true), leader(3, true)};
  const std::vector<GangStart> starts{gang_start(1, 1, 2, 2), gang_start(6, 1, 7, 2), gang_start(1, 6, 2, 7)};
  const std::vector<std::uint8_t> personalities{0, 8, 16};
  const std::array<bool, 3> computer{false, true, true};
  std::uint32_t tick = 500;
  // The clock is asked once for each gang, in slot order, so the start clocks are 500 and 501.
  const auto ids = ng::place_gangs(w, gang_proto(), leaders, starts, 2, 100, personalities, computer,
                                   [&] { return tick++; });
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_EQ(w.gang_slots.size(), 2u);
  EXPECT_EQ(w.gang_slots[1].gang, ids[1]);
  EXPECT_EQ(w.gang_slots[1].stats_target, sim::world::object::Ref(sim::world::object::To{ids[1]}));
  EXPECT_EQ(w.gang_slots[1].stats, std::vector<std::uint32_t>(3, 0));
  const auto& g0 = *w.obj(ids[0]).data.get_if<rec::Gang>();
  const auto& g1 = *w.obj(ids[1]).data.get_if<rec::Gang>();
  EXPECT_EQ(g0.start_clock, 500u);
  EXPECT_EQ(g1.start_clock, 501u);
  EXPECT_EQ(g1.personality, sim::gangs::breakaway::PERSONALITIES[8]);
  EXPECT_EQ(g0.base.base.base.route->head.order_id, -1);
  EXPECT_EQ(g1.base.base.base.route->head.order_id, 0);
  EXPECT_EQ(g1.base.base.base.route->head.hire_kind, 16);
  EXPECT_EQ(w.order_serial, 1);
  // Offset 1: the 12-byte image grows to 13.
  EXPECT_EQ(g0.base.base.base.base.bits_24.v, (Bytes{5, 3, 2, 1, 5, 9, 9, 9, 9, 9, 0, 9, 13}));
  // Placing gangs draws nothing; the generator must still hold the state set above.
  EXPECT_EQ(w.rng.state, 8u);
  EXPECT_EQ(w.lookup(2), ids[1]);
}

TEST(HqLinks, TheCentreAndTheHeadquartersTile) {
  auto w = city(4, 4);
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = 11;
  w.gang_slots[1].gang = 12;
  tile_link(w, 7, 2);
  // This tile has a link with another controller before the call, so the test shows that an
  // existing link is taken over and not doubled.
  w.tile_links.find_mut(block_of(w, 7, 2), tile_of(7, 2))->controller = sim::world::object::To{3};
  // Three starts are given for two slots; the third must leave no link behind.
  ng::hq_links(w, std::vector<GangStart>{gang_start(1, 1, 2, 2), gang_start(6, 1, 7, 2), gang_start(0, 0, 1, 1)});
  const auto* c = w.tile_links.find(block_of(w, 2, 2), tile_of(2, 2));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->controller.to(), 11u);
  EXPECT_EQ(c->owner.to(), 11u);
  const auto* h = w.tile_links.find(block_of(w, 1, 1), tile_of(1, 1));
  ASSERT_TRUE(h);
  // The headquarters tile gets an owner but no controller, whereas the centre gets both.
  EXPECT_TRUE(h->controller.is_null());
  EXPECT_EQ(h->owner.to(), 11u);
  EXPECT_EQ(w.tile_links.find(block_of(w, 7, 2), tile_of(7, 2))->controller.to(), 12u);
  // Two links for each of the two gangs, the one made beforehand included.
  EXPECT_EQ(w.tile_links.size(), 4u);
  EXPECT_EQ(w.gang_slots[1].tiles.tiles_1dc, (std::vector<sim::world::GangTiles::Tile>{{6, 1}}));
  EXPECT_EQ(w.gang_slots[1].tiles.tiles_1fc, (std::vector<sim::world::GangTiles::Tile>{{7, 2}}));
  EXPECT_EQ(w.gang_slots[1].tiles.tiles_21c, (std::vector<sim::world::GangTiles::Tile>{{6, 1}}));
}

TEST(ApplyMembers, StartNumbers) {
  struct Case {
    std::uint32_t k, size;
  };
  // The sizes fit the larger of 4 and k + 2: 1 and 2 both give 4, and 9 gives 11.
  for (const Case c : {Case{1, 4}, Case{2, 4}, Case{9, 11}}) {
    SCOPED_TRACE(c.k);
    auto w = city(2, 2);
    w.gang_slots.resize(3);
    for (std::size_t i = 0; i < 2; ++i) w.gang_slots[i].gang = w.add_object(Class::Gang, rec::Gang{});
    // The third slot points to a civilian, not a gang; its hostility must stay untouched, as the
    // last check of the loop shows.
    w.gang_slots[2].gang = w.add_object(Class::Civilian, civilian());
    ng::apply_members(w, c.k, 7);
    const auto& g = *w.obj(w.gang_slots[1].gang).data.get_if<rec::Gang>();
    EXPECT_EQ(g.stock_weapon9, c.k);
    EXPECT_EQ(g.size, c.size);
    EXPECT_EQ(g.stock_explosives, 7u);
    // Only the entry at the gang's own index changes, here from 0 to 106 for gang 1.
    EXPECT_EQ(g.base.base.base.base.hostility.v, (std::array<std::uint8_t, 8>{0, 106, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.obj(w.gang_slots[2].gang).data.actor()->hostility[2], 0);
  }
}

TEST(GangNames, FromTheNameSourceUnlessChosenOrMissing) {
  struct Case {
    const char* name;
    bool chosen;
    bool nick_missing;
    std::string first, second;
    std::string want_first, want_second, want_name;
  };
  // The first name holds 14 characters, so the 20-letter one is cut after "n". The names stay
  // UTF-8 while the shown name is Latin-1, where an accented letter takes one byte instead of two.
  const std::vector<Case> cases = {
      {"named", false, false, "Al", "Brown", "Al", "Brown", "A. Brown"},
      {"a long first name runs on and is overwritten", false, false, "Abcdefghijklmnopqrst", "Lee",
       "Abcdefghijklmn", "Lee", "A. Lee"},
      {"a chosen leader keeps his names", true, false, "Al", "Brown", "Zed", "Quist", "Z. Quist"},
      {"a missing nickname keeps the names", false, true, "Al", "Brown", "Zed", "Quist", "Z. Quist"},
      {"accented names are held in Latin-1", false, false, "\xC3\x89mile", "Caf\xC3\xA9", "\xC3\x89mile",
       "Caf\xC3\xA9", "\xC9. Caf\xE9"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city(2, 2);
    Gang g;
    g.base.base = civilian(0x1E, 13);
    auto& bits = g.base.base.base.base.bits_24.v;
    bits[11] = 1;  // female
    bits[12] = 3;  // name group 3
    g.base.base.base.base.face = 4;
    g.base.base.base.base.face_part = 5;
    g.base.nickname = 6;
    // The record starts with names of its own, so a case in which nothing may be written can be
    // told from one in which the source's names were stored.
    const std::string old_first = "Zed", old_second = "Quist";
    std::copy(old_first.begin(), old_first.end(), g.first_name.begin());
    std::copy(old_second.begin(), old_second.end(), g.second_name.begin());
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = w.add_object(Class::Gang, g);
    sim::city_gen::new_city::build::NewGameSettings settings;
    if (k.chosen) settings.leaders[0] = sim::city_gen::new_game::LeaderDetails{"Zed", "Quist", "", 0, 0, 0};
    std::vector<std::string> asked;
    ng::gang_names(w, settings, [&](std::uint8_t kind, std::uint8_t index, std::uint8_t group, bool female)
                                    -> std::optional<std::string> {
      asked.push_back(std::to_string(kind) + ":" + std::to_string(index) + ":" + std::to_string(group) + ":" +
                      std::to_string(female));
      if (kind == 1) return k.first;
      if (kind == 2) return k.second;
      if (k.nick_missing) return std::nullopt;
      return std::string("Nick");
    });
    const auto& r = *w.obj(w.gang_slots[0].gang).data.get_if<rec::Gang>();
    EXPECT_EQ(formats::save::objects::person::name_text(r.first_name), k.want_first);
    EXPECT_EQ(formats::save::objects::person::name_text(r.second_name), k.want_second);
    const std::string name(reinterpret_cast<const char*>(r.shown_name.data()));
    EXPECT_EQ(name.substr(0, std::min<std::size_t>(name.size(), 19)), k.want_name);
    // A chosen leader asks the source for nothing. Otherwise it is asked three times in this
    // order, even when the nickname turns out to be missing. "1:4:3:1" is kind 1 with the face 4
    // as index, name group 3 and female; kinds 2 and 3 use the face part and the nickname.
    if (k.chosen)
      EXPECT_TRUE(asked.empty());
    else
      EXPECT_EQ(asked, (std::vector<std::string>{"1:4:3:1", "2:5:3:1", "3:6:3:1"}));
  }
}

}  // namespace
