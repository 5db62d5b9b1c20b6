#pragma once
// Helpers that lay the designed organiser out: records placed one by one
// with their pictures added to a sheet as they go.
#include <map>
#include <string>
#include <vector>

#include "synth/org_design.hpp"

namespace synth::org_design {

// The coordinate rows, by what their members stand in.
enum Row : std::uint8_t {
  ROW_SKILLS = 0,    // a row of eleven keys, 30 apart
  ROW_MAP = 1,       // the map's tool and overlay column
  ROW_STRIP = 2,     // a row of eight tabs, 41 apart
  ROW_CHOICE = 3,    // a row of three choices, 76 apart
  ROW_WIDE = 4,      // a row of five or six tabs, 55 apart
  ROW_LTTABS = 5,    // the lieutenant tabs, a column of eight
  ROW_MODES = 6,     // the three mode buttons, a column
  ROW_GANGS = 7,     // the gangs' tabs, a column of eight
  ROW_ONE = 8,       // a single member
  ROW_PAIR = 9,      // two side by side
  ROW_PAGE_TABS = 10,  // the book's tab strips
};

class Build {
 public:
  Design d;
  std::map<std::string, std::uint16_t> tip_of;

  // A picture at a fixed index, named by the pages' own drawing.
  void fix(std::size_t sheet, std::size_t index, Look l);
  // A picture at the sheet's next free index.
  std::uint8_t add(std::size_t sheet, Look l);
  // Three pictures of a button (plain, lit, greyed) at the next free index.
  std::uint8_t button_looks(std::size_t sheet, std::uint16_t w, std::uint16_t h, const std::string& label, Ramp ramp,
                            std::uint8_t size = 11);

  // The tooltip number of a text: one number per text for buttons, a run
  // of numbers (one per member, as groups count them) for groups.
  std::uint16_t tip(const std::string& text);
  std::uint16_t tips(const std::vector<std::string>& texts);

  Place& at(std::uint32_t va);
  void xy(std::uint32_t va, std::int32_t x, std::int32_t y);
  void spr(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, Look l);
  void spr_index(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, std::uint8_t index);
  void btn(std::uint32_t va, std::int32_t x, std::int32_t y, std::uint16_t w, std::uint16_t h, const std::string& label,
           Ramp ramp, std::size_t sheet, std::uint8_t size = 11);
  void btn_index(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, std::uint8_t first,
                 const std::string& tip_text = {});
  Place& text(std::uint32_t va, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h = 14);
  // A group of `labels.size()` members w x h at the row's offsets from
  // (x, y): a clear background showing them all plain, their lit looks,
  // their greyed looks.
  void group(std::uint32_t va, std::int32_t x, std::int32_t y, Row row, std::size_t sheet, std::uint16_t w,
             std::uint16_t h, const std::vector<std::string>& labels, Ramp ramp, std::uint8_t size = 11);
  // A digits row: the glyphs 0 to 9 and the money sign (or another last).
  std::uint8_t digits(std::size_t sheet, Ramp ramp, std::uint8_t light, std::uint8_t size = 12, const char* last = "$");
  // A busy meter's 13 frames (empty to full), red; the first's index.
  std::uint8_t busy_meter(std::size_t sheet);
};

// A panel picture.
Look panel(std::uint16_t w, std::uint16_t h, Ramp ramp = PAPER, std::uint8_t light = 26, std::vector<Word> words = {});
Look clear(std::uint16_t w, std::uint16_t h, std::vector<Word> words = {});
Look ring(std::uint16_t w, std::uint16_t h, Ramp ramp, std::uint8_t light = 8, std::uint8_t thick = 2);

// The pages, each laying out its records.
void frame_page(Build& b);
void lieutenants_page(Build& b);
void orders_pages(Build& b);
void people_pages(Build& b);
void money_pages(Build& b);
void other_pages(Build& b);

}  // namespace synth::org_design
