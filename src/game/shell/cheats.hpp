#pragma once
// Two cheats that give gangs money while a game runs: a chord of four keys
// held down, and a phrase typed.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sim::world {
struct World;
}

namespace game::shell::cheats {

// The chord has fired and its trigger key has not been released since.
inline std::atomic<bool> CHORD_LATCH{false};
// How many characters of the phrase have been typed in a row.
inline std::atomic<std::size_t> TESSEL_AT{0};

// The chord's keys by scan code; the first is the trigger.
inline constexpr std::array<std::uint32_t, 4> CHORD = {0x2C, 0x16, 0x31, 0x22};
inline constexpr std::string_view PHRASE = "WE ADORE MAPS";

// The gangs whose money the cheats change.
class Gangs {
 public:
  virtual ~Gangs() = default;
  virtual std::uint32_t count() const = 0;
  virtual std::uint32_t& money(std::uint32_t slot) = 0;
};

// The gangs of a world: each slot's gang record.
class WorldGangs final : public Gangs {
 public:
  explicit WorldGangs(sim::world::World& world) : world_(world) {}
  std::uint32_t count() const override;
  std::uint32_t& money(std::uint32_t slot) override;

 private:
  sim::world::World& world_;
};

// Whether the key of a scan code is down now.
bool scan_held(std::uint32_t scan);
// The chord's keys, in chord order.
std::array<bool, 4> key_chord_keys();
// With the chord held and not latched: 1000 more for the player's gang,
// 1100 more for every other; true when it gave money now.
bool key_chord(Gangs& gangs, std::uint32_t player, std::array<bool, 4> keys);
bool key_chord(sim::world::World& world, std::uint32_t player, std::array<bool, 4> keys);
// The phrase's last character sets the gang's money to 50000; true when
// this character completed the phrase.
bool tessel(Gangs& gangs, std::uint32_t slot, char32_t typed);
bool tessel(sim::world::World& world, std::uint32_t slot, char32_t typed);

}  // namespace game::shell::cheats
