#pragma once
// One family of the book's pages as an object: it draws its pages, answers
// their buttons, keys and tooltips, and is told when the book turns to one
// of them or away; a family with state of its own keeps it here too. The
// record holds one object of each family and hands it the session.
#include <cstdint>
#include <optional>

#include "game/organiser/base/hotkeys.hpp"
#include "game/organiser/base/page_types.hpp"

namespace game::organiser {

struct OrgTip;

class PageFamily {
 public:
  PageFamily() = default;
  PageFamily(const PageFamily&) = default;
  PageFamily& operator=(const PageFamily&) = default;
  PageFamily(PageFamily&&) = default;
  PageFamily& operator=(PageFamily&&) = default;
  virtual ~PageFamily() = default;

  // A navigation button sends the book to `p`, one of the family's pages,
  // from `from` (which may be `p` itself); called before the page changes.
  virtual void open(Organiser& o, session::Session& s, Page p, Page from);
  // A navigation button takes the book from `p`, one of the family's
  // pages, to `to` (which may be `p` itself); called before `open`.
  virtual void close(Organiser& o, session::Session& s, Page p, Page to);
  // The page's composition, drawn inside the page clip after the shared
  // frame.
  virtual void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) = 0;
  // The button fired on the page: the action of its kind's row in the
  // page's table; none when the page has no row of that kind.
  virtual std::optional<OrgOutcome> click(Organiser& o, session::Session& s, Page p, const Btn& b, std::int32_t x,
                                          std::int32_t y);
  // A hot key the frame leaves to the page; none when it is none of the
  // page's.
  virtual std::optional<OrgOutcome> key(Organiser& o, session::Session& s, Page p, const hotkeys::HotKey& k);
  // The page's own tooltip at a layout point; none leaves it to the frame's
  // zones.
  virtual std::optional<OrgTip> tooltip(const Organiser& o, Page p, std::int32_t x, std::int32_t y) const;
};

}  // namespace game::organiser
