#include "base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

namespace fs = std::filesystem;

std::expected<std::string, std::string> read_regular(const fs::path& p, std::size_t max) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  auto fail = [&](std::string why) {
    ::close(fd);
    return std::unexpected(std::move(why));
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (st.st_size < 0 || std::uintmax_t(st.st_size) > max) return fail("larger than expected");
  std::string text;
  text.reserve(std::size_t(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    if (text.size() + std::size_t(n) > max) return fail("larger than expected");
    text.append(buf, std::size_t(n));
  }
  ::close(fd);
  return text;
}

std::expected<fs::path, std::string> link_target(const fs::path& path) {
  constexpr int MAX_LINKS = 40;
  fs::path p = path;
  for (int i = 0; i <= MAX_LINKS; ++i) {
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    if (st.type() == fs::file_type::not_found) return p;
    if (ec) return std::unexpected(ec.message());
    if (!fs::is_symlink(st)) return p;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) return std::unexpected(ec.message());
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return std::unexpected(std::string(std::strerror(ELOOP)));
}

}  // namespace base
