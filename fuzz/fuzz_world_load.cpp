// Saved games into worlds. The input is an unpacked chunk container, packed
// here before reading so that a mutation lands in a record and not in the
// packing. A file that reads must become a world or a clear refusal, and a
// world must pass the after-load passes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "support.hpp"
#include "sim/lifecycle/load.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto packed = formats::pack_write::pack(fuzz::Span(data, size));
  if (!packed) return 0;  // fewer than two distinct bytes
  auto save = formats::save::parse(*packed);
  if (!save) return 0;
  auto world = sim::lifecycle::from_save(std::move(*save), formats::tables::Tables{});
  if (!world) {
    fuzz::check(world.error().display().find("world: ") != std::string::npos);
    return 0;
  }
  auto after = sim::lifecycle::after_game_load(std::move(*world));
  fuzz::check(after.gang_slots.size() >= 2 && after.gang_slots.size() <= 8);
  return 0;
}
