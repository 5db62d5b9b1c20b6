// The street-zoom panel with the real street view of the synthetic street
// city: the wheel over the street zooms it at the pointer, the next street
// view starts at the stored zoom, and the zoom stage's plain flag follows
// the panel's smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/views.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/ui/uiscale.hpp"
#include "game/views/street/street.hpp"
#include "game/views/street/zoom.hpp"
#include "mods/manager.hpp"
#include "support/street_host.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace glue = game::shell::mods_glue;

struct StreetZoom : test_support::StreetSuite<StreetZoom> {
  std::ostringstream err;

  // The mod layer with this profile.
  mods::manager::Options opts(std::string_view profile) {
    dir.write("mods/test.profile", profile);
    mods::manager::Options o;
    o.folder = dir / "mods";
    o.profile = "test";
    o.crash_log = dir / "mods-crash.log";
    o.err = &err;
    return o;
  }
};

// The wheel over the street steps the zoom at the pointer and stores it; a
// new street view starts there. With the panel off the wheel is not the
// mods' and the street view starts at the edition's zoom.
TEST_F(StreetZoom, TheStoredZoomStartsTheNextStreetView) {
  const auto edition = static_cast<std::int32_t>(game::shell::edition::STREET_ZOOM.load());
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    mods::manager::Manager m(opts(on ? "streetzoom = on\n" : "streetzoom = off\n"));
    glue::Glue in{&m};
    ui.mods = &in;
    ASSERT_TRUE(game::loop::street_view(game, *art, *s, ui, 800, 600));
    ui.in_street = true;
    const std::int32_t first = ui.view.street.zoom();
    EXPECT_EQ(first, std::clamp(edition, 1, 12));
    game::gfx::Frame f(800, 600);
    glue::draw(&in, f, *art, *s, ui, 400, 300);  // the snapshot the wheel sees
    const std::int32_t want = on ? game::views::street::zoom_step_fan(first, 1) : first;
    EXPECT_EQ(glue::wheel(&in, 400, 300, 120), on);
    glue::dispatch_mod_requests(&in, *s, ui, *art, 800, 600, 400, 300);
    EXPECT_EQ(ui.view.street.zoom(), want);
    EXPECT_EQ(glue::stored_street_zoom(&in), on ? std::optional<std::uint32_t>(std::uint32_t(want)) : std::nullopt);
    ASSERT_TRUE(game::loop::street_view(game, *art, *s, ui, 800, 600));
    EXPECT_EQ(ui.view.street.zoom(), want);
    ASSERT_NE(want == first, on);  // the wheel did change the zoom
    ui.mods = nullptr;
  }
}

// The zoom stage's plain flag: set by "sharp" at zooms of 5 and over that
// are not multiples of 4; never with "smooth", a missing setting or the
// panel off. The drawn street follows it.
TEST_F(StreetZoom, ThePlainFlagFollowsTheSmoothing) {
  struct Case {
    const char* profile;
    std::int32_t zoom;
    bool plain;
  };
  const Case cases[] = {
      {"streetzoom.smooth_scale = sharp\n", 5, true},   {"streetzoom.smooth_scale = sharp\n", 9, true},
      {"streetzoom.smooth_scale = sharp\n", 8, false},  {"streetzoom.smooth_scale = sharp\n", 12, false},
      {"streetzoom.smooth_scale = smooth\n", 5, false}, {"streetzoom = on\n", 5, false},
      {"streetzoom = off\nstreetzoom.smooth_scale = sharp\n", 5, false},
  };
  std::optional<std::vector<std::uint32_t>> smooth_5, sharp_5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " at " << c.zoom);
    mods::manager::Manager m(opts(c.profile));
    const glue::Glue in{&m};
    auto st = game::views::street::Street::make(game, s->world, 640, 480);
    ASSERT_TRUE(st) << st.error();
    st->view.centre_on(51 * 96 + 48, 37 * 96 + 48, s->world);
    st->zoom_at(c.zoom, art->colours, 640, 480, 320, 240, s->world);
    game::gfx::Frame f(640, 480);
    st->render(f, *art, s->world, glue::street_zoom_sharp(&in));
    ASSERT_TRUE(st->canvas.zoom);
    EXPECT_EQ(st->canvas.zoom->plain, c.plain);
    if (c.zoom == 5) (c.plain ? sharp_5 : smooth_5) = f.pixels;
  }
  ASSERT_TRUE(smooth_5 && sharp_5);
  EXPECT_NE(*smooth_5, *sharp_5);
}

}  // namespace
