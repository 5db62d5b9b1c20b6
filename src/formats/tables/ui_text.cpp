/*
 * Looks up interface texts and hands out views into caches that live as long as the process. Each
 * lookup starts at read_now(), which picks the cache of the current install epoch, so a new
 * registration starts with an empty one. The directory and the tooltip files load once each under
 * their own once flags; the executable image and the finished texts are guarded by the mutex m. A
 * failed lookup is cached as well, as MISSING.
 */
#include "formats/tables/ui_text.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "formats/exe_file.hpp"
#include "formats/help.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/install_dir.hpp"
#include "formats/tables/install_scope.hpp"

namespace formats::tables::ui_text {

namespace {

constexpr std::string_view MISSING = "?";

struct Tips {
  std::vector<help::Entry> entries;
  base::ByteBuf data;
};

// What the lookups read of one registered installation, kept for the run
// so that the views handed out stay valid.
struct Read {
  std::once_flag dir_once, tips_once;
  std::optional<GameDir> dir;
  std::optional<Tips> tips;
  std::mutex m;  // guards the rest
  bool image_read = false;
  std::shared_ptr<const base::ByteBuf> image;
  std::unordered_map<std::uint32_t, std::string> texts;
  std::unordered_map<std::uint16_t, std::string> tip_texts;
};

// The reads of the registration in force (never destroyed).
Read& read_now() {
  // Map nodes do not move when others are added, so the returned reference holds after the lock is
  // released. Read could not be moved anyway, with its mutex and once flags.
  static std::mutex& m = *new std::mutex;
  static auto& all = *new std::map<std::uint64_t, Read>;
  const std::uint64_t epoch = exe::install_epoch();
  std::lock_guard lock(m);
  return all[epoch];
}

const std::optional<Tips>& tips() {
  Read& r = read_now();
  // An early return still completes the once call, so missing or unreadable tooltip files are not
  // tried again in this epoch.
  std::call_once(r.tips_once, [&] {
    const auto& d = dir();
    if (!d) return;
    auto entries = parse_optional(*d, "Help/tooltips.idx", FileKind::table, help::parse_index);
    if (!entries) return;
    auto data = d->read_optional("Help/tooltips.dat", FileKind::table);
    if (!data) return;
    r.tips = Tips{std::move(*entries), std::move(*data)};
  });
  return r.tips;
}

}  // namespace

const std::optional<GameDir>& dir() {
  Read& r = read_now();
  std::call_once(r.dir_once, [&] {
    if (auto d = exe::install_dir()) r.dir = std::move(*d);
  });
  return r.dir;
}

std::string_view exe(std::uint32_t va) {
  Read& c = read_now();
  // Held across dir() below, which works because dir() uses dir_once and does not take m.
  std::lock_guard lock(c.m);
  if (auto it = c.texts.find(va); it != c.texts.end()) return it->second;
  if (!c.image_read) {
    // Set before the attempt, so a failed read of the executable is not repeated for each text.
    c.image_read = true;
    if (const auto& d = dir()) {
      if (auto bytes = formats::shared_executable(*d)) c.image = std::move(*bytes);
    }
  }
  std::optional<std::string> text;
  if (c.image) text = exe::text_at(*c.image, va, 200);
  // Rehashing leaves the stored strings where they are, so views returned earlier stay valid, even
  // of short strings kept inside the string object.
  return c.texts.emplace(va, text ? std::move(*text) : std::string(MISSING)).first->second;
}

std::string_view tip(std::uint16_t n) {
  // Fetched before m is locked, so loading the tooltip files does not hold up lookups that need
  // only the mutex.
  const auto& t = tips();
  Read& c = read_now();
  std::lock_guard lock(c.m);
  if (auto it = c.tip_texts.find(n); it != c.tip_texts.end()) return it->second;
  std::optional<std::string> text;
  if (t) text = help::text(t->entries, t->data, n);
  return c.tip_texts.emplace(n, text ? std::move(*text) : std::string(MISSING)).first->second;
}

std::string filled(std::string_view tmpl, std::string_view value) {
  std::size_t p = tmpl.find("%i");
  // "%s" is tried only when there is no "%i" at all: "%s of %i" filled with 5 gives "%s of 5".
  // Both marks are two characters long, hence p + 2 below.
  if (p == std::string_view::npos) p = tmpl.find("%s");
  if (p == std::string_view::npos) return std::string(tmpl);
  std::string out;
  out.reserve(tmpl.size() + value.size());
  out.append(tmpl.substr(0, p)).append(value).append(tmpl.substr(p + 2));
  return out;
}

// When the text is missing the result is "?" and value is dropped, since there is no mark to
// replace.
std::string fill(std::uint32_t va, std::string_view value) { return filled(exe(va), value); }

std::string joined(std::uint32_t va1, std::uint32_t va2, std::string_view value) {
  std::string out(exe(va1));
  out += fill(va2, value);
  return out;
}

}  // namespace formats::tables::ui_text
