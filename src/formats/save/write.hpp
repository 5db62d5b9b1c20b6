#pragma once
// Writing a whole saved game: the container, the extension block and packing.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/error.hpp"
#include "formats/save/save.hpp"

namespace formats::save::write {

// The u32 count, then each chunk's id, word, u32 length and bytes.
std::vector<std::uint8_t> container(const std::vector<chunks::Chunk>& list);
// container, then, when a payload is given, the extension block.
std::vector<std::uint8_t> container_fan(const std::vector<chunks::Chunk>& list, const ExtPayload& payload);

Result<std::vector<std::uint8_t>> write_packed(const std::vector<chunks::Chunk>& list);
Result<std::vector<std::uint8_t>> write_packed_fan(const std::vector<chunks::Chunk>& list, const ExtPayload& payload);

// The rules a save must keep for the written file to read back; the first
// broken one is named in the error.
Result<void> check(const Save& s);

// The payload without the records a reader takes for the layout descriptor;
// none when it held nothing else.
ExtPayload without_descriptors(const ExtPayload& payload);

// The packed file of a save. In the Fan layout the payload is a fresh layout
// descriptor followed by the caller's payload (less any old descriptor).
Result<std::vector<std::uint8_t>> save_file(const Save& s, const ExtPayload& payload);
Result<std::vector<std::uint8_t>> save_file_owned(Save s, const ExtPayload& payload);
// save_file before packing: the container with its extension block.
Result<std::vector<std::uint8_t>> save_container(const Save& s, const ExtPayload& payload);

}  // namespace formats::save::write
