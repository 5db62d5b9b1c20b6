#pragma once
// The wave output without a sound device: it plays queued buffers at the
// real-time rate, or in manual mode only when the caller pumps it, and keeps
// what it played in a bounded capture.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/device.hpp"

namespace platform::headless {

class AudioSink final : public audio::device::Output {
 public:
  enum class Mode { RealTime, Manual };
  // What the sink and its caller share; the caller may keep it after the
  // output took the sink.
  struct State {
    std::mutex lock;
    std::condition_variable played;  // a buffer was played (the device event)
    std::condition_variable written;  // a buffer was queued
    std::deque<audio::device::Header*> queue;
    std::vector<std::int16_t> capture;
    std::size_t capture_limit = 1 << 20;  // values kept
    std::size_t writes = 0;
    std::size_t consumed = 0;
    std::uint32_t open_code = 0;  // nonzero: open fails with it
    bool is_open = false;
    bool closed = false;
  };

  explicit AudioSink(Mode mode = Mode::RealTime, std::shared_ptr<State> state = std::make_shared<State>());

  std::uint32_t open() override;
  bool write(audio::device::Header& h) override;
  void wait(std::chrono::milliseconds timeout) override;
  void reset() override;
  void close() override;

  // Manual mode: plays up to n queued buffers in order; the number played.
  static std::size_t pump(State& s, std::size_t n = 1);
  // Waits until `writes` buffers have been queued in all; false on timeout.
  static bool wait_writes(State& s, std::size_t writes, std::chrono::milliseconds timeout);

 private:
  std::size_t play_locked(std::size_t n);
  Mode mode_;
  std::shared_ptr<State> s_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace platform::headless
