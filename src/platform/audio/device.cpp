/*
 * Plays any number of mixers and one music track through an audio thread. AudioOut and Music hold
 * a shared Engine, whose thread in run() has Sources::fill() make samples and writes them to an
 * Output. The last holder to let go of the engine stops and joins that thread. current_lock()
 * guards the shared engine and the remembered failure, the lock in Sources guards its mixer list
 * and music slot, and the one in MusicStream guards the track and its controls.
 */
#include "platform/audio/device.hpp"

#include <mpg123.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "base/files.hpp"
#include "base/text.hpp"
#include "platform/headless/audio.hpp"
#include "platform/win32/system.hpp"

namespace platform::audio::device {

namespace {

OutputFactory& sdl_output() {
  static OutputFactory f = nullptr;
  return f;
}

OutputFactory& swapped_output() {
  static OutputFactory f = nullptr;
  return f;
}

std::int16_t saturate(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

void set_sdl_output(OutputFactory f) { sdl_output() = f; }

namespace {

// The failure of the last default_output() that did not open; cleared when
// the output is swapped.
std::optional<std::string>& default_failure() {
  static std::optional<std::string> f;
  return f;
}
std::mutex& current_lock() {
  static std::mutex m;
  return m;
}

}  // namespace

// old_ keeps the previous factory, so swaps can nest if they are undone in reverse order. With the
// failure left in place, shared_engine() would repeat it and not try the new factory.
OutputSwap::OutputSwap(OutputFactory f) : old_(std::exchange(swapped_output(), f)) {
  std::lock_guard g(current_lock());
  default_failure().reset();
}
OutputSwap::~OutputSwap() {
  swapped_output() = old_;
  std::lock_guard g(current_lock());
  default_failure().reset();
}

std::string no_sound_line(std::string_view failure) {
  static std::atomic<bool> said{false};
  // Only the first call gives a line; the exchange settles which one that is between threads.
  if (said.exchange(true)) return {};
  // Matches the text that run() builds, so the two must change together.
  if (failure.starts_with("waveOutOpen failed")) return "no sound device: running without sound";
  return base::cat("no sound: ", failure);
}

std::unique_ptr<Output> default_output() {
  if (swapped_output()) return swapped_output()();
  if (sdl_output() && win32::system().name() == "sdl") return sdl_output()();
  return std::make_unique<headless::AudioSink>();
}

// The volume is in thousandths: a sample of 20000 at 500 adds 10000, which on top of 25000
// saturates at 32767. Values of out beyond the end of the music stay as they are.
void add_scaled(std::span<std::int16_t> out, std::span<const std::int16_t> music, std::uint32_t volume) {
  const std::int64_t v = std::min<std::uint32_t>(volume, 1000);
  const std::size_t n = std::min(out.size(), music.size());
  for (std::size_t i = 0; i < n; ++i)
    out[i] = saturate(out[i] + static_cast<std::int32_t>(std::int64_t{music[i]} * v / 1000));
}

struct Track::Decoder {
  mpg123_handle* mh = nullptr;
  base::OpenFile file;  // what the decoder reads, open for as long as it does
  bool ended = false;

  // This body runs before the members are destroyed, so the decoder is closed while its file is
  // still open.
  ~Decoder() {
    if (mh) {
      mpg123_close(mh);
      mpg123_delete(mh);
    }
  }
};

std::expected<Track, std::string> Track::open(std::string_view path) {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  Track t;
  t.d_ = std::make_unique<Decoder>();
  int err = MPG123_OK;
  t.d_->mh = mpg123_new(nullptr, &err);
  auto failed = [&](int code) {
    return std::unexpected(base::cat("MCI open ", path, ": error ", static_cast<std::uint32_t>(code)));
  };
  if (!t.d_->mh) return failed(err);
  mpg123_param(t.d_->mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
  // Clears the permitted formats so that the next line leaves just one, interleaved 16-bit stereo
  // at OUTPUT_RATE, which add_scaled() can sum value by value.
  mpg123_format_none(t.d_->mh);
  mpg123_format(t.d_->mh, OUTPUT_RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long rate = 0;
  int channels = 0, encoding = 0;
  // A pipe or a device is refused before the decoder reads from it.
  auto file = base::open_regular(std::string(path), MAX_TRACK_FILE);
  if (!file)
    return std::unexpected(base::cat("MCI open ", path, ": error ", static_cast<std::uint32_t>(MPG123_BAD_FILE), " (",
                                     file.error(), ")"));
  t.d_->file = std::move(*file);
  if (mpg123_open_fd(t.d_->mh, t.d_->file.fd()) != MPG123_OK ||
      mpg123_getformat(t.d_->mh, &rate, &channels, &encoding) != MPG123_OK)
    return failed(mpg123_errcode(t.d_->mh));
  return t;
}

Track::Track() = default;
Track::Track(Track&&) noexcept = default;
Track& Track::operator=(Track&&) noexcept = default;
Track::~Track() = default;

std::size_t Track::read(std::span<std::int16_t> out) {
  if (!d_ || d_->ended) return 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  const std::size_t want = out.size() * 2;
  std::size_t have = 0;
  while (have < want) {
    std::size_t done = 0;
    const int r = mpg123_read(d_->mh, bytes + have, want - have, &done);
    have += done;
    // A new format is a notice, not the end of the track, and can come without samples, so it is
    // tested before done == 0.
    if (r == MPG123_NEW_FORMAT) continue;
    if (r != MPG123_OK || done == 0) {
      d_->ended = true;
      break;
    }
  }
  return have / 2;
}

bool Track::ended() const { return !d_ || d_->ended; }

// A decoded track and what the UI thread set.
struct MusicStream {
  std::mutex lock;
  Track track;
  std::uint32_t volume = 1000;
  bool paused = false;

  void add_to(std::span<std::int16_t> out) {
    std::lock_guard g(lock);
    // A paused track is not read, so it later goes on from the same place.
    if (paused || track.ended()) return;
    std::vector<std::int16_t> pcm(out.size());
    const std::size_t n = track.read(pcm);
    add_scaled(out, std::span<const std::int16_t>(pcm.data(), n), volume);
  }
};

void Sources::fill(std::span<std::int16_t> buffer) {
  std::vector<std::shared_ptr<SharedMixer>> ms;
  std::shared_ptr<MusicStream> mu;
  {
    // The lists are copied under the lock and mixed without it, so adding or removing a source
    // does not wait for a mix. The copied pointers keep a source alive if it is removed meanwhile;
    // it can then still sound in this buffer.
    std::lock_guard g(lock);
    ms = mixers;
    mu = music;
  }
  if (ms.empty()) {
    // The buffer may still hold samples from its last use, and music is added on top of what is
    // there.
    std::fill(buffer.begin(), buffer.end(), std::int16_t{0});
  } else {
    LockedMixer(*ms[0])->mix(buffer);
    if (ms.size() > 1) {
      std::vector<std::int16_t> more(buffer.size());
      for (std::size_t k = 1; k < ms.size(); ++k) {
        LockedMixer(*ms[k])->mix(more);
        // The sum is clamped after each mixer, so order can matter: 30000 + 10000 - 10000 gives
        // 22767, not 30000.
        for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = saturate(buffer[i] + more[i]);
      }
    }
  }
  if (mu) mu->add_to(buffer);
}

void run(std::shared_ptr<Sources> sources, std::shared_ptr<std::atomic<bool>> stop, std::shared_ptr<Output> out,
         std::promise<std::string> opened) {
  pthread_setname_np(pthread_self(), "audio");
  if (const std::uint32_t code = out->open(); code != 0) {
    opened.set_value(base::cat("waveOutOpen failed (", code, ")"));
    return;
  }
  // Engine::start() waits for this value, so it is set before any mixing. An empty text means the
  // output is open.
  opened.set_value(std::string());
  std::array<std::array<std::int16_t, BUFFER_VALUES>, BUFFERS> buffers{};
  std::array<Header, BUFFERS> headers;
  // All buffers are queued at the start, so the output has others to play while one is refilled.
  for (std::size_t i = 0; i < BUFFERS; ++i) {
    headers[i].data = buffers[i].data();
    sources->fill(buffers[i]);
    out->write(headers[i]);
  }
  while (!stop->load(std::memory_order_relaxed)) {
    out->wait(WAIT);
    for (std::size_t i = 0; i < BUFFERS; ++i) {
      if (!(headers[i].flags.load() & WHDR_DONE)) continue;
      sources->fill(buffers[i]);
      // Cleared before the write: clearing it afterwards could wipe out the mark of a buffer that
      // is already done again.
      headers[i].flags.fetch_and(~WHDR_DONE);
      out->write(headers[i]);
    }
  }
  // The buffers and headers are locals of this function, so the output has to finish with them
  // before it returns.
  out->reset();
  out->close();
}

// One running audio thread over one output.
class Engine {
 public:
  std::shared_ptr<Sources> sources = std::make_shared<Sources>();
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  std::thread thread;

  ~Engine() {
    // run() is given the sources, the flag and the output but not the Engine, so the thread does
    // not keep its own engine alive and this destructor can be reached.
    stop->store(true);
    if (thread.joinable()) thread.join();
  }

  static std::expected<std::shared_ptr<Engine>, std::string> start(std::unique_ptr<Output> out) {
    auto e = std::make_shared<Engine>();
    std::promise<std::string> tx;
    auto rx = tx.get_future();
    try {
      e->thread = std::thread(run, e->sources, e->stop, std::shared_ptr<Output>(std::move(out)), std::move(tx));
    } catch (const std::system_error& x) {
      return std::unexpected("audio thread: " + x.code().message());
    }
    std::string failure;
    try {
      failure = rx.get();
    } catch (const std::future_error&) {
      e->thread.detach();
      return std::unexpected(std::string("audio thread ended"));
    }
    if (!failure.empty()) {
      e->thread.join();
      return std::unexpected(failure);
    }
    return e;
  }
};

namespace {

// Weak, so that it does not keep the output open: once the last AudioOut or Music lets go, lock()
// gives null and the next use starts a new engine.
std::weak_ptr<Engine>& current() {
  static std::weak_ptr<Engine> e;
  return e;
}

std::expected<std::shared_ptr<Engine>, std::string> shared_engine() {
  // Held through the start as well, so two callers at once cannot both open the output.
  std::lock_guard g(current_lock());
  if (auto e = current().lock()) return e;
  // An output that failed is not tried again until an OutputSwap clears the failure.
  if (default_failure()) return std::unexpected(*default_failure());
  auto e = Engine::start(default_output());
  if (e) current() = *e;
  else default_failure() = e.error();
  return e;
}

std::expected<AudioOut, std::string> attach_mixer(std::expected<std::shared_ptr<Engine>, std::string> e,
                                                  AudioOut (*make)(std::shared_ptr<Engine>,
                                                                   std::shared_ptr<SharedMixer>)) {
  if (!e) return std::unexpected(e.error());
  auto m = std::make_shared<SharedMixer>();
  {
    std::lock_guard g((*e)->sources->lock);
    (*e)->sources->mixers.push_back(m);
  }
  return make(std::move(*e), std::move(m));
}

}  // namespace

AudioOut::AudioOut(std::shared_ptr<Engine> e, std::shared_ptr<SharedMixer> m)
    : engine_(std::move(e)), mixer_(std::move(m)) {}

std::expected<AudioOut, std::string> AudioOut::open() {
  return attach_mixer(shared_engine(), [](std::shared_ptr<Engine> e, std::shared_ptr<SharedMixer> m) {
    return AudioOut(std::move(e), std::move(m));
  });
}

std::expected<AudioOut, std::string> AudioOut::open_with(std::unique_ptr<Output> out) {
  auto e = Engine::start(std::move(out));
  if (e) {
    std::lock_guard g(current_lock());
    // Becomes the shared engine, so a later Music::play() or AudioOut::open() joins it for as long
    // as it lives.
    current() = *e;
  }
  return attach_mixer(std::move(e), [](std::shared_ptr<Engine> e, std::shared_ptr<SharedMixer> m) {
    return AudioOut(std::move(e), std::move(m));
  });
}

AudioOut::AudioOut(AudioOut&& o) noexcept : engine_(std::move(o.engine_)), mixer_(std::move(o.mixer_)) {}

AudioOut& AudioOut::operator=(AudioOut&& o) noexcept {
  if (this != &o) {
    release();
    engine_ = std::move(o.engine_);
    mixer_ = std::move(o.mixer_);
  }
  return *this;
}

AudioOut::~AudioOut() { release(); }

void AudioOut::release() {
  if (engine_ && mixer_) {
    std::lock_guard g(engine_->sources->lock);
    std::erase(engine_->sources->mixers, mixer_);
  }
  // Stays outside the guard's block: dropping the last reference joins the audio thread, which may
  // be waiting in fill() for that same lock.
  engine_.reset();
}

Music::Music() = default;
Music::Music(Music&& o) noexcept
    : open_(std::exchange(o.open_, false)), stream_(std::move(o.stream_)), engine_(std::move(o.engine_)) {}
Music& Music::operator=(Music&& o) noexcept {
  if (this != &o) {
    stop();
    open_ = std::exchange(o.open_, false);
    stream_ = std::move(o.stream_);
    engine_ = std::move(o.engine_);
  }
  return *this;
}
Music::~Music() { stop(); }

std::expected<void, std::string> Music::play(const std::filesystem::path& path, std::uint32_t volume) {
  stop();
  std::string text = path.string();
  std::erase(text, '"');
  auto track = Track::open(text);
  if (!track) return std::unexpected(track.error());
  auto s = std::make_shared<MusicStream>();
  s->track = std::move(*track);
  open_ = true;
  stream_ = std::move(s);
  // Needs open_ and the stream set first, as it returns without effect on a closed Music.
  set_volume(volume);
  // The track stays open after this error, so resume() can try to attach it again.
  if (!attach()) return std::unexpected(base::cat("MCI play ", text, ": error 1"));
  return {};
}

bool Music::attach() {
  auto e = shared_engine();
  if (!e) return false;
  engine_ = std::move(*e);
  std::lock_guard g(engine_->sources->lock);
  engine_->sources->music = stream_;
  return true;
}

void Music::stop() {
  if (!open_) return;
  if (engine_) {
    std::lock_guard g(engine_->sources->lock);
    // An engine has one music slot and another Music may have taken it since, so only this
    // object's own stream is removed.
    if (engine_->sources->music == stream_) engine_->sources->music.reset();
  }
  engine_.reset();
  stream_.reset();
  open_ = false;
}

void Music::pause() {
  if (!open_) return;
  std::lock_guard g(stream_->lock);
  stream_->paused = true;
}

void Music::resume() {
  if (!open_) return;
  if (!engine_ && !attach()) return;
  std::lock_guard g(stream_->lock);
  stream_->paused = false;
}

bool Music::is_playing() const {
  if (!open_ || !engine_) return false;
  std::lock_guard g(stream_->lock);
  return !stream_->paused && !stream_->track.ended();
}

void Music::set_volume(std::uint32_t volume) {
  if (!open_) return;
  std::lock_guard g(stream_->lock);
  stream_->volume = std::min<std::uint32_t>(volume, 1000);
}

std::uint32_t Music::volume() const {
  if (!stream_) return 0;
  std::lock_guard g(stream_->lock);
  return stream_->volume;
}

}  // namespace platform::audio::device
