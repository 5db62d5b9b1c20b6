#pragma once
// The floating windows that follow one person of the street each.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/spr.hpp"
#include "game/ui/windrag.hpp"
#include "game/views/street/canvas.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace game::session {
struct Session;
}
namespace game::views::street {
class Street;
}

namespace game::windows::person_popup {

using sim::world::object::ObjId;

// Bit of a person's flags set while a popup shows a rival's person.
inline constexpr std::uint32_t POPUP_MARK = 1u << 23;
// At most this many popups; one more reuses the oldest window.
inline constexpr std::size_t MAX_POPUPS = 10;

// The row of five buttons under the title bar; cleared by "--no-popup-strip".
inline bool STRIP_ON = true;
inline void set_strip(bool on) { STRIP_ON = on; }
// Puts the strip switch back as it was when the scope ends.
struct StripGuard {
  bool was = STRIP_ON;
  StripGuard() = default;
  StripGuard(const StripGuard&) = delete;
  StripGuard& operator=(const StripGuard&) = delete;
  ~StripGuard() { STRIP_ON = was; }
};

struct PersonPopup {
  ObjId object = 0;  // the person shown
  ui::windrag::Place place;  // the frame's corner and the inner area's size
  std::int32_t top = 0, bottom = 0, left = 0, right = 0;  // drag limits
  bool flip = false;
  bool stats = false;  // the abilities panel
  bool roof = false;   // the rooftop view instead of the street
  std::array<std::uint8_t, 3> states{2, 2, 2};  // the order controls
  views::street::Canvas canvas;

  // The frame part under the point; a closed control's button is 11.
  std::uint32_t hit(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  // Whether the frame rectangle holds the point.
  bool covers(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
};

// 0 over no popup, 1 handled, 2 closed, 3 centre the view on (x, y).
struct Click {
  std::uint32_t kind = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Click&) const = default;
};

struct Tip {
  std::uint32_t number = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Tip&) const = default;
};

// The open popups, oldest first.
struct Popups {
  std::vector<PersonPopup> list;

  // A popup for the person beside the open ones and `others` (the building
  // windows); false for a person already shown, a non-person or a dead slot.
  bool open(const gfx::Art& art, sim::world::World& w, ObjId id, std::span<const ui::windrag::Place> others,
            std::int32_t screen_w, std::int32_t screen_h);
  Click click(const gfx::Art& art, sim::world::World& w, sim::people::PeopleRun& run, std::int32_t px,
              std::int32_t py);
  // Shows or hides the abilities panel; false over no popup.
  bool right_click(const gfx::Art& art, const sim::world::World& w, std::int32_t px, std::int32_t py);
  std::optional<Tip> tooltip(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  // Removes every popup, oldest first, clearing each person's popup mark.
  void close_all(sim::world::World& w);
  // Removes popup `i` as its close box does.
  void close_at(sim::world::World& w, std::size_t i);
  // The top-most popup with a part under the point, and the part.
  std::optional<std::pair<std::size_t, std::uint32_t>> zone(const gfx::Art& art, std::int32_t px,
                                                            std::int32_t py) const;
  bool covers(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  // Moves each popup to its person's live slot or drops it.
  void prune(const sim::world::World& w);
  // Prunes, then draws every popup, oldest first; `now` times the rooftop
  // marker's blinking.
  void draw(gfx::Frame& f, const gfx::Art& art, const session::Session& s, const views::street::Street& street,
            std::uint64_t now);
  // Popup `i` alone.
  void draw_one(std::size_t i, gfx::Frame& f, const gfx::Art& art, const session::Session& s,
                const views::street::Street& street, std::uint64_t now);
};

// Milliseconds since the first call: the rooftop marker's blinking.
std::uint64_t now_ms();

// The font of the status band and the abilities panel, and its line height.
std::span<const formats::spr::Sprite> popup_font(const gfx::Art& art);
std::int32_t line_height(std::span<const formats::spr::Sprite> font);

// The strip's size: icon 3 of the window icons, else 128 x 24.
std::pair<std::int32_t, std::int32_t> strip_size(const gfx::Art& art);

// Sets the popup mark on a rival's person.
void tag(sim::world::World& w, ObjId id, std::uint32_t player_gang);
// Whether a popup stays, and on which object.
std::pair<bool, ObjId> follow(const sim::world::World& w, ObjId id);

// The abilities panel: (label, value) rows; empty but for the player's men.
std::vector<std::pair<std::string, std::string>> stats_rows(const sim::world::World& w, ObjId id);
// A rating shown as full and half stars by its index 0 to 15.
std::string stars(std::uint32_t index);

}  // namespace game::windows::person_popup
