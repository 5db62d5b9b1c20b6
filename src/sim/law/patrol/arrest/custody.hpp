#pragma once
// Custody: which of a keeper's crime events names a prisoner.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace sim::law::patrol::arrest {

// (state word, named) per event: the index of the named entry whose word
// has the lowest low five bits, the first among equals; none when no entry
// is named.
std::optional<std::size_t> lowest_state_named(std::span<const std::pair<std::uint32_t, bool>> entries);

}  // namespace sim::law::patrol::arrest
