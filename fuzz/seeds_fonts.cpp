// Seeds of fuzz_fonts: the system's Liberation Sans files when they are
// installed (too large to keep), at two sizes, whole and cut short.
#include <filesystem>
#include <string>

#include "base/files.hpp"
#include "platform/gdifont.hpp"
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    for (const int weight : {0, 700}) {
      const auto path = platform::gdifont::font_file("Arial", weight, {"/usr/share/fonts/truetype/liberation"});
      if (!path) continue;  // no system fonts: the kept seeds alone
      auto file = base::read_regular_bytes(*path, platform::gdifont::MAX_FONT_FILE);
      if (!file) return formats::invalid(*path + ": " + file.error());
      const std::string name = std::filesystem::path(*path).stem().string();
      w.put(name + "_10pt", fuzz::seeds::seed({10, 5, 'T', 'o', 'l', 'v', 'a'}, *file));
      w.put(name + "_36pt_cut", fuzz::seeds::seed({36, 0}, std::span(*file).first(file->size() / 2)));
    }
    return {};
  });
}
