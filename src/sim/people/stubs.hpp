#pragma once
// Divergence counters: where the played game would crash, loop for ever
// or corrupt a list, the program takes a defined way out and counts the
// case under a fixed note.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sim::people {

struct Stubs {
  std::map<std::string, std::uint64_t, std::less<>> counts;

  // One more of the note; gives its count.
  std::uint64_t hit(std::string_view note);
  std::uint64_t count(std::string_view note) const;

  bool operator==(const Stubs&) const = default;
};

}  // namespace sim::people
