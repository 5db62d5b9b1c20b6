#pragma once
// A recorded call as the test doubles write it: "name(a,b,...)".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

inline std::string call_line(std::string_view name, std::initializer_list<std::int64_t> args) {
  std::string line(name);
  line += '(';
  bool first = true;
  for (auto a : args) {
    if (!first) line += ',';
    first = false;
    line += std::to_string(a);
  }
  line += ')';
  return line;
}

// The lines several doubles record into, in the order of the calls.
struct CallLog {
  std::vector<std::string> calls;
  // The lines recorded since the last take, leaving none.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }
};

}  // namespace test_support
