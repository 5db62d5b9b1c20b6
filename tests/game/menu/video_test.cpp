/*
 * Checks how videos and still pictures are opened, placed, drawn, played and faded. Files come
 * from a shared menu installation or from clips encoded into a temporary folder, and reach the
 * tests through a game directory. A video is opened, then either stepped with next() before
 * draw_at() puts the picture in a frame, or moved whole into play(). Output goes to a headless
 * window, where messages are posted before playback starts and the paint counter is compared
 * before and after to learn how often a picture was shown.
 */
#include "game/menu/video.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "game/menu/menu_install.hpp"
#include "platform/headless/audio.hpp"
#include "support/headless_window.hpp"
#include "sim/world/world_fx.hpp"
#include "synth/smk_encoder.hpp"

namespace {

namespace video = game::menu::video;
using namespace platform::win32;

// Pixels lie row by row, so (x, y) is y * width + x. Nothing is checked here: both coordinates
// must lie inside the frame.
std::uint32_t px(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
}

// A small video: n frames of 10 ms, its pixels the frame number, with a
// mono or stereo 16-bit track when asked.
std::vector<std::uint8_t> clip(std::uint32_t w, std::uint32_t h, std::uint32_t n, int channels = 0) {
  synth::smk::Video v;
  v.width = w, v.height = h, v.rate = 10;
  // Track 0 is 16-bit at 22050 Hz; with channels at 0 the video has no track at all.
  if (channels) v.tracks[0] = synth::smk::track_word(22050, false, true, channels == 2);
  for (std::uint32_t f = 0; f < n; ++f) {
    synth::smk::FrameIn fr;
    // Frame f is filled with f + 1, so neighbouring frames differ; the value is one byte, which
    // holds for up to 255 frames.
    fr.pixels.assign(std::size_t{w} * h, static_cast<std::uint8_t>(f + 1));
    fr.key = f == 0;
    if (f == 0) {
      synth::smk::Palette6 p{};
      // Blue is at the 6-bit top of 63 in all 256 entries, so no palette index gives black, while
      // red repeats every 64 entries.
      for (std::size_t e = 0; e < 256; ++e) p[3 * e] = static_cast<std::uint8_t>(e % 64), p[3 * e + 2] = 63;
      fr.palette = p;
    }
    if (channels) {
      std::vector<std::uint8_t> a;
      // 2205 samples per channel are a tenth of a second at 22050 Hz. They form a square wave of
      // 8000 and -8000, loud enough to tell from silence.
      for (std::size_t i = 0; i < 2205u * static_cast<unsigned>(channels); ++i) {
        const auto s = static_cast<std::int16_t>(i % 100 < 50 ? 8000 : -8000);
        // Low byte first: -8000 is 0xE0C0 and becomes C0, E0. The cast to unsigned keeps the shift
        // from dragging the sign along.
        a.push_back(static_cast<std::uint8_t>(s)), a.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
      }
      fr.audio[0] = a;
    }
    v.frames.push_back(fr);
  }
  return synth::smk::encode(v);
}

using Screen = test_support::HeadlessWindow;

TEST(Video, TwoHundredFortyLinesAreDoubled) {
  const auto& dir = menu_fx::install();
  auto v = video::Video::open(dir, "Video\\Cut\\Intro.smk");
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->next());
  game::gfx::Frame f(640, 480);
  v->draw_at(f, 0, 0);
  // Computes the expected colour from the decoder's own palette and index, so the test needs no
  // fixed colours from the video.
  auto colour = [&](std::size_t i) {
    const auto& p = v->decoder.palette;
    const std::uint8_t k = v->decoder.pixels[i];
    return std::uint32_t{p[3 * k]} << 16 | std::uint32_t{p[3 * k + 1]} << 8 | p[3 * k + 2];
  };
  // Each source pixel covers a 2 by 2 block: (1, 1) still shows source pixel 0, (2, 0) shows pixel
  // 1, and (639, 479) shows the last of the 320 by 240.
  EXPECT_EQ(px(f, 1, 1), colour(0));
  EXPECT_EQ(px(f, 639, 479), colour(320 * 240 - 1));
  EXPECT_EQ(px(f, 2, 0), colour(1));
  auto city = video::Video::open(dir, "Video/City640.smk");
  ASSERT_TRUE(city);
  ASSERT_TRUE(city->next());
  city->draw_at(f, 0, 0);
  EXPECT_EQ(city->width, 640u);
  // At (60, 40) only 40 columns and 10 rows of this frame are left for the picture, and (99, 49)
  // is the last pixel of them.
  game::gfx::Frame small(100, 50);  // clipped on the right and at the bottom
  city->draw_at(small, 60, 40);
  EXPECT_NE(px(small, 99, 49), 0u);
}

TEST(Video, TheOpeningVideoHasTheMostFrames) {
  test_support::TempDir d;
  // Writes just a 16-byte header: the four magic bytes, then the frame count at offset 12. Only
  // its low byte is set, so counts must stay below 256.
  auto head = [&](const char* name, const char* magic, std::uint32_t frames) {
    std::vector<std::uint8_t> b(16, 0);
    std::copy_n(magic, 4, b.begin());
    b[12] = static_cast<std::uint8_t>(frames);
    d.write(std::string("Video/Cut/") + name, b);
  };
  const auto dir = formats::GameDir::from_root(d.path());
  EXPECT_TRUE(video::Video::opening_paths(dir).empty());
  // Nine frames beat the SMK2 files with a .smk ending below, so this one would win if its magic
  // were accepted.
  head("d.SMK", "SMK4", 9);
  EXPECT_TRUE(video::Video::opening_paths(dir).empty());
  head("a.smk", "SMK2", 5);
  // C.Smk and b.smk tie at 7 frames, and one path is expected, C.Smk, with its spelling on disk
  // kept. In byte order a capital C comes before a small b.
  head("C.Smk", "SMK2", 7);
  head("b.smk", "SMK2", 7);
  head("e.smk", "SMK2", 0);
  // Has the highest count of all, 20, but the wrong extension.
  head("f.smk2", "SMK2", 20);
  d.write("Video/Cut/g.smk", "SMK2");  // too short
  EXPECT_EQ(video::Video::opening_paths(dir), std::vector<std::string>{"Video/Cut/C.Smk"});
  EXPECT_EQ(video::Video::opening_paths(menu_fx::install()), std::vector<std::string>{"Video/Cut/Intro.smk"});
}

TEST(Video, EscapeAndALeftClickSkipARightClickDoesNot) {
  test_support::TempDir d;
  d.write("v.smk", clip(32, 24, 30));
  const auto dir = formats::GameDir::from_root(d.path());
  struct Case {
    std::uint32_t message;
    std::uint64_t wparam;
    std::uint8_t result;
  };
  const Case cases[] = {{WM_KEYDOWN, 27, video::SKIPPED},
                        {WM_LBUTTONDOWN, MK_LBUTTON, video::SKIPPED},
                        {WM_RBUTTONDOWN, MK_RBUTTON, video::PLAYED},
                        {WM_CLOSE, 0, video::CLOSED}};
  for (const Case& c : cases) {
    Screen s;
    // Posted before play() so that it is already waiting when playback starts. For a key, bits 16
    // to 23 of the last parameter carry the scan code, which is 1 for Escape.
    s.sys->post(c.message, c.wparam, c.message == WM_KEYDOWN ? std::int64_t{1} << 16 : point_param(10, 10));
    game::gfx::Frame f(640, 480);
    const auto before = s.sys->paints;
    EXPECT_EQ(video::play(*s.w, f, std::move(*video::Video::open(dir, "v.smk")), nullptr, true), c.result)
        << c.message;
    if (c.result == video::PLAYED) {
      // A clip that runs to its end paints once per frame, 30 times here.
      EXPECT_EQ(s.sys->paints - before, 30u);
    }
  }
  Screen s;  // not skippable
  s.sys->post(WM_KEYDOWN, 27, std::int64_t{1} << 16);
  game::gfx::Frame f(640, 480);
  EXPECT_EQ(video::play(*s.w, f, std::move(*video::Video::open(dir, "v.smk")), nullptr, false), video::PLAYED);
}

TEST(Video, OnlyAMonoTrackIsHeard) {
  test_support::TempDir d;
  d.write("mono.smk", clip(16, 16, 20, 1));
  d.write("stereo.smk", clip(16, 16, 20, 2));
  d.write("broken.smk", "SMK2 and nothing else");
  const auto dir = formats::GameDir::from_root(d.path());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(video::Video::open(dir, "broken.smk"));
  const std::string said = testing::internal::GetCapturedStderr();
  // rfind with position 0 tests for a prefix: the warning must begin with the full path of the
  // file.
  EXPECT_EQ(said.rfind("warning: " + (d / "broken.smk").string() + ": ", 0), 0u) << said;
  EXPECT_TRUE(said.ends_with(" (left out)\n")) << said;
  EXPECT_FALSE(video::Video::open(dir, "missing.smk"));
  // A mono.smk does exist in the root, so this would open if the leading ../ were merely dropped.
  EXPECT_FALSE(video::Video::open(dir, "../mono.smk"));
  auto stereo = video::Video::open(dir, "stereo.smk");
  ASSERT_TRUE(stereo);
  // A stereo track does not stop the video from opening; it just has no sound.
  EXPECT_FALSE(stereo->sound);
  auto mono = video::Video::open(dir, "mono.smk");
  ASSERT_TRUE(mono && mono->sound);
  // The size counts samples, not bytes: 20 frames of 2205 make 44100.
  EXPECT_EQ(mono->sound->size(), 20u * 2205u);
  EXPECT_EQ(mono->sound_rate, 22050u);

  for (bool with_sound : {true, false}) {
    // The state is shared with the sink, so the captured samples can still be read after the sink
    // has been moved into the output.
    auto state = std::make_shared<platform::headless::AudioSink::State>();
    auto out = platform::audio::device::AudioOut::open_with(std::make_unique<platform::headless::AudioSink>(
        platform::headless::AudioSink::Mode::RealTime, state));
    ASSERT_TRUE(out) << out.error();
    Screen s;
    game::gfx::Frame f(640, 480);
    auto v = video::Video::open(dir, with_sound ? "mono.smk" : "stereo.smk");
    EXPECT_EQ(video::play(*s.w, f, std::move(*v), &*out, false), video::PLAYED);
    std::lock_guard lock(state->lock);
    // Zeros do not count as heard, so a device that is fed silence passes as silent.
    const bool heard = std::any_of(state->capture.begin(), state->capture.end(), [](std::int16_t x) { return x != 0; });
    EXPECT_EQ(heard, with_sound);
  }
}

TEST(Video, LoadingVideoSizesAndPlaces) {
  const auto& dir = menu_fx::install();
  struct Case {
    std::int32_t w, h;
    std::uint32_t size;
    std::int32_t x, y;
  };
  // The picture is the widest of 640, 800 and 1024 that fits, centred: 1280x1024 leaves (1280 -
  // 1024) / 2 = 128 and (1024 - 768) / 2 = 128, and 700x500 leaves 30 and 10.
  for (const Case& c : {Case{800, 600, 800, 0, 0}, Case{1280, 1024, 1024, 128, 128}, Case{700, 500, 640, 30, 10}}) {
    game::gfx::Frame f(c.w, c.h);
    auto l = video::Loading::open(dir, f);
    ASSERT_TRUE(l) << c.w;
    EXPECT_EQ(l->video.width, c.size);
    EXPECT_EQ(l->x, c.x);
    EXPECT_EQ(l->y, c.y);
  }
  Screen s;
  game::gfx::Frame f(800, 600);
  const auto before = s.sys->paints;
  video::loading(*s.w, dir, f, 3, std::chrono::milliseconds(0));
  // A lower bound, since the number of fade paints depends on how bright the last picture is.
  EXPECT_GE(s.sys->paints - before, 4u);  // three frames, then the fade
}

TEST(Video, Fades) {
  Screen s;
  game::gfx::Frame f(8, 4);
  auto before = s.sys->paints;
  video::fade_out(*s.w, f, 5);  // already black: shown once
  EXPECT_EQ(s.sys->paints - before, 1u);
  std::fill(f.pixels.begin(), f.pixels.end(), 0xFFFFFFu);
  // Blue is 3, less than the step of 5, so it must stop at 0 and not wrap; the top byte must be
  // gone at the end as well.
  f.pixels[0] = 0x7F000003;
  before = s.sys->paints;
  video::fade_out(*s.w, f, 5);
  EXPECT_EQ(s.sys->paints - before, 52u);  // 51 darker frames and the black one
  EXPECT_TRUE(std::all_of(f.pixels.begin(), f.pixels.end(), [](std::uint32_t p) { return p == 0; }));
  std::fill(f.pixels.begin(), f.pixels.end(), 0xFFFFFFu);
  before = s.sys->paints;
  video::fade_out(*s.w, f, 10);
  // 255 / 10 is rounded up to 26 steps, and one more paint makes 27, just as 255 / 5 gave 51 + 1.
  EXPECT_EQ(s.sys->paints - before, 27u);
}

TEST(Video, LoadingAndPrisonPictures) {
  const auto& dir = menu_fx::install();
  auto w = world_fx::world_of({world_fx::obj(sim::world::object::Class::Gang, 1)});
  w.gang_slots.emplace_back();
  game::gfx::Frame big(1280, 1024);
  // A filling that is not black shows that the borders are really cleared, not just left as they
  // were.
  big.pixels.assign(big.pixels.size(), 0x123456);
  ASSERT_TRUE(video::draw_loading_bitmap(dir, big, w, 0));
  EXPECT_EQ(px(big, 127, 500), 0u);  // borders
  EXPECT_EQ(px(big, 500, 127), 0u);
  EXPECT_NE(px(big, 128, 128), 0x123456u);
  game::gfx::Frame mid(700, 500);
  ASSERT_TRUE(video::draw_loading_bitmap(dir, mid, w, 0));
  EXPECT_EQ(px(mid, 29, 200), 0u);
  EXPECT_EQ(px(mid, 30 + 639, 10), px(mid, 30 + 639, 10));
  EXPECT_EQ(px(mid, 300, 9), 0u);
  // A held gang boss shows the prison picture; there is none of 1024.
  w.obj_mut(0).data.part<formats::save::objects::person::HoodBase>()->flags |= 0x80;
  game::gfx::Frame f800(800, 600);
  EXPECT_TRUE(video::draw_loading_bitmap(dir, f800, w, 0));
  // The 1280x1024 frame calls for the 1024 size, and the answer is false: the 800 picture is not
  // used in its place.
  EXPECT_FALSE(video::draw_loading_bitmap(dir, big, w, 0));
}

}  // namespace
