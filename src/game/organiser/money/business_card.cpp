#include "game/organiser/money/business_card.hpp"

#include <algorithm>
#include <cstring>

#include "base/fatal.hpp"
#include "game/organiser/orders/clipboard_rows.hpp"
#include "game/shell/crt_qsort.hpp"

namespace game::organiser::money {

namespace {

// The code points of a UTF-8 text; a bad sequence gives U+FFFD.
std::vector<std::uint32_t> code_points(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t c = n == 1 ? b : b & (0x7F >> n);
    bool ok = true;
    for (std::size_t k = 1; k < n; ++k) {
      const auto x = static_cast<std::uint8_t>(s[i + k]);
      if ((x & 0xC0) != 0x80) ok = false;
      c = c << 6 | (x & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    i += ok ? n : 1;
  }
  return out;
}

void put_utf8(std::string& s, std::uint32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int compare_bytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

std::string latin1(std::string_view utf8) {
  std::string out;
  for (const std::uint32_t c : code_points(utf8)) out += static_cast<char>(c & 0xFF);
  return out;
}

BizPanel BizPanel::make(std::array<std::vector<BizEntry>, BIZ_TABS> lists) {
  BizPanel p;
  for (std::size_t t = 0; t < BIZ_TABS; ++t) {
    auto& l = lists[t];
    shell::crt_qsort::sort(std::span<BizEntry>(l), [](const BizEntry& a, const BizEntry& b) {
      return compare_bytes(latin1(a.name), latin1(b.name));
    });
    p.tab_states[t] = l.empty() ? 2 : 0;
    if (!l.empty() && p.tab < 0) {
      p.tab = static_cast<std::int32_t>(t);
      p.tab_states[t] = 1;
    }
  }
  p.lists = std::move(lists);
  p.has_lists = p.tab >= 0;
  p.focus = true;
  return p;
}

std::span<const BizEntry> BizPanel::list() const {
  if (tab < 0 || tab >= static_cast<std::int32_t>(BIZ_TABS)) return {};
  return lists[static_cast<std::size_t>(tab)];
}

const BizEntry* BizPanel::current() const {
  const auto l = list();
  return selected < l.size() ? &l[selected] : nullptr;
}

std::array<std::uint8_t, 2> BizPanel::page_states() const {
  return {static_cast<std::uint8_t>(scroll == 0 ? 2 : 0),
          static_cast<std::uint8_t>(std::uint64_t{scroll} + BIZ_ROWS < list().size() ? 0 : 2)};
}

void BizPanel::page(std::int64_t step) {
  const std::size_t n = list().size();
  if (step < 0) {
    scroll = scroll <= 10 ? 0 : scroll - 11;
  } else if (n >= std::uint64_t{scroll} + 22) {
    scroll += 11;
  } else {
    scroll = n <= 10 ? 0 : static_cast<std::uint32_t>(n - 11);
  }
}

void BizPanel::press_tab(std::int64_t i) {
  if (i < 0 || i >= static_cast<std::int64_t>(BIZ_TABS) || i == tab || tab_states[static_cast<std::size_t>(i)] == 2)
    return;
  if (tab >= 0) tab_states[static_cast<std::size_t>(tab)] = 0;
  tab = static_cast<std::int32_t>(i);
  picked = false;
  typed.clear();
  scroll = selected = 0;
  tab_states[static_cast<std::size_t>(i)] = 1;
}

bool BizPanel::press_row(std::size_t i) {
  const std::uint64_t r = std::uint64_t{scroll} + i;
  if (r >= list().size()) return false;
  picked = true;
  selected = static_cast<std::uint32_t>(r);
  return true;
}

bool BizPanel::key(std::uint32_t vk) {
  if (!has_lists) return false;
  const auto n = static_cast<std::int64_t>(list().size());
  std::int64_t s = scroll, c = selected;
  switch (vk) {
    case 33:
      s = c = std::max<std::int64_t>(0, s - 11);
      break;
    case 34:
      if (s + 22 <= n) {
        s = c = s + 11;
      } else {
        s = std::max<std::int64_t>(0, n - 11);
        c = n >= 11 ? n - 11 : n - 1;
      }
      break;
    case 38:
      c = std::max<std::int64_t>(0, c - 1);
      if (c < s) s = std::max<std::int64_t>(0, s - 1);
      break;
    case 40:
      if (c < n - 1) ++c;
      if (c >= s + 11) {
        if (s + 12 <= n) {
          ++s;
        } else {
          s = n - 11;
          c = std::min(c, n - 1);
        }
      }
      break;
    default:
      return false;
  }
  picked = true;
  scroll = static_cast<std::uint32_t>(std::max<std::int64_t>(0, s));
  selected = static_cast<std::uint32_t>(std::max<std::int64_t>(0, c));
  return true;
}

bool BizPanel::type_char(std::uint32_t ch, std::size_t limit, std::uint64_t now, bool fix_gu18) {
  if (!has_lists || !focus) return false;
  typed_ms = now;
  if (ch == 8) {
    std::vector<std::uint32_t> cps = code_points(typed);
    if (!cps.empty()) {
      cps.pop_back();
      typed.clear();
      for (const std::uint32_t c : cps) put_utf8(typed, c > 0xFF ? 0xFD : c);
    }
  } else if (ch == 10 || ch == 13) {
    focus = false;
    return false;
  } else if (ch < 32 || ch == 127 || ch > 255) {
    return false;
  } else if (code_points(typed).size() < limit) {
    put_utf8(typed, ch);
  }
  return search(fix_gu18);
}

bool BizPanel::search(bool fix_gu18) {
  std::string key = latin1(typed);
  if (key.empty()) {
    picked = false;
    return false;
  }
  while (key.size() > 1 && key.back() == ' ') key.pop_back();
  const auto l = list();
  std::vector<std::string> names;
  names.reserve(l.size());
  for (const BizEntry& e : l) names.push_back(latin1(e.name));
  const auto [found, r] = orders::find_typed_to(names, key, fix_gu18);
  if (!found) {
    picked = false;
    return false;
  }
  const std::size_t n = l.size();
  selected = static_cast<std::uint32_t>(r);
  scroll = n < r + 11 ? static_cast<std::uint32_t>(n > 11 ? n - 11 : 0) : static_cast<std::uint32_t>(r);
  picked = true;
  return true;
}

void FrontPanel::press_dir(std::int64_t d) {
  if (d < 0 || d > 7 || dirs[static_cast<std::size_t>(d)] == 2) return;
  const auto u = static_cast<std::size_t>(d);
  for (std::uint8_t& s : dirs)
    if (s == 1) s = 0;
  current = static_cast<std::uint8_t>(d);
  dirs[u] = 1;
  for (std::size_t k = 0; k < 8; ++k)
    if (table[u][k] == 1) dirs[k] = 1;
  repick();
  ok_check();
}

void FrontPanel::press_row(std::uint32_t r) {
  if (r >= rows) return;
  for (std::uint8_t& s : dirs)
    if (s == 1) s = 0;
  row_set = {};
  if (r < row_set.size()) row_set[r] = 1;
  current = 0;
  std::size_t count = 0;
  for (std::size_t d = 0; d < 8; ++d) {
    if (dirs[d] == 2) continue;
    if (count < row_set.size() && row_set[count]) {
      dirs[d] = 1;
      current = static_cast<std::uint8_t>(d);
    }
    ++count;
  }
  for (std::size_t k = 0; k < 8; ++k)
    if (table[current][k] == 1) dirs[k] = 1;
  repick();
  ok_check();
}

void FrontPanel::repick() {
  row_set = {};
  std::size_t next = 0;
  for (std::size_t d = 0; d < 8; ++d) {
    if (dirs[d] == 2) continue;
    if (dirs[d] == 1 && next < row_set.size()) row_set[next] = 1;
    ++next;
  }
}

void FrontPanel::confirm() {
  const std::uint8_t d = std::min<std::uint8_t>(current, 7);
  chosen_bit = static_cast<std::uint8_t>(1u << d);
  result_x = base_x + DIR_STEP[d][0];
  result_y = base_y + DIR_STEP[d][1];
  shown = false;
}

void FrontPanel::ok_check() {
  if (ok != 2 || rows == 0) return;
  for (std::uint32_t r = 0; r < rows && r < row_set.size(); ++r)
    if (row_set[r]) {
      ok = 1;
      return;
    }
}

BizPanel biz_panel_open(const sim::world::World&, std::uint8_t, bool) {
  base::not_built("game::organiser::bizcard::BizPanel::open");
}

}  // namespace game::organiser::money
