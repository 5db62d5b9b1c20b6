// A loaded session written back as a saved game.
#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "formats/save/write.hpp"
#include "game/save_out.hpp"
#include "game/session.hpp"
#include "sim/world/calls.hpp"
#include "support/bytes.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using namespace game::session;
using game::save_out::PassThrough;
using game::save_out::record;
using sim::world::Calls;

// Takes the place of the week's reference repair and changes nothing, so a loaded world keeps the
// references that were in the save.
sim::fix_refs::FixCounts no_repair(sim::world::World&) { return {}; }

// Joins the records end to end into one payload. 0x7A is the one that must not survive a write.
fx::Bytes records() {
  fx::Bytes out;
  for (const fx::Bytes& r : {record(0x24, fx::hex("01 00 00 00 00 00 00 00 02 00 00 00")), record(0x7A, fx::hex("01")),
                             record(0x20, fx::hex("FF FF 02 FF")), record(0x21, fx::Bytes(36, 0)),
                             record(0x22, fx::hex("03 08 01 02 03 04 05 06 07 08")), record(0x23, fx::hex("05"))})
    out.insert(out.end(), r.begin(), r.end());
  return out;
}

TEST(SessionSave, LoadedSavesWriteBackWithTheAdditionsRecords) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  sim::world::CallSwap<decltype(Calls::week_fix_references)> repair{&Calls::week_fix_references, &no_repair};
  for (const synth::SaveSpec& spec : {synth::SaveSpec{4, 8, 6, true, 2}, synth::SaveSpec{6, 8, 6, true, 3}}) {
    SCOPED_TRACE(spec.gangs);
    auto save = synth::make_save(spec);
    ASSERT_TRUE(save) << save.error().display();
    for (bool with_records : {false, true}) {
      SCOPED_TRACE(with_records);
      const formats::save::ExtPayload ext = with_records ? std::optional(records()) : std::nullopt;
      auto file = formats::save::write::save_file(*save, ext);
      ASSERT_TRUE(file) << file.error().display();
      // The working folder is the temporary one, so the bare name "In.011" given to load finds
      // this file under Saved Games.
      cwd.write("Saved Games/In.011", *file);
      auto s = Session::load(in.game, "In.011");
      ASSERT_TRUE(s) << s.error();
      auto out = game::save_out::file_bytes(*s);
      // The container writer's refusals come back with their prefix.
      if (!out) {
        EXPECT_TRUE(out.error().starts_with("write: ")) << out.error();
        // The target is the very file the session came from, so a refused write that had already
        // opened or cut it would show in the comparison below.
        EXPECT_FALSE(game::save_out::write(*s, cwd / "Saved Games" / "In.011"));
        EXPECT_EQ(*formats::read_file(cwd / "Saved Games" / "In.011"), *file);  // left whole
        continue;
      }
      auto back = formats::save::parse_fan(*out);
      ASSERT_TRUE(back) << back.error().display();
      // Both payloads go through the same reader, so what counts is the records it keeps, not the
      // bytes around them. Without records, both sides read an absent payload.
      EXPECT_EQ(PassThrough::read(back->second), PassThrough::read(ext));
      if (back->second) EXPECT_FALSE(game::save_out::find_record(*back->second, 0x7A));
      EXPECT_EQ(back->first.raw.size(), s->chunks.size());

      ASSERT_TRUE(game::save_out::write(*s, cwd / "Saved Games" / "Out.011"));
      // The round trip is judged by the parsed content: the second load must give an equal fan,
      // whatever the bytes of the two files.
      auto again = Session::load(in.game, "Out.011");
      ASSERT_TRUE(again) << again.error();
      EXPECT_EQ(again->fan, s->fan);
    }
  }
}

}  // namespace
