#pragma once
// A recorded call as the test doubles write it: "name(a,b,...)".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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

}  // namespace test_support
