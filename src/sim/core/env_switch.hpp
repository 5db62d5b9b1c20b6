#pragma once
// Trace and self-check switches read from the environment.
#include <atomic>
#include <cstdint>

namespace sim::core {

// How a switch's value turns into on or off.
enum class EnvRule : std::uint8_t {
  ExactlyOne,    // on only for "1"
  SetNotZero,    // on when set, valid text, not empty and not "0"
  OnUnlessZero,  // on unless exactly "0" (unset is on)
  Present,       // on when set, also to an empty value
};

// Reads the variable now and applies the rule.
bool env_switch(const char* name, EnvRule rule);

// A switch read again at every use, so that a test can turn it on and off.
class EnvNow {
 public:
  constexpr EnvNow(const char* name, EnvRule rule) : name_(name), rule_(rule) {}
  bool on() const { return env_switch(name_, rule_); }
  const char* name() const { return name_; }

 private:
  const char* name_;
  EnvRule rule_;
};

// A switch read once, at its first use, for the rest of the run.
class EnvCell {
 public:
  constexpr EnvCell(const char* name, EnvRule rule) : name_(name), rule_(rule) {}
  EnvCell(const EnvCell&) = delete;
  EnvCell& operator=(const EnvCell&) = delete;

  bool on() const {
    std::uint8_t s = state_.load(std::memory_order_relaxed);
    if (s == UNREAD) s = read();
    return s == ON;
  }
  const char* name() const { return name_; }

  // Fixes the cached answer while alive, or with `unread` forgets it so that
  // the next use reads the environment again; puts the old answer back.
  class Force {
   public:
    Force(const EnvCell& cell, bool on) : Force(cell, on ? ON : OFF) {}
    static Force unread(const EnvCell& cell) { return Force(cell, UNREAD); }
    ~Force() { cell_.state_.store(old_, std::memory_order_relaxed); }
    Force(const Force&) = delete;
    Force& operator=(const Force&) = delete;

   private:
    Force(const EnvCell& cell, std::uint8_t s) : cell_(cell), old_(cell.state_.load(std::memory_order_relaxed)) {
      cell_.state_.store(s, std::memory_order_relaxed);
    }
    const EnvCell& cell_;
    std::uint8_t old_;
  };

 private:
  static constexpr std::uint8_t UNREAD = 0, OFF = 1, ON = 2;
  std::uint8_t read() const;

  const char* name_;
  EnvRule rule_;
  mutable std::atomic<std::uint8_t> state_{UNREAD};
};

}  // namespace sim::core
