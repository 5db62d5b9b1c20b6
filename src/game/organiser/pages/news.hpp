#pragma once
// The newspaper page: the week's paper cut into columns, its front page and
// its section view.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/pages/state.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

// The six section titles in display order, read once.
std::array<std::string, 6> SECTIONS();

// A newspaper font (0 headline, 1 title, 2 leader) or its fallback: the
// interface font, then the text font, drawn one pixel further apart.
struct SpFont {
  gfx::Font font;
  std::int32_t spacing = 0;
  std::int32_t line_h = 12;
};
SpFont sp_font(const gfx::Art& art, std::uint8_t n);

// A block of wrapped text in a newspaper font.
struct SpText {
  std::vector<std::pair<std::string, std::int32_t>> lines;  // text, extra per blank
  std::int32_t dx = 0;
  std::int32_t line_h = 12;

  static SpText make(const gfx::Art& art, std::uint8_t font, std::string_view text, std::int32_t width, bool centre);
  // The lines from (x + dx, y) one line height apart, the frame's 640 flag off.
  void draw(gfx::Frame& f, const gfx::Art& art, std::uint8_t font, const gfx::Colours& table, std::int32_t x,
            std::int32_t y) const;
};

// The sub-headline in the leader font: centred on one line at the larger
// width, else ragged at width b; true when it takes more than one line.
std::pair<SpText, bool> sub_headline(const gfx::Art& art, std::string_view text, std::int32_t a, std::int32_t b);

// The rule under the sub-headline.
void news_rule(gfx::Frame& f, const org_art::OrgArt& art, std::int32_t x, std::int32_t y, std::int32_t c,
               std::int32_t e, std::int32_t h);

// Articles grouped into columns of at most 300 pixels at `width`, a blank
// line apart; an article taller than that is a column by itself.
std::vector<std::string> cut_columns(const gfx::Art& art, std::span<const std::string> articles, std::int32_t width);

// The session's paper (or one built from the world without drawing from
// its generator), cut for the layout; on the front page.
News build_news(session::Session& s, const gfx::Art& art, bool scaled);

// The page's composition.
void news_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::pages
