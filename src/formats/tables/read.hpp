#pragma once
// Loading one data table by name, and the narrowing reads of table fields.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/xtx.hpp"

namespace formats::tables {

// formats::xtx::load, then a letter-case-blind search for the name and for
// its ".xtx" twin. When neither exists, the error names both.
Result<std::vector<std::uint8_t>> load(const GameDir& dir, std::string_view name);

// The next number's low 8 bits / low 16 bits, with no range test.
Result<std::uint8_t> u8_(xtx::TextReader& r);
Result<std::int16_t> i16_(xtx::TextReader& r);

}  // namespace formats::tables
