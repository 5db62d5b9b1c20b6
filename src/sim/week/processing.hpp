#pragma once
// The weekly processing steps: the police and FBI processing, each human
// gang's turn, each computer gang's turn step and, last, the goods ledgers.
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/save/objects/gang.hpp"
#include "sim/week/access.hpp"
#include "sim/world/week_options.hpp"
#include "sim/week/run.hpp"

namespace sim::week {

// Step `step`; false only when the hook stopped a computer gang's turn.
bool week_processing_step(Run& run, const world::WeekOptions& options, std::uint32_t step);

// The computer gang turn of a slot; false only when the hook said so.
bool ai_turn_step(Run& run, const world::WeekOptions& options, std::uint32_t slot);

// The computer turn's hostility memory on its own: the remembered values
// raise the gang's hostility and the memory ages a week.
void hostility_memory(formats::save::objects::person::Gang& gang);

// The labels of a computer gang's eleven turn phases, with their tags.
struct TurnPhase {
  std::string_view label;
  std::uint32_t tag;
};
std::span<const TurnPhase> ai_turn_phases();

}  // namespace sim::week
