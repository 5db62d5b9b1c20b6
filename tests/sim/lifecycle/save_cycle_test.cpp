// Saves of a running game read back and saved again: what the after-load
// passes and the save's preparation change on purpose, rule by rule, and a
// second cycle that gives the first one's file back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "load_fx.hpp"
#include "sim/lifecycle/load_draws.hpp"
#include "sim/core/rng.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/lifecycle/after_load.hpp"

namespace {

using sim::world::World;
namespace fs = formats::save;
namespace city = fs::city;
using fs::objects::first_difference;
using sim::lifecycle::save_out::game_save;
using sim::lifecycle::save_out::peek_random;

struct Cycle {
  fs::Save save;                    // as the save of a running game made it
  std::vector<std::uint8_t> bytes;  // and as written
  std::uint32_t draws = 0;          // the loader's draws after the load
};

// One load of the file, the after-load passes and the save of a running game.
Cycle cycle(std::span<const std::uint8_t> bytes) {
  auto parsed = fs::parse_fan(bytes);
  EXPECT_TRUE(parsed) << parsed.error().display();
  if (!parsed) return {};
  auto raw = parsed->first.raw;
  World w = load_fx::load(std::move(parsed->first));
  Cycle c;
  c.draws = sim::lifecycle::load_draws::loader_draws(w);
  w = sim::lifecycle::after_game_load(std::move(w));
  c.save = game_save(w, raw);
  auto out = fs::write::save_file(c.save, parsed->second);
  EXPECT_TRUE(out) << out.error().display();
  if (out) c.bytes = std::move(*out);
  return c;
}

std::vector<std::uint8_t> bytes_of(const fs::Save& s, const fs::ExtPayload& ext = std::nullopt) {
  auto out = fs::write::save_file(s, ext);
  EXPECT_TRUE(out) << out.error().display();
  return out ? std::move(*out) : std::vector<std::uint8_t>{};
}

// The stored random value after a load that draws `draws` times and a save.
std::uint32_t advanced(std::uint32_t stored, std::uint32_t draws) {
  sim::core::rng::GameRng r{stored};
  for (std::uint32_t i = 0; i < draws; ++i) r.next();
  return peek_random(r.state);
}

// The first field where the two saves differ, or none.
std::optional<std::string> difference(const fs::Save& want, const fs::Save& got) {
  if (auto d = first_difference(want.game, got.game)) return "game." + *d;
  if (auto d = first_difference(want.objects, got.objects)) return "objects." + *d;
  if (auto d = first_difference(want.refs, got.refs)) return "refs." + *d;
  if (auto d = first_difference(want.names_used, got.names_used)) return "names_used." + *d;
  if (want.raw.size() != got.raw.size()) return std::string("raw: chunk count");
  for (std::size_t i = 0; i < want.raw.size(); ++i)
    if (want.raw[i].id != got.raw[i].id || want.raw[i].word != got.raw[i].word)
      return base::cat("raw[", i, "] id ", int{got.raw[i].id}, " word ", got.raw[i].word);
  return std::nullopt;
}

// ---- what one cycle changes, rule by rule -------------------------------------------

// One rule: its name, the field it changes first, and the change made to the
// original save.
struct Rule {
  const char* name;
  const char* first_field;
  std::function<void(fs::Save&, const Cycle&)> apply;
};

constexpr std::int16_t STATION_X = 96, STATION_Y = 52;  // the police station of a new save

const Rule RULES[] = {
    {"random value advanced by the loader's draws", "game.city.v_00",
     [](fs::Save& s, const Cycle& c) { s.game.city.stored_random = advanced(s.game.city.stored_random, c.draws); }},
    {"tile subs reversed, positions set", "game.city.blocks",
     [](fs::Save& s, const Cycle&) {
       for (auto& b : s.game.city.blocks.iter_mut())
         for (auto& t : b.tiles) {
           std::reverse(t.base.subs.begin(), t.base.subs.end());
           for (auto& sub : t.base.subs) sub.pos = {t.base.own_x, t.base.own_y};
         }
     }},
    {"block bytes turned one step", "game.city.blocks",
     [](fs::Save& s, const Cycle&) {
       for (auto& b : s.game.city.blocks.iter_mut()) {
         const auto b69 = b.b_69, b6e = b.b_6e, b6f = b.b_6f;
         b.b_69 = b6f;
         b.b_6e = b69;
         b.b_6f = b6e;
       }
     }},
    {"tile headers recomputed", "game.city.blocks",
     [](fs::Save& s, const Cycle&) {
       for (auto& b : s.game.city.blocks.iter_mut()) sim::lifecycle::save_out::write_tile_headers(b);
     }},
    {"police station at the first special place", "objects.chunk10",
     [](fs::Save& s, const Cycle&) {
       const auto& place = s.game.city.rec6s.v[0];
       auto& t21 = s.objects.chunk10.t21;
       if (t21 && t21->pos.x == STATION_X && t21->pos.y == STATION_Y)
         t21->pos = {static_cast<std::int16_t>(place.a), static_cast<std::int16_t>(place.b), 48, 48};
     }},
    {"raw chunk words cleared", "raw[",
     [](fs::Save& s, const Cycle&) {
       for (auto& c : s.raw) c.word = 0;
     }},
};

// The standard synthetic save, edited so that every rule shows: block 0's
// turned bytes differ, and a tile of kind 8 holds a header a save rewrites.
fs::Save showing_every_rule() {
  fs::Save s = load_fx::save_of({4, 7, 5, true, 2});
  auto& block = *s.game.city.blocks.get_mut(0);
  block.b_69 = 1;
  block.b_6e = 2;
  block.b_6f = 3;
  for (auto& t : block.tiles)
    if (t.kind == 8) {
      t.a = 2;
      t.b = 3;
      break;
    }
  return s;
}

// The cycle's output is the original with every rule applied, and with all
// but `skip` applied it differs first where that rule acts.
void check_rule(std::string_view skip) {
  const auto bytes = bytes_of(showing_every_rule());
  const Cycle c = cycle(bytes);
  ASSERT_FALSE(c.bytes.empty());
  ASSERT_GT(c.draws, 0u);
  auto original = fs::parse(bytes);
  ASSERT_TRUE(original) << original.error().display();
  fs::Save all = *original, but = *original;
  const Rule* skipped = nullptr;
  for (const Rule& r : RULES) {
    r.apply(all, c);
    if (r.name == skip) skipped = &r;
    else r.apply(but, c);
  }
  ASSERT_NE(skipped, nullptr) << skip;
  auto d = difference(all, c.save);
  EXPECT_FALSE(d) << *d;
  auto without = difference(but, c.save);
  ASSERT_TRUE(without) << skip << " changes nothing";
  EXPECT_TRUE(without->starts_with(skipped->first_field)) << *without;
}

TEST(SaveCycleRules, RandomValueAdvancesByTheLoadersDraws) { check_rule(RULES[0].name); }
TEST(SaveCycleRules, TileSubsAreReversedWithTheirTilesPositions) { check_rule(RULES[1].name); }
TEST(SaveCycleRules, BlockBytesTurnOneStepPerSave) { check_rule(RULES[2].name); }
TEST(SaveCycleRules, TileHeadersAreRecomputed) { check_rule(RULES[3].name); }
TEST(SaveCycleRules, PoliceStationMovesToTheFirstSpecialPlace) { check_rule(RULES[4].name); }
TEST(SaveCycleRules, RawChunkWordsAreCleared) { check_rule(RULES[5].name); }

// ---- two cycles ------------------------------------------------------------------------

// Load, after-load, save, load, after-load, save: the second file is the
// first one's, chunk for chunk, but for the city: its stored random value
// advanced by the loader's draws once more, its tiles' subs reversed once
// more and the turned block bytes one step on.
TEST(SaveCycle, SecondCycleGivesTheFirstFileBack) {
  std::vector<synth::SaveSpec> specs;
  for (std::size_t gangs = 2; gangs <= 8; ++gangs) specs.push_back({gangs, 7, 5, true, 2});
  specs.push_back(synth::large_city_spec());
  for (const auto& spec : specs) {
    SCOPED_TRACE(base::cat(spec.gangs, " gangs ", spec.width, " x ", spec.height));
    fs::Save s = load_fx::save_of(spec);
    auto& block = *s.game.city.blocks.get_mut(0);
    block.b_69 = 1;
    block.b_6e = 2;
    block.b_6f = 3;
    // The synthetic file's extension records, when it has them.
    auto file = synth::save_bytes(spec);
    ASSERT_TRUE(file) << file.error().display();
    auto ext = fs::parse_fan(*file);
    ASSERT_TRUE(ext) << ext.error().display();
    const Cycle a = cycle(bytes_of(s, ext->second));
    const Cycle b = cycle(a.bytes);
    ASSERT_FALSE(b.bytes.empty());
    EXPECT_EQ(b.draws, a.draws);
    EXPECT_EQ(b.save.game.city.stored_random, advanced(a.save.game.city.stored_random, a.draws));
    const auto& b0 = b.save.game.city.blocks[0];
    EXPECT_EQ((std::array{b0.b_69, b0.b_6e, b0.b_6f}), (std::array<std::uint8_t, 3>{2, 3, 1}));

    auto first = fs::parse(a.bytes), second = fs::parse(b.bytes);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->raw.size(), second->raw.size());
    for (std::size_t i = 0; i < first->raw.size(); ++i) {
      const auto& x = first->raw[i].bytes;
      const auto& y = second->raw[i].bytes;
      SCOPED_TRACE(base::cat("chunk ", int{first->raw[i].id}));
      EXPECT_EQ(first->raw[i].id, second->raw[i].id);
      EXPECT_EQ(first->raw[i].word, second->raw[i].word);
      if (first->raw[i].id == 2) {
        ASSERT_EQ(x.size(), y.size());
        fs::Save undo = *second;
        auto& u0 = *undo.game.city.blocks.get_mut(0);
        u0.b_69 = 3, u0.b_6e = 1, u0.b_6f = 2;
        undo.game.city.stored_random = first->game.city.stored_random;
        for (auto& blk : undo.game.city.blocks.iter_mut())
          for (auto& t : blk.tiles) std::reverse(t.base.subs.begin(), t.base.subs.end());
        auto d = first_difference(first->game.city, undo.game.city);
        EXPECT_FALSE(d) << *d;
        continue;
      }
      EXPECT_TRUE(x == y);
    }
  }
}

}  // namespace
