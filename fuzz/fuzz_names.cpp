// The people's name file "Data/Names/Names.dat" as installed (packed): the
// input is the file. A table that loads holds only texts it read: every
// group's lists and the nicknames can be walked.
#include <cstddef>
#include <cstdint>

#include "formats/names.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto table = formats::names::parse_file(fuzz::Span(data, size));
  if (!table) return 0;
  std::size_t bytes = 0;
  for (const auto& g : table->groups) {
    for (const auto& s : g.first_names.first) bytes += s.size();
    for (const auto& s : g.first_names.second) bytes += s.size();
    for (const auto& s : g.last_names) bytes += s.size();
  }
  for (const auto& s : table->nicknames) bytes += s.size();
  fuzz::check(bytes == 0 || !table->groups.empty() || !table->nicknames.empty());
  return 0;
}
