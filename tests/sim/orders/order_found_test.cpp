/*
 * Checks the report entry written when a hood is found, and the list that recruiting fills with
 * candidates. Each test builds its own small generated city, calls the function on it and reads
 * the outcome straight from the world's report entries, game links, child lists and owners. The
 * report test runs a table of positions and map widths with a fresh world per row, so one entry is
 * expected every time.
 */
#include <gtest/gtest.h>

#include "sim/economy/buildings.hpp"
#include "sim/gangs/found_report.hpp"
#include "sim/orders/recruit/found.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
namespace report = formats::save::report;

// A city of w x h blocks of houses (kind byte 10 inside the blocks), the
// local player's gang in slot 1 and a hood standing at (x, y).
struct Found {
  sim::world::World w;
  ObjId gang = 0, hood = 0;
  Found(std::uint32_t bw, std::uint32_t bh, std::int16_t x, std::int16_t y)
      : w(city_fx::city_of(bw, bh, 10, formats::save::city::body::Kind10{})) {
    // Streets run where a coordinate is divisible by 5, so (5, 7) is street and (6, 7) lies inside
    // a block.
    for (std::uint32_t ty = 0; ty < 5 * bh; ++ty)
      for (std::uint32_t tx = 0; tx < 5 * bw; ++tx)
        city_fx::tile(w, tx, ty).base.own_kind = tx % 5 == 0 || ty % 5 == 0 ? 0 : 10;
    gang = w.add_object(Class::Gang, world_fx::blank(Class::Gang));
    w.obj_mut(gang).data.get<Class::Gang>()->gang_index = 1;
    w.gang_slots.resize(4);
    w.gang_slots[1].gang = gang;
    w.player_gang = 1;
    Object o = world_fx::person(Class::Hood, x, y);
    o.data.actor()->game_id = 4242;
    hood = w.add_object(Class::Hood, o.data);
  }
  // Reads the newest entry, so the report must not be empty; std::get throws if that entry holds
  // another type.
  report::Place place() const { return std::get<report::Place>(w.game.report.entries.back().data); }
};

TEST(FoundReport, ShownOrHiddenByTheLocalGangsKnowledge) {
  struct Case {
    const char* what;
    std::uint32_t bw, bh;
    std::int16_t x, y;
    bool known;
    // Expected position after hiding: 255 on the map 2 blocks wide, 0xFFFF on the one 41 blocks
    // (205 columns) wide.
    std::uint16_t rx, ry;
  };
  const Case cases[] = {
      {"on the street", 2, 2, 5, 7, false, 5, 7},
      {"in an unknown house", 2, 2, 6, 7, false, 255, 255},
      {"in a known house", 2, 2, 6, 7, true, 6, 7},
      {"unknown house of a large map", 41, 2, 6, 7, false, 0xFFFF, 0xFFFF},
      {"street of a large map keeps the whole column", 41, 2, 200, 5, false, 200, 5},
      {"street of a small map keeps the low byte", 40, 2, 195, 5, false, 195, 5},
  };
  for (const auto& c : cases) {
    Found f(c.bw, c.bh, c.x, c.y);
    // Sets the known bit on the building itself; the pointer is not tested, so a known row must
    // name a house tile.
    if (c.known)
      sim::economy::buildings::building_of(city_fx::tile(f.w, c.x, c.y).body)->bits_28 |= 0x02;
    sim::gangs::found_report::add_found_report(f.w, f.hood);
    ASSERT_EQ(f.w.game.report.entries.size(), 1u) << c.what;
    const auto& e = f.w.game.report.entries.back();
    EXPECT_EQ(e.kind, 1u) << c.what;
    EXPECT_EQ(e.v_04, 4242u) << c.what;
    EXPECT_EQ(f.place().pos_a.v, c.rx) << c.what;
    EXPECT_EQ(f.place().pos_b.v, c.ry) << c.what;
    const auto& l = f.w.game_links.links().back();
    EXPECT_EQ(l, (Link{"report.+8", {0, 0, 0}, To{f.hood}})) << c.what;
  }
}

TEST(AddCandidate, OnceInTheListAndOwnedWhenFree) {
  Found f(2, 2, 5, 5);
  sim::orders::recruit::add_candidate(f.w, f.gang, f.hood);
  // The repeated call must leave a single entry, which the exact list comparison below proves.
  sim::orders::recruit::add_candidate(f.w, f.gang, f.hood);
  EXPECT_EQ(std::vector<ObjId>(f.w.obj(f.gang).child_list("any").begin(), f.w.obj(f.gang).child_list("any").end()),
            std::vector<ObjId>{f.hood});
  EXPECT_EQ(f.w.obj(f.hood).owner, (Owner{f.gang, "any"}));
  // One who already belongs somewhere keeps his owner.
  const ObjId other = f.w.add_object(Class::Hood, world_fx::person(Class::Hood, 6, 6).data);
  f.w.obj_mut(other).owner = Owner{f.gang, "hoods"};
  sim::orders::recruit::add_candidate(f.w, f.gang, other);
  EXPECT_EQ(f.w.obj(f.gang).child_list("any").size(), 2u);
  EXPECT_EQ(f.w.obj(other).owner, (Owner{f.gang, "hoods"}));
}

}  // namespace
