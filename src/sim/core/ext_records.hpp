#pragma once
// The extension area of a saved game: records of a tag byte, a u32
// little-endian length and the payload, one after the other.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace sim::core::ext_records {

// Walks the records in order and hands each payload of `tag`, with its
// offset, to `take` (which may refuse it with a message). Stops when fewer
// than 5 bytes remain or at a record that runs past the end; a record of
// `tag` that does so is refused, naming `name` and its offset.
template <class Take>
std::expected<void, std::string> scan(std::span<const std::uint8_t> area, std::uint8_t tag, std::string_view name,
                                      Take&& take) {
  const std::uint64_t size = area.size();
  for (std::uint64_t t = 0; t + 5 <= size;) {
    const std::uint64_t n = std::uint64_t{area[t + 1]} | std::uint64_t{area[t + 2]} << 8 |
                            std::uint64_t{area[t + 3]} << 16 | std::uint64_t{area[t + 4]} << 24;
    const std::uint64_t end = t + 5 + n;
    if (end > size) {
      if (area[t] != tag) return {};
      return std::unexpected(base::cat(name, " record at byte ", t, ": ", n, " bytes, only ", size - t - 5, " left"));
    }
    if (area[t] == tag) {
      std::expected<void, std::string> r =
          take(area.subspan(static_cast<std::size_t>(t + 5), static_cast<std::size_t>(n)), t);
      if (!r) return r;
    }
    t = end;
  }
  return {};
}

// The record: tag, length and payload.
inline std::vector<std::uint8_t> record(std::uint8_t tag, std::span<const std::uint8_t> payload) {
  const auto n = static_cast<std::uint32_t>(payload.size());
  std::vector<std::uint8_t> out(5 + payload.size());
  out[0] = tag;
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(payload.begin(), payload.end(), out.begin() + 5);
  return out;
}

}  // namespace sim::core::ext_records
