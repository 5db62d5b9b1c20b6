// Writes synthetic saved games into a folder: the fuzz corpus of the save
// reader and files to load by hand. Their names end in ".01" to ".06", the
// slots the main menu's Load Game lists.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "synth/cli.hpp"
#include "synth/save.hpp"

namespace {
constexpr std::string_view USAGE =
    "usage: synth_saves FOLDER\n"
    "Writes six synthetic saved games (standard, scenario and Fan layouts) into FOLDER\n"
    "as save slots 1 to 6 of the main menu (Standard.01 ... Fan8.06) and prints the path\n"
    "of each file written. Their gangs hold the start cash and the stances of a new game\n"
    "and each a headquarters of its own, so that the games go on week after week.";
}

int main(int argc, char** argv) {
  auto arg = synth::cli::folder_arg(argc, argv, USAGE);
  if (arg.exit) return *arg.exit;
  std::filesystem::path dir{std::string(arg.folder)};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "synth_saves: %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  struct Named {
    const char* name;
    synth::SaveSpec spec;
  };
  const Named saves[] = {
      {"Standard.01", {4, 8, 6, true, 1}}, {"Scenario.02", {4, 6, 5, false, 2}}, {"Fan2.03", {2, 5, 4, true, 3}},
      {"Fan3.04", {3, 6, 3, true, 4}},     {"Fan5.05", {5, 42, 33, true, 5}},    {"Fan8.06", {8, 7, 5, true, 6}},
  };
  for (auto s : saves) {
    s.spec.started = true;  // games that go on: the gangs hold their start cash and their stances
    auto bytes = synth::save_bytes(s.spec);
    if (!bytes) {
      std::fprintf(stderr, "synth_saves: %s: %s\n", s.name, bytes.error().display().c_str());
      return 1;
    }
    const auto path = dir / s.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "synth_saves: cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("%s\n", path.string().c_str());
  }
  return 0;
}
