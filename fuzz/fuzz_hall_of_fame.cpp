// The hall-of-fame files: the player's "Saved Games/Hall Of Fame.dat" (read
// from the working folder), the installed game's "Data/Hall Of Fame.dat"
// and its default table "Data/DefaultHST.txt". Byte 0 says which of them
// exist; then a u16 length and the player's file, a u16 length and the
// installed file, and the default table's text. The table loaded always
// holds eleven entries, every entry's texts read, an entry inserted keeps
// eleven, and the table's bytes read back as the same table.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "formats/game_dir.hpp"
#include "game/menu/hof.hpp"
#include "support.hpp"

namespace hof = game::menu::hof;
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t PLAYER = 1, INSTALLED = 2, DEFAULTS = 4;

const fs::path& folder() {
  static const auto d = [] {
    auto p = fuzz::scratch() / "hof";
    fs::create_directories(p / "Saved Games");
    fs::create_directories(p / "game" / "Data");
    return p;
  }();
  return d;
}

void put(const fs::path& p, bool present, fuzz::Span bytes) {
  std::error_code ec;
  if (present) fuzz::write_file(p, bytes);
  else fs::remove(p, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InFolder here(folder());
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const fuzz::Span player = in.take(in.u16()), installed = in.take(in.u16()), defaults = in.rest();
  put(folder() / "Saved Games" / "Hall Of Fame.dat", flags & PLAYER, player);
  put(folder() / "game" / "Data" / "Hall Of Fame.dat", flags & INSTALLED, installed);
  put(folder() / "game" / "Data" / "DefaultHST.txt", flags & DEFAULTS, defaults);
  const auto dir = formats::GameDir::from_root(folder() / "game");

  hof::Table t = hof::Table::load(dir);
  fuzz::check(t.entries.size() == hof::ENTRIES);
  if ((flags & PLAYER) && player.size() >= hof::FILE_SIZE) fuzz::check(t.entries == hof::Table::parse(player)->entries);
  for (const hof::Entry& e : t.entries) {
    for (const std::string& s : {e.first(), e.last(), e.nick()}) fuzz::check(s.size() <= 2 * 16);
    (void)e.face();
    (void)e.city_name();
  }
  auto back = hof::Table::parse(t.bytes());
  fuzz::check(back && back->entries == t.entries);

  hof::Entry add = t.entries[fuzz::hash(player) % hof::ENTRIES];
  add.set_u32(0, add.score() + 1);
  const auto rank = hof::insert(t, add);
  fuzz::check(t.entries.size() == hof::ENTRIES);
  if (rank) fuzz::check(*rank < hof::ENTRIES && t.entries[*rank].score() == add.score());
  return 0;
}
