// The saved-game list of the menu: the input becomes a saved game in a saves
// folder, listed, given its slot and row text, and described. Byte 0: bit 0
// the rest is the file as stored, else the unpacked chunk container that is
// packed here first; bits 4 to 7 the slot of its name (".01" to ".012"; 0 a
// name of no slot). A description is absent or the settings' lines, and the
// listing finds the file in its slot.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/pack_write.hpp"
#include "game/menu/saves.hpp"
#include "support.hpp"

namespace fs = std::filesystem;
namespace menu = game::menu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    auto p = fuzz::scratch() / "saves";
    fs::create_directories(p);
    return p;
  }();
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const fuzz::Span rest = in.rest();
  std::vector<std::uint8_t> packed;
  if (!(flags & 1)) {
    auto p = formats::pack_write::pack(rest);
    if (!p) return 0;  // fewer than two distinct bytes
    packed = std::move(*p);
  }
  const std::uint32_t slot = flags >> 4 & 15;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove(e.path(), ec);
  const fs::path file = folder / ("Fuzz.0" + std::to_string(slot));
  fuzz::write_file(file, flags & 1 ? rest : fuzz::Span(packed));

  const fs::path folders[] = {folder};
  const auto slots = menu::pick_slots(menu::scan_saves_in(folders));
  for (const auto& e : slots) {
    fuzz::check(e.path == file && e.slot == slot);
    (void)menu::save_line(e);
  }
  if (slot >= 1 && slot <= 12) fuzz::check(slots.size() == 1);

  auto d = menu::save_description(file);
  if (d && *d) fuzz::check(std::count((*d)->begin(), (*d)->end(), '\n') >= 2);
  return 0;
}
