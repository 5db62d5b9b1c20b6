#pragma once
// A host of views and windows for tests: it records every call it gets as a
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
  using StreetInfo = game::loop::StreetInfo;
  using StreetClick = game::loop::StreetClick;
  using PlanPress = game::loop::PlanPress;
  using RoofState = game::loop::RoofState;
  using PlanView = game::loop::PlanView;
  using WinGeom = game::loop::WinGeom;
  using Tip = game::loop::Tip;

  mutable std::vector<std::string> calls;
  // Calls whose lines are not kept (frequent queries).
  std::vector<std::string> quiet{"street_present",
                                 "street",
                                 "count",
                                 "place",
                                 "geom",
                                 "zone",
                                 "column_hit",
                                 "take_order_sound",
                                 "tooltip",
                                 "street_ear"};

  // The lines recorded since the last take, leaving none.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }

  // State the routing asks about.
  std::optional<game::loop::StreetInfo> street_state;
  // The host's windows (the person popups): each kind's places, bottom
  // first; a missing place is a window not placed yet. Zones answer from
  // `zones` (kind, index) or 9 inside.
  std::array<std::vector<std::optional<Place>>, 6> wins;
  std::vector<std::pair<std::pair<Win, std::int32_t>, std::int32_t>> zones;
  std::pair<std::int32_t, std::int32_t> popup_point{};

  bool street_present() const override { return street_state.has_value(); }
  game::loop::StreetInfo street() const override { return street_state.value_or(game::loop::StreetInfo{}); }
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

  std::expected<void, std::string> make_street_answer{};
  std::expected<void, std::string> make_street(const formats::GameDir& /*dir*/, session::Session& /*s*/, std::int32_t w,
                                               std::int32_t h) override {
    note("make_street", {std::int64_t(w), std::int64_t(h)});
    return make_street_answer;
  }
  void street_place(std::int32_t x, std::int32_t y) override {
    note("street_place", {std::int64_t(x), std::int64_t(y)});
  }
  std::int32_t street_zoom_answer{};
  std::int32_t street_zoom() const override {
    note("street_zoom", {});
    return street_zoom_answer;
  }
  void street_zoom_at(const gfx::Art& /*art*/, std::int32_t zoom, std::int32_t w, std::int32_t h, std::int32_t ax,
                      std::int32_t ay, session::Session& /*s*/) override {
    note("street_zoom_at", {std::int64_t(zoom), std::int64_t(w), std::int64_t(h), std::int64_t(ax), std::int64_t(ay)});
  }
  void street_flip_click(std::int32_t x, std::int32_t y) override {
    note("street_flip_click", {std::int64_t(x), std::int64_t(y)});
  }
  StreetClick street_map_click_answer{};
  StreetClick street_map_click(session::Session& /*s*/, const gfx::Art& /*art*/, std::int32_t x, std::int32_t y, bool ctrl,
                               bool dbl, std::uint64_t /*now*/, bool /*docked*/) override {
    note("street_map_click", {std::int64_t(x), std::int64_t(y), std::int64_t(ctrl), std::int64_t(dbl)});
    return street_map_click_answer;
  }
  PlanPress street_pick_answer{};
  PlanPress street_pick(std::int32_t x, std::int32_t y) override {
    note("street_pick", {std::int64_t(x), std::int64_t(y)});
    return street_pick_answer;
  }
  std::optional<std::int32_t> column_hit_answer{};
  std::optional<std::int32_t> column_hit(std::int32_t u, std::int32_t v, bool /*docked*/) const override {
    note("column_hit", {std::int64_t(u), std::int64_t(v)});
    return column_hit_answer;
  }
  void street_centre_on(session::Session& /*s*/, std::int32_t x, std::int32_t y) override {
    note("street_centre_on", {std::int64_t(x), std::int64_t(y)});
  }
  void street_to_plan(session::Session& /*s*/, PlanView& /*plan*/) override { note("street_to_plan", {}); }
  void street_centre_on_hq(session::Session& /*s*/) override { note("street_centre_on_hq", {}); }
  void street_scroll(std::int32_t dx, std::int32_t dy) override {
    note("street_scroll", {std::int64_t(dx), std::int64_t(dy)});
  }
  void street_toggle_flip() override { note("street_toggle_flip", {}); }
  void street_toggle_cut() override { note("street_toggle_cut", {}); }
  void street_toggle_opts() override { note("street_toggle_opts", {}); }
  void street_toggle_armed() override { note("street_toggle_armed", {}); }
  void street_render(gfx::Frame& /*f*/, const gfx::Art& /*art*/, session::Session& /*s*/, bool /*sharp*/) override {
    note("street_render", {});
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> street_take_marks() override {
    note("street_take_marks", {});
    return {};
  }
  void orders_clear(session::Session& /*s*/) override { note("orders_clear", {}); }
  std::optional<std::uint32_t> lt_key_answer{};
  std::optional<std::uint32_t> lt_key(session::Session& /*s*/, const gfx::Art& /*art*/, std::int32_t n,
                                      std::uint64_t /*now*/) override {
    note("lt_key", {std::int64_t(n)});
    return lt_key_answer;
  }
  // People on the street picture by point, drawn last first; to_screen adds
  // `screen_offset`.
  std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, std::uint32_t>> people_at;
  std::optional<std::uint32_t> street_person_at(std::int32_t px, std::int32_t py) const override {
    for (auto& [p, o] : people_at)
      if (p.first == px && p.second == py) return o;
    return std::nullopt;
  }
  std::pair<std::int32_t, std::int32_t> screen_offset{};
  std::pair<std::int32_t, std::int32_t> street_to_screen(std::int32_t px, std::int32_t py) const override {
    return {px + screen_offset.first, py + screen_offset.second};
  }
  std::vector<std::uint32_t> picked_answer;
  std::vector<std::uint32_t> picked() const override { return picked_answer; }
  std::pair<std::int32_t, std::int32_t> centred_origin_answer{};
  std::pair<std::int32_t, std::int32_t> street_centred_origin(session::Session&, std::int32_t x,
                                                              std::int32_t y) const override {
    note("street_centred_origin", {std::int64_t(x), std::int64_t(y)});
    return centred_origin_answer;
  }
  void street_set_origin(std::int32_t x, std::int32_t y) override {
    note("street_set_origin", {std::int64_t(x), std::int64_t(y)});
    if (street_state) street_state->origin_x = x, street_state->origin_y = y;
  }
  void column_draw_docked(gfx::Frame&, const gfx::Art&) override { note("column_draw_docked", {}); }
  void hud_portrait_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t object, std::int32_t x,
                         std::int32_t y) override {
    note("hud_portrait_draw", {std::int64_t(object), std::int64_t(x), std::int64_t(y)});
  }
  void hud_portrait_drop() override { note("hud_portrait_drop", {}); }
  bool press_column_answer{};
  bool press_column(std::int32_t button) override {
    note("press_column", {std::int64_t(button)});
    return press_column_answer;
  }
  std::optional<std::string> column_describe_answer{};
  std::optional<std::string> column_describe() const override {
    note("column_describe", {});
    return column_describe_answer;
  }
  bool take_order_sound_answer{};
  bool take_order_sound() override {
    note("take_order_sound", {});
    return take_order_sound_answer;
  }
  void balloons_draw(gfx::Frame& /*f*/, const gfx::Art& /*art*/, std::uint64_t /*now*/) override { note("balloons_draw", {}); }
  void balloons_clear() override { note("balloons_clear", {}); }
  void column_draw(gfx::Frame& /*f*/, const gfx::Art& /*art*/, bool /*docked*/) override { note("column_draw", {}); }
  bool street_glide_step_answer{};
  bool street_glide_step(session::Session& /*s*/) override {
    note("street_glide_step", {});
    return street_glide_step_answer;
  }
  void street_right_drag(bool right, std::int32_t x, std::int32_t y) override {
    note("street_right_drag", {std::int64_t(right), std::int64_t(x), std::int64_t(y)});
  }
  std::optional<popups::Place> street_ear_answer{};
  std::optional<popups::Place> street_ear() const override {
    note("street_ear", {});
    return street_ear_answer;
  }
  void street_set_cuts(std::optional<bool> /*cut_away*/, std::optional<bool> /*cut_region*/) override {
    note("street_set_cuts", {});
  }

  void draw(Win /*w*/, gfx::Frame& /*f*/, const gfx::Art& /*art*/, session::Session& /*s*/) override { note("draw", {}); }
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
  std::string street_place_name(game::session::Session&) const override { return street_place_name_answer; }
  std::string street_place_name_answer;
  std::optional<Tip> column_tooltip(std::int32_t, std::int32_t) const override { return column_tooltip_answer; }
  std::optional<Tip> column_tooltip_answer;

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
