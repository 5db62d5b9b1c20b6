// Every synthetic save becomes a world, from its records and from its file,
// and passes the after-load passes and the synthetic installation's assets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "load_fx.hpp"
#include "sim/world/id_table.hpp"
#include "support/synth_assets.hpp"
#include "support/synth_install.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "synth/save.hpp"
#include "synth/saved_games.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;
namespace fs = formats::save;

class SyntheticLoad : public test_support::InstallSuite<SyntheticLoad> {
 protected:
  static formats::GameDir game() { return formats::GameDir::from_root(dir_->path()); }
  static formats::tables::Tables tables() {
    test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
    test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
    return test_support::ok_or_fail(formats::tables::Tables::load(game()), "tables");
  }
  static sim::world::assets::GameAssets assets() { return test_support::game_assets(game()); }
};

TEST_F(SyntheticLoad, EverySaveLoadsFromRecordsAndFromItsFile) {
  sim::core::EnvCell::Force verify(sim::world::IDX_VERIFY, true);
  const auto t = tables();
  const auto a = assets();
  ASSERT_FALSE(HasFailure());
  struct Case {
    synth::SaveSpec spec;
    std::size_t unresolved;
  };
  std::vector<Case> cases;
  for (std::size_t gangs = 2; gangs <= 8; ++gangs) cases.push_back({{gangs, 7, 5, true, 2}, 0});
  cases.push_back({{4, 8, 6, false, 3}, 0});
  cases.push_back({{6, 7, 5, false, 4}, 0});
  cases.push_back({{4, 8, 6, true, 5, true}, 4});
  cases.push_back({{4, 8, 6, false, 6, true}, 3});  // no court case in the scenario layout
  cases.push_back({synth::large_city_spec(), 0});
  for (const auto& [spec, unresolved] : cases) {
    SCOPED_TRACE(base::cat(spec.gangs, " gangs ", spec.width, " x ", spec.height, spec.save_layout ? "" : " scenario",
                           spec.loose_refs ? " loose" : ""));
    auto bytes = test_support::ok_or_fail(synth::save_bytes(spec), "bytes");
    for (bool from_file : {false, true}) {
      fs::Save s = from_file ? test_support::ok_or_fail(fs::parse(bytes), "parse") : load_fx::save_of(spec);
      World w = sim::lifecycle::after_game_load(load_fx::load(std::move(s), t));
      w = sim::lifecycle::with_assets(std::move(w), a);
      ASSERT_FALSE(HasFailure());
      EXPECT_EQ(w.gang_slots.size(), spec.gangs);
      std::size_t left = 0;
      for (const auto& r : sim::lifecycle::all_refs(w)) left += r.unresolved() != nullptr;
      EXPECT_EQ(left, unresolved);
      // The load's index is the one a rebuild gives.
      auto index = w.index;
      w.reindex();
      EXPECT_EQ(w.index.by_id, index.by_id);
      EXPECT_EQ(w.index.events_21, index.events_21);
      EXPECT_EQ(w.index.events_22, index.events_22);
      // The first special place moved the police station.
      const auto& police = w.objects[*w.lists.police].data.get<Class::PoliceHead>()->pos;
      EXPECT_EQ(police, (formats::save::objects::Pos{7, 9, 48, 48}));
      if (spec.width > 40) {
        const auto& gang = *w.objects[w.gang_slots[0].gang].data.get<Class::Gang>();
        EXPECT_EQ(gang.grid_c.w, 5 * spec.width);
        EXPECT_EQ(gang.grid_c.h, 5 * spec.height);
      }
    }
  }
}

// The saves synth_saves writes and the base scene of new cities and
// scenarios (their gangs started) give every gang a headquarters that the
// week's check keeps, the start cash and a stance towards a rival: a gang
// without a headquarters would be wound up at its first weekly update, and
// with the player's gang the game; a player with no rival in view has won
// before the first week.
TEST(SyntheticStartedSaves, EveryGangKeepsItsHeadquartersAndItsRivals) {
  const synth::SaveSpec specs[] = {{3, 6, 3, true, 4}, {5, 42, 33, true, 5}, {2, 5, 4, true, 3}, {8, 7, 5, true, 6}};
  std::vector<std::pair<std::string, formats::Result<fs::Save>>> saves;
  for (synth::SaveSpec spec : specs) {
    spec.started = true;
    saves.emplace_back(std::to_string(spec.gangs) + " gangs", synth::make_save(spec));
  }
  saves.emplace_back("base scene", synth::base_scene());
  for (auto& [name, save] : saves) {
    ASSERT_TRUE(save) << name;
    auto w = sim::lifecycle::from_save(std::move(*save), {});
    ASSERT_TRUE(w) << name;
    for (std::uint32_t slot = 0; slot < w->gang_slots.size(); ++slot) {
      EXPECT_EQ(sim::gangs::gang_week_update::hq_check(*w, slot), 0) << name << ", slot " << slot;
      const auto* g = w->obj(w->gang_slots[slot].gang).data.get<Class::Gang>();
      ASSERT_TRUE(g) << name << ", slot " << slot;
      EXPECT_EQ(g->cash, synth::START_CASH) << name << ", slot " << slot;
      bool rival = false;
      for (std::uint32_t j = 0; j < w->gang_slots.size() && j < g->stance.v.size(); ++j) rival |= j != slot && g->stance[j] != 0;
      EXPECT_TRUE(rival) << name << ", slot " << slot;
    }
  }
}

}  // namespace
