#include "sim/world/tile_people.hpp"

#include <gtest/gtest.h>

namespace {

using sim::world::object::ObjId;
using sim::world::tile_people::BodyLink;
using sim::world::tile_people::Mirror;
using sim::world::tile_people::Tile;
using sim::world::tile_people::TileLists;
using sim::world::tile_people::TilePeople;
namespace tp = sim::world::tile_people;

using Ids = std::vector<ObjId>;

Ids ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// People lists of a 40 x 32 block city (200 x 160 tiles).
TilePeople city() {
  TilePeople p;
  p.lists = TileLists(40, 32);
  return p;
}

TEST(TileLists, NewestFirstInlineUntilTheFifth) {
  TilePeople p = city();
  for (ObjId id : {1u, 2u, 3u}) EXPECT_TRUE(p.join(id, 4, 5));
  EXPECT_EQ(ids(p.at(4, 5)), (Ids{3, 2, 1}));
  EXPECT_TRUE(p.lists.inline_form({4, 5}));
  p.join(4, 4, 5);
  EXPECT_TRUE(p.lists.inline_form({4, 5}));
  p.join(5, 4, 5);
  EXPECT_FALSE(p.lists.inline_form({4, 5}));
  EXPECT_EQ(ids(p.at(4, 5)), (Ids{5, 4, 3, 2, 1}));
  EXPECT_EQ(p.stamp, 5u);
  EXPECT_EQ(*p.join_stamp.get(3), 3u);
  p.leave(3);
  EXPECT_EQ(ids(p.at(4, 5)), (Ids{5, 4, 2, 1}));
  EXPECT_EQ(p.listed_at.get(3), nullptr);
  EXPECT_EQ(*p.join_stamp.get(3), 3u);  // the stamp stays
}

TEST(TileLists, JoiningWhereAlreadyListedOnlyMovesTheListing) {
  TilePeople p = city();
  p.join(1, 4, 5);
  p.join(2, 4, 5);
  p.join(1, 7, 7);  // moves 1
  EXPECT_EQ(ids(p.at(4, 5)), (Ids{2}));
  // A stale entry (left by a copy) becomes the listing in place.
  p.lists.get_mut({4, 5})->push_back(1);
  std::uint64_t stamp = p.stamp;
  EXPECT_FALSE(p.join(1, 4, 5));
  EXPECT_EQ(p.stamp, stamp);
  EXPECT_EQ(ids(p.at(4, 5)), (Ids{2, 1}));
  EXPECT_TRUE(p.at(7, 7).empty());
  EXPECT_EQ(*p.listed_at.get(1), (Tile{4, 5}));
}

// none_at answers as at(...).empty() for every form a tile's list takes.
TEST(TileLists, NoneAtAgreesWithTheList) {
  TilePeople p = city();
  p.join(1, 4, 5);  // inline
  for (ObjId id = 2; id <= 6; ++id) p.join(id, 9, 9);  // list form
  p.join(7, 12, 12);
  p.leave(7);  // an emptied inline entry
  for (ObjId id = 8; id <= 12; ++id) p.join(id, 20, 20);
  for (ObjId id = 8; id <= 12; ++id) p.leave(id);  // an emptied list form
  p.join(13, -3, 7);  // far, off the map
  const std::vector<Tile> tiles = {{4, 5},     {9, 9},   {12, 12}, {20, 20}, {-3, 7},     {0, 0},
                                   {199, 159}, {200, 5}, {5, 160}, {-1, -1}, {4000, 4000}};
  for (const Tile t : tiles) EXPECT_EQ(p.none_at(t.x, t.y), p.at(t.x, t.y).empty()) << t.x << "," << t.y;
  EXPECT_FALSE(p.none_at(9, 9));
  EXPECT_TRUE(p.none_at(20, 20));
  EXPECT_FALSE(p.none_at(-3, 7));
}

// A row's listed tiles are those none_at finds listed among the dense
// tiles of the span, whatever the span's ends and the rows' width.
TEST(TileLists, ListedInRowAgreesWithNoneAt) {
  TilePeople p;
  p.lists = TileLists(100, 10);  // 500 x 50 tiles
  p.join(1, 0, 0);
  p.join(2, 7, 0);
  for (ObjId id = 3; id <= 8; ++id) p.join(id, 8, 0);  // list form
  p.join(9, 255, 3);
  p.join(10, 499, 49);  // widens the rows
  p.join(11, 12, 3);
  p.leave(11);  // emptied
  p.join(12, -2, 3);  // far
  p.join(13, 500, 3);  // far, beside the map
  struct Span {
    std::int32_t y, x0, x1;
  };
  const Span spans[] = {{0, 0, 500},  {0, 1, 8},     {0, -5, 9},     {3, 0, 500}, {3, 256, 600},
                        {49, 0, 500}, {49, 499, 500}, {50, 0, 500},  {-1, 0, 500}, {3, 20, 10}};
  for (const Span s : spans) {
    std::vector<std::int32_t> got, want;
    p.lists.each_listed_in_row(s.y, s.x0, s.x1, [&](std::int32_t x) { got.push_back(x); });
    for (std::int32_t x = s.x0; x < s.x1; ++x) {
      const Tile t{static_cast<std::int16_t>(x), static_cast<std::int16_t>(s.y)};
      if (p.lists.is_dense(t) && !p.none_at(t.x, t.y)) want.push_back(x);
    }
    EXPECT_EQ(got, want) << s.y << ": " << s.x0 << ".." << s.x1;
  }
  std::vector<std::int32_t> row0;
  p.lists.each_listed_in_row(0, 0, 500, [&](std::int32_t x) { row0.push_back(x); });
  EXPECT_EQ(row0, (std::vector<std::int32_t>{0, 7, 8}));
  TilePeople none;  // no city: no dense tile
  none.join(1, 0, 0);
  none.lists.each_listed_in_row(0, 0, 10, [](std::int32_t) { ADD_FAILURE(); });
}

// The row pass skips tiles by their bits: after every kind of change, with
// the rows widened on the way, it finds what a walk of every tile finds.
TEST(TileLists, ListedInRowFollowsEveryChange) {
  TilePeople p;
  p.lists = TileLists(60, 12);  // 300 x 60 tiles: rows widen at x 256
  std::uint32_t seed = 12345;
  const auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const auto check = [&](int step) {
    ASSERT_TRUE(p.lists.listed_bits_hold()) << step;
    for (std::int32_t y = 0; y < 60; ++y) {
      std::vector<std::int32_t> got, want;
      p.lists.each_listed_in_row(y, 0, 300, [&](std::int32_t x) { got.push_back(x); });
      for (std::int32_t x = 0; x < 300; ++x)
        if (!p.none_at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) want.push_back(x);
      ASSERT_EQ(got, want) << "step " << step << " row " << y;
    }
  };
  for (int step = 0; step < 3000; ++step) {
    const ObjId id = next(40);
    // Mostly a corner of the map, so that lists fill and empty again; the
    // far column widens the rows once.
    const Tile t{static_cast<std::int16_t>(step == 1500 ? 290 : next(12)), static_cast<std::int16_t>(next(6))};
    switch (next(7)) {
      case 0:
      case 1: p.join(id, t.x, t.y); break;
      case 2: p.leave(id); break;
      case 3: p.relist(id, next(2) == 0 ? std::optional<Tile>{} : std::optional<Tile>{t}); break;
      case 4: p.join_off_pos(id, t, Tile{static_cast<std::int16_t>(t.x + 1), t.y}); break;
      case 5:
        if (auto* l = p.lists.get_mut(t)) next(2) == 0 ? l->clear() : l->push_back(id);
        break;
      case 6:
        p.lists.remove_id(t, id);
        p.lists.drop_if_empty(t);
        break;
    }
    ASSERT_TRUE(p.lists.listed_bits_hold()) << step;
    if (step % 50 == 0 || step == 1500) check(step);
  }
  check(3000);
  EXPECT_EQ(p.lists.shift(), 9u);
}

TEST(TileLists, RowsWidenAndFarTilesStayOutOfThem) {
  TilePeople p;
  p.lists = TileLists(100, 10);  // 500 x 50 tiles
  p.join(1, 3, 4);
  p.join(2, 255, 49);
  EXPECT_EQ(p.lists.shift(), 8u);
  std::size_t rows = p.lists.dense_size() >> 8;
  p.join(3, 300, 10);
  EXPECT_EQ(p.lists.shift(), 9u);
  EXPECT_EQ(p.lists.dense_size(), rows << 9);
  EXPECT_EQ(ids(p.at(3, 4)), (Ids{1}));
  EXPECT_EQ(ids(p.at(255, 49)), (Ids{2}));
  EXPECT_EQ(ids(p.at(300, 10)), (Ids{3}));

  // Off the city's map: the far map, however large the coordinates.
  TilePeople q = city();
  q.join(7, 4000, 4000);
  EXPECT_EQ(q.lists.dense_size(), 0u);  // a far position allocates no row
  q.join(8, -1, 5);
  q.join(9, 5000, 0);
  q.join(10, 0, 0);
  q.join(11, 200, 3);  // just beside the map
  EXPECT_EQ(q.lists.dense_size(), 256u);  // one row, for (0, 0)
  EXPECT_EQ(q.lists.far_size(), 4u);
  auto sorted = q.tiles();
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(sorted[0].first, (Tile{-1, 5}));
  EXPECT_EQ(sorted[1].first, (Tile{0, 0}));
  EXPECT_EQ(sorted[2].first, (Tile{200, 3}));
  EXPECT_EQ(sorted[4].first, (Tile{5000, 0}));
  EXPECT_EQ(ids(q.at(4000, 4000)), (Ids{7}));

  TilePeople none;  // no city: every tile is far
  none.join(1, 0, 0);
  EXPECT_EQ(none.lists.dense_size(), 0u);
  EXPECT_EQ(ids(none.at(0, 0)), (Ids{1}));
}

TEST(TileLists, MarkingFollowsAllDirty) {
  TilePeople p = city();
  p.leave(4);  // not listed: only the bits change
  EXPECT_TRUE(p.sync.marked.test(4));
  EXPECT_TRUE(p.sync.relisted.test(4));
  EXPECT_TRUE(p.tiles().empty());
  TilePeople q = city();
  q.sync.all_dirty = true;
  q.join(3, 1, 1);
  q.leave(3);
  EXPECT_TRUE(q.sync.marked.words.empty());
  EXPECT_TRUE(q.sync.relisted.words.empty());
}

TEST(Mirrors, AnOffPositionListingCopiesTheOwnTail) {
  TilePeople p = city();
  Tile l{1, 1}, o{2, 2};
  p.join_off_pos(9, l, o);  // listed on L while standing on O
  EXPECT_EQ(ids(p.at(1, 1)), (Ids{9}));
  EXPECT_EQ(*p.listed_at.get(9), o);
  EXPECT_EQ(*p.off_pos.get(9), l);
  p.join(5, 3, 3);
  p.join(6, 3, 3);
  p.join(9, 3, 3);  // N = (3, 3) reads 9, 6, 5
  EXPECT_EQ(p.mirrors, (std::vector<Mirror>{Mirror{l, 9, {3, 3}}}));
  EXPECT_EQ(ids(p.at(1, 1)), (Ids{9, 6, 5}));
  p.leave(6);  // leaving N leaves the copy at once
  EXPECT_EQ(ids(p.at(1, 1)), (Ids{9, 5}));
  p.leave(9);  // the record goes; L keeps its last copy
  EXPECT_TRUE(p.mirrors.empty());
  EXPECT_EQ(ids(p.at(1, 1)), (Ids{9, 5}));
  EXPECT_EQ(ids(p.at(3, 3)), (Ids{5}));
}

TEST(StaleRiders, CountAsListedOnTheBoardingTileOnlyWhileStandingThere) {
  TilePeople p = city();
  Tile s{4, 4};
  p.join(3, 4, 4);
  p.leave_stale_rider(3);
  EXPECT_TRUE(p.off_map.contains(3));
  EXPECT_EQ(*p.off_pos.get(3), s);
  EXPECT_EQ(ids(p.at(4, 4)), (Ids{3}));
  EXPECT_TRUE(p.sync_stale_rider(3, Tile{5, 5}));
  EXPECT_EQ(p.listed_at.get(3), nullptr);
  EXPECT_TRUE(p.sync_stale_rider(3, s));
  EXPECT_EQ(*p.listed_at.get(3), s);
  EXPECT_EQ(ids(p.at(4, 4)), (Ids{3}));  // the list is not changed
  p.off_map.erase(3);                     // placed again: the entry stays
  EXPECT_FALSE(p.sync_stale_rider(3, s));
  EXPECT_TRUE(p.off_pos.has(3));
  p.lists.remove_id(s, 3);  // no longer held by S
  EXPECT_FALSE(p.sync_stale_rider(3, s));
  EXPECT_FALSE(p.off_pos.has(3));
}

TEST(Birds, OneStampPerJoinAndCountsPerTile) {
  TilePeople p = city();
  p.bird_join(7, 0, 3, 3);
  p.bird_join(7, 0, 3, 3);
  EXPECT_EQ(p.stamp, 1u);
  p.bird_join(7, 1, 3, 3);
  p.bird_join(2, 4, 3, 3);
  EXPECT_EQ(p.birds_at(3, 3), (std::vector<tp::BirdKey>{{2, 4}, {7, 0}, {7, 1}}));
  p.bird_join(7, 0, 4, 3);
  EXPECT_EQ(p.birds_at(3, 3).size(), 2u);
  EXPECT_EQ(p.birds_at(4, 3).size(), 1u);
  EXPECT_EQ(p.birds.size(), 3u);
  p.bird_leave(7, 0);
  p.bird_leave(7, 0);
  EXPECT_TRUE(p.birds_at(4, 3).empty());
  EXPECT_EQ(p.birds.size(), 2u);
  EXPECT_EQ(p.birds.far_tiles(), 1u);  // (3, 3): this city has no bird grid
  EXPECT_TRUE(p.sync.marked.words.empty());
}

// The per-tile index against a walk of every bird, over joins, moves (to a
// new tile and back onto the old one), repeated joins and leaves, on a
// handful of tiles so that tiles empty out and fill again; a copy made
// half-way keeps its own index. With a bird grid the tiles span its corner,
// its edge and tiles beyond it on both sides; without one every tile is far.
TEST(Birds, TheTileIndexEqualsAWalkOfEveryBird) {
  auto walk = [](const TilePeople& p, Tile t) {
    std::vector<tp::BirdKey> out;
    p.birds.each([&](tp::BirdKey key, const tp::BirdIndex::At& at) {
      if (at.tile == t) out.push_back(key);
    });
    return out;
  };
  struct Case {
    const char* name;
    TilePeople start;
    std::int16_t x0, y0;  // the 3 x 2 tiles from here
    std::size_t far_most;
  };
  const Case cases[] = {
      {"no grid", city(), 0, 0, 6},
      {"grid corner", TilePeople::fresh(1, 1), -1, -1, 4},
      {"grid edge", TilePeople::fresh(1, 1), 3, 4, 4},
  };
  for (const auto& c : cases) {
    auto check = [&](const TilePeople& p, int step) {
      std::size_t held = 0;
      for (std::int16_t x = c.x0; x < c.x0 + 3; ++x)
        for (std::int16_t y = c.y0; y < c.y0 + 2; ++y) {
          ASSERT_EQ(p.birds_at(x, y), walk(p, {x, y})) << c.name << " step " << step << " tile " << x << "," << y;
          held += p.birds_at(x, y).size();
        }
      ASSERT_EQ(held, p.birds.size()) << c.name << " step " << step;
      ASSERT_LE(p.birds.far_tiles(), c.far_most) << c.name << " step " << step;
    };
    TilePeople p = c.start;
    TilePeople half;
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    auto tile = [&](std::uint32_t r) { return static_cast<std::int16_t>(r); };
    for (int step = 0; step < 600; ++step) {
      const auto owner = static_cast<std::uint32_t>(next() % 5);
      const auto index = static_cast<std::uint8_t>(next() % 3);
      if (next() % 4 == 0)
        p.bird_leave(owner, index);
      else
        p.bird_join(owner, index, tile(c.x0 + next() % 3), tile(c.y0 + next() % 2));
      check(p, step);
      if (step == 300) half = p;
    }
    check(half, 300);
    half.bird_leave(0, 0);
    half.bird_join(4, 2, tile(c.x0 + 2), tile(c.y0 + 1));
    check(half, 301);
    check(p, 600);
    for (std::uint32_t owner = 0; owner < 5; ++owner)
      for (std::uint8_t index = 0; index < 3; ++index) p.bird_leave(owner, index);
    EXPECT_EQ(p.birds.size(), 0u) << c.name;
    EXPECT_EQ(p.birds.far_tiles(), 0u) << c.name;  // emptied far tiles are dropped
  }
}

// A move is a leave and a join: the same birds, tiles and stamps, for a bird
// not listed yet, one moving onto its own tile (stamped again) and one
// moving to another tile, over a run that empties and fills tiles.
TEST(Birds, AMoveIsALeaveAndAJoin) {
  TilePeople moved = TilePeople::fresh(1, 1), plain = TilePeople::fresh(1, 1);
  std::uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int step = 0; step < 400; ++step) {
    const auto owner = static_cast<std::uint32_t>(next() % 4);
    const auto index = static_cast<std::uint8_t>(next() % 3);
    const auto x = static_cast<std::int16_t>(next() % 3 + 3), y = static_cast<std::int16_t>(next() % 2 + 4);
    if (next() % 5 == 0) {
      moved.bird_leave(owner, index);
      plain.bird_leave(owner, index);
    } else {
      moved.bird_move(owner, index, x, y);
      plain.bird_leave(owner, index);
      plain.bird_join(owner, index, x, y);
    }
    ASSERT_EQ(moved.birds, plain.birds) << "step " << step;
    for (std::int16_t tx = 3; tx < 6; ++tx)
      for (std::int16_t ty = 4; ty < 6; ++ty) ASSERT_EQ(moved.birds_at(tx, ty), plain.birds_at(tx, ty)) << "step " << step;
    ASSERT_EQ(moved.stamp, plain.stamp) << "step " << step;
  }
  EXPECT_GT(moved.stamp, 300u);  // joins and moves each took a stamp
}

TEST(Stamps, SubsEffectsAndPuffs) {
  TilePeople p = city();
  p.add_sub(1, 1);
  p.add_effect();
  p.add_sub(1, 1);
  p.add_puff();
  EXPECT_EQ(p.subs.at({1, 1}), (std::vector<std::uint64_t>{3, 1}));
  EXPECT_EQ(p.sub_stamp(1, 1, 1, 2), 1u);
  EXPECT_EQ(p.sub_stamp(1, 1, 1, 1), std::nullopt);  // more stamps than pieces
  EXPECT_EQ(p.sub_stamp(1, 1, 2, 5), std::nullopt);
  EXPECT_EQ(p.sub_stamp(2, 1, 0, 5), std::nullopt);
  p.add_effect();
  const bool keep[] = {false, true};
  p.retain_effects(keep);
  EXPECT_EQ(p.effects, (std::vector<std::uint64_t>{5}));
  const bool wrong[] = {true, true};
  p.retain_puffs(wrong);  // one flag too many
  EXPECT_TRUE(p.puffs.empty());
  p.retain_effects({});
  EXPECT_TRUE(p.effects.empty());
}

TEST(Bodies, NewestFirstAndNoRepeats) {
  TilePeople p = city();
  EXPECT_TRUE(p.add_body(1, 6, 6));
  EXPECT_TRUE(p.add_body(2, 6, 6));
  EXPECT_FALSE(p.add_body(1, 6, 6));
  EXPECT_EQ(ids(p.bodies_at(6, 6)), (Ids{2, 1}));
  EXPECT_TRUE(p.add_body(1, 7, 7));  // not taken off its first tile
  EXPECT_EQ(ids(p.bodies_at(6, 6)), (Ids{2, 1}));
  EXPECT_EQ(*p.body_tile.get(1), (Tile{7, 7}));
}

// A person (9) held by the stale list P of a mirror dies on T, where body
// c (4) lies: P runs on into the bodies.
struct StaleDeath {
  TilePeople p = city();
  Tile pl{1, 1}, t{6, 6};
  explicit StaleDeath(bool fix) {
    p.add_body(4, t.x, t.y);
    p.join_off_pos(9, pl, {2, 2});
    p.join(8, 3, 3);
    p.join(9, 3, 3);  // P = (1, 1) reads 9, 8
    p.join(9, 6, 6);  // the person walks onto T
    tp::lay_body_lists(p, 9, t.x, t.y, fix);
  }
};

TEST(Bodies, AStaleListRunsOnIntoTheBodyList) {
  StaleDeath d(false);
  EXPECT_EQ(ids(d.p.at(1, 1)), (Ids{9, 4}));
  EXPECT_EQ(ids(d.p.bodies_at(6, 6)), (Ids{9, 4}));
  EXPECT_EQ(d.p.body_links, (std::vector<BodyLink>{BodyLink{d.pl, 9, d.t}}));
  EXPECT_TRUE(d.p.at(6, 6).empty());
  d.p.remove_body(9);  // cuts P behind the person and drops the link
  EXPECT_EQ(ids(d.p.at(1, 1)), (Ids{9}));
  EXPECT_TRUE(d.p.body_links.empty());
  EXPECT_EQ(ids(d.p.bodies_at(6, 6)), (Ids{4}));
  EXPECT_EQ(d.p.body_tile.get(9), nullptr);
}

TEST(Bodies, RemovingAnOlderBodyTakesItOutBehindThePerson) {
  StaleDeath d(false);
  d.p.remove_body(4);
  EXPECT_EQ(ids(d.p.at(1, 1)), (Ids{9}));
  EXPECT_EQ(d.p.body_links.size(), 1u);
  EXPECT_EQ(ids(d.p.bodies_at(6, 6)), (Ids{9}));
  d.p.remove_body(9);
  EXPECT_FALSE(d.p.bodies.contains({6, 6}));
}

TEST(Bodies, WithTheFixTheDeadLeaveEveryList) {
  StaleDeath d(true);
  for (const auto& [t, list] : d.p.tiles()) EXPECT_EQ(std::count(list.begin(), list.end(), 9u), 0) << t.x;
  EXPECT_TRUE(d.p.body_links.empty());
  EXPECT_EQ(ids(d.p.bodies_at(6, 6)), (Ids{9, 4}));
}

TEST(Bodies, TakingThemDropsTheLinksButNotTheStaleLists) {
  StaleDeath d(false);
  EXPECT_EQ(d.p.take_bodies(6, 6), (Ids{9, 4}));
  EXPECT_TRUE(d.p.body_links.empty());
  EXPECT_EQ(ids(d.p.at(1, 1)), (Ids{9, 4}));
  EXPECT_EQ(d.p.body_tile.get(4), nullptr);
  EXPECT_TRUE(d.p.take_bodies(6, 6).empty());
}

// A tile is quiet only when a cleanup would find nothing there: no person,
// body, link into its bodies or bird, on the grid and off it; an emptied
// list or bird tile is quiet again, a body entry left empty is not.
TEST(TilePeople, QuietOnlyWhereNothingIsHeld) {
  for (const bool grid : {false, true}) {
    TilePeople p = city();
    if (grid) p.birds = tp::BirdIndex(200, 160);
    p.join(1, 4, 5);
    for (ObjId id = 2; id <= 6; ++id) p.join(id, 20, 20);
    for (ObjId id = 2; id <= 6; ++id) p.leave(id);
    p.join(7, -3, 7);
    p.add_body(8, 6, 6);
    p.bodies[{8, 8}];
    p.body_links.push_back(BodyLink{{1, 1}, 8, {9, 9}});
    p.bird_join(3, 0, 10, 10);
    p.bird_join(3, 1, 11, 11);
    p.bird_leave(3, 1);
    const std::pair<Tile, bool> cases[] = {
        {{4, 5}, false},   {{20, 20}, true}, {{-3, 7}, false}, {{6, 6}, false},     {{8, 8}, false},
        {{9, 9}, false},   {{1, 1}, true},   {{10, 10}, false}, {{11, 11}, true},   {{0, 0}, true},
        {{200, 5}, true},  {{-1, -1}, true},
    };
    for (const auto& [t, quiet] : cases) EXPECT_EQ(p.quiet_at(t.x, t.y), quiet) << grid << " " << t.x << "," << t.y;
  }
}

TEST(Bodies, LeaveListedEmptiesEveryListOfTheId) {
  TilePeople p = city();
  p.join(1, 0, 0);
  p.join(2, 5000, 5);
  p.lists.push_front({5000, 5}, 1);
  p.lists.push_front({-3, 2}, 1);
  p.join(3, 1, 0);
  p.lists.push_front({1, 0}, 1);
  p.leave_listed(1);
  EXPECT_TRUE(p.at(0, 0).empty());
  EXPECT_TRUE(p.lists.inline_form({0, 0}));
  EXPECT_EQ(ids(p.at(5000, 5)), (Ids{2}));
  EXPECT_EQ(ids(p.at(1, 0)), (Ids{3}));
  EXPECT_EQ(p.lists.far_size(), 1u);  // (-3, 2) emptied and gone
  EXPECT_EQ(*p.listed_at.get(1), (Tile{0, 0}));  // not touched
}

TEST(TileHash, MixesBothCoordinates) {
  tp::TileHash h;
  EXPECT_NE(h({1, 2}), h({2, 1}));
  constexpr std::uint64_t K = 0x517CC1B727220A95ull;
  std::uint64_t x = std::uint64_t{0xFFFF} * K;
  EXPECT_EQ(h({-1, 3}), static_cast<std::size_t>((std::rotl(x, 5) ^ 3) * K));
}

}  // namespace
