#pragma once
// The installed game's Smacker videos (opening, cut and loading videos),
// the loading and prison pictures and the fade to black. Each blocks the UI
// thread while it runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/smk.hpp"
#include "game/gfx/frame.hpp"

namespace platform::win32 {
struct Window;
}
namespace platform::audio::device {
class AudioOut;
}
namespace sim::world {
struct World;
}

namespace game::menu::video {

// A sound track of more samples plays the video silently.
inline constexpr std::uint64_t MAX_SAMPLES = 64ull << 20;

// A relative path taken from data ('/' or '\\' between its parts): every
// part a plain file name and the file under the installation's root; none
// otherwise.
std::optional<std::filesystem::path> data_path(const formats::GameDir& dir, std::string_view rel);
// The file at such a path, of that kind: none when it is missing or the path
// is refused; one that cannot be read is named once (formats::read_optional).
std::optional<base::ByteBuf> read_data(const formats::GameDir& dir, std::string_view rel, formats::FileKind kind);

struct OpeningClip {
  std::string path;
  std::uint32_t frames = 0;
};

struct Video {
  formats::smk::Decoder decoder;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t frame_count = 0;
  std::uint32_t frame_us = 0;
  // Track 0's samples when it is mono.
  std::shared_ptr<const std::vector<std::int16_t>> sound;
  std::uint32_t sound_rate = 0;

  // Zero or one path: the opening video with the most frames.
  static std::vector<std::string> opening_paths(const formats::GameDir& dir);
  // None when the file cannot be read, parsed (the error goes to stderr)
  // or is larger than 1024 x 768.
  static std::optional<Video> open(const formats::GameDir& dir, std::string_view path);

  // Decodes the next frame; false at the end or on a broken frame.
  bool next();
  // The current frame at (x, y); a 240-line video at double size.
  void draw_at(gfx::Frame& frame, std::int32_t x, std::int32_t y) const;
};

// Results of play.
inline constexpr std::uint8_t PLAYED = 0;
inline constexpr std::uint8_t SKIPPED = 1;
inline constexpr std::uint8_t CLOSED = 2;

// Plays the whole video with its sound; Escape or a left click skips it
// when `skippable`.
std::uint8_t play(platform::win32::Window& window, gfx::Frame& frame, Video video,
                  platform::audio::device::AudioOut* audio, bool skippable);

// The loading video, shown a frame at a time at 60 frames a second.
struct Loading {
  Video video;
  std::optional<std::chrono::steady_clock::time_point> last;
  std::int32_t x = 0;
  std::int32_t y = 0;

  // "Video/City{640,800,1024}.smk" for the frame's size, centred.
  static std::optional<Loading> open(const formats::GameDir& dir, gfx::Frame& frame);
  void frame(platform::win32::Window& window, gfx::Frame& frame);
  void finish(platform::win32::Window& window, gfx::Frame& frame, std::chrono::milliseconds wait);
};

void loading(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame, std::uint32_t count,
             std::chrono::milliseconds wait);

// The loading picture, or the prison picture when the slot's gang is held;
// false when it cannot be read.
bool draw_loading_bitmap(const formats::GameDir& dir, gfx::Frame& frame, const sim::world::World& world,
                         std::size_t slot);
void leave_game(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame,
                const sim::world::World& world, std::size_t slot, bool fade_first);
void layer_switch(platform::win32::Window& window, const formats::GameDir& dir, gfx::Frame& frame,
                  const sim::world::World& world, std::size_t slot);

// Darkens every pixel by `step` per channel a frame until all are black,
// then shows the black frame once more.
void fade_out(platform::win32::Window& window, gfx::Frame& frame, std::uint32_t step);

}  // namespace game::menu::video
