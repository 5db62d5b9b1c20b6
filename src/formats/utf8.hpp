#pragma once
// Text decoding of stored bytes.
#include <cstdint>
#include <span>
#include <string>

namespace formats::utf8 {

// UTF-8 with every invalid sequence replaced by U+FFFD (each maximal
// invalid prefix of a sequence becomes one replacement character).
std::string decode_lossy(std::span<const std::uint8_t> bytes);

// Latin-1: every byte is the code point of the same value.
std::string from_latin1(std::span<const std::uint8_t> bytes);

}  // namespace formats::utf8
