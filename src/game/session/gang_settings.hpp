#pragma once
// The player's per-gang settings: one byte of the saved settings for each
// player p, shared by slots p and p + 4 (the bytes that
// sim::world::game_fields::gang_setting reads). The message log switch is
// kept there.
#include <cstdint>

#include "game/session/session.hpp"

namespace game::session {

inline std::uint8_t gang_settings(const Session& s, std::uint32_t p) {
  return static_cast<std::uint8_t>(s.world.game.settings.v_08 >> (8 * (p & 3u)));
}

inline void set_gang_settings(Session& s, std::uint32_t p, std::uint8_t v) {
  const unsigned shift = 8 * (p & 3u);
  auto& word = s.world.game.settings.v_08;
  word = (word & ~(0xFFu << shift)) | (std::uint32_t{v} << shift);
}

}  // namespace game::session
