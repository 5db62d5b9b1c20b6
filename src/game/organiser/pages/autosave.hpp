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
using Autosaved = std::expected<std::optional<std::filesystem::path>, std::string>;
Autosaved autosave(session::Session& s, const Folders& at, session::save_out::Fs& fs);

}  // namespace game::organiser::pages
