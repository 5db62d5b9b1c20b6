#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/business/buy.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders;
using namespace walk_fx;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

std::uint16_t flags_of(const Person& p) { return fl::get(*p.head); }

// The walk fixture with the kind bytes of the saved tiles set as on the
// map (houses of kind byte 10 inside the blocks); member 3 stands in as
// the controller of the house (6, 6).
struct Buy : Walk {
  Buy() {
    for (std::uint32_t y = 0; y < 30; ++y)
      for (std::uint32_t x = 0; x < 40; ++x) {
        const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
        city_fx::tile(w, x, y).base.own_kind = ring ? 0 : 10;
      }
    w.obj_mut(3).data.entity()->kind = 28;
    w.tile_links.push_link({9, 6, To{3}, {}});
  }
  void controller_slot(std::uint32_t slot) {
    auto* h = w.obj_mut(3).data.part<person::HoodBase>();
    h->flags = (h->flags & ~0x1Fu) | slot;
  }
  std::uint8_t& squad_flags() { return w.obj_mut(LEADER).data.part<person::Type1C>()->squad_flags; }
  sim::economy::buildings::Building& house(std::uint32_t x, std::uint32_t y) {
    return *sim::economy::buildings::building_of(city_fx::tile(w, x, y).body);
  }
};

TEST(BuyStep, WalksNextToTheBuildingThenEntersTheSquad) {
  Buy f;
  Person p = f.leader(6, fl::PLANNED | fl::PUBLIC, Pos::at(6, 6, 48, 48));
  const Starts st(f.w, {&p});
  business::buy_step(p, f.w, f.run);
  // The street spot of the house is on the street north of it; the target stays.
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{0, 1, 2, 3}));
  EXPECT_TRUE(squad_follows(f.w, p));
  EXPECT_EQ(path_fx::planned(p), "6,5 0 0");
  EXPECT_EQ(p.head->pos_14.y, 6);
  EXPECT_EQ(flags_of(p), fl::PLANNED | fl::PUBLIC | (1 << 10));
  // At the door, the squad caught up: up to ten members only turn, and
  // each member turned starts him once more (one draw): the same step with
  // member 3 out of the squad draws once less.
  f.squad_together();
  const std::size_t walking = p.goals.size();
  Buy g;
  Person r = g.leader(6, fl::PLANNED | fl::PUBLIC, Pos::at(6, 6, 48, 48));
  business::buy_step(r, g.w, g.run);
  g.squad_together();
  g.w.obj_mut(LEADER).children = {{"hoods", {1, 2}}};
  const Starts at_door(f.w, {&p}), short_one(g.w, {&r});
  business::buy_step(p, f.w, f.run);
  business::buy_step(r, g.w, g.run);
  EXPECT_EQ(at_door.ids({&p}), std::vector<ObjId>{0});
  EXPECT_EQ(at_door.draws(), short_one.draws() + 1);
  EXPECT_EQ(path_fx::planned(r, walking), "6,6 0 0");
  EXPECT_EQ(path_fx::planned(p, walking), "6,6 0 0");
  EXPECT_EQ(flags_of(p), fl::PLANNED | fl::PUBLIC | (2 << 10));
  // With Wait the squad waits at the door instead.
  Person q = f.leader(6, fl::WAIT | (1 << 10), Pos::at(6, 6, 48, 48));
  business::buy_step(q, f.w, f.run);
  EXPECT_EQ(q.head->order_type, 30);
}

TEST(BuyStep, UnreachableTargetFailsWithAReport) {
  for (std::uint16_t planned : {std::uint16_t{0}, fl::PLANNED}) {
    Buy f;
    Person p = f.leader(6, planned | (1 << 10), Pos::at(5, 5, 48, 48));  // a street corner
    const auto logs = f.w.logs;
    business::buy_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), planned | fl::DONE | (1 << 10));
    EXPECT_EQ(f.w.logs == logs, planned == 0) << planned;
  }
}

TEST(BuyStep, PurchaseByControllerSlotAndBuildingBit) {
  struct Case {
    std::uint32_t controller_slot;
    bool lot;
    std::uint16_t phase;
    bool stays, waits;
  };
  // Slot 2 holds the house: refused. Slot 5 is not tested: bought.
  for (const auto& c : {Case{2, false, 3, false, false}, Case{5, false, 4, true, false}, Case{5, true, 4, false, true},
                        Case{15, false, 4, true, false}}) {
    Buy f;
    f.controller_slot(c.controller_slot);
    if (c.lot) f.house(6, 6).bits_28 |= 0x10;
    Person p = f.leader(6, fl::PLANNED | (3 << 10), Pos::at(6, 6, 48, 48));
    const auto logs = f.w.logs;
    business::buy_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE | (c.phase << 10)) << c.controller_slot;
    EXPECT_EQ(f.w.logs == logs, c.phase == 4) << c.controller_slot;
    EXPECT_EQ((f.squad_flags() & 1) != 0, c.stays) << c.controller_slot;
    ASSERT_EQ(p.goals.size(), c.waits ? 1u : 0u);
    if (c.waits) {
      EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
      EXPECT_EQ(p.goals.front().u16(8), 500);
      EXPECT_EQ(p.goals.front().u8(10), 0);
    }
    // Done: a squad that stays waits on, the others take the next order.
    business::buy_step(p, f.w, f.run);
    EXPECT_EQ(!p.head, !c.stays) << c.controller_slot;
  }
}

TEST(BuyStep, EnteringKeepsTheSilentAndLowFlags) {
  Buy f;
  Person p = f.leader(6, fl::PLANNED | fl::SILENT | fl::BIT_40 | fl::WAIT | fl::PLAN_END | (2 << 10), Pos::at(6, 6, 48, 48));
  business::buy_step(p, f.w, f.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(flags_of(p), fl::PLANNED | fl::SILENT | fl::WAIT | fl::PLAN_END | (3 << 10));
}

// A rival gangster of slot 2 at the target, who knows the squad's gang
// (slot 1), and the squad knows slot 2.
struct Rivals : Buy {
  ObjId rival = 0;
  Rivals() {
    Object r = world_fx::person(Class::Gangster, 6, 6);
    r.data.entity()->kind = 28;
    r.data.part<person::HoodBase>()->flags = 2 | 1u << (8 + 1);
    rival = w.add_object(Class::Gangster, r.data);
    w.tile_people.join(rival, 6, 6);
    w.obj_mut(GANG).data.get<Class::Gang>()->stance[2] = 2;
  }
};

TEST(RivalsOk, HostileRivalByTagsStanceAndPriority) {
  struct Case {
    std::uint32_t seen_tags;  // bits 8 to 11 of the leader's gang word
    std::uint8_t stance;
    std::uint16_t flags;
    bool ok;
  };
  for (const auto& c : {Case{1u << 10, 2, 0, false}, Case{0, 2, 0, true}, Case{1u << 10, 1, 0, true},
                        Case{1u << 10, 2, fl::PRIORITY, true}}) {
    Rivals f;
    f.w.obj_mut(GANG).data.get<Class::Gang>()->stance[2] = c.stance;
    Person p = f.leader(6, c.flags, Pos::at(6, 6, 48, 48));
    p.hood_flags |= c.seen_tags;
    EXPECT_EQ(business::rivals_ok(f.w, f.map, p, 6, 6), c.ok) << std::hex << c.seen_tags << " " << int(c.stance);
    // Either way the tile and its controller become known to slot 1.
    EXPECT_EQ(f.house(6, 6).bits_28 & 0x02, 0x02);
    EXPECT_NE(f.w.obj(3).data.part<person::HoodBase>()->flags & (1u << 9), 0u);
  }
}

TEST(SetGangBit, AnchorBitForLowSlotsWideTableAbove) {
  Buy f;
  // (7, 7) is a part of the building anchored at (6, 6).
  auto& part = city_fx::tile(f.w, 7, 7);
  part.kind = 3, part.a = 1, part.b = 1;
  f.w.gang_slots.resize(6);  // slots 4 and 5 are wide
  const auto stamps = f.w.game.city.blocks.stamps();
  business::set_gang_bit(f.w, 9, 12, 2);
  EXPECT_EQ(f.house(6, 6).bits_28, 0x04);
  EXPECT_EQ(f.house(7, 7).bits_28, 0x00);
  EXPECT_NE(f.w.game.city.blocks.stamps(), stamps);
  EXPECT_TRUE(f.w.wide_bits.tile_known_bits.empty());
  // A wide slot is marked in the side table at the anchor (tile 6).
  business::set_gang_bit(f.w, 9, 12, 5);
  EXPECT_TRUE(sim::map::gang_bits::tile_knows(f.w, 9, 6, 5));
  EXPECT_FALSE(sim::map::gang_bits::tile_knows(f.w, 9, 12, 5));
  EXPECT_FALSE(sim::map::gang_bits::tile_knows(f.w, 9, 6, 4));
  EXPECT_EQ(f.house(6, 6).bits_28, 0x04);
}

// Pick-tile fixture: the houses are businesses of kind byte 3 owned by
// business owners and held by the squad's gang; every house is enterable.
struct Pick : Buy {
  ObjId owner = 0;
  Pick() {
    for (std::uint32_t y = 0; y < 30; ++y)
      for (std::uint32_t x = 0; x < 40; ++x)
        if (city_fx::tile(w, x, y).base.own_kind == 10) city_fx::tile(w, x, y).base.own_kind = 3;
    Object o = world_fx::person(Class::Civilian, 0, 0);
    o.data.entity()->kind = 15;
    owner = w.add_object(Class::Civilian, o.data);
    w.tile_links = {};
  }
  void hold(std::int32_t x, std::int32_t y, std::optional<ObjId> gang) {
    const auto block = static_cast<std::uint32_t>(y / 5 * 8 + x / 5);
    w.tile_links.push_link({block, static_cast<std::uint8_t>(x % 5 + 5 * (y % 5)), To{owner}, gang ? Ref{To{*gang}} : Ref{}});
  }
  Person at(std::int16_t x, std::int16_t y, BitGrid grid) {
    Person p = leader(7, 0, Pos::at(0, 0, 48, 48));
    p.pos = {x, y, 10, 20};
    p.head->grid_28 = std::move(grid);
    return p;
  }
};

BitGrid blocks_grid(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<std::uint8_t> bytes(6, 0);
  for (auto [c, r] : cells) bytes[(r * 8 + c) / 8] |= static_cast<std::uint8_t>(0x80 >> ((r * 8 + c) % 8));
  return {8, 6, GridBytes(bytes)};
}

TEST(PickTile, RingOrderDecidesBetweenEqualDistances) {
  // The person stands on the house (7, 7) of block (1, 1); ring 1 holds
  // houses at (7, 8), (7, 6), (8, 7), (6, 7) and the corners.
  struct Case {
    std::vector<std::pair<std::int16_t, std::int16_t>> held;
    std::pair<std::int16_t, std::int16_t> want;
  };
  for (const auto& c : {Case{{{6, 6}, {8, 8}}, {8, 8}}, Case{{{6, 6}, {8, 6}}, {8, 6}}, Case{{{6, 7}, {8, 8}}, {6, 7}},
                        Case{{{7, 6}, {8, 7}}, {7, 6}}, Case{{{7, 7}}, {7, 7}}}) {
    Pick f;
    for (auto [x, y] : c.held) f.hold(x, y, GANG);
    Person p = f.at(7, 7, blocks_grid({{1, 1}}));
    const auto got = business::pick_tile(f.w, f.map, p, 7);
    EXPECT_EQ(std::pair(got.x, got.y), c.want) << c.want.first << "," << c.want.second;
    // The own-position answer keeps the person's own offsets.
    const bool own = c.want == std::pair<std::int16_t, std::int16_t>{7, 7};
    EXPECT_EQ(got.sx, own ? 10 : 48);
    EXPECT_EQ(got.sy, own ? 20 : 48);
  }
}

TEST(PickTile, RingTwoTakesTheSidesBeforeTheCorners) {
  // From the street tile (9, 7) between blocks (1, 1) and (2, 1), ring 1
  // holds streets only; ring 2 reaches (11, 7), (7, 7) (a block centre,
  // not enterable), then (11, 8), (11, 6), (7, 8), (7, 6).
  struct Case {
    std::vector<std::pair<std::int16_t, std::int16_t>> held;
    std::pair<std::int16_t, std::int16_t> want;
  };
  for (const auto& c : {Case{{{7, 6}, {11, 8}}, {11, 8}}, Case{{{7, 6}, {11, 7}}, {11, 7}}, Case{{{7, 8}, {7, 6}}, {7, 8}}}) {
    Pick f;
    for (auto [x, y] : c.held) f.hold(x, y, GANG);
    Person p = f.at(9, 7, blocks_grid({{1, 1}, {2, 1}}));
    const auto got = business::pick_tile(f.w, f.map, p, 7);
    EXPECT_EQ(std::pair(got.x, got.y), c.want) << c.want.first << "," << c.want.second;
  }
}

TEST(PickTile, CandidateTestsByKind) {
  struct Case {
    std::uint8_t kind;
    std::optional<ObjId> holder;
    std::uint16_t flags;
    bool found;
  };
  const std::optional<ObjId> ours = GANG, none;
  for (const auto& c : {Case{7, ours, 0, true}, Case{7, none, 0, false}, Case{7, ours, 0x008, false},
                        Case{7, ours, 0x004, true}, Case{18, none, 0, true}, Case{18, none, 0x002, false},
                        Case{18, ours, 0, false}, Case{19, none, 0x010, false}, Case{19, none, 0x008, true},
                        Case{19, none, 0x002, false}, Case{19, none, 0x004, false}, Case{19, none, 0x001, true},
                        Case{12, none, 0, true}, Case{12, none, 0x002, false}, Case{3, ours, 0, false}}) {
    Pick f;
    f.hold(11, 11, c.holder);
    for (std::uint32_t y = 11; y <= 13; ++y)
      for (std::uint32_t x = 11; x <= 13; ++x) f.house(x, y).bits_38_b = c.flags;
    const bool tiles = c.kind == 18 || c.kind == 19;
    BitGrid grid = tiles ? BitGrid{40, 30, GridBytes(std::vector<std::uint8_t>(150, 0))} : blocks_grid({{2, 2}});
    if (tiles) {
      auto& b = grid.data.make_mut();
      b[(11 * 40 + 11) / 8] |= static_cast<std::uint8_t>(0x80 >> ((11 * 40 + 11) % 8));
    }
    Person p = f.at(2, 2, grid);
    // Only (11, 11) can pass for kind 7 (the other houses of block (2, 2)
    // are unowned) and kinds 18 and 19 (the others lie outside the grid);
    // for kind 12 it is the nearest house of the block.
    const auto got = business::pick_tile(f.w, f.map, p, c.kind);
    const bool found = got.sx == 48;
    EXPECT_EQ(found, c.found) << int(c.kind) << " " << std::hex << c.flags;
    const std::int16_t want = 11;
    if (found) {
      EXPECT_EQ(std::pair(got.x, got.y), std::pair(want, want)) << int(c.kind);
    }
    if (c.kind == 18 && c.holder) {
      EXPECT_EQ(f.house(11, 11).bits_38_b, 0x004);  // marked, then passed over
    }
  }
}

}  // namespace
