#pragma once
// Text decoding of stored bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::utf8 {

// UTF-8 with every invalid sequence replaced by U+FFFD (each maximal
// invalid prefix of a sequence becomes one replacement character).
std::string decode_lossy(std::span<const std::uint8_t> bytes);

// Latin-1: every byte is the code point of the same value.
std::string from_latin1(std::span<const std::uint8_t> bytes);
// The other way: one byte per character of a UTF-8 text, its code below
// 256, else '?' (an ill-formed sequence is one character).
std::vector<std::uint8_t> to_latin1(std::string_view text);

}  // namespace formats::utf8
