// The week counter, the tutorial flag and the launch texts across a save:
// read from the game's own extension record, written back from the world,
// and a save without the record loading as week 1 with none of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "formats/chunks.hpp"
#include "formats/save/write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/lifecycle/game_record.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using game::session::Session;
using Bytes = std::vector<std::uint8_t>;
namespace game_record = sim::lifecycle::game_record;

// The payload from its layout: week, flag, then each text as a u16 count
// (0xFFFF absent) and its bytes.
Bytes payload(std::uint32_t week, std::uint8_t tutorial, std::initializer_list<const char*> texts) {
  Bytes out;
  base::put_u32(out, week);
  out.push_back(tutorial);
  for (const char* t : texts) {
    if (!t) {
      base::put_u16(out, 0xFFFF);
      continue;
    }
    const std::string s(t);
    base::put_u16(out, static_cast<std::uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

struct Loaded {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at{cwd.path()};

  std::expected<Session, std::string> load(const formats::save::ExtPayload& ext) {
    auto save = synth::make_save({4, 8, 6, true, 2});
    EXPECT_TRUE(save);
    auto bytes = formats::save::write::save_file(*save, ext);
    EXPECT_TRUE(bytes);
    cwd.write("Saved Games/In.011", *bytes);
    return Session::load(in.game, "In.011");
  }
};

// The record of the game's saved bytes, if any.
std::optional<Bytes> written(Session& s) {
  auto out = game::session::save_out::file_bytes(s);
  EXPECT_TRUE(out);
  if (!out) return std::nullopt;
  auto now = formats::chunks::load_packed_fan(*out);
  EXPECT_TRUE(now);
  if (!now || !now->fan) return std::nullopt;
  auto p = game::session::save_out::find_record(*now->fan, game_record::TAG);
  if (!p) return std::nullopt;
  return Bytes(p->begin(), p->end());
}

TEST(GameRecord, TheWeekTheFlagAndTheTextsComeBackAndAreWrittenAgain) {
  Loaded l;
  const Bytes p = payload(51, 1, {"Big Town", "Scenarios\\Big.tut", "Tutorials\\Tutorial1.tut"});
  auto s = l.load(sim::core::ext_records::record(game_record::TAG, p));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.week, 51u);
  EXPECT_EQ(s->week, 51u);
  EXPECT_EQ(s->world.tutorial, 1u);
  EXPECT_EQ(s->launch.scenario_name, "Big Town");
  EXPECT_EQ(s->launch.scenario_path, "Scenarios\\Big.tut");
  EXPECT_EQ(s->world.tutorial_file, "Tutorials\\Tutorial1.tut");
  EXPECT_EQ(written(*s), p);
  // The counter moves on with the game and is saved as it stands.
  s->world.week = 52;
  EXPECT_EQ(written(*s), payload(52, 1, {"Big Town", "Scenarios\\Big.tut", "Tutorials\\Tutorial1.tut"}));
}

TEST(GameRecord, ASaveWithoutTheRecordStartsInTheFirstWeek) {
  Loaded l;
  auto s = l.load(std::nullopt);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.week, 0u);
  EXPECT_EQ(s->world.tutorial, 0u);
  EXPECT_FALSE(s->launch.scenario_name || s->launch.scenario_path || s->world.tutorial_file);
  // Nothing to keep: no record, so the file is what an older writer makes.
  EXPECT_EQ(written(*s), std::nullopt);
  s->world.week = 4;
  EXPECT_EQ(written(*s), payload(4, 0, {nullptr, nullptr, nullptr}));
}

TEST(GameRecord, ShortFormsLoadAndDamagedRecordsAreRefusedWithTheirPlace) {
  struct Case {
    const char* what;
    Bytes area;
    std::uint32_t week;  // when it loads
    std::string error;   // else
  };
  const Bytes other = sim::core::ext_records::record(0x7A, Bytes{1, 2, 3});
  auto rec = [](const Bytes& p) { return sim::core::ext_records::record(game_record::TAG, p); };
  auto cat = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  Bytes cut_length = payload(2, 0, {});
  cut_length.push_back(5);
  Bytes long_text = payload(2, 0, {});
  base::put_u16(long_text, 200);
  long_text.insert(long_text.end(), {'a', 'b', 'c'});
  Bytes header_only = {game_record::TAG, 100, 0, 0, 0, 1, 2, 3, 4, 5};
  const std::vector<Case> cases = {
      {"week and flag only", rec(payload(9, 0, {})), 9, ""},
      {"later bytes are left alone", rec(cat(payload(7, 0, {nullptr, nullptr, nullptr}), Bytes{1, 2})), 7, ""},
      {"the last record counts", cat(cat(rec(payload(3, 0, {})), other), rec(payload(8, 0, {}))), 8, ""},
      {"too short", cat(other, rec(Bytes{1, 2, 3})), 0, "game record at byte 8: 3 bytes, at least 5"},
      {"a count cut off", rec(cut_length), 0, "game record at byte 0: text 1 cut at its length"},
      {"a text past the end", rec(long_text), 0, "game record at byte 0: text 1 of 200 bytes, 3 left"},
      {"past the area", header_only, 0, "game record at byte 0: 100 bytes, only 5 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l;
    auto s = l.load(c.area);
    if (c.error.empty()) {
      ASSERT_TRUE(s) << s.error();
      EXPECT_EQ(s->world.week, c.week);
    } else {
      ASSERT_FALSE(s);
      EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    }
  }
}

}  // namespace
