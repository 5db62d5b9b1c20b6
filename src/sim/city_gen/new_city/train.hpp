#pragma once
// The new city's train while the city is generated: the engine and its four
// carriages in the train step's own state (sim::vehicles::train), their
// drawn variants, and the saved records made from them.
#include <array>
#include <cstdint>
#include <span>

#include "formats/save/objects/vehicle.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/train/train.hpp"

namespace sim::city_gen::new_city::train {

struct NewTrain {
  std::uint32_t engine_variant = 0;  // 8 * (draw mod 16)
  // The train step's state; stop_a and stop_b are the front's and the entry
  // mark's fine positions, station_row the railway's block row, carriages
  // the entry offset.
  vehicles::train::Engine engine;
  std::array<std::uint32_t, 4> carriage_variants{};
  std::array<vehicles::train::Carriage, 4> carriages{};
  bool reentered = false;
  bool operator==(const NewTrain&) const = default;
};

// The saved engine record (its four carriages inside) and the carriages as
// records of their own.
struct TrainRecords {
  formats::save::objects::vehicle::Train engine;
  std::array<formats::save::objects::vehicle::TrainCarriage, 4> carriages;
};

// The variant byte as the saved records keep it: bit 0 from bit 7, bits 1
// to 4 from bits 3 to 6, bit 5 from bit 2, bit 6 from bit 1, bit 7 from bit 0.
std::uint8_t variant_byte(std::uint32_t variant);

// A new train; present = 1 puts it on the railway of block row `row`. Its
// vehicles take five game ids from `counter`.
NewTrain ctor(core::rng::GameRng& rng, std::int32_t present, std::int32_t row, std::uint32_t counter);
// Puts the train at its entry edge again with new ids from `counter`.
void reenter(NewTrain& t, core::rng::GameRng& rng, std::uint32_t counter);
// Moves the train to block row `row` and redraws its front: the draw & 31.
std::uint32_t set_row(NewTrain& t, core::rng::GameRng& rng, std::int32_t row);
// The saved records; `column` is the railway's block column, `table` the
// vehicle byte table (bytes 59 and 70 are read, 0 when missing). No draws.
TrainRecords records(const NewTrain& t, std::uint16_t column, std::span<const std::uint8_t> table);

}  // namespace sim::city_gen::new_city::train
