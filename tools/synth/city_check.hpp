#pragma once
// The checks a playable city passes: it loads as a world whose every
// reference resolves, the weekly reference repair finds nothing to repair,
// and writing it back is a fixpoint.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "formats/chunks.hpp"

namespace synth {

struct CityCheck {
  std::size_t objects = 0;     // in the loaded world
  std::size_t references = 0;  // resolved link targets
  std::size_t gang_slots = 0;
};

// The failure names the check: "load: ...", "references: ...", "repair:
// ...", "save-out: ...".
std::expected<CityCheck, std::string> check_city(std::span<const std::uint8_t> file);

// What `written` changes of `original` (both container chunk lists) beyond
// the save-out's normalisations: every chunk's word written as 0, the city
// (chunk 2, or 0x82) and the police (chunk 10) keeping their length, and
// with `widened` the gangs' chunks growing. Empty when nothing else differs.
std::vector<std::string> chunk_differences(const std::vector<formats::chunks::Chunk>& original,
                                           const std::vector<formats::chunks::Chunk>& written, bool widened);

}  // namespace synth
