// The people's name file "Data/Names/Names.dat" as installed (packed): the
// input is the file, which the reader unpacks and parses or refuses.
#include <cstddef>
#include <cstdint>

#include "formats/names.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)formats::names::parse_file(fuzz::Span(data, size));
  return 0;
}
