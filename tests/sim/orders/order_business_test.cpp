/*
 * Checks the orders a squad carries out at businesses and on residents: extorting, collecting,
 * bribing, intimidating, meeting and exploring. Biz builds one house with an owner and a rival
 * gang, and Witness adds a crime event that the owner saw. The act tests call a single act and
 * read the building flags, the owner's hostility and fear, the money and the speech. The step
 * tests drive an order through its phases, held in the order's flags from bit 10 up, with the
 * countdown and the act time deciding when the act falls. A Person is a working copy, so changes
 * made to one reach the world only when it is stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/block_owner.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_chain.hpp"
#include "sim/orders/explore/order_explore.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/order_chain.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders;
using namespace walk_fx;
namespace ob = business;
namespace city = formats::save::city;
using formats::save::objects::GridBytes;

std::uint16_t flags_of(const Person& p) { return fl::get(*p.head); }
// The phase is a number shifted up by 10, not a set of single bits: phase 3 is 0xC00, which is
// phases 1 and 2 together, so phases must be compared whole.
constexpr std::uint16_t PH1 = 1 << 10, PH2 = 2 << 10, PH3 = 3 << 10, PH4 = 4 << 10;

// The squad of gang slot 1 (the local player's) on the street city; the
// house at (6, 6) (block 9, cell 6) is a business of kind byte 3 with cash
// 100 and a weekly fee of 20, owned by a business owner; gang slot 2 is a
// rival gang object. Police are never near unless a case says so.
struct Biz : Walk {
  // Object ids, filled in by the constructor. The owner is the person in the house; the rival is a
  // gang object, not a person.
  ObjId owner = 0, rival = 0;

  Biz() {
    for (std::uint32_t y = 0; y < 30; ++y)
      for (std::uint32_t x = 0; x < 40; ++x) {
        // Blocks are five tiles a side with a street round the edge, so x or y ending in 0, 4, 5
        // or 9 is street and the nine inner tiles are built on. The map is eight blocks wide,
        // hence (6, 6) is block 1 * 8 + 1 = 9, cell 1 * 5 + 1 = 6.
        const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
        city_fx::tile(w, x, y).base.own_kind = ring ? 0 : 10;
      }
    auto& t = city_fx::tile(w, 6, 6);
    // This comes after the loop, which has just given the tile kind 10.
    t.base.own_kind = 3;
    city::body::Kind3 body;
    body.k3.cash = 100;
    body.k3.protection_fee = 20;
    t.body = body;
    Object o = world_fx::person(Class::Civilian, 6, 6);
    o.data.entity()->kind = 15;
    o.data.actor()->spot_x = 6;
    o.data.actor()->spot_y = 6;
    owner = w.add_object(Class::Civilian, o.data);
    rival = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    w.obj_mut(rival).data.get<Class::Gang>()->gang_index = 2;
    w.gang_slots[2].gang = rival;
    w.tile_links = {};
    // The third field is the person who controls the house; the fourth, empty here, is the gang
    // that holds the business.
    w.tile_links.push_link({9, 6, To{owner}, {}});
    w.player_gang = 1;
    // The speech checks read the sound queue, so sound is on for every test built on this fixture.
    w.sound_switch = 1;
    w.tables.economics.businesses.resize(1);
    // This 10 and the block's protection of 4 are what a new fee is worked out from after a
    // takeover: 4 * 10 / 2 = 20.
    w.tables.economics.businesses[0].t12 = 10;
    w.game.city.blocks.get_mut(9)->protection[1] = 4;
  }
  // A police squad leader inside the house.
  void police_inside() {
    Object o = world_fx::person(Class::Policeman, 6, 6);
    o.data.entity()->kind = 0x12;
    const ObjId id = w.add_object(Class::Policeman, o.data);
    w.tile_people.join(id, 6, 6);
  }
  // The tile must hold a business body, because the result of the lookup is dereferenced without a
  // test.
  city::Kind3& k3() { return *sim::economy::buildings::business_of(city_fx::tile(w, 6, 6).body); }
  std::uint16_t bflags() { return ob::flags(w, 9, 6); }
  // Replaces the whole list of links, so the house has exactly one afterwards. The owner stays in
  // control whoever holds the business, and an empty argument leaves it unheld.
  void hold(std::optional<ObjId> gang) {
    w.tile_links = {};
    w.tile_links.push_link({9, 6, To{owner}, gang ? Ref{To{*gang}} : Ref{}});
  }
  void owner_bytes(std::uint8_t g, std::uint8_t h, std::uint8_t f) {
    w.obj_mut(owner).data.actor()->hostility[g] = h;
    w.obj_mut(owner).data.actor()->fear[g] = f;
  }
  // Sets the one skill that the extort, bribe and intimidate tests weigh against the owner's
  // attitude.
  void skill(ObjId id, std::uint8_t v) { w.obj_mut(id).data.part<person::Hood>()->skills[6] = v; }
  std::uint32_t takings() { return w.obj(LEADER).data.part<person::Type1C>()->takings; }
  void act_time(std::uint8_t type, std::int32_t d) {
    // The table is indexed by order type and grows on demand: type 17 needs 18 entries. Entries
    // that are already there keep their values.
    if (w.tables.crime_types.size() <= type) w.tables.crime_types.resize(type + 1u);
    w.tables.crime_types[type].value1 = d;
  }
  // The squad line and the answer of the last speech.
  std::pair<std::uint32_t, std::uint32_t> last_speech() {
    const auto& s = w.sound_queues.speech.back();
    return {s.phrases & 0xFF, (s.phrases >> 16) & 0xFF};
  }
};

// Two draws of the speech word from the state.
std::pair<std::uint32_t, std::uint32_t> draws(std::uint32_t state) {
  // Works on a generator of its own, so foretelling the numbers does not move the world's speech
  // word. Callers must take the word before the act that speaks.
  sim::core::rng::CrtRng r{state};
  const std::uint32_t d1 = r.next();
  return {d1, r.next()};
}

// Attitude is 128 plus half of hostility less fear, rounded down: fear 1 gives 128 - 1 = 127 and
// fear 255 gives 128 - 128 = 0, where rounding toward zero would give 128 and 1.
TEST(OrderBusinessHelpers, AttitudeFlagsAndNotes) {
  Biz f;
  for (auto [h, fe, a] : {std::tuple{0, 0, 128}, {255, 0, 255}, {0, 255, 0}, {0, 1, 127}}) {
    f.owner_bytes(1, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(fe));
    EXPECT_EQ(ob::attitude(f.w, f.owner, 1), a) << h << " " << fe;
  }
  // Slot 8 and an object without an actor part both fall back to the neutral 128.
  EXPECT_EQ(ob::attitude(f.w, f.owner, 8), 128);
  EXPECT_EQ(ob::attitude(f.w, f.rival, 1), 128);  // no actor part
  ob::set_flags(f.w, 9, 6, 0xFFFF);
  // A building keeps eleven flag bits; the higher ones are dropped on writing.
  EXPECT_EQ(f.bflags(), 0x7FF);
  ob::set_known(f.w, 9, 6, 1, 9);
  // A note of 9 is stored as 4, the highest the note goes.
  EXPECT_EQ(ob::known(f.w, 9, 6, 1), 4);
  f.hold(f.rival);
  EXPECT_TRUE(sim::map::block_owner::owned_by(f.w, 9, 6, 2));
  EXPECT_FALSE(sim::map::block_owner::owned_by(f.w, 9, 6, 1));
}

TEST(ExtortAct, OwnerAttitudeRivalStrengthAndControl) {
  struct Case {
    const char* name;
    std::uint8_t skill;
    bool rival_holds;
    // Any value but 0 puts exactly one set bit in the grid; the number itself is not used.
    std::int32_t our_strength;  // set bits of the squad's gang grid
    std::uint32_t controller;   // 0: the owner; else the owner is a gangster of that slot
    bool dead;
    std::uint8_t result;
    std::uint16_t flags;
    bool reported;
    bool ours;  // the squad's gang holds the business after
  };
  // Owner attitude toward slot 1 is 120, toward slot 2 140: them = 120 + 20 = 140.
  const Case cases[] = {
      {"attitude equal to the power refuses", 12, false, 0, 0, false, 0, 0x004, true, false},
      {"power above the attitude takes over", 13, false, 0, 0, false, 1, 0x000, false, true},
      {"them equal to us stays with the rival", 13, true, 0, 0, false, 0, 0x004, true, false},
      {"us above them, then the owner", 13, true, 1, 0, false, 1, 0x000, false, true},
      {"a dead owner is left alone", 13, false, 0, 0, true, 0, 0x000, false, false},
      {"controlled by the squad's own gang", 13, false, 0, 1, false, 0, 0x000, false, false},
      {"controlled by another gang", 13, false, 0, 2, false, 0, 0x004, true, false},
  };
  for (const auto& c : cases) {
    Biz f;
    // Fear 16 gives 128 - 8 = 120 toward the squad's gang, and hostility 24 gives 128 + 12 = 140
    // toward the rival. Leader skill 12 only equals the 120 and is refused, while 13 gets past it.
    f.owner_bytes(1, 0, 16);
    f.owner_bytes(2, 24, 0);
    f.skill(LEADER, c.skill);
    // The arrears of 5 show that a takeover collects them together with the first fee.
    f.k3().fee_arrears = 5;
    if (c.rival_holds) f.hold(f.rival);
    if (c.our_strength) {
      std::vector<std::uint8_t> bits{0x80};
      f.w.obj_mut(GANG).data.get<Class::Gang>()->grid_b = {8, 1, GridBytes(bits)};
    }
    if (c.dead) f.w.obj_mut(f.owner).data.actor()->bits_24b = 1;
    if (c.controller) {
      f.w.obj_mut(f.owner).data.entity()->kind = 28;
      f.w.obj_mut(f.owner).cls = Class::Gangster;
    }
    Person p = f.leader(18, fl::PLANNED | PH3, Pos::at(6, 6, 48, 48));
    if (c.controller) {
      // The owner's gang slot decides who controls.
      Object o = world_fx::person(Class::Gangster, 6, 6);
      o.data.entity()->kind = 28;
      // The low bits of a hood's flags hold his gang slot, so this makes him a man of gang 1 or 2.
      o.data.part<person::HoodBase>()->flags = c.controller;
      const ObjId gangster = f.w.add_object(Class::Gangster, o.data);
      // The list is replaced so that the gangster is the house's only controller and the first
      // owner no longer has a part in it.
      f.w.tile_links = {};
      f.w.tile_links.push_link({9, 6, To{gangster}, {}});
    }
    const auto logs = f.w.logs;
    // Result and flag are separate: a refusal returns 0 and marks 0x004, while a dead owner or one
    // of the squad's own men also returns 0 but leaves the flags and the log alone.
    EXPECT_EQ(ob::extort_act(p, f.w, f.run, 6, 6), c.result) << c.name;
    EXPECT_EQ(f.bflags(), c.flags) << c.name;
    EXPECT_EQ(f.w.logs != logs, c.reported) << c.name;
    const auto* link = f.w.tile_links.find(9, 6);
    EXPECT_EQ(link && link->owner.to() == std::optional<ObjId>{GANG}, c.ours) << c.name;
    const auto* a = f.w.obj(f.owner).data.actor();
    if (c.ours) {
      EXPECT_EQ(f.k3().protection_fee, 4 * 10 / 2) << c.name;
      // The new fee of 20 and the arrears of 5 leave the till at once, 100 to 75, and the same 25
      // turns up in the leader's takings.
      EXPECT_EQ(f.k3().cash, 100u - 20 - 5) << c.name;
      EXPECT_EQ(f.takings(), 25u) << c.name;
      EXPECT_EQ(a->hostility[1], 0) << c.name;
      EXPECT_EQ(a->fear[1], 32) << c.name;
    } else {
      EXPECT_EQ(f.k3().cash, 100u) << c.name;
      EXPECT_EQ(a->fear[1], 16) << c.name;
    }
    // The local squad's note of a refusal.
    EXPECT_EQ(ob::known(f.w, 9, 6, 1), c.flags != 0 && c.controller == 0 ? 1 : 0) << c.name;
  }
}

TEST(CollectAct, FeesArrearsAndRefusals) {
  struct Case {
    const char* name;
    std::int32_t cash, fee, arrears;
    std::uint8_t hostility;
    std::uint16_t before;
    std::uint16_t flags;
    std::uint32_t takings;
    std::int32_t cash_after, arrears_after;
    // Tells which set of answers is expected, not whether money moved: an outright refusal and a
    // business already paid both count as paid here.
    bool paid;  // the answer is "paid"
  };
  // Flag 0x001 means paid and 0x008 not paid. With cash 10 and fee 20 nothing is taken and the
  // whole fee becomes arrears. With cash 25, fee 20 and arrears 10 the till falls to 5, the leader
  // gets 19 and the arrears stand, but the visit still counts as paid.
  const Case cases[] = {
      {"fee paid", 100, 20, 0, 0, 0, 0x001, 20, 80, 0, true},
      {"cash below the fee", 10, 20, 0, 0, 0, 0x008, 0, 10, 20, false},
      {"fee paid, arrears not: fee - 1", 25, 20, 10, 0, 0, 0x001, 19, 5, 10, true},
      {"no fee, unpaid arrears", 0, 0, 5, 0, 0, 0x008, 0, 0, 5, false},
      {"too hostile refuses outright", 100, 20, 0, 104, 0, 0x008, 0, 100, 0, true},
      {"already paid is passed over", 100, 20, 0, 0, 0x001, 0x001, 0, 100, 0, true},
  };
  for (const auto& c : cases) {
    Biz f;
    f.hold(GANG);
    f.k3().cash = static_cast<std::uint32_t>(c.cash);
    f.k3().protection_fee = static_cast<std::uint16_t>(c.fee);
    f.k3().fee_arrears = static_cast<std::uint16_t>(c.arrears);
    f.owner_bytes(1, c.hostility, 0);
    ob::set_flags(f.w, 9, 6, c.before);
    Person p = f.leader(7, PH3, Pos::at(6, 6, 48, 48));
    const auto word = f.w.crt_word;
    ob::collect_act(p, f.w, f.run, p.head->pos_14);
    EXPECT_EQ(f.bflags(), c.flags) << c.name;
    EXPECT_EQ(f.takings(), c.takings) << c.name;
    EXPECT_EQ(static_cast<std::int32_t>(f.k3().cash), c.cash_after) << c.name;
    EXPECT_EQ(f.k3().fee_arrears, c.arrears_after) << c.name;
    // An outright refusal makes the owner angrier, 104 + 16 = 120; in the other cases his
    // hostility stays as it was.
    EXPECT_EQ(f.w.obj(f.owner).data.actor()->hostility[1], c.hostility == 104 ? 120 : c.hostility) << c.name;
    EXPECT_EQ(ob::known(f.w, 9, 6, 1), (c.flags & 0x008) != 0 ? 1 : 0) << c.name;
    // The local squad speaks: its line by the second draw, the answer by the first.
    const auto [d1, d2] = draws(word);
    ASSERT_EQ(f.w.sound_queues.speech.size(), 1u) << c.name;
    // An outright refusal does not count against "every business paid".
    EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{16 + d2 % 3, c.paid ? 52 + d1 % 4 : 56 + d1 % 3}))
        << c.name;
  }
  // A block beyond the map: nothing said, nothing drawn.
  Biz f;
  Person p = f.leader(7, PH3, Pos::at(6, 6, 48, 48));
  const auto word = f.w.crt_word;
  // Tile 45 lies past the map's 40 columns, so the act has to turn back before it draws or speaks.
  ob::collect_act(p, f.w, f.run, {45, 6, 48, 48});
  EXPECT_EQ(f.w.crt_word, word);
  EXPECT_TRUE(f.w.sound_queues.speech.empty());
}

TEST(CollectAct, HolderThatIsNoGangIsCountedAndSkipped) {
  Biz f;
  // The holder is set to a person instead of a gang. The act counts the event under its note and
  // leaves flags and cash alone.
  f.hold(f.owner);
  Person p = f.leader(7, PH3, Pos::at(6, 6, 48, 48));
  const auto before = f.run.stubs->count(ob::NOTE_NOT_A_GANG);
  ob::collect_act(p, f.w, f.run, p.head->pos_14);
  EXPECT_EQ(f.run.stubs->count(ob::NOTE_NOT_A_GANG), before + 1);
  EXPECT_EQ(f.bflags(), 0);
  EXPECT_EQ(f.k3().cash, 100u);
}

// The act falls on the call where countdown and act time are equal, and the countdown drops after
// it, 3 to 2. At 0 the countdown is set back to the act time and the order returns to phase 0 to
// pick again. With act time 0 both happen in one call.
TEST(BusinessStep, ActsOnlyWhenTheCountdownEqualsTheActTime) {
  struct Case {
    std::uint8_t kind;
    std::int32_t d;
    std::int16_t f_08;
    bool acts;
    std::int16_t f_08_after;
    std::uint16_t phase_after;
  };
  for (const auto& c : {Case{7, 3, 3, true, 2, 3}, Case{7, 3, 0, false, 3, 0}, Case{7, 0, 0, true, 0, 0},
                        Case{18, 3, 3, true, 2, 3}}) {
    Biz f;
    f.hold(GANG);
    f.act_time(c.kind, c.d);
    f.skill(LEADER, 200);
    // The countdown has to be set by hand afterwards, since the order starts in phase 3 without
    // having passed the entry.
    Person p = f.leader(c.kind, PH3, Pos::at(6, 6, 48, 48));
    p.head->countdown = c.f_08;
    ob::step(p, f.w, f.run, c.kind);
    EXPECT_EQ(f.w.sound_queues.speech.size(), c.acts ? 1u : 0u) << int(c.kind) << " " << c.f_08;
    EXPECT_EQ(p.head->countdown, c.f_08_after) << int(c.kind) << " " << c.f_08;
    EXPECT_EQ(fl::phase_of(flags_of(p)), c.phase_after) << int(c.kind) << " " << c.f_08;
    if (c.acts && c.kind == 7) {
      EXPECT_EQ(f.bflags(), 0x001);
    }
  }
}

TEST(BusinessStep, ArrivalByKind) {
  // Collect: an unreachable building ((5, 5) is a street corner) marks its
  // block and picks again.
  {
    Biz f;
    Person p = f.leader(7, PH1, Pos::at(5, 5, 48, 48));
    // One bit for each block, eight to a row and highest bit first: block (1, 1) is bit 8 + 1 = 9,
    // which is byte 1, mask 0x80 >> 1 = 0x40.
    p.head->grid_28 = {8, 6, GridBytes(std::vector<std::uint8_t>(6, 0))};
    ob::step(p, f.w, f.run, 7);
    EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
    EXPECT_EQ(p.head->grid_28.data.bytes()[1], 0x40);  // cell (1, 1)
  }
  // Extort: rivals at the door give the building flag 0x004, and the squad picks again.
  {
    Biz f;
    Person p = f.leader(18, PH1, Pos::at(6, 6, 48, 48));
    // A rival at the door who knows the squad.
    Object r = world_fx::person(Class::Gangster, 6, 6);
    r.data.entity()->kind = 28;
    // Gang slot 2 in the low bits; bit 8 + slot says that the gang of that slot knows him, here
    // slot 1.
    r.data.part<person::HoodBase>()->flags = 2 | 1u << (8 + 1);
    const ObjId rv = f.w.add_object(Class::Gangster, r.data);
    f.w.tile_people.join(rv, 6, 6);
    f.w.obj_mut(GANG).data.get<Class::Gang>()->stance[2] = 2;
    // Bit 8 + 2: the rival's gang knows the leader as well.
    p.hood_flags |= 1u << 10;
    ob::step(p, f.w, f.run, 18);
    EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
    EXPECT_EQ(f.bflags(), 0x004);
    // With Wait the squad waits at the door instead of going in.
    Person q = f.leader(18, fl::WAIT | PH1, Pos::at(6, 6, 48, 48));
    // The rival must be gone before this step, or the squad would be turned away at the door
    // again. What remains is the Wait flag, which changes the order to type 30.
    f.w.tile_people.leave(rv);
    ob::step(q, f.w, f.run, 18);
    EXPECT_EQ(q.head->order_type, 30);
  }
}

// Entering takes phase 1 to 2 for both kinds. On the next call collect goes to phase 3 and says
// nothing yet, while extort acts at once, speaks and is back in phase 0.
TEST(BusinessStep, EnteringCollectStopsExtortActsInTheSameCall) {
  for (std::uint8_t kind : {std::uint8_t{7}, std::uint8_t{18}}) {
    Biz f;
    f.hold(GANG);
    f.skill(LEADER, 200);
    Person p = f.leader(kind, PH1, Pos::at(6, 6, 48, 48));
    ob::step(p, f.w, f.run, kind);  // enterable, no rivals: in
    EXPECT_EQ(fl::phase_of(flags_of(p)), 2) << int(kind);
    // Dropping the goals stands in for the squad having finished the walk inside.
    p.goals.clear();
    ob::step(p, f.w, f.run, kind);
    ASSERT_TRUE(p.head);
    EXPECT_EQ(fl::phase_of(flags_of(p)), kind == 7 ? 3 : 0) << int(kind);
    EXPECT_EQ(f.w.sound_queues.speech.size(), kind == 7 ? 0u : 1u) << int(kind);
  }
}

TEST(BusinessStep, NothingLeftEndsTheOrder) {
  Biz f;
  Person p = f.leader(7, 0, Pos::at(6, 6, 48, 48));  // an empty area: pick_tile answers his own place
  ob::step(p, f.w, f.run, 7);
  // The end takes two calls: the first finds nothing and moves to phase 4, the second adds the
  // done flag.
  EXPECT_EQ(flags_of(p), PH4);
  ob::step(p, f.w, f.run, 7);
  EXPECT_EQ(flags_of(p), PH4 | fl::DONE);
}

// A bribe works when skill plus intelligence exceeds the attitude; equality is a refusal. An owner
// of kind 15, 24 or 35 also loses 51 hostility, 255 to 204, and gains 23 fear. Kind 20 is bought
// but keeps both bytes.
TEST(BribeAct, ThresholdMoneyMarksAndBytes) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::uint8_t fear;
    bool gang_link;
    bool accepts;
    std::uint8_t fear_after;
  };
  // Attitude 128 + (255 - fear) / 2 ... set per case from hostility 255.
  const Case cases[] = {
      {"refused at attitude = skill + intelligence", 15, 0, true, false, 0},
      {"accepted, fear 231 to 254", 15, 231, true, true, 254},
      {"accepted, fear 232 to 255", 24, 232, true, true, 255},
      {"accepted without a gang object", 35, 231, false, true, 254},
      {"another kind: bought but bytes kept", 20, 231, true, true, 231},
  };
  for (const auto& c : cases) {
    Biz f;
    f.w.obj_mut(f.owner).data.entity()->kind = c.kind;
    f.owner_bytes(1, 255, c.fear);
    // Attitude: 128 + floor((255 - fear) / 2); skill + intelligence = 255 for the refusal.
    const std::int32_t a = ob::attitude(f.w, f.owner, 1);
    // With fear 0 the attitude is 255, so skill 200 and intelligence 55 add up to exactly that and
    // fail. With fear 231 it is 128 + 12 = 140, and the same 255 is enough.
    f.skill(LEADER, static_cast<std::uint8_t>(c.accepts ? 200 : a - 55));
    f.w.obj_mut(LEADER).data.part<person::HoodBase>()->intelligence = 55;
    // Cuts the leader's link to his gang object. The bribe then still succeeds, but no gang pays
    // for it.
    if (!c.gang_link) std::erase_if(f.w.obj_mut(LEADER).links, [](const Link& l) { return l.field == "+0x74"; });
    auto& gang = *f.w.obj_mut(GANG).data.get<Class::Gang>();
    gang.cash = 10;
    Person p = f.leader(17, PH3, Pos::at(6, 6, 48, 48));
    p.head->value = 30;
    EXPECT_EQ(ob::bribe_act(p, f.w, f.run, f.owner), c.accepts) << c.name;
    const auto* act = f.w.obj(f.owner).data.actor();
    // The gang has 10 and pays 30. The amount is unsigned, so the expected cash is 10 - 30 wrapped
    // round to 4294967276; f_500 rises by the same 30.
    EXPECT_EQ(gang.cash, c.accepts && c.gang_link ? static_cast<std::uint32_t>(10 - 30) : 10u) << c.name;
    EXPECT_EQ(gang.f_500, c.accepts && c.gang_link ? 30u : 0u) << c.name;
    // Bit 0x02 marks the man as bought and is set for every kind that accepts.
    EXPECT_EQ(act->bits_24.v[7] & 0x02, c.accepts ? 0x02 : 0) << c.name;
    EXPECT_EQ(act->fear[1], c.accepts ? c.fear_after : c.fear) << c.name;
    EXPECT_EQ(act->hostility[1], c.accepts && c.kind != 20 ? 204 : 255) << c.name;
  }
}

// A police event that the owner, made a witness, saw; its perpetrator is
// the leader (slot 1) or a gangster of slot `perp`.
struct Witness : Biz {
  ObjId event = 0;
  explicit Witness(std::uint32_t perp) {
    w.obj_mut(owner).data.entity()->kind = 16;
    event = w.add_object(Class::CrimeEvent, world_fx::blank(Class::CrimeEvent));
    const ObjId police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
    w.lists.police = police;
    w.obj_mut(police).children.push_back({"events", {event}});
    w.obj_mut(event).links.push_back(world_fx::link("+0x1C", To{owner}));
    // The perpetrator is object 3, a member of the squad. Overwriting the slot in his flags with
    // perp makes him one of the squad's gang or of another.
    w.obj_mut(event).links.push_back(world_fx::link("+0x10", To{3}));
    w.obj_mut(3).data.part<person::HoodBase>()->flags = perp;
    w.obj_mut(event).data.get<Class::CrimeEvent>()->evidence = 9;
    sim::people::order_chain::set_flags64(w, owner, sim::people::order_chain::WITNESS_BIT);
  }
  bool witness() {
    return (sim::people::order_chain::flags64(w, owner) & sim::people::order_chain::WITNESS_BIT) != 0;
  }
};

// The bribe succeeds in both cases, but the witness drops out only if the perpetrator belongs to
// the briber's gang. The event then loses one piece of evidence, 9 to 8, and his witness bit is
// cleared.
TEST(BribeAct, WitnessLeavesAnEventOfTheGangOnly) {
  for (std::uint32_t perp : {1u, 2u}) {
    Witness f(perp);
    f.skill(LEADER, 200);
    Person p = f.leader(17, PH3, Pos::at(6, 6, 48, 48));
    EXPECT_EQ(sim::people::order_chain::witness_event(f.w, f.owner), std::optional<ObjId>{f.event});
    EXPECT_TRUE(ob::bribe_act(p, f.w, f.run, f.owner));
    const bool off = perp == 1;
    EXPECT_EQ(f.witness(), !off) << perp;
    EXPECT_EQ(f.w.obj(f.event).data.get<Class::CrimeEvent>()->evidence, off ? 8u : 9u) << perp;
    EXPECT_EQ(f.w.obj(f.owner).data.actor()->fear[1], 0) << perp;  // a witness keeps his bytes
  }
}

TEST(IntimidateAct, ThresholdAndEffectsByKind) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    // -1 is the smallest margin that works, 0 the first that fails.
    std::int32_t d_minus;  // attitude - D - 120: below 0 works
    std::optional<std::uint8_t> holder_slot;
    bool worked;
    std::uint16_t flags;
    std::uint8_t note;
    bool taken;
  };
  const Case cases[] = {
      {"owner at an unheld business", 15, -1, std::nullopt, true, 0x010, 0, true},
      {"owner at a rival's business", 15, -1, 2, true, 0x004, 2, false},
      {"attitude = D + 120 fails", 15, 0, std::nullopt, false, 0x004, 2, false},
      {"a resident", 24, -1, std::nullopt, true, 0, 0, false},
      {"a witness without the witness bit", 16, -1, std::nullopt, true, 0, 0, false},
      {"another kind", 20, -1, std::nullopt, false, 0x004, 0, false},
  };
  for (const auto& c : cases) {
    Biz f;
    f.w.obj_mut(f.owner).data.entity()->kind = c.kind;
    f.owner_bytes(1, 100, 0);  // attitude 178
    // D: the leader's skill plus his members'.
    f.skill(1, 10);
    // Skill is 48 - d_minus. For -1 it is 49, so D is 49 + 10 = 59 and 59 + 120 = 179 beats the
    // attitude of 178; for 0 it is 48 and 178 only equals it.
    f.skill(LEADER, static_cast<std::uint8_t>(178 - 120 - 10 - c.d_minus));
    if (c.holder_slot) f.hold(f.rival);
    Person p = f.leader(19, fl::PLANNED | PH3, Pos::at(6, 6, 48, 48));
    const auto logs = f.w.logs;
    EXPECT_EQ(ob::intimidate_act(p, f.w, f.run, f.owner), c.worked) << c.name;
    // 0x010 marks a business taken over. 0x004 stands after a failure, but also where the owner
    // gave in and a rival gang holds the house.
    EXPECT_EQ(f.bflags(), c.flags) << c.name;
    EXPECT_EQ(ob::known(f.w, 9, 6, 1), c.note) << c.name;
    // The log changes only when the threat was too weak. The unsuitable kind 20 fails without an
    // entry.
    EXPECT_EQ(f.w.logs != logs, c.d_minus >= 0) << c.name;
    const auto* link = f.w.tile_links.find(9, 6);
    EXPECT_EQ(link->owner.to() == std::optional<ObjId>{GANG}, c.taken) << c.name;
    const auto* a = f.w.obj(f.owner).data.actor();
    // A takeover adds 32 fear and takes 32 hostility, 100 to 68. Others who give in gain 10 fear
    // and keep their hostility, while an owner whose business a rival holds changes in neither.
    const std::uint8_t fear = c.taken ? 32 : c.worked && c.kind != 15 ? 10 : 0;
    EXPECT_EQ(a->fear[1], fear) << c.name;
    EXPECT_EQ(a->hostility[1], c.taken ? 68 : 100) << c.name;
  }
  // A dead target or one busy with himself is not acted on.
  Biz f;
  Person p = f.leader(19, PH3, Pos::at(6, 6, 48, 48));
  f.w.obj_mut(f.owner).data.actor()->bits_24b = 2;
  EXPECT_FALSE(ob::intimidate_act(p, f.w, f.run, f.owner));
  EXPECT_EQ(f.bflags(), 0);
}

// Slot 2 here is another gang's crime, and the witness leaves it all the same: unlike a bribe, a
// threat works whoever the perpetrator was.
TEST(IntimidateAct, WitnessLeavesHisEvent) {
  Witness f(2);
  f.skill(LEADER, 200);
  Person p = f.leader(19, PH3, Pos::at(6, 6, 48, 48));
  EXPECT_TRUE(ob::intimidate_act(p, f.w, f.run, f.owner));
  EXPECT_FALSE(f.witness());
  EXPECT_EQ(f.w.obj(f.event).data.get<Class::CrimeEvent>()->evidence, 8u);
}

TEST(ActSpeech, DrawsOnlyForTheLocalSquad) {
  for (bool accepted : {false, true}) {
    Biz f;
    Person p = f.leader(17, PH3, Pos::at(6, 6, 48, 48));
    const auto word = f.w.crt_word;
    ob::bribe_speech(f.w, p, true, true, f.owner, accepted);
    const auto [d1, d2] = draws(word);
    (void)d2;
    // A refused bribe has one fixed answer, 65, so nothing is drawn; an accepted one picks from 49
    // to 51 by the first draw.
    EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{13, accepted ? 49 + d1 % 3 : 65}));
    EXPECT_EQ(f.w.crt_word == word, !accepted);
    const auto w2 = f.w.crt_word;
    ob::intimidate_speech(f.w, p, true, true, f.owner, accepted);
    const auto [e1, e2] = draws(w2);
    // Intimidation draws either way: the second number picks the squad's line from 29 to 31, the
    // first the answer out of four starting at 52 or 70.
    EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{29 + e2 % 3, (accepted ? 52 : 70) + e1 % 4}));
    const auto w3 = f.w.crt_word;
    // With the first of the two switches off the speech word must stay where it was, whatever the
    // outcome.
    ob::intimidate_speech(f.w, p, false, true, f.owner, accepted);
    EXPECT_EQ(f.w.crt_word, w3);
  }
}

// Follows a single bribe order through its five calls. Each call advances at most one phase, and
// the act at countdown 2 does not end the order; that waits for a later call that finds the
// countdown at 0.
TEST(BribeStep, WalkApproachActAndCountdown) {
  Biz f;
  f.act_time(17, 2);
  f.skill(LEADER, 200);
  // This link on the leader names the person the order is aimed at; without it the order has no
  // target.
  f.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{f.owner}));
  Person p = f.leader(17, fl::PLANNED, Pos::at(0, 0, 48, 48));
  p.head->countdown = 2;
  ob::bribe_step(p, f.w, f.run);  // to the street spot of the owner's house
  EXPECT_EQ(path_fx::runs(p).front(), "walk 6,5 0 0");
  EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{6, 6, 48, 48}));
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH1);
  EXPECT_TRUE(squad_follows(f.w, p));
  // The step from phase 1 to 2 is tested with the squad standing together, so the members are
  // moved up here instead of walking.
  f.squad_together();  // the squad caught up
  ob::bribe_step(p, f.w, f.run);  // the way is clear: ten members turn, the alarm
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH2);
  ob::bribe_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH3);
  ob::bribe_step(p, f.w, f.run);  // the act at countdown 2, then the countdown
  EXPECT_EQ(f.w.obj(f.owner).data.actor()->bits_24.v[7] & 0x02, 0x02);
  EXPECT_EQ(p.head->countdown, 1);
  // Skips the remaining wait, so the next call ends the order.
  p.head->countdown = 0;
  ob::bribe_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH4 | fl::DONE);
}

// Both ways of failing write to the log and finish the order, but the phase tells them apart:
// police at the door stop it in phase 1, while a refusal in phase 3 carries it on to 4.
TEST(BribeStep, PoliceOrARefusalFailTheOrder) {
  for (bool police : {true, false}) {
    Biz f;
    if (police) f.police_inside();
    f.act_time(17, 0);
    f.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{f.owner}));
    Person p = f.leader(17, fl::PLANNED | (police ? PH1 : PH3), Pos::at(6, 6, 48, 48));
    const auto logs = f.w.logs;
    ob::bribe_step(p, f.w, f.run);
    EXPECT_NE(f.w.logs, logs) << police;
    EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE | (police ? PH1 : PH4)) << police;
  }
}

// The order ends on the call that finds the countdown at 0: the acting
// call itself when the act time is 0.
TEST(IntimidateStep, TargetedActsOnceThenEnds) {
  struct Case {
    std::int32_t time;
    std::int16_t f_08;
    bool acts;
    int calls;
  };
  // Act time 2 with countdown 2 takes three calls: act and drop to 1, drop to 0, end. Starting at
  // 1 the moment to act has passed, so the order ends after two calls without acting.
  for (const auto& c : {Case{2, 2, true, 3}, Case{0, 0, true, 1}, Case{2, 1, false, 2}}) {
    Biz f;
    f.act_time(19, c.time);
    f.skill(LEADER, 200);
    f.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{f.owner}));
    Person p = f.leader(19, PH3, Pos::at(6, 6, 48, 48));
    p.head->countdown = c.f_08;
    int calls = 0;
    // The limit of five calls turns an order that never finishes into a failed check instead of an
    // endless loop.
    for (; calls < 5 && !(flags_of(p) & fl::DONE); ++calls) ob::intimidate_step(p, f.w, f.run);
    EXPECT_EQ(calls, c.calls) << c.time << " " << c.f_08;
    EXPECT_EQ(flags_of(p), PH4 | fl::DONE) << c.time << " " << c.f_08;
    EXPECT_EQ(f.bflags(), c.acts ? 0x010 : 0) << c.time << " " << c.f_08;
  }
}

// Without a target the act falls on the call that finds the countdown at 0, not where it equals
// the act time as with a target. The countdown is then set back to 2 and the phase to 0, so that
// the next house can be picked.
TEST(IntimidateStep, WithoutTargetActsAfterTheCountdownAndGoesRound) {
  Biz f;
  f.act_time(19, 2);
  f.skill(LEADER, 200);
  Person p = f.leader(19, PH3, Pos::at(6, 6, 48, 48));
  p.head->countdown = 1;
  ob::intimidate_step(p, f.w, f.run);
  EXPECT_EQ(p.head->countdown, 0);
  EXPECT_EQ(f.bflags(), 0);
  ob::intimidate_step(p, f.w, f.run);  // the controller (the owner) is intimidated
  EXPECT_EQ(f.bflags(), 0x010);
  EXPECT_EQ(p.head->countdown, 2);
  EXPECT_EQ(flags_of(p), 0);
  // Nothing left to pick: phase 3 and done in one write.
  ob::intimidate_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), PH3 | fl::DONE);
}

// With a target, police at the door would end the order. Here the building gets flag 0x002 and the
// order returns to phase 0, keeping its Wait flag.
TEST(IntimidateStep, BlockedApproachWithoutTargetMarksTheTileAndPicksAgain) {
  Biz f;
  f.police_inside();
  Person p = f.leader(19, fl::WAIT | PH1, Pos::at(6, 6, 48, 48));
  p.pos = {6, 6, 48, 48};
  ob::intimidate_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), fl::WAIT);
  EXPECT_EQ(f.bflags(), 0x002);
}

}  // namespace

namespace {

using namespace sim::orders;
using namespace walk_fx;
namespace ob = business;

// A bribe aimed at a resident does not go to his house: the first step calls him to a meeting and
// records it in a marker. Until he stands waiting at the spot the later steps only add short
// waits; then the bribe runs and the order ends.
TEST(Meeting, FromTheSummonsToTheBribeAtTheSpot) {
  Witness f(1);
  f.skill(LEADER, 200);
  f.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{f.owner}));
  Person p = f.leader(17, 0, Pos::at(0, 0, 48, 48));
  ob::bribe_step(p, f.w, f.run);  // phase 0 with a resident: the meeting is set up
  EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
  ASSERT_EQ(f.run.markers->markers.size(), 1u);
  const auto& mk = f.run.markers->markers[0];
  EXPECT_EQ(mk.people, std::vector<ObjId>{f.owner});
  EXPECT_EQ(f.run.markers->person_marker.at(LEADER), 0u);
  // The resident walks to a spot and waits 12000 for the leader; the leader
  // and each member walk to a spot and back.
  Person o = f.load(f.owner);
  ASSERT_EQ(path_fx::runs(o).size(), 2u);
  EXPECT_TRUE(path_fx::runs(o)[0].starts_with("walk ")) << path_fx::runs(o)[0];
  EXPECT_EQ(o.goals.back().kind(), goals::kind::WATCH);
  EXPECT_EQ(o.goals.back().u16(8), 12000);
  // The person waited for is stored as his id plus one.
  EXPECT_EQ(o.goals.back().u32(12), LEADER + 1);
  // To a spot and back: the way back planned first, so the walks end at home.
  for (ObjId id : {LEADER, 1u, 2u, 3u}) {
    const Person q = id == LEADER ? p : f.load(id);
    const sim::world::Pos home = sim::world::Pos::from_saved(q.pos);
    ASSERT_FALSE(q.goals.empty()) << id;
    EXPECT_EQ(path_fx::runs(q).front(), base::cat("walk ", home.x, ",", home.y, " 0 0")) << id;
    // The walk that ends at home proves little by itself, so at least one goal has to lead to some
    // other tile.
    EXPECT_TRUE(std::any_of(q.goals.begin(), q.goals.end(),
                            [&](const auto& g) { return !sim::people::goals::list::target(g).same_tile(home); }))
        << id;
  }
  // He has not arrived: nothing but another wait of 166.
  p.goals.clear();
  // The goals were cleared so that the single wait found afterwards must come from this call.
  order_chain::meet_step(p, f.w, f.run, f.owner, false);
  EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front().u16(8), 166);
  EXPECT_TRUE(f.witness());
  // He waits at the spot: the bribe, and the witness leaves his event.
  o.goals.assign(1, o.goals.back());
  f.store(o);
  order_chain::meet_step(p, f.w, f.run, f.owner, false);
  EXPECT_EQ(flags_of(p), PH4 | fl::DONE);
  EXPECT_FALSE(f.witness());
}

// A person belongs to one meeting at a time: the second summons closes marker 0 and moves the
// owner to marker 1, so the first squad's next step fails with one line of speech and its order is
// gone.
TEST(Meeting, ASecondSummonsEndsTheFirstAndAMissingMarkerIsCounted) {
  Witness f(1);
  Person p = f.leader(19, 0, Pos::at(0, 0, 48, 48));
  order_chain::meet_start(p, f.w, f.run, f.owner);
  Person q = f.load(1);
  q.head.emplace();
  order_chain::meet_start(q, f.w, f.run, f.owner);
  EXPECT_TRUE(f.run.markers->markers[0].closed);
  EXPECT_EQ(f.run.markers->person_marker.at(f.owner), 1u);
  // Emptied so that the count below covers the failing step alone.
  f.w.sound_queues.speech.clear();
  order_chain::meet_step(p, f.w, f.run, f.owner, true);  // fails: the order ends
  EXPECT_FALSE(p.head && p.head->order_type == 19);
  EXPECT_EQ(f.w.sound_queues.speech.size(), 1u);
  Person r = f.load(2);
  // Member 2 has an order but never called a meeting, which is how the step comes to find no
  // marker for him.
  r.head.emplace();
  const auto before = f.run.stubs->count(order_chain::NOTE_MEET_NO_MARKER);
  order_chain::meet_step(r, f.w, f.run, f.owner, true);
  EXPECT_EQ(f.run.stubs->count(order_chain::NOTE_MEET_NO_MARKER), before + 1);
}

}  // namespace

namespace {

using namespace sim::orders;
using namespace walk_fx;
namespace ob = business;
namespace city = formats::save::city;

// Which gangs know a hood is kept in two places. Slot 1 or 2 sets bit 8 + slot in the flags of
// records 0x1C and 0x1E, while 0x1D is passed over. Slot 5 goes to the wide table and bit 13 stays
// clear, so readers should go through hood_known_mask, which covers both.
TEST(MarkController, ByRecordTypeAndSlot) {
  struct Case {
    std::uint8_t type, g;
    bool flag_bit, wide;
  };
  for (const auto& c : {Case{0x1C, 1, true, false}, Case{0x1E, 2, true, false}, Case{0x1D, 1, false, false},
                        Case{0x1C, 5, false, true}}) {
    Biz f;
    f.w.gang_slots.resize(8);  // slots 4 to 7 in the wide table
    f.w.obj_mut(3).data.entity()->kind = c.type;
    Person p = f.leader(12, 0, Pos::at(6, 6, 48, 48));
    explore::mark_controller(p, f.w, true, 3, c.g);
    const auto flags = f.w.obj(3).data.part<person::HoodBase>()->flags;
    EXPECT_EQ((flags >> (8 + c.g % 8)) & 1, c.flag_bit ? 1u : 0u) << int(c.type) << " " << int(c.g);
    EXPECT_EQ(((sim::map::gang_bits::hood_known_mask(f.w, 3) >> c.g) & 1) != 0, c.wide || c.flag_bit)
        << int(c.type) << " " << int(c.g);
  }
  // The leader himself: his working copy learns it too.
  Biz f;
  Person p = f.leader(12, 0, Pos::at(6, 6, 48, 48));
  f.w.obj_mut(LEADER).data.entity()->kind = 0x1C;
  explore::mark_controller(p, f.w, true, LEADER, 2);
  // Bit 10 is 8 + slot 2.
  EXPECT_NE(p.hood_flags & (1u << 10), 0u);
}

// The leader stands at (6, 6), but the building marked is the one on the block's centre tile (7,
// 7). With his skill at 40 the limit lies between the two cases: suspicion 21 gets the mark and 20
// does not.
TEST(BigBuilding, StealthAndTheCentreBuilding) {
  for (std::uint8_t b44 : {std::uint8_t{21}, std::uint8_t{20}}) {
    Biz f;
    auto& centre = city_fx::tile(f.w, 7, 7);
    centre.base.own_kind = 2;
    city::body::Kind2 body;
    body.k2.suspicion = b44;
    body.k2.rec_56.a = 6;
    body.k2.rec_56.b = 6;
    centre.body = body;
    f.w.obj_mut(LEADER).data.part<person::Hood>()->skills[4] = 40;
    Person p = f.leader(12, 0, Pos::at(6, 6, 48, 48));
    p.pos = {6, 6, 48, 48};
    explore::big_building(p, f.w, 1);
    const auto* bld = sim::economy::buildings::building_of(city_fx::tile(f.w, 7, 7).body);
    EXPECT_EQ(bld->bits_28 & 0x02, b44 == 21 ? 0x02 : 0) << int(b44);
  }
}

TEST(ExploreStep, InsideCountsDownThenMarksAndMovesOn) {
  // -1 leaves the act time unset, and the countdown then goes back to 0 instead of to a table
  // value.
  for (std::int32_t dwell : {5, -1}) {
    Biz f;
    if (dwell >= 0) f.act_time(12, dwell);
    f.w.obj_mut(3).data.entity()->kind = 0x1C;  // member 3 controls the house
    f.w.tile_links = {};
    f.w.tile_links.push_link({9, 6, To{3}, {}});
    Person p = f.leader(12, PH3, Pos::at(6, 6, 48, 48));
    p.pos = {6, 6, 48, 48};
    p.head->countdown = 1;
    // One bit for each map tile: 40 * 30 = 1200 bits in 150 bytes.
    p.head->grid_38 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0))};
    explore::explore_step(p, f.w, f.run);
    EXPECT_EQ(p.head->countdown, 0);
    EXPECT_EQ(fl::phase_of(flags_of(p)), 3);
    explore::explore_step(p, f.w, f.run);
    EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
    EXPECT_EQ(p.head->countdown, dwell >= 0 ? dwell : 0);
    EXPECT_NE(sim::economy::buildings::building_of(city_fx::tile(f.w, 6, 6).body)->bits_28 & 0x02, 0);
    EXPECT_NE(f.w.obj(3).data.part<person::HoodBase>()->flags & (1u << 9), 0u);  // the controller
    // Tile (6, 6) is bit 6 + 240 = 246, that is byte 30, mask 0x80 >> 6 = 0x02.
    const std::size_t bit = 6 + 6 * 40;
    EXPECT_NE(p.head->grid_38.data.bytes()[bit / 8] & (0x80 >> (bit % 8)), 0);
  }
}

TEST(ExploreStep, BlockedArrivalMarksHisTileAndChoosesAgain) {
  Biz f;
  f.police_inside();  // not asked: only access and rivals count
  Person p = f.leader(12, PH1, Pos::at(5, 5, 48, 48));
  p.pos = {6, 6, 48, 48};
  // Starting from clear flags shows that 0x002 comes from this step. The goal (5, 5) is a street
  // corner that cannot be entered, yet the flag goes to the house on the leader's own tile, (6,
  // 6).
  ob::set_flags(f.w, 9, 6, 0);
  explore::explore_step(p, f.w, f.run);
  EXPECT_EQ(fl::phase_of(flags_of(p)), 0);
  EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{5, 5, 48, 48}));
  EXPECT_EQ(f.bflags(), 0x002);
  // Nothing left: phase 4, then done.
  Person q = f.leader(12, 0, Pos::at(6, 6, 48, 48));
  explore::explore_step(q, f.w, f.run);
  EXPECT_EQ(flags_of(q), PH4);
  explore::explore_step(q, f.w, f.run);
  EXPECT_EQ(flags_of(q), PH4 | fl::DONE);
}

}  // namespace
