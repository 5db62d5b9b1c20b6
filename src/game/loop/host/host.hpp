#pragma once
// The real view host: the street view and the floating windows, each
// owner's part in a file of its own.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/loop/view_host.hpp"
#include "game/views/street/input.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/views/street/street.hpp"
#include "game/windows/tagged.hpp"
#include "game/windows/popups.hpp"
#include "game/windows/status.hpp"

namespace sim::people {
struct TickState;
}

namespace game::loop::host {

// The views and windows of a game as far as they are built: what is not
// built stops at the service that does it.
class Host final : public ViewHost {
 public:
  std::expected<void, std::string> make_street(const formats::GameDir&, session::Session&, std::int32_t,
                                               std::int32_t) override;
  bool street_present() const override;
  StreetInfo street() const override;
  void street_place(std::int32_t, std::int32_t) override;
  std::int32_t street_zoom() const override;
  void street_zoom_at(const gfx::Art&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      session::Session&) override;
  void street_flip_click(std::int32_t, std::int32_t) override;
  StreetClick street_map_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, bool, bool,
                               std::uint64_t, bool) override;
  PlanPress street_pick(std::int32_t, std::int32_t) override;
  std::optional<std::int32_t> column_hit(std::int32_t, std::int32_t, bool) const override;
  void street_centre_on(session::Session&, std::int32_t, std::int32_t) override;
  void street_to_plan(session::Session&, PlanView&) override;
  void street_centre_on_hq(session::Session&) override;
  void street_scroll(std::int32_t, std::int32_t) override;
  void street_toggle_flip() override;
  void street_toggle_cut() override;
  void street_toggle_opts() override;
  void street_toggle_armed() override;
  void street_render(gfx::Frame&, const gfx::Art&, session::Session&, bool) override;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> street_take_marks() override;
  void orders_clear(session::Session&) override;
  std::optional<std::uint32_t> lt_key(session::Session&, const gfx::Art&, std::int32_t, std::uint64_t) override;
  std::optional<std::uint32_t> street_person_at(std::int32_t, std::int32_t) const override;
  std::pair<std::int32_t, std::int32_t> street_to_screen(std::int32_t, std::int32_t) const override;
  std::vector<std::uint32_t> picked() const override;
  std::pair<std::int32_t, std::int32_t> street_centred_origin(session::Session&, std::int32_t,
                                                              std::int32_t) const override;
  void street_set_origin(std::int32_t, std::int32_t) override;
  void column_draw_docked(gfx::Frame&, const gfx::Art&) override;
  void hud_portrait_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t, std::int32_t,
                         std::int32_t) override;
  // No portrait is ever made before the portrait is built.
  void hud_portrait_drop() override;
  bool press_column(std::int32_t) override;
  std::optional<std::string> column_describe() const override;
  bool take_order_sound() override;
  void balloons_draw(gfx::Frame&, const gfx::Art&, std::uint64_t) override;
  void balloons_clear() override;
  void column_draw(gfx::Frame&, const gfx::Art&, bool) override;
  bool street_glide_step(session::Session&) override;
  void street_right_drag(bool, std::int32_t, std::int32_t) override;
  std::optional<popups::Place> street_ear() const override;
  void street_set_cuts(std::optional<bool>, std::optional<bool>) override;
  std::int32_t count(Win) const override;
  std::optional<popups::Place> place(Win, std::int32_t) const override;
  std::int32_t zone(Win, std::int32_t, std::int32_t, std::int32_t) const override;
  std::optional<WinGeom> geom(Win, std::int32_t) const override;
  void set_geom(Win, std::int32_t, const WinGeom&, bool) override;
  void close(Win, std::int32_t) override;
  void draw(Win, gfx::Frame&, const gfx::Art&, session::Session&) override;
  bool open_popup(session::Session&, const gfx::Art&, std::uint32_t, std::span<const popups::Place>, std::int32_t,
                  std::int32_t) override;
  std::int32_t popup_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t&,
                           std::int32_t&) override;
  bool popup_right_click(std::int32_t, std::int32_t) override;
  void close_popups() override;
  std::string popup_title(session::Session&, std::uint32_t) const override;
  std::optional<Tip> tooltip(Win, std::int32_t, std::int32_t) override;
  std::string street_place_name(session::Session&) const override;
  std::optional<Tip> column_tooltip(std::int32_t, std::int32_t) const override;

 private:
  // The street window and its order state, made with the street.
  std::optional<views::street::Street> street_;
  std::optional<views::street::Orders> orders_;
  // What the last press of a column button did.
  std::optional<views::street::Act> pressed_;
  // The session's world and tick state as last seen by a call that names
  // the session, for the street calls that do not.
  sim::world::World* world_ = nullptr;
  sim::people::TickState* session_tick_ = nullptr;
  void bind(session::Session& s);
  // The bottom HUD's picture of the selected person while it is drawn.
  std::optional<windows::person_popup::HudPortrait> hud_;
  // The person popups, and the art of the last call that named it (the
  // hit test and the right click name none).
  windows::person_popup::Popups popups_;
  const gfx::Art* popup_art_ = nullptr;
  // The render draws the popups one call each, oldest first: the next one.
  std::size_t popup_next_ = 0;
};

}  // namespace game::loop::host
