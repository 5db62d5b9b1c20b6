/*
 * Turns a session into saved-game bytes and puts them in place of a file on disk in one step.
 * write builds and packs the container; write_atomic then clears leftovers, writes a locked part
 * file, makes the backups and renames the part over the target, an order that keeps the old file
 * whole until the end. A table shared by the whole process keeps the part file's descriptor open,
 * and with it the lock, until the rename or removal. The remaining functions read and build the
 * tagged extension records stored with the save.
 */
#include "game/session/save_out.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <variant>

#include "base/bytes.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/write.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/ai/computer_flags.hpp"
#include "sim/gangs/gang_difficulty.hpp"
#include "sim/map/gang_bits/records.hpp"
#include "sim/lifecycle/game_record.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/news/message_log.hpp"
#include "sim/week/hold_city.hpp"

namespace game::session::save_out {

namespace fs = std::filesystem;

namespace {

std::string system_error(int e) { return std::strerror(e); }

// Returns 0 or the errno. A short write is carried on from where it stopped: if 60 of 100 bytes
// are taken, the next call offers the 40 from offset 60. A call broken off by a signal is tried
// again.
int write_all(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int open_fresh(const fs::path& p) {
  // A file that was not there counts as removed. Any other failure is remembered, because the open
  // below would report only EEXIST.
  const int in_way = ::unlink(p.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  // O_EXCL makes the open fail if the name is taken again after the unlink, so the caller never
  // writes into a file it did not create.
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  // What could not be removed says why (a folder: "Is a directory").
  if (fd < 0 && errno == EEXIST && in_way) errno = in_way;
  return fd;
}

int finish(int fd, int err) {
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// The part files this process writes, each open and locked from its creation
// until it is renamed or removed, so that the saves of other processes leave
// it alone.
struct Held {
  std::mutex m;
  std::map<fs::path, int> fds;
};
Held& held() {
  // Never destroyed, so a save still running while the process exits finds a valid table; the
  // system then closes the descriptors and drops the locks.
  static Held& h = *new Held;
  return h;
}

void hold(const fs::path& p, int fd) {
  Held& h = held();
  std::lock_guard g(h.m);
  if (auto [it, fresh] = h.fds.try_emplace(p, fd); !fresh) {
    ::close(it->second);
    it->second = fd;
  }
}

// Closing the descriptor gives up the lock. A path that is not held is ignored, so calling this
// again after a rename or removal does no harm.
void let_go(const fs::path& p) {
  Held& h = held();
  std::lock_guard g(h.m);
  if (auto it = h.fds.find(p); it != h.fds.end()) {
    ::close(it->second);
    h.fds.erase(it);
  }
}

// A fresh part file, locked. A file that another save's clean-up removed
// between its creation and the lock is made again.
int create_locked(const fs::path& p) {
  for (int tries = 0;; ++tries) {
    int fd = open_fresh(p);
    if (fd < 0) return -1;
    struct stat st {};
    // Waits if a clean-up holds the lock at this moment. By the time the lock is granted, that
    // clean-up may have unlinked the file, which the link count below shows.
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return -1;
    }
    // A link count of 0 means the name is gone and a rename would find nothing, so another file is
    // made, up to four in all (tries 0 to 3).
    if (st.st_nlink > 0 || tries == 3) return fd;
    ::close(fd);
  }
}

struct Posix final : Fs {
  int write_fresh(const fs::path& p, std::span<const std::uint8_t> bytes) override {
    int fd = create_locked(p);
    if (fd < 0) return errno;
    int err = write_all(fd, bytes.data(), bytes.size());
    // The bytes must reach the disk before the caller's rename, or a crash could leave the
    // target's name on an incomplete file.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (err) {
      ::close(fd);
      return err;
    }
    // The descriptor stays open on success, since closing it would release the lock that keeps
    // clean-ups away. After a failure the file is left for the caller to remove.
    hold(p, fd);
    return 0;
  }
  int copy_fresh(const fs::path& from, const fs::path& to) override {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    // The copy is not locked. remove_leftovers judges such copies by the process id in their name
    // instead.
    int out = open_fresh(to);
    if (out < 0) {
      int e = errno;
      ::close(in);
      return e;
    }
    int err = 0;
    std::uint8_t buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(in, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      if (n == 0) break;
      if ((err = write_all(out, buf, static_cast<std::size_t>(n)))) break;
    }
    ::close(in);
    return finish(out, err);
  }
  int keep_mode(const fs::path& from, const fs::path& to) override {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
    return ::chmod(to.c_str(), st.st_mode & 07777) == 0 ? 0 : errno;
  }
  int remove(const fs::path& p) override {
    const int e = ::unlink(p.c_str()) == 0 ? 0 : errno;
    // Comes after the unlink, so the lock covers the file while its name goes, and after errno was
    // read, which the close could change.
    let_go(p);
    return e;
  }
  int rename(const fs::path& from, const fs::path& to) override {
    const int e = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    // After a failed rename the part file is still there and stays locked until the caller removes
    // it.
    if (!e) let_go(from);
    return e;
  }
  int sync_folder(const fs::path& folder) override {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Flushing the folder makes the rename itself last through a crash, as the file's own flush
    // covers just its contents.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
  }
  bool exists(const fs::path& p) override {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
  }
  bool is_regular(const fs::path& p) override {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
  }
  std::optional<fs::path> canonical(const fs::path& p) override {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return std::nullopt;
    return c;
  }
};

// True when `inner` is `outer` or lies below it (both canonical).
bool inside(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters, so /games/town2 does not count as inside
  // /games/town.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

struct Root {
  std::mutex lock;
  std::optional<fs::path> path;
};
Root& root_cell() {
  static Root r;
  return r;
}

std::expected<void, std::string> one_backup(const fs::path& path, std::int32_t g,
                                            const std::optional<fs::path>& game_root, Fs& fs) {
  if (g < 1 || g > MAX_GENERATIONS) return std::unexpected("backup generation count is out of range");
  auto real = fs.canonical(path);
  if (!real) return {};
  if (game_root) {
    if (auto root = fs.canonical(*game_root); root && inside(*real, *root)) return {};
  }
  if (!fs.is_regular(*real)) return {};
  const fs::path folder = real->parent_path();
  const std::string file = real->filename().string();
  if (folder.empty()) return std::unexpected("save has no parent directory");
  if (file.empty()) return std::unexpected("save has no file name");
  // The copy is finished under a temporary name before a generation is touched, so a full disk or
  // an unreadable file leaves the older backups as they were.
  const fs::path temp = folder / temporary_name(g);
  if (int e = fs.copy_fresh(*real, temp); e || (e = fs.keep_mode(*real, temp))) {
    fs.remove(temp);
    return std::unexpected(system_error(e));
  }
  auto gen = [&](std::int32_t k) { return folder / generation_name(file, k); };
  // Generations above the count are dropped: with g = 3, .bak4 to .bak10.
  for (std::int32_t k = g + 1; k <= MAX_GENERATIONS; ++k)
    if (fs.exists(gen(k))) fs.remove(gen(k));
  // Works from the oldest down so that no generation still wanted is overwritten: with g = 3,
  // .bak2 becomes .bak3 and then .bak1 becomes .bak2. A gap in the series is passed over.
  for (std::int32_t k = g; k >= 2; --k) {
    if (!fs.exists(gen(k - 1))) continue;
    fs.remove(gen(k));
    if (int e = fs.rename(gen(k - 1), gen(k))) {
      fs.remove(temp);
      return std::unexpected(system_error(e));
    }
  }
  fs.remove(gen(1));
  if (int e = fs.rename(temp, gen(1))) {
    fs.remove(temp);
    return std::unexpected(system_error(e));
  }
  return {};
}

// The process id in a temporary copy's name, ".tolvane-backup-PID-N.part".
std::optional<long> copy_owner(std::string_view name) {
  constexpr std::string_view HEAD = ".tolvane-backup-", TAIL = ".part";
  if (!name.starts_with(HEAD) || !name.ends_with(TAIL)) return std::nullopt;
  const std::string_view mid = name.substr(HEAD.size(), name.size() - HEAD.size() - TAIL.size());
  // The first dash parts the process id from the count, and both must be there:
  // .tolvane-backup-4021-3.part leaves 4021-3 and gives 4021.
  const std::size_t dash = mid.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == mid.size()) return std::nullopt;
  long pid = 0;
  for (std::size_t i = 0; i < mid.size(); ++i) {
    const char c = mid[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return std::nullopt;
    if (i < dash) {
      if (pid > 1'000'000'000) return std::nullopt;
      pid = pid * 10 + (c - '0');
    }
  }
  return pid;
}

bool gone(long pid) {
  // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH counts as gone;
  // a process that may not be signalled is still running, so its copies stay.
  return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes a regular file (not through a link) that no process holds locked,
// while holding its lock, and only when the name still leads to it.
void remove_unheld(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {}, now {};
  // The lock attempt does not wait, as a held lock means a save in progress. Device and inode are
  // compared after locking because the name may by then lead to another save's new part file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(p.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
    ::unlink(p.c_str());
  ::close(fd);
}

}  // namespace

Fs& posix() {
  static Posix p;
  return p;
}

void Fs::remove_leftovers(const fs::path& folder) { save_out::remove_leftovers(folder); }

void remove_leftovers(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const std::string name = it->path().filename().string();
    // The name must be longer than both marks together, so that at least one character lies
    // between them; .tolvane-part alone also starts with a dot and ends in the suffix.
    if (name.size() > PART_PREFIX.size() + PART_SUFFIX.size() && name.starts_with(PART_PREFIX) &&
        name.ends_with(PART_SUFFIX)) {
      remove_unheld(it->path());
    } else if (auto pid = copy_owner(name); pid && gone(*pid)) {
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
    }
  }
}

std::optional<std::int32_t> generations(std::span<const shell::mods_glue::Request> requests) {
  std::optional<std::int32_t> g;
  for (const shell::mods_glue::Request& r : requests)
    if (const auto* b = std::get_if<shell::mods_glue::BackupRequest>(&r))
      g = std::max(g.value_or(b->generations), b->generations);
  return g;
}

std::optional<fs::path> installed_root() {
  Root& r = root_cell();
  std::lock_guard g(r.lock);
  return r.path;
}

std::string part_name(const std::string& file) { return base::cat(PART_PREFIX, file, PART_SUFFIX); }
std::string generation_name(const std::string& file, std::int32_t k) { return base::cat(file, ".bak", k); }
// The process id keeps the copies of two processes apart and is what copy_owner reads back: id
// 4021 and count 3 give .tolvane-backup-4021-3.part.
std::string temporary_name(std::int32_t generations) {
  return base::cat(".tolvane-backup-", static_cast<long>(::getpid()), "-", generations, ".part");
}

std::expected<void, std::string> backup_existing(const fs::path& path, std::span<const shell::mods_glue::Request> requests,
                                                 const std::optional<fs::path>& game_root, Fs& fs) {
  // Each backup request runs a whole rotation of its own, so two of them move the generations
  // twice. The first failure ends the walk, and rotations already done stay.
  for (const shell::mods_glue::Request& r : requests) {
    const auto* b = std::get_if<shell::mods_glue::BackupRequest>(&r);
    if (!b) continue;
    if (auto done = one_backup(path, b->generations, game_root, fs); !done) return done;
  }
  return {};
}

void set_installed_root(const fs::path& root) {
  Root& r = root_cell();
  std::lock_guard g(r.lock);
  if (!r.path) r.path = root;
}

std::expected<void, std::string> backup_existing(const fs::path& path, const shell::mods_glue::Glue* mods) {
  const auto requests = shell::mods_glue::before_save(mods);
  return backup_existing(path, requests, installed_root(), posix());
}

std::expected<void, std::string> write_atomic(const fs::path& target, std::span<const std::uint8_t> bytes,
                                              std::span<const shell::mods_glue::Request> requests,
                                              const std::optional<fs::path>& game_root, Fs& fs) {
  const std::string shown = target.string();
  auto file_name = [](const fs::path& p) {
    const fs::path name = p.filename();
    return !(name.empty() || name == "." || name == "..");
  };
  if (!file_name(target)) return std::unexpected(shown + ": not a file name");
  // Through a link the file it leads to is replaced, so that the user's file
  // is the one updated.
  const auto real = base::link_target(target);
  if (!real) return std::unexpected(shown + ": " + real.error());
  if (!file_name(*real)) return std::unexpected(real->string() + ": not a file name");
  if (fs.exists(*real) && !fs.is_regular(*real)) {
    const std::string what = base::not_regular(*real);
    return std::unexpected(base::cat(shown, ": ", what.empty() ? "not a file" : what,
                                     ", not a regular file: nothing written"));
  }
  fs::path folder = real->parent_path();
  if (folder.empty()) folder = ".";
  // In the target's own folder, since a rename replaces a file in one step only within a file
  // system.
  const fs::path part = folder / part_name(real->filename().string());
  fs.remove_leftovers(folder);
  // The part file's lock goes with the save, however it ends.
  struct LetGo {
    const fs::path& p;
    ~LetGo() { let_go(p); }
  } let_go_part{part};
  if (int e = fs.write_fresh(part, bytes)) {
    fs.remove(part);
    // What stays in the part file's place (a folder) is named, not the target.
    return std::unexpected((fs.exists(part) ? part.string() : shown) + ": " + system_error(e));
  }
  // Done before the rename, so the target never appears with another mode than the old file had.
  if (int e = fs.keep_mode(*real, part)) {
    fs.remove(part);
    return std::unexpected(shown + ": " + system_error(e));
  }
  // Runs once the new bytes are on disk, so a failed write moves no generations, and before the
  // rename, while the old file is still there to copy.
  if (auto b = backup_existing(*real, requests, game_root, fs); !b) {
    fs.remove(part);
    return std::unexpected(shown + ": backup failed: " + b.error());
  }
  if (int e = fs.rename(part, *real)) {
    fs.remove(part);
    return std::unexpected(shown + ": " + system_error(e));
  }
  // The result is dropped: the new file is already in place, so the save counts as done.
  fs.sync_folder(folder);
  return {};
}

std::expected<void, std::string> write_atomic(const fs::path& target, std::span<const std::uint8_t> bytes,
                                              const shell::mods_glue::Glue* mods) {
  const auto requests = shell::mods_glue::before_save(mods);
  return write_atomic(target, bytes, requests, installed_root(), posix());
}

std::expected<std::vector<std::uint8_t>, std::string> file_container(session::Session& s) {
  formats::save::Save save = sim::lifecycle::save_out::game_save_with(s.world, s.chunks, &s.tick);
  // The message filter's record is the world's, not the loaded one.
  PassThrough fan = s.fan;
  // The slot is the tag's distance from the first one: 0x23 - 0x20 = 3. It is emptied first, so
  // that a loaded record does not survive when the world has none to give. The producer's record
  // loses its 5 bytes of tag and length here because bytes() adds them again.
  auto& filter = fan.payloads[TAG_MESSAGE_LOG - TAG_DIFFICULTY];
  filter.reset();
  if (const auto r = sim::news::message_log::fan_records(s.world)) filter.emplace(r->begin() + 5, r->end());
  auto& hold = fan.payloads[TAG_HOLD_CITY - TAG_DIFFICULTY];
  hold.reset();
  if (const auto r = sim::week::hold_city::fan_records(s.world)) hold.emplace(r->begin() + 5, r->end());
  auto& wide = fan.payloads[TAG_GANG_BITS - TAG_DIFFICULTY];
  wide.reset();
  if (const auto r = sim::map::gang_bits::fan_records(s.world)) wide.emplace(r->begin() + 5, r->end());
  auto& merger = fan.payloads[TAG_MERGER - TAG_DIFFICULTY];
  merger.reset();
  if (const auto r = sim::gangs::gang_merger::fan_records(s.world)) merger.emplace(r->begin() + 5, r->end());
  // The computer flags are the world's, as long as the loaded record was,
  // when the loaded save held them; a save without them keeps none (its
  // next load gives the same rule).
  if (auto& flags = fan.payloads[TAG_COMPUTER - TAG_DIFFICULTY])
    for (std::size_t i = 0; i < flags->size() && i < s.world.computer_gangs.size(); ++i)
      (*flags)[i] = s.world.computer_gangs[i];
  // The week counter, the tutorial flag and the launch texts are the world's.
  fan.payloads[TAG_GAME - TAG_DIFFICULTY] = sim::lifecycle::game_record::payload(s.world);
  // Without the rule the loaded record passes through unread.
  if (s.world.rules.gang_difficulty) {
    auto& levels = fan.payloads[TAG_DIFFICULTY - TAG_DIFFICULTY];
    levels.reset();
    if (const auto r = sim::gangs::gang_difficulty::fan_records(s.world)) levels.emplace(r->begin() + 5, r->end());
  }
  auto bytes = formats::save::write::save_container(save, fan.bytes());
  if (!bytes) return std::unexpected("write: " + bytes.error().display());
  return std::move(*bytes);
}

std::expected<std::vector<std::uint8_t>, std::string> file_bytes(session::Session& s) {
  auto raw = file_container(s);
  if (!raw) return raw;
  auto bytes = formats::pack_write::pack_owned(std::move(*raw));
  if (!bytes) return std::unexpected("write: " + bytes.error().display());
  return std::move(*bytes);
}

std::expected<void, std::string> write(session::Session& s, const fs::path& target) {
  auto bytes = file_bytes(s);
  if (!bytes) return std::unexpected(bytes.error());
  return write_atomic(target, *bytes, s.mods);
}

std::size_t min_payload(std::uint8_t tag) {
  switch (tag) {
    case TAG_HOLD_CITY: return 2;
    case TAG_MESSAGE_LOG: return 1;
    case TAG_MERGER: return 12;
    default: return 0;
  }
}

std::optional<std::span<const std::uint8_t>> find_record(std::span<const std::uint8_t> ext, std::uint8_t tag) {
  std::optional<std::span<const std::uint8_t>> found;
  std::size_t p = 0;
  while (ext.size() - p >= 5) {
    const std::size_t len = base::le32(ext, p + 1);
    // Compared with what is left instead of being added to p, so a huge length cannot overflow and
    // p never passes the end.
    if (len > ext.size() - p - 5) break;
    // A later record replaces an earlier one, but one too short for its reader does not: a merger
    // record of 12 bytes stays found when one of 4 follows.
    if (ext[p] == tag && len >= min_payload(tag)) found = ext.subspan(p + 5, len);
    p += 5 + len;
  }
  return found;
}

std::vector<std::uint8_t> record(std::uint8_t tag, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> out{tag};
  base::put_u32(out, static_cast<std::uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

PassThrough PassThrough::read(const formats::save::ExtPayload& ext) {
  PassThrough out;
  if (!ext) return out;
  for (std::size_t i = 0; i < out.payloads.size(); ++i) {
    // Slot i takes tag 0x20 + i, and records with other tags are not kept. The bytes are copied,
    // so the result does not depend on ext.
    if (auto r = find_record(*ext, static_cast<std::uint8_t>(TAG_DIFFICULTY + i)))
      out.payloads[i] = std::vector<std::uint8_t>(r->begin(), r->end());
  }
  return out;
}

formats::save::ExtPayload PassThrough::bytes() const {
  std::optional<std::vector<std::uint8_t>> out;
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    if (!payloads[i]) continue;
    // Created with the first record, so that no records gives none and not an empty block. A
    // payload that is there but empty still writes its 5 bytes.
    if (!out) out.emplace();
    auto r = record(static_cast<std::uint8_t>(TAG_DIFFICULTY + i), *payloads[i]);
    out->insert(out->end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace game::session::save_out
