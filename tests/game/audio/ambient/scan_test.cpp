/*
 * Checks the scan that gathers the sounding tiles, objects and requested events around the
 * listener each frame and picks the voices to play. One Scan carries the state between frames: the
 * queued requests, the sources with their records, the listener's tile and the time of the next
 * random draw. street_mode tells how far the sources have to be renewed, and start_top shares out
 * a limited number of voices among the sorted sources. The street tests run whole frames through a
 * fixture in which playing and answer take the place of the sound device; plan_scan is checked
 * apart from them.
 */
#include "game/audio/ambient/scan.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/audio/ambient/fixture.hpp"
#include "game/audio/ambient/rules.hpp"
#include "game/shell/crt.hpp"

namespace {

using namespace game::audio::ambient;
using namespace ambient_fx;
namespace city = formats::save::city;

// Answers as a device on which nothing sounds; tests that need a sound to go on pass one that
// answers true.
const IsPlaying never = [](std::uint64_t) { return false; };

TEST(Queue, SettingsPriorityAndDrops) {
  auto b = bank();
  b[39] = sample({.priority = 2, .looping = false, .volume = 3000, .radius = 900, .full_radius = 50});
  b[40] = sample({.priority = 9, .looping = true, .volume = 100});
  Scan s;
  // With a fourth value of 0 the priority, volume and radius come from sample 39, the entry before
  // the one asked for; only looping is sample 40's.
  s.queue({10, 20, 0, 0, 40}, b, 1000);
  ASSERT_EQ(s.queued.size(), 1u);
  const Queued& q = s.queued[0];
  EXPECT_EQ(q.priority, 2);
  EXPECT_EQ(q.volume, 3000);
  EXPECT_EQ(q.radius, 900);
  EXPECT_TRUE(q.looping);  // sample 40's own
  EXPECT_EQ(q.sample, 40u);
  EXPECT_FALSE(q.timed);
  EXPECT_TRUE(s.dirty);
  s.dirty = false;
  s.queue({0, 0, 250, 3, 40}, b, 1000);  // background: its own settings
  EXPECT_EQ(s.queued[1].priority, 7);
  EXPECT_EQ(s.queued[1].volume, 0);
  // The duration of 250 counts from the time of the request: 1000 + 250 = 1250. The request above
  // had duration 0 and so has no end.
  EXPECT_EQ(s.queued[1].until_ms, 1250u);
  EXPECT_TRUE(s.queued[1].timed);
  EXPECT_FALSE(s.dirty);
  // Sample 73 is one past the bank's last, 72. The request is dropped and uses up no sequence
  // number, so next_seq stays at 2.
  s.queue({0, 0, 0, 0, 73}, b, 0);
  EXPECT_EQ(s.queued.size(), 2u);
  EXPECT_EQ(s.next_seq, 2u);
  formats::sound::SoundBank sb;
  // The header value is held between 1 and 16: 0 gives one voice and 17 gives 16.
  for (std::uint32_t w : {0u, 1u, 6u, 16u, 17u}) {
    sb.header[9] = w;
    EXPECT_EQ(voice_count(sb), w == 0 ? 1u : std::min(w, 16u));
  }
}

TEST(StreetMode, Table) {
  Scan s;
  EXPECT_EQ(street_mode(s, {50, 50}), Mode::Full);
  std::vector<Mode> still;
  // After the full rebuild seven frames on the same tile are Idle and the eighth is Settled. That
  // comes once: the ninth is Idle again.
  for (int i = 0; i < 9; ++i) still.push_back(street_mode(s, {50, 50}));
  EXPECT_EQ(still, (std::vector<Mode>{Mode::Idle, Mode::Idle, Mode::Idle, Mode::Idle, Mode::Idle, Mode::Idle,
                                      Mode::Idle, Mode::Settled, Mode::Idle}));
  // The distance counts from the tile of the last rebuild, not from the last frame. Tiles 51 and
  // 52 are 1 and 2 away from 50 and only shift, though each step is a single tile, as is the step
  // to 53.
  EXPECT_EQ(street_mode(s, {51, 50}), Mode::Shift);
  EXPECT_EQ(street_mode(s, {52, 50}), Mode::Shift);
  EXPECT_EQ(street_mode(s, {53, 50}), Mode::Rebuild);  // 3 from the rebuild tile
  EXPECT_EQ(s.rebuild_tile, (Tile{53, 50}));
  // A dirty scan is rebuilt even when the listener stands still, and a Rebuild uses the mark up.
  s.dirty = true;
  EXPECT_EQ(street_mode(s, {53, 50}), Mode::Rebuild);
  EXPECT_FALSE(s.dirty);
  EXPECT_EQ(street_mode(s, {74, 50}), Mode::Full);  // 21 tiles
  s.dirty = true;
  EXPECT_EQ(street_mode(s, {95, 50}), Mode::Full);
  EXPECT_TRUE(s.dirty);  // a Full rebuild leaves it for the next frame
  EXPECT_EQ(street_mode(s, {95, 50}), Mode::Rebuild);
}

// Sources for start_top: (sample, priority, volume, flags).
Scan sources(std::vector<std::tuple<std::uint64_t, std::uint8_t, std::uint16_t, std::uint8_t>> v) {
  Scan s;
  std::int32_t i = 0;
  for (auto [sample, pri, vol, flags] : v) {
    Rec r;
    r.sample = sample;
    r.priority = pri;
    r.volume = vol;
    r.flags = flags;
    // The running number in the key tells sources with the same sample apart, so the tests can say
    // which of them got a voice.
    s.sources.emplace_back(TileKey{i++, 0}, r);
  }
  return s;
}

TEST(StartTop, InstancesPriorityAndFinishing) {
  auto b = bank();
  // extra is the number of further voices a sample may have at the same time: one voice in all for
  // sample 1, two for sample 2. Of the five sources, numbers 0, 2 and 3 therefore play.
  b[1] = sample({.extra = 0});
  b[2] = sample({.extra = 1});
  Scan s = sources({{1, 3, 90, CANDIDATE}, {1, 3, 80, CANDIDATE}, {2, 4, 70, CANDIDATE}, {2, 4, 60, CANDIDATE},
                    {2, 4, 50, CANDIDATE}});
  auto v = start_top(s, b, 16);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].key, Key(TileKey{0, 0}));
  EXPECT_EQ(v[1].key, Key(TileKey{2, 0}));
  EXPECT_EQ(v[2].key, Key(TileKey{3, 0}));
  EXPECT_TRUE(v[0].start);
  EXPECT_EQ(v[0].frequency, 22'050u);
  EXPECT_EQ(s.sources[1].second.flags, CANDIDATE);  // waits for the first voice
  EXPECT_EQ(s.sources[0].second.flags, PLAYING);
  // Next frame: the playing ones go on; with one voice the rest are dropped.
  auto again = start_top(s, b, 16);
  EXPECT_FALSE(again[0].start);
  s.sources[2].second.flags |= LOOPING;
  // The only voice stays with source 0, so sources 2 and 3, both playing until now, lose theirs.
  auto one = start_top(s, b, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(s.finishing, (std::vector<Key>{TileKey{3, 0}}));  // the looping one is not listed
  EXPECT_EQ(s.selected.size(), 1u);
  // A silent playing source is dropped and frees its instance.
  Scan t = sources({{2, SILENT, 0, PLAYING}, {2, 4, 9, PLAYING}, {2, 4, 8, CANDIDATE}});
  auto w = start_top(t, b, 16);
  EXPECT_EQ(w.size(), 2u);
  EXPECT_EQ(t.finishing, (std::vector<Key>{TileKey{0, 0}}));
  EXPECT_EQ(t.sources[0].second.flags, 0);
}

TEST(StartTop, OrderAmongCandidates) {
  // The scan's sort: priority ascending, then volume descending, then list order.
  auto b = bank();
  // Six voices per sample keep the limit on instances out of this test, so only the limit of three
  // voices leaves a source out.
  for (auto& e : b) e = sample({.extra = 5});
  Scan s = sources({{1, 6, 100, CANDIDATE}, {2, 5, 10, CANDIDATE}, {3, 6, 300, CANDIDATE}, {4, 6, 100, CANDIDATE}});
  // The sort has to be stable: samples 1 and 4 tie at priority 6 and volume 100, and list order
  // gives the third voice to 1 and none to 4.
  std::stable_sort(s.sources.begin(), s.sources.end(), [](const auto& a, const auto& b2) {
    if (a.second.priority != b2.second.priority) return a.second.priority < b2.second.priority;
    return a.second.volume > b2.second.volume;
  });
  auto v = start_top(s, b, 3);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].sample, 2u);
  EXPECT_EQ(v[1].sample, 3u);
  EXPECT_EQ(v[2].sample, 1u);
}

// Each frame works on the same s, so later frames of a test build on the earlier ones. A test that
// wants a sound to be still running has to fill in playing and change answer before the next
// frame.
struct Street : ::testing::Test {
  sim::world::World w = world();
  std::vector<formats::sound::Sample> b = bank();
  Scan s;
  Playing playing;
  IsPlaying answer = never;
  std::vector<Voice> frame(const game::audio::Ear& ear, std::uint64_t now = 1000) {
    return scan(w, ear, b, 16, s, now, playing, answer);
  }
  std::vector<Key> keys() const {
    std::vector<Key> out;
    for (auto& [k, r] : s.sources) out.push_back(k);
    return out;
  }
};

TEST_F(Street, TilesAndObjectsOfTheWindow) {
  tile(w, 12, 12) = {};
  tile(w, 12, 12).kind = 2;
  // The body has to hold the matching alternative before its fields are set, since std::get throws
  // on another one.
  tile(w, 12, 12).body = city::body::Kind2{};
  std::get<city::body::Kind2>(tile(w, 12, 12).body).k2.business = 1;
  tile(w, 1, 1).kind = 3;
  tile(w, 1, 1).a = -1;
  tile(w, 1, 1).base.path_c = 7;
  const auto near = person(w, 5, 6, 28);
  person(w, 19, 19, 28);  // outside the window around (8, 8)
  // Made after near but placed on tile (5, 5) instead of (5, 6): its lead in the list shows the
  // order of the tiles, not that of creation.
  const auto early = person(w, 5, 5, 20);
  frame(ear_at(8));
  // Sorted after evaluation: the people's fresh records (priority 0) lead.
  EXPECT_EQ(keys(), (std::vector<Key>{ObjectKey{0, early}, ObjectKey{0, near}, TileKey{12, 12}, TileKey{1, 1}}));
  // The stream starts at 1 and one draw makes it state * 214013 + 2531011, so a second draw would
  // show here.
  EXPECT_EQ(w.crt_streams->main, 2'531'011u + 214'013u);  // the one draw of rnd
  // One tile to the right: a Shift brings the new column's objects.
  const auto right = person(w, 18, 10, 28);
  frame(ear_at(9));
  EXPECT_THAT(keys(), ::testing::UnorderedElementsAre(Key(ObjectKey{0, early}), Key(ObjectKey{0, near}),
                                                      Key(ObjectKey{0, right}), Key(TileKey{12, 12}),
                                                      Key(TileKey{1, 1})));
}

TEST_F(Street, TheWindowReachesNineTilesPastTheListenerAndTenBefore) {
  w = world(5, 5);  // 25 by 25 tiles; the listener at tile (12, 12)
  auto sounding = [&](std::int32_t x, std::int32_t y) {
    tile(w, x, y).kind = 3;
    tile(w, x, y).a = -1;
    tile(w, x, y).base.path_c = 7;
  };
  // On both axes, one tile just outside and one just inside at either end: -10 and 9 give 2 and
  // 21, which sound, while -11 and 10 give 1 and 22, which are left out.
  for (std::int32_t d : {-11, -10, 9, 10}) {
    sounding(12 + d, 3);
    sounding(3, 12 + d);
  }
  frame(ear_at(12));
  std::vector<Key> tiles;
  for (const Key& k : keys())
    if (std::holds_alternative<TileKey>(k)) tiles.push_back(k);
  EXPECT_THAT(tiles, ::testing::UnorderedElementsAre(Key(TileKey{2, 3}), Key(TileKey{21, 3}), Key(TileKey{3, 2}),
                                                     Key(TileKey{3, 21})));
}

TEST_F(Street, TheRandomValueIsDrawnAgainOnlyPastItsTime) {
  frame(ear_at(8), 1000);
  const auto first = w.crt_streams->main;
  frame(ear_at(8), 1100);  // at the time: no draw
  EXPECT_EQ(w.crt_streams->main, first);
  EXPECT_EQ(s.next_draw_ms, 1100u);
  // The next time counts from the frame that draws, not from the time that had passed: 1101 + 100
  // = 1201.
  frame(ear_at(8), 1101);
  EXPECT_NE(w.crt_streams->main, first);
  EXPECT_EQ(s.next_draw_ms, 1201u);
}

TEST_F(Street, StreetTileDrawsOnlyWhileSilent) {
  tile(w, 8, 8).body = city::body::Kind0{41};
  EXPECT_TRUE(map_object_count(w, 8, 8));
  EXPECT_FALSE(map_object_count(w, 9, 8));
  frame(ear_at(8), 1000);
  const auto after_one = w.crt_streams->main;
  ASSERT_EQ(s.sources.size(), 1u);
  EXPECT_EQ(s.sources[0].second.flags & PLAYING, PLAYING);
  playing[TileKey{8, 8}] = {7, 1};
  answer = [](std::uint64_t) { return true; };
  // Time 1050 lies before the next common draw at 1100, so a changed stream could only come from
  // the tile, which must not draw while its sound goes on.
  frame(ear_at(8), 1050);  // same 100 ms: no rnd draw, and the tile plays
  EXPECT_EQ(w.crt_streams->main, after_one);
}

TEST_F(Street, Kind2PlaysByTheRandomValue) {
  auto& t = tile(w, 8, 8);
  t.kind = 2;
  t.body = city::body::Kind2{};
  std::get<city::body::Kind2>(t.body).k2.business = 8;
  // The last argument is the random value: 4 chooses sample 30 and 5 chooses 31.
  EXPECT_EQ(map_sample(w, 8, 8, 0, 4), 30u);
  EXPECT_EQ(map_sample(w, 8, 8, 0, 5), 31u);
  // The city is 4 blocks of 5 tiles wide, so columns run from 0 to 19, and both -1 and 20 give no
  // sample.
  EXPECT_EQ(map_sample(w, -1, 8, 0, 5), std::nullopt);
  EXPECT_EQ(map_sample(w, 20, 8, 0, 5), std::nullopt);
  auto& k7 = tile(w, 7, 12);
  k7.kind = 7;
  city::body::Kind7 seven;
  seven.v_44[0] = 1;
  k7.body = seven;
  EXPECT_EQ(map_sample(w, 7, 12, 0, 1), 24u);
  auto& k8 = tile(w, 12, 13);
  k8.kind = 8;
  city::body::Kind8 eight;
  eight.business = 11;
  k8.body = eight;
  EXPECT_EQ(map_sample(w, 12, 13, 0, 2), 35u);
  EXPECT_FALSE(map_object_count(w, 12, 12));
}

TEST_F(Street, ForegroundRequestIsAnEventTheSameFrame) {
  tile(w, 8, 8).body = city::body::Kind0{41};
  frame(ear_at(8));
  // The listener stays where it is, but a foreground request marks the scan dirty, so the next
  // frame takes it in. As the first request it gets key 1.
  s.queue({8 * 96 + 48, 8 * 96 + 48, 0, 0, 39}, b, 1000);
  auto v = frame(ear_at(8), 1010);
  EXPECT_EQ(keys().back(), Key(EventKey{1}));
  ASSERT_FALSE(v.empty());
  EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const Voice& x) { return x.key == Key(EventKey{1}); }));
  // Not audible when first evaluated: done, never played.
  s.queue({100'000, 100'000, 0, 0, 39}, b, 1000);
  auto far = frame(ear_at(8), 1020);
  EXPECT_TRUE(s.queued.back().done);
  for (auto& x : far) EXPECT_NE(x.key, Key(EventKey{2}));
}

TEST_F(Street, TimedRequestIsCutAtItsEnd) {
  s.queue({8 * 96 + 48, 8 * 96 + 48, 200, 0, 39}, b, 1000);
  frame(ear_at(8), 1000);
  ASSERT_EQ(s.sources.size(), 1u);
  EXPECT_EQ(s.sources[0].second.flags, PLAYING);
  playing[EventKey{1}] = {39, 5};
  // The device reports that the sound goes on, so only the time can end it: 1000 + 200 = 1200. It
  // is kept at 1100 and cut in the frame at 1200 itself.
  const IsPlaying yes = [](std::uint64_t) { return true; };
  scan(w, ear_at(8), b, 16, s, 1100, playing, yes);
  EXPECT_EQ(s.sources[0].second.flags & PLAYING, PLAYING);
  scan(w, ear_at(8), b, 16, s, 1200, playing, yes);
  EXPECT_EQ(s.sources[0].second.flags, 0);
  EXPECT_EQ(s.sources[0].second.priority, SILENT);
}

TEST_F(Street, DeadObjectsLeaveTheSources) {
  const auto p = person(w, 8, 8, 28);
  frame(ear_at(8));
  EXPECT_EQ(keys(), (std::vector<Key>{ObjectKey{0, p}}));
  // The object is not taken out of the world's list here; being in the dead set is enough for the
  // scan to drop its source.
  w.dead.insert(p);
  frame(ear_at(8));
  EXPECT_TRUE(s.sources.empty());
}

TEST(PlanScan, RebuildsEveryFrameAndKeepsRecords) {
  auto w = world();
  auto b = bank();
  auto& t = tile(w, 8, 8);
  t.kind = 3;
  t.a = -1;
  t.base.path_c = 139;
  // In the street frames such a person becomes a source, but here it adds none: the two sources
  // counted below are the tile and the event.
  person(w, 8, 8, 28);
  Scan s;
  Playing playing;
  auto v = plan_scan(w, ear_at(8), b, 16, s, 0, playing, never);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].sample, 32u);
  EXPECT_EQ(s.last_tile, (Tile{8, 8}));
  // This entry tells the next call that the tile's sample 32 already has a voice, which is why it
  // is not started a second time.
  playing[TileKey{8, 8}] = {32, 9};
  const IsPlaying yes = [](std::uint64_t) { return true; };
  s.queue({8 * 96 + 48, 8 * 96 + 48, 0, 0, 12}, b, 0);
  auto again = plan_scan(w, ear_at(8), b, 16, s, 10, playing, yes);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].key, Key(TileKey{8, 8}));
  EXPECT_FALSE(again[0].start);  // the tile's record and voice carry on
  EXPECT_EQ(again[1].key, Key(EventKey{1}));
  EXPECT_TRUE(again[1].start);
  EXPECT_EQ(s.sources.size(), 2u);
  EXPECT_TRUE(s.dirty);  // left for the next street frame
  // Far away: nothing survives.
  plan_scan(w, ear_at(40), b, 16, s, 20, playing, yes);
  EXPECT_EQ(s.sources.size(), 1u);  // only the event
}

}  // namespace
