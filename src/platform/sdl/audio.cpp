/*
 * Plays caller-owned wave buffers through one SDL audio device. The program appends headers with
 * write() and sleeps in wait(), while SDL's audio thread runs callback(), which copies from the
 * front header, sets WHDR_DONE on a finished one and wakes the waiter. Queue, read offset and
 * signal flag are shared under lock_. The destructor runs close(), which undoes open().
 */
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/sdl/api.hpp"

namespace platform::sdl {

namespace {

using audio::device::Header;
using audio::device::WHDR_DONE;

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

// SDL's ALSA driver loads libasound, which writes its own errors to
// standard error (about ten lines for a machine without a sound card) and
// SDL's audio log: both off. The library stays loaded, as SDL keeps it.
void quiet_audio_libraries() {
  static const bool once = [] {
    api::sdl().LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) reinterpret_cast<SetHandler>(set)(&say_nothing);
    }
    return true;
  }();
  (void)once;
}

class Audio final : public audio::device::Output {
 public:
  ~Audio() override { close(); }

  std::uint32_t open() override {
    if (!api::load()) return AUDIO_INIT_FAILED;
    inited_ = true;
    // Needs the loaded calls and has to come before InitSubSystem, where the probing for sound
    // cards prints the messages.
    quiet_audio_libraries();
    if (api::sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
      close();
      return AUDIO_INIT_FAILED;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(audio::OUTPUT_RATE);
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Audio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes are passed, so SDL converts for the hardware itself and the callback
    // deals in 4-byte stereo frames: 512 of them are 2048 bytes.
    dev_ = api::sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev_ == 0) return AUDIO_OPEN_FAILED;
    api::sdl().PauseAudioDevice(dev_, 0);
    return 0;
  }

  bool write(Header& h) override {
    std::lock_guard g(lock_);
    // Only the pointer is queued: header and data must stay in place until WHDR_DONE is set.
    queue_.push_back(&h);
    return true;
  }

  void wait(std::chrono::milliseconds timeout) override {
    std::unique_lock g(lock_);
    // The flag keeps a buffer that finished before this call from being missed; several finished
    // ones count as a single wake-up.
    played_.wait_for(g, timeout, [&] { return signalled_; });
    signalled_ = false;
  }

  void reset() override {
    // Pausing is done before lock_ is taken: SDL holds its device lock while the callback runs, so
    // the opposite order could deadlock.
    if (dev_) api::sdl().PauseAudioDevice(dev_, 1);
    std::lock_guard g(lock_);
    for (Header* h : queue_) h->flags.fetch_or(WHDR_DONE);
    queue_.clear();
    offset_ = 0;
  }

  void close() override {
    if (dev_) {
      api::sdl().CloseAudioDevice(dev_);
      dev_ = 0;
    }
    if (inited_) {
      api::sdl().QuitSubSystem(SDL_INIT_AUDIO);
      inited_ = false;
      if (api::sdl().WasInit(0) == 0) api::sdl().Quit();  // frees what SDL keeps once nothing runs
    }
  }

 private:
  static void callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<Audio*>(self);
    std::lock_guard g(a->lock_);
    std::size_t at = 0;
    const auto n = static_cast<std::size_t>(len);
    while (at < n) {
      if (a->queue_.empty()) {
        std::memset(stream + at, 0, n - at);
        break;
      }
      Header* h = a->queue_.front();
      // With a 3000-byte header and 2048-byte requests, the first call takes 2048 bytes and the
      // next 952, then fills its other 1096 from the following header or with silence.
      const std::size_t take = std::min<std::size_t>(h->buffer_length - a->offset_, n - at);
      std::memcpy(stream + at, reinterpret_cast<const Uint8*>(h->data) + a->offset_, take);
      at += take;
      a->offset_ += take;
      if (a->offset_ == h->buffer_length) {
        a->queue_.pop_front();
        a->offset_ = 0;
        h->flags.fetch_or(WHDR_DONE);
        a->signalled_ = true;
      }
    }
    a->played_.notify_all();
  }

  SDL_AudioDeviceID dev_ = 0;
  bool inited_ = false;
  std::mutex lock_;
  std::condition_variable played_;
  std::deque<Header*> queue_;
  std::size_t offset_ = 0;
  bool signalled_ = false;
};

}  // namespace

std::unique_ptr<audio::device::Output> make_audio() { return std::make_unique<Audio>(); }

}  // namespace platform::sdl
