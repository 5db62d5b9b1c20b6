#pragma once
// The real view host: the person popups.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/loop/view_host.hpp"
#include "game/views/street/street.hpp"
#include "game/windows/popups.hpp"

namespace game::loop::host {

class Host final : public ViewHost {
 public:
  std::int32_t count(Win) const override;
  std::optional<popups::Place> place(Win, std::int32_t) const override;
  std::int32_t zone(Win, std::int32_t, std::int32_t, std::int32_t) const override;
  std::optional<WinGeom> geom(Win, std::int32_t) const override;
  void set_geom(Win, std::int32_t, const WinGeom&, bool) override;
  void close(Win, std::int32_t) override;
  void draw(Win, gfx::Frame&, const gfx::Art&, session::Session&, const views::street::Street*) override;
  bool open_popup(session::Session&, const gfx::Art&, std::uint32_t, std::span<const popups::Place>, std::int32_t,
                  std::int32_t) override;
  std::int32_t popup_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t&,
                           std::int32_t&) override;
  bool popup_right_click(std::int32_t, std::int32_t) override;
  void close_popups() override;
  std::string popup_title(session::Session&, std::uint32_t) const override;
  std::optional<Tip> tooltip(Win, std::int32_t, std::int32_t) override;

 private:
  // The session's world as last seen by a call that names the session,
  // for the calls that do not.
  sim::world::World* world_ = nullptr;
  void bind(session::Session& s);
  // The person popups, and the art of the last call that named it (the
  // hit test and the right click name none).
  windows::person_popup::Popups popups_;
  const gfx::Art* popup_art_ = nullptr;
  // The render draws the popups one call each, oldest first: the next one.
  std::size_t popup_next_ = 0;
};

}  // namespace game::loop::host
