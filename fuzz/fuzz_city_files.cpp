// The city's data files: names, vehicle scripts, locations, damage and the
// heads file. Byte 0 picks the reader, the rest is the file; every reader
// must fail cleanly or succeed.
#include <cstddef>
#include <cstdint>

#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/vehscript.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t reader = in.u8() % 5;
  fuzz::Span b = in.rest();
  switch (reader) {
    case 0: (void)formats::names::parse(b); break;
    case 1: (void)formats::vehscript::parse(b); break;
    case 2: (void)formats::locations::parse_locations(b); break;
    case 3: (void)formats::locations::parse_damage(b); break;
    case 4: (void)formats::heads::parse(b); break;
  }
  return 0;
}
