#pragma once
// Interface texts looked up by executable address or tooltip number while
// drawing, read once per registered installation into process-wide caches
// (exe::install_epoch). A text that cannot be had is "?". Returned views
// stay valid until the process ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/game_dir.hpp"

namespace formats::tables::ui_text {

// The installation the lookups read from (the registered one, else what
// the environment and configuration give).
const std::optional<GameDir>& dir();
// The executable's text at `va` (at most 199 characters).
std::string_view exe(std::uint32_t va);
// Entry n of "Help/tooltips.idx" / "Help/tooltips.dat".
std::string_view tip(std::uint16_t n);

// The first "%i" (else the first "%s") replaced by `value`.
std::string filled(std::string_view tmpl, std::string_view value);
std::string fill(std::uint32_t va, std::string_view value);
// exe(va1) followed directly by fill(va2, value).
std::string joined(std::uint32_t va1, std::uint32_t va2, std::string_view value);

}  // namespace formats::tables::ui_text
