#include "game/shell/diagnostics.hpp"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <source_location>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "platform/win32/system.hpp"
#include "platform/win32/window.hpp"

namespace game::shell::diagnostics {

namespace {

// Decimal digits of v at out (no terminator); returns the end. Safe in a
// signal handler.
char* put_decimal(char* out, unsigned __int128 v) {
  char rev[40];
  int n = 0;
  do {
    rev[n++] = char('0' + int(v % 10));
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = rev[--n];
  return out;
}

}  // namespace

std::string version_line(std::string_view name, std::string_view version, std::string_view build) {
  return base::cat(name, " ", version, " (build ", build, ")");
}

bool valid_profile(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

std::string panic_report(std::string_view build, std::optional<std::string_view> location,
                         std::optional<std::string_view> profile, std::string_view backtrace) {
  std::string out = base::cat("Tolvane panic report\nBuild: ", build, "\nLocation: ",
                              location ? *location : std::string_view("location unavailable"), "\n");
  if (profile && valid_profile(*profile)) out += base::cat("Mods profile: ", *profile, "\n");
  out += base::cat("Panic message omitted to avoid recording player or game data.\n\nBacktrace:\n", backtrace, "\n");
  return out;
}

std::filesystem::path data_base() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share";
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : tmp;
}

std::filesystem::path crash_log_path(const std::filesystem::path& base, unsigned __int128 ms, std::uint32_t pid) {
  char digits[40];
  std::string name = "crash-" + std::string(digits, put_decimal(digits, ms)) + "-" + base::cat(pid) + ".log";
  return base / "tolvane" / "crash-logs" / name;
}

std::string_view source_relative(std::string_view file) {
  // This file's own name shows how the compiler names the tree's files: the
  // tree is what comes before its last "src/" folder.
  const std::string_view self = std::source_location::current().file_name();
  std::size_t at = self.rfind("src/");
  while (at != std::string_view::npos && at != 0 && self[at - 1] != '/') at = self.rfind("src/", at - 1);
  if (at == std::string_view::npos) return file;
  const std::string_view root = self.substr(0, at);
  return file.starts_with(root) ? file.substr(root.size()) : file;
}

std::string panic_notice(const std::filesystem::path& path, std::optional<std::string_view> error) {
  if (!error)
    return base::cat("Tolvane encountered an unexpected error. A diagnostic log was saved to:\n", path.string(),
                     "\n\nPlease include this file when reporting the problem.");
  return base::cat("Tolvane encountered an unexpected error. It could not write the diagnostic log to:\n",
                   path.string(), "\n\n", *error);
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

// Prepared at install time and only read afterwards.
constexpr std::size_t PATH_MAX_BYTES = 4096;
char g_folder[PATH_MAX_BYTES];  // .../tolvane/crash-logs
std::size_t g_folder_len = 0;
char g_profile[80];  // a valid profile name, or empty
std::size_t g_profile_len = 0;
char g_signal_head[512];  // the report up to its backtrace, without a location
std::size_t g_signal_head_len = 0;
std::atomic<bool> g_box{false};
alignas(16) char g_alt_stack[1 << 16];

// Set once this thread has written its report, so that the abort that
// follows a handled failure writes no second one.
thread_local volatile sig_atomic_t t_reported = 0;

struct Span {
  const char* p;
  std::size_t n;
};

// Appends to a fixed buffer; stops at its end.
struct Buf {
  char* p;
  std::size_t cap;
  std::size_t n = 0;
  void add(const char* s, std::size_t len) {
    for (std::size_t i = 0; i < len && n + 1 < cap; ++i) p[n++] = s[i];
    p[n] = 0;
  }
  void add(Span s) { add(s.p, s.n); }
  void add(const char* s) { add(s, std::strlen(s)); }
};

void write_all(int fd, const char* p, std::size_t n, int& err) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return;
    }
    p += w;
    n -= std::size_t(w);
  }
}

// Makes every missing folder of `path` (mode 0700); 0 or the error number.
int make_folders(const char* path, std::size_t len) {
  char part[PATH_MAX_BYTES];
  for (std::size_t i = 1; i <= len; ++i) {
    if (i < len && path[i] != '/') continue;
    std::memcpy(part, path, i);
    part[i] = 0;
    if (::mkdir(part, 0700) == 0) continue;
    int e = errno;
    struct stat st;
    if (e == EEXIST && ::stat(part, &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      return ENOTDIR;
    }
    return e;
  }
  return 0;
}

// The time and process of a report's name "crash-MS-PID.log".
struct ReportKey {
  unsigned __int128 ms = 0;
  std::uint64_t pid = 0;
  bool operator<(const ReportKey& o) const { return ms < o.ms || (ms == o.ms && pid < o.pid); }
};

bool report_key(const char* name, ReportKey& key) {
  auto digits = [&](const char*& p, auto& v, int most) {
    int n = 0;
    v = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++n) {
      if (n == most) return false;
      v = v * 10 + unsigned(*p - '0');
    }
    return n > 0;
  };
  if (std::strncmp(name, "crash-", 6) != 0) return false;
  const char* p = name + 6;
  if (!digits(p, key.ms, 38) || *p++ != '-' || !digits(p, key.pid, 19)) return false;
  return std::strcmp(p, ".log") == 0;
}

// Calls f with the name of every entry of the open folder; false when the
// folder cannot be read. Only async-signal-safe calls.
template <class F>
bool each_entry(int fd, F f) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  alignas(8) char buf[4096];
  for (;;) {
    ssize_t n = ::getdents64(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buf + at);
      f(d->d_name);
      at += d->d_reclen;
    }
  }
}

// Removes the reports of the folder beyond the newest KEEP_REPORTS (by the
// time and process in their names); other files stay. Only
// async-signal-safe calls.
void prune_reports(const char* folder) {
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ReportKey newest[dg::KEEP_REPORTS];  // ascending
  std::size_t kept = 0, total = 0;
  bool read = each_entry(fd, [&](const char* name) {
    ReportKey k;
    if (!report_key(name, k)) return;
    ++total;
    if (kept == dg::KEEP_REPORTS) {
      if (!(newest[0] < k)) return;
      for (std::size_t i = 1; i < kept; ++i) newest[i - 1] = newest[i];
      --kept;
    }
    std::size_t i = kept++;
    for (; i > 0 && k < newest[i - 1]; --i) newest[i] = newest[i - 1];
    newest[i] = k;
  });
  if (read && total > dg::KEEP_REPORTS) {
    each_entry(fd, [&](const char* name) {
      ReportKey k;
      if (report_key(name, k) && k < newest[0]) ::unlinkat(fd, name, 0);
    });
  }
  ::close(fd);
}

// Writes a report (head, then the backtrace of this thread) and the notice
// on stderr; the notice is also left in `notice`. Only async-signal-safe
// calls.
void write_report(Span head, Buf& notice) {
  char path[PATH_MAX_BYTES];
  Buf p{path, sizeof path};
  p.add(g_folder, g_folder_len);
  p.add("/crash-");
  struct timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  unsigned __int128 ms = ts.tv_sec < 0 ? 0 : (unsigned __int128)ts.tv_sec * 1000 + (unsigned)(ts.tv_nsec / 1000000);
  char digits[48];
  p.add(digits, std::size_t(dg::put_decimal(digits, ms) - digits));
  p.add("-");
  p.add(digits, std::size_t(dg::put_decimal(digits, (unsigned)::getpid()) - digits));
  p.add(".log");

  int err = make_folders(g_folder, g_folder_len);
  if (err == 0) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      err = errno;
    } else {
      write_all(fd, head.p, head.n, err);
      void* frames[128];
      int n = ::backtrace(frames, 128);
      if (err == 0) ::backtrace_symbols_fd(frames, n, fd);
      if (::close(fd) != 0 && err == 0) err = errno;
    }
  }
  if (err == 0) {
    prune_reports(g_folder);
    notice.add("Tolvane encountered an unexpected error. A diagnostic log was saved to:\n");
    notice.add(path);
    notice.add("\n\nPlease include this file when reporting the problem.");
  } else {
    notice.add("Tolvane encountered an unexpected error. It could not write the diagnostic log to:\n");
    notice.add(path);
    notice.add("\n\n");
    const char* why = ::strerrordesc_np(err);
    notice.add(why ? why : "unknown error");
  }
  int ignored = 0;
  write_all(2, notice.p, notice.n, ignored);
  write_all(2, "\n", 1, ignored);
}

// The report of a failure outside a signal handler.
void report(std::optional<std::string_view> location) {
  if (t_reported) return;
  t_reported = 1;
  std::string head = dg::panic_report(dg::BUILD, location, std::string_view(g_profile, g_profile_len), "");
  head.pop_back();  // the backtrace's own lines end the report
  char text[PATH_MAX_BYTES + 512];
  Buf notice{text, sizeof text};
  write_report({head.data(), head.size()}, notice);
  if (g_box.load() && platform::win32::system_in_use() == "sdl")
    platform::win32::message_box(dg::NAME, std::string_view(notice.p, notice.n));
}

void on_fatal(std::string_view, const std::source_location& where) {
  report(base::cat(dg::source_relative(where.file_name()), ":", where.line(), ":", where.column()));
}

void on_terminate() {
  report(std::nullopt);
  std::abort();
}

void on_signal(int sig) {
  if (!t_reported) {
    t_reported = 1;
    char text[PATH_MAX_BYTES + 512];
    Buf notice{text, sizeof text};
    write_report({g_signal_head, g_signal_head_len}, notice);
  }
  ::raise(sig);
}

}  // namespace

void install_panic_handler() {
  std::string folder = (dg::data_base() / "tolvane" / "crash-logs").string();
  g_folder_len = std::min(folder.size(), PATH_MAX_BYTES - 1);
  std::memcpy(g_folder, folder.data(), g_folder_len);
  const char* profile = std::getenv("TOL_VANE_MODS_PROFILE");
  std::string name;
  if (profile && dg::valid_profile(profile)) name = profile;
  g_profile_len = name.size();
  std::memcpy(g_profile, name.data(), name.size());
  std::string head = dg::panic_report(dg::BUILD, std::nullopt, name, "");
  head.pop_back();
  g_signal_head_len = std::min(head.size(), sizeof g_signal_head);
  std::memcpy(g_signal_head, head.data(), g_signal_head_len);

  // The first backtrace loads what it needs; later ones allocate nothing.
  void* warm[4];
  ::backtrace(warm, 4);

  base::set_fatal_handler(on_fatal);
  std::set_terminate(on_terminate);
  stack_t alt{};
  alt.ss_sp = g_alt_stack;
  alt.ss_size = sizeof g_alt_stack;
  ::sigaltstack(&alt, nullptr);
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
}

void allow_crash_box(bool allowed) { g_box.store(allowed); }

}  // namespace game::shell
