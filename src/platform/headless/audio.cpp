/*
 * Plays queued buffer headers into a bounded sample capture and marks them done. write() appends a
 * header and play() takes headers off the front, driven by the clock inside wait() in real time or
 * by pump() in manual mode. The fields of State are used under its lock, and its condition
 * variables signal buffers played and queued.
 */
#include "platform/headless/audio.hpp"

#include <algorithm>

namespace platform::headless {

using audio::device::Header;
using audio::device::WHDR_DONE;

namespace {

constexpr auto BUFFER_TIME = std::chrono::microseconds(512'000'000 / audio::OUTPUT_RATE);

// The caller holds s.lock. Samples are copied before WHDR_DONE is set, since that flag hands the
// header back to its owner.
std::size_t play(AudioSink::State& s, std::size_t n) {
  std::size_t k = 0;
  for (; k < n && !s.queue.empty(); ++k) {
    Header* h = s.queue.front();
    s.queue.pop_front();
    const std::size_t values = h->buffer_length / 2;
    // The min() keeps the unsigned subtraction from wrapping. Once the capture is full, buffers
    // still count as played but their samples are dropped.
    const std::size_t room = s.capture_limit - std::min(s.capture_limit, s.capture.size());
    s.capture.insert(s.capture.end(), h->data, h->data + std::min(values, room));
    h->flags.fetch_or(WHDR_DONE);
    ++s.consumed;
  }
  if (k) s.played.notify_all();
  return k;
}

}  // namespace

AudioSink::AudioSink(Mode mode, std::shared_ptr<State> state) : mode_(mode), s_(std::move(state)) {}

std::uint32_t AudioSink::open() {
  std::lock_guard g(s_->lock);
  if (s_->open_code != 0) return s_->open_code;
  s_->is_open = true;
  start_ = std::chrono::steady_clock::now();
  return 0;
}

bool AudioSink::write(Header& h) {
  std::lock_guard g(s_->lock);
  if (!s_->is_open) return false;
  s_->queue.push_back(&h);
  ++s_->writes;
  s_->written.notify_all();
  return true;
}

std::size_t AudioSink::play_locked(std::size_t n) { return play(*s_, n); }

void AudioSink::wait(std::chrono::milliseconds timeout) {
  std::unique_lock g(s_->lock);
  if (mode_ == Mode::Manual) {
    // Counts from entry, so a pump that ran earlier does not end this wait.
    const std::size_t seen = s_->consumed;
    s_->played.wait_for(g, timeout, [&] { return s_->consumed != seen; });
    return;
  }
  // Real time: a buffer is due every 512 frames since the open.
  auto due = [&] {
    return static_cast<std::size_t>((std::chrono::steady_clock::now() - start_) / BUFFER_TIME);
  };
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::size_t d = due();
    if (d > s_->consumed) {
      if (s_->queue.empty()) {
        s_->consumed = d;  // nothing queued: silence went out
      } else {
        play_locked(d - s_->consumed);
        // Missed buffers count as silence: with 3 consumed, 5 due and one queued, one plays and
        // the count becomes 5, not 4.
        s_->consumed = std::max(s_->consumed, d);
        return;
      }
    }
    if (std::chrono::steady_clock::now() >= until) return;
    const auto next = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   BUFFER_TIME * static_cast<std::int64_t>(s_->consumed + 1));
    s_->played.wait_until(g, std::min(until, next));
  }
}

void AudioSink::reset() {
  std::lock_guard g(s_->lock);
  // Returned as done without being captured or counted as consumed.
  for (Header* h : s_->queue) h->flags.fetch_or(WHDR_DONE);
  s_->queue.clear();
}

void AudioSink::close() {
  std::lock_guard g(s_->lock);
  s_->is_open = false;
  s_->closed = true;
}

std::size_t AudioSink::pump(State& s, std::size_t n) {
  std::lock_guard g(s.lock);
  return play(s, n);
}

bool AudioSink::wait_writes(State& s, std::size_t writes, std::chrono::milliseconds timeout) {
  std::unique_lock g(s.lock);
  return s.written.wait_for(g, timeout, [&] { return s.writes >= writes; });
}

}  // namespace platform::headless
