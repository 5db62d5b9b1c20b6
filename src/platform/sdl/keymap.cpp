/*
 * Translates one key into the two numbers a Windows key message carries. Both functions are pure
 * lookups that try runs of consecutive usage ids first and single ids in a switch after. The scan
 * code depends on position alone, while the virtual key can fall back to the layout's character,
 * so one position may give different virtual keys under different layouts.
 */
#include "platform/sdl/keymap.hpp"

#include <array>

namespace platform::sdl {

std::pair<std::uint32_t, bool> set1_scan(std::uint32_t u) {
  // Usage ids 4..29 are the letters A..Z.
  static constexpr std::array<std::uint8_t, 26> letters{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // The table is indexed by usage id minus 4: 4 (A) gives 30 and 29 (Z) gives 44.
  if (u >= 4 && u <= 29) return {letters[u - 4], false};
  // The digit row runs in the same order in both codes: 30 (1) gives 2 and 39 (0) gives 11.
  if (u >= 30 && u <= 39) return {u - 28, false};  // 1..9, 0
  if (u >= 58 && u <= 67) return {u + 1, false};   // F1..F10
  // Keypad 1 to 9, then 0 and the decimal point. They share scan codes with the navigation keys
  // below, which set the extended flag: 79 is keypad 1 when plain and End when extended.
  if (u >= 89 && u <= 99) {
    static constexpr std::array<std::uint8_t, 11> pad{79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83};
    return {pad[u - 89], false};
  }
  switch (u) {
    case 40: return {28, false};   // return
    case 41: return {1, false};    // escape
    case 42: return {14, false};   // backspace
    case 43: return {15, false};   // tab
    case 44: return {57, false};   // space
    case 45: return {12, false};   // minus
    case 46: return {13, false};   // equals
    case 47: return {26, false};   // [
    case 48: return {27, false};   // ]
    case 49: return {43, false};   // backslash
    case 50: return {43, false};   // the key left of Enter on European keyboards
    case 51: return {39, false};   // ;
    case 52: return {40, false};   // '
    case 53: return {41, false};   // `
    case 54: return {51, false};   // ,
    case 55: return {52, false};   // .
    case 56: return {53, false};   // /
    case 57: return {58, false};   // caps lock
    case 68: return {87, false};   // F11
    case 69: return {88, false};   // F12
    case 70: return {55, true};    // print screen
    case 71: return {70, false};   // scroll lock
    // Pause and num lock both give 69, so the flag is all that separates them.
    case 72: return {69, false};   // pause
    case 73: return {82, true};    // insert
    case 74: return {71, true};    // home
    case 75: return {73, true};    // page up
    case 76: return {83, true};    // delete
    case 77: return {79, true};    // end
    case 78: return {81, true};    // page down
    case 79: return {77, true};    // right
    case 80: return {75, true};    // left
    case 81: return {80, true};    // down
    case 82: return {72, true};    // up
    case 83: return {69, true};    // num lock
    case 84: return {53, true};    // keypad /
    case 85: return {55, false};   // keypad *
    case 86: return {74, false};   // keypad -
    case 87: return {78, false};   // keypad +
    case 88: return {28, true};    // keypad enter
    case 100: return {86, false};  // the extra key of European keyboards
    case 101: return {93, true};   // menu
    case 224: return {29, false};  // left ctrl
    case 225: return {42, false};  // left shift
    case 226: return {56, false};  // left alt
    case 227: return {91, true};   // left system key
    case 228: return {29, true};   // right ctrl
    case 229: return {54, false};  // right shift
    case 230: return {56, true};   // right alt
    case 231: return {92, true};   // right system key
    default: return {0, false};
  }
}

std::uint32_t virtual_key(std::uint32_t u, std::int32_t keycode) {
  if (u >= 58 && u <= 69) return 0x70 + (u - 58);  // F1..F12
  // Decided by position before the character is looked at, so keypad digits give 0x61 to 0x69 and
  // not the codes of the digit row.
  if (u >= 89 && u <= 97) return 0x61 + (u - 89);  // keypad 1..9
  switch (u) {
    case 40: return 0x0D;
    case 41: return 0x1B;
    case 42: return 0x08;
    case 43: return 0x09;
    case 44: return 0x20;
    case 57: return 0x14;
    case 70: return 0x2C;
    case 71: return 0x91;
    case 72: return 0x13;
    case 73: return 0x2D;
    case 74: return 0x24;
    case 75: return 0x21;
    case 76: return 0x2E;
    case 77: return 0x23;
    case 78: return 0x22;
    case 79: return 0x27;
    case 80: return 0x25;
    case 81: return 0x28;
    case 82: return 0x26;
    case 83: return 0x90;
    case 84: return 0x6F;
    case 85: return 0x6A;
    case 86: return 0x6D;
    case 87: return 0x6B;
    case 88: return 0x0D;
    case 98: return 0x60;
    case 99: return 0x6E;
    case 100: return 0xE2;
    case 101: return 0x5D;
    // Left and right modifiers share one virtual key; the result of set1_scan() tells them apart,
    // for ctrl 29 plain or extended.
    case 224:
    case 228: return 0x11;
    case 225:
    case 229: return 0x10;
    case 226:
    case 230: return 0x12;
    case 227: return 0x5B;
    case 231: return 0x5C;
    default: break;
  }
  // SDL names letter keys by the lowercase character, while virtual keys use uppercase ASCII: on a
  // French layout the position of Q carries 'a' and gives 0x41.
  if (keycode >= 'a' && keycode <= 'z') return std::uint32_t(keycode - 'a' + 'A');
  if (keycode >= '0' && keycode <= '9') return std::uint32_t(keycode);
  // Punctuation follows the character too, wherever the layout puts it. A character not listed,
  // such as an accented letter, gives 0.
  switch (keycode) {
    case '-': return 0xBD;
    case '=': return 0xBB;
    case '[': return 0xDB;
    case ']': return 0xDD;
    case '\\': return 0xDC;
    case ';': return 0xBA;
    case '\'': return 0xDE;
    case '`': return 0xC0;
    case ',': return 0xBC;
    case '.': return 0xBE;
    case '/': return 0xBF;
    default: return 0;
  }
}

}  // namespace platform::sdl
