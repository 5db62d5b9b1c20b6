/*
 * Locates the game's executable and root folder, then resolves names below that root and reads the
 * files within a size bound for their kind. locate chooses the source and from_executable or
 * from_root turns it into a GameDir; path does the name lookup that read, read_optional, exists
 * and data_name_path build on. Two pieces of state last for the whole process, each behind its
 * mutex: the paths already warned about and the last executable read.
 */
#include "formats/game_dir.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

#include "base/bytes.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/exe_file.hpp"
#include "formats/pack.hpp"
#include "formats/settings.hpp"

namespace formats {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view M1 =
    "Choose the game's executable with --game-exe, set TOLVANE_GAME_EXE, or add game_exe = \"...\" "
    "to tolvane.toml. A folder may also be supplied with --game-dir, TOLVANE_GAME_DIR, or game_dir.";

std::unexpected<Error> m1() { return std::unexpected(Error::io(std::string(M1))); }

Error m2(const fs::path& folder) {
  return Error::io(base::cat("Tolvane could not identify the game's 32-bit executable in \"",
                             folder.string(),
                             "\". Select the executable file, or choose its folder with --game-dir."));
}

std::optional<std::string> env(const char* name) { return env_value(name); }

// Calls `f` with each entry of `dir` until it returns true. An entry that
// cannot be read is passed over; a folder that cannot be opened has none.
template <class F>
void for_each_entry(const fs::path& dir, F f) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return;
  for (fs::directory_iterator end; it != end;) {
    if (f(it->path())) return;
    it.increment(ec);
    ec.clear();
  }
}

// Also true for a bare name such as game.exe, whose parent_path is empty; find_ignoring_case and
// data_name_path therefore take an empty folder as the working one.
bool has_parent(const fs::path& p) { return !p.empty() && p.has_relative_path(); }

// from_root accepts a folder without an executable; here that becomes an error naming the folder.
Result<GameDir> from_folder_or_m2(const fs::path& r) {
  GameDir d = GameDir::from_root(r);
  if (d.exe) return d;
  return std::unexpected(m2(r));
}

}  // namespace

std::optional<fs::path> find_ignoring_case(const fs::path& dir, std::string_view name) {
  std::optional<fs::path> found;
  for_each_entry(dir.empty() ? fs::path(".") : dir, [&](const fs::path& p) {
    std::string entry = p.filename().string();
    if (!base::same_ignoring_case(entry, name)) return false;
    // Joined to dir as given, so an empty dir yields the bare entry name and not "./name".
    found = dir / entry;
    return true;
  });
  return found;
}

std::string_view missing_game_exe_message() { return M1; }

namespace {

// Up to `limit` bytes of the file from its start.
Result<base::ByteBuf> read_start(const fs::path& p, std::size_t limit) {
  auto b = base::read_regular_bytes(p, limit, base::Over::prefix);
  if (!b) return std::unexpected(Error::io(base::cat(p.string(), ": ", b.error())));
  return std::move(*b);
}

}  // namespace

std::size_t max_size(FileKind kind) {
  switch (kind) {
    case FileKind::save: return pack::MAX_UNPACKED + (std::size_t{1} << 20);
    case FileKind::executable: return 16'000'000;
    case FileKind::table: return std::size_t{16} << 20;
    case FileKind::picture: return std::size_t{128} << 20;
    case FileKind::sound: return std::size_t{128} << 20;
    case FileKind::video: return std::size_t{256} << 20;
    case FileKind::settings: return MAX_CONFIG;
  }
  return 0;
}

Result<base::ByteBuf> read_file(const fs::path& p, FileKind kind) {
  auto b = base::read_regular_bytes(p, max_size(kind));
  if (!b) return std::unexpected(Error::io(base::cat(p.string(), ": ", b.error())));
  return std::move(*b);
}

void warn_left_out(const fs::path& p, std::string_view why) {
  static std::mutex m;
  // Never freed, so it still exists for a warning raised while static objects are being destroyed.
  static std::set<std::string>& named = *new std::set<std::string>;
  std::string shown = p.string();
  {
    std::lock_guard lock(m);
    // Test and insertion are one step under the lock, so two threads cannot both print the same
    // path. Paths are compared as text: two spellings of one file are named twice.
    if (!named.insert(shown).second) return;
  }
  const std::string line = base::cat("warning: ", shown, ": ", why, " (left out)\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool is_game_executable(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec || size < 1'000'000 || size > 16'000'000) return false;
  // The headers only: the DOS header's word at 0x3C names the PE header.
  auto bytes = read_start(p, 4096);
  // The word at 0x3C ends at byte 64, so a shorter start cannot be asked for it.
  if (!bytes || bytes->size() < 64) return false;
  // Held in 64 bits so that e + 26 cannot wrap, even for 0xFFFFFFFF.
  std::uint64_t e = base::le32(*bytes, 0x3C);
  // The last field tested ends 26 bytes after the PE header's start. With e = 8192 the first 4096
  // bytes do not reach it, so 8218 are read instead; an offset beyond the file's size is not read
  // again and fails the bounds test below.
  if (e + 26 > bytes->size() && e + 26 <= size) bytes = read_start(p, static_cast<std::size_t>(e + 26));
  if (!bytes || bytes->size() < 64) return false;
  const auto& b = *bytes;
  if (b[0] != 'M' || b[1] != 'Z') return false;
  if (e + 26 > b.size()) return false;
  if (b[e] != 'P' || b[e + 1] != 'E' || b[e + 2] != 0 || b[e + 3] != 0) return false;
  // 0x014C is the i386 machine type and 0x010B the PE32 optional header; a 64-bit image has other
  // values in both.
  return base::le16(b, e + 4) == 0x014C && base::le16(b, e + 24) == 0x010B;
}

std::optional<fs::path> find_game_executable(const fs::path& folder) {
  std::optional<fs::path> found;
  bool several = false;
  for_each_entry(folder, [&](const fs::path& p) {
    // The extension is tested first, so files of other types are not opened.
    if (!base::same_ignoring_case(p.extension().string(), ".exe") || !is_game_executable(p)) return false;
    // Becomes true at the second match, which also ends the scan.
    several = found.has_value();
    found = p;
    return several;
  });
  if (several) return std::nullopt;
  return found;
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

Result<GameDir> GameDir::from_executable(const fs::path& p) {
  if (is_game_executable(p)) {
    fs::path root = has_parent(p) ? p.parent_path() : fs::path(".");
    return GameDir{root, p};
  }
  // With no folder to name, the general advice on choosing an executable is given instead.
  if (!has_parent(p)) return m1();
  return std::unexpected(m2(p.parent_path()));
}

GameDir GameDir::from_root(const fs::path& r) {
  GameDir d{r, std::nullopt};
  if (auto e = env("TOLVANE_GAME_EXE")) {
    fs::path exe(*e);
    // An executable named in the environment settles a folder where the search would find several
    // and give nothing. Paths are compared by component, not resolved: "/g/game.exe" matches the
    // root "/g" but not "/g/".
    if (has_parent(exe) && exe.parent_path() == r) {
      d.exe = exe;
      return d;
    }
  }
  d.exe = find_game_executable(r);
  return d;
}

Result<GameDir> GameDir::locate(std::span<const std::string> args) {
  if (args.size() >= 2) {
    std::optional<std::string> exe_arg, dir_arg;
    // The first occurrence of each option wins, and an option standing last, with no value after
    // it, is ignored.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (!exe_arg && args[i] == "--game-exe") exe_arg = args[i + 1];
      if (!dir_arg && args[i] == "--game-dir") dir_arg = args[i + 1];
    }
    if (exe_arg) {
      TRY(GameDir d, from_executable(*exe_arg));
      // The folder option replaces only the root, so data files may come from a different folder
      // than the executable.
      if (dir_arg) d.root = *dir_arg;
      return d;
    }
    if (dir_arg) return from_folder_or_m2(*dir_arg);
  }
  // The first source that is set decides: if its value is bad, its error is returned and the later
  // sources are not tried.
  if (auto e = env("TOLVANE_GAME_EXE")) return from_executable(*e);
  if (auto d = env("TOLVANE_GAME_DIR")) return from_folder_or_m2(*d);
  if (auto e = config_file_value("game_exe")) return from_executable(*e);
  if (auto d = config_file_value("game_dir")) return from_folder_or_m2(*d);
  return m1();
}

fs::path GameDir::path(std::string_view rel) const {
  fs::path out = root;
  bool resolving = true;
  std::size_t start = 0;
  // start passes rel.size() after the last component, which ends the loop: for "a/b" it goes 0, 2,
  // 4. Doubled or trailing separators give empty components, which are skipped.
  while (start <= rel.size()) {
    std::size_t end = rel.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view component = rel.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    fs::path next = out / fs::path(std::string(component));
    if (resolving) {
      std::error_code ec;
      // symlink_status looks at the link itself, so a dangling link counts as present and keeps
      // its exact name.
      if (!fs::exists(fs::symlink_status(next, ec))) {
        if (auto found = find_ignoring_case(out, component)) next = *found;
        else resolving = false;
      }
    }
    out = std::move(next);
  }
  return out;
}

Result<base::ByteBuf> GameDir::read(std::string_view rel, FileKind kind) const { return read_file(path(rel), kind); }

std::optional<base::ByteBuf> GameDir::read_optional(std::string_view rel, FileKind kind, bool warn) const {
  return formats::read_optional(path(rel), kind, warn);
}

std::optional<base::ByteBuf> read_optional(const fs::path& p, FileKind kind, bool warn) {
  std::error_code ec;
  // A dangling link counts as there, so it is warned about rather than taken as missing.
  if (!fs::exists(fs::symlink_status(p, ec))) return std::nullopt;
  auto b = base::read_regular_bytes(p, max_size(kind));
  if (!b) {
    if (warn) warn_left_out(p, b.error());
    return std::nullopt;
  }
  return std::move(*b);
}

bool GameDir::exists(std::string_view rel) const {
  std::error_code ec;
  // Unlike the lookup in path, this follows links: a dangling one does not exist.
  return fs::exists(fs::status(path(rel), ec));
}

Result<fs::path> GameDir::data_name_path(std::string_view folder, std::string_view name) const {
  if (!is_plain_file_name(name))
    return std::unexpected(Error::invalid(base::cat("\"", name, "\" is not a plain file name")));
  fs::path p = path(base::cat(folder, "/", name));
  std::error_code ec;
  fs::path base_dir = fs::weakly_canonical(root.empty() ? fs::path(".") : root, ec);
  if (ec) return p;
  // Resolving links on both sides reveals a link inside the root that points elsewhere.
  fs::path full = fs::weakly_canonical(p, ec);
  if (ec) return p;
  auto b = base_dir.begin(), f = full.begin();
  // Every component of the root must begin the full path. Comparing components and not text keeps
  // "/game2/x" from passing as inside "/game".
  for (; b != base_dir.end(); ++b, ++f) {
    if (b->empty()) continue;
    if (f == full.end() || *b != *f)
      return std::unexpected(Error::invalid(base::cat("\"", name, "\" leads outside the game folder")));
  }
  return p;
}

Result<base::ByteBuf> GameDir::read_executable() const {
  if (!exe) return std::unexpected(m2(root));
  return read_file(*exe, FileKind::executable);
}

namespace {

// The last executable read, with what identified its file then.
struct HeldExe {
  // Guards the fields below, which are replaced together so that the bytes belong to the path and
  // stamp beside them.
  std::mutex m;
  std::filesystem::path path;
  struct stat seen {};
  std::shared_ptr<const base::ByteBuf> bytes;
};

bool same_file(const struct stat& a, const struct stat& b) {
  // A file replaced by renaming shows in the inode, one rewritten in place in its size or
  // modification time.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

Result<std::shared_ptr<const base::ByteBuf>> shared_executable(const GameDir& dir) {
  const std::optional<fs::path>& exe = dir.exe;
  if (!exe) return std::unexpected(m2(dir.root));
  static HeldExe& held = *new HeldExe;
  struct stat now {};
  // Taken before the read: if the file changes in between, the older stamp no longer matches and
  // the next call reads again.
  const bool known = ::stat(exe->c_str(), &now) == 0;
  // Held during the read too, so threads asking at once wait and share one copy.
  std::lock_guard lock(held.m);
  if (known && held.bytes && held.path == *exe && same_file(held.seen, now)) return held.bytes;
  auto b = read_file(*exe, FileKind::executable);
  if (!b) return std::unexpected(b.error());
  auto shared = std::make_shared<const base::ByteBuf>(std::move(*b));
  // Without a stamp there is nothing to compare later, so the bytes are returned but not held.
  // Replacing held bytes leaves earlier callers' copies alive through their own pointers.
  if (known) held.path = *exe, held.seen = now, held.bytes = shared;
  return shared;
}

// Tests only for a regular file; the headers are not looked at.
bool GameDir::has_executable() const {
  if (!exe) return false;
  std::error_code ec;
  return fs::is_regular_file(*exe, ec);
}

std::optional<GameDir> test_game_dir() {
  // When this variable is set it decides alone: a bad value gives none, without trying the folder
  // variable.
  if (auto e = env("TOLVANE_GAME_EXE")) {
    auto d = GameDir::from_executable(*e);
    if (!d) return std::nullopt;
    return *d;
  }
  if (auto r = env("TOLVANE_GAME_DIR")) {
    GameDir d = GameDir::from_root(*r);
    if (d.has_executable()) return d;
  }
  return std::nullopt;
}

bool test_install_present() {
  if (auto e = env("TOLVANE_GAME_EXE")) return is_game_executable(*e);
  if (auto r = env("TOLVANE_GAME_DIR")) return find_game_executable(*r).has_value();
  return false;
}

}  // namespace formats
