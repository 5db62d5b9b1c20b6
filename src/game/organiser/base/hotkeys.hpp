#pragma once
// The meaning of a key in the organiser.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game::organiser::hotkeys {

struct HotKey {
  enum class Kind : std::uint8_t { Page, LtTab, Clipboard, Hoods, Vehicles, Mode2, LoadPanel, SavePanel, Quit, Verb };
  Kind kind = Kind::Page;
  std::uint8_t a = 0;  // Page: the F key's index; LtTab: the slot; Verb: the group
  std::uint8_t b = 0;  // Verb: the verb

  // The hot key of a virtual key; the order-verb letters only in the
  // extension edition (`fan`).
  static std::optional<HotKey> of_ed(std::uint32_t key, bool ctrl, bool fan);
  bool operator==(const HotKey&) const = default;
};

// The order classes of each verb group, verb 0 first.
std::span<const std::uint8_t> verb_group(std::size_t group);

}  // namespace game::organiser::hotkeys
