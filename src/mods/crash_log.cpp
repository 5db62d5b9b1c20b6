/*
 * Builds one-line failure records and appends them to a log under the user's data folder. append
 * makes the parent folders, formats through line, then writes until all bytes are out, and hands a
 * failed system call back as text with the path in front.
 */
#include "mods/crash_log.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/text.hpp"
#include "game/shell/diagnostics.hpp"

namespace mods::crash_log {

namespace fs = std::filesystem;

fs::path path() { return game::shell::diagnostics::data_base() / "tolvane" / "mods-crash.log"; }

std::string line(std::string_view mod, std::string_view doing, std::string_view message) {
  std::string out = base::cat(mod, ": ", doing, ": ", message);
  // The sweep covers the whole record, so a break in mod or doing is blanked as well.
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out + "\n";
}

std::expected<void, std::string> append(const fs::path& file, std::string_view mod, std::string_view doing,
                                        std::string_view message) {
  // Each missing folder made 0700.
  fs::path dir;
  // For /a/b/x.log this tries /, /a and /a/b in turn; a folder that exists answers EEXIST and is
  // passed over.
  for (const fs::path& part : file.parent_path()) {
    dir /= part;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return std::unexpected(base::cat(dir.string(), ": ", std::strerror(errno)));
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(base::cat(file.string(), ": ", std::strerror(errno)));
  const std::string text = line(mod, doing, message);
  std::size_t done = 0;
  // A write may take only part of the text, so the next one starts at done; an interrupted call is
  // simply repeated.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close, which may overwrite errno.
      const int e = errno;
      ::close(fd);
      return std::unexpected(base::cat(file.string(), ": ", std::strerror(e)));
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return {};
}

}  // namespace mods::crash_log
