#include "formats/tables/ui_text.hpp"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "formats/help.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/install_dir.hpp"

namespace formats::tables::ui_text {

namespace {

constexpr std::string_view MISSING = "?";

struct ExeCache {
  std::mutex m;
  bool image_read = false;
  std::optional<std::vector<std::uint8_t>> image;
  std::unordered_map<std::uint32_t, std::string> texts;
};
ExeCache& exe_cache() {
  static ExeCache c;
  return c;
}

struct Tips {
  std::vector<help::Entry> entries;
  std::vector<std::uint8_t> data;
};
const std::optional<Tips>& tips() {
  static const std::optional<Tips> t = []() -> std::optional<Tips> {
    const auto& d = dir();
    if (!d) return std::nullopt;
    auto idx = d->read("Help/tooltips.idx");
    if (!idx) return std::nullopt;
    auto entries = help::parse_index(*idx);
    if (!entries) return std::nullopt;
    auto data = d->read("Help/tooltips.dat");
    if (!data) return std::nullopt;
    return Tips{std::move(*entries), std::move(*data)};
  }();
  return t;
}

struct TipCache {
  std::mutex m;
  std::unordered_map<std::uint16_t, std::string> texts;
};
TipCache& tip_cache() {
  static TipCache c;
  return c;
}

}  // namespace

const std::optional<GameDir>& dir() {
  static const std::optional<GameDir> d = []() -> std::optional<GameDir> {
    auto r = exe::install_dir();
    if (!r) return std::nullopt;
    return *r;
  }();
  return d;
}

std::string_view exe(std::uint32_t va) {
  ExeCache& c = exe_cache();
  std::lock_guard lock(c.m);
  if (auto it = c.texts.find(va); it != c.texts.end()) return it->second;
  if (!c.image_read) {
    c.image_read = true;
    if (const auto& d = dir()) {
      if (auto bytes = d->read_executable()) c.image = std::move(*bytes);
    }
  }
  std::optional<std::string> text;
  if (c.image) text = exe::text_at(*c.image, va, 200);
  return c.texts.emplace(va, text ? std::move(*text) : std::string(MISSING)).first->second;
}

std::string_view tip(std::uint16_t n) {
  const auto& t = tips();
  TipCache& c = tip_cache();
  std::lock_guard lock(c.m);
  if (auto it = c.texts.find(n); it != c.texts.end()) return it->second;
  std::optional<std::string> text;
  if (t) text = help::text(t->entries, t->data, n);
  return c.texts.emplace(n, text ? std::move(*text) : std::string(MISSING)).first->second;
}

std::string filled(std::string_view tmpl, std::string_view value) {
  std::size_t p = tmpl.find("%i");
  if (p == std::string_view::npos) p = tmpl.find("%s");
  if (p == std::string_view::npos) return std::string(tmpl);
  std::string out;
  out.reserve(tmpl.size() + value.size());
  out.append(tmpl.substr(0, p)).append(value).append(tmpl.substr(p + 2));
  return out;
}

std::string fill(std::uint32_t va, std::string_view value) { return filled(exe(va), value); }

std::string joined(std::uint32_t va1, std::uint32_t va2, std::string_view value) {
  std::string out(exe(va1));
  out += fill(va2, value);
  return out;
}

}  // namespace formats::tables::ui_text
