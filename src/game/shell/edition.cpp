/*
 * Turns launch arguments, configuration text and stored registry values into the switches the
 * running game reads. apply_edition drives this once the fault catalogue is initialised: it asks
 * each query for its value, then stores the results in atomics or, for the simulation's rules, in
 * one mutex-guarded Rules object. It passes the edition flag as false, so zoom, organiser size and
 * rule switches take their fixed values, while the recruit terms still come from the
 * configuration. The remaining functions turn menu choices into labels and codes and work out the
 * magnified organiser view.
 */
#include "game/shell/edition.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "base/text.hpp"
#include "formats/settings.hpp"
#include "game/shell/fixes.hpp"
#include "game/shell/hires.hpp"
#include "platform/registry.hpp"
#include "platform/win32/display.hpp"

namespace game::shell::edition {

std::uint32_t set_street_zoom(std::int64_t q) {
  // The clamp is done in 64 bits before narrowing, so a negative request gives 1 instead of
  // wrapping to a huge zoom.
  auto z = std::uint32_t(std::clamp<std::int64_t>(q, 1, 12));
  STREET_ZOOM.store(z);
  return z;
}

std::uint32_t street_zoom_now() { return STREET_ZOOM.load(); }

std::string street_zoom_name(std::int64_t q) {
  // A quarter step is 25 hundredths: 5 gives 125 and "1.25x", 6 gives 150, whose "50" loses its
  // zero for "1.5x", and 4 loses both zeros for "1x". The sign is written apart because the whole
  // part may be 0, as in "-0.25x" for -1.
  std::int64_t hundredths = q * 25;
  std::int64_t mag = hundredths < 0 ? -hundredths : hundredths;
  std::string frac = base::cat(char('0' + mag % 100 / 10), char('0' + mag % 10));
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = base::cat(hundredths < 0 ? "-" : "", mag / 100);
  if (!frac.empty()) out += base::cat(".", frac);
  return out + "x";
}

std::uint8_t organiser_size_now() {
  std::uint32_t v = ORGANISER_SIZE.load();
  return v == 1 ? 0 : v == 3 ? 2 : 1;
}

std::uint8_t set_organiser_size(std::uint8_t code) {
  // The sum wraps as a byte: code 255 stores 0, which organiser_size_now reads as 1.
  auto v = std::uint8_t(code + 1);
  ORGANISER_SIZE.store(v);
  return v;
}

bool collect_taken() { return COLLECT_TAKEN.load(); }
void set_collect_taken(bool on) { COLLECT_TAKEN.store(on); }

namespace {
struct RulesCell {
  std::mutex lock;
  sim::world::Rules rules;
};
RulesCell& rules_cell() {
  static RulesCell c;
  return c;
}
}  // namespace

// Hands out a copy made under the lock, so a caller's later reads cannot meet a half-written set.
sim::world::Rules rules() {
  RulesCell& c = rules_cell();
  std::lock_guard hold(c.lock);
  return c.rules;
}
void set_rules(const sim::world::Rules& r) {
  RulesCell& c = rules_cell();
  std::lock_guard hold(c.lock);
  c.rules = r;
}
void set_merger_answer(std::uint8_t answer) {
  sim::world::Rules r = rules();
  r.merger_answer = answer;
  set_rules(r);
}

std::optional<platform::display::Rect> organiser_view(bool enabled, std::span<const std::uint32_t> pixels,
                                                      std::int32_t W, std::int32_t H,
                                                      std::optional<platform::display::Rect> organiser,
                                                      std::uint8_t size_code) {
  if (!enabled || size_code == 0 || !organiser) return std::nullopt;
  // Negative sizes count as 0 here, since converting them straight to size_t would give huge
  // areas.
  std::size_t area = std::size_t(std::max(W, 0)) * std::size_t(std::max(H, 0));
  if (pixels.size() != area) return std::nullopt;
  platform::display::Rect r = *organiser;
  // The rectangle must lie wholly inside the frame without filling it. The sums are made in 64
  // bits so that a large x or y cannot overflow past the test.
  if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || std::int64_t(r.x) + r.w > W || std::int64_t(r.y) + r.h > H ||
      (r.w == W && r.h == H))
    return std::nullopt;
  if (size_code == 1) {
    // The view shrinks as the scale grows, and the 1.25 cap keeps black margin around a small
    // organiser. For 400x300 at (200,150) in an 800x600 frame, s is 1.25, the view is 640x480 and
    // its corner is (80,60).
    double s = std::min({double(W) / r.w, double(H) / r.h, 1.25});
    // An organiser as wide or as high as the frame gives s = 1, which leaves nothing to enlarge.
    if (!(s > 1.0)) return std::nullopt;
    // The lower bound keeps the whole organiser in view after rounding; the upper one keeps W - nw
    // from going negative, which the clamp of nx needs.
    std::int32_t nw = std::clamp(std::int32_t(std::lround(W / s)), r.w, W);
    std::int32_t nh = std::clamp(std::int32_t(std::lround(H / s)), r.h, H);
    std::int32_t nx = std::clamp(r.x + r.w / 2 - nw / 2, 0, W - nw);
    std::int32_t ny = std::clamp(r.y + r.h / 2 - nh / 2, 0, H - nh);
    r = {nx, ny, nw, nh};
  }
  // Rounding can bring the view back to the full frame when s is barely above 1.
  if (r.x == 0 && r.y == 0 && r.w == W && r.h == H) return std::nullopt;
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x) {
      // The top byte of a pixel is ignored. With size codes above 1, r is still the organiser's
      // own rectangle, so all of its surroundings must be black.
      bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      if (!inside && (pixels[std::size_t(y) * std::size_t(W) + std::size_t(x)] & 0xFFFFFF) != 0) return std::nullopt;
    }
  return r;
}

std::optional<std::int32_t> street_zoom_value(std::string_view text) {
  auto n = number<std::int32_t>(base::trim(text));
  // No upper limit is applied here; street_zoom and apply_edition each bring the result down to
  // 12.
  if (n && *n >= 1) return n;
  return std::nullopt;
}

namespace {

// The value of the first configuration line with the key.
std::optional<std::string_view> first_config(std::optional<std::string_view> config, std::string_view key) {
  if (!config) return std::nullopt;
  // The first line with the key decides even if its value turns out unusable; later lines with the
  // same key are not tried.
  for (const formats::ConfigLine& l : formats::config_lines(*config))
    if (l.key == key) return l.value;
  return std::nullopt;
}

// Far beyond any ability, and far from overflowing with one added.
constexpr std::int32_t RECRUIT_TERM_LIMIT = 9999;

std::string unquoted_lower(std::string_view v) { return base::lower_ascii(base::trim(unquoted(v))); }

bool rule_on(bool fan, Args args, std::optional<std::string_view> config, std::string_view key,
             std::string_view off_option) {
  // The configuration can only switch a rule off: any value but "false" leaves the decision to the
  // flag and the "--no-..." option.
  if (auto v = first_config(config, key); v && unquoted_lower(*v) == "false") return false;
  if (!fan) return false;
  return !present(args, off_option);
}

}  // namespace

std::pair<bool, std::int32_t> street_zoom(bool fan, Args args, std::optional<std::string_view> config,
                                          std::optional<std::uint32_t> stored) {
  // The true counts the fixed 1x as a given zoom, unlike the {false, 4} below, which reports that
  // no source had a usable value.
  if (!fan) return {true, 4};
  std::optional<std::int32_t> z;
  if (auto a = arg(args, "--street-zoom")) z = street_zoom_value(*a);
  if (!z)
    if (auto v = first_config(config, "street_zoom")) z = street_zoom_value(unquoted_lower(*v));
  if (!z && stored) z = street_zoom_value(base::cat(*stored));
  if (!z) return {false, 4};
  return {true, std::clamp(*z, 1, 12)};
}

std::uint8_t organiser_size(bool fan, Args args, std::optional<std::string_view> config,
                            std::optional<std::uint32_t> stored) {
  if (!fan) return 0;
  // An out-of-range code counts as absent, so the next source is tried: "--organiser-size 7" with
  // organiser_size = 2 in the configuration gives 2.
  auto code = [](std::optional<std::uint32_t> v) -> std::optional<std::uint8_t> {
    if (v && *v <= 2) return std::uint8_t(*v);
    return std::nullopt;
  };
  std::optional<std::uint8_t> c;
  if (auto a = arg(args, "--organiser-size")) c = code(number<std::uint32_t>(*a));
  if (!c)
    if (auto v = first_config(config, "organiser_size")) c = code(number<std::uint32_t>(unquoted_lower(*v)));
  if (!c) c = code(stored);
  return c.value_or(0);
}

bool gang_difficulty_on(bool fan, Args args, std::optional<std::string_view> config) {
  return rule_on(fan, args, config, "gang_difficulty", "--no-gang-difficulty");
}

bool collect_taken_on(bool fan, Args args, std::optional<std::string_view> config) {
  return rule_on(fan, args, config, "collect_taken", "--no-collect-taken");
}

bool lawyer_multi_on(bool fan, Args args, std::optional<std::string_view> config) {
  return rule_on(fan, args, config, "lawyer_multi", "--no-lawyer-multi");
}

RecruitSettings recruit_settings(std::optional<std::string_view> config) {
  RecruitSettings out;
  const auto read = [&](std::string_view key, std::optional<std::int32_t>& term) {
    const auto v = first_config(config, key);
    // A missing key is normal and leaves the term empty without a warning; only an unusable value
    // is reported.
    if (!v) return;
    const std::string_view text = unquoted(*v);
    if (const auto n = number<std::int32_t>(text); n && *n >= -RECRUIT_TERM_LIMIT && *n <= RECRUIT_TERM_LIMIT) {
      term = *n;
      return;
    }
    out.warnings.push_back(base::cat("warning: ", key, " = ", text, ": not a whole number from -", RECRUIT_TERM_LIMIT,
                                     " to ", RECRUIT_TERM_LIMIT, "; the city's term is used"));
  };
  read("recruit_hood_term", out.t0);
  read("recruit_average_term", out.t1);
  read("recruit_best_term", out.t2);
  return out;
}

std::optional<std::string> resolve_desktop(bool fan, std::optional<std::string_view> text,
                                           std::optional<Desktop> desktop) {
  if (!text) return std::nullopt;
  if (!fan || !desktop || base::lower_ascii(*text) != "desktop") return std::string(*text);
  // A scale of zero or less counts as 1, which avoids dividing by it. A 3840x2160 desktop at scale
  // 1.5 gives "2560x1440", a text that Edition::screen can read.
  double s = desktop->scale > 0 ? desktop->scale : 1.0;
  auto w = std::clamp<std::int64_t>(std::llround(desktop->w / s), 640, 7680);
  auto h = std::clamp<std::int64_t>(std::llround(desktop->h / s), 480, 4320);
  return base::cat(w, "x", h);
}

Screen Edition::screen(bool fan, std::optional<std::string_view> text) {
  std::string_view t = text.value_or("800");
  if (t == "640") return {640, 480, std::nullopt};
  if (t == "800") return {800, 600, std::nullopt};
  if (t == "1024") return {1024, 768, std::nullopt};
  auto size = hires::size_pair(t);
  if (!size) return {800, 600, base::cat("--res ", t, ": unknown size; using 800x600")};
  // Each side is clamped by itself, so "320x9000" becomes 640 by 4320 and the proportions may
  // change.
  if (fan && size->first > 0 && size->second > 0)
    return {std::clamp(size->first, 640, 7680), std::clamp(size->second, 480, 4320), std::nullopt};
  return {800, 600,
          base::cat("--res ", t, ": sizes other than 640 / 800 / 1024 need the Vod avarova (--edition fan); using 800x600")};
}

namespace {
constexpr std::array<std::string_view, FanScreen::COUNT> SCREEN_LABELS = {
    "Desktop",   "1280x720",  "1280x800",  "1366x768",  "1440x900",  "1600x900", "1680x1050",
    "1920x1080", "1920x1200", "2560x1080", "2560x1440", "3440x1440", "3840x2160"};
// Keeps every lookup inside the label table; label and res both go through it.
std::uint8_t capped(std::uint8_t i) { return i >= FanScreen::COUNT ? FanScreen::COUNT - 1 : i; }
}  // namespace

std::string_view FanScreen::label(std::uint8_t index) { return SCREEN_LABELS[capped(index)]; }

std::string_view FanScreen::res(std::uint8_t index) {
  index = capped(index);
  // Index 0 gives the word that resolve_desktop replaces with a real size; the other labels
  // already have the "WxH" form.
  return index == 0 ? std::string_view("desktop") : SCREEN_LABELS[index];
}

std::uint32_t FanScreen::code(std::uint8_t index, bool flag) {
  std::uint32_t c = 1;
  // "1280x720" gives 1280 * 65536 + 720 = 83886800. The widest entry is 3840, so a size never
  // reaches bit 31, which is free for the flag.
  if (auto s = hires::size_pair(res(index))) c = std::uint32_t(s->first) * 65536u + std::uint32_t(s->second);
  return flag ? c : c | 0x80000000u;
}

FanScreen FanScreen::from_code(std::optional<std::uint32_t> code_value) {
  if (!code_value) return {};
  // The flag bit is masked off before the search and read back apart, so 0x80000001 gives the
  // desktop with the flag off. A code that matches no entry gives the defaults, with its flag bit
  // dropped.
  std::uint32_t want = *code_value & 0x7FFFFFFFu;
  for (std::uint8_t i = 0; i < COUNT; ++i)
    if (code(i, true) == want) return {i, (*code_value & 0x80000000u) == 0};
  return {};
}

UiScale UiScale::next() const {
  if (!fixed) return of(1);
  if (factor == 1) return of(2);
  if (factor == 2) return of(3);
  if (factor == 3) return automatic();
  return of(1);
}

std::string UiScale::label() const {
  if (!fixed) return "UI Scale Auto";
  return base::cat("UI Scale ", int(factor), "x");
}

std::uint32_t UiScale::code() const { return fixed ? factor : 0; }

UiScale UiScale::from_code(std::optional<std::uint32_t> code_value) {
  // Zero, the code of the automatic choice, fails the range test and so reads back as automatic.
  if (code_value && *code_value >= 1 && *code_value <= 4) return of(std::uint8_t(*code_value));
  return automatic();
}

}  // namespace game::shell::edition

namespace game::shell {

void clear_filter_offer() {
  // Changes one field of the current settings and writes the whole set back, so the other settings
  // stay as they were.
  platform::display::Settings s = platform::win32::display_settings();
  s.filter_allowed = false;
  platform::win32::set_display_settings(s);
}

std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless) {
  fixes::init(args);
  edition::RUNNING_FAN.store(false);
  const bool fan = false;
  clear_filter_offer();
  std::pair<bool, std::int32_t> zoom;
  // A headless run reads no stored values, so what an earlier session left in the registry cannot
  // affect it.
  if (headless) {
    zoom = edition::street_zoom(fan, args, config, std::nullopt);
  } else {
    zoom = edition::street_zoom(fan, args, config, platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM"));
    // Only values above 1x (4) are taken for the F9 zoom: a stored 3 leaves the default of 8, and
    // a stored 20 becomes 12.
    if (auto f9 = platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM_F9"))
      if (auto z = edition::street_zoom_value(base::cat(*f9)); z && *z >= 5)
        edition::STREET_ZOOM_F9.store(std::min(*z, 12));
  }
  std::optional<std::uint32_t> size_stored;
  if (!headless) size_stored = platform::registry::read_dword(REGISTRY_KEY, "ZR_ORGANISER_SIZE");
  // ORGANISER_SIZE holds the code plus one, so the code 0 returned here is stored as 1.
  edition::ORGANISER_SIZE.store(std::uint8_t(edition::organiser_size(fan, args, config, size_stored) + 1));
  edition::COLLECT_TAKEN.store(edition::collect_taken_on(fan, args, config));
  // Starting from the current rules keeps the fields not set below, such as merger_answer.
  sim::world::Rules rules = edition::rules();
  rules.gang_difficulty = edition::gang_difficulty_on(fan, args, config);
  rules.lawyer_multi = edition::lawyer_multi_on(fan, args, config);
  edition::RecruitSettings recruit = edition::recruit_settings(config);
  for (const std::string& w : recruit.warnings) std::fprintf(stderr, "%s\n", w.c_str());
  rules.recruit_t0 = recruit.t0;
  rules.recruit_t1 = recruit.t1;
  rules.recruit_t2 = recruit.t2;
  // All the switches are stored in one step, after the last has been worked out, so rules() cannot
  // return a partly updated set.
  edition::set_rules(rules);
  return zoom;
}

}  // namespace game::shell
