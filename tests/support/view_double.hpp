#pragma once
// A host of the person popups for tests: it records every call it gets as a
// line ("name(1,2)" with the numeric arguments) and answers from fields the
// test sets.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/loop/view_host.hpp"
#include "support/call_line.hpp"

namespace test_support {

namespace view_double_names {
namespace session = ::game::session;
namespace gfx = ::game::gfx;
namespace plan = ::game::loop::plan;
namespace popups = ::game::loop::popups;
}  // namespace view_double_names
using namespace view_double_names;

class ViewDouble : public game::loop::ViewHost {
 public:
  using Place = game::loop::popups::Place;
  using Win = game::loop::Win;
  using WinGeom = game::loop::WinGeom;
  using Tip = game::loop::Tip;

  mutable std::vector<std::string> calls;
  // Calls whose lines are not kept (frequent queries).
  std::vector<std::string> quiet{"count", "place", "geom", "zone", "tooltip"};

  // The lines recorded since the last take, leaving none.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }

  // The host's windows (the person popups): each kind's places, bottom
  // first; a missing place is a window not placed yet. Zones answer from
  // `zones` (kind, index) or 9 inside.
  std::array<std::vector<std::optional<Place>>, 6> wins;
  std::vector<std::pair<std::pair<Win, std::int32_t>, std::int32_t>> zones;
  std::pair<std::int32_t, std::int32_t> popup_point{};

  std::int32_t count(Win w) const override { return std::int32_t(wins[std::size_t(w)].size()); }
  std::optional<Place> place(Win w, std::int32_t i) const override {
    auto& l = wins[std::size_t(w)];
    if (i < 0 || std::size_t(i) >= l.size()) return std::nullopt;
    return l[std::size_t(i)];
  }
  std::int32_t zone(Win w, std::int32_t i, std::int32_t u, std::int32_t v) const override {
    auto p = place(w, i);
    if (!p || !p->contains(u, v)) return 0;
    for (auto& [k, z] : zones)
      if (k.first == w && k.second == i) return z;
    return 9;
  }
  std::optional<game::loop::WinGeom> geom(Win w, std::int32_t i) const override {
    auto p = place(w, i);
    if (!p) return std::nullopt;
    return game::loop::WinGeom{0, 600, 0, 800, *p};
  }
  void set_geom(Win w, std::int32_t i, const game::loop::WinGeom& g, bool resized) override {
    note("set_geom", {std::int64_t(w), i, g.rect.x, g.rect.y, g.rect.w, g.rect.h, resized});
    auto& l = wins[std::size_t(w)];
    if (i >= 0 && std::size_t(i) < l.size()) l[std::size_t(i)] = g.rect;
  }
  void close(Win w, std::int32_t i) override {
    note("close", {std::int64_t(w), i});
    auto& l = wins[std::size_t(w)];
    if (i >= 0 && std::size_t(i) < l.size()) l.erase(l.begin() + i);
  }
  void close_popups() override {
    note("close_popups", {});
    wins[std::size_t(Win::Popup)].clear();
  }

  void draw(Win /*w*/, gfx::Frame& /*f*/, const gfx::Art& /*art*/, session::Session& /*s*/,
            const game::views::street::Street* /*street*/) override {
    note("draw", {});
  }
  bool open_popup_answer{};
  bool open_popup(session::Session& /*s*/, const gfx::Art& /*art*/, std::uint32_t object, std::span<const popups::Place> /*taken*/,
                  std::int32_t sw, std::int32_t sh) override {
    note("open_popup", {std::int64_t(object), std::int64_t(sw), std::int64_t(sh)});
    return open_popup_answer;
  }
  std::int32_t popup_click_answer{};
  std::int32_t popup_click(session::Session& /*s*/, const gfx::Art& /*art*/, std::int32_t u, std::int32_t v, std::int32_t& px,
                           std::int32_t& py) override {
    note("popup_click", {std::int64_t(u), std::int64_t(v)});
    px = popup_point.first;
    py = popup_point.second;
    return popup_click_answer;
  }
  bool popup_right_click_answer{};
  bool popup_right_click(std::int32_t u, std::int32_t v) override {
    note("popup_right_click", {std::int64_t(u), std::int64_t(v)});
    return popup_right_click_answer;
  }
  std::string popup_title_answer{};
  std::string popup_title(session::Session& /*s*/, std::uint32_t object) const override {
    note("popup_title", {std::int64_t(object)});
    return popup_title_answer;
  }
  std::optional<Tip> tooltip_answer{};
  std::optional<Tip> tooltip(Win /*w*/, std::int32_t u, std::int32_t v) override {
    note("tooltip", {std::int64_t(u), std::int64_t(v)});
    return tooltip_answer;
  }

 protected:
  void note(const char* name, std::initializer_list<std::int64_t> args) const {
    for (auto& q : quiet)
      if (q == name) return;
    calls.push_back(call_line(name, args));
  }
};

// Puts a fresh double in `ui`'s view slot; `ui` keeps it, the answer points at it.
template <class Views = ViewDouble, class UiT>
Views* install_views(UiT& ui) {
  auto owned = std::make_unique<Views>();
  Views* views = owned.get();
  ui.views = std::move(owned);
  return views;
}

}  // namespace test_support
