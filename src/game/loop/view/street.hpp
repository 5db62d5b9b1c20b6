#pragma once
// The street view as the loop holds it: the street window with its order
// column, picked people, balloons and the bottom HUD's portrait, made with
// the first street view of a game.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/loop/window.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/street/input.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/views/street/street.hpp"
#include "game/windows/status.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}
namespace sim::people {
struct TickState;
}

namespace game::loop::view {

// What a press on the street view answered.
struct StreetClick {
  enum class Kind : std::uint8_t { other, column, hood, order, popup, building };
  Kind kind = Kind::other;
  std::int32_t button = 0;      // column: 413 to 418
  std::uint32_t object = 0;     // hood, popup
  bool selected = false;        // hood
  std::int16_t tx = 0, ty = 0;  // building
  // The words for a column, hood or order answer, if any.
  std::optional<std::string> describe;
  bool operator==(const StreetClick&) const = default;
};

// The street view as the routing sees it. Screen rectangle in frame pixels.
struct StreetInfo {
  popups::Place screen;
  std::int32_t origin_x = 0, origin_y = 0, size_w = 0, size_h = 0;
  bool mirrored = false;
  std::int32_t zoom = 1;
  bool jump_pending = false;
  bool armed = false;  // jumps on the next press
  bool gliding = false;
  bool dragging = false;  // holds a drag
  bool flip_mode = false;
  std::int32_t picked = 0;            // objects picked for a street order
  std::int32_t column_selected = -1;  // the order column's selected button
  std::uint8_t order = 255;           // the chosen order
  bool operator==(const StreetInfo&) const = default;
};

class Street {
 public:
  // Makes the view from the installation's street art (the rooftop art is
  // read with it); the order state is kept from an earlier one.
  std::expected<void, std::string> make(const formats::GameDir& dir, session::Session& s, std::int32_t w,
                                        std::int32_t h);
  // Puts in a street window made elsewhere (e.g. with art of its own).
  void adopt(views::street::Street st, session::Session& s);
  bool present() const { return street_.has_value(); }
  // The routing's picture of it; fatal before it is made.
  StreetInfo info() const;
  void place(std::int32_t x, std::int32_t y);
  std::int32_t zoom() const;
  void zoom_at(const gfx::Art& art, std::int32_t zoom, std::int32_t w, std::int32_t h, std::int32_t ax,
               std::int32_t ay, session::Session& s);
  // The point in frame pixels; the jump centres on it.
  void flip_click(std::int32_t x, std::int32_t y);
  // docked: the order column sits in the bottom HUD's bar, so the floating
  // one neither answers a press nor draws.
  StreetClick map_click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool ctrl, bool dbl,
                        std::uint64_t now, bool docked);
  // What lies under a frame pixel, in the form of a plan press.
  views::plan::PlanFocus pick(std::int32_t x, std::int32_t y);
  // The order column's button under a point in UI units.
  std::optional<std::int32_t> column_hit(std::int32_t u, std::int32_t v, bool docked) const;
  void centre_on(session::Session& s, std::int32_t x, std::int32_t y);
  void to_plan(session::Session& s, views::plan::View& plan);
  void centre_on_hq(session::Session& s);
  void scroll(std::int32_t dx, std::int32_t dy);
  void toggle_flip();
  void toggle_cut();
  void toggle_opts();
  void toggle_armed();
  // sharp: the street-zoom mod asks for sharp scaling.
  void render(gfx::Frame& f, const gfx::Art& art, session::Session& s, bool sharp);
  // The last street frame's mark states, taken from the view.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> take_marks();
  // Clears the picked objects and the chosen order, and the column's
  // selected button.
  void orders_clear(session::Session& s);
  // The order column's lieutenant crew; the object selected, if any.
  std::optional<std::uint32_t> lt_key(session::Session& s, const gfx::Art& art, std::int32_t n, std::uint64_t now);
  // The person drawn last at a street picture point of the last frame.
  std::optional<std::uint32_t> person_at(std::int32_t px, std::int32_t py) const;
  // The frame pixel in the middle of those that show a street picture point.
  std::pair<std::int32_t, std::int32_t> to_screen(std::int32_t px, std::int32_t py) const;
  // The people picked for the next street order, in order.
  std::vector<std::uint32_t> picked() const;
  // The view origin that would centre the street on a street point, and
  // setting the origin.
  std::pair<std::int32_t, std::int32_t> centred_origin(session::Session& s, std::int32_t x, std::int32_t y) const;
  void set_origin(std::int32_t x, std::int32_t y);
  // The order column docked in the bottom HUD's bar.
  void column_draw_docked(gfx::Frame& f, const gfx::Art& art);
  // The bottom HUD's portrait of a person at a frame point, its picture
  // made on first use; dropping the picture.
  void hud_portrait_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t object,
                         std::int32_t x, std::int32_t y);
  void hud_portrait_drop() { hud_.reset(); }
  // The person the portrait last showed; none while it is dropped.
  std::optional<std::uint32_t> hud_portrait() const {
    return hud_ ? std::optional<std::uint32_t>(hud_->shown) : std::nullopt;
  }
  // Presses a column button; false before the view is bound to a game.
  bool press_column(std::int32_t button);
  // The words for the last column press, if any.
  std::optional<std::string> column_describe() const;
  // Whether an order was refused since the last ask, clearing it.
  bool take_order_sound();
  void balloons_draw(gfx::Frame& f, const gfx::Art& art, std::uint64_t now);
  void balloons_clear();
  void column_draw(gfx::Frame& f, const gfx::Art& art, bool docked);
  // One step of the view's glide; true once it stands on its target.
  bool glide_step();
  void right_drag(bool right, std::int32_t x, std::int32_t y);
  // The listening place for the ambient sound (street picture pixels).
  std::optional<popups::Place> ear() const;
  void set_cuts(std::optional<bool> cut_away, std::optional<bool> cut_region);
  // The place name for the title; fatal before the view is made.
  std::string place_name(session::Session& s) const;
  std::optional<Tip> column_tooltip(std::int32_t u, std::int32_t v) const;

  // The street window the person popups draw through, and the order state
  // (picked people, column, balloons); none before the view is made.
  const views::street::Street* window() const { return street_ ? &*street_ : nullptr; }
  views::street::Street* window() { return street_ ? &*street_ : nullptr; }
  const views::street::Orders* orders() const { return orders_ ? &*orders_ : nullptr; }
  views::street::Orders* orders() { return orders_ ? &*orders_ : nullptr; }

 private:
  // The street window and its order state, made with the street.
  std::optional<views::street::Street> street_;
  std::optional<views::street::Orders> orders_;
  // What the last press of a column button did.
  std::optional<views::street::Act> pressed_;
  // The session's world and tick state as last seen by a call that names
  // the session, for the calls that do not.
  sim::world::World* world_ = nullptr;
  sim::people::TickState* tick_ = nullptr;
  void bind(session::Session& s);
  // The bottom HUD's picture of the selected person while it is drawn.
  std::optional<windows::person_popup::HudPortrait> hud_;
};

}  // namespace game::loop::view
