/*
 * Checks the side tables that hold marks for gangs 4 and up, next to the saved fields that have
 * room for gangs 0 to 3. Readers combine both sources, while writes for the higher gangs go to the
 * tables, and only if such a gang exists in the world. Entries that fall back to zero are removed,
 * so tests can compare against empty tables.
 */
#include "sim/map/gang_bits/wide.hpp"

#include <gtest/gtest.h>

#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace gb = sim::map::gang_bits;
namespace city = formats::save::city;
using namespace world_fx;
using sim::world::World;

// A 2 x 2-block city of kind-1 buildings with `gangs` gang slots, a hood (1),
// a policeman (2) and an FBI agent (3).
World wide_world(std::size_t gangs) {
  World w = city_fx::city_of(2, 2, 1, city::body::Kind1{});
  // Ids are positions in this vector, so the plain object fills 0 and the hood starts at 1.
  w.objects = sim::world::object_store::ObjectStore(
      std::vector<Object>{obj(Class::Plain), obj(Class::Hood, 11), obj(Class::Policeman, 12), obj(Class::FbiAgent, 13)});
  w.gang_slots.resize(gangs);
  return w;
}

// With four gangs or fewer every wide operation leaves the tables empty.
TEST(WideBits, NothingWithFourGangs) {
  for (std::size_t n : {2u, 3u, 4u}) {
    World w = wide_world(n);
    EXPECT_EQ(gb::wide_mask(w), 0);
    EXPECT_FALSE(gb::is_wide(w, 4));
    // Slots past the gang count are tried as well, since they must be ignored like the first four.
    for (std::uint32_t g = 0; g < 8; ++g) {
      gb::tile_mark(w, 1, 7, g);
      gb::mark_at(w, 2, 2, g);
      gb::tile_attack_bump(w, 1, 7, g);
      gb::set_tile_nibble(w, 1, 7, g, 3);
      gb::tile_forget(w, 1, 7, g);
      gb::hood_mark(w, 1, g);
      gb::tip_mark(w, 1, g);
      gb::hood_attack_bump(w, 1, g);
      gb::set_officer_bit(w, 2, g, true);
    }
    gb::tile_know_all(w, 1, 7);
    gb::hood_know_all(w, 1);
    EXPECT_EQ(w.wide_bits, sim::world::WideBits{}) << n;
  }
}

TEST(WideBits, SixGangs) {
  World w = wide_world(6);
  // Bit 0 of the mask stands for gang 4 and bit 1 for gang 5.
  EXPECT_EQ(gb::wide_mask(w), 0x03);
  gb::tile_mark(w, 1, 7, 6);  // slot 6 is not a gang here
  EXPECT_TRUE(w.wide_bits.tile_known_bits.empty());
  gb::tile_know_all(w, 1, 7);
  // The key is the block number shifted left by 5, joined with the tile number: 1 << 5 | 7 = 39.
  EXPECT_EQ(w.wide_bits.tile_known_bits.at(1u << 5 | 7), 0x03);
  EXPECT_TRUE(gb::tile_knows(w, 1, 7, 5));
  gb::tile_forget(w, 1, 7, 4);
  // Forgetting the last gang removes the whole entry, not just its bit.
  gb::tile_forget(w, 1, 7, 5);
  EXPECT_TRUE(w.wide_bits.tile_known_bits.empty());
  EXPECT_FALSE(gb::tile_knows(w, 1, 7, 5));
  // Nibbles: at most 4, removed at 0.
  gb::set_tile_nibble(w, 0, 3, 5, 9);
  EXPECT_EQ(gb::tile_nibble(w, 0, 3, 5), 4);
  // The 9 is capped at 4. Gang 5 uses the second nibble, so 4 is stored as 0x40.
  EXPECT_EQ(w.wide_bits.tile_business_states.at(3), 0x40);
  gb::set_tile_nibble(w, 0, 3, 5, 0);
  EXPECT_TRUE(w.wide_bits.tile_business_states.empty());
  // Attack marks go 0, 1, 3, 3.
  for (std::uint8_t want : {1, 3, 3}) {
    gb::tile_attack_bump(w, 0, 3, 5);
    EXPECT_EQ(gb::tile_attack(w, 0, 3, 5), want);
  }
  // The officer on the payroll of gangs 1 and 5.
  w.obj_mut(2).data.get<Class::Policeman>()->bits_90 = 0x02;
  gb::set_officer_bit(w, 2, 5, true);
  // Bit 1 comes from the officer's own byte and bit 5 from the side table: 0x02 | 0x20 = 0x22.
  EXPECT_EQ(gb::officer_mask(w, 2), 0x22);
  EXPECT_TRUE(gb::officer_has(w, 2, 1) && gb::officer_has(w, 2, 5) && !gb::officer_has(w, 2, 4));
  // Known marks of a hood: flags bits 8 to 11 and the wide flags.
  w.obj_mut(1).data.part<formats::save::objects::person::HoodBase>()->flags = 0x0500;
  gb::hood_mark(w, 1, 4);
  // Flag bits 8 and 10 stand for gangs 0 and 2, giving 0x05, and the side table adds 0x10 for gang
  // 4.
  EXPECT_EQ(gb::hood_known_mask(w, 1), 0x15);
  EXPECT_TRUE(gb::hood_knows(w, 1, 4));
}

TEST(WideBits, KnowsAtAndItsChecks) {
  World w = wide_world(8);
  auto& b = std::get<city::body::Kind1>(w.game.city.blocks.get_mut(0)->tiles.v[8].body).building;
  // Position (3, 1) is tile 8 of block 0, and bit 2 of its byte stands for gang 2.
  b.bits_28 = 0x04;
  EXPECT_TRUE(gb::knows_at(w, 3, 1, 2));
  EXPECT_FALSE(gb::knows_at(w, 3, 1, 1));
  // Gang 9 is out of range, so even a byte with all bits set must not answer for it.
  EXPECT_FALSE(gb::knows(w, 0, 8, 0xFF, 9));
  struct Case {
    std::int16_t x, y;
  };
  w.game.city.blocks.get_mut(0)->tiles.v[0].body = city::body::Plain{};
  // Two positions lie off the map and the third has a plain body without a building. Reading gives
  // false and marking does nothing there. The same mark for gang 7 works at (3, 1) below, so it is
  // the place that is refused and not the gang.
  for (const Case c : {Case{-1, 3}, Case{10, 0}, Case{0, 0}}) {
    for (std::uint32_t g = 0; g < 8; ++g) EXPECT_FALSE(gb::knows_at(w, c.x, c.y, g)) << c.x;
    gb::mark_at(w, c.x, c.y, 7);
  }
  EXPECT_TRUE(w.wide_bits.tile_known_bits.empty());
  gb::mark_at(w, 3, 1, 7);
  EXPECT_TRUE(gb::knows_at(w, 3, 1, 7));
}

TEST(WideBits, CoolDown) {
  World w = wide_world(8);
  w.wide_bits.payroll_this_week[3] = 0x01;
  w.wide_bits.payroll_last_week[3] = 0x01;
  // Cooling down also turns the week: this week's payroll becomes last week's and this week's is
  // emptied. With gang 4 paying, the counter stands at 10; the second call finds no payment this
  // week and leaves 9.
  gb::fbi_cool_down(w, 3);
  EXPECT_EQ(gb::fbi_counter(w, 3, 4), 10);
  EXPECT_EQ(w.wide_bits.payroll_last_week.at(3), 0x01);
  EXPECT_TRUE(w.wide_bits.payroll_this_week.empty());
  gb::fbi_cool_down(w, 3);
  EXPECT_EQ(gb::fbi_counter(w, 3, 4), 9);
  EXPECT_TRUE(w.wide_bits.payroll_last_week.empty());
}

TEST(WideBits, Tipped) {
  World w = wide_world(8);
  auto& bits = w.obj_mut(1).data.actor()->bits_24.v;
  // Eight full bytes are not enough: the marks of the first four gangs sit in the ninth byte, and
  // a shorter list counts as not tipped. Adding 0x02 there tips gang 1, while gang 6 is marked
  // through tip_mark.
  bits.assign(8, 0xFF);
  for (std::uint32_t g = 0; g < 4; ++g) EXPECT_FALSE(gb::tipped(w, 1, g));
  bits.push_back(0x02);
  EXPECT_TRUE(gb::tipped(w, 1, 1));
  gb::tip_mark(w, 1, 6);
  EXPECT_TRUE(gb::tipped(w, 1, 6));
}

}  // namespace
