#pragma once
// The frame of a seed generator (fuzz/seeds_<name>.cpp): writes generated
// inputs of one fuzz target into the folder given on the command line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "formats/error.hpp"
#include "formats/game_dir.hpp"
#include "synth/install.hpp"
#include "synth/saved_games.hpp"

namespace fuzz::seeds {

class Writer {
 public:
  explicit Writer(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void put(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (dir_ / name).string().c_str());
      ok_ = false;
    }
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path dir_;
  bool ok_ = true;
};

// Builds the synthetic installation with its saved games in a temporary
// folder and calls `each(rel, bytes)` for every file of it up to `max`
// bytes; `rel` is the path under the installation in lower case with '/'
// separators.
template <class Each>
formats::Result<void> each_installed_file(std::size_t max, Each&& each) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::temp_directory_path() / ("tolvane-seeds-" + std::to_string(::getpid()));
  fs::remove_all(root, ec);
  auto built = synth::build(root);
  formats::Result<void> result;
  if (!built) result = formats::invalid(built.error());
  else if (auto added = synth::add_saved_games(root); !added) result = formats::invalid(added.error());
  for (auto it = fs::recursive_directory_iterator(root, ec); result && !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->file_size() > max) continue;
    std::string rel = fs::relative(it->path(), root).generic_string();
    for (char& c : rel) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto bytes = formats::read_file(it->path(), formats::FileKind::save);
    if (!bytes) result = std::unexpected(bytes.error());
    else each(rel, *bytes);
  }
  fs::remove_all(root, ec);
  return result;
}

// A seed: the leading bytes, then the file.
inline std::vector<std::uint8_t> seed(std::initializer_list<std::uint8_t> head, std::span<const std::uint8_t> file) {
  std::vector<std::uint8_t> out(head);
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

template <class Make>
int run(int argc, char** argv, Make&& make) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  Writer w(argv[1]);
  formats::Result<void> r = make(w);
  if (!r) {
    std::fprintf(stderr, "%s: %s\n", argv[0], r.error().display().c_str());
    return 1;
  }
  return w.ok() ? 0 : 1;
}

}  // namespace fuzz::seeds
