#pragma once
// Help and tooltip files: an index of (offset, length) pairs into a data file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/error.hpp"

namespace formats::help {

struct Entry {
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
  bool operator==(const Entry&) const = default;
};

// A u16 N, then N + 1 entries.
Result<std::vector<Entry>> parse_index(std::span<const std::uint8_t> bytes);
// Entry i's bytes as Latin-1 with '~' as a line feed; nothing when out of
// range, empty or past the end of the data.
std::optional<std::string> text(std::span<const Entry> entries, std::span<const std::uint8_t> data,
                                std::size_t i);

}  // namespace formats::help
