/*
 * Advances a session by weeks or ticks with no window and writes it as a saved game, or turns a
 * finished frame into a PNG. A week that ends in run_weeks or tick_through is finished the same
 * way: the box is closed, then run_processing runs what the week end left pending. save_mode
 * chains the weeks and the ticks and hands the session to save_out::write. snapshot_png scales the
 * frame as a window of the "--shown" size would show it, times the presenter on it and writes the
 * scaled picture. Nothing is kept here between calls; the state is the caller's session.
 */
#include "game/headless.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "base/text.hpp"
#include "game/main.hpp"
#include "game/save_out.hpp"
#include "game/session.hpp"
#include "platform/display/layout.hpp"
#include "platform/display/presenter.hpp"
#include "platform/png.hpp"
#include "platform/win32/display.hpp"

namespace game {

// Each byte is mixed in before the multiplication, which wraps modulo 2^64 as the hash requires;
// swapping the two steps would give other hashes for the same save. An empty span returns the
// start value.
std::uint64_t week_hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::uint64_t thread_cycles() {
  timespec ts{};
  // A clock that cannot be read gives 0. Otherwise 2 s and 5 ns come out as 2000000005.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
  return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

}  // namespace game

namespace game::headless {

void run_processing(session::Session& s) {
  if (s.playing() && s.processing_pending) s.hit_the_streets();
}

bool tick_through(session::Session& s) {
  if (!s.tick_once()) return false;  // a week end inside runs Session::end_week
  s.close_week_box();
  run_processing(s);
  return true;
}

void run_weeks(session::Session& s, std::uint32_t n, const Print* print) {
  for (std::uint32_t i = 0; i < n; ++i) {
    s.end_week();
    // Tested straight after the week end: a turn that ends the game returns without closing the
    // box or running the processing.
    if (!s.playing()) {
      if (print) {
        // Stays 0 when the phase is neither Over nor OverRanked.
        std::uint8_t ending = 0;
        if (auto* o = std::get_if<session::Over>(&s.phase)) ending = o->game_over;
        if (auto* o = std::get_if<session::OverRanked>(&s.phase)) ending = o->game_over;
        (*print)(base::cat("Game over (ending ", ending, ")."));
      }
      return;
    }
    if (print) (*print)(s.week_box.value_or(""));
    s.close_week_box();
    run_processing(s);
  }
}

void run_ticks(session::Session& s, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n && s.playing(); ++i) tick_through(s);
}

std::optional<std::string_view> save_target(Args args) { return arg(args, "--save-out"); }

namespace {
std::uint32_t count(Args args, std::string_view option) {
  // A missing option and an unreadable value both count as 0, so save_mode without "--weeks" and
  // "--ticks" writes the session as it came.
  if (auto v = arg(args, option))
    if (auto n = number<std::uint32_t>(*v)) return *n;
  return 0;
}
}  // namespace

std::expected<void, std::string> save_mode(Args args, session::Session& s, std::string_view target) {
  // The weeks run first and print nothing. If they end the game, run_ticks finds it no longer
  // playing and makes no pass.
  run_weeks(s, count(args, "--weeks"), nullptr);
  run_ticks(s, count(args, "--ticks"));
  return save_out::write(s, std::string(target));
}

std::optional<std::pair<std::int32_t, std::int32_t>> shown_size(std::string_view text) {
  const std::size_t at = text.find_first_of("xX");
  if (at == std::string_view::npos) return std::nullopt;
  auto w = number<std::uint64_t>(base::trim(text.substr(0, at)));
  auto h = number<std::uint64_t>(base::trim(text.substr(at + 1)));
  if (!w || !h || *w == 0 || *h == 0) return std::nullopt;
  constexpr std::uint64_t most = 7680ull * 4320ull;
  // Each side is tested before the product, so the multiplication sees at most 33,177,600 twice
  // and cannot overflow 64 bits. The same limit makes the casts to int32 fit.
  if (*w > most || *h > most || *w * *h > most) return std::nullopt;
  return std::pair{std::int32_t(*w), std::int32_t(*h)};
}

std::string_view sampling_name(platform::display::Sampling s) {
  using platform::display::Sampling;
  switch (s) {
    case Sampling::PixelArt: return "pixel-art";
    case Sampling::Linear: return "linear";
    case Sampling::Smooth: return "smooth";
    // Sharp shares the return after the switch, which also gives the function a result on that
    // path.
    case Sampling::Sharp: break;
  }
  return "sharp";
}

namespace {

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return save_out::write_atomic(path, bytes, {}, std::nullopt, save_out::posix());
}

// Width and height as u32, then the pixels as u32, all little-endian.
std::vector<std::uint8_t> raw_dump(std::span<const std::uint32_t> px, std::int32_t w, std::int32_t h) {
  std::vector<std::uint8_t> out;
  out.reserve(8 + px.size() * 4);
  base::put_u32(out, std::uint32_t(w));
  base::put_u32(out, std::uint32_t(h));
  for (std::uint32_t p : px) base::put_u32(out, p);
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

std::expected<void, std::string> snapshot_png(const std::filesystem::path& path, Args args,
                                              std::span<const std::uint32_t> pixels, std::int32_t width,
                                              std::int32_t height, std::optional<ViewRect> view,
                                              const Print& print) {
  if (width < 1 || height < 1 || pixels.size() != std::size_t(width) * std::size_t(height))
    base::fatal(base::cat("snapshot_png: ", pixels.size(), " pixels for a frame of ", width, "x", height));
  std::optional<std::pair<std::int32_t, std::int32_t>> window;
  if (auto v = arg(args, "--shown")) window = shown_size(*v);
  // Without a readable "--shown" the whole frame is written unscaled, the view is ignored and
  // nothing is timed.
  if (!window) return write_file(path, platform::png::encode(pixels, std::uint32_t(width), std::uint32_t(height)));
  const auto [W, H] = *window;

  // The view alone when it is a real part of the frame.
  const bool crop = view && view->x >= 0 && view->y >= 0 && view->w > 0 && view->h > 0 &&
                    std::int64_t(view->x) + view->w <= width && std::int64_t(view->y) + view->h <= height &&
                    !(view->w == width && view->h == height);
  const std::int32_t iw = crop ? view->w : width, ih = crop ? view->h : height;
  std::vector<std::uint32_t> image;
  if (crop) {
    image.reserve(std::size_t(iw) * std::size_t(ih));
    for (std::int32_t y = 0; y < ih; ++y) {
      // With a frame 800 wide and a view at 10,20 the first row starts at pixel 20 * 800 + 10 =
      // 16010.
      auto row = pixels.subspan(std::size_t(view->y + y) * std::size_t(width) + std::size_t(view->x), std::size_t(iw));
      image.insert(image.end(), row.begin(), row.end());
    }
  } else {
    image.assign(pixels.begin(), pixels.end());
  }
  if (const char* dump = std::getenv("QZ_DUMP_VIEW"); dump && *dump)
    (void)write_file(dump, raw_dump(image, iw, ih));  // a dump that cannot be written is left out

  const platform::display::Settings settings = platform::win32::display_settings();
  std::vector<std::uint32_t> picture = platform::display::shown(image, iw, ih, W, H, settings, crop);
  // Uses the same crop choice and mode as the picture above, so the timed size belongs to the same
  // kind of layout.
  const platform::display::Rect placed = crop ? platform::display::view_layout(W, H, iw, ih, settings.mode)
                                              : platform::display::layout(W, H, iw, ih, settings.mode);
  const platform::display::Sampling sampling = settings.effective();

  // The same picture with every row turned one pixel left, so that
  // alternate presentations see a new picture each time.
  std::vector<std::uint32_t> turned(image.size());
  for (std::int32_t y = 0; y < ih; ++y) {
    auto from = image.begin() + std::ptrdiff_t(y) * iw;
    std::rotate_copy(from, from + 1, from + iw, turned.begin() + std::ptrdiff_t(y) * iw);
  }
  platform::display::Presenter presenter;
  std::vector<std::uint32_t> scratch;
  // A negative size becomes 0 here; cast directly, -1 would become 4294967295.
  const auto dw = std::uint32_t(std::max(placed.w, 0)), dh = std::uint32_t(std::max(placed.h, 0));
  // One untimed run keeps first-use work out of the times, and leaves the presenter with a picture
  // that differs from the first timed one.
  presenter.run(turned, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i)
    presenter.run(i % 2 ? turned : image, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  // Seconds for ten runs, times 1000 and divided by 10: 0.05 s is 5.00 ms a run.
  const double t1 = seconds_since(start) * 100;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) presenter.run(image, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  const double t2 = seconds_since(start) * 100;
  print(base::cat("shown ", W, "x", H, " (", iw, "x", ih, crop ? " view" : "", " at ", placed.w, "x", placed.h, ", ",
                  sampling_name(sampling), "): ", base::fixed(t1, 2), " ms per new frame, ", base::fixed(t2, 2),
                  " ms per unchanged frame"));
  return write_file(path, platform::png::encode(picture, std::uint32_t(W), std::uint32_t(H)));
}

}  // namespace game::headless
