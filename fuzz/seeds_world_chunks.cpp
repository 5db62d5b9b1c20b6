// Seeds of fuzz_world_chunks: every chunk of synthetic saved games of
// several gang counts and both layouts, under the reader and layout bytes
// that the target gives it.
#include <optional>
#include <string>

#include "formats/save/save.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

namespace {

// The target's reader number for a chunk id.
std::optional<std::uint8_t> reader_of(std::uint8_t id) {
  switch (id) {
    case 4: return 0;
    case 18: return 1;
    case 2: return 2;
    case 1: return 3;
    case 0: return 4;
    case 11: return 5;
    case 16: return 6;
    case 23: return 7;
    // Both ids share reader 8, the one for which main puts the city's width and height before the
    // chunk's bytes.
    case 3: case 13: return 8;
    case 19: return 9;
    case 20: return 10;
    case 21: return 11;
    case 5: return 12;
    case 6: return 13;
    case 7: case 8: case 0x40: case 0x41: case 0x42: case 0x43: return 14;
    case 9: return 15;
    case 10: return 16;
    case 14: return 17;
    case 15: return 18;
    case 22: return 19;
    case 24: return 20;
    case 25: return 21;
    // An id without a reader makes main skip the chunk, so it yields no seed.
    default: return std::nullopt;
  }
}

// Appends the low 16 bits of v, low byte first; higher bits are dropped.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    // Seed names carry the gang count and layout but not the city size, so each pair of those two
    // appears once here; a repeated pair would give the same names again.
    const synth::SaveSpec specs[] = {
        {4, 1, 1, true, 1}, {2, 1, 1, true, 2}, {8, 2, 1, true, 3}, {4, 2, 2, false, 4}, {6, 1, 1, false, 5},
    };
    for (const auto& s : specs) {
      TRY(auto file, synth::save_bytes(s));
      TRY(auto loaded, formats::save::parse_fan(file));
      const auto& save = loaded.first;
      const bool wide = loaded.second && formats::save::FanFormat::find(*loaded.second);
      // The low three bits hold the gang count less 2 (2 to 8 become 0 to 6), 8 marks a save whose
      // second part has a format that find recognises, and 16 marks the scenario layout. Six gangs
      // in a scenario give 4 | 16 = 20, or 28 when wide.
      const auto layout = static_cast<std::uint8_t>((s.gangs - 2) | (wide ? 8 : 0) | (s.save_layout ? 0 : 16));
      std::string prefix = "g" + std::to_string(s.gangs) + (s.save_layout ? "_save_" : "_scenario_");
      for (const auto& c : save.raw) {
        auto reader = reader_of(c.id);
        if (!reader) continue;
        std::vector<std::uint8_t> seed{*reader, layout};
        // The sizes go between the two leading bytes and the chunk, four bytes in all, and only
        // for this reader.
        if (*reader == 8) {
          put16(seed, save.game.city.width);
          put16(seed, save.game.city.height);
        }
        seed.insert(seed.end(), c.bytes.begin(), c.bytes.end());
        w.put(prefix + std::to_string(c.id), seed);
      }
    }
    return {};
  });
}
