#pragma once
// UTF-8 sequences: well-formedness, decoding one step at a time, encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base::utf8 {

inline constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// One step over the text at a byte position.
struct Step {
  std::uint32_t cp;  // the code point, REPLACEMENT when the sequence is ill-formed
  std::size_t len;   // bytes taken, at least 1
  bool valid;
};

// The well-formed sequence at s[at] (at < s.size()), or else its maximal
// ill-formed prefix, which becomes one replacement character.
Step next(std::string_view s, std::size_t at);

// Every sequence well-formed: no overlong forms, surrogates or code points
// above U+10FFFF.
bool valid(std::string_view s);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append(std::string& out, std::uint32_t cp);

}  // namespace base::utf8
