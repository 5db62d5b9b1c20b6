#pragma once
// The one path for unrecoverable internal errors.
#include <source_location>
#include <string_view>

namespace base {

// Handler run by fatal() before the process aborts, after the message is
// written to stderr; the shell installs one that writes a crash report.
using FatalHandler = void (*)(std::string_view message, const std::source_location& where);
void set_fatal_handler(FatalHandler handler);

[[noreturn]] void fatal(std::string_view message, std::source_location where = std::source_location::current());

// The exit status of a stop at a function not built yet.
inline constexpr int NOT_BUILT_STATUS = 1;

// Marks a function whose subsystem is not built yet: writes "not built yet:
// NAME" to stderr and ends the process with NOT_BUILT_STATUS, without the
// fatal handler (a known end, not a crash).
[[noreturn]] void not_built(std::string_view name, std::source_location where = std::source_location::current());

// A tool that reports what a run reached sets a hook that not_built calls
// before it writes its line; a hook that returns lets the stop go on as usual.
using NotBuiltHook = void (*)(std::string_view name);
void set_not_built_hook(NotBuiltHook hook);

}  // namespace base
