/*
 * Checks the sound panels of the options page from the arithmetic up: knob offsets against
 * volumes, the choice of music track, the layout records read from an executable, then clicks,
 * drags and drawn buttons. A click changes the live preferences and the page state, and some
 * clicks queue a command whose order the tests compare. Preferences and layout records are shared
 * by the whole process, so the fixture saves them, starts each of its tests from defaults without
 * records, and restores them afterwards. Tests that need positions install hand-made records
 * first.
 */
#include "game/organiser/pages/sound.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/pages_fx.hpp"
#include "synth/pe.hpp"

namespace game::organiser::pages {
namespace {

using Prefs = shell::prefs::Prefs;

// Keeps the live preferences and the layout records for one test, then
// puts the old ones back.
struct SoundFx : ::testing::Test {
  // Members initialise in declaration order, before SetUp runs, so these three still see the state
  // that the test is about to replace; old_recs also reads had, which must stay above it.
  Prefs saved = shell::prefs::get();
  bool had = RECS.has_value();
  std::optional<Recs> old_recs = had ? RECS.get([] { return std::optional<Recs>{}; }) : std::optional<Recs>{};
  Organiser o = Organiser::make();
  org_art::OrgArt oa = pages_fx::art();
  gfx::Art art = pages_fx::text_art();
  gfx::Frame f{800, 600};

  void SetUp() override {
    shell::prefs::update([](Prefs& p) { p = Prefs::defaults(); });
    // The organiser gets a pointer to the fixture's own art, so nothing may keep it beyond the
    // test.
    o.installed.org_art = [this](const game::organiser::Organiser&) -> const org_art::OrgArt* { return &oa; };
    o.origin = {0, 0};
    use(std::nullopt);
  }
  void TearDown() override {
    shell::prefs::update([this](Prefs& p) { p = saved; });
    // The test's records go first, as get would otherwise find them already held; had tells
    // whether there was anything to put back.
    RECS.reset();
    if (had) RECS.get([this] { return old_recs; });
  }
  // Primes the record cache: after the reset, get takes its value from this loader, so the code
  // under test meets r instead of loading its own. Passing nullopt stands for an executable
  // without usable records.
  static void use(std::optional<Recs> r) {
    RECS.reset();
    RECS.get([&] { return r; });
  }
  // Only what the tests read is filled in. Track rows are 30 pixels apart from y 100, giving 100,
  // 130, 160 and 190, and the travel is 200 in the normal layout and 160 in the scaled one.
  static Recs hand_recs() {
    Recs r;
    r.knobs[0].r800 = {100, 50, 22, 40};
    r.knobs[1].r800 = {150, 50, 22, 41};
    r.knobs[0].r640 = {80, 40, 22, 40};
    r.knob_travel = {200, 160};
    for (std::size_t i = 0; i < 4; ++i) r.tracks[i].r800 = {300, static_cast<std::int32_t>(100 + 30 * i), 80, 20, 5};
    return r;
  }
  std::vector<SoundCmd::Kind> cmds() const {
    std::vector<SoundCmd::Kind> out;
    for (const SoundCmd& c : o.pages.options.sound_cmds) out.push_back(c.kind);
    return out;
  }
};

TEST(SoundRules, KnobOffsetsAndVolumes) {
  struct Case {
    std::int32_t offset, travel;
    std::uint8_t volume;
  };
  // The expected volumes fit (travel - offset) * 256 / travel, capped at 255: offset 100 of 200
  // gives 128, and offset 0 would give 256 without the cap. Lower on the panel means quieter.
  const Case cases[] = {
      {0, 243, 255},   // never 256
      {243, 243, 0},   {-5, 243, 255}, {300, 243, 0},  // clamped to the travel
      {100, 200, 128}, {0, 0, 0},      {5, 0, 0},     // a travel of 0 divides by 1
  };
  for (const Case& c : cases) EXPECT_EQ(knob_volume(c.offset, c.travel), c.volume) << c.offset << " " << c.travel;
  EXPECT_EQ(knob_offset(255, 243), 1);  // 243 - 242: the loudest volume sits one pixel down
  EXPECT_EQ(knob_offset(0, 243), 243);
  EXPECT_EQ(knob_offset(128, 200), 100);
}

TEST(SoundRules, MusicChoiceAndRestart) {
  struct Case {
    const char* name;
    Music before;
    std::uint32_t modes;
    std::uint16_t ambient;
    std::int32_t track;
    bool restart;
    Music after;
  };
  // Music lists the current track, the repeat track, random, continuous and repeat play, then game
  // and interface ambient. The masks below hold one flag a byte: modes 0x100 is continuous and
  // 0x10000 repeat, ambient 0x1 is game and 0x100 interface.
  const Music cont{2, 0, false, true, false, false, false};
  const Case cases[] = {
      {"the current track again", cont, 0x100, 0, 2, false, {2, 2, false, true, false, false, false}},
      {"another track, continuous: one before it", cont, 0x100, 0, 4, true, {3, 4, false, true, false, false, false}},
      {"another track, repeat", cont, 0x10000, 0, 5, true, {5, 5, false, false, true, false, false}},
      {"no play mode gets continuous play", cont, 0, 0, 2, false, {2, 2, false, true, false, false, false}},
      {"both ambient: no play mode is added", cont, 0, 0x101, 6, true, {6, 0, false, false, false, true, true}},
      {"interface ambient again", {6, 0, false, true, false, false, true}, 0x100, 0x100, 6, false,
       {6, 0, false, true, false, false, true}},
      {"interface ambient off", {6, 3, false, true, false, false, true}, 0x100, 0, 3, true,
       {3, 3, false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Music m = c.before;
    EXPECT_EQ(cd_apply(m, c.modes, c.ambient, c.track), c.restart);
    EXPECT_EQ(m, c.after);
  }
  // One byte for each switch, the play modes in the lower three: 0 is off, 1 on and 2 disabled.
  // With both ambients on, the play modes read 2 even where their flags are set.
  EXPECT_EQ(cd_states(cont), 0x0000000100u);
  EXPECT_EQ(cd_states({2, 0, true, false, true, true, true}), 0x0101020202u);
}

TEST(SoundRules, RecordsLoadFromTheExecutableOrNotAtAll) {
  synth::PeImage img = synth::PeImage::standard();
  auto put16 = [&](std::uint32_t va, std::int32_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    ASSERT_TRUE(img.put(va, b));
  };
  // Writes the record at va and again LAYOUT_SIZE below it, one copy for each layout. All 20 bytes
  // are written, with zeros after the sixth.
  auto spr = [&](std::uint32_t va, std::int16_t x, std::int16_t y, std::uint8_t sprite) {
    const std::uint8_t b[20] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8),
                                static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y >> 8), 22, sprite};
    ASSERT_TRUE(img.put(va, b));
    ASSERT_TRUE(img.put(va - org_art::LAYOUT_SIZE, b));
  };
  constexpr std::uint32_t base = 0x7AF078;
  spr(base + 412, 10, 20, 40);
  // The knob records lie 6 bytes apart, so this write runs over the zero tail of the one before.
  // In the opposite order those zeros would wipe out this record.
  spr(base + 418, 30, 40, 41);
  put16(0x7AF1A6, 250);
  put16(0x7AA4B6, 200);
  for (std::uint32_t i = 0; i < 4; ++i) spr(base + 944 + 20 * i, static_cast<std::int16_t>(7 * i), 9, 0);
  EXPECT_EQ(Recs::load(synth::PeImage::make(4096, {}).bytes), std::nullopt);  // nothing maps
  const auto r = Recs::load(img.bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->knobs[1].r800, (org_rec::SprRec{30, 40, 22, 41}));
  EXPECT_EQ(r->knob_travel, (std::array{250, 200}));
  EXPECT_EQ(r->tracks[3].r800.x, 21);
}

TEST_F(SoundFx, ButtonsChangeThePreferencesAndQueueCommands) {
  using K = PgBtn::Kind;
  // Index 0 is the effects switch and 1 the music switch; the second click on 1 takes the first
  // one back.
  sound_click(o.pages, {K::Mute, 0});
  sound_click(o.pages, {K::Mute, 1});
  sound_click(o.pages, {K::Mute, 1});
  EXPECT_TRUE(shell::prefs::get().sfx_mute);
  EXPECT_FALSE(shell::prefs::get().cd_mute);
  sound_click(o.pages, {K::TestSfx, 0});
  sound_click(o.pages, {K::Knob, 1});
  EXPECT_TRUE(o.pages.options.test_sfx);
  EXPECT_EQ(o.pages.options.knob_drag, 1u);
  // Only the test sound has queued a command; muting and grabbing a knob leave the queue alone.
  ASSERT_EQ(o.pages.options.sound_cmds.size(), 1u);
  EXPECT_EQ(o.pages.options.sound_cmds[0], (SoundCmd{SoundCmd::Kind::TestSound, {}, 1}));

  o.pages.options.sound_cmds.clear();
  shell::prefs::update([](Prefs& p) { p.music.random_play = true, p.music.cont_play = false; });
  sound_click(o.pages, {K::CdTrack, 1});  // track 3: random play becomes continuous
  Music m = shell::prefs::get().music;
  EXPECT_FALSE(m.random_play);
  EXPECT_TRUE(m.cont_play);
  EXPECT_EQ(m.current_track, 2u);
  EXPECT_EQ(m.repeat_track, 3u);
  EXPECT_EQ(o.pages.options.shown_track, 2);
  EXPECT_EQ(cmds(), (std::vector{SoundCmd::Kind::RestartMusic}));

  sound_click(o.pages, {K::CdAmbient, 1});  // interface ambient: track 6 asked
  EXPECT_TRUE(shell::prefs::get().music.interface_ambient);
  EXPECT_EQ(o.pages.options.shown_track, 6);
  sound_click(o.pages, {K::CdAmbient, 0});
  EXPECT_EQ(o.pages.options.shown_track, 6);
  o.pages.options.sound_cmds.clear();
  const Music both = shell::prefs::get().music;
  sound_click(o.pages, {K::CdTrack, 2});  // nothing while both are on
  EXPECT_EQ(shell::prefs::get().music, both);
  EXPECT_TRUE(o.pages.options.sound_cmds.empty());
  sound_click(o.pages, {K::CdMode, 2});
  EXPECT_TRUE(shell::prefs::get().music.repeat_play);
}

TEST_F(SoundFx, DraggedKnobSetsBothVolumes) {
  sound_click(o.pages, {PgBtn::Kind::Knob, 0});
  knob_held(o, 50);  // nothing without the records
  EXPECT_EQ(shell::prefs::get().sfx_volume, Prefs::defaults().sfx_volume);
  EXPECT_EQ(travel(false), 243);
  EXPECT_EQ(travel(true), 215);
  use(hand_recs());
  EXPECT_EQ(travel(false), 200);
  o.pages.options.knob_pos = {0, 200};
  // The knob's offset is the pointer's y less the record's y and 10 more: 110 - 50 - 10 = 50, so
  // the volume is 256 - 50 * 256 / 200 = 192. The music volume is set too, from its resting offset
  // of 200, though only knob 0 is held.
  knob_held(o, 50 + 10 + 50);  // 50 below the record's top
  EXPECT_EQ(o.pages.options.knob_pos, (std::array{50, 200}));
  EXPECT_EQ(shell::prefs::get().sfx_volume, 192);
  EXPECT_EQ(shell::prefs::get().cd_volume, 0);
  knob_held(o, 0);
  EXPECT_EQ(o.pages.options.knob_pos[0], 0);
  EXPECT_EQ(shell::prefs::get().sfx_volume, 255);
  o.scaled = true;
  knob_held(o, 40 + 10 + 500);  // the 640 record, clamped to its travel
  EXPECT_EQ(o.pages.options.knob_pos[0], 160);
}

TEST_F(SoundFx, PanelsRegisterTheirButtons) {
  using K = PgBtn::Kind;
  volume_panel(o, f, art);
  EXPECT_EQ(pages_fx::pg_buttons(o), (std::vector<PgBtn>{{K::Mute, 0}, {K::Mute, 1}, {K::TestSfx, 0}}));
  use(hand_recs());
  // The panels append to the button list, so it is emptied before each new drawing to keep the
  // indices below true.
  o.buttons.clear();
  o.pages.options.knob_pos = {30, 0};
  volume_panel(o, f, art);
  const auto b = pages_fx::pg_buttons(o);
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0], (PgBtn{K::Knob, 0}));
  EXPECT_EQ(o.buttons[0].y, 80);  // moved down by its offset

  o.buttons.clear();
  shell::prefs::update([](Prefs& p) { p.music.game_ambient = p.music.interface_ambient = true; });
  cd_panel(o, f, art);
  EXPECT_EQ(o.pages.options.shown_track, 6);
  // The three play modes are disabled; the ambient switches and four rows remain.
  EXPECT_EQ(pages_fx::pg_buttons(o), (std::vector<PgBtn>{{K::CdAmbient, 0},
                                                         {K::CdAmbient, 1},
                                                         {K::CdTrack, 0},
                                                         {K::CdTrack, 1},
                                                         {K::CdTrack, 2},
                                                         {K::CdTrack, 3}}));
  // Two ambient switches come first, so index 3 is track row 1, at 100 + 30.
  EXPECT_EQ(o.buttons[3].y, 130);
}

}  // namespace
}  // namespace game::organiser::pages
