#pragma once
// A street junction: the queue of vehicles announced to it and four lane
// masks, one per side of approach, of the ways still free. A vehicle that
// is granted its way closes the ways that cross it; when the queue changes
// the masks reopen for the junction's kind and the queue is granted again.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::vehicles::vehicle::junction {

using world::object::ObjId;

struct Junction {
  std::vector<ObjId> queue;  // head first
  std::array<std::uint32_t, 4> masks{};  // by side; low 16 bits used
  std::uint8_t kind = 0;
  bool operator==(const Junction&) const = default;
};

// The lane words of the vehicles a junction holds.
class LaneBits {
 public:
  virtual ~LaneBits() = default;
  virtual std::uint32_t get(ObjId vehicle) = 0;
  virtual void set(ObjId vehicle, std::uint32_t word) = 0;
};

// One entry of the conflict table: masks ANDed into the claiming side, the
// next, the opposite and the previous side, and the grant flag.
struct Conflict {
  std::array<std::uint16_t, 4> masks{};
  std::uint8_t grant = 0;
  bool operator==(const Conflict&) const = default;
};
Conflict conflict(std::uint8_t cls, std::uint8_t stage, std::uint8_t way);

// The class of a junction kind for a vehicle approaching from `side`; none
// for kinds of 16 and more, which never grant.
std::optional<std::uint8_t> junction_class(std::uint8_t kind, std::uint32_t side);

void claim(Junction& j, std::uint32_t& lane_word);
void claim_with(Junction& j, std::uint8_t cls, std::uint32_t& lane_word);
// Announces a vehicle; answers its granted bit.
bool enter(Junction& j, ObjId vehicle, LaneBits& lanes);
void leave(Junction& j, ObjId vehicle, LaneBits& lanes);
void requeue(Junction& j, ObjId vehicle, LaneBits& lanes);
void reset(Junction& j, LaneBits& lanes);
void regrant(Junction& j, LaneBits& lanes);

}  // namespace sim::vehicles::vehicle::junction
