// Image readers: byte 0 picks the reader, the rest is the file; the tile
// readers take the tile side from two bytes in front of it. Every reader
// must fail cleanly or succeed, and what it gives must lie inside the file.
#include <cstddef>
#include <cstdint>

#include "formats/bmp.hpp"
#include "formats/pal.hpp"
#include "formats/tyl.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  switch (in.u8() % 5) {
    case 0: (void)formats::pal::Palette::parse_jasc(in.rest()); break;
    case 1: (void)formats::bmp::parse(in.rest()); break;
    case 2: {
      const std::size_t side = in.u16();
      fuzz::Span b = in.rest();
      if (auto t = formats::tyl::parse_raw(b, side)) fuzz::check(t->size() * side * side == b.size());
      break;
    }
    case 3: {
      const std::size_t side = in.u16();
      fuzz::Span b = in.rest();
      if (auto t = formats::tyl::parse_counted(b, side)) fuzz::check(4 + t->size() * side * side <= b.size());
      break;
    }
    case 4: {
      fuzz::Span b = in.rest();
      fuzz::check(formats::tyl::parse_locations(b).size() == b.size() / 1028);
      break;
    }
  }
  return 0;
}
