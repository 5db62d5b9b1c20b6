#pragma once
// Opening and reading a file from outside the program, and finding the file
// a path leads to, shared by every layer that reads or replaces files.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <utility>

#include "base/byte_buf.hpp"

namespace base {

// A regular file open for reading: its descriptor (closed with the value,
// blocking reads) and the size it had when it was opened.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  OpenFile(OpenFile&& o) noexcept : fd_(std::exchange(o.fd_, -1)), size_(o.size_) {}
  OpenFile& operator=(OpenFile&& o) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }
  // Gives the descriptor away: the caller closes it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Whether a file that passes the bound is refused or read up to it.
enum class Over : std::uint8_t { refuse, prefix };

// Opens a regular file of at most `max` bytes, or says why not: missing,
// unreadable, a folder ("Is a directory"), a pipe, device or socket ("not a
// regular file (a pipe)": looked at before it is opened, and never waited
// on), or larger than `max` ("too large: N bytes, at most MAX"). The reason
// is a short text without the path. With Over::prefix a larger file opens.
std::expected<OpenFile, std::string> open_regular(const std::filesystem::path& p, std::size_t max,
                                                  Over over = Over::refuse);

// The bytes of a regular file, as open_regular refuses them; a file that
// goes on past `max` while it is read (one whose size lies, or that grows) is
// refused too (Over::prefix: its first `max` bytes). A file that ends before
// the size it had when opened is an error ("the file ended after N of its M
// bytes"): it changed while it was read.
std::expected<ByteBuf, std::string> read_regular_bytes(const std::filesystem::path& p, std::size_t max,
                                                       Over over = Over::refuse);
// The rest of an open file that had `size` bytes when it was opened (0: not
// known), read as read_regular_bytes reads it.
std::expected<ByteBuf, std::string> read_open(int fd, std::uint64_t size, std::size_t max, Over over);
// The same as text.
std::expected<std::string, std::string> read_regular(const std::filesystem::path& p, std::size_t max);

// The file a path leads to: the path itself, or the last target of the
// symbolic links it names (relative targets from the link's folder), which
// need not exist; a loop or a link that cannot be read gives the reason.
std::expected<std::filesystem::path, std::string> link_target(const std::filesystem::path& p);

// What stands at a path that exists and is not a regular file (following
// links): "a folder", "a pipe", "a device", "a socket" or "not a file"; empty
// when the path names a regular file, nothing or cannot be looked at.
std::string not_regular(const std::filesystem::path& p);

}  // namespace base
