// Seeds of fuzz_game_exe: the synthetic installation's executable without
// its trailing zeros (the readers need no padding), and the same image
// with nothing written into it.
#include <algorithm>

#include "seeds.hpp"
#include "synth/pe.hpp"

namespace {

std::vector<std::uint8_t> trimmed(std::span<const std::uint8_t> b) {
  auto end = std::find_if(b.rbegin(), b.rend(), [](std::uint8_t c) { return c != 0; }).base();
  return std::vector<std::uint8_t>(b.begin(), end);
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    const auto blank = synth::PeImage::standard();
    // The sections' extent: the last section's end.
    std::size_t end = 0;
    for (const auto& s : blank.sections) end = std::max<std::size_t>(end, s.raw_offset + s.raw_size);
    w.put("blank", std::vector<std::uint8_t>(blank.bytes.begin(), blank.bytes.begin() + static_cast<std::ptrdiff_t>(end)));
    return fuzz::seeds::each_installed_file(std::size_t{16} << 20, [&](const std::string& rel, const auto& file) {
      if (rel.ends_with(".exe")) w.put("installed", trimmed(file));
    });
  });
}
