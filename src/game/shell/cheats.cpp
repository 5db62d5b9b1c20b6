/*
 * Gives gangs money through a held key chord and a typed phrase. Each cheat keeps its progress
 * between calls in a shared atomic and changes money through the Gangs interface; the World
 * overloads wrap the world in a temporary WorldGangs and forward to it.
 */
#include "game/shell/cheats.hpp"

#include "platform/win32/window.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::shell::cheats {

std::uint32_t WorldGangs::count() const { return std::uint32_t(world_.gang_slots.size()); }

std::uint32_t& WorldGangs::money(std::uint32_t slot) { return sim::week::gang_data_mut(world_, slot).cash; }

bool scan_held(std::uint32_t scan) { return platform::win32::key_held(scan); }

std::array<bool, 4> key_chord_keys() {
  return {scan_held(CHORD[0]), scan_held(CHORD[1]), scan_held(CHORD[2]), scan_held(CHORD[3])};
}

bool key_chord(Gangs& gangs, std::uint32_t player, std::array<bool, 4> keys) {
  // Releasing the first key is what clears the latch, so letting go of the others and pressing
  // them again pays nothing more.
  if (!keys[0]) {
    CHORD_LATCH.store(false);
    return false;
  }
  if (!keys[1] || !keys[2] || !keys[3] || CHORD_LATCH.load()) return false;
  for (std::uint32_t slot = 0; slot < gangs.count(); ++slot) gangs.money(slot) += slot == player ? 1000 : 1100;
  CHORD_LATCH.store(true);
  return true;
}

bool key_chord(sim::world::World& world, std::uint32_t player, std::array<bool, 4> keys) {
  WorldGangs g(world);
  return key_chord(g, player, keys);
}

bool tessel(Gangs& gangs, std::uint32_t slot, char32_t typed) {
  std::size_t at = TESSEL_AT.load();
  // The character that breaks the run is not counted as a new first one: typing "WWE" leaves the
  // count at 0.
  if (at >= PHRASE.size() || typed != char32_t(static_cast<unsigned char>(PHRASE[at]))) {
    TESSEL_AT.store(0);
    return false;
  }
  if (at + 1 < PHRASE.size()) {
    TESSEL_AT.store(at + 1);
    return false;
  }
  TESSEL_AT.store(0);
  // A slot out of range gets no money, yet the phrase still counts as completed.
  if (slot < gangs.count()) gangs.money(slot) = 50000;
  return true;
}

bool tessel(sim::world::World& world, std::uint32_t slot, char32_t typed) {
  WorldGangs g(world);
  return tessel(g, slot, typed);
}

}  // namespace game::shell::cheats
