#pragma once
// The game side of the mod layer. The game may not include the mods, so the
// glue owns what passes between them: the snapshot, the requests, the input
// and the Layer interface that the application puts in its glue at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/mods_glue/requests.hpp"
#include "game/shell/mods_glue/snapshot.hpp"

namespace game {
namespace gfx {
struct Art;
struct Frame;
}  // namespace gfx
namespace loop {
struct Ui;
}
namespace session {
struct Session;
}
}  // namespace game

namespace game::shell::mods_glue {

// One input as the loop offers it, in frame pixels.
struct Input {
  enum class Kind : std::uint8_t { key, click, right, release, middle, move, wheel };
  Kind kind = Kind::key;
  std::uint32_t key = 0;  // key code
  bool control = false;   // key: Control held
  bool repeat = false;    // key: auto-repeat
  std::int32_t x = 0, y = 0;
  bool flag = false;       // middle: pressed; move: left held
  std::int32_t delta = 0;  // wheel
  bool operator==(const Input&) const = default;
};

// A rectangle in frame pixels.
struct Place {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Place&) const = default;
};

// A request with the id of the mod that asked.
struct Asked {
  std::string mod;
  Request request;
};

// The mod layer as the glue drives it (the mod manager behind it).
class Layer {
 public:
  virtual ~Layer() = default;
  // The mod is enabled and not switched off after a failure.
  virtual bool is_active(std::string_view mod) const = 0;
  // Some mod holds the input (the manager screen while shown).
  virtual bool is_modal() const = 0;
  virtual bool wants_wheel() const = 0;
  // Any mod active: without one the glue builds no snapshot.
  virtual bool any_active() const = 0;
  // A setting's value of an active mod; none when the mod is not active.
  virtual std::optional<std::string> setting(std::string_view mod, std::string_view name) const = 0;
  // The input offered to the active mods before the game; true when taken.
  virtual bool input(const Input& in, const Snapshot& snap) = 0;
  // The active mods drawn over the frame, or over a picture of the street.
  virtual void draw(gfx::Frame& frame, const gfx::Art& art, const Snapshot& snap, bool over_street) = 0;
  // The before-save event sent to the active mods; what they asked.
  virtual std::vector<Asked> before_save() = 0;
  // What the mods asked since the last call.
  virtual std::vector<Asked> take_requests() = 0;
  // The glue refused a mod's request or failed carrying it out: the mod is
  // switched off for the session.
  virtual void refused(const Asked& a, std::string_view why) = 0;
  // The answer to a request that has one (a control's feedback text).
  virtual void answer(const Asked& a, std::string_view text) = 0;
  // The edition's street zoom and its name, given at each dispatch.
  virtual void street_zoom(std::int32_t zoom, std::string_view name) = 0;
  // The zoom the street-zoom mod stored, if any.
  virtual std::optional<std::uint32_t> stored_street_zoom() const = 0;
  // Where the bottom HUD puts the portrait in a frame.
  virtual std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t frame_w, std::int32_t frame_h) const = 0;
  // The places of the active boxes that float over the views in a frame
  // of that size.
  virtual std::vector<Place> floating_places(std::int32_t frame_w, std::int32_t frame_h) const = 0;
  // The snapshot of a session as the interface shows it in that frame. The
  // glue's half that reads the session, the views and the organiser sits
  // above the game's loop, in src/mods/glue; the layer reaches it.
  virtual Snapshot snapshot(const session::Session& session, const loop::Ui& ui, const gfx::Frame& frame) const = 0;
  // Carries out what the mods asked for since the last call, each request
  // checked first (src/mods/glue). The frame's size and the pointer in
  // interface units.
  virtual void carry_out(session::Session& session, loop::Ui& ui, const gfx::Art& art, std::int32_t frame_w,
                         std::int32_t frame_h, std::int32_t x, std::int32_t y) = 0;
};

// The mod layer's bottom HUD panel as the interface asks about it.
class Hud {
 public:
  virtual ~Hud() = default;
  // The panel "bottomhud" is enabled and has not been switched off after a
  // failure.
  virtual bool active() const = 0;
  // Where the person portrait stands in the bottom bar of a frame.
  virtual std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t frame_w, std::int32_t frame_h) const = 0;
};

// The glue of a run: its layer, if any, a bottom HUD panel standing in for
// the layer's "bottomhud" (tests), and the snapshot the mods saw last. The
// program's is made by app::run and passed to whatever calls below; a null
// glue, like one without a layer, runs without mods: no mod takes input,
// wants the wheel, draws or asks for anything, and the panel is never active.
struct Glue {
  Glue() = default;
  explicit Glue(Layer* l, const Hud* h = nullptr) : layer(l), hud(h) {}
  Layer* layer = nullptr;
  const Hud* hud = nullptr;
  Snapshot last;
};

bool wants_wheel(const Glue* g);
// The bottom HUD panel is active.
bool hud_active(const Glue* g);
// Where the bottom HUD puts the portrait in a frame; (0, 0) without a panel.
std::pair<std::int32_t, std::int32_t> hud_portrait_origin(const Glue* g, std::int32_t frame_w, std::int32_t frame_h);
// The requests of "savebackup" when that mod is active; else none.
std::vector<Request> before_save(const Glue* g);
// The zoom the street-zoom mod stored, if any.
std::optional<std::uint32_t> stored_street_zoom(const Glue* g);
// The street zoom panel's smoothing: absent while the panel is not active,
// false when its setting is "sharp".
std::optional<bool> street_zoom_smooth(const Glue* g);
// The panel is active and set to "sharp".
bool street_zoom_sharp(const Glue* g);

// Where the active mods' boxes float over the views, in frame pixels; new
// windows open clear of them. None without a layer.
std::vector<Place> floating_places(const Glue* g, std::int32_t frame_w, std::int32_t frame_h);

// Input offered to the mods first, with the last snapshot; true when a mod
// took it.
bool key(Glue* g, std::uint32_t key, bool control, bool repeat);
bool pointer_click(Glue* g, std::int32_t x, std::int32_t y);
bool pointer_right(Glue* g, std::int32_t x, std::int32_t y);
bool pointer_release(Glue* g, std::int32_t x, std::int32_t y);
bool middle_button(Glue* g, std::int32_t x, std::int32_t y, bool pressed);
bool pointer_move(Glue* g, std::int32_t x, std::int32_t y, bool left_held);
bool wheel(Glue* g, std::int32_t x, std::int32_t y, std::int32_t delta);

// The layer's carrying out of the mods' requests; nothing without a layer.
void dispatch_mod_requests(Glue* g, session::Session& session, loop::Ui& ui, const gfx::Art& art,
                           std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y);

// Draws the active mods' panels over the frame, keeping the snapshot they
// were drawn from; the pointer in frame pixels.
void draw(Glue* g, gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
          std::int32_t x, std::int32_t y);
// The same over a picture of the street view alone; the pointer, if any.
void draw_over_street(Glue* g, gfx::Frame& frame, const gfx::Art& art, const session::Session& session,
                      const loop::Ui& ui, std::optional<std::pair<std::int32_t, std::int32_t>> pointer);

}  // namespace game::shell::mods_glue
