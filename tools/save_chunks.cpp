// Lists the chunks of a saved game: one line per chunk with its number, its
// stored word, its length and a hash of its bytes, then the additions'
// records. Two saves are compared chunk by chunk by comparing their lists.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/game_dir.hpp"
#include "game/loop/headless.hpp"
#include "game/shell/options.hpp"

namespace {
constexpr std::string_view USAGE =
    "usage: save_chunks FILE [ID]\n"
    "Prints \"chunk ID WORD LENGTH HASH\" for every chunk of the saved game FILE and\n"
    "\"additions LENGTH HASH\" for its extension records (hashes: 64-bit FNV-1a, hexadecimal).\n"
    "With ID, writes the unpacked bytes of chunk ID (decimal) instead.";
}

int main(int argc, char** argv) {
  std::optional<std::uint8_t> only;
  if (argc == 3) only = game::shell::number<std::uint8_t>(argv[2]);
  if ((argc != 2 && !only) || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    const bool help = argc == 2;
    std::fprintf(help ? stdout : stderr, "%s\n", USAGE.data());
    return help ? 0 : 2;
  }
  auto bytes = formats::read_file(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "save_chunks: %s: %s\n", argv[1], bytes.error().display().c_str());
    return 1;
  }
  auto file = formats::chunks::load_packed_fan(*bytes);
  if (!file) {
    std::fprintf(stderr, "save_chunks: %s: %s\n", argv[1], file.error().display().c_str());
    return 1;
  }
  if (only) {
    for (const formats::chunks::Chunk& c : file->chunks)
      if (c.id == *only) {
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), stdout);
        return 0;
      }
    std::fprintf(stderr, "save_chunks: %s: no chunk %d\n", argv[1], int(*only));
    return 1;
  }
  for (const formats::chunks::Chunk& c : file->chunks)
    std::printf("%s\n", base::cat("chunk ", c.id, " ", c.word, " ", c.bytes.size(), " ",
                                  base::hex(game::loop::week_hash(c.bytes), 16))
                            .c_str());
  if (file->fan)
    std::printf("%s\n",
                base::cat("additions ", file->fan->size(), " ", base::hex(game::loop::week_hash(*file->fan), 16)).c_str());
  return 0;
}
