#pragma once
// The loop's real street view on the synthetic installation.
#include <memory>
#include <optional>
#include <string>

#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/views.hpp"
#include "game/session/session.hpp"
#include "game/ui/uiscale.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace test_support {

// A real street view on the session's world made with no art: it keeps
// the view's state and answers as the loop's street does, drawing no city.
inline void open_bare_street(game::loop::Ui& ui, game::session::Session& s, std::int32_t w = 792,
                             std::int32_t h = 530) {
  ui.view.street.adopt(game::views::street::Street::with_art({}, s.world, w, h), s);
}

// A suite on the synthetic street city: its session loaded from a saved
// file, and the art, on an 800 x 600 screen at scale 1; the street is the
// loop's own, made by the test.
template <class Derived>
struct StreetSuite : InstallSuite<Derived> {
  ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir game = formats::GameDir::from_root(InstallSuite<Derived>::dir_->path());
  TempDir dir;
  std::optional<game::session::Session> s;
  std::optional<game::gfx::Art> art;
  game::loop::Ui ui;

  void SetUp() override {
    auto save = synth::make_city({synth::CityLevel::Street, synth::CitySize::S40x32});
    ASSERT_TRUE(save);
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    ASSERT_TRUE(bytes);
    dir.write("street.sav", *bytes);
    auto loaded = game::session::Session::load(game, (dir.path() / "street.sav").string());
    ASSERT_TRUE(loaded) << loaded.error();
    s = std::move(*loaded);
    auto a = game::gfx::Art::load(game);
    ASSERT_TRUE(a) << a.error();
    art = std::move(*a);
    game::ui::uiscale::set_scale(1);
    ui.screen_w = 800, ui.screen_h = 600;
  }
};

}  // namespace test_support
