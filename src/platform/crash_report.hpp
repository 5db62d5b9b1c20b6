#pragma once
// The writer of crash reports, safe inside a signal handler: the report
// file with a prepared head and the failing thread's backtrace, the pruning
// of old reports and the notice on standard error. Its texts are prepared
// beforehand; writing then makes only async-signal-safe calls.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::crash_report {

// Reports kept in the folder: writing one removes the oldest beyond these.
inline constexpr std::size_t KEEP_REPORTS = 20;

// What a report and its notice are made of.
struct Texts {
  std::string folder;       // where the reports go; missing folders are made (mode 0700)
  std::string signal_head;  // the report of a signal up to its backtrace
  // The notice of a written report: `saved`, the report's path, `saved_end`;
  // of a report that could not be written: `not_saved`, the path, a blank
  // line and the reason.
  std::string saved;
  std::string saved_end;
  std::string not_saved;
};
// Copies the texts into fixed buffers (each cut at its size) and loads what
// a backtrace needs, so that the writer allocates nothing.
void prepare(const Texts& texts);

// Handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate
// stack: the thread's report (the prepared signal head and the backtrace)
// unless it has written one, then the signal again with its default action.
void install_signal_handlers();

// True the first time a thread asks, which then writes its report; the
// abort that follows a handled failure finds it false and writes none.
bool first_on_thread();

// Writes the report "crash-MS-PID.log" in the prepared folder (`head`, then
// this thread's backtrace; mode 0600, never through a link), removes the
// reports beyond the newest KEEP_REPORTS, and writes the notice to standard
// error and into `notice` (cut at its size, ended by a zero). Returns the
// notice's length.
std::size_t write(std::string_view head, std::span<char> notice);

// "crash-MS-PID.log".
std::string report_name(unsigned __int128 ms, std::uint64_t pid);

// Removes the folder's reports beyond the newest KEEP_REPORTS, by the time
// and then the process in their names; files named otherwise stay.
void prune(const char* folder);

}  // namespace platform::crash_report
