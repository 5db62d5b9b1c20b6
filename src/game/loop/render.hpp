#pragma once
// The composition of a running game's frame: the current view, the plan's
// labels and selections, then the interface over it (toolbar, windows,
// boxes, clock panel, tooltips), or the organiser.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "game/loop/headless.hpp"
#include "game/loop/main_loop.hpp"
#include "platform/display/layout.hpp"

namespace game::loop {

void render(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui, std::span<const plan::Marker> markers);
// The view's follow of the person the bottom HUD selected: the plan's
// scroll and the street's origin move a little towards it each frame.
void follow(session::Session& s, Ui& ui);
// One axis of the plan's scroll moved towards its target.
std::int32_t follow_plan_step(std::int32_t scroll, std::int32_t target);
// One axis of the street's origin moved towards its target at a zoom; the
// x axis moves at least 4 and stays on a multiple of 4.
std::int32_t follow_street_step(std::int32_t origin, std::int32_t target, std::int32_t zoom, bool x_axis);

void draw_organiser(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui);
void draw_ui(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui, std::span<const plan::Marker> markers);

// The part of the frame the window shows: with the organiser open at its
// place, the view the organiser size setting gives; none for the whole frame.
std::optional<platform::display::Rect> presented_view(const Ui& ui, const gfx::Frame& f);
// The frame benchmark's street scroll for frame i: 8 and 4 units a frame,
// turning every 60 frames, centred back when the view's centre leaves the map.
void bench_scroll(session::Session& s, Ui& ui, std::uint32_t i);
// The frame benchmark's view of a running game: the composition, the mod
// panels (given the pointer), the pointer, the organiser's tab and region,
// the street scroll and the views' clocks. The references must outlive the
// hooks.
headless::FrameHooks frame_hooks(gfx::Frame& f, const gfx::Art& art, session::Session& s, Ui& ui,
                                 std::span<const plan::Marker> markers,
                                 std::pair<std::int32_t, std::int32_t> pointer = {0, 0});

// Notes changes of the title text and of the pause, at `now`.
void stamp(Ui& ui, std::uint64_t now);
// The text for the title area: the title text for 4 seconds, "Paused", or
// nothing.
std::string title(const Ui& ui, std::uint64_t now);
// The location phrase of the tile under the street camera's point (x, y),
// as Latin-1 bytes; empty where no phrase names that tile.
std::string place_name(const sim::world::World& w, std::int32_t x, std::int32_t y);

// The toolbar's buttons shown pressed for the view mode.
std::vector<std::int32_t> toolbar_pressed(const Ui& ui, std::uint8_t mode, bool flip, bool opts_off,
                                          bool area_selected);

// The tooltip for the pointer (frame pixels) at `now`.
void tips_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t fw, std::int32_t x, std::int32_t y,
             std::uint64_t now);
// The toolbar zone under a point for tooltips, and its tooltip number.
std::int32_t tip_zone(std::int32_t w, std::int32_t toolbar_w, std::int32_t toolbar_h, std::int32_t x,
                      std::int32_t y);
std::int32_t toolbar_tip(std::uint8_t mode, std::int32_t zone);

}  // namespace game::loop
