#pragma once
// The street plan's random layout choices: each is drawn by the plan first
// and then handed to its chooser here, which may replace it by an override
// of this thread's layout edit (checked against the draw's own window) and
// records the value used in this thread's layout report. The choosers never
// draw. Nothing in the program fills the edit; tests do, through
// LayoutEditSwap. The report only grows: a second city on the thread keeps
// the first city's notes, river draws and parks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace sim::city_gen::new_city::plan {

struct LargeLayoutEdit {
  std::array<std::optional<std::int32_t>, 6> avenue_cols{};
  std::array<std::optional<std::int32_t>, 6> avenue_rows{};
  std::array<std::optional<Pos>, 3> secondary{};
  bool is_empty() const;
  bool operator==(const LargeLayoutEdit&) const = default;
};

struct LayoutEdit {
  std::vector<std::optional<std::uint8_t>> river_draws;  // by the thread's river draw count
  std::vector<Pos> parks;
  std::array<std::optional<std::int32_t>, 4> avenue_cols{};
  std::array<std::optional<std::int32_t>, 4> avenue_rows{};
  std::optional<std::int32_t> rail_col;
  std::optional<std::int32_t> station_row;
  std::array<std::optional<std::int32_t>, 3> growth{};
  std::array<std::uint32_t, 2> size{40, 32};  // nothing reads it
  std::optional<Pos> centre;
  LargeLayoutEdit large;
  std::optional<bool> river;
  std::optional<bool> rail;

  bool is_empty() const;
  // `river` if set, else true when a river draw is given, else nothing.
  std::optional<bool> wants_river() const;
  bool operator==(const LayoutEdit&) const = default;
};

struct LayoutReport {
  std::vector<std::string> notes;
  std::vector<std::uint8_t> river_draws;
  std::vector<std::uint8_t> river_masks;
  std::vector<Pos> parks;
  std::vector<std::int32_t> large_cols, large_rows;
  std::vector<Pos> secondary;
  std::vector<std::uint64_t> secondary_quadrants;
  std::optional<std::int32_t> station;
  std::array<std::int32_t, 4> avenue_cols{}, avenue_rows{};
  Pos centre{0, 0};
  std::uint32_t cols = 40, rows = 32;
  std::int32_t rail_col = 0;
  std::array<std::int32_t, 3> growth{};
  bool rail = false, river = false;
  bool centre_given = false, growth_given = false, secondary_given = false;

  // The report as one line of text.
  std::string spec() const;
  bool operator==(const LayoutReport&) const = default;
};

// The thread's (edit, report) pair, borrowed exclusively while a chooser
// runs; a second borrow at the same time is a fault (fatal).
class LayoutCell {
 public:
  class Borrow {
   public:
    explicit Borrow(LayoutCell& cell);
    ~Borrow();
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    LayoutEdit& edit() { return cell_.edit_; }
    LayoutReport& report() { return cell_.report_; }

   private:
    LayoutCell& cell_;
  };
  Borrow borrow() { return Borrow(*this); }

 private:
  LayoutEdit edit_;
  LayoutReport report_;
  bool borrowed_ = false;
};

// A trace record and a test's override; holds no answer of a game: nothing in
// the program fills the edit (only LayoutEditSwap does, in tests), so every
// chooser keeps its draw, and the report is read only by tools/city_plan.
inline thread_local LayoutCell LAYOUT_EDIT;

// Puts an edit and a fresh report into this thread's cell; the pair it
// found comes back on every exit path.
class LayoutEditSwap {
 public:
  explicit LayoutEditSwap(LayoutEdit edit = {});
  ~LayoutEditSwap();
  LayoutEditSwap(const LayoutEditSwap&) = delete;
  LayoutEditSwap& operator=(const LayoutEditSwap&) = delete;

 private:
  LayoutEdit edit_;
  LayoutReport report_;
};

// A copy of this thread's report.
LayoutReport layout_report();

// ---- the choosers, in the order the plan asks them ----

// Start of layout: the plan's size; notes overrides that do not fit it.
void record_size(const CityPlan& plan);
std::pair<bool, bool> chosen_kind(bool rail, bool river);
// One river draw (already masked) and its mask.
std::int32_t river_draw(std::int32_t value, std::int32_t mask);
std::optional<std::int32_t> chosen_rail_col(const CityPlan& plan);
std::optional<std::int32_t> chosen_station(const CityPlan& plan);
std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t index, const CityPlan& plan);
Pos chosen_centre(Pos drawn, const CityPlan& plan);
std::array<std::int32_t, 3> chosen_growth(std::array<std::int32_t, 3> drawn);
std::vector<Pos> chosen_parks();
void park_refused(Pos at, std::string_view reason);
void park_placed(Pos at);
// After the avenues of a normal city.
void record_standard(const CityPlan& plan);
// After the avenues of a large city.
void record_large(const CityPlan& plan);

namespace large {
std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t index, const CityPlan& plan);
// `quadrants_before` counts the calls of this city (0..2).
std::optional<Pos> chosen_secondary(std::optional<Pos> drawn, std::uint32_t quadrant, std::size_t quadrants_before,
                                    const CityPlan& plan);
}  // namespace large

// "0x3a": a block kind as the notes write it.
std::string kind_hex(std::uint32_t kind);

}  // namespace sim::city_gen::new_city::plan
