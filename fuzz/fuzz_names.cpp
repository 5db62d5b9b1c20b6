// The people's name file "Data/Names/Names.dat" as installed (packed): the
// input is the file. A table that loads answers every lookup of a person's
// names with texts of the table, or nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/names.hpp"
#include "game/names.hpp"
#include "support.hpp"

namespace names = game::names;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto table = formats::names::parse_file(fuzz::Span(data, size));
  if (!table) return 0;
  // Looks bytes at shift + 10 (sex) and shift + 11 (name group).
  std::vector<std::uint8_t> record(16);
  const std::uint32_t h = fuzz::hash(fuzz::Span(data, size));
  for (std::uint32_t k = 0; k < 64; ++k) {
    const std::uint32_t v = h * (k + 1) * 2654435761u;
    record[10] = static_cast<std::uint8_t>(k & 1);
    record[11] = static_cast<std::uint8_t>(k >> 1 & 15);
    names::Looks looks{record, 0, static_cast<std::uint8_t>(v % 8), static_cast<std::uint8_t>(v >> 8 & 7),
                       static_cast<std::uint8_t>(v >> 16 & 7)};
    if (auto fl = names::first_last(*table, looks)) {
      const auto& g = table->groups[record[11] & 15];
      const auto& firsts = record[10] & 1 ? g.first_names.second : g.first_names.first;
      fuzz::check(fl->first == firsts[looks.first] && fl->second == g.last_names[looks.last]);
    }
    if (auto p = names::parts(*table, looks)) fuzz::check(p->nickname == table->nicknames[*looks.nickname]);
  }
  return 0;
}
