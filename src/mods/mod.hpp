#pragma once
// The interface every built-in mod implements: its id, its settings with
// their defaults, events in, requests out, and drawing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "game/shell/mods_glue/requests.hpp"
#include "game/shell/mods_glue/snapshot.hpp"
#include "mods/draw.hpp"

// The glue: the game's half (plain values, the layer's interface) under the
// mods' short name, beside the half above the loop in mods/glue/.
namespace mods::glue {
using namespace game::shell::mods_glue;
}  // namespace mods::glue

namespace mods {

using glue::Input;
using glue::Request;
using glue::Requests;
using glue::Snapshot;

// A setting a mod reads from its profile: a value among `choices`, or with
// no choices a whole number from lo to hi.
struct Setting {
  std::string name;
  std::string fallback;  // the default
  std::vector<std::string> choices;
  std::int32_t lo = 0, hi = 0;
  bool accepts(std::string_view value) const;
};
// Setting name -> value, every value accepted by its setting.
using Settings = std::map<std::string, std::string, std::less<>>;

// A save is about to overwrite a file.
struct BeforeSave {
  bool operator==(const BeforeSave&) const = default;
};
// The edition's street zoom, given at each dispatch.
struct StreetZoomIs {
  std::int32_t zoom = 0;
  std::string name;
  bool operator==(const StreetZoomIs&) const = default;
};
// The answer to one of the mod's requests (a control's feedback text).
struct Answer {
  Request request;
  std::string text;
};
using Event = std::variant<Input, BeforeSave, StreetZoomIs, Answer>;

class Mod {
 public:
  virtual ~Mod() = default;
  // The id a profile names it by: lower-case letters.
  virtual std::string_view id() const = 0;
  // One line for the manager screen.
  virtual std::string_view title() const = 0;
  // The settings it reads, with their defaults.
  virtual std::vector<Setting> settings() const { return {}; }
  // The values of its settings, each accepted by its setting; called when
  // the profile is read and when the manager screen changes one.
  virtual void configure(const Settings&) {}
  // An event with the frame's snapshot; requests go to `out`. True when an
  // input was taken (it then reaches no other mod and not the game).
  virtual bool event(const Event&, const Snapshot&, Requests&) { return false; }
  virtual bool wants_wheel() const { return false; }
  // The panel's place in a frame of that size, in frame pixels; empty for a
  // mod that draws nothing.
  virtual game::gfx::Rect place(std::int32_t, std::int32_t) const { return {}; }
  // A box floating over the views, which new windows open clear of.
  virtual bool floats() const { return false; }
  // Draws the panel inside its place; over_street when drawing over a
  // picture of the street alone.
  virtual void draw(DrawContext&, const Snapshot&, bool) {}
};

}  // namespace mods
