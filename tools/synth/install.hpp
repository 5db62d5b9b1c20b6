#pragma once
// Builder of a synthetic game installation: every kind of installed file is
// written by one writer function, listed in writers() (install.cpp). To add a
// file kind, write `void write_<kind>(Install&)` in its own tools/synth/ file,
// declare it below and add it to the list.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "synth/pe.hpp"

namespace synth {

// Settings the synthetic tables are scrambled with (ours, for tests and runs).
inline constexpr std::uint32_t XTX_KEY = 0x5EC2A71Bu;
inline constexpr std::string_view XTX_KEY_TEXT = "0x5EC2A71B";
// Masks of the left-over bytes: one byte for one left over, then two, then three.
inline constexpr std::string_view XTX_TAIL_TEXT = "3c5a1e6b2d4f";

struct Install {
  std::filesystem::path root;
  PeImage exe = PeImage::standard();  // written last, by build()
  std::string exe_name = "Game.EXE";
  std::string error;                  // first failure, empty when all went well
  std::vector<std::filesystem::path> written;  // the files written, in order

  // Writes a file under root, making its folders; `rel` uses '/'.
  void write(std::string_view rel, std::span<const std::uint8_t> data);
  void write_text(std::string_view rel, std::string_view text);
  bool ok() const { return error.empty(); }
};

// The same scrambling as the program's descrambler (it is its own inverse).
std::string scramble(std::string_view plain);

// Writers, in the order build() runs them.
void write_exe_texts(Install& in);
void write_tables(Install& in);
void write_media(Install& in);
void write_help(Install& in);
void write_sound_video(Install& in);
void write_sound_files(Install& in);
void write_art(Install& in);
void write_menu_files(Install& in);
void write_org_records(Install& in);
// The base scene of new cities "Scenarios/Scene1.dat" with the street-name
// pools "Data/Street.ver" and "Data/Street.hor" (saved_games.cpp).
void write_base_scene(Install& in);
// The tutorials of the tutorial list, "Tutorials/Tutorial0.tut" and
// "Tutorials/Tutorial1.tut" (saved_games.cpp).
void write_tutorials(Install& in);
// The scenarios of the scenario lists, "Scenarios/Scenario0.tut",
// "Scenario1.tut" and "Versus0.tut" (saved_games.cpp).
void write_scenarios(Install& in);
// The street's and the newspaper's portrait part files and the sepia remap
// (portrait_files.cpp).
void write_portraits(Install& in);

struct Writer {
  std::string_view name;
  void (*write)(Install&);
};
std::span<const Writer> writers();

// Writes a complete installation into `root` (created if missing); the
// files written, in order.
std::expected<std::vector<std::filesystem::path>, std::string> build(const std::filesystem::path& root);

}  // namespace synth

namespace synth {

// What the synthetic executable holds at one text address, and what the
// program should make of it (its own text, or the default).
struct ExeCase {
  std::uint32_t va = 0;
  std::string written;   // bytes before the terminating zero
  std::string expected;  // the text the reader should give
};
std::vector<ExeCase> exe_named_cases();
std::vector<ExeCase> exe_goal_cases();
std::vector<ExeCase> exe_template_cases();
std::array<std::uint8_t, 64> exe_order_fight();

// One data table of the synthetic installation: its text and how it is
// stored (name on disk, plain file and/or scrambled twin).
struct TableFile {
  std::string name;      // the program's relative name, e.g. "Data\\crime.txt"
  std::string on_disk;   // stem on disk, e.g. "Data/Crime", in the case written
  std::string plain_ext; // e.g. ".txt" / ".TXT"; empty: no plain file
  std::string twin_ext;  // e.g. ".xtx" / ".XTX"; empty: no twin
  std::string text;
};
std::vector<TableFile> table_files();
// Raw texts of the tooltip entries ("~" is a line break, bytes are Latin-1).
std::vector<std::string> tooltip_texts();
// Constant k of the synthetic constants table.
std::int32_t constant_value(std::size_t k);
// The hood types of the character generation table: two weighted, then
// types of weight 0 up to the highest type a new gang's hoods are given.
inline constexpr std::size_t CHARACTER_TYPES = 17;

}  // namespace synth
