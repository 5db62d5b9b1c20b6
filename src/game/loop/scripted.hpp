#pragma once
// Scripted input from the command line: the forms of the option values that
// make a headless picture run press, drag, type and open windows before the
// picture is taken, with the checks that keep their numbers inside the
// world's lists and map.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/main_loop.hpp"
#include "game/shell/options.hpp"
#include "game/loop/playscript/playscript.hpp"

namespace game::loop::scripted {

using Point = std::pair<std::int32_t, std::int32_t>;

// "--click": items split at ";"; "X,Y" presses and releases at one point,
// "X,Y>X2,Y2" presses at the first and releases at the second; a press part
// ending in "!" makes a double click. Items that do not read are skipped.
struct Click {
  Point press, release;
  bool twice = false;
  bool operator==(const Click&) const = default;
};
std::vector<Click> clicks(std::string_view list);

// "--right-click": items "X,Y" split at ";", each a right button press;
// items that do not read are skipped.
std::vector<Point> right_clicks(std::string_view list);

// "--drag": items "X,Y:X2,Y2" split at ";"; items that do not read are skipped.
struct Drag {
  Point from, to;
  bool operator==(const Drag&) const = default;
};
std::vector<Drag> drags(std::string_view list);

// The points a drag passes through with the button held, the start and the
// end included: one every 4 pixels of the longer axis, at most
// MAX_DRAG_STEPS steps; the divisions round towards zero.
inline constexpr std::int64_t MAX_DRAG_STEPS = 4096;
std::vector<Point> drag_points(Point from, Point to);

// "--keys": items split at ","; each a u32, decimal or "0x" and hexadecimal
// (an optional "+" first or after the prefix). Bits 0 to 15 are the virtual
// key, bit 16 Control. Items that do not read are skipped.
inline constexpr std::uint32_t KEY_CONTROL = 0x10000;
std::vector<std::uint32_t> keys(std::string_view list);
std::optional<std::uint32_t> key_code(std::string_view item);

// "--type": the characters of the text in order, "<" sent as Backspace (8).
std::vector<std::uint32_t> typed(std::string_view text);

// "--popup": which person the popup is for.
struct PopupSpec {
  enum class Kind : std::uint8_t { MostWanted, Civilian, Object, FirstLieutenant };
  Kind kind = Kind::FirstLieutenant;
  std::size_t index = 0;  // the list position, or the object number
  bool operator==(const PopupSpec&) const = default;
};
// The forms in their order: "mw" and an index, "civ" and an index, a u32
// object number; anything else is the player's first lieutenant. A list
// position past its list falls back by `fallback`.
PopupSpec popup_spec(std::string_view spec);
// What a list form falls back to when its list is too short: the object
// number of the whole text, else the first lieutenant.
PopupSpec popup_fallback(std::string_view spec);

// "--building": a tile "X,Y", or the first tile without a building
// ("auto-plain") or with a building a gang controls ("auto-controlled"),
// scanning the map's tile rows from the top, each from the left.
struct BuildingSpec {
  enum class Kind : std::uint8_t { Tile, AutoPlain, AutoControlled };
  Kind kind = Kind::Tile;
  Point tile{};
  bool operator==(const BuildingSpec&) const = default;
};
std::optional<BuildingSpec> building_spec(std::string_view spec);

// An index option ("--log", "--lieutenant", "--select-lieutenant") that
// reads and names an entry of a list of `size` entries.
std::optional<std::size_t> index_in(shell::Args args, std::string_view option, std::size_t size);

// The player's lieutenants, first first.
std::vector<sim::world::object::ObjId> player_lieutenants(const sim::world::World& w);

// The start-up options that name a list entry: "--log" N opens message log
// N (of the four), "--lieutenant" N picks the overlays' lieutenant among the
// player's; a number past its list is ignored.
void start_options(shell::Args args, session::Session& s, const gfx::Art& art, Ui& ui, std::int32_t frame_w,
                   std::int32_t frame_h);

// The steps of a scripted run that reach the views and windows through
// the interface state's host; each prints what the interface did.
struct Run {
  shell::Args args;
  session::Session& s;
  const gfx::Art& art;
  Ui& ui;
  std::int32_t frame_w = 800, frame_h = 600;
  std::int32_t k = 1;  // the interface scale
  std::function<void(std::string_view)> print;
  // The picture's frame: the steps that hit-test what was drawn compose it
  // first.
  gfx::Frame* frame = nullptr;
  // The plan markers of the picture run.
  std::vector<plan::Marker> markers;
  // The game folder (tooltips, play scripts).
  const formats::GameDir* dir = nullptr;
  // Runs a play script.
  decltype(&playscript::run) play_script = &playscript::run;
};

// Draws the whole frame as the loop would (the frame must be set).
void compose(Run& r);
// The pointer of the last steps: "--cursor", else "--hover".
std::optional<Point> pointer(shell::Args args);

// Every step, in order: the rooftop, the street, the popup, the building,
// the organiser, clicks, right clicks, drags, keys and typing, the tooltip probe, the
// play script, the clock, the view keys, the pointer's picks, the mods, the
// legend and the pointer sprite. An error ends the run.
std::expected<void, std::string> run_all(Run& r);

// "--in-rooftop": the rooftop view at the headquarters or "--roof-at".
void rooftop_step(Run& r);
// "--in-street" (or "--select-lieutenant"): the street view current, centred
// on "--street-at".
void street_step(Run& r);
// "--select-lieutenant" N: a hood of the player's lieutenant N pressed where
// the street shows it.
void lieutenant_step(Run& r);
// "--target-hood": a rival person found on the street.
void target_step(Run& r);
// "--click": each press and release, then the organiser and the week run
// settled and the street view's glide finished.
void click_step(Run& r);
// One item's press and release (a double click presses and releases once
// more first) through the loop's routing.
void press(session::Session& s, Ui& ui, const gfx::Art& art, std::span<const plan::Marker> markers, const Click& c);
// "--right-click": each right press offered to the windows as the loop
// offers it: the organiser when it is open, else the person popups (not
// over the plan); each prints which took it.
void right_click_step(Run& r);
// "--drag": each drag with the left button held, one point every 4 pixels.
void drag_step(Run& r);
// "--keys" to the open organiser.
void organiser_keys_step(Run& r);
// "--type" to the open organiser.
void organiser_type_step(Run& r);
// "--hover": the tooltip shown at a point once the hover delay is past.
void hover_step(Run& r);
// "--script": a play script; its error ends the run.
std::expected<void, std::string> script_step(Run& r);
// The clock panel's speed display and the title line.
void clock_step(Run& r);
// "--keys" to the views, when the organiser is closed: the views' keys and
// the clock's speed keys.
void view_keys_step(Run& r);
// The pointer's hover over the plan or rooftop picks.
void pointer_step(Run& r);
// "--mod-keys" to the mods, then the frame composed with the mods' panels;
// with "--bench-frames" the time it took.
void frame_step(Run& r);
// The pointer sprite at the pointer.
void cursor_step(Run& r);

// The person of "--popup": a list position past its list falls back to the
// object number of the whole text, then to the player's first lieutenant;
// an object number outside the object table names nobody.
std::optional<std::uint32_t> popup_object(const sim::world::World& w, std::string_view spec);
// "--popup": the person popup, when a street view exists.
void popup_step(Run& r);
// "--building": the building window of a tile, drawn alone to measure it.
std::expected<void, std::string> building_step(Run& r);
// "--organiser": a new organiser at the page.
void organiser_step(Run& r);
// "--type" while the organiser is closed and the legend open.
void legend_type_step(Run& r);
// The legend's summary line, when the legend is open.
void legend_summary_step(Run& r);

}  // namespace game::loop::scripted

namespace game::loop {

// "--mod-keys": the key list (as "--keys") offered to the mods in turn.
void mod_keys(shell::Args args, gfx::Frame& frame, std::span<const plan::Marker> markers, session::Session& s, Ui& ui,
              const gfx::Art& art, std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y);

}  // namespace game::loop
