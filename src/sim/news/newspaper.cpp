/*
 * Fills a weekly paper and hands out the numbered texts it is written with. All texts come from
 * the one installed ExeTexts, singly through text(), filled in through fmt(), or as a run through
 * texts_from(). A section or text number that fails the checks here stops the program.
 */
#include "sim/news/newspaper.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/tables/exe.hpp"

namespace sim::news {

void Newspaper::add(std::uint8_t section, std::string text) {
  // Sections count from 1, so section 6 is stored at index 5, and 0 has to be refused before the
  // subtraction.
  if (section < 1 || section > SECTIONS) base::fatal(base::cat("Newspaper::add: no section ", static_cast<int>(section)));
  sections[section - 1].push_back(std::move(text));
}

const std::vector<std::string>& Newspaper::section(std::uint8_t section) const {
  if (section < 1 || section > SECTIONS) base::fatal(base::cat("Newspaper::section: no section ", static_cast<int>(section)));
  return sections[section - 1];
}

void Newspaper::set_headline(std::string h, std::optional<std::string> s, std::optional<Portrait> p) {
  headline = std::move(h);
  subhead = std::move(s);
  headline_portrait = std::move(p);
}

const formats::tables::exe::ExeTexts& exe() { return formats::tables::exe::ExeTexts::install(); }

const std::string& text(std::uint8_t n) {
  const auto& t = exe().templates;
  if (n >= t.size()) base::fatal(base::cat("sim::news::text: no news text ", static_cast<int>(n)));
  return t[n];
}

std::string fmt(std::uint8_t n, std::span<const std::string> args) { return exe().fmt(n, args); }
std::string fmt(std::uint8_t n, std::initializer_list<std::string> args) {
  return fmt(n, std::span<const std::string>(args.begin(), args.size()));
}

namespace {
// Texts first .. first + n - 1, read where they are held.
std::span<const std::string> texts_from(std::uint8_t first, std::size_t n) {
  const auto& t = exe().templates;
  // The sum may equal the size: the paper names are texts 140 to 143 and need at least 144
  // templates.
  if (first + n > t.size()) base::fatal(base::cat("sim::news::text: no news text ", first + n - 1));
  return std::span<const std::string>(t).subspan(first, n);
}
}  // namespace

std::span<const std::string> paper_names() { return texts_from(140, 4); }

std::span<const std::string> section_names() { return texts_from(0, SECTIONS); }

// The mask keeps any byte within the four names: paper 6 reads entry 2.
const std::string& paper_name(std::uint8_t paper) { return paper_names()[paper & 3]; }

}  // namespace sim::news
