#pragma once
// A floating window for tests: it stands where the test puts it, answers
// zone 9 inside (or the zone set), and records the calls it gets as lines
// "kind_name(1,2)" into a list the test shares, e.g. a `CallLog`.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/loop/window_stack.hpp"
#include "support/call_line.hpp"

namespace test_support {

class WindowDouble : public game::loop::Window {
 public:
  using Place = game::loop::popups::Place;
  using Win = game::loop::Win;

  WindowDouble(Win kind, std::optional<Place> at, std::vector<std::string>* calls)
      : kind_(kind), at_(at), calls_(calls) {}

  // What the next press and release answer; the zone inside, if not 9.
  game::loop::WinPress press_answer{.taken = true};
  game::loop::WinPress release_answer{};
  std::optional<std::int32_t> inner_zone;
  std::optional<game::loop::Tip> tip;

  // Puts a new one on top of a stack.
  static WindowDouble& push(game::loop::WindowStack& st, Win kind, std::optional<Place> at,
                            std::vector<std::string>* calls) {
    return static_cast<WindowDouble&>(st.push(std::make_unique<WindowDouble>(kind, at, calls)));
  }

  Win kind() const override { return kind_; }
  std::optional<Place> place() const override { return at_; }
  std::optional<game::loop::WinGeom> geom() const override {
    if (!at_) return std::nullopt;
    return game::loop::WinGeom{0, 600, 0, 800, *at_};
  }
  void set_geom(const game::loop::WinGeom& g, bool released) override {
    note("set_geom", {g.rect.x, g.rect.y, g.rect.w, g.rect.h, released});
    at_ = g.rect;
  }
  std::int32_t zone(std::int32_t u, std::int32_t v) const override {
    if (!at_ || !at_->contains(u, v)) return 0;
    return inner_zone.value_or(9);
  }
  void draw(game::gfx::Frame&, const game::gfx::Art&, game::session::Session&) override { note("draw", {}); }
  game::loop::WinPress press(game::session::Session&, const game::gfx::Art&, std::int32_t u,
                             std::int32_t v) override {
    note("press", {u, v});
    return press_answer;
  }
  game::loop::WinPress release(game::session::Session&, std::int32_t u, std::int32_t v) override {
    note("release", {u, v});
    return release_answer;
  }
  void hover(std::int32_t u, std::int32_t v) override { note("hover", {u, v}); }
  void held(std::int32_t u, std::int32_t v) override { note("held", {u, v}); }
  bool key(game::session::Session&, std::uint32_t code) override {
    note("key", {code});
    return true;
  }
  std::optional<game::loop::Tip> tooltip(std::int32_t, std::int32_t) const override { return tip; }
  void closed(game::session::Session&) override { note("closed", {}); }

 private:
  Win kind_;
  std::optional<Place> at_;
  std::vector<std::string>* calls_;

  void note(const char* name, std::initializer_list<std::int64_t> args) const {
    if (!calls_) return;
    static constexpr const char* KINDS[] = {"log", "lt_list", "legend", "tagged", "popup", "building", "merger",
                                            "help"};
    calls_->push_back(call_line(std::string(KINDS[std::size_t(kind_)]) + '_' + name, args));
  }
};

}  // namespace test_support
