/*
 * Chooses a whole-number interface scale of 1 or 2 and converts points between window and
 * interface pixels. parse reads the requested factor and Scale fits it to a window, but the
 * conversions use only the shared value stored by set_scale; constructing a Scale does not change
 * it. take_layer hands out one reusable frame to draw the interface on.
 */
#include "base/text.hpp"
#include "game/ui/uiscale.hpp"

#include "base/fatal.hpp"
#include "formats/settings.hpp"

namespace game::ui::uiscale {

Scale::Scale(std::int32_t w, std::int32_t h, std::int32_t requested) {
  window_w = w < 1 ? 1 : w;
  window_h = h < 1 ? 1 : h;
  factor = requested >= 2 ? 2 : 1;
  // Factor 2 must leave at least 800 x 600: a 1600 x 1200 window keeps it, while 1599 x 1200
  // leaves a width of 799 and falls back to 1.
  if (factor == 2 && (window_w / 2 < 800 || window_h / 2 < 600)) factor = 1;
  ui_w = window_w / factor;
  ui_h = window_h / factor;
}

std::optional<std::int32_t> named(std::string_view text) {
  std::string t = base::lower_ascii(shell::unquoted(text));
  std::string_view v = t;
  while (!v.empty() && v.back() == 'x') v.remove_suffix(1);
  auto n = shell::number<std::int32_t>(base::trim(v));
  if (n && (*n == 1 || *n == 2)) return n;
  return std::nullopt;
}

std::pair<bool, std::int32_t> parse(shell::Args args, std::optional<std::string_view> config) {
  std::optional<std::int32_t> got;
  if (config)
    for (const formats::ConfigLine& l : formats::config_lines(*config))
      if (l.key == "ui_scale")
        if (auto n = named(l.value)) got = n;
  // Read after the configuration, so a valid argument overrides it. An invalid value leaves the
  // earlier choice standing.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--ui-scale")
      if (auto n = named(args[i + 1])) got = n;
  return {got.has_value(), got.value_or(1)};
}

namespace {
std::int32_t floor_div(std::int32_t v, std::int32_t k) {
  std::int32_t q = v / k;
  // Division truncates toward zero, so -1 / 2 gives 0; the correction makes it -1 and keeps points
  // left of or above the origin negative.
  return (v % k != 0 && (v < 0) != (k < 0)) ? q - 1 : q;
}
}  // namespace

std::pair<std::int32_t, std::int32_t> to_logical(std::int32_t x, std::int32_t y) {
  std::int32_t k = runtime_scale();
  return {floor_div(x, k), floor_div(y, k)};
}

std::pair<std::int32_t, std::int32_t> to_physical(std::int32_t x, std::int32_t y) {
  std::int32_t k = runtime_scale();
  return {x * k, y * k};
}

std::int32_t runtime_scale() {
  std::int32_t k = RUNTIME_K.load(std::memory_order_relaxed);
  return k == 2 ? 2 : 1;
}

void set_scale(std::int32_t factor) { RUNTIME_K.store(factor < 2 ? 1 : 2, std::memory_order_relaxed); }

void set_smooth(bool on) { SMOOTH.store(on, std::memory_order_relaxed); }

namespace detail {

gfx::Frame& take_layer(UiLayer& held, std::int32_t width, std::int32_t height) {
  if (held.taken) base::fatal("the user-interface layer is already in use");
  held.taken = true;
  std::optional<gfx::Frame>& f = held.frame;
  // The frame is kept between uses and made again only when the size changes, so it must be
  // cleared each time. taken is still set on return.
  if (!f || f->width != width || f->height != height) f = gfx::Frame::ui(width, height);
  f->clear();
  return *f;
}

}  // namespace detail

}  // namespace game::ui::uiscale
