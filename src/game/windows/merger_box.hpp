#pragma once
// The question box of a merger offer: a bankrupt computer gang asks the
// player's gang to take it over. The box opens while the world holds the
// offer and hands the player's answer back to the merger.
#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/msgbox.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace sim::world {
struct World;
}

namespace game::windows::merger_ui {

// Answers of a release.
inline constexpr std::int32_t NONE = 0;
inline constexpr std::int32_t ACCEPT = 1;
inline constexpr std::int32_t REFUSE = 2;

struct MergerBox {
  ui::msgbox::MsgBox box;
  bool pressed = false;
  std::size_t pressed_index = 0;  // the button count when none

  // Remembers the button under the point; true when there is one.
  bool press(const gfx::Art& art, std::int32_t x, std::int32_t y);
  // ACCEPT or REFUSE when the release ends on the pressed yes or no button.
  std::int32_t release(const gfx::Art& art, std::int32_t x, std::int32_t y);
  // The held button shows its pressed look.
  void draw(gfx::Frame& frame, const gfx::Art& art) const;
  bool operator==(const MergerBox&) const = default;
};

// The question for a gang's name, what comes with it and the price.
std::string question(const std::string& name, std::uint32_t hoods, std::uint32_t buildings, std::int32_t price);

// Opens or closes the box to match the world's pending offer, centred on a
// screen of sw x sh.
void sync(std::optional<MergerBox>& box, const gfx::Art& art, const sim::world::World& world, std::int32_t sw,
          std::int32_t sh);
// Carries out ACCEPT or REFUSE and closes the box; NONE does nothing.
void answer(sim::world::World& world, std::optional<MergerBox>& box, std::int32_t answer);

}  // namespace game::windows::merger_ui
