/*
 * Asks the player to accept or refuse a merger offer and passes the answer to the world. The sync
 * step opens and closes the box by whether an offer is pending, a press and a release on the same
 * button yield an answer, and `answer` resolves the offer and drops the box.
 */
#include "game/windows/merger_box.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/shell/names.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/message_text.hpp"
#include "sim/world/world.hpp"

namespace game::windows::merger_ui {

namespace mb = ui::msgbox;

bool MergerBox::press(const gfx::Art& art, std::int32_t x, std::int32_t y) {
  const mb::Hit on = box.hit(art, x, y);
  pressed = on.found;
  pressed_index = on.index;
  return on.found;
}

std::int32_t MergerBox::release(const gfx::Art& art, std::int32_t x, std::int32_t y) {
  // The press is cleared before any test, so a release away from the button also ends it.
  const bool held = std::exchange(pressed, false);
  const mb::Hit on = box.hit(art, x, y);
  if (!held || !on.found || on.index != pressed_index) return NONE;
  if (on.index == 0) return ACCEPT;
  if (on.index == 1) return REFUSE;
  return NONE;
}

void MergerBox::draw(gfx::Frame& frame, const gfx::Art& art) const {
  // A copy carries the pressed look, so drawing leaves the stored box unchanged.
  mb::MsgBox shown = box;
  shown.pressed = pressed ? std::optional<std::size_t>(pressed_index) : std::nullopt;
  shown.draw(frame, art);
}

std::string question(const std::string& name, std::uint32_t hoods, std::uint32_t buildings, std::int32_t price) {
  return base::cat("The gang of ", name, " is bankrupt and asks to join forces with you. You take over its ", hoods,
                   " hoods, its ", buildings, " buildings and its territory for a one-time payment of $", price,
                   ". Do you accept?");
}

void sync(std::optional<MergerBox>& box, const gfx::Art& art, const sim::world::World& world, std::int32_t sw,
          std::int32_t sh) {
  const auto& offer = world.week_state.pending_offer;
  if (!offer) {
    box.reset();
    return;
  }
  // An open box is kept, so a held press survives repeated calls.
  if (box) return;
  const std::uint32_t slot = offer->victim;
  if (slot >= world.gang_count()) return;
  const sim::news::Ctx ctx(world, shell::names::all());
  const std::string name = sim::news::message_log::quoted_name(ctx, world.gang_slots[slot].gang);
  const auto [hoods, buildings] = sim::gangs::gang_merger::preview(world, slot);
  MergerBox b;
  b.box = mb::MsgBox::make(art, 0, 0, 320, 2, question(name, hoods, buildings, offer->price), mb::KIND_YES_NO);
  // Centring waits until the box is built, because its size is read from the result; a box larger
  // than the screen starts at 0.
  b.box.x = std::max(0, (sw - b.box.w) >> 1);
  b.box.y = std::max(0, (sh - b.box.h) >> 1);
  // One past the last index, so it matches no button.
  b.pressed_index = b.box.buttons.size();
  box = std::move(b);
}

void answer(sim::world::World& world, std::optional<MergerBox>& box, std::int32_t answer) {
  if (answer != ACCEPT && answer != REFUSE) return;
  sim::gangs::gang_merger::resolve(world, answer == ACCEPT);
  box.reset();
}

}  // namespace game::windows::merger_ui
