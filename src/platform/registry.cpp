/*
 * Keeps typed values under backslash-separated keys in one per-user text file. Reads go through
 * query, which parses the whole file afresh on each call. Writes go through set_values, which
 * takes a lock file, loads the store, edits its list of lines and has save replace the file by
 * rename. No contents are cached between calls, so a later read sees what another process wrote.
 * The store mutex keeps this process's threads apart; readers take no file lock, because the
 * rename shows them either the old file or the new one.
 */
#include "platform/registry.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <mutex>

#include "base/bytes.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"

namespace platform::registry {
namespace {

// A file larger than this is not ours; it is neither read nor replaced.
constexpr std::uintmax_t MAX_FILE = 4u << 20;
// Written at the top by save, but load does not require it: a file without a header reads the
// same.
constexpr std::string_view HEADER = "# tolvane per-user values: K key / V key name type size hex-data";
// Any earlier form of the header line.
constexpr std::string_view HEADER_START = "# tolvane per-user values:";

// Built on first use, so a call during static initialisation finds it ready. It is not recursive:
// code that holds it must not call query or set_values.
std::mutex& store_mutex() {
  static std::mutex m;
  return m;
}

// Key and value names compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b) { return base::same_ignoring_case(a, b); }

// A key path is names joined by backslashes; an empty name is invalid.
bool valid_key(std::string_view key) {
  // The empty path is the root, which has_key treats as present. Otherwise "A\B" passes, while
  // "\A", "A\" and "A\\B" each contain an empty part and fail.
  if (key.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = key.find('\\', start);
    std::string_view part = key.substr(start, end == std::string_view::npos ? key.npos : end - start);
    if (part.empty()) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Tabs separate fields and newlines separate lines, so neither may appear raw in a name; '%' is
// escaped as well, so that unescape can tell it from an escape. A name of a, tab, b, % becomes
// "a%09b%25". Bytes from 0x80 up pass through, which leaves UTF-8 names readable.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    // With a signed char, bytes from 0x80 up would be negative: they would pass the test for
    // control characters and index the digits out of range.
    auto u = static_cast<unsigned char>(c);
    if (c == '%' || u < 0x20 || u == 0x7F) {
      static const char* digits = "0123456789ABCDEF";
      out += '%';
      out += digits[u >> 4];
      out += digits[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" has i + 2 = 2 below size 3 and gives 'A', while
    // "%4" has 2 against size 2 and is refused.
    if (i + 2 >= s.size()) return std::nullopt;
    int h = hex_digit(s[i + 1]), l = hex_digit(s[i + 2]);
    if (h < 0 || l < 0) return std::nullopt;
    out += char(h * 16 + l);
    i += 2;
  }
  return out;
}

// The data is the raw bytes, whatever the type. write_dwords and write_strings leave the key
// empty, and set_values fills it in when it adds a new line.
struct Value {
  std::string key;
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

// One line of the file: a key, a value, or a line we keep as it stands.
struct Line {
  enum Kind { KEY, VALUE, OTHER } kind = OTHER;
  std::string text;  // OTHER: the line; KEY: the key path
  Value value;
};

// Empty fields are kept, so a value with no name and no data still splits into six fields. The
// views point into s and must not outlive it.
std::vector<std::string_view> split_tabs(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t t = s.find('\t', start);
    out.push_back(s.substr(start, t == s.npos ? s.npos : t - start));
    if (t == s.npos) return out;
    start = t + 1;
  }
}

// One to nine decimal digits.
std::optional<std::uint32_t> decimal(std::string_view s) {
  // Nine digits reach at most 999999999, which fits 32 bits, so the loop needs no overflow check.
  if (s.empty() || s.size() > 9) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + std::uint32_t(c - '0');
  }
  return v;
}

// The line starts as OTHER with its raw text, and the kind changes only after every field has
// passed. Each early return therefore hands back a line that format_line writes out as it was
// read.
Line parse_line(std::string_view s) {
  Line line;
  line.text = std::string(s);
  auto f = split_tabs(s);
  if (f.size() == 2 && f[0] == "K") {
    auto key = unescape(f[1]);
    if (key && valid_key(*key)) {
      line.kind = Line::KEY;
      line.text = *key;
    }
    return line;
  }
  if (f.size() != 6 || f[0] != "V") return line;
  auto key = unescape(f[1]);
  auto name = unescape(f[2]);
  if (!key || !name || !valid_key(*key)) return line;
  auto type = decimal(f[3]);
  auto size = decimal(f[4]);
  // A value whose data does not hold its declared size (cut short, or
  // longer) is damaged: it reads as absent, and the line is kept as it is.
  if (!type || !size || f[5].size() != 2 * std::size_t{*size}) return line;
  std::vector<std::uint8_t> data;
  // The size already matches the hex text present, so a huge declared size cannot reserve more
  // than the line itself accounts for.
  data.reserve(*size);
  for (std::size_t i = 0; i < f[5].size(); i += 2) {
    // The field's length is twice the size, hence even, so i + 1 stays in range.
    int h = hex_digit(f[5][i]), l = hex_digit(f[5][i + 1]);
    if (h < 0 || l < 0) return line;
    data.push_back(std::uint8_t(h * 16 + l));
  }
  line.kind = Line::VALUE;
  line.value = Value{*key, *name, *type, std::move(data)};
  return line;
}

// The inverse of parse_line. Type 4 with bytes 05 00 00 00, named N under key K, becomes the
// tab-separated fields V, K, N, 4, 4, 05000000. Keys and values are formatted anew, so hex digits
// read in upper case are saved in lower case.
std::string format_line(const Line& line) {
  if (line.kind == Line::KEY) return "K\t" + escape(line.text);
  if (line.kind == Line::OTHER) return line.text;
  static const char* digits = "0123456789abcdef";
  std::string out = "V\t" + escape(line.value.key) + "\t" + escape(line.value.name) + "\t" +
                    std::to_string(line.value.type) + "\t" + std::to_string(line.value.data.size()) + "\t";
  for (std::uint8_t b : line.value.data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The whole store; `error` says why a file that exists cannot be read.
struct Store {
  // Empty means usable, which includes a store whose file does not exist yet.
  std::string error;
  std::vector<Line> lines;
  bool ok() const { return error.empty(); }
};

Store load(const std::string& path) {
  Store store;
  if (path.empty()) {
    store.error = "no folder for the per-user settings (HOME is not set)";
    return store;
  }
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return store;  // no file yet: empty
  auto text = base::read_regular(path, MAX_FILE);
  if (!text) {
    // set_values stops on this error before saving, so a file that could not be read is not
    // replaced by one holding only the new values.
    store.error = text.error();
    return store;
  }
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    // A last line without a newline still counts.
    if (end == text->npos) end = text->size();
    std::string_view s(text->data() + start, end - start);
    // A carriage return left on would become part of the last field: a value's hex length would no
    // longer match its size, and a key's name would change.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    // Header lines are dropped because save writes its own; kept as OTHER, they would pile up with
    // each save.
    if (!s.starts_with(HEADER_START) && !s.empty()) store.lines.push_back(parse_line(s));
    start = end + 1;
  }
  return store;
}

// An exclusive advisory lock on a file beside the store, held for its life.
class StoreLock {
 public:
  // Waits until the lock is free. The lock needs a file of its own because save renames a new file
  // over the store: a lock on the store would stay with the replaced file, and the next writer
  // would lock the new one without waiting.
  explicit StoreLock(const std::filesystem::path& file) {
    std::string lock = file.string() + ".lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      // Saved before the close, which may change errno.
      error_ = errno;
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor a second time and release the lock while the other
  // object still counted on it.
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Writes the store beside `file` and renames it over the file, keeping the
// file's permission bits (0600 for a new file: the store holds the player's
// name); the file and the system's reason on failure.
std::expected<void, std::string> save(const std::filesystem::path& file, const Store& store) {
  std::string text = std::string(HEADER) + "\n";
  for (const Line& line : store.lines) text += format_line(line) + "\n";
  // In the same folder as the file, so the rename stays within one file system and replaces the
  // store in one step.
  std::string tmp = file.string() + ".tmp" + std::to_string(::getpid());
  ::unlink(tmp.c_str());
  // O_EXCL makes the open fail if the name exists, even as a symbolic link, so the text goes only
  // into a newly created file.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(base::cat(tmp, ": ", std::strerror(errno)));
  int err = 0;
  struct stat old {};
  // A failed stat is taken as no old file, and the 0600 from the open stays.
  if (::stat(file.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  // write may take only part of the text, so the loop goes on from the bytes already accepted.
  for (std::size_t done = 0; !err && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    else if (n == 0) err = EIO;
    else done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename; otherwise a crash could leave the store's name on a file whose
  // contents never reached the disk.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && std::rename(tmp.c_str(), file.c_str()) == 0) return {};
  // Only a failed rename gets here with err still 0; its errno is taken before unlink can change
  // it.
  if (!err) err = errno;
  ::unlink(tmp.c_str());
  return std::unexpected(base::cat(file.string(), ": ", std::strerror(err)));
}

// A value line is enough to make its key exist, even without a key line. A parent is not implied
// by its children: "A\B" alone does not make "A" present.
bool has_key(const Store& store, std::string_view key) {
  if (key.empty()) return true;
  for (const Line& line : store.lines) {
    if (line.kind == Line::KEY && same_name(line.text, key)) return true;
    if (line.kind == Line::VALUE && same_name(line.value.key, key)) return true;
  }
  return false;
}

// The first match wins, as in set_values, so with duplicate lines the one read is also the one
// updated. The pointer goes into the store's lines and lasts only while they stay unchanged.
const Value* find_value(const Store& store, std::string_view key, std::string_view name) {
  for (const Line& line : store.lines)
    if (line.kind == Line::VALUE && same_name(line.value.key, key) && same_name(line.value.name, name))
      return &line.value;
  return nullptr;
}

// Opens the key with read access: the value, or nothing.
std::optional<Value> query(std::string_view key, std::string_view name) {
  if (!valid_key(key)) return std::nullopt;
  std::lock_guard lock(store_mutex());
  Store store = load(store_path());
  if (!store.ok() || !has_key(store, key)) return std::nullopt;
  const Value* v = find_value(store, key, name);
  if (!v) return std::nullopt;
  // Copied out, since the store ends with this call.
  return *v;
}

// Creates the key and its parents, then sets each value; the file and the
// reason when the key cannot be created or the file cannot be written.
std::expected<void, std::string> set_values(std::string_view key, std::vector<Value> values) {
  if (!valid_key(key)) return std::unexpected(base::cat("invalid key \"", key, "\""));
  std::lock_guard lock(store_mutex());
  std::string path = store_path();
  if (path.empty()) return std::unexpected(std::string("no folder for the per-user settings (HOME is not set)"));
  // Renaming over a symbolic link would replace the link itself, so the lock, the load and the
  // save all use the name from link_target.
  auto file = base::link_target(path);
  if (!file) return std::unexpected(base::cat(path, ": ", file.error()));
  std::error_code ec;
  std::filesystem::create_directories(file->parent_path(), ec);
  if (ec) return std::unexpected(base::cat(file->parent_path().string(), ": ", ec.message()));
  // Held from reading to the rename, so that writers in other processes
  // cannot lose each other's values.
  StoreLock held(*file);
  if (!held.held()) return std::unexpected(base::cat(file->string(), ".lock: ", std::strerror(held.error())));
  Store store = load(file->string());
  if (!store.ok()) return std::unexpected(base::cat(file->string(), ": ", store.error));
  std::size_t pos = 0;
  // Adds each missing prefix, parents first: "A\B\C" gives "A", "A\B", then "A\B\C". The root
  // needs no line.
  while (!key.empty()) {
    std::size_t end = key.find('\\', pos);
    std::string_view prefix = key.substr(0, end);
    if (!has_key(store, prefix)) {
      Line line;
      line.kind = Line::KEY;
      line.text = std::string(prefix);
      store.lines.push_back(std::move(line));
    }
    if (end == key.npos) break;
    pos = end + 1;
  }
  // An existing line keeps its place and the spelling of its names; only type and data change. If
  // a name comes twice in values, the second finds the line left by the first, so the last one
  // wins. One save then writes them all together.
  for (Value& v : values) {
    bool replaced = false;
    for (Line& line : store.lines) {
      if (line.kind == Line::VALUE && same_name(line.value.key, key) &&
          same_name(line.value.name, v.name)) {
        line.value.type = v.type;
        line.value.data = std::move(v.data);
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      Line line;
      line.kind = Line::VALUE;
      v.key = std::string(key);
      line.value = std::move(v);
      store.lines.push_back(std::move(line));
    }
  }
  return save(*file, store);
}

// UTF-8 to UTF-16 units; invalid sequences become U+FFFD.
std::vector<std::uint16_t> to_utf16(std::string_view s) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const base::utf8::Step st = base::utf8::next(s, i);
    i += st.len;
    std::uint32_t cp = st.cp;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the top ten bits, 0x3D, give 0xD83D and the low ten, 0x200,
      // give 0xDE00.
      cp -= 0x10000;
      out.push_back(std::uint16_t(0xD800 | (cp >> 10)));
      out.push_back(std::uint16_t(0xDC00 | (cp & 0x3FF)));
    } else {
      out.push_back(std::uint16_t(cp));
    }
  }
  return out;
}

}  // namespace

// A relative XDG_CONFIG_HOME is ignored in favour of HOME. Without an absolute path in either, the
// result is empty, which load and set_values report as an error.
std::string store_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::filesystem::path(home) / ".config";
  }
  return (base / "tolvane" / "registry").string();
}

std::string write_failure(std::string_view who, std::string_view error) {
  const std::string file = store_path();
  // Errors about the store, its lock file or its temporary file already begin with this path, so
  // it is not repeated. When the real file lies elsewhere behind a link, the longer form names
  // both.
  if (!file.empty() && error.starts_with(file)) return base::cat(who, ": could not write ", error);
  return base::cat(who, ": could not write the settings file ", file.empty() ? std::string("(no folder)") : file, ": ",
                   error);
}

// A missing value, another type and a wrong length all give nothing, so the caller can tell them
// from a stored zero.
std::optional<std::uint32_t> read_dword(std::string_view key, std::string_view name) {
  auto v = query(key, name);
  if (!v || v->type != REG_DWORD || v->data.size() != 4) return std::nullopt;
  return base::le32(v->data, 0);
}

std::optional<std::string> read_string(std::string_view key, std::string_view name,
                                       std::size_t max_units) {
  // With zero treated as one, a value holding only the terminator still fits and reads as an empty
  // string.
  if (max_units == 0) max_units = 1;
  auto v = query(key, name);
  if (!v) return std::nullopt;
  // The data must fit the caller's buffer of max_units units.
  if (v->data.size() > max_units * 2) return std::nullopt;
  if (v->type != REG_SZ) return std::nullopt;
  // The terminator counts towards the limit: "abc" is stored as 4 units, 8 bytes, so max_units of
  // 3 gives nothing and 4 gives "abc". The division drops an odd last byte.
  std::size_t units = std::min(max_units, v->data.size() / 2);
  std::vector<std::uint16_t> u;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint16_t c = base::le16(v->data, 2 * i);
    // Text ends at the first zero unit; data without one is read to its end.
    if (c == 0) break;
    u.push_back(c);
  }
  std::string out;
  for (std::size_t i = 0; i < u.size(); ++i) {
    std::uint32_t c = u[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      // Undoes the split in to_utf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
      // extra step of i skips the second half, which would otherwise be read as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    base::utf8::append(out, c);
  }
  return out;
}

// An empty list still creates the key and rewrites the file.
std::expected<void, std::string> write_dwords(std::string_view key,
                  const std::vector<std::pair<std::string, std::uint32_t>>& values) {
  std::vector<Value> vs;
  for (const auto& [name, n] : values) {
    Value v{{}, name, REG_DWORD, {}};
    base::put_u32(v.data, n);
    vs.push_back(std::move(v));
  }
  return set_values(key, std::move(vs));
}

std::expected<void, std::string> write_strings(std::string_view key,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<Value> vs;
  for (const auto& [name, text] : values) {
    Value v{{}, name, REG_SZ, {}};
    for (std::uint16_t c : to_utf16(text)) base::put_u16(v.data, c);
    // The terminator is stored too, so an empty string takes two bytes.
    base::put_u16(v.data, 0);
    vs.push_back(std::move(v));
  }
  return set_values(key, std::move(vs));
}

}  // namespace platform::registry
