#pragma once
// The program's entry: start-up, the launch of a game, and the lookups of
// the command line that every service shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/options.hpp"

namespace game {

// Runs the program and returns its exit status.
int main(int argc, char** argv);

// The argument right after the first argument equal to `option`; an option
// given as the last argument has no value.
std::optional<std::string_view> arg(Args args, std::string_view option);
// "3,4" or " 3 , 4 ": both pieces of the text cut at its first comma,
// trimmed and read as i32.
std::optional<std::pair<std::int32_t, std::int32_t>> pair(std::string_view text);

// Fixes the edition switches and the fault catalogue before a session is
// made; returns the street zoom (given, quarter steps).
std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless);

}  // namespace game
