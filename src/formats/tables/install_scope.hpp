#pragma once
// The registered installation for a scope, and the id of the registration
// in force that the readers of its texts keep their reads apart by.
#include <cstdint>
#include <optional>

#include "formats/game_dir.hpp"

namespace formats::tables::exe {

// The id of the registration in force (register_install, ScopedInstall).
std::uint64_t install_epoch();

// The registration for a scope (none: nothing registered, as before the
// start-up's), and the one before at its end. For tests; no other thread
// may read the texts meanwhile.
class ScopedInstall {
 public:
  explicit ScopedInstall(const std::optional<GameDir>& dir);
  ~ScopedInstall();
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  std::optional<GameDir> dir_;
  std::uint64_t epoch_ = 0;
};

}  // namespace formats::tables::exe
