#pragma once
// The business sheet's table in the accountant's finance panel: the filter
// and week line, the sortable column heads, eleven rows of businesses with
// their week's figures, the totals and the footer.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sim/economy/business_sheet.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

struct AccPage;

// One business as the sheet shows it.
struct TableEntry {
  std::string name, holder;
  sim::economy::business_sheet::Status status;
  std::int32_t owed = 0, income = 0, illegal = 0, protection = 0, wages = 0, costs = 0, skimmed = 0;
  // Income, illegal income and protection less wages, costs and the skim.
  std::int32_t profit() const;
};
// The sheet's scroll, filter 0 to 2, sort column 0 to 7 and direction.
struct TableView {
  std::uint32_t scroll = 0;
  std::uint8_t filter = 0, key = 6;
  bool descending = false;
};
// What the table takes of the business sheet: its five colours, the money
// text that fits a column's limit, the sort triangle at a page point, and
// the paging buttons (up shown, down shown).
struct TableLook {
  std::array<std::uint32_t, 5> colours{};
  std::function<std::string(std::int32_t amount, std::int32_t limit)> fit_money;
  std::function<void(gfx::Frame&, std::int32_t x, std::int32_t y, bool down, std::uint32_t ink)> tri;
  std::function<void(gfx::Frame&, bool up, bool down)> paging;
};
// A text the table drew, at its page point.
struct TableText {
  std::int32_t x = 0, y = 0;
  std::string text;
  std::uint32_t ink = 0;
  bool operator==(const TableText&) const = default;
};

// The first shown entry of n at a scroll.
std::size_t first_row(std::size_t n, std::uint32_t scroll);
// The text shortened from its end, a whole character at a time, until
// `fits` takes it (possibly to nothing).
std::string shorten(std::string text, const std::function<bool(const std::string&)>& fits);

// Draws the table and pushes its buttons; returns its texts in drawing order.
std::vector<TableText> business_table(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa,
                                      const AccPage& p, std::uint32_t week, std::span<const TableEntry> shown,
                                      const TableView& v, const TableLook& look);

}  // namespace game::organiser::money
