// The test that a file is the game's executable. Byte 0 picks the file's
// size (each side of both size limits, or the input's own; the costly upper
// limit itself only for 0xFF), the rest is its start; the file is padded
// with zeros. Outside the limits it never passes,
// and finding the executable in a folder agrees with the test.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "formats/game_dir.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t sel = in.u8();
  fuzz::Span head = in.rest();
  constexpr std::uintmax_t sizes[] = {1'000'000, 1'000'000, 1'000'000, 1'000'000, 999'999, 16'000'001};
  const std::uintmax_t file_size = sel == 0xFF ? 16'000'000 : sel % 8 < 6 ? sizes[sel % 8] : head.size();

  static const auto dir = fuzz::scratch() / "exe";
  std::filesystem::create_directories(dir);
  const auto path = dir / "game.exe";
  fuzz::write_file(path, head.first(std::min<std::size_t>(head.size(), file_size)));
  std::filesystem::resize_file(path, file_size);

  const bool ok = formats::is_game_executable(path);
  if (file_size < 1'000'000 || file_size > 16'000'000) fuzz::check(!ok);
  if (fuzz::hash(head) % 8 == 0) {
    auto found = formats::find_game_executable(dir);
    fuzz::check(ok ? found == path : !found);
    fuzz::check(formats::GameDir::from_executable(path).has_value() == ok);
  }
  return 0;
}
