// A loaded session written back as a saved game.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/game_dir.hpp"
#include "formats/save/write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "support/bytes.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"
#include "synth/saved_games.hpp"

namespace {

using namespace game::session;
using game::session::save_out::PassThrough;
using game::session::save_out::record;

fx::Bytes records() { return synth::addition_records(); }

// The chunks a load changes on purpose: the city (the loader's draws move
// the stored random value; street furniture is relinked in reverse order;
// the save recomputes tile headers) and the police (moved to the first
// special place). The city chunk of the extended layout is 0x82.
bool normalised_by_load(std::uint8_t id) { return id == 2 || id == 0x82 || id == 10; }

TEST(SessionSave, LoadedSavesWriteBackByteForByte) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  struct Case {
    synth::SaveSpec spec;
    bool with_records;
  };
  for (const Case& c : {Case{{2, 8, 6, true, 4}, false}, Case{{4, 8, 6, true, 2}, true}, Case{{6, 8, 6, true, 3}, true},
                        Case{{8, 8, 6, true, 5}, false}}) {
    SCOPED_TRACE(base::cat(c.spec.gangs, " gangs, save layout ", c.spec.save_layout, ", records ", c.with_records));
    auto save = synth::make_save(c.spec);
    ASSERT_TRUE(save) << save.error().display();
    const formats::save::ExtPayload ext = c.with_records ? std::optional(records()) : std::nullopt;
    auto file = formats::save::write::save_file(*save, ext);
    ASSERT_TRUE(file) << file.error().display();
    cwd.write("Saved Games/In.011", *file);
    auto s = Session::load(in.game, "In.011");
    ASSERT_TRUE(s) << s.error();
    auto out = game::session::save_out::file_bytes(*s);
    ASSERT_TRUE(out) << out.error();

    auto was = formats::chunks::load_packed_fan(*file);
    auto now = formats::chunks::load_packed_fan(*out);
    ASSERT_TRUE(was && now);
    ASSERT_EQ(now->chunks.size(), was->chunks.size());
    for (std::size_t i = 0; i < was->chunks.size(); ++i) {
      const auto &a = was->chunks[i], &b = now->chunks[i];
      SCOPED_TRACE(static_cast<int>(a.id));
      EXPECT_EQ(b.id, a.id);
      EXPECT_EQ(b.word, 0u);
      if (normalised_by_load(a.id))
        EXPECT_EQ(b.bytes.size(), a.bytes.size());
      else
        EXPECT_TRUE(b.bytes == a.bytes);
    }
    // The additions' five records come back in their producers' order; the
    // unknown tag is dropped.
    EXPECT_EQ(PassThrough::read(now->fan), PassThrough::read(ext));
    if (now->fan) {
      EXPECT_FALSE(game::session::save_out::find_record(*now->fan, 0x7A));
    }

    // A second load of the written file gives the same records and bytes.
    ASSERT_TRUE(game::session::save_out::write(*s, cwd / "Saved Games" / "Out.011"));
    EXPECT_EQ(*formats::read_file(cwd / "Saved Games" / "Out.011", formats::FileKind::save), *out);
    auto again = Session::load(in.game, "Out.011");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->fan, s->fan);
  }
}

// A save the writer refuses leaves the old file whole.
TEST(SessionSave, RefusedSaveLeavesTheOldFile) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  auto save = synth::make_save(synth::SaveSpec{});
  ASSERT_TRUE(save) << save.error().display();
  auto file = formats::save::write::save_file(*save, std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  cwd.write("Saved Games/In.011", *file);
  auto s = Session::load(in.game, "In.011");
  ASSERT_TRUE(s) << s.error();
  // A tile whose kind names another body than the one it holds, as only a
  // fault of the code that changed it would leave it.
  auto& tile = s->world.game.city.blocks.iter_mut()[0].tiles[0];
  tile.kind = 1;
  tile.a = -1;
  tile.b = -1;
  tile.body = formats::save::city::body::Kind3{};
  auto out = game::session::save_out::file_bytes(*s);
  ASSERT_FALSE(out);
  EXPECT_TRUE(out.error().starts_with("write: ")) << out.error();
  EXPECT_FALSE(game::session::save_out::write(*s, cwd / "Saved Games" / "In.011"));
  EXPECT_EQ(*formats::read_file(cwd / "Saved Games" / "In.011", formats::FileKind::save), *file);
}

}  // namespace
