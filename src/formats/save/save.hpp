#pragma once
// A whole saved game: reading a packed file into one parsed value.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/error.hpp"
#include "formats/save/game.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/refs.hpp"

namespace formats::save {

struct Save {
  formats::save::game::GameState game;
  names_used::NamesUsed names_used;
  objects::chunks::Objects objects;
  refs::Refs refs;
  // Every chunk of the file in file order (Fan ids 0x80 and 0x82 as 0 and 2).
  std::vector<chunks::Chunk> raw;

  // The bytes of the first raw chunk with the id.
  Result<std::span<const std::uint8_t>> chunk(std::uint8_t id) const;
  // Gangs the objects hold: 2, plus chunk 8's, chunk 9's and the Fan gangs.
  std::size_t gang_count() const;

  TVN_FIELDS(Save, game, names_used, objects, refs, raw)
};

using ExtPayload = std::optional<std::vector<std::uint8_t>>;

// Reads a packed file; also gives the extension payload when there is one.
Result<std::pair<Save, ExtPayload>> parse_fan(std::span<const std::uint8_t> file);
// The same from the unpacked container (the chunks and the extension block).
Result<std::pair<Save, ExtPayload>> parse_unpacked(std::span<const std::uint8_t> raw);
Result<Save> parse(std::span<const std::uint8_t> file);

// The gang count of a set of object chunks.
std::size_t gang_count(const objects::chunks::Objects& o);

}  // namespace formats::save

namespace formats::save::objects {
template <>
struct Codec<formats::chunks::Chunk> {
  static void debug(const formats::chunks::Chunk& c, std::string& out) {
    out += base::cat("Chunk { id: ", static_cast<int>(c.id), ", word: ", c.word, ", len: ", c.bytes.size(), " }");
  }
};
}  // namespace formats::save::objects
