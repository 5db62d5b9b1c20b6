#pragma once
// The hall of fame's recorder as a test sees it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/session/session.hpp"

namespace game_fx {

// The hall of fame's recorder while alive: counts its recordings and
// answers `rank`.
struct HofCalls {
  static inline int calls = 0;
  static inline std::optional<std::size_t> rank;
  game::session::HallOfFame before;
  HofCalls() : before(game::session::record_weeks_with(&record)) {
    calls = 0;
    rank.reset();
  }
  ~HofCalls() { game::session::record_weeks_with(before); }
  HofCalls(const HofCalls&) = delete;
  HofCalls& operator=(const HofCalls&) = delete;
  static std::optional<std::size_t> record(sim::world::World&, std::uint8_t, const game::shell::mods_glue::Glue*) {
    ++calls;
    return rank;
  }
};

}  // namespace game_fx
