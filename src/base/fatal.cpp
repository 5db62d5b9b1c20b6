#include "base/fatal.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace base {
namespace {
std::atomic<FatalHandler> g_handler{nullptr};
}

void set_fatal_handler(FatalHandler handler) { g_handler.store(handler); }

void fatal(std::string_view message, std::source_location where) {
  if (auto h = g_handler.load()) {
    h(message, where);
  } else {
    std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
  }
  std::fflush(stderr);
  std::abort();
}

void not_built(std::string_view name, std::source_location where) {
  std::string message = std::string("not built yet: ") + std::string(name);
  if (g_handler.load()) std::fprintf(stderr, "%s\n", message.c_str());
  fatal(message, where);
}

}  // namespace base
