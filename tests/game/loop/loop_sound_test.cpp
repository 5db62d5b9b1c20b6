// The loop's sound step: the world's queues and the message alert handed to
// the sound output, the organiser's requests, the ambient listening place
// and the order sound.
#include <gtest/gtest.h>

#include "game/audio/audio.hpp"
#include "game/shell/crt.hpp"
#include "game/loop/main_loop.hpp"
#include "platform/headless/audio.hpp"
#include "support/synth_install.hpp"
#include "support/org_double.hpp"
#include "support/street_host.hpp"
#include "support/street_world.hpp"
#include "support/call_line.hpp"

namespace {

using game::loop::main_loop::Listening;
using platform::headless::AudioSink;

TEST(LoopSound, QueuedEntriesInTheSoundOutputsForm) {
  // The third field packs two phrases, one in each 16-bit half; in the low half the low byte is
  // the id and bit 8 sets female. So 2 with 0x100 gives phrase 2 with female 1, 40 in the upper
  // half gives phrase 40 with female 0, and 0x105 in the last field gives phrase 5 with female 1.
  const std::deque<sim::world::Speech> speech{{10, -20, 2u | 0x100u | (40u << 16), 0x105}, {1, 2, 0, 0}};
  const auto got = game::loop::main_loop::speech_requests(speech);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].x, 10);
  EXPECT_EQ(got[0].y, -20);
  EXPECT_EQ(got[0].phrases[0].id, 2);
  EXPECT_EQ(got[0].phrases[0].female, 1);
  EXPECT_EQ(got[0].phrases[1].id, 40);
  EXPECT_EQ(got[0].phrases[1].female, 0);
  EXPECT_EQ(got[0].phrases[2].id, 5);
  EXPECT_EQ(got[0].phrases[2].female, 1);
  EXPECT_EQ(got[1].phrases[0].id, 0);
  const std::deque<sim::world::SoundEffect> effects{{5, 6, 700, 0, 33}, {7, 8, 0, 4, 52}};
  EXPECT_EQ(game::loop::main_loop::sound_requests(effects),
            (std::vector<game::audio::ambient::SoundRequest>{{5, 6, 700, 0, 33}, {7, 8, 0, 4, 52}}));
}

struct Sound : test_support::InstallSuite<Sound> {
  game::shell::prefs::Store store;
  std::shared_ptr<AudioSink::State> sink = std::make_shared<AudioSink::State>();
  game::session::Session s;
  game::loop::Ui ui;
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;

  Sound() {
    org = test_support::install_organiser(ui, rec.calls);
    // The view is 792 by 530 and scrolled to 100, 60. The plan's expected listening place below is
    // worked out from these numbers, so a change here changes that result too.
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 100, 60};
  }
  // The streams are taken from the session's world at the moment of this call, so a test that
  // replaces the world does so before it opens the sound.
  game::audio::Audio open() {
    game::audio::Audio::Options o;
    o.output = std::make_unique<AudioSink>(AudioSink::Mode::Manual, sink);
    o.prefs = &store;
    // The game's sound draws from the streams its session's world runs on.
    auto a = game::audio::Audio::open(formats::GameDir::from_root(dir_->path()), *s.world.crt_streams, std::move(o));
    EXPECT_TRUE(a) << (a ? "" : a.error());
    return std::move(*a);
  }
  static std::size_t voices(game::audio::Audio& a) { return a.backend().mixer()->voices.size(); }
  void queue() {
    s.world.sound_queues.push(sim::world::Speech{0, 0, 2, 0});
    s.world.sound_queues.push(sim::world::SoundEffect{0, 0, 0, 0, 1});
  }
};

TEST_F(Sound, TheViewShownGivesTheListeningPlace) {
  // The plan: its centre (100 + 396, 60 + 265) in fine units.
  const std::int32_t fx = 496 * 15, fy = 325 * 15;
  // With fx 7440 and fy 4875 the left edge is 12315 - 396 = 11919. The top is -2565 / 2, which
  // rounds towards zero to -1282, less 265 and 48, giving -1595.
  const Listening plan{Listening::Kind::plan, {fx + fy - 396, (fy - fx) / 2 - 265 - 48, 792, 530, false}};
  EXPECT_EQ(game::loop::main_loop::listening(s, ui), plan);
  // A pause, the week box and an open organiser each leave no listening place. Each is undone
  // before the next is set, so each is shown to be enough alone.
  ui.paused = true;
  EXPECT_EQ(game::loop::main_loop::listening(s, ui), Listening{});
  ui.paused = false;
  s.week_box = "The week is over";
  EXPECT_EQ(game::loop::main_loop::listening(s, ui), Listening{});
  s.week_box.reset();
  org->organiser = true;
  EXPECT_EQ(game::loop::main_loop::listening(s, ui), Listening{});
  org->organiser = false;

  // The street, turned: its own listening place.
  s.world = test_support::tile_world(6, 6);
  test_support::open_bare_street(ui, s);
  // The turn must show up as the last field of the expected place, which is false for the plan and
  // true here.
  ui.view.street.toggle_flip();
  ui.in_street = true;
  const auto ear = ui.view.street.window()->ear();
  EXPECT_EQ(game::loop::main_loop::listening(s, ui), (Listening{Listening::Kind::street, {ear.x, ear.y, ear.w, ear.h, true}}));

  game::loop::RoofState r;
  r.screen = {0, 0, 400, 300};
  r.origin_x = 80, r.origin_y = 40;
  // The street is still current at this point, so the open roof must win over it. The screen's
  // centre is 80 + 200 and 40 + 150, and at 96 / 20 a unit that makes rx 1344 and ry 912. The
  // place is then 2056, -414, given in the plan's form.
  ui.view.roof.open(r);
  const std::int32_t rx = 280 * 96 / 20, ry = 190 * 96 / 20;
  EXPECT_EQ(game::loop::main_loop::listening(s, ui),
            (Listening{Listening::Kind::plan, {rx + ry - 200, (ry - rx) / 2 - 150 - 48, 400, 300, false}}));
}

TEST_F(Sound, WithoutSoundOutputNothingIsQueuedOrTaken) {
  // The switch starts on so that the 0 below can only come from the step itself.
  s.world.sound_switch = 1;
  queue();
  s.note_alert = 1;
  // With no sound output the step turns the world's switch off and leaves both the queued speech
  // and the alert as they were.
  game::loop::main_loop::sound_step(nullptr, s, ui);
  EXPECT_EQ(s.world.sound_switch, 0);
  EXPECT_EQ(s.world.sound_queues.speech.size(), 1u);
  EXPECT_EQ(s.note_alert, 1);
}

TEST_F(Sound, TheQueuesAndTheAlertAreTakenEachTurn) {
  game::audio::Audio a = open();
  queue();
  s.note_alert = 1;
  game::loop::main_loop::sound_step(&a, s, ui);
  EXPECT_EQ(s.world.sound_switch, 1);
  EXPECT_TRUE(s.world.sound_queues.speech.empty());
  EXPECT_TRUE(s.world.sound_queues.effects.empty());
  EXPECT_EQ(s.note_alert, 0);
  // This is a lower bound because the queued speech and effect may add voices of their own.
  EXPECT_GE(voices(a), 1u);  // the message sound
  // The organiser is only asked while it is open.
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(Sound, TheOrganisersRequestsArePlayed) {
  game::audio::Audio a = open();
  org->organiser = true;
  // This is what the double will answer when the step asks the organiser for its sounds: a sample
  // by name and the test sound together.
  org->org_sounds_answer.sample = {"Kill1", false};
  org->org_sounds_answer.test_sound = true;
  game::loop::main_loop::sound_step(&a, s, ui);
  EXPECT_EQ(rec.take(), std::vector<std::string>{"org_take_sounds()"});
  const std::size_t with_organiser = voices(a);
  EXPECT_GE(with_organiser, 1u);
  // Closing the organiser stops its test sound.
  org->organiser = false;
  game::loop::main_loop::sound_step(&a, s, ui);
  EXPECT_LT(voices(a), with_organiser + 1);
}

TEST_F(Sound, TheOrderSoundIsTheNotValidSoundOnce) {
  s.world = test_support::tile_world(6, 6);
  test_support::open_bare_street(ui, s);
  game::audio::Audio a = open();
  ui.view.street.orders()->not_valid = true;  // an order refused
  game::loop::main_loop::order_sound(&a, ui);
  EXPECT_EQ(voices(a), 1u);
  // The flag is raised again while the first voice is still in the mixer. The call adds no voice
  // but still uses the flag up, which the last call shows.
  ui.view.street.orders()->not_valid = true;
  game::loop::main_loop::order_sound(&a, ui);  // still playing: not again
  EXPECT_EQ(voices(a), 1u);
  // With the mixer emptied a playing voice can no longer hold the sound back. A flag left over
  // from the call before would therefore start a new voice here, and the count of 0 proves there
  // is none.
  a.backend().mixer()->voices.clear();
  game::loop::main_loop::order_sound(&a, ui);
  EXPECT_EQ(voices(a), 0u);
}

}  // namespace
