#pragma once
// The main menu's files of the synthetic installation, with their shapes
// for the tests that read them: the executable's menu texts and code, the
// button and flag sprites, the page backgrounds, the menu heads' part files,
// the overview slides, the cut videos of the endings, the loading and
// prison pictures and the installed hall of fame.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "synth/pe.hpp"

namespace synth::menu {

// The executable's menu code: 736 bytes holding a push of each main text.
inline constexpr std::uint32_t CODE_VA = 0x635480;
inline constexpr std::uint32_t CODE_LEN = 736;
inline constexpr std::array<std::uint32_t, 9> MAIN_VAS = {0x7B416C, 0x7B4174, 0x7B4180, 0x7B4198, 0x7B41A4,
                                                          0x7B41B8, 0x7B41C4, 0x7B41D4, 0x7B41DC};

// Every menu text of the synthetic executable, by address.
std::vector<std::pair<std::uint32_t, std::string>> exe_texts();
// The menu code with the nine pushes.
std::vector<std::uint8_t> code();
// Writes the texts and the code into an image; false when an address is
// not mapped.
bool write_exe(PeImage& img);

inline constexpr std::size_t BUTTON_SPRITES = 17;
inline constexpr std::size_t FLAG_SPRITES = 16;
// The page backgrounds besides "Main Menu.bmp" and "Load Game.bmp".
std::vector<std::string> backgrounds();
// The part files of "Graphics/Menu/Heads.dat", by their names there.
inline constexpr std::size_t PART_SPRITES = 650;

// Ending numbers 2 to 15 with the stems of their cut videos.
std::vector<std::pair<std::uint8_t, std::string>> ending_videos();

// The installed hall of fame: eleven records.
std::vector<std::uint8_t> hall_of_fame();

}  // namespace synth::menu
