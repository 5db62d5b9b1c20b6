#pragma once
// The installed game's executable read once per process and shared.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/error.hpp"
#include "formats/game_dir.hpp"

namespace formats {

// The bytes of `dir`'s executable, read once and shared by every reader of
// the process while the file stays the same (its path, file id, size and
// modification time); the error of GameDir::read_executable otherwise.
Result<std::shared_ptr<const base::ByteBuf>> shared_executable(const GameDir& dir);

}  // namespace formats
