// Synthetic saves loaded into a world and written back.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "formats/save/write_chunks/all_chunks.hpp"
#include "load_fx.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "synth/save_links.hpp"

namespace {

using sim::world::World;
namespace fs = formats::save;
using sim::lifecycle::save_out::to_save;

std::vector<synth::SaveSpec> specs() {
  std::vector<synth::SaveSpec> out;
  for (std::size_t gangs = 2; gangs <= 8; ++gangs) out.push_back({gangs, 7, 5, true, 2});
  out.push_back({4, 8, 6, false, 3});
  out.push_back({6, 7, 5, false, 4});
  out.push_back(synth::large_city_spec());
  return out;
}

std::string name(const synth::SaveSpec& s) {
  return base::cat(s.gangs, " gangs ", s.width, " x ", s.height, s.save_layout ? "" : " scenario");
}

TEST(SaveRoundTrip, RecordsComeBackPartByPart) {
  for (const auto& spec : specs()) {
    SCOPED_TRACE(name(spec));
    fs::Save original = load_fx::save_of(spec);
    World w = load_fx::load(original);
    ASSERT_FALSE(HasFailure());
    fs::Save back = to_save(w, original.raw);
    EXPECT_EQ(back.objects.chunk5, original.objects.chunk5);
    EXPECT_EQ(back.objects.chunk6, original.objects.chunk6);
    EXPECT_EQ(back.objects.gang7, original.objects.gang7);
    EXPECT_EQ(back.objects.gang8, original.objects.gang8);
    EXPECT_EQ(back.objects.chunk9, original.objects.chunk9);
    EXPECT_EQ(back.objects.chunk10, original.objects.chunk10);
    EXPECT_EQ(back.objects.chunk14, original.objects.chunk14);
    EXPECT_EQ(back.objects.chunk15, original.objects.chunk15);
    EXPECT_EQ(back.objects.chunk22, original.objects.chunk22);
    EXPECT_EQ(back.objects.fan_gangs, original.objects.fan_gangs);
    EXPECT_EQ(back.refs.tiles, original.refs.tiles);
    EXPECT_EQ(back.refs.residents, original.refs.residents);
    EXPECT_EQ(back.refs.objects, original.refs.objects);
    EXPECT_EQ(back.refs.gangs, original.refs.gangs);
    EXPECT_EQ(back.refs.t21, original.refs.t21);
    EXPECT_EQ(back.refs.t22, original.refs.t22);
    EXPECT_EQ(back.refs.report, original.refs.report);
    EXPECT_EQ(back.refs.players, original.refs.players);
    EXPECT_EQ(back.refs, original.refs);
    EXPECT_EQ(back.names_used, original.names_used);
  }
}

}  // namespace

namespace {

TEST(SaveRoundTrip, FilesComeBackByteForByte) {
  for (const auto& spec : specs()) {
    SCOPED_TRACE(name(spec));
    auto bytes = synth::save_bytes(spec);
    ASSERT_TRUE(bytes) << bytes.error().display();
    auto parsed = fs::parse_fan(*bytes);
    ASSERT_TRUE(parsed) << parsed.error().display();
    auto raw = parsed->first.raw;
    World w = load_fx::load(std::move(parsed->first));
    ASSERT_FALSE(HasFailure());
    auto out = fs::write::save_file(to_save(w, raw), parsed->second);
    ASSERT_TRUE(out) << out.error().display();
    auto again = fs::parse(*out);
    ASSERT_TRUE(again) << again.error().display();
    auto orig = fs::parse(*bytes);
    EXPECT_EQ(again->game.city.stored_random, orig->game.city.stored_random);
    EXPECT_EQ(again->game.report, orig->game.report);
    EXPECT_EQ(again->game.chunk19, orig->game.chunk19);
    EXPECT_EQ(again->game.city, orig->game.city);
    EXPECT_EQ(again->game, orig->game);
    EXPECT_EQ(again->objects, orig->objects);
    EXPECT_EQ(again->refs, orig->refs);
    EXPECT_EQ(again->names_used, orig->names_used);
    EXPECT_EQ(again->raw, orig->raw);
    ASSERT_EQ(out->size(), bytes->size());
    auto at = std::mismatch(out->begin(), out->end(), bytes->begin());
    EXPECT_TRUE(at.first == out->end()) << "first difference at byte " << (at.first - out->begin());
  }
}

}  // namespace

namespace {

// Saves with references the load leaves unresolved and ids held twice come
// back as the same parsed records, but for the two rules that write such
// references in another form: an unresolvable id of the weekly id list is
// left out, and a resident's marker reference is not written.
TEST(SaveRoundTrip, LooseReferencesComeBackAsParsedRecords) {
  for (std::size_t gangs : {2u, 4u, 8u}) {
    synth::SaveSpec spec{gangs, 7, 5, true, 2, true};
    SCOPED_TRACE(name(spec));
    fs::Save original = load_fx::save_of(spec);
    World w = load_fx::load(original);
    fs::Save back = to_save(w, original.raw);

    fs::Save want = original;
    auto& ids = want.refs.g_1e4;
    ASSERT_NE(std::find(ids.begin(), ids.end(), synth::UNKNOWN_ID), ids.end());
    ids.erase(std::remove(ids.begin(), ids.end(), synth::UNKNOWN_ID), ids.end());
    ASSERT_EQ(want.refs.residents[0].f_68, synth::CHUNK20_ID);
    want.refs.residents[0].f_68.reset();
    auto d = formats::save::objects::first_difference(want, back);
    EXPECT_FALSE(d) << *d;
    // The ids the load could not resolve are written as they were read.
    const auto& root = *back.refs.gangs[0].gang.tree.root;
    EXPECT_EQ(root.ids_20.back(), synth::IGNORED_ID);
    EXPECT_EQ(root.children[1].court_case, synth::COURT_CASE_ID);
    EXPECT_EQ(back.refs.g_2554[1], synth::SHARED_LARGE_ID);

    // And as files: the one written from the world reads as the one written
    // from the normalised original.
    auto file = fs::write::save_file(back, std::nullopt);
    auto want_file = fs::write::save_file(want, std::nullopt);
    ASSERT_TRUE(file && want_file);
    auto again = fs::parse(*file);
    auto want_again = fs::parse(*want_file);
    ASSERT_TRUE(again && want_again);
    d = formats::save::objects::first_difference(*want_again, *again);
    EXPECT_FALSE(d) << *d;
    EXPECT_TRUE(*file == *want_file);
  }
}

// The save of a loaded world without a tick state makes one of its own for
// the prune of seen lists: the records are to_save's, with the raw chunk
// words cleared, the block bytes turned and the tile headers recomputed,
// and the markers of chunk 20 stay as the load kept them.
TEST(SaveRoundTrip, SaveWithoutATickStateKeepsTheLoadedMarkers) {
  fs::Save original = load_fx::save_of({4, 7, 5, true, 2});
  auto& block = *original.game.city.blocks.get_mut(0);
  block.b_69 = 1, block.b_6e = 2, block.b_6f = 3;
  World w = load_fx::load(original);
  ASSERT_FALSE(HasFailure());
  const fs::Save plain = to_save(w, original.raw);
  const fs::Save saved = sim::lifecycle::save_out::game_save(w, original.raw);
  EXPECT_EQ(saved.game.chunk20, original.game.chunk20);
  EXPECT_EQ(saved.objects, plain.objects);
  EXPECT_EQ(saved.refs, plain.refs);
  ASSERT_EQ(saved.raw.size(), original.raw.size());
  for (const auto& c : saved.raw) EXPECT_EQ(c.word, 0u) << int{c.id};
  const auto& b0 = saved.game.city.blocks[0];
  EXPECT_EQ((std::array{b0.b_69, b0.b_6e, b0.b_6f}), (std::array<std::uint8_t, 3>{3, 1, 2}));
  fs::Save turned = plain;
  auto& t0 = *turned.game.city.blocks.get_mut(0);
  t0.b_69 = 3, t0.b_6e = 1, t0.b_6f = 2;
  for (auto& b : turned.game.city.blocks.iter_mut()) sim::lifecycle::save_out::write_tile_headers(b);
  auto d = formats::save::objects::first_difference(turned.game, saved.game);
  EXPECT_FALSE(d) << *d;
  // The world is left as loaded: a second save gives the same records.
  const fs::Save twice = sim::lifecycle::save_out::game_save(w, original.raw);
  EXPECT_EQ(twice.objects, saved.objects);
  EXPECT_EQ(twice.refs, saved.refs);
}

// The standard layout holds no avenue list: a world with one (a new city
// has) is saved without it and without the reference lists kept for its
// pairs, and the file reads back; the wide layout keeps both.
TEST(SaveRoundTrip, AvenueListOnlyInTheWideLayout) {
  for (const auto& spec : {synth::SaveSpec{4, 7, 5, true, 2}, synth::large_city_spec()}) {
    SCOPED_TRACE(name(spec));
    fs::Save original = load_fx::save_of(spec);
    World w = load_fx::load(original);
    ASSERT_FALSE(HasFailure());
    const bool wide = fs::write_chunks::fan_layout(original);
    w.game.city.pairs.resize(w.game.city.pairs.size() + 3);
    const std::size_t pairs = w.game.city.pairs.size();
    const fs::Save saved = sim::lifecycle::save_out::game_save(w, original.raw);
    EXPECT_EQ(saved.game.city.pairs.size(), wide ? pairs : 0u);
    EXPECT_EQ(saved.refs.players.size(), fs::refs::BASE_PLAYERS + (wide ? pairs : 0u));
    EXPECT_EQ(w.game.city.pairs.size(), pairs);
    auto file = fs::write::save_file(saved, std::nullopt);
    ASSERT_TRUE(file) << file.error().display();
    auto again = fs::parse(*file);
    ASSERT_TRUE(again) << again.error().display();
    EXPECT_EQ(again->refs.players.size(), saved.refs.players.size());
  }
}

// The gang colour slots come from the saved city, one per gang slot.
TEST(WorldLoad, GangColoursComeFromTheSave) {
  for (std::size_t gangs : {2u, 4u, 8u}) {
    SCOPED_TRACE(gangs);
    fs::Save s = load_fx::save_of({gangs, 7, 5, true, 2});
    auto& row = s.game.city.gangs_22;
    for (std::size_t i = 0; i < gangs; ++i) row[i] = static_cast<std::uint8_t>(7 - i);
    World w = load_fx::load(std::move(s));
    std::array<std::uint8_t, 8> want{};
    for (std::size_t i = 0; i < gangs; ++i) want[i] = static_cast<std::uint8_t>(7 - i);
    EXPECT_EQ(w.gang_colours, want);
  }
  // The synthetic saves give each gang a colour slot of its own.
  World w = load_fx::load(load_fx::save_of({4, 7, 5, true, 2}));
  EXPECT_EQ(w.gang_colours, (std::array<std::uint8_t, 8>{1, 2, 3, 0, 0, 0, 0, 0}));
}

}  // namespace
