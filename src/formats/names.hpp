#pragma once
// The name file: first names, last names and nicknames of the city's people.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/error.hpp"

namespace formats::names {

struct NameGroup {
  // A person's record picks one of the two by a one-bit flag.
  std::pair<std::vector<std::string>, std::vector<std::string>> first_names;
  std::vector<std::string> last_names;

  bool operator==(const NameGroup&) const = default;
};

struct Names {
  std::vector<NameGroup> groups;  // file order: indexes in person records stay valid
  std::vector<std::string> nicknames;

  bool operator==(const Names&) const = default;
};

// The unpacked bytes of the name file.
Result<Names> parse(std::span<const std::uint8_t> bytes);
// The name file as installed (packed): unpacked, then parsed.
Result<Names> parse_file(std::span<const std::uint8_t> packed);

// One name list at `pos` (advanced past it on success): a u32 count, then
// 32-byte Latin-1 records ended by the first zero byte.
Result<std::vector<std::string>> list(std::span<const std::uint8_t> bytes, std::size_t& pos);

}  // namespace formats::names
