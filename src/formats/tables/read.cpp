/*
 * Finds a table's bytes under its name or its twin's, and narrows parsed numbers to the small
 * field types.
 */
#include "formats/tables/read.hpp"

#include <string>

#include "base/text.hpp"

namespace formats::tables {

Result<xtx::Table> load_table(const GameDir& dir, std::string_view name) {
  auto first = xtx::load_table(dir, name);
  if (first) return first;
  std::string n(name);
  // The last four characters are replaced whatever they are: "Hoods.txt" becomes "Hoods.xtx",
  // while a name shorter than four characters leaves just ".xtx".
  std::string twin = (n.size() < 4 ? std::string() : n.substr(0, n.size() - 4)) + ".xtx";
  for (const std::string& candidate : {n, twin})
    if (dir.exists(candidate)) {
      // The first candidate that exists decides: if reading it fails, that error is returned and
      // the twin is not tried.
      TRY(auto bytes, xtx::read_table_file(dir, candidate));
      return xtx::Table{std::move(bytes), candidate};
    }
  return std::unexpected(Error::io(base::cat("table not found: neither ", dir.path(n).string(), " nor its twin ",
                                             dir.path(twin).string(), " exists")));
}

Result<base::ByteBuf> load(const GameDir& dir, std::string_view name) {
  TRY(xtx::Table t, load_table(dir, name));
  return std::move(t.bytes);
}

Result<std::uint8_t> u8_(xtx::TextReader& r) {
  TRY(auto v, r.int_());
  // Out-of-range numbers wrap, so -1 becomes 255.
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v));
}

Result<std::int16_t> i16_(xtx::TextReader& r) {
  TRY(auto v, r.int_());
  // Likewise 40000 becomes -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace formats::tables
