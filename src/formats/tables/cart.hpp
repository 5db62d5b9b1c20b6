#pragma once
// The close-combat attack table read into the saved city record's form.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/city.hpp"

namespace formats::tables::cart {

// At most 64 attacks of at most 64 results per list; the file's second and
// third lists swap places.
Result<std::vector<save::city::CartAttack>> parse(std::span<const std::uint8_t> bytes);

}  // namespace formats::tables::cart
