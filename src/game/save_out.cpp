/*
 * Replaces a file as a single step seen from outside, by filling a hidden neighbour and renaming
 * it. The helpers report plain errno values, and write_atomic turns them into text and removes the
 * part file on failure.
 */
#include "game/save_out.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace game::save_out {

namespace fs = std::filesystem;

namespace {

std::string system_error(int e) { return std::strerror(e); }

// Writes everything to a fresh file; the errno of the first failure, or 0.
int write_fresh(const fs::path& p, std::span<const std::uint8_t> bytes) {
  ::unlink(p.c_str());
  // The unlink above clears a leftover part file, which O_EXCL would otherwise refuse.
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  std::size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // write may take fewer bytes than asked, so the loop resumes from done.
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the target's name does not come to stand for unwritten data.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// Best effort: the rename has already happened, so a failure here is not reported.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::expected<void, std::string> write_atomic(const fs::path& target, std::span<const std::uint8_t> bytes) {
  const std::string shown = target.string();
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const fs::path name = target.filename();
  if (name.empty() || name == "." || name == "..") return std::unexpected(shown + ": not a file name");
  const fs::path part = folder / ("." + name.string() + ".tolvane-part");
  if (int e = write_fresh(part, bytes)) {
    ::unlink(part.c_str());
    return std::unexpected(shown + ": " + system_error(e));
  }
  if (std::rename(part.c_str(), target.c_str()) != 0) {
    // Kept before unlink can overwrite errno.
    int e = errno;
    ::unlink(part.c_str());
    return std::unexpected(shown + ": " + system_error(e));
  }
  sync_folder(folder);
  return {};
}

}  // namespace game::save_out
