/*
 * Reads whole regular files into memory under a size limit, and finds where a chain of symbolic
 * links ends. A path is checked, opened and checked again, then its descriptor and the size seen
 * go to the reading loop, which trusts neither the size nor one read to be the whole file.
 * Failures come back as text in the expected's error.
 */
#include "base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/text.hpp"

namespace base {

namespace fs = std::filesystem;

namespace {

std::string kind_of(mode_t m) {
  if (S_ISREG(m)) return {};
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a pipe";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a file";
}

// Why a file of this mode is not read; empty for a regular file.
std::string refusal(mode_t m) {
  if (S_ISREG(m)) return {};
  if (S_ISDIR(m)) return std::strerror(EISDIR);
  return cat("not a regular file (", kind_of(m), ")");
}

std::string too_large(std::uint64_t size, std::size_t max) { return cat("too large: ", size, " bytes, at most ", max); }

}  // namespace

OpenFile& OpenFile::operator=(OpenFile&& o) noexcept {
  // Without this test a move onto itself would close the descriptor it is meant to keep.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    size_ = o.size_;
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<OpenFile, std::string> open_regular(const fs::path& p, std::size_t max, Over over) {
  // Looked at before it is opened: opening a device or a pipe may wait or
  // do something of its own.
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::unexpected(std::string(std::strerror(errno)));
  if (std::string why = refusal(st.st_mode); !why.empty()) return std::unexpected(std::move(why));
  // Without blocking, should it have become a pipe since.
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  // From here the destructor closes the descriptor on every early return.
  OpenFile f(fd, 0);
  // The path may have come to name something else since the first look; this one is about the file
  // really opened.
  if (::fstat(fd, &st) != 0) return std::unexpected(std::string(std::strerror(errno)));
  if (std::string why = refusal(st.st_mode); !why.empty()) return std::unexpected(std::move(why));
  const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  if (over == Over::refuse && size > max) return std::unexpected(too_large(size, max));
  // Only the opening was to be non-blocking. The other flags stay, and read_open can then wait for
  // data instead of failing with EAGAIN.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return std::unexpected(std::string(std::strerror(errno)));
  return OpenFile(f.release(), size);
}

std::expected<ByteBuf, std::string> read_open(int fd, std::uint64_t size, std::size_t max, Over over) {
  // Room for the size it has and one byte more, to see it end; 64 KiB when
  // it tells none, twice as much again while it goes on.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, max));
  // When refusing, one byte past max is let in as proof of excess: with max 100, a 101st byte ends
  // the loop and gives the error. At SIZE_MAX the addition would wrap to 0.
  const std::size_t limit = over == Over::refuse && max < SIZE_MAX ? max + 1 : max;
  ByteBuf out(std::min(limit, size == 0 ? std::size_t{65536} : want + 1));
  std::size_t have = 0;
  for (;;) {
    if (have == out.size()) {
      if (have >= limit) break;
      // Compared by halves so that doubling can't overflow; the last step lands on limit exactly,
      // as 65536 does with a limit of 100000.
      out.resize(out.size() > limit / 2 ? limit : out.size() * 2);
    }
    const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(std::string(std::strerror(errno)));
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > max) {
    if (over == Over::refuse) return std::unexpected(cat("too large: more than ", max, " bytes"));
    have = max;
  }
  out.resize(have);
  // want is already capped at max, so a file cut to max is not taken for one that shrank.
  if (have < want)
    return std::unexpected(
        cat("the file ended after ", have, " of its ", want, " bytes (it changed while it was read)"));
  return out;
}

std::expected<ByteBuf, std::string> read_regular_bytes(const fs::path& p, std::size_t max, Over over) {
  auto f = open_regular(p, max, over);
  if (!f) return std::unexpected(std::move(f).error());
  return read_open(f->fd(), f->size(), max, over);
}

std::expected<std::string, std::string> read_regular(const fs::path& p, std::size_t max) {
  auto b = read_regular_bytes(p, max);
  if (!b) return std::unexpected(std::move(b).error());
  return std::string(b->begin(), b->end());
}

// Empty for a regular file and also for a path that can't be looked up.
std::string not_regular(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return kind_of(st.st_mode);
}

std::expected<fs::path, std::string> link_target(const fs::path& path) {
  constexpr int MAX_LINKS = 40;
  fs::path p = path;
  // The extra round looks at what the 40th link leads to; a 41st link gives ELOOP.
  for (int i = 0; i <= MAX_LINKS; ++i) {
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    // Tested before ec, which may be set for a missing path too: a dangling link yields the path
    // it points to.
    if (st.type() == fs::file_type::not_found) return p;
    if (ec) return std::unexpected(ec.message());
    if (!fs::is_symlink(st)) return p;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) return std::unexpected(ec.message());
    // A relative target counts from the link's own folder: /a/b pointing to c gives /a/c.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return std::unexpected(std::string(std::strerror(ELOOP)));
}

}  // namespace base
