/*
 * Checks how GameAssets is put together from parsed tables, using a small handmade set from
 * sample() that most tests pass to from_files. The later tests add the optional tables through the
 * with_ steps, look names up and borrow views. The latin1 and GangGrids tests need no sample and
 * build their own input.
 */
#include "sim/world/assets.hpp"

#include <gtest/gtest.h>

namespace {

using sim::world::assets::ByteText;
using sim::world::assets::GameAssets;
using sim::world::assets::latin1;

// Stays with the test after from_files, so the result can be compared with its source, as
// face_lists is with heads.pairs.
struct Inputs {
  formats::locations::LocationsDat loc;
  formats::heads::Heads heads;
  std::vector<formats::people::LookGroup> groups;
  formats::names::Names names;
};

Inputs sample() {
  Inputs in;
  in.loc.look_starts = {0, 2};
  in.loc.records = {{{1, 2}, 40, {-1, 2, -3, 4}, 9, 9, 9}, {{}, 41, {0, 0, 0, 127}, 0, 0, 0}};
  in.loc.sequences = {{{{1}, {2, 3}, {}}}};
  in.loc.value_lists = {{{10, 11}, {12}, {13}}};
  in.heads.pairs = {{{1, 2}, {3}}};
  // The count lists hold 4, 7 and 0 entries, so picking entries 4, 3, 2, 5 runs partly past the
  // end, not at all, and wholly. The 0xFFFF comes out as -1 because face_values is signed 16-bit.
  in.heads.faces = {{"a", 0, {0, 0, 0, 0}, {0, 1, 2, 3}, 0xFFFF},
                    {"b", 0, {}, {0, 1, 2, 3, 4, 5, 6}, 7},
                    {"c", 0, {}, {}, 1}};
  in.groups = {{{5, 6}, {7}}};
  in.names.groups = {{{{"Al", "Bo"}, {"Cy"}}, {"Caf\xC3\xA9"}}};
  in.names.nicknames = {"Ace", "Deuce"};
  return in;
}

TEST(GameAssets, FromFilesCopiesTheTables) {
  auto in = sample();
  auto a = GameAssets::from_files(in.loc, in.heads, in.groups, in.names);
  EXPECT_EQ(a.look_starts, (std::vector<std::uint32_t>{0, 2}));
  ASSERT_EQ(a.look_records.size(), 2u);
  EXPECT_EQ(a.look_records[0], (sim::world::LookRecord{{1, 2}, 40}));
  EXPECT_EQ(a.record_bytes[0], (std::array<std::int8_t, 4>{-1, 2, -3, 4}));
  EXPECT_EQ(a.record_bytes[1][3], 127);
  ASSERT_EQ(a.look_sequences.size(), 1u);
  EXPECT_EQ(a.look_sequences[0].lists[1], (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(a.values_a, (std::vector<std::uint16_t>{10, 11}));
  EXPECT_EQ(a.values_b, (std::vector<std::uint16_t>{12}));
  EXPECT_EQ(a.face_lists, in.heads.pairs);
  // Entries 4, 3, 2, 5 of the counts, 0 past the end.
  EXPECT_EQ(a.face_variants, (std::vector<std::array<std::int32_t, 4>>{{0, 3, 2, 0}, {4, 3, 2, 5}, {0, 0, 0, 0}}));
  EXPECT_EQ(a.face_values, (std::vector<std::int16_t>{-1, 7, 1}));
  ASSERT_EQ(a.people_looks.size(), 1u);
  EXPECT_EQ(a.people_looks[0].first, (std::vector<std::uint16_t>{5, 6}));
  EXPECT_EQ(a.nickname_count, 2u);
  EXPECT_EQ(a.last_names[0][0], (ByteText{'C', 'a', 'f', 0xE9}));
  ASSERT_TRUE(a.damage_looks);
  EXPECT_EQ(a.damage_looks->default_value, 10);
  EXPECT_EQ(a.damage_looks.use_count(), 1);
  EXPECT_FALSE(a.people_anims);
  EXPECT_FALSE(a.vehicle_parts);
  EXPECT_FALSE(a.marker_data);

  // Copies share the shared records.
  GameAssets b = a;
  EXPECT_EQ(b.damage_looks.get(), a.damage_looks.get());
}

TEST(GameAssets, NameGet) {
  auto in = sample();
  auto a = GameAssets::from_files(in.loc, in.heads, in.groups, in.names);
  auto text = [](std::optional<std::span<const std::uint8_t>> t) {
    return t ? std::string(t->begin(), t->end()) : std::string("<none>");
  };
  // The arguments are index, group, kind and a flag: kind 1 reads first names, 2 last names, 3
  // nicknames. For first names the flag selects the group's second list, which holds only "Cy", so
  // index 1 there finds nothing instead of falling back to "Bo".
  EXPECT_EQ(text(a.name_get(1, 0, 1, false)), "Bo");
  EXPECT_EQ(text(a.name_get(0, 0, 1, true)), "Cy");
  EXPECT_EQ(text(a.name_get(1, 0, 1, true)), "<none>");
  EXPECT_EQ(text(a.name_get(0, 0, 2, false)), "Caf\xE9");
  EXPECT_EQ(text(a.name_get(0, 1, 2, false)), "<none>");
  // Nicknames have no groups, so even group 200 does not matter.
  EXPECT_EQ(text(a.name_get(1, 200, 3, false)), "Deuce");
  EXPECT_EQ(text(a.name_get(2, 0, 3, false)), "<none>");
  EXPECT_EQ(text(a.name_get(0, 0, 0, false)), "<none>");
  EXPECT_EQ(text(a.name_get(0, 0, 4, false)), "<none>");
}

TEST(GameAssets, Builders) {
  auto in = sample();
  formats::people::PeopleSprites people;
  people.anims.resize(1);
  people.anims[0].directions = {{{{}, -3}}};
  formats::locations::DamageDat damage;
  damage.groups.resize(1);
  formats::vehicles::VehicleSprites vehicles;
  vehicles.types.resize(2);
  // 255 is the largest count that fits the byte kept per vehicle type.
  vehicles.types[1].parts.resize(255);

  auto a = GameAssets::from_files(in.loc, in.heads, in.groups, in.names)
               .with_people_anims(people)
               .with_damage(damage)
               .with_vehicle_parts(vehicles);
  ASSERT_TRUE(a.people_anims);
  EXPECT_EQ(a.people_anims->anims[0][0][0], -3);
  ASSERT_TRUE(a.marker_data);
  EXPECT_EQ(a.marker_data->frames, (std::vector<std::uint8_t>{0}));
  EXPECT_EQ(a.vehicle_parts, (std::vector<std::uint8_t>{0, 255}));

  // A later step replaces the earlier table.
  auto old = a.marker_data;
  // Holding the old table in `old` keeps its address from being reused, so the pointer comparison
  // is meaningful; its use count of 1 then shows that `a` let go of it. Empty vehicle input still
  // sets the table, to an empty list.
  a = std::move(a).with_damage({}).with_vehicle_dirs({});
  EXPECT_NE(a.marker_data.get(), old.get());
  EXPECT_EQ(old.use_count(), 1);
  EXPECT_EQ(a.vehicle_parts, std::vector<std::uint8_t>{});
}

TEST(GameAssets, ViewsBorrowTheLists) {
  auto in = sample();
  auto a = GameAssets::from_files(in.loc, in.heads, in.groups, in.names);
  // The views point into the vectors of `a`, so `a` must outlive them and its lists must not be
  // changed meanwhile.
  auto v = a.views();
  ASSERT_EQ(v.face_lists.size(), 1u);
  EXPECT_EQ(v.face_lists[0].first.data(), a.face_lists[0].first.data());
  EXPECT_EQ(v.face_lists[0].second.size(), 1u);
  ASSERT_EQ(v.people_looks.size(), 1u);
  EXPECT_EQ(v.people_looks[0].second.data(), a.people_looks[0].second.data());
  EXPECT_EQ(&v.assets, &a);
}

// Each code point gives one byte, however long its UTF-8 form: U+0141 keeps 0x41, the same byte as
// 'A', so the conversion can't be reversed.
TEST(Latin1, LowBitsOfEachCodePoint) {
  EXPECT_EQ(latin1("Ab\xC3\xA9"), (ByteText{'A', 'b', 0xE9}));
  EXPECT_EQ(latin1("\xC5\x81"), (ByteText{0x41}));                // U+0141
  EXPECT_EQ(latin1("\xF0\x9F\x98\x80"), (ByteText{0x00}));        // U+1F600
  EXPECT_EQ(latin1(""), ByteText{});
}

TEST(GangGrids, InArea) {
  sim::world::assets::GangGrids g;
  // 3 x 2 tiles; tiles (0,0), (1,0) and (2,1) set: bits 0, 1 and 5.
  const std::uint8_t bits[] = {0b11000100};
  g.grids.push_back(sim::world::assets::grid_of(bits, 3, 2));
  g.grids.push_back(sim::world::assets::grid_of({}, 3, 2));
  // Coordinates are divided by 5, rounding toward zero, to find the tile: -4 still lands in tile
  // 0, while -5 gives -1 and is outside. For (14, 5) the tile is (2, 1), bit 1 * 3 + 2 = 5,
  // counted from the byte's highest bit.
  EXPECT_TRUE(g.in_area(0, -4, 0));
  EXPECT_TRUE(g.in_area(0, 4, -4));
  EXPECT_FALSE(g.in_area(0, -5, 0));
  EXPECT_FALSE(g.in_area(0, 0, -5));
  EXPECT_TRUE(g.in_area(0, 9, 0));   // tile 1
  EXPECT_FALSE(g.in_area(0, 10, 0));  // tile 2 of row 0
  EXPECT_TRUE(g.in_area(0, 14, 5));   // tile (2, 1)
  EXPECT_FALSE(g.in_area(0, 15, 5));  // beyond the width
  EXPECT_FALSE(g.in_area(0, 0, 10));  // beyond the height
  EXPECT_FALSE(g.in_area(1, 0, 0));   // no bytes
  EXPECT_FALSE(g.in_area(2, 0, 0));   // no such gang
  // The grid is an owned copy.
  EXPECT_NE(g.grids[0].data.bytes().data(), bits);
  const sim::world::Territory& t = g;
  EXPECT_TRUE(t.in_area(0, 0, 0));
}

}  // namespace
