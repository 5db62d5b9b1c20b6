/*
 * Builds a 32-bit PE image as a plain byte vector and patches data into it by virtual address. The
 * section list given to make both fills the header table and stays in the image, where offset_of
 * searches it to turn addresses into file offsets. Writes go through put, which changes nothing
 * when that lookup fails.
 */
#include "synth/pe.hpp"

#include <cstring>

#include "base/bytes.hpp"

namespace synth {

PeImage PeImage::make(std::size_t file_size, std::vector<Section> sections, std::uint32_t image_base) {
  PeImage img;
  img.image_base = image_base;
  img.sections = std::move(sections);
  const std::size_t e = PE_OFFSET;
  const std::size_t opt_size = 0xE0;
  // Six sections give 128 + 24 + 224 + 240 = 616 bytes, the least the buffer may hold.
  const std::size_t headers_end = e + 24 + opt_size + 40 * img.sections.size();
  img.bytes.assign(file_size > headers_end ? file_size : headers_end, 0);
  auto& b = img.bytes;
  b[0] = 'M';
  b[1] = 'Z';
  base::store_u32(b, 0x3C, static_cast<std::uint32_t>(e));
  b[e] = 'P';
  b[e + 1] = 'E';
  base::store_u16(b, e + 4, 0x014C);
  base::store_u16(b, e + 6, static_cast<std::uint32_t>(img.sections.size()));
  base::store_u16(b, e + 20, opt_size);
  base::store_u16(b, e + 22, 0x0102);
  base::store_u16(b, e + 24, 0x010B);
  base::store_u32(b, e + 52, image_base);
  std::size_t h = e + 24 + opt_size;
  for (const Section& s : img.sections) {
    // Names are cut at 8 bytes; shorter ones keep the buffer's zero padding.
    std::memcpy(&b[h], s.name.data(), s.name.size() < 8 ? s.name.size() : 8);
    base::store_u32(b, h + 8, s.raw_size);
    base::store_u32(b, h + 12, s.rva);
    base::store_u32(b, h + 16, s.raw_size);
    base::store_u32(b, h + 20, s.raw_offset);
    h += 40;
  }
  return img;
}

PeImage PeImage::standard() {
  return make(1'200'000, {{".text", 0x1000, 0x1000, 0x1000},
                          {".rdata", 0x39A000, 0x24000, 0x2000},
                          {".menu", 0x235000, 0x1000, 0x26000},
                          {".data", 0x3C0000, 0x1000, 0x27000},
                          // The texts of the running game past the two above.
                          {".rdata2", 0x3BE000, 0x2000, 0x28000},
                          {".data2", 0x3C1000, 0x1000, 0x2A000}});
}

std::int64_t PeImage::offset_of(std::uint32_t va, std::size_t len) const {
  for (const Section& s : sections) {
    std::uint64_t start = static_cast<std::uint64_t>(image_base) + s.rva;
    // The whole run must fit in one section, even where the next is adjacent. In the standard
    // layout 0x79A010 lies 0x10 into .rdata, giving offset 0x2010.
    if (va < start || va - start + len > s.raw_size) continue;
    std::uint64_t off = s.raw_offset + (va - start);
    if (off + len > bytes.size()) return -1;
    return static_cast<std::int64_t>(off);
  }
  return -1;
}

bool PeImage::put(std::uint32_t va, std::span<const std::uint8_t> data) {
  std::int64_t off = offset_of(va, data.size());
  if (off < 0) return false;
  // An empty run can map to the very end of the buffer, where indexing would be invalid.
  if (!data.empty()) std::memcpy(&bytes[static_cast<std::size_t>(off)], data.data(), data.size());
  return true;
}

bool PeImage::put_text(std::uint32_t va, std::string_view text) {
  std::vector<std::uint8_t> z(text.begin(), text.end());
  // The terminator counts towards the mapped length.
  z.push_back(0);
  return put(va, z);
}

}  // namespace synth
