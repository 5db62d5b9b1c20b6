#include "formats/tables/read.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "base/text.hpp"

namespace formats::tables {

namespace fs = std::filesystem;

namespace {

// The relative name as the installation spells it, joined with '\\'.
std::optional<std::string> resolve(const GameDir& dir, std::string_view name) {
  fs::path at = dir.root.empty() ? fs::path(".") : dir.root;
  std::string out;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    start = end + 1;
    auto match = find_ignoring_case(at, part);
    if (!match) return std::nullopt;
    at = *match;
    if (!out.empty()) out += '\\';
    out += match->filename().string();
  }
  return out;
}

bool ends_with_xtx(std::string_view s) { return s.size() >= 4 && same_ignoring_case(s.substr(s.size() - 4), ".xtx"); }

}  // namespace

Result<std::vector<std::uint8_t>> load(const GameDir& dir, std::string_view name) {
  auto first = xtx::load(dir, name);
  if (first) return first;
  std::string n(name);
  std::string twin = (n.size() < 4 ? std::string() : n.substr(0, n.size() - 4)) + ".xtx";
  for (const std::string& candidate : {n, twin}) {
    auto resolved = resolve(dir, candidate);
    if (!resolved) continue;
    TRY(auto bytes, dir.read(*resolved));
    if (!ends_with_xtx(*resolved)) return bytes;
    auto key = xtx::key_setting();
    if (!key) return std::unexpected(Error::io(base::cat(dir.path(*resolved).string(), ": ", key.error())));
    xtx::decrypt_in_place(bytes, *key);
    return bytes;
  }
  if (!dir.exists(n) && !dir.exists(twin))
    return std::unexpected(Error::io(base::cat("table not found: neither ", dir.path(n).string(),
                                               " nor its twin ", dir.path(twin).string(), " exists")));
  return first;
}

Result<std::uint8_t> u8_(xtx::TextReader& r) {
  TRY(auto v, r.int_());
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v));
}

Result<std::int16_t> i16_(xtx::TextReader& r) {
  TRY(auto v, r.int_());
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace formats::tables
