#pragma once
// The game side of the mod layer, per UI thread. Until the mod layer exists
// a thread's glue holds no mod manager: no mod takes input, wants the wheel,
// draws or asks for anything.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace game::loop {
struct Ui;
}

namespace game {
namespace gfx {
struct Art;
struct Frame;
}  // namespace gfx
namespace session {
struct Session;
}
}  // namespace game

namespace game::shell::mods_glue {

// A request of the built-in mod "savebackup" before a save: keep this many
// backup generations.
struct BackupRequest {
  std::int32_t generations = 3;
  bool operator==(const BackupRequest&) const = default;
};
using Request = std::variant<BackupRequest>;

// The thread's mod layer: no mod manager yet.
struct Glue {};

// Creates this thread's glue once; later calls do nothing.
void init();
// This thread's glue, or nothing before init.
const Glue* glue();

// The mod layer's bottom HUD panel as the interface asks about it. The mod
// layer installs one for the thread with its manager; without one the panel
// is never active.
class Hud {
 public:
  virtual ~Hud() = default;
  // The panel "bottomhud" is enabled and has not been switched off after a
  // failure.
  virtual bool active() const = 0;
  // Where the person portrait stands in the bottom bar of a frame.
  virtual std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t frame_w, std::int32_t frame_h) const = 0;
};
// This thread's panel, or none.
const Hud* hud();
// Puts a panel in place for this thread until the guard ends.
class HudSwap {
 public:
  explicit HudSwap(const Hud* h);
  ~HudSwap();
  HudSwap(const HudSwap&) = delete;
  HudSwap& operator=(const HudSwap&) = delete;

 private:
  const Hud* old_;
};

bool wants_wheel();
// The bottom HUD panel is active.
bool hud_active();
// The requests of "savebackup" when that mod is active; else none.
std::vector<Request> before_save();
// The zoom the street-zoom mod stored, if any.
std::optional<std::uint32_t> stored_street_zoom();
// The street zoom panel's smoothing: absent while the panel is not active,
// false when its setting is "sharp".
std::optional<bool> street_zoom_smooth();

// Input offered to the mods first; true when a mod took it.
bool key(std::uint32_t key, bool control, bool repeat);
bool pointer_click(std::int32_t x, std::int32_t y);
bool pointer_right(std::int32_t x, std::int32_t y);
bool pointer_release(std::int32_t x, std::int32_t y);
bool middle_button(std::int32_t x, std::int32_t y, bool pressed);
bool pointer_move(std::int32_t x, std::int32_t y, bool left_held);
bool wheel(std::int32_t x, std::int32_t y, std::int32_t delta);

// Draws the active mods' panels over the frame; the pointer in frame pixels.
void draw(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui, std::int32_t x,
          std::int32_t y);
// The same over a picture of the street view alone; the pointer, if any.
void draw_over_street(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
                      std::optional<std::pair<std::int32_t, std::int32_t>> pointer);

}  // namespace game::shell::mods_glue

namespace game::shell {

// Carries out what the mods asked for since the last call; the frame's size
// and the pointer in interface units.
void dispatch_mod_requests(session::Session& session, loop::Ui& ui, const gfx::Art& art, std::int32_t frame_w,
                           std::int32_t frame_h, std::int32_t x, std::int32_t y);

}  // namespace game::shell
