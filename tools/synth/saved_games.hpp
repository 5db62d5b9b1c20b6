#pragma once
// Saved games added to a synthetic installation: "Saved Games/Week 25.011",
// "Saved Games/Records.011" (with the additions' records), the base scene
// "Scenarios/Scene1.dat" with the street-name pools "Data/Street.ver" and
// "Data/Street.hor", the scenario "Scenarios/Scenario0.tut" of the
// scenario list and the tutorial "Tutorials/Tutorial0.tut". Kept out of the
// default build, whose saves folder the menu's pictures show empty.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

// Records of tags 0x20 to 0x24 with a record of an unknown tag among them.
std::vector<std::uint8_t> addition_records();

std::expected<void, std::string> add_saved_games(const std::filesystem::path& root);

}  // namespace synth
