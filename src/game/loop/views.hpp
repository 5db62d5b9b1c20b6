#pragma once
// The three views of a running game (street, rooftop, city plan) and what
// switches between them; the toolbar; street presses, building windows and
// person popups; the lieutenant areas and the plan's labels.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/loop/main_loop.hpp"
#include "game/loop/routing.hpp"
#include "game/ui/toolbar.hpp"

namespace game::loop::toolbar {
using ui::toolbar::hit;
using ui::toolbar::Layout;
}  // namespace game::loop::toolbar

namespace game::loop {

// The height of a view's toolbar sprite (0 street, 1 rooftop, 2 plan).
std::int32_t toolbar_height(const gfx::Art& art, std::size_t sprite);
toolbar::Layout toolbar_layout(const gfx::Art& art, const Ui& ui, std::int32_t sw, std::int32_t sh);
void toolbar_act(session::Session& s, Ui& ui, std::uint8_t kind, std::int32_t button, const gfx::Art& art,
                 std::int32_t sw, std::int32_t sh);

// A view pick's size on the plan.
ViewPick street_pick(const PlanView& p);
ViewPick rooftop_pick(const PlanView& p);

// Switching views.
std::expected<void, std::string> street_view(const formats::GameDir& dir, const gfx::Art& art, session::Session& s,
                                             Ui& ui, std::int32_t fw, std::int32_t fh);
void switch_view(session::Session& s, Ui& ui);
void open_view_at(session::Session& s, Ui& ui, const gfx::Art& art, const ViewPick& pick, std::int32_t x,
                  std::int32_t y);
// Opens the rooftop centred on a street point; modes 1 and 2 show where a
// street view would stand.
void open_rooftop(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y,
                  std::int32_t mode);
void open_rooftop_from_street(session::Session& s, Ui& ui, const gfx::Art& art);
bool rooftop_key(session::Session& s, Ui& ui, std::uint32_t key);
void rooftop_to_plan(session::Session& s, Ui& ui);
void rooftop_to_street(session::Session& s, Ui& ui, std::int32_t x, std::int32_t y);
// The rooftop origin clamped into the map and its margins, on one axis.
std::int32_t roof_clamp(std::int32_t origin, std::int32_t view, std::int32_t tiles, std::int32_t margin);
// Centres the rooftop on a rooftop pixel, clamped.
void roof_centre(RoofState& r, std::int32_t px, std::int32_t py);
// A street view's part of the city centred on a rooftop pixel.
popups::Place marker_rect(const RoofState& r, std::int32_t px, std::int32_t py);
// The rooftop's placement for a screen and map, origin at 0.
RoofState roof_state(const gfx::Art& art, std::int32_t sw, std::int32_t sh, std::int32_t map_w, std::int32_t map_h);

// Street presses, building windows, popups.
void street_click_done(session::Session& s, Ui& ui, const gfx::Art& art, const StreetClick& c, std::int32_t x,
                       std::int32_t y);
void open_building(session::Session& s, Ui& ui);
// The places of the mods' boxes over the views, in UI units, appended to
// what a new window opens clear of.
void add_mod_boxes(std::vector<popups::Place>& taken, const Ui& ui);
// The front building window whose rectangle holds the point; one not placed
// yet counts as standing at its first place.
std::optional<std::int32_t> front_building(const WindowStack& st, std::int32_t u, std::int32_t v);

// Lieutenants and targets picked on the street picture.
// A person found on the street screen: the object and the frame pixel.
struct StreetPick {
  std::uint32_t object = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const StreetPick&) const = default;
};
// A person's street point (tile * 96 + offset), when it has an entity on
// the map.
std::optional<Point> street_point(const sim::world::World& w, std::uint32_t object);
// Where the street picture shows a street point, before the search upwards.
Point street_screen_point(const StreetInfo& st, std::int32_t x, std::int32_t y);
// The person a street picture point shows, if any.
using ShownAt = std::function<std::optional<std::uint32_t>(std::int32_t, std::int32_t)>;
// The first of the picture's points from `at` up 63 rows and 16 columns to
// each side where the street shows the person.
std::optional<Point> find_on_street(const ShownAt& shown, std::uint32_t object, Point at);
// The gang number of the player's gang people.
std::uint32_t player_gang_number(const session::Session& s);
// Presses a hood of lieutenant n (1 to 8) of the player's gang where the
// street shows it, through the ordinary press and release.
std::optional<StreetPick> select_lieutenant(gfx::Frame& f, session::Session& s, Ui& ui, const gfx::Art& art,
                                            std::span<const plan::Marker> markers, std::int32_t n);
// The slot number a target argument names ("+N" or "N"); none chooses the
// target automatically.
std::optional<std::uint32_t> target_slot(std::string_view arg);
// The automatic target: among the markers' rival gang people on the map,
// the nearest to the first picked object's tile (or the map's corner).
std::optional<std::uint32_t> nearest_target(const session::Session& s, std::span<const std::uint32_t> picked,
                                            std::span<const plan::Marker> markers);
// Where a target person shows on the street screen.
std::optional<StreetPick> target_hood(gfx::Frame& f, session::Session& s, Ui& ui, const gfx::Art& art,
                                      std::span<const plan::Marker> markers, std::string_view arg);

// Lieutenant areas and plan labels.
bool lt_list_press(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u, std::int32_t v);
void lt_area_toggle(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t sw, std::int32_t sh);
void plan_label_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y);
// The label for a plan point given its text, the text's width and the line
// height, within the plan view.
PlanLabel plan_label_place(std::string text, std::int32_t text_w, std::int32_t line_h, const PlanView& p,
                           std::int32_t px, std::int32_t py, std::uint64_t now);

// The plan overlay switches 0 to 9 by their flags.
void toggle_overlay(Ui& ui, std::int32_t n);

}  // namespace game::loop
