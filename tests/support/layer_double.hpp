/*
 * Gives the glue's layer interface constant answers and empty actions, so a derived test type
 * overrides just the calls it cares about. Nothing is stored between calls, so no order is needed
 * and no call changes what a later one returns.
 */
#pragma once
// A mod layer for tests: every mod active, none modal, nothing drawn, asked,
// floating or carried out, an empty snapshot; a test overrides what it hands
// the glue or records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/mods_glue/glue.hpp"

namespace test_support {

struct QuietLayer : game::shell::mods_glue::Layer {
  using Asked = game::shell::mods_glue::Asked;
  // The id is not looked at, so a name that belongs to no mod counts as active too.
  bool is_active(std::string_view) const override { return true; }
  bool is_modal() const override { return false; }
  bool wants_wheel() const override { return false; }
  bool any_active() const override { return true; }
  // An empty optional, not an empty string: the caller sees a setting that is absent, not one that
  // is blank.
  std::optional<std::string> setting(std::string_view, std::string_view) const override { return std::nullopt; }
  bool input(const game::shell::mods_glue::Input&, const game::shell::mods_glue::Snapshot&) override { return false; }
  void draw(game::gfx::Frame&, const game::gfx::Art&, const game::shell::mods_glue::Snapshot&, bool) override {}
  std::vector<Asked> before_save() override { return {}; }
  std::vector<Asked> take_requests() override { return {}; }
  void refused(const Asked&, std::string_view) override {}
  void answer(const Asked&, std::string_view) override {}
  void street_zoom(std::int32_t, std::string_view) override {}
  std::optional<std::uint32_t> stored_street_zoom() const override { return std::nullopt; }
  // Fixed at 0, 0 whatever the two numbers passed in.
  std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t, std::int32_t) const override { return {0, 0}; }
  std::vector<game::shell::mods_glue::Place> floating_places(std::int32_t, std::int32_t) const override { return {}; }
  game::shell::mods_glue::Snapshot snapshot(const game::session::Session&, const game::loop::Ui&,
                                            const game::gfx::Frame&) const override {
    // A value-initialised snapshot; session, ui and frame are not read, so a test that needs
    // contents overrides this.
    return {};
  }
  void carry_out(game::session::Session&, game::loop::Ui&, const game::gfx::Art&, std::int32_t, std::int32_t,
                 std::int32_t, std::int32_t) override {}
};

}  // namespace test_support
