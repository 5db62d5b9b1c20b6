/*
 * Runs weapon, vehicle and bribe calls on the small roster gang and checks both the result and
 * what the world holds afterwards. A result of nullopt means success, and a refusal must leave
 * cash, counts and lists as they were. Most tests start from res_world, which has a lawyer but no
 * city; the truck test needs a map and a headquarters, so it builds on city_gang and adds its own
 * lawyer. There a copy of the random generator is stepped in the expected order and compared with
 * the world's.
 */
#include "sim/gangs/resources.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/vehicle.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace roster_fx;
namespace rs = sim::gangs::resources;
using rs::ResError;
namespace veh = formats::save::objects::vehicle;

// Object ids follow the order of adding, so this holds only in res_world, where the lawyer comes
// right after FREE. In city_gang the same id belongs to the hood OFFERED.
constexpr ObjId LAWYER = FREE + 1;

World res_world() {
  Builder b = gang_builder();
  b.add(Class::Lawyer, 1010);
  b.own(GANG, "t1b", LAWYER);
  World w = b.world();
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = GANG;
  return w;
}
roster_fx::rec::Gang& gang(World& w) { return *w.obj_mut(GANG).data.get<Class::Gang>(); }

// Prices show at the edges: 100 in cash pays for kind 4 and leaves 0, 2999 is short for kind 0,
// and selling kind 1 brings 1000. The lieutenant's count and the gang's stock both stop at 200. An
// accountant gets BadHolder where he would receive a weapon, but NoneLeft where he would sell one.
TEST(Resources, Weapons) {
  struct Case {
    const char* name;
    char op;  // b buy, s sell, g give, t take
    ObjId holder;
    std::uint32_t kind, cash, held, stock;
    rs::Result want;
    std::uint32_t want_cash, want_held, want_stock;
  };
  const Case cases[] = {
      {"buy the 200th pistol", 'b', LT, 4, 100, 199, 0, std::nullopt, 0, 200, 0},
      {"buy past 200", 'b', LT, 4, 100, 200, 0, ResError::Full, 100, 200, 0},
      {"buy without money", 'b', LT, 0, 2999, 0, 0, ResError::NoMoney, 2999, 0, 0},
      {"buy for an accountant", 'b', ACCOUNTANT, 0, 9000, 0, 0, ResError::BadHolder, 9000, 0, 0},
      {"sell a tommy gun", 's', LT, 1, 0, 2, 0, std::nullopt, 1000, 1, 0},
      {"sell none", 's', LT, 1, 0, 0, 0, ResError::NoneLeft, 0, 0, 0},
      {"sell for an accountant", 's', ACCOUNTANT, 1, 0, 0, 0, ResError::NoneLeft, 0, 0, 0},
      {"give from the stock", 'g', LT, 5, 0, 3, 1, std::nullopt, 0, 4, 0},
      {"give with an empty stock", 'g', LT, 5, 0, 3, 0, ResError::NoneLeft, 0, 3, 0},
      {"give to a full lieutenant", 'g', LT, 2, 0, 200, 5, ResError::Full, 0, 200, 5},
      {"give to an accountant", 'g', ACCOUNTANT, 2, 0, 0, 5, ResError::BadHolder, 0, 0, 5},
      {"take back", 't', LT, 3, 0, 1, 7, std::nullopt, 0, 0, 8},
      {"take into a full stock", 't', LT, 3, 0, 1, 200, ResError::Full, 0, 1, 200},
      {"kinds above 5 read explosives", 'g', LT, 9, 0, 0, 1, std::nullopt, 0, 1, 0},
  };
  for (const Case& c : cases) {
    World w = res_world();
    gang(w).cash = c.cash;
    auto& lt = *w.obj_mut(LT).data.get<Class::Lieutenant>();
    // Kind 9 in the last row becomes 5, so the test seeds stock_explosives; the calls and the
    // readers below still get the raw 9 and must map it the same way.
    const std::uint32_t k = std::min<std::uint32_t>(c.kind, 5);
    // The position is the weapon kind and does not follow the field names: kind 0 is
    // stock_weapon10 and kind 4 is stock_weapon9. The gang's array below must keep the same order.
    std::uint32_t* counts[6] = {&lt.stock_weapon10, &lt.stock_weapon3, &lt.stock_weapon1, &lt.stock_weapon2, &lt.stock_weapon9, &lt.stock_explosives};
    *counts[k] = c.held;
    auto& g = gang(w);
    std::uint32_t* stocks[6] = {&g.stock_weapon10, &g.stock_weapon3, &g.stock_weapon1,
                                &g.stock_weapon2,  &g.stock_weapon9, &g.stock_explosives};
    *stocks[k] = c.stock;
    rs::Result r;
    switch (c.op) {
      case 'b': r = rs::buy_weapon(w, GANG, c.holder, c.kind); break;
      case 's': r = rs::sell_weapon(w, GANG, c.holder, c.kind); break;
      case 'g': r = rs::give_weapon(w, GANG, c.holder, c.kind); break;
      default: r = rs::take_weapon(w, GANG, c.holder, c.kind); break;
    }
    EXPECT_EQ(r, c.want) << c.name;
    EXPECT_EQ(gang(w).cash, c.want_cash) << c.name;
    // The count is seeded on the lieutenant and read from him in each row, so in the accountant
    // rows it shows that the refused call did not reach him instead.
    EXPECT_EQ(rs::held(w, LT, c.kind), c.want_held) << c.name;
    EXPECT_EQ(rs::stock(w, GANG, c.kind), c.want_stock) << c.name;
  }
}

// The list is passed by name because it depends on the holder: the gang keeps cars in "vehicles",
// a lawyer his one in "vehicle". The kind is the record's own number, not the one vehicle_kind
// returns.
ObjId add_car(World& w, ObjId holder, std::string_view list, std::uint8_t kind) {
  veh::Car car;
  car.kind = kind;
  return w.add_object(Class::Car, ObjData(car), sim::world::object::Owner{holder, list});
}

TEST(Resources, VehicleKindsListsAndMoves) {
  World w = res_world();
  const ObjId sedan = add_car(w, GANG, "vehicles", 0);
  const ObjId convertible = add_car(w, GANG, "vehicles", 1);
  const ObjId odd = add_car(w, GANG, "vehicles", 5);
  EXPECT_EQ(rs::vehicle_kind(w, sedan), 0u);
  // Record kind 1 is vehicle kind 2, since 1 is the truck's number, as the next test shows. Record
  // kind 5 has no vehicle kind, yet the car is still listed.
  EXPECT_EQ(rs::vehicle_kind(w, convertible), 2u);
  EXPECT_EQ(rs::vehicle_kind(w, odd), std::nullopt);
  EXPECT_EQ(rs::vehicles(w, GANG), (std::vector<ObjId>{sedan, convertible, odd}));
  EXPECT_EQ(rs::vehicles(w, POOL_A), std::vector<ObjId>{});
  EXPECT_EQ(rs::count_vehicles(w, GANG, 0), 1u);
  // To the lawyer, then a second one is refused; from a hood is refused.
  EXPECT_EQ(rs::give_vehicle(w, GANG, LAWYER, 0), std::nullopt);
  EXPECT_EQ(rs::vehicles(w, LAWYER), std::vector<ObjId>{sedan});
  EXPECT_EQ(w.obj(sedan).owner, (sim::world::object::Owner{LAWYER, "vehicle"}));
  // The gang does own a convertible, so the refusal comes from the lawyer's single place and not
  // from a missing car.
  EXPECT_EQ(rs::give_vehicle(w, GANG, LAWYER, 2), ResError::Full);
  // Neither source holds a sedan, so BadHolder instead of NoneLeft shows that the holders are
  // checked before the cars.
  EXPECT_EQ(rs::move_vehicle(w, POOL_A, LT, 0), ResError::BadHolder);
  EXPECT_EQ(rs::move_vehicle(w, LT, POOL_A, 0), ResError::BadHolder);
  EXPECT_EQ(rs::give_vehicle(w, GANG, LT, 0), ResError::NoneLeft);
  EXPECT_EQ(rs::take_vehicle(w, GANG, LAWYER, 0), std::nullopt);
  // The sedan was first before it was given away; coming back, it goes to the end.
  EXPECT_EQ(rs::vehicles(w, GANG), (std::vector<ObjId>{convertible, odd, sedan}));
  // A lawyer with a car is full before the money is looked at.
  EXPECT_EQ(rs::give_vehicle(w, GANG, LAWYER, 2), std::nullopt);
  gang(w).cash = 0;
  EXPECT_EQ(rs::buy_vehicle(w, GANG, LAWYER, 0), ResError::Full);
  EXPECT_EQ(rs::buy_vehicle(w, GANG, LT, 0), ResError::NoMoney);
  // Cash is still 0 here, so the holder's class is also checked before the money.
  EXPECT_EQ(rs::buy_vehicle(w, GANG, POOL_A, 0), ResError::BadHolder);
  gang(w).cash = 2999;
  EXPECT_EQ(rs::buy_vehicle(w, GANG, LT, 0), ResError::NoMoney);
  EXPECT_EQ(rs::sell_vehicle(w, GANG, LT, 0), ResError::NoneLeft);
}

// A truck bought for a holder: the two goods-truck draws (only the first
// used: goods kind and look), then the placement's own from the gang's
// headquarters; class 8 at the end of the holder's list, on the map, 3000
// taken. Without the money, or for a lawyer who has a vehicle, nothing moves.
TEST(Resources, BuyingATruck) {
  namespace fb = sim::vehicles::vehicle::flag_bytes;
  struct Case {
    const char* name;
    ObjId holder;
    std::uint32_t cash;
    rs::Result want;
    const char* list;
  };
  const Case cases[] = {
      {"for a lieutenant", LT, 3000, std::nullopt, "vehicles"},
      {"for the gang", GANG, 5000, std::nullopt, "vehicles"},
      {"for the lawyer", LAWYER, 3000, std::nullopt, "vehicle"},
      {"2999 is not enough", LT, 2999, ResError::NoMoney, "vehicles"},
  };
  for (const Case& c : cases) {
    World w = city_gang();
    // city_gang has already used the id LAWYER for a free hood, so the lawyer is added under a new
    // id and the row that names LAWYER is redirected to it.
    const ObjId lawyer = w.add_object(Class::Lawyer, sim::world::object::ObjData(roster_fx::rec::Type1B{}),
                                      sim::world::object::Owner{GANG, "t1b"});
    const ObjId holder = c.holder == LAWYER ? lawyer : c.holder;
    auto& rows = w.chunk_values.chunk14_head;
    rows[33] = 4;
    rows[37] = 3;
    rows[40] = 6;
    w.rng.state = 977;
    w.next_game_id = 700;
    gang(w).cash = c.cash;
    const auto map = w.place_map_shared();
    const sim::world::Pos hq = sim::world::Pos::at(3, 4, 10, 20);
    // The copy must be taken before the purchase and drawn from in exactly this order: the goods
    // draw, one that is thrown away, whatever place_stop uses, then the state draw. A missing or
    // extra draw in buy_vehicle makes the two generators differ below.
    auto replay = w.rng;
    const std::uint32_t first = replay.next();
    replay.next();
    const auto stop = sim::law::police_car::place_stop(*map, replay, 4, hq);
    const std::uint32_t state = replay.next();
    const std::size_t before = w.objects.size();
    const auto rng = w.rng;

    EXPECT_EQ(rs::buy_vehicle(w, GANG, holder, 1), c.want) << c.name;
    // A refusal must come before the first draw and before an object is made, or the generator or
    // the object count would have moved.
    if (c.want) {
      EXPECT_EQ(w.rng, rng) << c.name;
      EXPECT_EQ(w.objects.size(), before) << c.name;
      EXPECT_EQ(gang(w).cash, c.cash) << c.name;
      continue;
    }
    EXPECT_EQ(w.rng, replay) << c.name;
    EXPECT_EQ(gang(w).cash, c.cash - 3000) << c.name;
    ASSERT_EQ(w.objects.size(), before + 1) << c.name;
    // New objects go at the end, so the old count is the truck's id.
    const ObjId id = static_cast<ObjId>(before);
    const auto& o = w.obj(id);
    EXPECT_EQ(o.cls, Class::Truck) << c.name;
    EXPECT_EQ(o.owner, (sim::world::object::Owner{holder, c.list})) << c.name;
    EXPECT_EQ(rs::vehicles(w, holder).back(), id) << c.name;
    EXPECT_EQ(rs::vehicle_kind(w, id), 1u) << c.name;
    EXPECT_TRUE(w.tile_people.listed_at.has(id)) << c.name;
    const veh::Vehicle& v = *o.data.vehicle();
    EXPECT_EQ(v.base.sprite, 17) << c.name;
    EXPECT_EQ(v.course[7], 700u) << c.name;
    EXPECT_EQ(sim::world::Pos::from_saved(v.base.pos), stop.start) << c.name;
    // The low four bits of the first draw land in bits 3 to 6, with bit 2 set: a remainder of 5
    // gives 5 * 8 | 4 = 44.
    EXPECT_EQ(v.flags, fb::narrow((first % 16) * 8 | 4, fb::B0)) << c.name;
    EXPECT_EQ(v.state_bits & 1, state & 1) << c.name;
    EXPECT_EQ(v.base.heading, v.motion[2] % 4) << c.name;
    // Headings run from 0 to 3 and the back one is opposite, so heading 3 goes with back heading
    // 1.
    EXPECT_EQ(v.base.back_heading, (v.base.heading + 2) % 4) << c.name;
    EXPECT_TRUE(v.list_a.empty()) << c.name;  // no part table: no doors
    ASSERT_FALSE(w.vehicle_places.empty()) << c.name;
  }
  // A lawyer who holds a vehicle is full before anything else.
  World w = city_gang();
  const ObjId lawyer = w.add_object(Class::Lawyer, sim::world::object::ObjData(roster_fx::rec::Type1B{}),
                                    sim::world::object::Owner{GANG, "t1b"});
  gang(w).cash = 9000;
  ASSERT_EQ(rs::buy_vehicle(w, GANG, lawyer, 1), std::nullopt);
  const auto rng = w.rng;
  EXPECT_EQ(rs::buy_vehicle(w, GANG, lawyer, 1), ResError::Full);
  EXPECT_EQ(w.rng, rng);
  // One truck at 3000 was paid out of 9000; the refused second one cost nothing.
  EXPECT_EQ(gang(w).cash, 6000u);
}

TEST(Resources, Bribes) {
  World w = res_world();
  auto& l = *w.obj_mut(LAWYER).data.get<Class::Lawyer>();
  // The amount comes first in each pair. The official is held in a link whose first index is the
  // pair's position, so pairs and links have to stay in step.
  l.pairs = {{100, 0}, {200, 1}, {300, 0}};
  auto& links = w.obj_mut(LAWYER).links;
  links.push_back(Link{"pairs.+4", {0, 0, 0}, To{POOL_A}});
  links.push_back(Link{"pairs.+4", {1, 0, 0}, sim::world::object::Unresolved{77}});
  links.push_back(Link{"pairs.+4", {2, 0, 0}, To{POOL_B}});
  const auto list = rs::bribes(w, LAWYER);
  ASSERT_EQ(list.size(), 3u);
  // An official who cannot be resolved is reported as none, but his 200 still counts in the total:
  // 100 + 200 + 300 = 600.
  EXPECT_EQ(list[1].official, std::nullopt);
  EXPECT_EQ(rs::payroll_total(w, LAWYER), 600u);
  EXPECT_EQ(rs::payroll_of(w, LAWYER, POOL_B), 300u);
  EXPECT_EQ(rs::payroll_of(w, LAWYER, FREE), 0u);
  EXPECT_FALSE(rs::cancel_bribe(w, LAWYER, 3));
  EXPECT_FALSE(rs::cancel_bribe(w, ACCOUNTANT, 0));
  // Removing entry 1 has to drop its link and move the later index down, or the 300 would lose its
  // official.
  EXPECT_TRUE(rs::cancel_bribe(w, LAWYER, 1));
  const auto& after = w.obj(LAWYER).links;
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].at[0], 0u);
  EXPECT_EQ(after[1].at[0], 1u);  // old entry 2
  EXPECT_EQ(after[1].target, Ref(To{POOL_B}));
  EXPECT_TRUE(rs::cancel_bribe_of(w, LAWYER, POOL_B));
  EXPECT_EQ(rs::bribes(w, LAWYER).size(), 1u);
  // The call above removed POOL_B's only entry, so the repeat finds nothing, and POOL_A's entry
  // stays.
  EXPECT_FALSE(rs::cancel_bribe_of(w, LAWYER, POOL_B));
  EXPECT_EQ(rs::name(ResError::NoMoney), "NoMoney");
}

}  // namespace
