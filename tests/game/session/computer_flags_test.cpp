// Which gang slots the computer plays after a saved game is loaded, and
// the flags written back with the save.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/save/write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "sim/ai/computer_flags.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/world/world.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using game::session::Session;
using Flags = std::array<std::uint8_t, 8>;

struct Loaded {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at{cwd.path()};
  std::vector<std::uint8_t> file;

  std::expected<Session, std::string> load(const synth::SaveSpec& spec, const formats::save::ExtPayload& ext) {
    auto save = synth::make_save(spec);
    EXPECT_TRUE(save);
    auto bytes = formats::save::write::save_file(*save, ext);
    EXPECT_TRUE(bytes);
    file = *bytes;
    cwd.write("Saved Games/In.011", file);
    return Session::load(in.game, "In.011");
  }
};

TEST(ComputerFlags, TheRecordOrTheRuleOfASaveWithoutOne) {
  {
    Loaded l;
    const auto record = sim::core::ext_records::record(sim::ai::computer_flags::TAG, std::vector<std::uint8_t>{0, 1, 0, 1});
    auto s = l.load({4, 8, 6, true, 2}, record);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->world.computer_gangs, (Flags{0, 1, 0, 1}));
    // Written back as loaded, the world's flags in the record.
    s->world.computer_gangs[1] = 0;
    auto out = game::session::save_out::file_bytes(*s);
    ASSERT_TRUE(out);
    auto now = formats::chunks::load_packed_fan(*out);
    ASSERT_TRUE(now && now->fan);
    const auto payload = game::session::save_out::find_record(*now->fan, sim::ai::computer_flags::TAG);
    ASSERT_TRUE(payload);
    EXPECT_EQ(std::vector<std::uint8_t>(payload->begin(), payload->end()), (std::vector<std::uint8_t>{0, 0, 0, 1}));
  }
  {
    // No record: every live slot but the player's.
    Loaded l;
    auto s = l.load({4, 8, 6, true, 2}, std::nullopt);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->world.computer_gangs, (Flags{0, 1, 1, 1}));
    auto out = game::session::save_out::file_bytes(*s);
    ASSERT_TRUE(out);
    auto now = formats::chunks::load_packed_fan(*out);
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->fan && game::session::save_out::find_record(*now->fan, sim::ai::computer_flags::TAG));
  }
  {
    // A record of more slots than a world holds is refused.
    Loaded l;
    const auto record = sim::core::ext_records::record(sim::ai::computer_flags::TAG, std::vector<std::uint8_t>(9, 1));
    auto s = l.load({4, 8, 6, true, 2}, record);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("extension block: computer flags record at byte 0: 9 slots, at most 8"), std::string::npos)
        << s.error();
  }
}

TEST(ComputerFlags, ARecordPastTheBlockIsRefusedNamingTheBlock) {
  // A merger record that claims more bytes than follow it, after the flags.
  Loaded l;
  auto ext = sim::core::ext_records::record(sim::ai::computer_flags::TAG, std::vector<std::uint8_t>{0, 1, 0, 1});
  const std::uint8_t past[] = {'$', 0, 0, 0, 3, 1, 2, 3};
  ext.insert(ext.end(), std::begin(past), std::end(past));
  auto s = l.load({4, 8, 6, true, 2}, ext);
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.error().ends_with(
      "In.011: the saved game is damaged or cut short (extension block: merger record at byte 9: 50331648 bytes, "
      "only 3 left)"))
      << s.error();
}

}  // namespace
