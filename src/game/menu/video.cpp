/*
 * Plays Smacker videos and draws the still pictures and fades around them, all into one 32-bit
 * frame that is then presented to the window. A path from data passes through data_path, is read
 * and parsed by Video::open, and ends as a decoder that next advances and draw_at paints with its
 * current palette. Both play and Loading::frame keep the order next, draw_at, show; play times
 * frames from a fixed start, while Loading waits from the last frame it showed. The fades darken
 * whatever the frame still holds, so a picture has to be drawn before the fade meant for it.
 */
#include "game/menu/video.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "base/bytes.hpp"
#include "base/files.hpp"
#include "base/text.hpp"
#include "formats/bmp.hpp"
#include "platform/audio/device.hpp"
#include "platform/win32/window.hpp"
#include "sim/world/world.hpp"

namespace game::menu::video {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One sixtieth of a second, the shortest gap Loading::frame leaves between two frames.
constexpr auto PERIOD = std::chrono::nanoseconds(16'667'000);

void show(platform::win32::Window& window, const gfx::Frame& frame) {
  window.present(frame.pixels, frame.width, frame.height);
}

void clear(gfx::Frame& frame) { std::fill(frame.pixels.begin(), frame.pixels.end(), 0u); }

// The samples track 0 will decode to, from its chunks' headers.
std::uint64_t track0_samples(const formats::smk::Smk& smk, const formats::smk::AudioTrack& t) {
  std::uint64_t bytes = 0;
  for (std::uint32_t f = 0; f < smk.frame_count; ++f) {
    auto p = smk.parts(f);
    if (!p || !p->audio[0]) continue;
    const auto& chunk = *p->audio[0];
    // A compressed chunk begins with its decoded size in bytes, so the total is known without
    // decoding; one too short to hold that size counts as zero. An uncompressed chunk counts its
    // own length.
    bytes += t.compressed ? (chunk.size() >= 4 ? base::le32(chunk, 0) : 0) : chunk.size();
  }
  // A 16-bit sample takes two bytes, so 1,000 bytes are 500 samples.
  return t.sixteen_bit ? bytes / 2 : bytes;
}

}  // namespace

std::optional<fs::path> data_path(const formats::GameDir& dir, std::string_view rel) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one step past the text so that its end closes the last part: "Video/City640.smk"
  // gives "Video" and "City640.smk". An empty text still gives one empty part, which keeps
  // parts.back() valid below.
  for (std::size_t i = 0; i <= rel.size(); ++i) {
    if (i < rel.size() && rel[i] != '/' && rel[i] != '\\') continue;
    parts.push_back(rel.substr(start, i - start));
    start = i + 1;
  }
  std::string folder;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // One refused part refuses the whole path, before the folder is looked at on disk.
    if (!formats::is_plain_file_name(parts[i])) return std::nullopt;
    if (i + 1 < parts.size()) folder += (folder.empty() ? "" : "/") + std::string(parts[i]);
  }
  auto p = dir.data_name_path(folder, parts.back());
  if (!p) return std::nullopt;
  return std::move(*p);
}

std::optional<base::ByteBuf> read_data(const formats::GameDir& dir, std::string_view rel, formats::FileKind kind) {
  auto p = data_path(dir, rel);
  if (!p) return std::nullopt;
  return formats::read_optional(*p, kind);
}

std::vector<std::string> Video::opening_paths(const formats::GameDir& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir.path("Video/Cut"), ec);
  if (ec) return {};
  std::vector<fs::path> smk;
  // An error partway through ends the scan and keeps the files found so far.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    std::string ext = p.extension().string();
    if (ext.size() == 4 && base::same_ignoring_case(ext, ".smk")) smk.push_back(p);
  }
  // Directory order is unspecified. Sorting by lower-case name makes the tie rule below give the
  // same winner on each run.
  std::stable_sort(smk.begin(), smk.end(), [](const fs::path& a, const fs::path& b) {
    return base::lower_ascii(a.filename().string()) < base::lower_ascii(b.filename().string());
  });
  std::optional<OpeningClip> best;
  for (const fs::path& p : smk) {
    // The signature at byte 0 and the frame count at byte 12 are all that is needed, so 16 bytes
    // are read instead of the whole video.
    auto start = base::read_regular_bytes(p, 16, base::Over::prefix);
    if (!start || start->size() < 16) continue;
    const auto& head = *start;
    if (std::string_view(reinterpret_cast<const char*>(head.data()), 4) != "SMK2") continue;
    const std::uint32_t frames = base::le32(head, 12);
    if (frames == 0) continue;
    // Using >= lets the later name win a tie: with A.smk and B.smk both at 300 frames, B.smk is
    // taken.
    if (!best || frames >= best->frames) best = OpeningClip{p.filename().string(), frames};
  }
  if (!best) return {};
  return {"Video/Cut/" + best->path};
}

std::optional<Video> Video::open(const formats::GameDir& dir, std::string_view path) {
  std::string rel(path);
  std::replace(rel.begin(), rel.end(), '\\', '/');
  auto where = data_path(dir, rel);
  if (!where) return std::nullopt;
  auto bytes = formats::read_optional(*where, formats::FileKind::video);
  if (!bytes) return std::nullopt;
  auto smk = formats::smk::Smk::parse(base::to_vector(*bytes));
  if (!smk) {
    formats::warn_left_out(*where, smk.error().display());
    return std::nullopt;
  }
  if (smk->width > 1024 || smk->height > 768) return std::nullopt;
  std::shared_ptr<const std::vector<std::int16_t>> sound;
  std::uint32_t rate = 0;
  // The size is estimated from the chunk headers first, so a track above MAX_SAMPLES is never
  // decoded. A stereo, oversized, empty or undecodable track leaves `sound` null and the video
  // still opens.
  if (const auto& t = smk->tracks[0]; t && !t->stereo && track0_samples(*smk, *t) <= MAX_SAMPLES) {
    if (auto s = smk->audio(0); s && !s->empty()) {
      sound = std::make_shared<const std::vector<std::int16_t>>(std::move(*s));
      rate = t->rate;
    }
  }
  // These are copied out first because the next line moves from smk.
  const std::uint32_t w = smk->width, h = smk->height, n = smk->frame_count, us = smk->frame_us;
  return Video{std::move(*smk).into_decoder(), w, h, n, us, std::move(sound), rate};
}

// Advances the decoder, which keeps the pixels and palette that draw_at reads. A decoding error
// and the normal end both come back as false, so callers can't tell them apart.
bool Video::next() {
  auto f = decoder.next_frame();
  return f && f->has_value();
}

void Video::draw_at(gfx::Frame& frame, std::int32_t x, std::int32_t y) const {
  // The palette holds three bytes per entry, packed here as 0x00RRGGBB: 255, 128, 0 becomes
  // 0xFF8000. It is rebuilt on each call because a frame may change it.
  gfx::Colours pal{};
  for (std::size_t i = 0; i < 256; ++i)
    pal[i] = std::uint32_t{decoder.palette[3 * i]} << 16 | std::uint32_t{decoder.palette[3 * i + 1]} << 8 |
             decoder.palette[3 * i + 2];
  const std::int64_t k = height == 240 ? 2 : 1;
  // Clips against the right and bottom edges only, so x and y must be zero or more. The sums are
  // 64-bit so that doubling can't overflow.
  const std::int64_t w = std::min<std::int64_t>(std::int64_t{width} * k, std::int64_t{frame.width} - x);
  const std::int64_t h = std::min<std::int64_t>(std::int64_t{height} * k, std::int64_t{frame.height} - y);
  if (w <= 0 || h <= 0 || decoder.pixels.size() < std::size_t{width} * height) return;
  for (std::int64_t r = 0; r < h; ++r) {
    // Dividing by k repeats each source row and column k times: at double size, rows 0 and 1 both
    // read source row 0.
    const std::uint8_t* src = decoder.pixels.data() + std::size_t(r / k) * width;
    std::uint32_t* dst = frame.pixels.data() + std::size_t(y + r) * std::size_t(frame.width) + std::size_t(x);
    for (std::int64_t c = 0; c < w; ++c) dst[c] = pal[src[c / k]];
  }
}

std::uint8_t play(platform::win32::Window& window, gfx::Frame& frame, Video video,
                  platform::audio::device::AudioOut* audio, bool skippable) {
  clear(frame);
  std::optional<platform::audio::VoiceId> voice;
  if (audio && video.sound)
    voice = audio->mixer()->play(platform::audio::Pcm{video.sound, video.sound->size(), video.sound_rate}, 0, 0,
                                 false);
  auto stop = [&] {
    if (voice) audio->mixer()->stop(*voice);
  };
  const auto start = Clock::now();
  std::uint32_t skip = 0;
  for (std::uint64_t w = 0;; ++w) {
    // Each due time is counted from the start, so a late frame doesn't delay those after it. At
    // 50,000 microseconds a frame, frame 3 is due at 150 ms however long frame 2 took.
    const auto due = start + std::chrono::microseconds(w * video.frame_us);
    // Events are polled at least once per frame, even when the frame is already late, so a slow
    // decoder can't block closing or skipping.
    for (;;) {
      for (const auto& e : window.poll_events(false)) {
        using E = platform::win32::Event;
        // Code 27 is Escape. `skip` outlives this batch of events, and a Pointer event overwrites
        // it instead of adding to it.
        if (e.tag == E::Key && (e.code() & 0xFFFF) == 27) skip = 1;
        else if (e.tag == E::Press && !e.flag) skip = 1;
        else if (e.tag == E::Pointer) skip = e.flag;
        else if (e.tag == E::Destroyed) {
          stop();
          return CLOSED;
        }
      }
      // Closing is tested before skipping, so a window closed in the same batch as a skip reports
      // CLOSED.
      if (!window.open) {
        stop();
        return CLOSED;
      }
      if (skippable && (skip & 1)) {
        stop();
        return SKIPPED;
      }
      const auto now = Clock::now();
      if (now >= due) break;
      // Sleeping at most 5 ms at a time keeps input answered during a long frame.
      std::this_thread::sleep_for(std::min<Clock::duration>(due - now, std::chrono::milliseconds(5)));
    }
    // This test follows the wait, so the last frame stays up for its full time before the loop
    // ends. A broken frame also ends here and counts as PLAYED.
    if (w >= video.frame_count || !video.next()) break;
    video.draw_at(frame, 0, 0);
    show(window, frame);
  }
  stop();
  return PLAYED;
}

std::optional<Loading> Loading::open(const formats::GameDir& dir, gfx::Frame& frame) {
  std::int32_t size = 640, nominal = 480;
  // Both sides must fit: a 1024 x 600 frame takes the 800 video.
  if (frame.width >= 1024 && frame.height >= 768) size = 1024, nominal = 768;
  else if (frame.width >= 800 && frame.height >= 600) size = 800, nominal = 600;
  auto v = Video::open(dir, base::cat("Video/City", size, ".smk"));
  if (!v) return std::nullopt;
  // Cleared only once the video has opened, so a failure leaves the frame as it was.
  clear(frame);
  // Centres by the nominal height, not the video's own: a 1280 x 1024 frame gives x = 128 and y =
  // 128.
  return Loading{std::move(*v), std::nullopt, std::max(0, (frame.width - size) / 2),
                 std::max(0, (frame.height - nominal) / 2)};
}

void Loading::frame(platform::win32::Window& window, gfx::Frame& f) {
  // The first call has no earlier frame to wait for and draws at once.
  if (last) {
    const auto due = *last + PERIOD;
    const auto now = Clock::now();
    if (now < due) std::this_thread::sleep_for(due - now);
  }
  // After the last frame the previous picture stays up and `last` keeps its old value.
  if (!video.next()) return;
  video.draw_at(f, x, y);
  show(window, f);
  window.poll_events(false);
  last = Clock::now();
}

// Holds the last picture for `wait`, then fades; at 5 a step, full white takes 51 steps.
void Loading::finish(platform::win32::Window& window, gfx::Frame& f, std::chrono::milliseconds wait) {
  std::this_thread::sleep_for(wait);
  fade_out(window, f, 5);
}

void loading(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame, std::uint32_t count,
             std::chrono::milliseconds wait) {
  auto l = Loading::open(dir, frame);
  if (!l) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Loading::frame polls events and may find the window closed, so this is tested before each
    // frame and again before the final hold and fade.
    if (!window.open) return;
    l->frame(window, frame);
  }
  if (!window.open) return;
  l->finish(window, frame, wait);
}

bool draw_loading_bitmap(const formats::GameDir& dir, gfx::Frame& frame, const sim::world::World& world,
                         std::size_t slot) {
  bool prison = false;
  if (slot < world.gang_slots.size()) {
    const auto id = world.gang_slots[slot].gang;
    if (const auto* obj = world.objects.get(id)) {
      const auto c = static_cast<std::uint8_t>(obj->cls);
      // Only objects of these classes are asked for a HoodBase part. An empty slot, an unknown id
      // or another class keeps the loading picture.
      if (c >= 20 && c <= 25)
        if (const auto* hb = obj->data.part<formats::save::objects::person::HoodBase>()) prison = (hb->flags & 0x80) != 0;
    }
  }
  // Only an exact 800 picks the 800 picture; a width of 900 falls back to 640.
  const char* size = frame.width == 800 ? "800" : frame.width >= 1024 ? "1024" : "640";
  auto pic = formats::parse_optional(dir, base::cat("Graphics/", prison ? "Prison" : "Loading", size, ".bmp"),
                                     formats::FileKind::picture, formats::bmp::parse);
  // The loops below index width * height pixels, so a shorter picture is refused before the frame
  // is touched.
  if (!pic || pic->pixels.size() < std::size_t{pic->width} * pic->height) return false;
  gfx::Colours pal{};
  for (std::size_t i = 0; i < pic->palette.size() && i < 256; ++i)
    pal[i] = std::uint32_t{pic->palette[i].red} << 16 | std::uint32_t{pic->palette[i].green} << 8 | pic->palette[i].blue;
  const std::int64_t pw = pic->width, ph = pic->height;
  // A picture larger than the frame starts at 0 and is cropped at the right and bottom.
  const std::int64_t ox = std::max<std::int64_t>(0, (frame.width - pw) / 2);
  const std::int64_t oy = std::max<std::int64_t>(0, (frame.height - ph) / 2);
  // Old content is blacked out only when the picture leaves more than one pixel uncovered in a
  // direction.
  if (frame.width > pw + 1 || frame.height > ph + 1) frame.fill(0, 0, frame.width, frame.height, 0);
  for (std::int64_t r = 0; r < ph && oy + r < frame.height; ++r)
    for (std::int64_t c = 0; c < pw && ox + c < frame.width; ++c) {
      const std::uint8_t i = pic->pixels[std::size_t(r * pw + c)];
      // An index beyond the palette is drawn black.
      frame.pixels[std::size_t((oy + r) * frame.width + ox + c)] = i < pic->palette.size() ? pal[i] : 0;
    }
  return true;
}

void leave_game(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame,
                const sim::world::World& world, std::size_t slot, bool fade_first) {
  if (fade_first) fade_out(window, frame, 5);
  // Without a picture the frame keeps its content, so the last fade works on that, or on black
  // after fade_first.
  if (draw_loading_bitmap(dir, frame, world, slot)) show(window, frame);
  fade_out(window, frame, 5);
}

// Unlike leave_game, this leaves the picture on screen for whatever follows.
void layer_switch(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame,
                  const sim::world::World& world, std::size_t slot) {
  fade_out(window, frame, 10);
  if (draw_loading_bitmap(dir, frame, world, slot)) show(window, frame);
}

void fade_out(platform::win32::Window& window, gfx::Frame& frame, std::uint32_t step) {
  const auto start = Clock::now();
  for (std::uint64_t f = 0;;) {
    bool changed = false;
    for (std::uint32_t& p : frame.pixels) {
      // Black pixels are skipped whatever their top byte holds, so that byte can't keep the loop
      // running.
      if ((p & 0xFFFFFF) == 0) continue;
      auto down = [&](std::uint32_t shift) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        // Stops at zero instead of wrapping: with step 5, a channel goes 7, 2, 0.
        return (c > step ? c - step : 0) << shift;
      };
      const std::uint32_t q = down(16) | down(8) | down(0);
      if (q != p) changed = true;
      p = q;
    }
    if (!changed) break;
    show(window, frame);
    window.poll_events(false);
    ++f;
    // Timed from the start of the fade, so slow frames are caught up.
    const auto due = start + std::chrono::microseconds(f * 16'667);
    const auto now = Clock::now();
    if (due > now) std::this_thread::sleep_for(due - now);
    // A closed window ends the fade early and leaves the frame partly darkened.
    if (!window.open) return;
  }
  show(window, frame);
}

}  // namespace game::menu::video
