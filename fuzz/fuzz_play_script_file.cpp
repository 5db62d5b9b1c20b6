// Opening a play script file. Byte 0 picks what the path is: a regular
// file holding the rest, the same file grown past the size bound, a FIFO, a
// link to a FIFO, a folder or nothing. A regular file reads as its text
// does, with its folder; anything else is refused with a message naming the
// path, and a FIFO without a writer is never opened (that would wait).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "game/loop/playscript/script.hpp"
#include "support.hpp"

namespace fs = std::filesystem;
namespace ps = game::loop::playscript;

namespace {

enum Kind : std::uint8_t { Regular, Grown, Fifo, LinkToFifo, Folder, Missing, KINDS };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const auto kind = static_cast<Kind>(in.u8() % KINDS);
  const fuzz::Span rest = in.rest();
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const fs::path dir = fuzz::scratch() / "script";
  const fs::path path = dir / "play.txt";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  switch (kind) {
    case Regular: fuzz::write_file(path, rest); break;
    case Grown:
      fuzz::write_file(path, rest);
      fs::resize_file(path, ps::MAX_SCRIPT + 1, ec);  // sparse: nothing more is written
      fuzz::check(!ec);
      break;
    case Fifo: fuzz::check(::mkfifo(path.c_str(), 0600) == 0); break;
    case LinkToFifo:
      fuzz::check(::mkfifo((dir / "fifo").c_str(), 0600) == 0);
      fs::create_symlink("fifo", path, ec);
      fuzz::check(!ec);
      break;
    case Folder: fs::create_directory(path, ec); break;
    case Missing:
    case KINDS: break;
  }
  const auto got = ps::read_file(path);
  if (kind == Regular && text.size() <= ps::MAX_SCRIPT) {
    const auto want = ps::read(text);
    fuzz::check(got.has_value() == want.has_value());
    if (got) fuzz::check(got->steps == want->steps && got->folder == dir);
    else fuzz::check(got.error() == want.error());
    return 0;
  }
  fuzz::check(!got.has_value());
  fuzz::check(got.error().starts_with("script: ") && got.error().find(path.string()) != std::string::npos);
  return 0;
}
