// Seeds of fuzz_hall_of_fame: the synthetic installation's table as the
// player's file, as the installed one, both, neither (the default table),
// and a player's file one byte short.
#include "seeds.hpp"

namespace {

// The result is the flag byte, then the player's and the installed table, each behind its size in
// two bytes, low byte first (300 bytes give 44, 1), then the defaults. A table must stay under
// 65536 bytes, or its written size wraps.
std::vector<std::uint8_t> input(std::uint8_t flags, std::span<const std::uint8_t> player,
                                std::span<const std::uint8_t> installed, std::span<const std::uint8_t> defaults) {
  std::vector<std::uint8_t> out{flags};
  for (auto part : {player, installed}) {
    out.push_back(static_cast<std::uint8_t>(part.size()));
    out.push_back(static_cast<std::uint8_t>(part.size() >> 8));
    out.insert(out.end(), part.begin(), part.end());
  }
  // The defaults need no size: they come last and run to the end of the input.
  out.insert(out.end(), defaults.begin(), defaults.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    std::vector<std::uint8_t> table, defaults;
    TRY_VOID(fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      if (rel == "data/hall of fame.dat") table.assign(file.begin(), file.end());
      if (rel == "data/defaulthst.txt") defaults.assign(file.begin(), file.end());
    }));
    const std::span<const std::uint8_t> none;
    // Bit 1 goes with a player's table and bit 2 with an installed one; 4 is set in all five
    // seeds.
    w.put("player", input(1 | 4, table, none, defaults));
    w.put("installed", input(2 | 4, none, table, defaults));
    w.put("both", input(1 | 2 | 4, table, table, defaults));
    w.put("defaults", input(4, none, none, defaults));
    // The empty case is split off because size() - 1 would wrap to a huge count, past what first()
    // allows.
    w.put("player_short", input(1 | 2 | 4, std::span(table).first(table.empty() ? 0 : table.size() - 1), table, defaults));
    return {};
  });
}
