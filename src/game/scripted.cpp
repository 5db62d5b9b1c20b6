#include "game/scripted.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "game/main.hpp"

namespace game::scripted {

namespace {

// The pieces of `list` between the separators, empty ones included.
template <class F>
void each_item(std::string_view list, char sep, F&& f) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(sep, start);
    f(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::string_view without_bangs(std::string_view s) {
  while (!s.empty() && s.back() == '!') s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<Click> clicks(std::string_view list) {
  std::vector<Click> out;
  each_item(list, ';', [&](std::string_view item) {
    const std::size_t gt = item.find('>');
    const std::string_view press = item.substr(0, gt);
    const std::string_view release = gt == std::string_view::npos ? item : item.substr(gt + 1);
    auto p = pair(without_bangs(press));
    auto r = pair(without_bangs(release));
    if (p && r) out.push_back({*p, *r, press.ends_with('!')});
  });
  return out;
}

std::vector<Drag> drags(std::string_view list) {
  std::vector<Drag> out;
  each_item(list, ';', [&](std::string_view item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return;
    auto a = pair(item.substr(0, colon));
    auto b = pair(item.substr(colon + 1));
    if (a && b) out.push_back({*a, *b});
  });
  return out;
}

std::vector<Point> drag_points(Point from, Point to) {
  const std::int64_t dx = std::int64_t(to.first) - from.first, dy = std::int64_t(to.second) - from.second;
  const std::int64_t m = std::min<std::int64_t>(std::max(std::llabs(dx), std::llabs(dy)) / 4 + 1, MAX_DRAG_STEPS);
  std::vector<Point> out;
  out.reserve(std::size_t(m) + 1);
  for (std::int64_t i = 0; i <= m; ++i)
    out.emplace_back(std::int32_t(from.first + i * dx / m), std::int32_t(from.second + i * dy / m));
  return out;
}

std::optional<std::uint32_t> key_code(std::string_view item) {
  if (!item.starts_with("0x")) return number<std::uint32_t>(item);
  item.remove_prefix(2);
  if (item.starts_with('+')) item.remove_prefix(1);
  if (item.empty()) return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v, 16);
  if (ec != std::errc{} || end != item.data() + item.size()) return std::nullopt;
  return v;
}

std::vector<std::uint32_t> keys(std::string_view list) {
  std::vector<std::uint32_t> out;
  each_item(list, ',', [&](std::string_view item) {
    if (auto k = key_code(item)) out.push_back(*k);
  });
  return out;
}

std::vector<std::uint32_t> typed(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    const base::utf8::Step s = base::utf8::next(text, at);
    out.push_back(s.cp == '<' ? 8 : s.cp);
    at += s.len;
  }
  return out;
}

PopupSpec popup_fallback(std::string_view spec) {
  if (auto n = number<std::uint32_t>(spec)) return {PopupSpec::Kind::Object, *n};
  return {};
}

PopupSpec popup_spec(std::string_view spec) {
  if (spec.size() >= 2 && spec.starts_with("mw"))
    if (auto i = number<std::size_t>(spec.substr(2))) return {PopupSpec::Kind::MostWanted, *i};
  if (spec.size() >= 3 && spec.starts_with("civ"))
    if (auto i = number<std::size_t>(spec.substr(3))) return {PopupSpec::Kind::Civilian, *i};
  return popup_fallback(spec);
}

std::optional<BuildingSpec> building_spec(std::string_view spec) {
  if (spec == "auto-plain") return BuildingSpec{BuildingSpec::Kind::AutoPlain, {}};
  if (spec == "auto-controlled") return BuildingSpec{BuildingSpec::Kind::AutoControlled, {}};
  if (auto t = pair(spec)) return BuildingSpec{BuildingSpec::Kind::Tile, *t};
  return std::nullopt;
}

std::uint8_t page_from_name(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint8_t> PAGES[] = {
      {"recruit", 1}, {"accountant", 2}, {"gangs", 3},  {"diplomacy", 3}, {"lawyer", 4}, {"resources", 5},
      {"news", 6},    {"newspaper", 6},  {"graphs", 7}, {"maps", 8},      {"options", 9},
  };
  for (auto [n, page] : PAGES)
    if (n == name) return page;
  return 0;
}

std::optional<std::size_t> index_in(Args args, std::string_view option, std::size_t size) {
  auto v = arg(args, option);
  if (!v) return std::nullopt;
  auto i = number<std::size_t>(*v);
  if (!i || *i >= size) return std::nullopt;
  return i;
}

bool tile_on_map(Point tile, std::uint32_t blocks_w, std::uint32_t blocks_h) {
  return tile.first >= 0 && tile.second >= 0 && std::int64_t(tile.first) < std::int64_t(blocks_w) * 5 &&
         std::int64_t(tile.second) < std::int64_t(blocks_h) * 5;
}

}  // namespace game::scripted
