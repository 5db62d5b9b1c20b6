#pragma once
// The automatic save at the end of a turn: slot 11 in even weeks, 12 in odd
// ones, named after the week, replacing the slot's previous file.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "game/organiser/pages/options.hpp"
#include "game/session/save_out.hpp"

namespace game::session {
struct Session;
}

namespace game::organiser::pages {

// The slot of the week counter's automatic save (11 or 12).
std::size_t autosave_slot(std::uint32_t week);
// The path written, none when nothing is saved (the tutorial), or the error.
// The file it replaces is backed up as the backup mod asks, and the backups
// of the automatic saves are kept to that many generations across their
// names (the newest first: of the later week, then by generation).
using Autosaved = std::expected<std::optional<std::filesystem::path>, std::string>;
Autosaved autosave(session::Session& s, const Folders& at, session::save_out::Fs& fs);
// Keeps the `generations` newest backups of the automatic saves ("Week N"
// in slots 11 and 12) in `folder` and removes the others.
void keep_autosave_backups(const std::filesystem::path& folder, std::int32_t generations,
                           session::save_out::Fs& fs);

}  // namespace game::organiser::pages
