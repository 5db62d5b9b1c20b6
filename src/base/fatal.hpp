#pragma once
// The one path for unrecoverable internal errors.
#include <string_view>

namespace base {

// Handler run by fatal() before the process aborts; the shell installs one
// that writes a crash report. The default writes the message to stderr.
using FatalHandler = void (*)(std::string_view message);
void set_fatal_handler(FatalHandler handler);

[[noreturn]] void fatal(std::string_view message);

// Marks a function whose subsystem is not built yet.
[[noreturn]] void not_built(std::string_view name);

}  // namespace base
