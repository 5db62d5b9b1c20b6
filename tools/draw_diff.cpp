// Compares two draw traces (QZ_DRAW_TRACE) draw by draw and prints the
// first draw where they part, with the draws before it. Both files are read
// a line at a time.
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Reads both traces in lockstep: each turn of main's loop pulls one draw from each Trace, whose
// next() feeds lines through parse, field and number until it has a draw, a malformed line or the
// end of the file. Equal draws go into a small ring that supplies the context once a mismatch
// appears, so memory does not grow with the number of draws.
constexpr std::string_view USAGE =
    "usage: draw_diff A B\n"
    "Compares the draw traces A and B (the \"PORTDR\" lines a run writes with\n"
    "QZ_DRAW_TRACE=FILE:WEEK[:TICK]) and prints the first draw where they differ, with\n"
    "the 8 draws before it. Status 0: the traces are equal; 1: they differ; 2: a line\n"
    "is not a trace line (its file and line number are printed) or a file cannot be read.";

constexpr std::size_t BEFORE = 8;

struct Draw {
  std::uint32_t week = 0, tick = 0, n = 0, seed = 0, value = 0, object = 0;
  std::string site;
  // Compares every member, so two draws with the same seed and value still differ if their site or
  // object does.
  bool operator==(const Draw&) const = default;
};

template <class T>
bool number(std::string_view s, T& v, int base = 10) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole text must be used up: "12x" fails although from_chars reads 12 from it, and so does
  // a value too large for T.
  return ec == std::errc{} && end == s.data() + s.size();
}

// Takes "key=" and the value up to the next space (or the rest of the line).
bool field(std::string_view& line, std::string_view key, std::string_view& value, bool rest = false) {
  if (!line.starts_with(key)) return false;
  line.remove_prefix(key.size());
  const std::size_t end = rest ? line.size() : line.find(' ');
  value = line.substr(0, end);
  // Skips the separating space too: "week=3 tick=7" gives value "3" and leaves "tick=7". With no
  // space left, end is npos and end + 1 would wrap to 0, hence the separate case.
  line.remove_prefix(end == std::string_view::npos ? line.size() : std::min(line.size(), end + 1));
  return true;
}

// One trace line: a draw, a trace's closing line (no draw), or malformed.
enum class Kind { DrawLine, End, Bad };

Kind parse(std::string_view line, Draw& d) {
  std::string_view v;
  if (line.starts_with("PORTDR_END ")) {
    line.remove_prefix(11);
    std::uint32_t x = 0;
    // Checks the closing line's form only; the numbers land in x and are dropped.
    return field(line, "week=", v) && number(v, x) && field(line, "tick=", v) && number(v, x) &&
                   field(line, "draws=", v) && number(v, x) && field(line, "seed=", v, true) && v.size() == 8 &&
                   number(v, x, 16)
               ? Kind::End
               : Kind::Bad;
  }
  if (!line.starts_with("PORTDR ")) return Kind::Bad;
  line.remove_prefix(7);
  // Keys must come in exactly this order, and site comes last because it takes the rest of the
  // line, spaces included. On Bad, d may be partly filled.
  if (!(field(line, "week=", v) && number(v, d.week) && field(line, "tick=", v) && number(v, d.tick) &&
        field(line, "n=", v) && number(v, d.n) && field(line, "seed=", v) && v.size() == 8 && number(v, d.seed, 16) &&
        field(line, "value=", v) && number(v, d.value) && field(line, "arg=", v) && v == "-" &&
        field(line, "object=", v) && number(v, d.object) && field(line, "site=", v, true) && !v.empty()))
    return Kind::Bad;
  d.site = std::string(v);
  return Kind::DrawLine;
}

struct Trace {
  const char* name;
  std::ifstream in;
  std::size_t line = 0;
  std::optional<std::size_t> bad;  // the malformed line

  // The next draw; none at the end of the file or at a malformed line.
  std::optional<Draw> next() {
    std::string text;
    while (std::getline(in, text)) {
      ++line;
      // Without this, a file with CRLF line ends would keep '\r' in each site and differ from the
      // same trace with LF.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      Draw d;
      switch (parse(text, d)) {
        case Kind::DrawLine: return d;
        // Continues the while loop, so draws after a closing line are still read.
        case Kind::End: continue;
        case Kind::Bad: bad = line; return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

std::string hex8(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

std::string shown(const std::optional<Draw>& d) {
  if (!d) return "(no more draws)";
  return "week " + std::to_string(d->week) + " tick " + std::to_string(d->tick) + " object " +
         std::to_string(d->object) + " site " + d->site + " seed " + hex8(d->seed) + " value " +
         std::to_string(d->value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::printf("%.*s\n", static_cast<int>(USAGE.size()), USAGE.data());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(USAGE.size()), USAGE.data());
    return 2;
  }
  Trace a{argv[1], std::ifstream(argv[1]), 0, std::nullopt};
  Trace b{argv[2], std::ifstream(argv[2]), 0, std::nullopt};
  for (Trace* t : {&a, &b})
    if (!t->in) {
      std::fprintf(stderr, "draw_diff: cannot read %s\n", t->name);
      return 2;
    }
  std::array<Draw, BEFORE> ring{};
  for (std::size_t i = 0;; ++i) {
    std::optional<Draw> x = a.next(), y = b.next();
    // Must precede the comparison: next() returns nothing for a malformed line as well as at the
    // end, so a bad line would otherwise pass for a shorter trace.
    for (Trace* t : {&a, &b})
      if (t->bad) {
        std::fprintf(stderr, "%s:%zu: not a draw trace line\n", t->name, *t->bad);
        return 2;
      }
    if (!x && !y) {
      std::printf("traces equal: %zu draws\n", i);
      return 0;
    }
    if (x && y && *x == *y) {
      ring[i % BEFORE] = std::move(*x);
      continue;
    }
    std::printf("first difference at draw %zu (line %zu of %s, line %zu of %s)\n", i, a.line, a.name, b.line, b.name);
    std::printf("  A: %s\n  B: %s\n", shown(x).c_str(), shown(y).c_str());
    // With i = 10, from is 2 and draws 2 to 9 are printed, 8 and 9 from slots 0 and 1; with i = 3,
    // draws 0 to 2.
    const std::size_t from = i < BEFORE ? 0 : i - BEFORE;
    if (from < i) std::printf("the %zu draws before it:\n", i - from);
    for (std::size_t k = from; k < i; ++k) std::printf("  %zu: %s\n", k, shown(ring[k % BEFORE]).c_str());
    return 1;
  }
}
