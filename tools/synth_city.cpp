// Writes the playable synthetic cities into a folder, checks city files,
// and prints the cities' manifest.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "synth/cities.hpp"
#include "synth/city_check.hpp"

namespace {

constexpr std::string_view USAGE =
    "usage: synth_city FOLDER [LEVEL SIZE | people | lawyer] | --check FILE... | --manifest\n"
    "Writes the six synthetic cities (levels bare, street and full at sizes 40x32 and\n"
    "80x64, as LEVEL-SIZE.sav), ai-on-40x32.sav, buy-40x32.sav, rivals-40x32.sav,\n"
    "patrol-40x32.sav, violent-40x32.sav, staff-40x32.sav, the computer gangs'\n"
    "cities ai-40x32.sav and ai-80x64.sav, orders-40x32.sav and merger-40x32.sav\n"
    "into FOLDER and prints the path of each file written; with LEVEL and SIZE only\n"
    "that city (SIZE 100x100 gives the benchmarks' city of that size, not in the\n"
    "manifest); with people only people-40x32.sav, the full 40x32 city whose gang 0\n"
    "also has a stock car and candidates (a hood, an accountant, a lawyer); with\n"
    "lawyer only lawyer-40x32.sav, the staff city whose gang 0's lawyer has no jobs. --check\n"
    "loads each FILE and checks its references, the weekly reference repair and the\n"
    "save-out, one line per file; --manifest prints what each city holds.";

int usage(int status) {
  // The view's length is passed as the precision, so printing doesn't rely on a closing null.
  // Status 0 goes to stdout, so requested help can be piped; a wrong call's text goes to stderr.
  std::fprintf(status == 0 ? stdout : stderr, "%.*s\n", static_cast<int>(USAGE.size()), USAGE.data());
  return status;
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Buffered bytes may reach the disk only in close(), so the stream is tested after it. A failed
  // open or write also leaves the stream false here.
  return static_cast<bool>(out);
}

int check(int argc, char** argv) {
  if (argc < 3) return usage(2);
  // Stops at the first file that can't be read or fails its check, so the files after it get no
  // line.
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: load: cannot read the file\n", path.c_str());
      return 1;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto r = synth::check_city(bytes);
    if (!r) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), r.error().c_str());
      return 1;
    }
    std::printf("%s: ok, %zu objects, %zu references, %zu gang slots\n", path.c_str(), r->objects, r->references,
                r->gang_slots);
  }
  return 0;
}

}  // namespace

// Chooses the cities first and touches the disk last, so an unknown LEVEL or SIZE returns 2 before
// the folder is created. Status 1 means that a check, the folder, a city or a write failed.
int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") return usage(0);
  if (first == "--check") return check(argc, argv);
  if (first == "--manifest" && argc == 2) {
    const std::string text = synth::manifest_text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // A leading dash is refused, so a mistyped option never becomes a folder name; --manifest with
  // further arguments ends here too. The counts include the program name: 2 is FOLDER alone, 3
  // adds people or lawyer, 4 adds LEVEL and SIZE.
  if (first.empty() || first.starts_with("-") || (argc != 2 && argc != 4 && argc != 3)) return usage(2);
  if (argc == 3 && std::string_view(argv[2]) != "people" && std::string_view(argv[2]) != "lawyer") return usage(2);

  // The people pages' city: not in the manifest, which counts every city's objects.
  synth::CityManifest people;
  people.file = "people-40x32.sav";
  // Runs whichever cities were asked for, and the result is used unchecked, so this name must stay
  // in the manifest. The spec is copied, so setting people_extras leaves the manifest's entry
  // alone.
  people.spec = synth::manifest_of("full-40x32.sav")->spec;
  people.spec.people_extras = true;
  // The staff city with gang 0's lawyer idle, for the jobs a player gives him.
  synth::CityManifest lawyer;
  lawyer.file = "lawyer-40x32.sav";
  lawyer.spec = synth::manifest_of("staff-40x32.sav")->spec;
  lawyer.spec.idle_lawyer = true;
  // The benchmarks' largest city, as they make it.
  synth::CityManifest largest;
  // Declared outside the branch that fills it, so the characters of the name last until the write
  // loop reads largest.file.
  std::string largest_file;
  // Holds plain pointers to the locals above or to entries of city_manifest(), so both must stay
  // in place until the write loop ends.
  std::vector<const synth::CityManifest*> cities;
  // Tested before the general LEVEL SIZE branch, which looks only through the manifest, where this
  // size has no entry.
  if (argc == 4 && std::string_view(argv[3]) == "100x100") {
    const auto level = synth::level_named(argv[2]);
    if (!level) return usage(2);
    largest.spec = synth::CitySpec{*level, synth::CitySize::S100x100, false, 1};
    largest_file = base::cat(synth::level_name(*level), "-100x100.sav");
    largest.file = largest_file;
    cities.push_back(&largest);
  } else if (argc == 3) {
    cities.push_back(std::string_view(argv[2]) == "people" ? &people : &lawyer);
  } else if (argc == 4) {
    const auto level = synth::level_named(argv[2]);
    const auto size = synth::size_named(argv[3]);
    if (!level || !size) return usage(2);
    for (const auto& m : synth::city_manifest())
      if (m.spec.level == *level && m.spec.size == *size && !m.spec.ai_switch && !m.spec.computer_gangs)
        cities.push_back(&m);
  } else {
    for (const auto& m : synth::city_manifest()) cities.push_back(&m);
  }
  std::filesystem::path dir{std::string(first)};
  std::error_code ec;
  // With an error code the call reports failure instead of throwing; a folder that already exists
  // is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "synth_city: %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto* m : cities) {
    auto save = synth::make_city(m->spec);
    // Both arms must have one type, so a failed make_city has its error wrapped as a byte result,
    // and the single test below covers building and saving alike.
    auto bytes = save ? formats::save::write::save_file(*save, synth::city_ext(m->spec))
                      : formats::Result<std::vector<std::uint8_t>>(std::unexpected(save.error()));
    if (!bytes) {
      std::fprintf(stderr, "synth_city: %.*s: %s\n", static_cast<int>(m->file.size()), m->file.data(),
                   bytes.error().display().c_str());
      return 1;
    }
    const auto path = dir / std::string(m->file);
    if (!write_file(path, *bytes)) {
      std::fprintf(stderr, "synth_city: cannot write %s\n", path.string().c_str());
      return 1;
    }
    // Printed only once the file is closed without error, so after a failure stdout lists just the
    // finished files, which stay in the folder.
    std::printf("%s\n", path.string().c_str());
  }
  return 0;
}
