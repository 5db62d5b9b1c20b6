// Synthetic saves loaded into a world and written back.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "load_fx.hpp"
#include "sim/world/save_out.hpp"

namespace {

using sim::world::World;
namespace fs = formats::save;
using sim::world::save_out::to_save;

// Ten specs in all: 2 to 8 gangs on a 7 x 5 city in the saved layout, two cities in the scenario
// layout, and the large city. Both tests walk the same list, so a spec added here is checked
// record by record and byte by byte.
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

// The world is loaded from a copy, since the original must stay whole for the comparisons.
TEST(SaveRoundTrip, RecordsComeBackPartByPart) {
  for (const auto& spec : specs()) {
    SCOPED_TRACE(name(spec));
    fs::Save original = load_fx::save_of(spec);
    World w = load_fx::load(original);
    // The loader returns a plain World, so its failures show only here. HasFailure also counts
    // failed EXPECTs of earlier specs: after one mismatch the next spec stops the test.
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
    // The whole comes after its parts: a mismatch above names the part, and this one also catches
    // what the lines above leave out.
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
    // Copied before the save is moved into the world, because to_save needs the raw part again.
    auto raw = parsed->first.raw;
    World w = load_fx::load(std::move(parsed->first));
    ASSERT_FALSE(HasFailure());
    auto out = fs::write::save_file(to_save(w, raw), parsed->second);
    ASSERT_TRUE(out) << out.error().display();
    auto again = fs::parse(*out);
    ASSERT_TRUE(again) << again.error().display();
    auto orig = fs::parse(*bytes);
    // Compared from narrow to wide: a fault in v_00 fails here, then in city, then in game, and
    // the first message is the most exact.
    EXPECT_EQ(again->game.city.v_00, orig->game.city.v_00);
    EXPECT_EQ(again->game.report, orig->game.report);
    EXPECT_EQ(again->game.chunk19, orig->game.chunk19);
    EXPECT_EQ(again->game.city, orig->game.city);
    EXPECT_EQ(again->game, orig->game);
    EXPECT_EQ(again->objects, orig->objects);
    EXPECT_EQ(again->refs, orig->refs);
    EXPECT_EQ(again->names_used, orig->names_used);
    EXPECT_EQ(again->raw, orig->raw);
    // Must be fatal: the three-iterator mismatch below reads as many bytes of the input as the
    // output has, so a longer output would run past its end.
    ASSERT_EQ(out->size(), bytes->size());
    auto at = std::mismatch(out->begin(), out->end(), bytes->begin());
    EXPECT_TRUE(at.first == out->end()) << "first difference at byte " << (at.first - out->begin());
  }
}

}  // namespace
