// Seeds of fuzz_tables: the synthetic executable's texts in a compact image,
// whose sections cover only the text addresses (the running game's too),
// the same image with every text at its default, and the synthetic
// installation's help files.
#include <algorithm>
#include <map>

#include "formats/tables/exe.hpp"
#include "seeds.hpp"
#include "synth/game_texts.hpp"
#include "synth/install.hpp"

namespace {

namespace exe = formats::tables::exe;

// One section per cluster of text addresses, each with room for the
// longest text after its last address.
synth::PeImage compact_image() {
  std::map<std::uint32_t, std::size_t> room;
  for (const auto& n : exe::named_table()) room[n.va] = n.limit;
  for (auto va : exe::goal_vas()) room[va] = exe::GOAL_LIMIT;
  for (const auto& t : exe::template_table()) room[t.va] = exe::TEMPLATE_LIMIT;
  room[exe::ORDER_FIGHT_VA] = 64;
  // The running game's texts, which the executable's writer puts in too.
  for (const auto& [va, text] : synth::game_texts::texts()) room[va] = std::max(room[va], text.size() + 1);
  const std::uint32_t base = 0x400000;
  std::vector<synth::Section> sections;
  std::uint32_t start = 0, end = 0, offset = 0x400;
  auto close = [&] {
    const std::uint32_t size = (end - start + 0xFF) & ~0xFFu;
    sections.push_back({".d" + std::to_string(sections.size()), start - base, size, offset});
    offset += size;
  };
  for (auto [va, limit] : room) {
    if (end != 0 && va > end + 0x400) close(), end = 0;
    if (end == 0) start = va & ~0xFFu;
    end = std::max<std::uint32_t>(end, va + static_cast<std::uint32_t>(limit));
  }
  close();
  return synth::PeImage::make(offset, sections);
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    synth::Install in;
    in.exe = compact_image();
    std::vector<std::uint8_t> blank{20};
    blank.insert(blank.end(), in.exe.bytes.begin(), in.exe.bytes.end());
    for (const auto& t : exe::template_table()) in.exe.put_text(t.va, t.fallback);
    for (const auto& n : exe::named_table()) in.exe.put_text(n.va, n.fallback);
    std::vector<std::uint8_t> defaults{20};
    defaults.insert(defaults.end(), in.exe.bytes.begin(), in.exe.bytes.end());
    synth::write_exe_texts(in);
    if (!in.ok()) return formats::invalid(in.error);
    std::vector<std::uint8_t> texts{20};
    texts.insert(texts.end(), in.exe.bytes.begin(), in.exe.bytes.end());
    w.put("exe_blank", blank);
    w.put("exe_defaults", defaults);
    w.put("exe_texts", texts);

    std::map<std::string, std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> help;
    TRY_VOID(fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      if (rel.ends_with(".idx")) help[rel.substr(0, rel.size() - 4)].first = base::to_vector(file);
      if (rel.ends_with(".dat")) help[rel.substr(0, rel.size() - 4)].second = base::to_vector(file);
    }));
    for (const auto& [stem, pair] : help) {
      const auto& [idx, dat] = pair;
      if (idx.empty()) continue;
      std::vector<std::uint8_t> seed{19, static_cast<std::uint8_t>(idx.size()), static_cast<std::uint8_t>(idx.size() >> 8)};
      seed.insert(seed.end(), idx.begin(), idx.end());
      seed.insert(seed.end(), dat.begin(), dat.end());
      w.put("help_" + stem.substr(stem.rfind('/') + 1), seed);
    }
    return {};
  });
}
