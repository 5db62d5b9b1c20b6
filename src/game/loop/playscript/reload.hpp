#pragma once
// The save round trip of a running game: its save is read back, rebuilt
// into a session with the assets loaded again, repaired as a week's end
// repairs it and saved again; both saves must hold the same records.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "formats/game_dir.hpp"
#include "formats/save/save.hpp"
#include "game/session/session.hpp"

namespace game::loop::playscript {

// A session built from a saved file's bytes.
using Rebuild = std::function<std::expected<session::Session, std::string>(std::span<const std::uint8_t> bytes)>;
// The installed game's tables and assets loaded again and the bytes built
// into a session as a load of the file at `path` builds it.
Rebuild rebuild_from(const formats::GameDir& dir, std::filesystem::path path);

// The first difference of two saves past the normalisations: the reference
// lists field by field, then every record, then the chunks. Chunks keep no
// stored word; the city and the police chunk keep only their lengths (a
// load moves the city's stored random value and reverses its street
// furniture, the save recomputes its tile headers, and the police move to
// their first special place).
std::optional<std::string> save_difference(const formats::save::Save& first, const formats::save::Save& again);
// Brings a save's records to the form a load gives them (the lieutenants'
// slot words cleared, in the saved layout only the hours of their own plans
// kept); whether anything changed.
bool as_loaded(formats::save::Save& s);

// Saves `s`, rebuilds a session from the bytes, repairs its references,
// saves it again and compares the two saves; the rebuilt session, or
// "reload: " and what failed or differed.
std::expected<session::Session, std::string> round_trip(session::Session& s, const Rebuild& rebuild);

// The round trip, after which `s` goes on with the rebuilt world and tick
// state (its own session state and C run-time stream kept).
std::expected<void, std::string> reload(session::Session& s, const Rebuild& rebuild);

}  // namespace game::loop::playscript
