// The system fonts the menu's text is drawn with, read by FreeType from a
// font file's bytes. Byte 0 is the size in points (1 to 64), byte 1 the
// length of a text in the file's single bytes that follows; the rest is the
// font file. A font that opens has a cell that holds its ascent; its text
// measures no wider than the mask it renders into, whose every byte is ink
// or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdifont.hpp"
#include "support.hpp"

namespace {

using fuzz::check;
namespace gf = platform::gdifont;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::int32_t points = 1 + in.u8() % 64;
  const fuzz::Span text_bytes = in.take(in.u8());
  const fuzz::Span file = in.rest();
  auto font = gf::GdiFont::from_bytes(file, "fuzz.ttf", points * 10);
  if (!font) {
    check(!font.error().empty());
    return 0;
  }
  check(font->height >= font->ascent);
  std::string text = "Tolvane 0123 \xc3\xa9";
  for (std::uint8_t b : text_bytes) text += static_cast<char>(b);
  const std::int32_t w = font->width(text);
  const gf::Rendered r = font->render(text);
  check(r.width >= 1 && r.height >= 1);
  check(r.mask.size() == static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
  check(w < 0 || r.width >= w);
  for (std::uint8_t m : r.mask) check(m <= 1);
  return 0;
}
