/*
 * Turns save folders into the rows of the load list and describes a chosen save. Data runs in
 * steps: scan_saves_in() lists the files of each folder, pick_slots() takes at most one file per
 * slot from those listings, and save_line() formats an entry as a row. The order of the folders
 * matters, as an earlier one wins a slot. save_description() stands apart: it reads and unpacks
 * one file and builds its text from two of the chunks. The functions keep no state between calls.
 */
#include "game/menu/saves.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/tables/ui_text.hpp"
#include "formats/utf8.hpp"
#include "game/shell/setup.hpp"
#include "formats/exe_addr.hpp"

namespace game::menu {

namespace fs = std::filesystem;
namespace ui = formats::tables::ui_text;

namespace {

// The epoch of the file clock is not fixed by the standard, so the time is converted to the system
// clock before counting. An unreadable time and one before 1970 both give 0.
std::uint64_t seconds_since_1970(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(t);
  auto s = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

std::string two(unsigned v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

std::vector<std::vector<Listed>> scan_saves_in(std::span<const fs::path> folders) {
  std::vector<std::vector<Listed>> out;
  std::vector<fs::path> seen;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    // The canonical form lets two spellings of one folder compare equal. A folder that cannot be
    // resolved, such as a missing one, is compared by the path as given.
    fs::path canon = fs::canonical(folder, ec);
    if (ec) canon = folder;
    const bool again = std::find(seen.begin(), seen.end(), canon) != seen.end();
    seen.push_back(canon);
    if (again) continue;
    std::vector<Listed> files;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be opened still adds an empty listing; only a repeated folder adds
    // none.
    if (!ec) {
      for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code e2;
        if (!it->is_regular_file(e2) || e2) continue;
        const fs::path& p = it->path();
        const std::string raw = p.filename().string();
        files.push_back({formats::utf8::decode_lossy(std::span(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size())),
                         p, seconds_since_1970(p)});
      }
    }
    // Directory order is unspecified, so sorting is what makes the pick among several files for
    // one slot predictable.
    std::stable_sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) {
      return base::lower_ascii(a.name) < base::lower_ascii(b.name);
    });
    out.push_back(std::move(files));
  }
  return out;
}

std::vector<SaveEntry> pick_slots(const std::vector<std::vector<Listed>>& listings) {
  std::vector<SaveEntry> out;
  for (std::uint32_t n = 1; n <= 12; ++n) {
    // Slot 12 looks for ".012". Slot 1 looks for ".01", which does not match a name ending in
    // ".011" or ".012", as the comparison is made at the end.
    const std::string suffix = ".0" + std::to_string(n);
    bool found = false;
    for (const auto& listing : listings) {
      for (const Listed& f : listing) {
        if (!base::ends_ignoring_case(f.name, suffix)) continue;
        const std::size_t dot = f.name.rfind('.');
        out.push_back({dot == std::string::npos ? f.name : f.name.substr(0, dot), f.path, f.time, n});
        // Ends the search for this slot, so each slot gives at most one entry and a slot without a
        // file gives none.
        found = true;
        break;
      }
      if (found) break;
    }
  }
  return out;
}

std::string save_line(const SaveEntry& e) {
  using namespace std::chrono;
  // Whole days since 1970 in UTC, without the local time zone. A time of 31536000 is day 365 and
  // prints as 01/01/1971; an unknown time of 0 prints as 01/01/1970.
  const sys_days day{days{static_cast<std::int64_t>(e.time / 86400)}};
  const year_month_day ymd{day};
  return "[" + two(unsigned(ymd.day())) + "/" + two(unsigned(ymd.month())) + "/" + std::to_string(int(ymd.year())) +
         "] - " + e.stem;
}

std::expected<std::optional<std::string>, std::string> save_description(const fs::path& path) {
  auto bytes = formats::read_file(path, formats::FileKind::save);
  if (!bytes) return std::unexpected(bytes.error().display());
  const std::size_t size = bytes->size();
  auto chunks = formats::chunks::load_packed(*bytes);
  if (!chunks) {
    // A record cut short inside the unpacked data: its figures are not the
    // file's, so the text gives the file's size instead.
    const formats::Error& e = chunks.error();
    if (e.kind == formats::Error::Kind::Short && e.have != size)
      return std::unexpected(base::cat(e.what, ": cut short: the file's ", size, " bytes hold less than its records need"));
    return std::unexpected(e.display());
  }

  std::string size_text;
  for (const auto& c : *chunks) {
    // The top bit of the id is ignored, so 2 and 130 both match. Only the first match counts, even
    // if it is too short to hold a size.
    if ((c.id & 0x7F) != 2) continue;
    if (c.bytes.size() >= 16) {
      const std::uint32_t w = base::le32(c.bytes, 8), h = base::le32(c.bytes, 12);
      if (w == 80 && h == 64) size_text = "\nCity Size=Huge (80x64 blocks)";
      else if (w != 40 || h != 32) size_text = base::cat("\nCity Size=", w, "x", h, " blocks");
    }
    break;
  }
  const formats::chunks::Chunk* settings = nullptr;
  for (const auto& c : *chunks)
    if (c.id == 25) {
      settings = &c;
      break;
    }
  // The length check covers all the fixed offsets read below, the last of which is 21.
  if (!settings || settings->bytes.size() < 40) return std::optional<std::string>{};
  const auto& b = settings->bytes;
  auto i32 = [&](std::size_t o) { return static_cast<std::int32_t>(base::le32(b, o)); };
  std::string goal;
  // An unknown value leaves goal empty, and the description then begins with a blank line.
  switch (b[0]) {
    case 0: goal = std::string(ui::exe(formats::exe_addr::NORMAL_GAME)); break;
    case 1: goal = ui::fill(formats::exe_addr::SHORT_GAME_HOLD_BLOCKS, std::to_string(i32(4))); break;
    case 2: goal = ui::fill(formats::exe_addr::SHORT_GAME_MAKE, shell::setup::money(i32(8))); break;
    case 3: goal = ui::fill(formats::exe_addr::SHORT_GAME_POWER, std::to_string(i32(12))); break;
    default: break;
  }
  const std::uint32_t second = b[20] == 0 ? formats::exe_addr::WEAK_2 : b[20] == 1 ? formats::exe_addr::NORMAL_3 : formats::exe_addr::STRONG_2;
  // The first three texts lie 8 bytes apart, so a value of 2 reads the one at PASSIVE_2 + 16.
  // Values from 3 up use the random text.
  const std::uint32_t third = b[21] < 3 ? formats::exe_addr::PASSIVE_2 + 8u * b[21] : formats::exe_addr::RANDOM_2;
  return std::optional<std::string>(goal + "\n" + ui::fill(formats::exe_addr::ECONOMY_2, ui::exe(second)) + "\n" +
                                    ui::fill(formats::exe_addr::OPPONENTS_3, ui::exe(third)) + size_text);
}

}  // namespace game::menu
