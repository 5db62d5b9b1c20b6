#pragma once
// Reading a play script: one step per line, blank lines and lines starting
// with "#" skipped. The interface steps take the command line's scripted
// input forms; in a script every item of a list must read.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/loop/scripted.hpp"

namespace game::loop::playscript {

inline constexpr std::size_t MAX_LINE = 4 * 1024;
inline constexpr std::size_t MAX_SCRIPT = 1024 * 1024;
// Upper bounds of the counted steps, so that no step asks for an endless run.
inline constexpr std::uint32_t MAX_TICKS = 1'000'000;
inline constexpr std::uint32_t MAX_WAIT_MS = 3'600'000;
// The street zoom in quarter steps (4 is 1x).
inline constexpr std::uint32_t MAX_ZOOM = 12;

enum class Op : std::uint8_t {
  // The command line's scripted input.
  Click, Drag, Keys, Type, Hover, Popup, Building, Organiser, InStreet, InRooftop, StreetAt, RoofAt,
  SelectLieutenant, TargetHood, ModKeys,
  // Edition keys.
  F9, ShiftF11, Zoom,
  // Driving and checking a game.
  Ticks, Week, Wait, Png, Save, Reload, Print, PickNear, PickPoints, Expect,
  // The week's end and its weekly turn, stopped in the organiser.
  Turn,
};
// The step's word as a script writes it.
std::string_view op_name(Op op);

enum class Print : std::uint8_t {
  Buttons, Tips, Boxes, Running, Info, Prefs, Biz, Look, Markers, Reports, Staff, Roster, Gangs, Areas, Tile,
  Officials, Log, Order
};
std::string_view print_name(Print p);

struct Step {
  Op op = Op::Week;
  std::size_t line = 0;  // 1-based
  std::string arg;       // the argument as written, trimmed
  // The parsed argument of the steps that take one.
  std::vector<scripted::Click> clicks;
  std::vector<scripted::Drag> drags;
  std::vector<std::uint32_t> codes;  // keys, mod-keys, type
  scripted::Point at{};              // hover, street-at, roof-at, print tile
  std::uint32_t n = 0;               // ticks, wait, zoom, select-lieutenant, pick-points
  std::optional<scripted::PopupSpec> popup;
  std::optional<scripted::BuildingSpec> building;
  Print what = Print::Buttons;
  bool operator==(const Step&) const = default;
};

struct Script {
  std::filesystem::path folder;  // where its relative paths start
  std::vector<Step> steps;
};

// One line (without its end); nothing for a blank or comment line; the error
// names the line: "script LINE: ...".
std::expected<std::optional<Step>, std::string> read_line(std::string_view text, std::size_t line);
// A whole script's text; lines end at "\n" (a "\r" before it is dropped).
std::expected<Script, std::string> read(std::string_view text);
// The script file, refused when missing, not a regular file (a pipe is never
// waited on) or over MAX_SCRIPT bytes.
std::expected<Script, std::string> read_file(const std::filesystem::path& path);

// A path step's file under the script's folder: a bare name or a relative
// path that never leaves the folder, neither as it is spelt nor through the
// links of its folders or of the file itself.
std::optional<std::filesystem::path> inside(const std::filesystem::path& folder, std::string_view name);

}  // namespace game::loop::playscript
