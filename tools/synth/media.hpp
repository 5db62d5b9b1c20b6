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
// Every animation number the actions table gives a look and action (its
// numbers read as bytes) has walk frames, so that people of every look walk.
inline constexpr std::size_t PEOPLE_ANIMS = 255;
// 8, 9, 14 and 16 to 20 the vehicles' pictures, 33 the marks, 4, 5, 21 to
// 30 and 37 to 40 street furniture; 15 and the last have 255 parts.
inline constexpr std::size_t VEHICLE_TYPES = 42;
inline constexpr std::size_t VEHICLE_SCRIPTS = 12;
// The look classes and how many looks each holds: the ground looks (one per
// ground code a new city lays), the business looks (one per row of the
// economics table, 152, and more), 32 for every other class.
inline constexpr std::size_t LOOK_KINDS = 16;
inline constexpr std::size_t look_span(std::size_t cls) { return cls == 0 ? 128 : cls == 3 ? 160 : 32; }
inline constexpr std::size_t look_start(std::size_t cls) {
  std::size_t n = 0;
  for (std::size_t c = 0; c < cls; ++c) n += look_span(c);
  return n;
}
inline constexpr std::size_t LOOK_RECORDS = look_start(LOOK_KINDS);
inline constexpr std::size_t LOOK_SEQUENCES = 22;  // two per building style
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
