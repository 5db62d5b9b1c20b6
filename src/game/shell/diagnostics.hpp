#pragma once
// Crash reports and failure notices: the version line, the report written
// when the program fails unexpectedly, where it goes, and whether start-up
// failures may be shown in a message box.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/options.hpp"

namespace game::shell::diagnostics {

inline constexpr std::string_view NAME = "Tolvane";
inline constexpr std::string_view VERSION = "0.2.6";
inline constexpr std::string_view BUILD = "unknown";

// "Tolvane 0.2.6 (build unknown)".
std::string version_line(std::string_view name, std::string_view version, std::string_view build);

// A profile name the report may carry: 1 to 64 ASCII letters, digits, '-'
// or '_'.
bool valid_profile(std::string_view name);
// The report's text; no location gives "location unavailable", and only a
// valid profile name gets its line. An internal error's message (the text
// of base::fatal) is kept on one line, its bytes outside printable ASCII as
// '?', cut at MESSAGE_LIMIT; a failure without one says so.
inline constexpr std::size_t MESSAGE_LIMIT = 1000;
std::string panic_report(std::string_view build, std::optional<std::string_view> location,
                         std::optional<std::string_view> profile, std::string_view backtrace,
                         std::optional<std::string_view> message = std::nullopt);
// The folder of the program's local data: $XDG_DATA_HOME when absolute,
// else $HOME/.local/share, else the temporary folder; "tolvane" is added by
// crash_log_path.
std::filesystem::path data_base();
// base/tolvane/crash-logs/crash-{ms}-{pid}.log
std::filesystem::path crash_log_path(const std::filesystem::path& base, unsigned __int128 ms, std::uint32_t pid);
// A source file's name as the compiler gave it, relative to the source tree
// ("src/game/session/session.cpp"); a name outside the tree comes back as it is.
std::string_view source_relative(std::string_view file);

// The notice of a report written (no error) or not written (its reason).
std::string panic_notice(const std::filesystem::path& path, std::optional<std::string_view> error);

// False when any argument is "--png", "--menu-png", "--save-out",
// "--no-message-box" or "--menu-click".
bool show_message_boxes(Args args);
bool show_missing_install_dialog(Args args);

}  // namespace game::shell::diagnostics

namespace game::shell {

// Installs the failure hook: base::fatal, std::terminate and the signals of
// a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) write a report and the
// notice on stderr. The report's folder, head and notices are prepared here
// for platform::crash_report, whose signal path makes only async-signal-safe
// calls.
void install_panic_handler();
// Whether a failure may also show its notice in a message box (only ever
// on a thread whose window runs on a display backend, never from a signal).
void allow_crash_box(bool allowed);

}  // namespace game::shell
