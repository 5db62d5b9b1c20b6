/*
 * Builds the text of crash reports and notices and hooks it to the program's failure paths. At
 * installation the folder, a report head without a location and the notice texts are handed to
 * platform::crash_report, and only then are the hooks set. A fatal error or std::terminate later
 * goes through report, which builds a fuller head with its location and message where known. The
 * profile name and the message-box permission are the shared state between installation and
 * failure.
 */
#include "game/shell/diagnostics.hpp"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <source_location>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "platform/crash_report.hpp"
#include "platform/win32/system.hpp"
#include "platform/win32/window.hpp"

namespace game::shell::diagnostics {

namespace {

constexpr std::string_view SAVED = "Tolvane encountered an unexpected error. A diagnostic log was saved to:\n";
constexpr std::string_view SAVED_END = "\n\nPlease include this file when reporting the problem.";
constexpr std::string_view NOT_SAVED = "Tolvane encountered an unexpected error. It could not write the diagnostic log to:\n";

}  // namespace

std::string version_line(std::string_view name, std::string_view version, std::string_view build) {
  return base::cat(name, " ", version, " (build ", build, ")");
}

bool valid_profile(std::string_view name) {
  // The empty name fails here, which lets install_panic_handler use an empty string for "no
  // profile" and panic_report drop its line.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::string panic_report(std::string_view build, std::optional<std::string_view> location,
                         std::optional<std::string_view> profile, std::string_view backtrace,
                         std::optional<std::string_view> message) {
  std::string out = base::cat("Tolvane panic report\nBuild: ", build, "\nLocation: ",
                              location ? *location : std::string_view("location unavailable"), "\n");
  if (profile && valid_profile(*profile)) out += base::cat("Mods profile: ", *profile, "\n");
  if (message) {
    // The cut comes before the cleaning and counts bytes: a message of 1200 bytes keeps its first
    // 1000 and gets " ..." after them.
    std::string line(message->substr(0, MESSAGE_LIMIT));
    // Bytes from 0x80 up become '?' whether char is signed or not: as negative values they fall
    // below 0x20, as positive ones above 0x7E. Line breaks are replaced too, so a message cannot
    // add lines to the report.
    for (char& c : line)
      if (c < 0x20 || c > 0x7E) c = '?';
    out += base::cat("Message: ", line, message->size() > MESSAGE_LIMIT ? " ..." : "", "\n");
  } else {
    out += "No message: the failure was not an internal error of the program.\n";
  }
  out += base::cat("\nBacktrace:\n", backtrace, "\n");
  return out;
}

std::filesystem::path data_base() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value fails the test on its first character and the next choice is tried.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share";
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : tmp;
}

std::filesystem::path crash_log_path(const std::filesystem::path& base, unsigned __int128 ms, std::uint32_t pid) {
  return base / "tolvane" / "crash-logs" / platform::crash_report::report_name(ms, pid);
}

std::string_view source_relative(std::string_view file) {
  // This file's own name shows how the compiler names the tree's files: the
  // tree is what comes before its last "src/" folder.
  const std::string_view self = std::source_location::current().file_name();
  // The match must start a path component, so "mysrc/" is passed over. From
  // "/t/src/game/shell/diagnostics.cpp" the root is "/t/", and "/t/src/base/a.cpp" becomes
  // "src/base/a.cpp". When the name starts with "src/" the root is empty and names come back
  // whole.
  std::size_t at = self.rfind("src/");
  while (at != std::string_view::npos && at != 0 && self[at - 1] != '/') at = self.rfind("src/", at - 1);
  if (at == std::string_view::npos) return file;
  const std::string_view root = self.substr(0, at);
  return file.starts_with(root) ? file.substr(root.size()) : file;
}

std::string panic_notice(const std::filesystem::path& path, std::optional<std::string_view> error) {
  if (!error) return base::cat(SAVED, path.string(), SAVED_END);
  return base::cat(NOT_SAVED, path.string(), "\n\n", *error);
}

bool show_message_boxes(Args args) {
  for (std::string_view a : {"--png", "--menu-png", "--save-out", "--no-message-box", "--menu-click"})
    if (present(args, a)) return false;
  return true;
}

bool show_missing_install_dialog(Args args) { return show_message_boxes(args); }

}  // namespace game::shell::diagnostics

namespace game::shell {

namespace {

namespace dg = diagnostics;
namespace report_out = platform::crash_report;

// A valid profile name, or empty; prepared at install time.
std::string& profile_name() {
  static std::string name;
  return name;
}
std::atomic<bool> g_box{false};

// The report of a failure outside a signal handler.
void report(std::optional<std::string_view> location, std::optional<std::string_view> message) {
  if (!report_out::first_on_thread()) return;
  std::string head = dg::panic_report(dg::BUILD, location, profile_name(), "", message);
  head.pop_back();  // the backtrace's own lines end the report
  char text[4096 + 512];
  const std::size_t n = report_out::write(head, text);
  if (g_box.load() && platform::win32::system_in_use() == "sdl")
    platform::win32::message_box(dg::NAME, std::string_view(text, n));
}

void on_fatal(std::string_view message, const std::source_location& where) {
  report(base::cat(dg::source_relative(where.file_name()), ":", where.line(), ":", where.column()), message);
}

void on_terminate() {
  report(std::nullopt, std::nullopt);
  // A terminate handler must not return to its caller, so the process ends here.
  std::abort();
}

}  // namespace

void install_panic_handler() {
  const char* profile = std::getenv("TOL_VANE_MODS_PROFILE");
  std::string name;
  if (profile && dg::valid_profile(profile)) name = profile;
  // Stored before the hooks are set, since report reads it when a failure comes.
  profile_name() = name;
  // This head is made before any failure, so it has neither a location nor a message; dropping the
  // last newline leaves the backtrace's lines to follow directly.
  std::string head = dg::panic_report(dg::BUILD, std::nullopt, name, "");
  head.pop_back();
  report_out::prepare({(dg::data_base() / "tolvane" / "crash-logs").string(), std::move(head),
                       std::string(dg::SAVED), std::string(dg::SAVED_END), std::string(dg::NOT_SAVED)});
  base::set_fatal_handler(on_fatal);
  std::set_terminate(on_terminate);
  report_out::install_signal_handlers();
}

void allow_crash_box(bool allowed) { g_box.store(allowed); }

}  // namespace game::shell
