#pragma once
// A floating window over the views that keeps its own state. The loop's
// window stack holds the open ones, bottom first; the routing asks it for a
// window's place, zones and drag geometry, hands it presses, releases, keys
// and tooltip questions, and draws it.
#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/windrag.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::loop::popups {
// A window's rectangle in UI units.
using Place = ::game::ui::windrag::Place;
}  // namespace game::loop::popups

namespace game::loop {

// The floating windows by kind, in the order the routing asks about them;
// popups and building windows come several at a time.
enum class Win : std::uint8_t { Log, LtList, Legend, Tagged, Popup, Building, Merger, Help };

// A floating window's drag bounds and rectangle (UI units).
using WinGeom = ui::windrag::WinGeom;

// A tooltip to request: by number or as text, at a point.
struct Tip {
  std::int32_t number = 0;
  std::optional<std::string> text;
  std::int32_t x = 0, y = 0;
  bool operator==(const Tip&) const = default;
};

// What a press or a release on a window asks of the loop: `taken` stops the
// input there, `close` asks for the window to be closed; `answer` is the
// window's own code, with a point or a person it names.
struct WinPress {
  bool taken = false;
  bool close = false;
  std::int32_t answer = 0;
  std::int32_t x = 0, y = 0;
  std::uint32_t object = 0;
  bool operator==(const WinPress&) const = default;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual Win kind() const = 0;
  // Where it stands (UI units); none before it is first placed.
  virtual std::optional<popups::Place> place() const = 0;
  // Its drag bounds and rectangle, and a drag's new ones (`released` once
  // the drag ends).
  virtual std::optional<WinGeom> geom() const = 0;
  virtual void set_geom(const WinGeom& g, bool released) = 0;
  // Its own zone at a point (UI units), 0 when missed.
  virtual std::int32_t zone(std::int32_t u, std::int32_t v) const = 0;
  virtual void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) = 0;
  virtual WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) = 0;
  virtual WinPress release(session::Session&, std::int32_t, std::int32_t) { return {}; }
  // The pointer moved with the button up, and with it held.
  virtual void hover(std::int32_t, std::int32_t) {}
  virtual void held(std::int32_t, std::int32_t) {}
  // A key while it has the keyboard; true when taken.
  virtual bool key(session::Session&, std::uint32_t) { return false; }
  virtual std::optional<Tip> tooltip(std::int32_t, std::int32_t) const { return std::nullopt; }
  // Called as the stack takes it out.
  virtual void closed(session::Session&) {}
};

}  // namespace game::loop
