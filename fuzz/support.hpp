#pragma once
// Helpers shared by the fuzz entry points: a reader that takes the leading
// fields of an input, the failure check, and a scratch folder for readers
// that take a file rather than bytes.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

using Span = std::span<const std::uint8_t>;

// A broken invariant: libFuzzer records the input as a crash.
inline void check(bool ok) {
  if (!ok) std::abort();
}

// Takes fields from the front of an input; a field past the end reads as 0
// (or as empty) so that every input is usable.
struct Input {
  Span bytes;

  std::uint8_t u8() {
    if (bytes.empty()) return 0;
    std::uint8_t v = bytes[0];
    bytes = bytes.subspan(1);
    return v;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
  Span take(std::size_t n) {
    n = std::min(n, bytes.size());
    Span out = bytes.first(n);
    bytes = bytes.subspan(n);
    return out;
  }
  // Up to the next line feed (dropped), at most `max` bytes.
  std::string_view line(std::size_t max = 256) {
    std::size_t n = 0;
    while (n < bytes.size() && n < max && bytes[n] != '\n') ++n;
    std::string_view out(reinterpret_cast<const char*>(bytes.data()), n);
    bytes = bytes.subspan(std::min(bytes.size(), n + 1));
    return out;
  }
  Span rest() { return take(bytes.size()); }
};

// FNV-1a of the input: picks a deterministic sample of inputs for costly checks.
inline std::uint32_t hash(Span b) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t c : b) h = (h ^ c) * 16777619u;
  return h;
}

// A folder of this process, in memory where the system has one, removed at
// exit. libFuzzer can end without running exit handlers, so folders of
// processes that are gone are removed when the next one starts.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    constexpr std::string_view prefix = "tolvane-fuzz-";
    for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
    }
    auto d = base / (std::string(prefix) + std::to_string(::getpid()));
    std::filesystem::create_directories(d, ec);
    if (ec) std::abort();
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(scratch(), e);
    });
    return d;
  }();
  return dir;
}

// Works in `dir` while alive, so that readers of files relative to the
// working folder read the scratch folder's, and the fuzzer's own relative
// paths still hold between inputs.
struct InFolder {
  std::filesystem::path back = std::filesystem::current_path();
  explicit InFolder(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
  ~InFolder() { std::filesystem::current_path(back); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
};

inline void write_file(const std::filesystem::path& p, Span b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) std::abort();
}

inline void write_file(const std::filesystem::path& p, std::string_view s) {
  write_file(p, Span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

}  // namespace fuzz
