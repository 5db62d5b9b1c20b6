#pragma once
// Input events queued by the message procedure and taken by each poll.
#include <cstdint>
#include <string>

namespace platform::win32 {

// Key code bits beside the virtual key in the low 16 bits.
inline constexpr std::uint32_t KEY_CTRL = 0x10000;
inline constexpr std::uint32_t KEY_SHIFT = 0x20000;
inline constexpr std::uint32_t KEY_ALT = 0x40000;
inline constexpr std::uint32_t KEY_REPEAT = 0x80000;

// A tag, a flag and up to three values; coordinates are client pixels.
struct Event {
  enum Tag : std::uint8_t {
    Key,
    Press,
    Pointer,
    LeftUp,
    Middle,
    Move,
    Char,
    Wheel,
    Resize,
    Focus,
    CloseRequest,
    Destroyed,
  };
  Tag tag = Key;
  std::uint8_t flag = 0;  // Press: right; Pointer: buttons; LeftUp: shift; Middle: down; Focus: active
  std::int32_t a = 0;     // Key, Char: code; otherwise x or width
  std::int32_t b = 0;     // y or height
  std::int32_t c = 0;     // Wheel: delta

  bool operator==(const Event&) const = default;

  static Event key(std::uint32_t code) { return {Key, 0, std::int32_t(code), 0, 0}; }
  static Event press(bool right, std::int32_t x, std::int32_t y) { return {Press, right, x, y, 0}; }
  static Event pointer(std::uint8_t buttons, std::int32_t x, std::int32_t y) {
    return {Pointer, buttons, x, y, 0};
  }
  static Event left_up(bool shift, std::int32_t x, std::int32_t y) { return {LeftUp, shift, x, y, 0}; }
  static Event middle(bool down, std::int32_t x, std::int32_t y) { return {Middle, down, x, y, 0}; }
  static Event move(std::int32_t x, std::int32_t y) { return {Move, 0, x, y, 0}; }
  static Event character(std::uint32_t code) { return {Char, 0, std::int32_t(code), 0, 0}; }
  static Event wheel(std::int32_t x, std::int32_t y, std::int32_t delta) { return {Wheel, 0, x, y, delta}; }
  static Event resize(std::int32_t w, std::int32_t h) { return {Resize, 0, w, h, 0}; }
  static Event focus(bool active) { return {Focus, active, 0, 0, 0}; }
  static Event close_request() { return {CloseRequest, 0, 0, 0, 0}; }
  static Event destroyed() { return {Destroyed, 0, 0, 0, 0}; }

  std::uint32_t code() const { return std::uint32_t(a); }
  std::string display() const;
};

void push(const Event& e);
// Marks focus lost (one Focus event when it was held).
void focus();

}  // namespace platform::win32
