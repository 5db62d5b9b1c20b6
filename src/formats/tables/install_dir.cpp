/*
 * Keeps one mutex-guarded registration for the process, which a scope can swap out together with
 * its id and later put back.
 */
#include "formats/tables/install_dir.hpp"
#include "formats/tables/install_scope.hpp"

#include <mutex>
#include <utility>

namespace formats::tables::exe {

namespace {
struct Cell {
  std::mutex m;
  std::optional<GameDir> dir;
  std::uint64_t epoch = 0;  // of the registration in force
  std::uint64_t last = 0;   // the last id handed out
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
  // Reached with the mutex released; the result is not stored, so the next unregistered call
  // locates again.
  return GameDir::locate({});
}

std::uint64_t install_epoch() {
  Cell& c = cell();
  std::lock_guard lock(c.m);
  return c.epoch;
}

ScopedInstall::ScopedInstall(const std::optional<GameDir>& dir) {
  Cell& c = cell();
  std::lock_guard lock(c.m);
  dir_ = std::exchange(c.dir, dir);
  // Ids are not reused: from epoch 0, a first scope runs as 1 and restores 0, and the next runs as
  // 2.
  epoch_ = std::exchange(c.epoch, ++c.last);
}

ScopedInstall::~ScopedInstall() {
  Cell& c = cell();
  std::lock_guard lock(c.m);
  c.dir = std::move(dir_);
  c.epoch = epoch_;
}

}  // namespace formats::tables::exe
