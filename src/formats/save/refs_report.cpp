/*
 * Reads a gang's tile lists and the ids belonging to last week's report entries. Tile lists carry
 * their own count, while report() walks entries parsed earlier and uses them to check and
 * interpret what it reads.
 */
#include "formats/save/refs_report.hpp"

#include "base/text.hpp"

namespace formats::save::refs {

Result<std::vector<TilePos>> tiles(Cur& c) {
  // Taken before the count is read, so the error message points at the count word itself.
  std::size_t at = c.position();
  TRY(auto word, c.u32());
  auto n = static_cast<std::int32_t>(word);
  // Must come before the cast to size_t below, where -1 would become a huge count.
  if (n <= 0) return std::vector<TilePos>{};
  // A tile takes at least two bytes, so 10 bytes left allow at most 5. Wide tiles take four, so
  // for them a count can pass here and still fail in the reads.
  if (static_cast<std::size_t>(n) > c.left() / 2)
    return invalid(base::cat(c.what(), ": tile count ", n, " at byte ", at, " is too large"));
  std::vector<TilePos> out;
  for (std::int32_t i = 0; i < n; ++i) {
    TilePos t;
    if (c.wide()) {
      TRY(t.x, c.u16());
      TRY(t.y, c.u16());
    } else {
      TRY(t.x, c.u8());
      TRY(t.y, c.u8());
    }
    out.push_back(t);
  }
  return out;
}

Result<std::vector<ReportRefs>> report(Cur& c, std::span<const report::Entry> entries) {
  if (c.layout().scenario()) {
    if (!entries.empty()) return invalid("save chunk 12: report entries in the scenario layout are not supported");
    return std::vector<ReportRefs>{};
  }
  std::vector<ReportRefs> out;
  for (const auto& e : entries) {
    TRY(auto k, c.u32());
    // The repeated kind word shows that the stream and the parsed entries are still in step; a
    // mismatch stops before ids are read under the wrong kind.
    if (k != e.kind) return invalid(base::cat("save chunk 12: report entry kind ", k, ", expected ", e.kind));
    switch (k) {
      case 0:
      case 4:
      case 7: {
        TRY(auto id, opt(c));
        out.emplace_back(report_refs::Object{id});
        break;
      }
      case 1:
      case 10:
      case 11:
      case 20: {
        TRY(auto id, c.u32());
        out.emplace_back(report_refs::Id{id});
        break;
      }
      case 2: {
        // The stream has no presence flag here: an id follows only if the parsed entry held an
        // object.
        auto* d = std::get_if<report::MaybeObject>(&e.data);
        if (d && d->object) {
          TRY(auto id, opt(c));
          out.emplace_back(report_refs::Object{id});
        } else {
          out.emplace_back(report_refs::None{});
        }
        break;
      }
      case 9: {
        TRY(auto id, c.u32());
        out.emplace_back(report_refs::Kind9{id});
        break;
      }
      case 19: {
        report_refs::Pair p;
        TRY(p.first, c.u32());
        TRY(p.second, c.u32());
        out.emplace_back(p);
        break;
      }
      default:
        // Known kinds without ids, such as 3 or 21, still add a None record, so the result keeps
        // the same indexes as entries.
        if (k >= 22) return invalid(base::cat("save chunk 12: report entry kind ", k));
        out.emplace_back(report_refs::None{});
        break;
    }
  }
  return out;
}

}  // namespace formats::save::refs

namespace formats::save::objects {

void Codec<refs::ReportRefs>::debug(const refs::ReportRefs& r, std::string& out) {
  std::visit([&](const auto& x) { debug_fields(x, out); }, r);
}

}  // namespace formats::save::objects
