#include "formats/tables/install_dir.hpp"

#include <mutex>
#include <optional>

namespace formats::tables::exe {

namespace {
struct Cell {
  std::mutex m;
  std::optional<GameDir> dir;
};
Cell& cell() {
  static Cell c;
  return c;
}
}  // namespace

void register_install(const GameDir& dir) {
  Cell& c = cell();
  std::lock_guard lock(c.m);
  if (!c.dir) c.dir = dir;
}

Result<GameDir> install_dir() {
  {
    Cell& c = cell();
    std::lock_guard lock(c.m);
    if (c.dir) return *c.dir;
  }
  return GameDir::locate({});
}

}  // namespace formats::tables::exe
