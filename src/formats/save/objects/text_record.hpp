#pragma once
// Texts kept about a place for later newspaper phrases.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::chunks {

// Raw bytes with a one-byte length; never decoded when stored.
struct Str8 {
  std::vector<std::uint8_t> bytes;  // at most 255

  // The stored form of a text made by the program: characters cut to their
  // low 8 bits, a closing zero byte, kept within the one-byte length.
  static Str8 from_text(std::u32string_view text);
  // The text up to the first zero byte, each byte one Latin-1 character.
  std::string text() const;
  bool operator==(const Str8&) const = default;
};

}  // namespace formats::save::objects::chunks

namespace formats::save::objects {
template <>
struct Codec<chunks::Str8> {
  static Result<void> read(Cur& c, chunks::Str8& s);
  static void write(const chunks::Str8& s, Out& out);
  static void debug(const chunks::Str8& s, std::string& out);
};
}  // namespace formats::save::objects

namespace formats::save::objects::chunks {

struct TextRecord {
  Fixed<Str8, 6> place_texts;  // place name, then five business texts
  std::uint32_t place_key = 0;   // x << 16 | y
  TVN_FIELDS(TextRecord, place_texts, place_key)

  static std::uint32_t key(std::uint16_t x, std::uint16_t y) { return static_cast<std::uint32_t>(x) << 16 | y; }
};

}  // namespace formats::save::objects::chunks
