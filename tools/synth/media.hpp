#pragma once
// Shapes of the synthetic media files, shared by their writer and the tests
// that read them back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth::media {

inline constexpr std::size_t NAME_GROUPS = 16;  // a person's record picks one by 4 bits
inline constexpr std::size_t NICKNAMES = 40;
inline constexpr std::size_t PEOPLE_LOOKS = 300;
inline constexpr std::size_t LOOK_GROUPS = 64;  // one per body kind
inline constexpr std::size_t PEOPLE_ANIMS = 20;
inline constexpr std::size_t VEHICLE_TYPES = 34;  // 16 to 20 the vehicles' pictures, 33 the marks; 15 and the last have 255 parts
inline constexpr std::size_t VEHICLE_SCRIPTS = 12;
inline constexpr std::size_t LOOK_KINDS = 8;
inline constexpr std::size_t LOOK_KIND_SPAN = 5;  // kind k's looks start at k * 5
// The business kind's looks (kind 3) run on past the other kinds, one for
// every row of the economics table (152).
inline constexpr std::size_t LOOK_RECORDS = 3 * LOOK_KIND_SPAN + 152;
inline constexpr std::size_t LOOK_SEQUENCES = 10;
inline constexpr std::size_t DAMAGE_SETS = 6;
inline constexpr std::size_t DAMAGE_GROUPS = 4;
inline constexpr std::size_t FACES = 64;  // face numbers 0 to 63
inline constexpr std::size_t FACE_PAIRS = 8;
// An image-table name with a byte above 0x7F, stored as that byte.
inline constexpr std::string_view LATIN1_TABLE = "Visages\xE9";

}  // namespace synth::media

namespace synth {

struct Install;

// An 8-bit bitmap with a patterned picture; a negative height stores the rows
// top-down; `colours` 0 means a full table of 256.
void bitmap(Install& in, std::string_view rel, std::int32_t width, std::int32_t height, std::uint32_t colours);

// The bytes of the vehicle script file.
std::vector<std::uint8_t> vehicle_script_file();

}  // namespace synth
