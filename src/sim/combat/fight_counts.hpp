#pragma once
// Who is near a place: a gang's fighters that see it, officers that see it
// and are neither the asker's own nor bribed, and a squad's odds against
// the other gangs' people in a building.
#include <cstdint>
#include <optional>
#include <span>

namespace sim::combat::fight_counts {

// One counted object.
struct Ent {
  std::uint32_t has_boss = 0;  // 1: a law person whose boss lives
  std::uint32_t boss = 0;
  bool has_gang = false;  // gang people whose owner chain reaches a gang
  std::uint32_t gang = 0;
  std::uint32_t slot = 0;
  std::uint32_t hood_flags = 0;  // bits 0..4 the gang number, 15 none
  std::uint32_t law_bits = 0;    // bit g (gangs 0..3), 20 + g (4..7): bribed by gang g
  std::uint8_t type_code = 0;    // the record kind; 0 without an entity header
  bool operator==(const Ent&) const = default;
};

inline constexpr std::uint32_t NO_PERSON = 2;  // `has_boss` of an asker without a linked person

// What the counts read of the world around the observed point.
class CountWorld {
 public:
  virtual ~CountWorld() = default;
  // Whether the object has line of sight to the observed point.
  virtual bool sees(const Ent& ent) = 0;
  // The objects listed on the tile, valid until the next call.
  virtual std::span<const Ent> tile_ents(std::int32_t x, std::int32_t y) = 0;
  // The map tile's kind byte; none off the map.
  virtual std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) = 0;
};

// The asker of `other_officers_near`: its route-head bits and the person
// its route's +0x1C link leads to (`has_boss` NO_PERSON when none).
struct Asker {
  std::uint32_t head_bits = 0;
  Ent linked{NO_PERSON};
};

constexpr bool building(std::uint8_t kind) { return kind >= 1 && kind <= 10; }
constexpr std::uint32_t gang_number(std::uint32_t hood_flags) { return hood_flags & 0x1F; }

std::uint32_t gang_strength_near(CountWorld& counts, std::int32_t x, std::int32_t y, std::uint8_t gang);
bool other_officers_near(CountWorld& counts, std::int32_t x, std::int32_t y, bool bribe_test, std::uint8_t gang,
                         const std::optional<Asker>& asker);
bool turf_odds(CountWorld& counts, std::int32_t x, std::int32_t y, bool has_gang, std::uint32_t gang_slot,
               std::uint32_t own_strength);

}  // namespace sim::combat::fight_counts
