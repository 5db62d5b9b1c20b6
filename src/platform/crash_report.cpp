/*
 * Builds a crash report from texts stored in advance, adds a backtrace, then thins out older
 * reports and prints a notice. prepare() has to fill the global buffers before write() or a signal
 * handler reads them. From there a signal and a direct call of write() take the same path: folder,
 * file, pruning, notice. That path works in stack and static buffers, because a crash can leave
 * the heap locked or damaged; report_name() returns a std::string and stays off it. The file names
 * write() builds must keep the form report_key() parses, or pruning passes them by.
 */
#include "platform/crash_report.hpp"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::crash_report {

namespace {

// Prepared once and only read afterwards.
constexpr std::size_t PATH_MAX_BYTES = 4096;

// Zero-terminated text of at most 4095 bytes; n leaves out the terminator.
struct Text {
  char p[PATH_MAX_BYTES];
  std::size_t n = 0;
  void set(std::string_view s) {
    n = std::min(s.size(), sizeof p - 1);
    std::memcpy(p, s.data(), n);
    p[n] = 0;
  }
};
Text g_folder;       // .../crash-logs
Text g_signal_head;  // the report up to its backtrace, without a location
Text g_saved, g_saved_end, g_not_saved;
// The handler runs here because a stack overflow leaves no room on the normal stack. It has to
// hold several 4 KiB buffers at once, those of on_signal, write and the folder functions.
alignas(16) char g_alt_stack[1 << 16];

// Set once this thread has written its report.
thread_local volatile sig_atomic_t t_reported = 0;

// Decimal digits of v at out (no terminator); returns the end.
char* put_decimal(char* out, unsigned __int128 v) {
  // The largest 128-bit value has 39 digits. They come out lowest first and are copied back
  // reversed: 105 is stored as 5, 0, 1. The do loop gives 0 its one digit.
  char rev[40];
  int n = 0;
  do {
    rev[n++] = char('0' + int(v % 10));
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = rev[--n];
  return out;
}

// Appends to a fixed buffer; stops at its end.
struct Buf {
  char* p;
  std::size_t cap;
  std::size_t n = 0;
  void add(const char* s, std::size_t len) {
    // One byte stays reserved for the zero: a cap of 8 takes 7 characters, and the rest is dropped
    // silently.
    for (std::size_t i = 0; i < len && n + 1 < cap; ++i) p[n++] = s[i];
    if (cap > 0) p[n] = 0;
  }
  void add(const Text& t) { add(t.p, t.n); }
  void add(const char* s) { add(s, std::strlen(s)); }
};

// A write may take only part of the data, so the loop goes on from where it stopped. err changes
// only on failure, which lets write() pass in its running error.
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
  // Cuts the path at each slash and at its end: "/a/b" makes "/a", then "/a/b". Starting at 1
  // skips the empty name before a leading slash.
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
  // 38 digits always fit 128 bits and 19 fit 64, so a longer number is rejected before it can
  // wrap.
  if (!digits(p, key.ms, 38) || *p++ != '-' || !digits(p, key.pid, 19)) return false;
  return std::strcmp(p, ".log") == 0;
}

// Calls f with the name of every entry of the open folder; false when the
// folder cannot be read.
template <class F>
bool each_entry(int fd, F f) {
  // prune() walks the folder twice through one descriptor, so each walk starts by rewinding it.
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  alignas(8) char buf[4096];
  for (;;) {
    // Reads raw entries into the stack buffer, since opendir would allocate. Records vary in
    // length, hence the step by d_reclen.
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

void on_signal(int sig) {
  if (first_on_thread()) {
    char text[PATH_MAX_BYTES + 512];
    write(std::string_view(g_signal_head.p, g_signal_head.n), text);
  }
  ::raise(sig);
}

}  // namespace

void prepare(const Texts& t) {
  g_folder.set(t.folder);
  g_signal_head.set(t.signal_head);
  g_saved.set(t.saved);
  g_saved_end.set(t.saved_end);
  g_not_saved.set(t.not_saved);
  // The first backtrace loads what it needs; later ones allocate nothing.
  void* warm[4];
  ::backtrace(warm, 4);
}

void install_signal_handlers() {
  stack_t alt{};
  alt.ss_sp = g_alt_stack;
  alt.ss_size = sizeof g_alt_stack;
  ::sigaltstack(&alt, nullptr);
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  // SA_RESETHAND restores the default action on entry and SA_NODEFER leaves the signal unblocked,
  // so the raise in on_signal ends the process at once instead of entering the handler again.
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
}

bool first_on_thread() {
  if (t_reported) return false;
  // Set before the report is written, so that a different signal raised during the writing does
  // not start a second report.
  t_reported = 1;
  return true;
}

std::string report_name(unsigned __int128 ms, std::uint64_t pid) {
  char digits[48];
  std::string out = "crash-";
  out.append(digits, put_decimal(digits, ms));
  out += '-';
  out.append(digits, put_decimal(digits, pid));
  return out + ".log";
}

void prune(const char* folder) {
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // newest[0] is the oldest key kept. Once the array is full, a key must beat it to get in; the
  // others then move down one place and the new key is sorted in from the top.
  ReportKey newest[KEEP_REPORTS];  // ascending
  std::size_t kept = 0, total = 0;
  bool read = each_entry(fd, [&](const char* name) {
    ReportKey k;
    if (!report_key(name, k)) return;
    ++total;
    if (kept == KEEP_REPORTS) {
      if (!(newest[0] < k)) return;
      for (std::size_t i = 1; i < kept; ++i) newest[i - 1] = newest[i];
      --kept;
    }
    std::size_t i = kept++;
    for (; i > 0 && k < newest[i - 1]; --i) newest[i] = newest[i - 1];
    newest[i] = k;
  });
  // More than KEEP_REPORTS matches mean the array is full, so newest[0] is the cutoff: of 23
  // reports with different keys, the three below it go.
  if (read && total > KEEP_REPORTS) {
    each_entry(fd, [&](const char* name) {
      ReportKey k;
      if (report_key(name, k) && k < newest[0]) ::unlinkat(fd, name, 0);
    });
  }
  ::close(fd);
}

std::size_t write(std::string_view head, std::span<char> out) {
  char path[PATH_MAX_BYTES];
  Buf p{path, sizeof path};
  p.add(g_folder);
  p.add("/crash-");
  struct timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // A clock before 1970 counts as 0. 5 s and 250000000 ns give 5250.
  unsigned __int128 ms = ts.tv_sec < 0 ? 0 : (unsigned __int128)ts.tv_sec * 1000 + (unsigned)(ts.tv_nsec / 1000000);
  char digits[48];
  p.add(digits, std::size_t(put_decimal(digits, ms) - digits));
  p.add("-");
  p.add(digits, std::size_t(put_decimal(digits, (unsigned)::getpid()) - digits));
  p.add(".log");

  int err = make_folders(g_folder.p, g_folder.n);
  if (err == 0) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      err = errno;
    } else {
      write_all(fd, head.data(), head.size(), err);
      void* frames[128];
      int n = ::backtrace(frames, 128);
      // Writes straight to the descriptor, where backtrace_symbols would allocate its result.
      if (err == 0) ::backtrace_symbols_fd(frames, n, fd);
      if (::close(fd) != 0 && err == 0) err = errno;
    }
  }
  Buf notice{out.data(), out.size()};
  if (err == 0) {
    // Runs after the new file is closed, so the new report counts among those kept.
    prune(g_folder.p);
    notice.add(g_saved);
    notice.add(path);
    notice.add(g_saved_end);
  } else {
    notice.add(g_not_saved);
    notice.add(path);
    notice.add("\n\n");
    const char* why = ::strerrordesc_np(err);
    notice.add(why ? why : "unknown error");
  }
  // A failure to write the notice has nowhere to be reported. The newline below is not part of the
  // returned length.
  int ignored = 0;
  write_all(2, notice.p, notice.n, ignored);
  write_all(2, "\n", 1, ignored);
  return notice.n;
}

}  // namespace platform::crash_report
