#pragma once
// What a mod may ask of the game. The glue checks each request against the
// session before carrying it out; a malformed one is refused and switches
// its mod off.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace game::shell::mods_glue {

// Keep this many backup generations of the save being overwritten (1 to 10).
struct BackupRequest {
  std::int32_t generations = 3;
  bool operator==(const BackupRequest&) const = default;
};
// Centre the current view on a tile.
struct CentreView {
  std::int32_t x = 0, y = 0;
  bool operator==(const CentreView&) const = default;
};
// Set the street's zoom (1 to 12) keeping the frame point (ax, ay) still.
struct StreetZoom {
  std::int32_t zoom = 1;
  std::int32_t ax = 0, ay = 0;
  bool operator==(const StreetZoom&) const = default;
};
// Make a person of the player's gang the HUD's focus.
struct FocusPerson {
  std::uint32_t id = 0;
  bool operator==(const FocusPerson&) const = default;
};
// Press a control button of a person of the player's gang.
struct ControlPress {
  std::uint32_t id = 0;
  std::int32_t control = 0;
  bool operator==(const ControlPress&) const = default;
};
// Press a button of the street's orders column.
struct ColumnPress {
  std::int32_t button = 0;
  bool operator==(const ColumnPress&) const = default;
};
// Show a popup text at a frame point.
struct Popup {
  std::string text;
  std::int32_t x = 0, y = 0;
  bool operator==(const Popup&) const = default;
};

using Request = std::variant<BackupRequest, CentreView, StreetZoom, FocusPerson, ControlPress, ColumnPress, Popup>;
using Requests = std::vector<Request>;
// Adds a request. Out of line: g++ 12 at -O3 misreads the variant's moves
// when a vector's growth is inlined into a caller.
void push(Requests& out, Request r);

// What the glue made of a request: carried out (with the feedback text it
// answers, if any), or refused with the reason.
struct Outcome {
  bool done = false;
  std::string why;
};

}  // namespace game::shell::mods_glue
