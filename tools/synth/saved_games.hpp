#pragma once
// Saved games added to a synthetic installation: "Saved Games/Week 25.011"
// and "Saved Games/Records.011" (with the additions' records). Kept out of
// the default build, whose saves folder the menu's pictures show empty; the
// default build has the base scene of new cities, the tutorials
// "Tutorials/Tutorial0.tut" and "Tutorial1.tut" and the scenarios
// "Scenarios/Scenario0.tut", "Scenario1.tut" and "Versus0.tut" of the
// scenario lists (install.hpp).
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/save.hpp"
#include "synth/save.hpp"

namespace synth {

// The base scene of new cities: the synthetic save of BASE_SCENE with what
// a new city takes from it (prototypes of person kinds 0x1A, 0x1B, 0x1D and
// 0x24, the train as an engine with four carriages, civic positions on the
// city or absent, and business records up to HQ_BUSINESS, whose record lets
// a gang's boss earn on its headquarters).
inline constexpr SaveSpec BASE_SCENE{4, 8, 6, false, 7, false, true};
// The business type of a new city's headquarters tiles.
inline constexpr std::size_t HQ_BUSINESS = 170;
formats::Result<formats::save::Save> base_scene();

// Records of tags 0x20 to 0x24 with a record of an unknown tag among them.
std::vector<std::uint8_t> addition_records();

std::expected<void, std::string> add_saved_games(const std::filesystem::path& root);

}  // namespace synth
