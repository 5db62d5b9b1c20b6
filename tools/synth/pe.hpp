#pragma once
// A 32-bit Windows image with a section table, built as plain bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

struct Section {
  std::string name;
  std::uint32_t rva = 0;         // relative to the image base
  std::uint32_t raw_size = 0;
  std::uint32_t raw_offset = 0;  // file offset of the section's bytes
};

struct PeImage {
  static constexpr std::uint32_t PE_OFFSET = 0x80;
  std::uint32_t image_base = 0x400000;
  std::vector<Section> sections;
  std::vector<std::uint8_t> bytes;  // the whole file, headers included

  // Headers for `sections`, the file zero-padded to `file_size`.
  static PeImage make(std::size_t file_size, std::vector<Section> sections,
                      std::uint32_t image_base = 0x400000);
  // The layout of the synthetic game executable: sections that cover every
  // text and code address the program reads.
  static PeImage standard();

  // File offset of `len` bytes at virtual address `va`, or -1.
  std::int64_t offset_of(std::uint32_t va, std::size_t len) const;
  // Writes bytes at a virtual address; false when it is not mapped.
  bool put(std::uint32_t va, std::span<const std::uint8_t> data);
  // The text followed by a zero byte.
  bool put_text(std::uint32_t va, std::string_view text);
};

}  // namespace synth
