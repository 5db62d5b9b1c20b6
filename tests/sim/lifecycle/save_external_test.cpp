// A two-gang saved game in the wide layout, every chunk encoded by hand from
// the stored layouts (not by our writer), loaded into a world and written
// back: the chunks come back byte for byte. A fault shared by our reader and
// writer, which a round trip through our own code would hide, shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "load_fx.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "support/hand_save.hpp"

namespace {

using hand_save::Bytes;
namespace fs = formats::save;
using sim::world::object::Ref;
using sim::world::object::To;

TEST(SaveExternal, HandMadeTwoGangSaveComesBackByteForByte) {
  const hand_save::Writer hand(hand_save::Spec(hand_save::extended(2)));
  const auto chunks = hand.chunks();
  auto packed = formats::pack_write::pack_owned(hand.container());
  ASSERT_TRUE(packed) << packed.error().display();
  auto parsed = fs::parse_fan(*packed);
  ASSERT_TRUE(parsed) << parsed.error().display();
  ASSERT_EQ(parsed->first.gang_count(), 2u);
  auto raw = parsed->first.raw;
  sim::world::World w = load_fx::load(std::move(parsed->first));
  ASSERT_FALSE(HasFailure());
  // The references went through the world's links, and the hood sits in its
  // gang's child list.
  auto hood = w.lookup(hand_save::HOOD), civ = w.lookup(hand_save::CIVILIAN), gang = w.lookup(hand_save::GANG0);
  ASSERT_TRUE(hood && civ && gang);
  EXPECT_EQ(w.obj(*civ).link("+0x48"), Ref(To{*hood}));
  ASSERT_TRUE(w.obj(*hood).owner);
  EXPECT_EQ(w.obj(*hood).owner->id, *gang);

  auto file = fs::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto back = formats::chunks::load_packed_fan(*file);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(back->fan, hand.descriptor());
  ASSERT_EQ(back->chunks.size(), chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const auto& got = back->chunks[i];
    SCOPED_TRACE(base::cat("chunk ", static_cast<int>(chunks[i].id)));
    EXPECT_EQ(got.id, chunks[i].id);
    EXPECT_EQ(got.word, hand.word_of(chunks[i].id));
    const Bytes& want = chunks[i].bytes;
    auto at = std::mismatch(got.bytes.begin(), got.bytes.end(), want.begin(), want.end());
    EXPECT_TRUE(at.first == got.bytes.end() && at.second == want.end())
        << "first difference at byte " << (at.first - got.bytes.begin()) << " of " << got.bytes.size() << " (want "
        << want.size() << ")";
  }
}

}  // namespace
