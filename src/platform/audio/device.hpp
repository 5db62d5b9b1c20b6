#pragma once
// The sound output: an "audio" thread that keeps a ring of four buffers
// queued on the system's wave output and refills each one from the mixers
// (and the music) as soon as the output has played it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.hpp"

namespace platform::audio::device {

inline constexpr std::size_t BUFFERS = 4;
inline constexpr std::size_t BUFFER_VALUES = 1024;  // 512 stereo frames
inline constexpr std::uint32_t BUFFER_BYTES = 2048;
inline constexpr std::uint32_t WHDR_DONE = 1;
inline constexpr std::chrono::milliseconds WAIT{50};

// One queued buffer; the output sets WHDR_DONE once it has played it.
struct Header {
  std::int16_t* data = nullptr;
  std::uint32_t buffer_length = BUFFER_BYTES;
  std::atomic<std::uint32_t> flags{0};
};

// The system's wave output as the audio thread drives it: one implementation
// per backend (the headless sink, SDL audio).
class Output {
 public:
  virtual ~Output() = default;
  // 0 when the output opened, else its result code.
  virtual std::uint32_t open() = 0;
  // Queues a buffer to play after those already queued; false when refused.
  virtual bool write(Header& h) = 0;
  // Waits at most `timeout` for the output to report a played buffer.
  virtual void wait(std::chrono::milliseconds timeout) = 0;
  // Stops playing; every queued buffer is handed back as done.
  virtual void reset() = 0;
  virtual void close() = 0;
};

using OutputFactory = std::unique_ptr<Output> (*)();
// Registered by the SDL backend.
void set_sdl_output(OutputFactory f);
// The output that goes with the window backend: SDL audio beside an SDL
// window, else a headless sink at the real-time rate.
std::unique_ptr<Output> default_output();

// The line a run writes when it gets no sound output: "no sound device:
// running without sound" for an output that does not open ("waveOutOpen
// failed"), else "no sound: " and the failure. Empty after the first line
// of the process, so that a run says it once.
std::string no_sound_line(std::string_view failure);

// Makes default_output() give what `f` makes while it lives (tests).
class OutputSwap {
 public:
  explicit OutputSwap(OutputFactory f);
  ~OutputSwap();
  OutputSwap(const OutputSwap&) = delete;
  OutputSwap& operator=(const OutputSwap&) = delete;

 private:
  OutputFactory old_;
};

// A mixer shared between the UI thread and the audio thread.
struct SharedMixer {
  std::mutex lock;
  Mixer mixer;
};

// A held lock on a mixer.
class LockedMixer {
 public:
  explicit LockedMixer(SharedMixer& m) : lock_(m.lock), mixer_(&m.mixer) {}
  Mixer* operator->() const { return mixer_; }
  Mixer& operator*() const { return *mixer_; }

 private:
  std::unique_lock<std::mutex> lock_;
  Mixer* mixer_;
};

// A music track opened for decoding as Music plays it: 22050 Hz, 16-bit
// stereo, read from the file as the samples are asked for.
class Track {
 public:
  // "MCI open PATH: error N" when the file does not open as a track, with
  // the reason in brackets when it is missing, not a regular file (never
  // waited on) or larger than MAX_TRACK_FILE.
  static std::expected<Track, std::string> open(std::string_view path);
  static constexpr std::size_t MAX_TRACK_FILE = std::size_t{128} << 20;

  Track();
  Track(Track&&) noexcept;
  Track& operator=(Track&&) noexcept;
  ~Track();

  // The next samples, as many as `out` holds while the track lasts; fewer
  // (and ended()) once it is over or its data fails.
  std::size_t read(std::span<std::int16_t> out);
  bool ended() const;

 private:
  struct Decoder;
  std::unique_ptr<Decoder> d_;
};

struct MusicStream;

// What the audio thread mixes into each buffer: every attached mixer, then
// the music.
struct Sources {
  std::mutex lock;  // guards the lists, not the mixers
  std::vector<std::shared_ptr<SharedMixer>> mixers;
  std::shared_ptr<MusicStream> music;

  // One buffer: the mixers' sum, saturated, then the music added.
  void fill(std::span<std::int16_t> buffer);
};

// The body of the "audio" thread: opens the output, reports the result once
// through `opened` (empty text for success), primes the ring, then refills
// done buffers in header order until `stop` is set.
void run(std::shared_ptr<Sources> sources, std::shared_ptr<std::atomic<bool>> stop,
         std::shared_ptr<Output> out, std::promise<std::string> opened);

class Engine;

// One output's mixer on a running audio thread.
class AudioOut {
 public:
  // On the process's running output, or on a new one over default_output().
  // When default_output() could not be opened, later calls give the same
  // failure without trying again (until an OutputSwap changes the output).
  static std::expected<AudioOut, std::string> open();
  // On a new output of its own over `out`; it becomes the process's output.
  static std::expected<AudioOut, std::string> open_with(std::unique_ptr<Output> out);

  AudioOut(AudioOut&&) noexcept;
  AudioOut& operator=(AudioOut&&) noexcept;
  ~AudioOut();

  LockedMixer mixer() const { return LockedMixer(*mixer_); }

 private:
  AudioOut(std::shared_ptr<Engine> e, std::shared_ptr<SharedMixer> m);
  void release();
  std::shared_ptr<Engine> engine_;
  std::shared_ptr<SharedMixer> mixer_;
};

// Music tracks decoded to 22050 Hz stereo and added to the output after the
// mixers, scaled by volume / 1000. Opening a track starts the output when
// none runs.
class Music {
 public:
  Music();
  Music(Music&&) noexcept;
  Music& operator=(Music&&) noexcept;
  ~Music();

  // Closes the open track, opens `path` (double quotes removed) and plays it.
  std::expected<void, std::string> play(const std::filesystem::path& path, std::uint32_t volume);
  void stop();
  void pause();
  // Falls back to starting the track when it is not on the output.
  void resume();
  // False when closed, paused, or once the track's last samples went out.
  bool is_playing() const;
  // Clamped to 1000; nothing when closed.
  void set_volume(std::uint32_t volume);

  bool is_open() const { return open_; }
  std::uint32_t volume() const;

 private:
  bool attach();
  bool open_ = false;
  std::shared_ptr<MusicStream> stream_;
  std::shared_ptr<Engine> engine_;
};

// Adds music samples to a buffer: value * volume / 1000, saturated.
void add_scaled(std::span<std::int16_t> out, std::span<const std::int16_t> music, std::uint32_t volume);

}  // namespace platform::audio::device
