#pragma once
// The train: the engine's state and its four carriages as the train step
// moves them, and the context the tick hands it.
#include <array>
#include <cstdint>
#include <functional>

#include "formats/save/objects/vehicle.hpp"
#include "sim/core/rng.hpp"

namespace sim::vehicles::train {

struct Engine {
  std::uint32_t flags = 0;  // bit 0 spark shown, bit 7 skip the next spark step
  std::uint32_t game_id = 0;
  std::int32_t stop_a = 0;
  std::int32_t stop_b = 0;
  std::int32_t station_row = 0;
  std::uint32_t direction = 0;     // 1 moving down
  std::uint32_t stopped_once = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t sx = 0;
  std::uint8_t sy = 0;
  std::int16_t countdown = 0;
  std::int16_t speed = 0;
  std::uint8_t anim = 0;
  std::uint8_t frame = 0;
  std::uint8_t opposite = 0;
  std::uint8_t f48 = 0;
  std::uint8_t state = 0;  // 0 stopped, 1 accelerating, 2 cruising, 3 braking, 4 creeping
  std::uint8_t accelerate_timer = 0;
  std::uint8_t brake_timer = 0;
  std::uint8_t carriages = 0;
  bool operator==(const Engine&) const = default;
};

struct Carriage {
  std::uint32_t flags = 0;
  std::uint32_t game_id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t sx = 0;
  std::uint8_t sy = 0;
  std::uint8_t anim = 0;
  std::uint8_t frame = 0;
  std::uint8_t f48 = 0;
  bool operator==(const Carriage&) const = default;
};

struct Context {
  std::uint32_t* next_game_id = nullptr;
  std::function<bool(std::int16_t x, std::int16_t y)> on_map;
  std::function<std::uint8_t(std::uint8_t anim)> engine_frames;
  std::function<std::uint8_t(std::uint8_t anim)> carriage_frames;
  std::int32_t height = 0;  // blocks
  std::int32_t column = 0;  // the track's block column
  std::uint8_t engine_f48 = 0;
  std::uint8_t carriage_f48 = 0;
};

// The record's spark byte and the decoded flags: bits 0 and 7 change places.
constexpr std::uint32_t decode_spark(std::uint8_t b) {
  return static_cast<std::uint32_t>((b & 0x7E) | (b >> 7 & 1) | (b & 1) << 7);
}
constexpr std::uint8_t encode_spark(std::uint32_t f) {
  return static_cast<std::uint8_t>((f & 0x7E) | (f >> 7 & 1) | (f & 1) << 7);
}

// One step of the train: speed by state, the station stop, the move, the
// carriages behind the engine (each sparking while the train moves), and
// the re-entry once the whole train has left the map after its stop. The
// engine's new frame.
std::uint8_t train_move(Engine& engine, std::array<Carriage, 4>& carriages, const Context& ctx, core::rng::GameRng& rng);
// train_move, then the engine's spark step while it moves.
std::uint8_t train_tick(Engine& engine, std::array<Carriage, 4>& carriages, const Context& ctx, core::rng::GameRng& rng);
// Puts the train at its entry edge, moving down when `down` is 1: new game
// ids for the engine and the four carriages, 2 to 4 carriages, the stops
// of this crossing. Two draws.
void train_reenter(Engine& engine, std::array<Carriage, 4>& carriages, std::uint32_t down, const Context& ctx,
                   core::rng::GameRng& rng);

// A carriage as the new city stores it: a new vehicle record of sprite kind
// 6 with entity kind 10, its frames, spark flags and game id.
formats::save::objects::vehicle::TrainCarriage carriage_record(const Carriage& carriage, std::uint8_t f48);

}  // namespace sim::vehicles::train
