#pragma once
// The real street view in front of the recording double: the street's host
// calls go to the production host, every other view and window to the
// double, so that the loop's own frame composition and scripted steps run
// with the real street where the other views are not built yet.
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
#include "support/view_double.hpp"
#include "synth/cities.hpp"

namespace test_support {

class StreetOnDouble : public ViewDouble {
 public:
  std::unique_ptr<game::loop::ViewHost> real = game::loop::standard_views();

  std::expected<void, std::string> make_street(const formats::GameDir& a0, session::Session& a1, std::int32_t a2,
                                               std::int32_t a3) override {
    return real->make_street(a0, a1, a2, a3);
  }
  bool street_present() const override { return real->street_present(); }
  game::loop::StreetInfo street() const override { return real->street(); }
  void street_place(std::int32_t a0, std::int32_t a1) override { return real->street_place(a0, a1); }
  std::int32_t street_zoom() const override { return real->street_zoom(); }
  void street_zoom_at(const gfx::Art& a0, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                      std::int32_t a5, session::Session& a6) override {
    return real->street_zoom_at(a0, a1, a2, a3, a4, a5, a6);
  }
  void street_flip_click(std::int32_t a0, std::int32_t a1) override { return real->street_flip_click(a0, a1); }
  StreetClick street_map_click(session::Session& a0, const gfx::Art& a1, std::int32_t a2, std::int32_t a3, bool a4,
                               bool a5, std::uint64_t a6, bool a7) override {
    return real->street_map_click(a0, a1, a2, a3, a4, a5, a6, a7);
  }
  PlanPress street_pick(std::int32_t a0, std::int32_t a1) override { return real->street_pick(a0, a1); }
  std::optional<std::int32_t> column_hit(std::int32_t a0, std::int32_t a1, bool a2) const override {
    return real->column_hit(a0, a1, a2);
  }
  void street_centre_on(session::Session& a0, std::int32_t a1, std::int32_t a2) override {
    return real->street_centre_on(a0, a1, a2);
  }
  void street_to_plan(session::Session& a0, PlanView& a1) override { return real->street_to_plan(a0, a1); }
  void street_centre_on_hq(session::Session& a0) override { return real->street_centre_on_hq(a0); }
  void street_scroll(std::int32_t a0, std::int32_t a1) override { return real->street_scroll(a0, a1); }
  void street_toggle_flip() override { return real->street_toggle_flip(); }
  void street_toggle_cut() override { return real->street_toggle_cut(); }
  void street_toggle_opts() override { return real->street_toggle_opts(); }
  void street_toggle_armed() override { return real->street_toggle_armed(); }
  void street_render(gfx::Frame& a0, const gfx::Art& a1, session::Session& a2, bool a3) override {
    return real->street_render(a0, a1, a2, a3);
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> street_take_marks() override {
    return real->street_take_marks();
  }
  void orders_clear(session::Session& a0) override { return real->orders_clear(a0); }
  std::optional<std::uint32_t> lt_key(session::Session& a0, const gfx::Art& a1, std::int32_t a2,
                                      std::uint64_t a3) override {
    return real->lt_key(a0, a1, a2, a3);
  }
  std::optional<std::uint32_t> street_person_at(std::int32_t a0, std::int32_t a1) const override {
    return real->street_person_at(a0, a1);
  }
  std::pair<std::int32_t, std::int32_t> street_to_screen(std::int32_t a0, std::int32_t a1) const override {
    return real->street_to_screen(a0, a1);
  }
  std::vector<std::uint32_t> picked() const override { return real->picked(); }
  std::pair<std::int32_t, std::int32_t> street_centred_origin(session::Session& a0, std::int32_t a1,
                                                              std::int32_t a2) const override {
    return real->street_centred_origin(a0, a1, a2);
  }
  void street_set_origin(std::int32_t a0, std::int32_t a1) override { return real->street_set_origin(a0, a1); }
  void column_draw_docked(gfx::Frame& a0, const gfx::Art& a1) override { return real->column_draw_docked(a0, a1); }
  bool press_column(std::int32_t a0) override { return real->press_column(a0); }
  std::optional<std::string> column_describe() const override { return real->column_describe(); }
  bool take_order_sound() override { return real->take_order_sound(); }
  void balloons_draw(gfx::Frame& a0, const gfx::Art& a1, std::uint64_t a2) override {
    return real->balloons_draw(a0, a1, a2);
  }
  void balloons_clear() override { return real->balloons_clear(); }
  void column_draw(gfx::Frame& a0, const gfx::Art& a1, bool a2) override { return real->column_draw(a0, a1, a2); }
  bool street_glide_step(session::Session& a0) override { return real->street_glide_step(a0); }
  void street_right_drag(bool a0, std::int32_t a1, std::int32_t a2) override {
    return real->street_right_drag(a0, a1, a2);
  }
  std::optional<popups::Place> street_ear() const override { return real->street_ear(); }
  void street_set_cuts(std::optional<bool> a0, std::optional<bool> a1) override {
    return real->street_set_cuts(a0, a1);
  }
  std::optional<Tip> column_tooltip(std::int32_t a0, std::int32_t a1) const override {
    return real->column_tooltip(a0, a1);
  }
};

// A suite on the synthetic street city: its session loaded from a saved
// file, the art, and the real street in front of the recording double, on
// an 800 x 600 screen at scale 1.
template <class Derived>
struct StreetSuite : InstallSuite<Derived> {
  ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir game = formats::GameDir::from_root(InstallSuite<Derived>::dir_->path());
  TempDir dir;
  std::optional<game::session::Session> s;
  std::optional<game::gfx::Art> art;
  game::loop::Ui ui;
  StreetOnDouble* host = nullptr;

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
    host = install_views<StreetOnDouble>(ui);
    game::ui::uiscale::set_scale(1);
    ui.screen_w = 800, ui.screen_h = 600;
  }
};

}  // namespace test_support
