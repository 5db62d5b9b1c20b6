// The save round trip of a running game: the saves' first difference
// past the normalisations, and the whole trip on cities of the synthetic
// installation, with one rebuilt field changed.
#include "game/loop/playscript/reload.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "formats/save/objects/person_staff.hpp"
#include "formats/save/objects/walk.hpp"
#include "formats/save/write.hpp"
#include "game/loop/headless.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/setup.hpp"
#include "support/scoped.hpp"
#include "support/game_folder.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"
#include "synth/cities.hpp"
#include "synth/save.hpp"

namespace {

namespace ps = game::loop::playscript;
using formats::save::Save;
using game::session::Session;

// Each case edits one thing in a copy that already looks reloaded and compares it with the
// untouched save. An empty `want` marks an edit the comparison must ignore, namely a chunk's
// stored word and the city's stored random value. The other texts begin with the part that
// differs: reference lists, records or chunks.
TEST(SaveDifference, NamesTheFirstDifferingListRecordOrChunk) {
  auto made = synth::make_save(synth::SaveSpec{});
  ASSERT_TRUE(made) << made.error().display();
  const Save& first = *made;
  // The edits below use `refs.tiles[0]` and the front and back of `raw`, which are undefined on
  // empty lists.
  ASSERT_FALSE(first.refs.tiles.empty());
  ASSERT_FALSE(first.raw.empty());

  struct Case {
    std::string name;
    // A plain function pointer takes only lambdas without captures, so an edit can work on nothing
    // but the save handed to it.
    void (*edit)(Save&);
    std::string want;  // "" for none
  };
  std::string furniture;
  // Finds the first tile with exactly two unequal pieces, since reversing one piece, or two equal
  // ones, changes nothing. The text is the path the comparison should name when the order is
  // wrong. Both loops stop once it is filled.
  for (std::size_t b = 0; b < first.game.city.blocks.size() && furniture.empty(); ++b)
    for (std::size_t t = 0; t < first.game.city.blocks.get(b)->tiles.size() && furniture.empty(); ++t)
      if (const auto& subs = first.game.city.blocks.get(b)->tiles[t].base.subs; subs.size() == 2 && subs[0] != subs[1])
        furniture = "records: game.city.blocks[" + std::to_string(b) + "].tiles[" + std::to_string(t) + "].base.subs[0]";
  ASSERT_FALSE(furniture.empty()) << "no tile with two pieces of street furniture";

  const Case cases[] = {
      {"the same save", [](Save&) {}, ""},
      {"a chunk's stored word", [](Save& s) { s.raw.front().word = 7; }, ""},
      {"the city's stored random value", [](Save& s) { s.game.city.stored_random += 1; }, ""},
      {"a reference", [](Save& s) { s.refs.tiles[0].block += 1; }, "reference lists: refs.tiles[0].block"},
      {"a shorter reference list", [](Save& s) { s.refs.tiles.pop_back(); },
       "reference lists: refs.tiles[len " + std::to_string(first.refs.tiles.size()) + " vs " +
           std::to_string(first.refs.tiles.size() - 1) + "]"},
      {"a city record", [](Save& s) { s.game.city.v_04 += 1; }, "records: game.city.v_04"},
      {"a chunk's bytes", [](Save& s) { s.raw.back().bytes.push_back(1); },
       "chunks: chunk " + std::to_string(int(first.raw.back().id)) + ": " +
           std::to_string(first.raw.back().bytes.size()) + " bytes -> " +
           std::to_string(first.raw.back().bytes.size() + 1) + " bytes"},
  };
  // A load reverses every tile's street furniture.
  const auto reloaded = [](Save s) {
    // Mimics the load, so that the copy differs from `first` only by the case's own edit.
    for (auto& block : s.game.city.blocks.iter_mut())
      for (auto& tile : block.tiles) std::reverse(tile.base.subs.begin(), tile.base.subs.end());
    return s;
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one edit from leaking into the next.
    Save again = reloaded(first);
    c.edit(again);
    // The argument order matters: the first save's figure is printed first, as in "len N vs N-1"
    // after one tile reference is dropped.
    const auto d = ps::save_difference(first, again);
    EXPECT_EQ(d.value_or(""), c.want) << c.name;
  }
  // Furniture left in its saved order is a difference.
  const auto d = ps::save_difference(first, first);
  // The comparison expects the second save's furniture reversed, so even a save held against
  // itself is reported.
  ASSERT_TRUE(d);
  // Only the path is checked; what follows it in the message is left open.
  EXPECT_TRUE(d->starts_with(furniture)) << *d;
}

// A load clears the lieutenants' slot words and, in the saved layout, keeps
// only the hours of their own plans: the first save is compared so.
TEST(SaveDifference, TheFirstSaveIsComparedAsALoadGivesItsLieutenants) {
  auto made = synth::make_save(synth::SaveSpec{});
  ASSERT_TRUE(made) << made.error().display();
  Save save = *made;
  // A visitor for the object walk that gathers pointers into `save.objects`. They hold only while
  // those objects stay where they are.
  struct Lieutenants {
    std::vector<const formats::save::objects::person::Type1F*> found;
    void operator()(const formats::save::objects::person::Type1F& lt) { found.push_back(&lt); }
  } all;
  formats::save::objects::walk(save.objects, all);
  // Casting const away is allowed here because `save` itself is not const. A null pointer stands
  // for no lieutenant found and is caught by the next check.
  auto* lt = all.found.empty() ? nullptr : const_cast<formats::save::objects::person::Type1F*>(all.found.back());
  ASSERT_TRUE(lt) << "no lieutenant";
  ASSERT_TRUE(save.game.save_layout);
  // The result says whether anything was changed: false here, true after the edits below, and
  // false again on the second pass, when nothing is left to clear.
  EXPECT_FALSE(ps::as_loaded(save));  // as a load leaves it already
  // One slot and one plan of his own.
  lt->slots.resize(1);
  lt->slots_none = false;
  lt->plans_b.resize(1);
  // The plan and the slot share the id 77, so `hours[0]` names a plan he has, while `hours[1]` is
  // 1077 and matches none.
  const std::uint32_t own = lt->plans_b.front().plan_id = 77;
  // This reference is read again after `as_loaded`, which therefore has to edit the slots in
  // place.
  auto& slot = lt->slots.front();
  slot.plan_id = own;
  slot.hours[0] = own;
  slot.hours[1] = own + 1000;  // no plan of his
  EXPECT_TRUE(ps::as_loaded(save));
  // The slot's own plan word is cleared although plan 77 is his; only the hours are kept by
  // ownership.
  EXPECT_FALSE(slot.plan_id);
  EXPECT_EQ(slot.hours[0], own);
  EXPECT_FALSE(slot.hours[1]);
  EXPECT_FALSE(ps::as_loaded(save));
}

struct RoundTrip : test_support::GameFolderSuite<RoundTrip> {

  // Binary mode keeps the bytes as given. A failed write is not reported here and would only show
  // when the file is loaded.
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(cwd.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // ASSERT cannot be used in a function that returns a value, so a failure is recorded and an
  // empty session is returned.
  Session city() {
    auto s = Session::new_city_with_clock(game, game::shell::setup::Setup{}, game::shell::setup::Leader::defaults(), 7,
                                          {}, 40, 32, 4, std::nullopt);
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(*s) : Session{};
  }
};

// Three trips on one session: at its start, after 40 ticks and after a played week. Each later
// stage plays on with what the reload before it left in `s`, so a loss in one trip can surface in
// the next.
TEST_F(RoundTrip, ANewCityTickedAndAfterAPlayedWeekGoesRoundAndPlaysOn) {
  Session s = city();
  auto done = ps::reload(s, ps::rebuild_from(game, "city.0"));
  ASSERT_TRUE(done) << done.error();

  for (int i = 0; i < 40; ++i) (void)s.tick_with({});
  // These three values are noted before the reload because the rebuilt game must carry on with
  // them.
  const std::uint32_t crt_word = s.world.crt_word;
  const sim::world::SharedBudgets budgets = s.world.order_budgets;
  const sim::world::SharedCrtStreams streams = s.world.crt_streams;
  done = ps::reload(s, ps::rebuild_from(game, "city.0"));
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(s.world.crt_word, crt_word);
  EXPECT_EQ(s.world.order_budgets, budgets);
  EXPECT_EQ(s.world.crt_streams, streams);
  // The rebuilt game plays its week and its weekly turn, and goes round
  // again.
  game::loop::headless::run_weeks(s, 1, nullptr);
  // The counter is 1 after one week, so the 40 ticks before it did not end a week of their own.
  EXPECT_EQ(game::loop::headless::week_counter(s), 1u);
  done = ps::reload(s, ps::rebuild_from(game, "city.0"));
  EXPECT_TRUE(done) << done.error();
}

TEST_F(RoundTrip, ARebuiltGameThatSavesOneFieldOtherwiseIsNamed) {
  Session s = city();
  const ps::Rebuild real = ps::rebuild_from(game, "city.0");
  const std::uint32_t v_04 = s.world.game.city.v_04;
  // Wraps the real rebuild and raises one field by 1. A failed rebuild is passed on untouched, as
  // there is then no session to change.
  auto done = ps::round_trip(s, [&](std::span<const std::uint8_t> bytes) {
    auto r = real(bytes);
    if (r) r->world.game.city.v_04 += 1;
    return r;
  });
  ASSERT_FALSE(done);
  // The text is "reload: the saves differ: " followed by the difference in the same form
  // `save_difference` gives.
  EXPECT_EQ(done.error(), "reload: the saves differ: records: game.city.v_04");
  // The running game is left as it was.
  EXPECT_EQ(s.world.game.city.v_04, v_04);
  // The unaltered rebuild succeeds on the same session, so the changed field alone caused the
  // failure.
  ASSERT_TRUE(ps::round_trip(s, real));
}

// Every synthetic city loaded from its file goes round at its start, after
// one played week and after four; `play` plays one week.
template <class Play>
void every_city_goes_round(RoundTrip& t, Play play) {
  // An ASSERT that fails leaves only this lambda, so the remaining cities are still tried.
  const auto city_goes_round = [&](const synth::CityManifest& m) {
    auto save = synth::make_city(m.spec);
    ASSERT_TRUE(save) << save.error().display();
    auto bytes = formats::save::write::save_file(*save, synth::city_ext(m.spec));
    ASSERT_TRUE(bytes) << bytes.error().display();
    const std::string name(m.file);
    t.write(name, *bytes);
    auto loaded = Session::load(t.game, (t.cwd.path() / name).string());
    ASSERT_TRUE(loaded) << loaded.error();
    Session s = std::move(*loaded);
    const std::uint32_t start = s.world.week;
    // The weeks add up: 0, then 1, then 3 more, which puts the trips at weeks 0, 1 and 4 after the
    // start.
    for (const std::uint32_t weeks : {0u, 1u, 3u}) {
      for (std::uint32_t i = 0; i < weeks && s.playing(); ++i) play(s);
      auto done = ps::reload(s, ps::rebuild_from(t.game, name));
      ASSERT_TRUE(done) << "after " << weeks << " more weeks: " << done.error();
    }
    // 0 + 1 + 3 = 4. The play loop stops when a game is over, so a city that ends early can fall
    // short here.
    EXPECT_EQ(s.world.week, start + 4);
  };
  for (const synth::CityManifest& m : synth::city_manifest()) {
    SCOPED_TRACE(std::string(m.file));
    city_goes_round(m);
  }
}

// The weeks' turns alone.
TEST_F(RoundTrip, EverySyntheticCityAtItsStartAfterOneWeekAndAfterFour) {
  every_city_goes_round(*this, [](Session& s) { game::loop::headless::run_weeks(s, 1, nullptr); });
}

// The weeks played on the street tick by tick.
TEST_F(RoundTrip, EverySyntheticCityAfterWeeksPlayedTickByTick) {
  // A variable that is set but empty counts as not set.
  if (const char* on = std::getenv("TOLVANE_E2E_LONG"); !on || !*on)
    GTEST_SKIP() << "a long run: set TOLVANE_E2E_LONG=1 to run it";
  every_city_goes_round(*this, [](Session& s) {
    // The condition does the work: it ticks until `tick_through` returns true. `playing()` is
    // tested first, so a game that is over is not ticked again.
    while (s.playing() && !game::loop::headless::tick_through(s)) {
    }
  });
}

// The rebuild's own message comes back behind "reload: ", without a word about differing saves,
// since there was no second game to compare.
TEST_F(RoundTrip, ARebuildThatFailsIsTheError) {
  Session s = city();
  auto done = ps::reload(s, [](std::span<const std::uint8_t>) -> std::expected<Session, std::string> {
    return std::unexpected("city.0: cut short");
  });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "reload: city.0: cut short");
}

}  // namespace
