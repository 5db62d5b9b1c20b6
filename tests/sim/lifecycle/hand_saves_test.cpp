// Saved games encoded by hand from the stored layouts (not by our writer)
// at the world level: each becomes a world, the save of the running game
// writes it again, and the written file reads and loads back.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"
#include "support/hand_save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using namespace hand_save;
namespace fs = formats::save;
using sim::world::World;

struct Loaded {
  fs::Save save;
  std::vector<formats::chunks::Chunk> raw;
};

Loaded parse(const Spec& spec) {
  auto packed = formats::pack_write::pack_owned(Writer(spec).container());
  EXPECT_TRUE(packed) << packed.error().display();
  if (!packed) return {};
  auto parsed = fs::parse_fan(*packed);
  EXPECT_TRUE(parsed) << parsed.error().display();
  if (!parsed) return {};
  auto raw = parsed->first.raw;
  return {std::move(parsed->first), std::move(raw)};
}

World load(fs::Save s) {
  auto w = sim::lifecycle::from_save(std::move(s), {});
  EXPECT_TRUE(w) << w.error().display();
  return w ? std::move(*w) : World{};
}

// The save of the running game (a tick state made from the world), as a
// file read back.
struct Saved {
  fs::Save save;
  sim::people::TickState tick;
};
Saved save_running(World& w, std::vector<formats::chunks::Chunk> raw) {
  Saved out{{}, sim::people::TickState::make(w)};
  auto file = fs::write::save_file(sim::lifecycle::save_out::game_save_with(w, std::move(raw), &out.tick), std::nullopt);
  EXPECT_TRUE(file) << file.error().display();
  if (!file) return out;
  auto back = fs::parse_fan(*file);
  EXPECT_TRUE(back) << back.error().display();
  if (back) out.save = std::move(back->first);
  return out;
}

TEST(HandSaves, EmptyCitiesBecomeWorldsWithoutBlocks) {
  struct Case {
    const char* name;
    Form form;
    std::uint32_t width, height;
  };
  for (const Case& c : {Case{"standard", standard(), 0, 0}, Case{"scenario", scenario(), 0, 0},
                        Case{"extended", extended(2), 0, 0}, Case{"no height", standard(), 5, 0},
                        Case{"no width", extended(2), 0, 7}}) {
    SCOPED_TRACE(c.name);
    Spec spec(c.form);
    spec.width = c.width;
    spec.height = c.height;
    auto [save, raw] = parse(spec);
    World w = sim::lifecycle::after_game_load(load(std::move(save)));
    EXPECT_EQ(w.game.city.blocks.size(), 0u);
    EXPECT_TRUE(w.place_map_shared()->tiles.empty());
    auto saved = save_running(w, raw);
    EXPECT_EQ(std::pair(saved.save.game.city.width, saved.save.game.city.height), std::pair(c.width, c.height));
    EXPECT_EQ(saved.save.game.city.blocks.size(), 0u);
    // The stored random value is the generator's next draw.
    EXPECT_EQ(saved.save.game.city.stored_random, sim::lifecycle::save_out::peek_random(w.rng.state));
    World again = load(std::move(saved.save));
    EXPECT_EQ(again.rng.state, sim::lifecycle::save_out::peek_random(w.rng.state));
  }
}

// The gangs' grids widened after a load hold the whole bytes of their cells
// in every gang chunk written: w x h / 8, and 25 w h / 8 for the tile grid.
TEST(HandSaves, LargeCityGridsKeepTheWholeBytesOfTheirCells) {
  for (auto [w, h] : {std::pair{41u, 1u}, {1u, 33u}, {41u, 33u}, {42u, 33u}}) {
    SCOPED_TRACE(base::cat(w, " x ", h));
    Spec spec(extended(4));
    spec.width = w;
    spec.height = h;
    auto [save, raw] = parse(spec);
    World world = sim::lifecycle::after_game_load(load(std::move(save)));
    auto saved = save_running(world, raw);
    auto& o = saved.save.objects;
    ASSERT_TRUE(o.gang8 && o.chunk9.gang);
    for (const auto* g : {&o.chunk6.gang.gang, &o.gang7.gang, &o.gang8->gang, &o.chunk9.gang->gang}) {
      EXPECT_EQ(std::tuple(g->grid_a.w, g->grid_a.h, g->grid_a.data.size()), std::tuple(w, h, w * h / 8));
      EXPECT_EQ(std::tuple(g->grid_b.w, g->grid_b.h, g->grid_b.data.size()), std::tuple(w, h, w * h / 8));
      EXPECT_EQ(std::tuple(g->grid_c.w, g->grid_c.h, g->grid_c.data.size()),
                std::tuple(5 * w, 5 * h, 25 * w * h / 8));
    }
  }
}

// Tiles whose recomputed header would name another body keep theirs, and
// the save counts them: in each block the street tiles of the one-flag body
// with flag bit 4 set and the buildings anchored on street tiles and on a
// building of kind 1.
TEST(HandSaves, TileHeadersTheSaveCannotWriteAreKeptAndCounted) {
  const Spec spec = street_city();
  std::size_t flagged = 0;
  for (const Tile& t : spec.tiles) flagged += t.kind == 0 && t.b == 0 && (t.body[2] & 0x10) ? 1 : 0;
  ASSERT_GT(flagged, 0u);
  auto [save, raw] = parse(spec);
  World w = sim::lifecycle::after_game_load(load(std::move(save)));
  auto saved = save_running(w, raw);
  EXPECT_EQ(saved.tick.notes.count(sim::lifecycle::save_out::KEPT_TILE_HEADER), flagged + 3 * 4);
  const auto& blocks = saved.save.game.city.blocks;
  ASSERT_EQ(blocks.size(), 4u);
  for (std::size_t b = 0; b < 4; ++b)
    for (std::size_t t = 0; t < 25; ++t) {
      const auto& got = blocks[b].tiles[t];
      const Tile& want = spec.tiles[25 * b + t];
      EXPECT_EQ(std::tuple(got.a, got.kind, got.b), std::tuple(want.a, t == 13 ? 9 : want.kind, want.b))
          << "block " << b << " tile " << t;
    }
}

// A kind-9 report entry through the steps of the save: the load and a save
// of the loaded world keep it; the weekly reference repair that the save of
// a running game runs drops it when its event is held by neither the police
// nor the FBI, and keeps it when the FBI holds it.
TEST(HandSaves, Kind9EntryGoesOnlyWhenItsEventIsNotHeld) {
  for (std::uint32_t kind9 : {EVENT, 0u}) {
    SCOPED_TRACE(kind9);
    auto [save, raw] = parse(report_save(kind9));
    World w = load(std::move(save));
    ASSERT_EQ(w.game.report.entries.size(), 4u);
    EXPECT_EQ(sim::lifecycle::save_out::to_save(w, raw).game.report.entries.size(), 4u);
    w = sim::lifecycle::after_game_load(std::move(w));
    EXPECT_EQ(w.game.report.entries.size(), 4u);
    auto counts = sim::lifecycle::fix_refs::week_fix_references(w);
    const std::size_t left = kind9 == EVENT ? 4 : 3;
    ASSERT_EQ(w.game.report.entries.size(), left);
    EXPECT_EQ(counts.report_counts.removed, kind9 == EVENT ? 0 : 1);
    EXPECT_EQ(w.game.report.entries.back().kind, kind9 == EVENT ? 9u : 3u);
    auto saved = save_running(w, raw);
    EXPECT_EQ(saved.save.game.report.entries.size(), left);
    EXPECT_EQ(saved.save.refs.report.size(), left);
  }
}

}  // namespace
