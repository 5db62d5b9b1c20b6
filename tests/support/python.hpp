#pragma once
// Test helpers for the checks against Python references: an interpreter
// that can import some modules, and a command's exit status and output.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace test_support {

// A python3 that imports every module of `modules` (comma separated, as
// in an import statement), or empty when there is none.
inline std::string python_with(std::string_view modules) {
  for (const char* py : {"/usr/bin/python3", "python3"}) {
    const std::string cmd = std::string(py) + " -c 'import " + std::string(modules) + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return py;
  }
  return {};
}

// Runs the shell command; its exit status (-1 when it could not start) and
// its standard output.
inline std::pair<int, std::string> run_output(const std::string& cmd) {
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {-1, {}};
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  return {::pclose(p), out};
}

}  // namespace test_support
