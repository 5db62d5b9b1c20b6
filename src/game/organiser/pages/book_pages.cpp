/*
 * Routes the organiser's calls for the newspaper, graphs and options pages to the functions that
 * draw them, and supplies the button row through which page buttons are clicked. A click on the
 * maps page's plan needs the pointer position and goes to the maps code; other kinds need only
 * their payload and go to page_click.
 */
#include "game/organiser/pages/book_pages.hpp"

#include "game/organiser/base/pages/family.hpp"

#include <array>

#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/clicks.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/pages/news.hpp"
#include "game/organiser/pages/options.hpp"

namespace game::organiser::pages {

namespace {

using K = Btn::Kind;

// The maps page's plan takes its click at the point; the rest are the
// pages' own.
OrgOutcome on_page_button(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  if (b.page_btn().kind == PgBtn::Kind::MapClick) {
    maps::map_click(o, s, x, y);
    return OrgOutcome::stay();
  }
  return page_click(o, s, b.page_btn());
}

constexpr std::array<ButtonRow, 1> BUTTONS = {{{K::Pg, on_page_button}}};

}  // namespace

void BookPages::open(Organiser&, session::Session&, Page p, Page) {
  // Opening the newspaper drops the news state kept from before; opening another page leaves it
  // alone.
  if (p == Page::News) news.reset();
}

void BookPages::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) {
  switch (p) {
    case Page::Graphs: graphs_page(o, f, art, s); return;
    case Page::Options: options_page(o, f, art, s); return;
    default: news_page(o, f, art, s); return;
  }
}
std::span<const ButtonRow> PageButtons::buttons() { return BUTTONS; }

}  // namespace game::organiser::pages
