// Reads whole saved games; a file that reads is written and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto loaded = formats::save::parse_fan(std::span<const std::uint8_t>(data, size));
  if (!loaded) return 0;
  auto file = formats::save::write::save_file(loaded->first, loaded->second);
  if (file) (void)formats::save::parse_fan(*file);
  return 0;
}
