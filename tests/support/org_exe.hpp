#pragma once
// The synthetic executable with the organiser's records, and variants of
// it built with the PE builder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_buf.hpp"
#include "synth/org_records.hpp"
#include "synth/pe.hpp"

namespace test_support {

inline synth::PeImage org_exe() {
  synth::PeImage img = synth::PeImage::standard();
  synth::org_records::write(img);
  return img;
}

// The image with the section that holds `va` split at va + 10: no 20-byte
// window at `va` maps any more, nor any starting up to 9 bytes before it.
inline synth::PeImage with_hole(const synth::PeImage& img, std::uint32_t va) {
  std::vector<synth::Section> secs;
  for (const synth::Section& s : img.sections) {
    const std::uint32_t start = img.image_base + s.rva;
    if (va >= start && va - start < s.raw_size) {
      const std::uint32_t cut = va + 10 - start;
      secs.push_back({s.name, s.rva, cut, s.raw_offset});
      secs.push_back({s.name + "b", s.rva + cut, s.raw_size - cut, s.raw_offset + cut});
    } else {
      secs.push_back(s);
    }
  }
  synth::PeImage out = synth::PeImage::make(img.bytes.size(), secs, img.image_base);
  std::copy(img.bytes.begin() + 0x1000, img.bytes.end(), out.bytes.begin() + 0x1000);
  return out;
}

inline std::shared_ptr<const base::ByteBuf> shared(const synth::PeImage& img) {
  return std::make_shared<const base::ByteBuf>(base::to_byte_buf(img.bytes));
}

}  // namespace test_support
