#pragma once
// One weekly paper: a headline, six sections of short items and the name of
// the paper that prints it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace formats::tables::exe {
struct ExeTexts;
}

namespace sim::news {

// The face of a living person.
struct PersonPortrait {
  std::uint32_t id = 0;
  bool operator==(const PersonPortrait&) const = default;
};
// A face described by a death notice, for a person who may be gone.
struct FacePortrait {
  std::uint8_t head = 0;
  bool kind_bit = false;
  std::uint8_t group = 0;
  std::uint32_t parts = 0;  // 15 bits of face parts
  std::uint32_t key = 0;
  bool operator==(const FacePortrait&) const = default;
};
using Portrait = std::variant<PersonPortrait, FacePortrait>;

inline constexpr std::size_t SECTIONS = 6;
// Section numbers.
inline constexpr std::uint8_t CRIME = 1, POLICE = 2, POLITICS = 3, CHARITY = 4, BUSINESS = 5, OBITUARIES = 6;
// The section shown at each display position.
inline constexpr std::array<std::uint8_t, SECTIONS> DISPLAY_ORDER{BUSINESS, POLICE, CRIME, CHARITY, OBITUARIES, POLITICS};

struct Newspaper {
  std::array<std::vector<std::string>, SECTIONS> sections;  // sections 1 to 6
  std::vector<Portrait> portraits;
  std::optional<std::string> headline;
  std::optional<std::string> subhead;
  std::array<std::uint32_t, 4> milestones{};
  std::optional<Portrait> headline_portrait;
  std::uint8_t paper = 0;

  // Appends an item to section 1 to 6; any other number stops the program.
  void add(std::uint8_t section, std::string text);
  const std::vector<std::string>& section(std::uint8_t section) const;
  // Headline, subhead and picture replaced together.
  void set_headline(std::string headline, std::optional<std::string> subhead, std::optional<Portrait> portrait);
  bool operator==(const Newspaper&) const = default;
};

// The process-wide executable texts the paper is written in.
const formats::tables::exe::ExeTexts& exe();
// News text n as it stands, and filled with argument texts.
const std::string& text(std::uint8_t n);
std::string fmt(std::uint8_t n, std::span<const std::string> args);
std::string fmt(std::uint8_t n, std::initializer_list<std::string> args);

// The four paper names and the six headings in display order.
std::span<const std::string> paper_names();
std::span<const std::string> section_names();
// The name that prints paper `paper` (taken modulo 4).
const std::string& paper_name(std::uint8_t paper);

}  // namespace sim::news
