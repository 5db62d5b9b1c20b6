#include "base/fatal.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace base {
namespace {
std::atomic<FatalHandler> g_handler{nullptr};
std::atomic<NotBuiltHook> g_not_built_hook{nullptr};
}  // namespace

void set_fatal_handler(FatalHandler handler) { g_handler.store(handler); }
void set_not_built_hook(NotBuiltHook hook) { g_not_built_hook.store(hook); }

void fatal(std::string_view message, std::source_location where) {
  std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
  if (auto h = g_handler.load()) h(message, where);
  std::fflush(stderr);
  std::abort();
}

void not_built(std::string_view name, std::source_location) {
  // A known end, not a fault: no handler, no report. Lines already written
  // are kept; nothing else of the process runs (other threads may still be
  // using what destructors would free).
  if (auto h = g_not_built_hook.load()) h(name);
  std::fflush(stdout);
  std::fprintf(stderr, "not built yet: %.*s\n", static_cast<int>(name.size()), name.data());
  std::fflush(stderr);
  std::_Exit(NOT_BUILT_STATUS);
}

}  // namespace base
