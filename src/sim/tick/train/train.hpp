#pragma once
// The train: the engine's state and its four carriages as the train step
// moves them, and the context the tick hands it.
#include <array>
#include <cstdint>
#include <functional>

#include "sim/rng.hpp"

namespace sim::tick::train {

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

// One step of the train; the engine's new frame.
std::uint8_t train_move(Engine& engine, std::array<Carriage, 4>& carriages, const Context& ctx, rng::GameRng& rng);

}  // namespace sim::tick::train
