#pragma once
// The drawn values of one new owner person.
#include <array>
#include <cstdint>

namespace sim::economy::new_business {

struct ActorInit {
  std::array<std::uint8_t, 4> hostility{};  // gang slots 0 to 3
  std::array<std::uint8_t, 4> fear{};
  std::array<std::uint8_t, 4> attitude{};
  std::uint32_t game_id = 0;
  std::uint32_t body = 0;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint8_t tick_counter = 0;
  std::uint8_t flags = 0;  // face group * 2 + sex bit
  bool operator==(const ActorInit&) const = default;
};

}  // namespace sim::economy::new_business
