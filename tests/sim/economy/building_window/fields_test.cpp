/*
 * Builds a small city and checks what the building window reports about a tile. bw::view finds the
 * tile, its anchor, its controller and owner and the button bytes; bw::fields then turns that view
 * into the figures to show. The tests start from a fresh window_world and change tiles, links or
 * tables before asking for a view, because fields works from the view it is given. The tile used
 * again and again is (2, 1), which is cell 7 of block 0, since a block is five by five: 1 * 5 + 2.
 */
#include "sim/economy/building_window/fields.hpp"

#include <gtest/gtest.h>

#include "sim/map/tile_controller.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;
namespace bw = sim::economy::building_window;

// A 2 x 2 city of vacant buildings; gang 0 in slot 0, gang 1 in slot 1.
World window_world() {
  World wd = city_fx::city_of(2, 2, 1, city::body::Kind1{});
  // The expected values hang on this one price: with 1000 here a vacant Kind1 building comes out
  // at 1200.
  wd.game.economy.table_c.rows = {{1000}};
  // All sixteen rows start equal, so a test that overwrites one cell can tell whether the right
  // row was read.
  wd.game.economy.table_a.rows.assign(16, std::vector<std::int16_t>{0, 0, 0, 0, 0, 0, 60, 70});
  wd.game.economy.businesses.resize(4);
  for (std::uint8_t g = 0; g < 2; ++g) wd.add_object(Class::Gang, w::object::ObjData(gang_record(g, 2, 2)));
  wd.gang_slots.resize(2);
  wd.gang_slots[1].gang = 1;
  // Slot 1 has colour byte 0, which the legal business test expects to see as ink 188.
  wd.gang_colours = {2, 0, 1, 3, 0, 0, 0, 0};
  return wd;
}

city::Tile& at(World& wd, std::uint32_t block, std::uint32_t cell) {
  return sim::map::tile_controller::tile_mut(wd, block, cell);
}

// An absent id becomes an empty Ref, so a test can give a tile a controller and no owner.
void link(World& wd, std::uint32_t block, std::uint32_t cell, std::optional<ObjId> c, std::optional<ObjId> owner) {
  const auto ref = [](std::optional<ObjId> id) { return id ? w::object::Ref(w::object::To{*id}) : w::object::Ref(); };
  wd.tile_links.push_link(w::TileLink{block, static_cast<std::uint8_t>(cell), ref(c), ref(owner)});
}

// The result of building_of is dereferenced unchecked, so the tile must hold a body with a
// building. The Kind1 bodies from window_world meet that.
city::Building& building_at(World& wd, std::uint32_t block, std::uint32_t cell) {
  return *sim::economy::buildings::building_of(at(wd, block, cell).body);
}

TEST(BuildingWindowView, OffTheMap) {
  World wd = window_world();
  EXPECT_EQ(bw::view(wd, -1, 0, 0), std::nullopt);
  // Two blocks of five tiles give x from 0 to 9, so 10 is the first column past the map.
  EXPECT_EQ(bw::view(wd, 10, 0, 0), std::nullopt);
}

TEST(BuildingWindowView, ControlFollowsTheSlotAndTheEditionSwitch) {
  struct Case {
    const char* name;
    std::uint32_t viewer;
    sim::world::PlayerPointer pointer;
    bool controls;
  };
  // The pointer pairs a mode byte with an offset byte. Of these pairs only {1, 1} turns the
  // edition switch off; gang 0 then loses control although its link is still on the tile and slot
  // 0 is still reported as the controller.
  const std::vector<Case> cases = {
      {"the controlling gang", 0, {0, 48}, true},
      {"another gang", 1, {0, 48}, false},
      {"displaced pointer", 0, {1, 1}, false},
      {"mode 1, sound offset", 0, {1, 48}, true},
  };
  for (const auto& c : cases) {
    World wd = window_world();
    wd.player_pointer = c.pointer;
    link(wd, 0, 7, GANG0, std::nullopt);
    building_at(wd, 0, 7).bits_38_b = 0x0100;
    const auto v = bw::view(wd, 2, 1, c.viewer);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->cell, 7u) << c.name;
    EXPECT_EQ(v->controller_slot, std::optional<std::uint32_t>(0)) << c.name;
    EXPECT_EQ(v->viewer_controls, c.controls) << c.name;
    EXPECT_EQ(v->owner_relation, 1) << c.name;  // no owner link
    EXPECT_EQ(v->word, 0x0100u) << c.name;
    // Open, no works: the third button shows the open bit.
    EXPECT_EQ(v->buttons, c.controls ? (std::array<std::uint8_t, 4>{1, 1, 1, 2}) : (std::array<std::uint8_t, 4>{2, 0, 0, 0}))
        << c.name;
    EXPECT_EQ(v->value, 1200) << c.name;
    // 255 stands for a tile without a special window.
    EXPECT_EQ(v->mode, 255) << c.name;
  }
}

TEST(BuildingWindowView, PartTilesShowTheirAnchor) {
  World wd = window_world();
  auto& anchor = at(wd, 3, 6);
  anchor.kind = 3;
  // Offsets of -1 mark a tile that stands for itself and is no part of another.
  anchor.a = anchor.b = -1;
  city::body::Kind3 body;
  // 0x0D is 8 + 5: the extra bit must not leak into the works state in the view's word.
  body.building.bits_38_a = 0x0D;  // works state 5
  body.building.bits_38_b = 0x0080;
  anchor.body = body;
  auto& part = at(wd, 3, 7);
  part.kind = 3;
  // The offsets are the column and row inside the block, so (1, 1) is cell 1 * 5 + 1 = 6, the
  // anchor. Block 3 starts at (5, 5), which puts that anchor at (6, 6) on the map.
  part.a = 1;
  part.b = 1;
  city::body::Kind3 pbody;
  pbody.building.bits_40_lo = 0x40;
  part.body = pbody;
  // The list holds the anchor's position and not the part's, so listed comes out true only when
  // the lookup goes through the anchor.
  wd.gang_slots[0].tiles.tiles_21c = {sim::map::tile_controller::list_pos(wd, 3, 6)};
  const auto v = bw::view(wd, 7, 6, 0);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->anchor_cell, 6u);
  EXPECT_EQ(v->anchor_x, 6);
  EXPECT_EQ(v->anchor_y, 6);
  EXPECT_EQ(v->x, 7);
  // The word mixes two tiles: the flags 0x0080 and the works state 5, from bit 16 up, are the
  // anchor's, while bit 24 comes from the 0x40 in the part's own bits_40_lo.
  EXPECT_EQ(v->word, 0x0080u | 5u << 16 | 1u << 24);
  EXPECT_TRUE(v->listed);
  EXPECT_FALSE(v->viewer_controls);
}

TEST(BuildingWindowView, Headquarters) {
  World wd = window_world();
  auto& t = at(wd, 0, 7);
  t.kind = 2;
  city::body::Kind2 body;
  body.k2.business = 10;
  t.body = body;
  wd.obj_mut(GANG0).data.get<Class::Gang>()->pos_2d0 = formats::save::objects::Pos{2, 1, 48, 48};
  link(wd, 0, 7, GANG0, GANG1);
  for (bool displaced : {false, true}) {
    wd.player_pointer = displaced ? sim::world::PlayerPointer{1, 1} : sim::world::PlayerPointer{0, 48};
    const auto v = bw::view(wd, 2, 1, 0);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->headquarters);
    EXPECT_TRUE(v->owned_by_gang);
    EXPECT_EQ(v->owner_slot, std::optional<std::uint32_t>(1));
    // Owned by another gang: the relation is the edition switch.
    EXPECT_EQ(v->owner_relation, displaced ? 0 : 1);
    // With the switch off the viewer is not in control and the first button is 2, so the 0 of a
    // headquarters can be checked only with the switch on.
    if (!displaced) {
      EXPECT_EQ(v->buttons[0], 0);
    }
  }
}

TEST(BuildingWindowFields, SpecialWindowsStopAfterTheFlags) {
  struct Case {
    std::uint8_t kind;
    bool mode0, mode1, mode2;
  };
  for (const Case c : {Case{10, true, false, false}, Case{8, false, true, false}, Case{12, false, false, true}}) {
    World wd = window_world();
    // Only the kind changes. The body stays Kind1, so building_at still has a building to put the
    // pause on.
    at(wd, 0, 7).kind = c.kind;
    building_at(wd, 0, 7).pause = 3;
    const auto v = bw::view(wd, 2, 1, 0);
    ASSERT_TRUE(v);
    const auto f = bw::fields(wd, *v, 0);
    EXPECT_EQ(f.mode0, c.mode0);
    EXPECT_EQ(f.mode1, c.mode1);
    EXPECT_EQ(f.mode2, c.mode2);
    EXPECT_EQ(f.kind, c.kind);
    // The pause set above must not show here, because the figures after the mode flags are not
    // filled in for these kinds.
    EXPECT_FALSE(f.bankrupt);
  }
}

TEST(BuildingWindowFields, LotFigures) {
  World wd = window_world();
  auto& b = building_at(wd, 0, 7);
  b.bits_28 = 0x12;       // empty, known to slot 1
  b.bits_40_lo = 3 << 2;  // land class 3
  b.bits_38_a = 4;
  b.works_weeks = 6;
  b.pause = 1;
  b.bits_38_b = 0x40;  // closed
  // Slots from 4 up have their known marks here and not in bits_28. The index is cell | block << 5
  // and the bit is the slot less 4, so 0x02 means slot 5.
  wd.wide_bits.tile_known_bits[7 | 0 << 5] = 0x02;
  wd.game.economy.table_a.rows[3][7] = 75;
  struct Case {
    std::uint32_t viewer;
    bool known;
  };
  // Viewer 4 catches a read of bits_28 that goes too far: bit 4 there is the empty flag, which is
  // set, yet slot 4 must not count as knowing the lot.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{5, true}, Case{4, false}, Case{9, false}}) {
    const auto v = bw::view(wd, 2, 1, c.viewer);
    ASSERT_TRUE(v);
    const auto f = bw::fields(wd, *v, c.viewer);
    EXPECT_EQ(f.known, c.known) << c.viewer;
    EXPECT_EQ(f.empty_unknown, !c.known) << c.viewer;
    EXPECT_TRUE(f.empty);
    EXPECT_TRUE(f.bankrupt);
    EXPECT_TRUE(f.setting_up);
    EXPECT_FALSE(f.not_closed);
    // Land class 3 picks row 3, whose last column was set to 75, and the figure is shown negated.
    // A result of -70 would mean that another row was read.
    EXPECT_EQ(f.money, -75);
    EXPECT_EQ(f.side, 15);
    EXPECT_FALSE(f.controller);
    ASSERT_TRUE(f.works);
    EXPECT_EQ(f.works->weeks, 6);
  }
}

TEST(BuildingWindowFields, SlotColours) {
  struct Case {
    std::size_t slots;
    std::uint32_t slot;
    std::uint8_t colour_byte, ink;
  };
  const std::vector<Case> cases = {
      {4, 0, 0, 188}, {4, 1, 1, 8}, {4, 2, 2, 227}, {4, 3, 3, 209},
      {4, 5, 1, 0},   // a wide slot outside the considered slots
      {4, 1, 6, 0},   // a wide colour in a four-gang world
      {8, 2, 9, 0},   // past the wide colours
  };
  for (const auto& c : cases) {
    World wd = window_world();
    // The number of slots decides which slots and colour bytes count. gang_colours already has
    // eight entries, so writing entry 5 stays in range even with four slots.
    wd.gang_slots.resize(c.slots);
    wd.gang_colours[c.slot] = c.colour_byte;
    EXPECT_EQ(bw::slot_colour(wd, c.slot), c.ink) << c.slot << " " << int(c.colour_byte);
  }
}

TEST(BuildingWindowFields, LegalBusinessWithItsControllerAndOwner) {
  World wd = window_world();
  auto& t = at(wd, 0, 7);
  t.kind = 3;
  t.a = t.b = -1;
  city::body::Kind3 body;
  body.k3.business = 2;
  body.k3.w_58.v = {321, 0, 0, 0};
  body.k3.trend = 8;
  // The fee is stored unsigned but read as a signed 16-bit number.
  body.k3.protection_fee = 0xFFFE;  // -2
  body.k3.fee_arrears = 9;
  body.k3.works_cost = 900;
  body.building.bits_38_a = 2;
  body.building.works_weeks = 4;
  t.body = body;
  auto& r = wd.game.economy.businesses[2];
  // The rate is a percentage of these two: 50 * 100 / 200 = 25.
  r.capacity = 50;  // income base
  r.held = 200;  // divisor
  p::Type1C squad;
  squad.base.base.flags = 1;
  // The manager belongs to GANG1 while the hood below is added without an owner, so the slot 1
  // expected for both f.owner and f.controller has to come from the manager's gang.
  const ObjId manager = wd.add_object(Class::Gangster, w::object::ObjData(squad), w::object::Owner{GANG1, "t1c"});
  wd.obj_mut(manager).data.entity()->kind = 0x1C;
  wd.obj_mut(manager).data.entity()->pos = formats::save::objects::Pos{3, 30, 48, 48};
  p::Hood owner;
  owner.base.flags = 1;
  const ObjId boss = wd.add_object(Class::Hood, w::object::ObjData(owner));
  wd.obj_mut(boss).data.entity()->kind = 0x1D;
  link(wd, 0, 7, manager, boss);
  const auto v = bw::view(wd, 2, 1, 0);
  ASSERT_TRUE(v);
  const auto f = bw::fields(wd, *v, 0);
  EXPECT_EQ(f.money, 321);
  EXPECT_EQ(f.share, 8);
  EXPECT_EQ(f.rate, 25);
  EXPECT_EQ(f.protection, -2);
  EXPECT_EQ(f.protection_b, 9);
  ASSERT_TRUE(f.owner);
  EXPECT_EQ(f.owner->slot, 1);
  EXPECT_EQ(f.owner->colour, 188);  // gang_colours[1] = 0
  ASSERT_TRUE(f.controller);
  EXPECT_EQ(f.controller->x, 3);
  EXPECT_EQ(f.controller->y, 30);
  EXPECT_TRUE(f.controller->far);
  EXPECT_EQ(f.controller->slot, 1);
  EXPECT_TRUE(f.flag);  // not the viewer's own
  EXPECT_EQ(f.side, 0);  // the owner link names no gang of a slot
  ASSERT_TRUE(f.works);
  EXPECT_EQ(f.works->cost, 900);
  EXPECT_EQ(f.works->weeks, 4);
}

}  // namespace
