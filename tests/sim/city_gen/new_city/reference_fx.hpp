#pragma once
// The output of one of this folder's Python reference scripts.
#include <cstdio>
#include <string>

namespace reference_fx {

// What `python3 <script> <args>` prints; empty when it cannot start.
inline std::string output(const std::string& script, const std::string& args) {
  const std::string cmd =
      std::string("python3 ") + TOLVANE_SOURCE_DIR + "/tests/sim/city_gen/new_city/" + script + " " + args;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  if (p == nullptr) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

}  // namespace reference_fx
