#pragma once
// The message log window: the player gang's log one message at a time, by
// category, with paging, a jump to the message's place, deleting, and the
// alert and filter switches that travel with the saved game.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"
#include "game/ui/windrag.hpp"
#include "sim/world/message_logs.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::windows::msglog {

using sim::world::message_log::LogMessage;
using Buttons = std::span<const formats::spr::Sprite>;

// Part codes of the window's own elements.
inline constexpr std::uint32_t ALERT = 100;   // + category
inline constexpr std::uint32_t FILTER = 104;  // + switch 0 to 5
inline constexpr std::uint32_t FAN = 106;     // + colour slot 4 to 7
inline constexpr std::uint32_t FIRST = 408, PREVIOUS = 409, NEXT = 410, LAST = 411, GO_TO = 412, DELETE = 413;
// Bar button states.
inline constexpr std::uint8_t NORMAL = 0, HELD = 1, DISABLED = 2;

// The bar's button sprites of "Graphics/MessageButtons.spr", read once for
// the process; empty before `init` or when the file is missing.
void init(const formats::GameDir& dir);
Buttons buttons();

// The measures the window's layout takes from its art.
struct Measures {
  ui::windrag::Borders borders;
  std::int32_t strip_w = 256, strip_h = 24;
  std::int32_t line_h = 12;
  // Sizes of the bar sprites 0 to 13 (a missing one 24 x 24, sprite 0 48 x 24).
  std::array<std::int32_t, 14> bw{}, bh{};
  static Measures of(const gfx::Art& art, Buttons buttons);
  // x offsets of the bar buttons 408 to 413 from the inner area's left,
  // and the ends of the left and right groups, for an inner width w.
  std::array<std::int32_t, 6> bar_x(std::int32_t w) const;
  std::int32_t left_end() const { return bw[4] + bw[5] + bw[6] + bw[7]; }
  std::int32_t right_end(std::int32_t w) const { return w - bw[0] + bw[2] + bw[3]; }
};

struct Tip {
  std::int32_t number = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Tip&) const = default;
};

// The switches and the remembered place, which outlive the window; the
// switches travel with the saved game.
struct LogSettings {
  std::array<std::uint64_t, 4> blink_until{};
  std::array<std::int32_t, 4> seen{};
  struct Remembered {
    bool present = false;
    std::int32_t x = 0, y = 0;
  } place;
  std::array<std::uint8_t, 4> alerts{};
  std::array<std::uint8_t, 4> fan_filters{};  // colour slots 4 to 7
  std::array<std::uint8_t, 6> filters{};
  std::uint8_t toolbar = 0;

  // Byte k set while category k blinks.
  std::uint32_t blinking(std::uint64_t now) const;
  void load_flags(const sim::world::World& w);
  void store_flags(sim::world::World& w) const;
};

// The open window.
struct LogWin {
  std::vector<LogMessage> entries;  // the shown category's list
  std::vector<std::uint8_t> fans;   // gang colour slots 4 to 7 in use
  bool pressed = false;
  std::uint32_t pressed_part = 0;
  std::uint32_t category = 0;
  std::size_t current = 0;
  ui::windrag::Geom geom;  // h is the inner height
  std::int32_t text_h = 0, min_text_h = 0;
  std::uint32_t hovered = 0;
  std::int32_t fan_h = 0;
  std::array<std::uint8_t, 6> states{};  // of 408 to 413
  std::vector<std::string> lines;        // the shown message, wrapped

  // A window at the remembered place (which it sets when there is none) on
  // a screen of screen_w x screen_h, showing nothing yet.
  static LogWin make(const sim::world::World& world, const gfx::Art& art, Buttons b, LogSettings& set,
                     std::int32_t screen_w, std::int32_t screen_h);
  // Shows category 0 to 3 from its newest message; a higher one is ignored.
  void show(const sim::world::World& world, const gfx::Art& art, Buttons b, std::uint32_t category);
  // Every frame: reloads when the shown category of the player's log changed.
  void update(sim::world::World& world, const gfx::Art& art, Buttons b);
  void draw(gfx::Frame& f, const gfx::Art& art, Buttons b, const LogSettings& set) const;
  // The part under a point (0 off the window).
  std::uint32_t zone(const Measures& m, std::int32_t px, std::int32_t py) const;
  std::uint32_t zone(const gfx::Art& art, Buttons b, std::int32_t px, std::int32_t py) const;
  // A press: missed, taken, or on the close button.
  enum class Press : std::uint8_t { missed, taken, close };
  Press press(const gfx::Art& art, Buttons b, LogSettings& set, std::int32_t px, std::int32_t py);
  // The fine map position to centre the view on, if the go-to button was
  // released.
  std::optional<std::pair<std::int32_t, std::int32_t>> release(sim::world::World& world, const gfx::Art& art, Buttons b,
                                                               std::int32_t px, std::int32_t py);
  // Notes the part under the point as it answers.
  std::optional<Tip> tooltip(const gfx::Art& art, Buttons b, std::int32_t px, std::int32_t py);

  void reload(const sim::world::World& world);
  std::vector<std::string> text_lines(const sim::world::World& world, const gfx::Art& art) const;
  void render_text(const sim::world::World& world, const gfx::Art& art, const Measures& m);
  // The bar's y from the text area's top.
  std::int32_t bar_y(const Measures& m) const { return text_h + m.bh[0] - m.bh[1]; }
  std::int32_t text_top(const Measures& m) const { return geom.y + m.borders.title + m.strip_h + fan_h; }
  // The fan button under a point, as its part code.
  std::optional<std::uint32_t> fan_button(const Measures& m, std::int32_t px, std::int32_t py) const;
  void set_paging();
};

// The player's four new-message flags as bytes 0 to 3.
std::uint32_t local_alerts(const session::Session& session);
// The fine position of the last message of a category of the player's log.
std::optional<std::pair<std::int32_t, std::int32_t>> newest_place(const session::Session& session, std::uint32_t category);
// The colour slots 4 to 7 the world's gangs use, ascending, once each.
std::vector<std::uint8_t> fan_colours(const sim::world::World& w);

}  // namespace game::windows::msglog
