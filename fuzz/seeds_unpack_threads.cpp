// Seeds of fuzz_unpack_threads, all made here (several megabytes each, too
// large to keep): the program's own save of a new 80 x 64 city, a synthetic
// save of that size, the synthetic saved games' containers repeated past a
// few megabytes and packed, and the new city's save with bytes changed in
// its middle, where the decoders from both ends meet.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/pack.hpp"
#include "formats/pack_write.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "seeds.hpp"
#include "synth/install.hpp"
#include "synth/save.hpp"

namespace fs = std::filesystem;

namespace {

// A new city of 80 x 64 blocks and 8 gangs, saved as the program saves it.
formats::Result<std::vector<std::uint8_t>> new_city_save() {
  ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
  ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
  std::error_code ec;
  const fs::path root = fs::temp_directory_path() / ("tolvane-seeds-city-" + std::to_string(::getpid()));
  fs::remove_all(root, ec);
  auto built = synth::build(root);
  if (!built) return formats::invalid(built.error());
  const formats::GameDir dir = formats::GameDir::from_root(root);
  auto s = game::session::Session::new_city_with_clock(dir, game::shell::setup::Setup{},
                                                       game::shell::setup::Leader::defaults(), 7, {}, 80, 64, 8,
                                                       std::nullopt);
  fs::remove_all(root, ec);
  if (!s) return formats::invalid(s.error());
  auto bytes = game::session::save_out::file_bytes(*s);
  if (!bytes) return formats::invalid(bytes.error());
  return std::move(*bytes);
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    TRY(auto city, new_city_save());
    w.put("new_city_80x64", city);
    std::vector<std::uint8_t> changed = city;
    for (std::size_t k = 0; k < 64; ++k) changed[changed.size() / 2 + k * 131] ^= static_cast<std::uint8_t>(0x5A + k);
    w.put("new_city_80x64_changed", changed);

    TRY(auto large, synth::save_bytes(synth::SaveSpec{4, 80, 64, true, 3, false}));
    w.put("synthetic_80x64", large);

    // Smaller saves one after the other, past 6 MB unpacked.
    std::vector<std::uint8_t> many;
    for (std::uint32_t g = 2; many.size() < (std::size_t{6} << 20); g = g % 8 + 1) {
      TRY(auto file, synth::save_bytes(synth::SaveSpec{std::max<std::uint32_t>(g, 2), 20, 16, g % 2 == 0, g}));
      TRY(auto raw, formats::pack::unpack(file));
      many.insert(many.end(), raw.begin(), raw.end());
    }
    TRY(auto packed, formats::pack_write::pack(many));
    w.put("synthetic_saves_6mb", packed);
    return {};
  });
}
