/*
 * Builds an installation by running the writers in list order over one shared Install, stopping at
 * the first that leaves an error. Their files reach the disk as they run, while the executable
 * image stays in memory and is written only after all have succeeded.
 */
#include "synth/install.hpp"

#include <cstdio>
#include <system_error>

#include "formats/xtx.hpp"

namespace synth {

namespace fs = std::filesystem;

// Once an error is set, each later call returns at once, so a writer may ignore failures midway
// and the first message survives.
void Install::write(std::string_view rel, std::span<const std::uint8_t> data) {
  if (!ok()) return;
  fs::path p = root / fs::path(std::string(rel));
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  if (ec) {
    error = p.parent_path().string() + ": " + ec.message();
    return;
  }
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) {
    error = p.string() + ": cannot create";
    return;
  }
  bool good = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here first. A
  // file that fails is not listed in `written`, though part of it may remain.
  if (std::fclose(f) != 0) good = false;
  if (!good) error = p.string() + ": write failed";
  else written.push_back(p);
}

void Install::write_text(std::string_view rel, std::string_view text) {
  write(rel, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string scramble(std::string_view plain) {
  std::vector<std::uint8_t> b(plain.begin(), plain.end());
  auto key = formats::xtx::parse_key(XTX_KEY_TEXT, XTX_TAIL_TEXT);
  formats::xtx::decrypt_in_place(b, *key);
  return std::string(b.begin(), b.end());
}

std::span<const Writer> writers() {
  // Static, so the returned span stays valid after the call.
  static const Writer list[] = {
      {"executable texts", write_exe_texts},
      {"data tables", write_tables},
      {"media", write_media},
      {"help and tooltips", write_help},
      {"sound and video", write_sound_video},
      {"interface sounds, speech and music", write_sound_files},
      {"screen art", write_art},
      {"organiser records", write_org_records},
      {"main menu", write_menu_files},
      {"base scene", write_base_scene},
      {"tutorials", write_tutorials},
      {"scenarios", write_scenarios},
      {"portraits", write_portraits},
  };
  return list;
}

std::expected<std::vector<fs::path>, std::string> build(const fs::path& root) {
  Install in;
  in.root = root;
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return std::unexpected(root.string() + ": " + ec.message());
  for (const Writer& w : writers()) {
    w.write(in);
    if (!in.ok()) return std::unexpected(std::string(w.name) + ": " + in.error);
  }
  in.write(in.exe_name, in.exe.bytes);
  if (!in.ok()) return std::unexpected(in.error);
  return std::move(in.written);
}

}  // namespace synth
