// The descrambling key and the loading of a table or its twin. The input is
// a flag byte, the key word and the tail masks (a line each), then the
// file. Flags: bits 0-1 which of the plain and the scrambled file exist,
// bit 2 the name asked for (".txt" or ".xtx"), bit 3 the files' names in
// capitals, bit 4 no key set. A twin loads descrambled with the key, the
// descrambler is its own inverse, and the tokenizer reads what loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/game_dir.hpp"
#include "formats/xtx.hpp"
#include "support.hpp"

namespace xtx = formats::xtx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const std::string word(in.line(64)), tail(in.line(64));
  fuzz::Span file = in.rest();

  auto key = xtx::parse_key(word, tail);
  if (key) fuzz::check(xtx::decrypt(xtx::decrypt(file, *key), *key) == std::vector(file.begin(), file.end()));

  static const auto dir = fuzz::scratch() / "xtx";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const bool plain = (flags & 3) == 1 || (flags & 3) == 2, twin = (flags & 3) == 0 || (flags & 3) == 2;
  const std::string stem = flags & 8 ? "TABLE" : "table";
  if (plain) fuzz::write_file(dir / (stem + (flags & 8 ? ".TXT" : ".txt")), file);
  if (twin) fuzz::write_file(dir / (stem + (flags & 8 ? ".XTX" : ".xtx")), file);
  if (flags & 16 || word.find('\0') != std::string::npos || tail.find('\0') != std::string::npos) {
    ::unsetenv("TOLVANE_XTX_KEY");
    ::unsetenv("TOLVANE_XTX_TAIL");
  } else {
    ::setenv("TOLVANE_XTX_KEY", word.c_str(), 1);
    ::setenv("TOLVANE_XTX_TAIL", tail.c_str(), 1);
  }

  const bool asks_twin = flags & 4;
  auto loaded = xtx::load(formats::GameDir::from_root(dir), asks_twin ? "table.xtx" : "table.txt");
  const bool reads_twin = asks_twin ? twin : !plain && twin;
  if (!plain && !twin) fuzz::check(!loaded);
  if (!loaded) return 0;
  if (reads_twin) {
    auto setting = xtx::key_setting();
    fuzz::check(setting.has_value() && *loaded == xtx::decrypt(file, *setting));
  } else {
    fuzz::check(*loaded == std::vector(file.begin(), file.end()));
  }

  xtx::TextReader r(*loaded);
  for (std::size_t i = 0; i <= loaded->size(); ++i) {
    const std::size_t before = r.pos;
    bool ok = i % 2 ? r.string().has_value() : r.int_().has_value();
    fuzz::check(r.pos <= loaded->size());
    if (!ok && r.pos == before) break;
  }
  return 0;
}
