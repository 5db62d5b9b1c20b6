#pragma once
// The boss's names and the gang's display name, copied into the gang
// record's fixed fields as the played game lays them out: a long text runs
// on into the fields behind its own, up to fixed limits.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/save/objects/gang.hpp"

namespace sim::gangs::names {

using Gang = formats::save::objects::person::Gang;
using Text = std::span<const std::uint8_t>;

// The 60 bytes from the first name to `turf_people`.
std::array<std::uint8_t, 60> names_image(const Gang& gang);
// The boss's three names (59, 45 and 31 bytes at most, each with its zero
// byte); `keep_diplomacy` puts `diplomacy_hostility` back afterwards.
void gang_init_names_from(Gang& gang, std::optional<Text> first, std::optional<Text> second,
                          std::optional<Text> nick, bool keep_diplomacy);
// "F. Second" into the 32-byte name area (`shown_name`, `pos_2d0`, `pos_2d6`),
// at most 31 bytes and a zero byte.
void gang_set_name(Gang& gang);

}  // namespace sim::gangs::names
