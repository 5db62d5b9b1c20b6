// Lists the chunks of a saved game: one line per chunk with its number, its
// stored word, its length and a hash of its bytes, then the additions'
// records. Two saves are compared chunk by chunk by comparing their lists.
// It can also write one chunk's bytes, or a copy of the save with one chunk's
// bytes replaced, or with last week's report entries and their reference
// records replaced.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/game_dir.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/refs_report.hpp"
#include "formats/save/report.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "formats/save/write_chunks/all_chunks.hpp"
#include "formats/save/write_chunks/refs_w.hpp"
#include "game/loop/headless.hpp"
#include "game/session/save_out.hpp"
#include "game/shell/options.hpp"

namespace {
// Each mode is picked from the argument count and keywords in main, and starts by reading FILE
// whole. Listing, extracting and --put work on the unpacked chunks without interpreting their
// contents, while the report modes parse the save into its fields. The modes that write OUT change
// the loaded copy in memory, pack it again and write only when every step before has succeeded.
// Errors go to stderr with status 1, and a wrong command line gives status 2.
constexpr std::string_view USAGE =
    "usage: save_chunks FILE [ID [--put BYTES OUT]]\n"
    "       save_chunks FILE --report CHUNK18 RECORDS OUT | --report-records\n"
    "Prints \"chunk ID WORD LENGTH HASH\" for every chunk of the saved game FILE and\n"
    "\"additions LENGTH HASH\" for its extension records (hashes: 64-bit FNV-1a, hexadecimal).\n"
    "With ID, writes the unpacked bytes of chunk ID (decimal) instead.\n"
    "With --put, writes to OUT the saved game FILE with the bytes of chunk ID\n"
    "replaced by the contents of the file BYTES.\n"
    "With --report, writes to OUT the saved game FILE with chunk 18 (last week's report) holding\n"
    "the bytes of CHUNK18 and chunk 12 holding the file RECORDS as its report entries' reference\n"
    "records (one per entry, each behind its kind word). --report-records writes those records.";

int fail(const char* file, const std::string& what) {
  // The name printed is that of the file at fault, which may be an input, a replacement or OUT;
  // the fixed result 1 lets callers return the call directly.
  std::fprintf(stderr, "save_chunks: %s: %s\n", file, what.c_str());
  return 1;
}

// FILE with chunk `id` holding the bytes of `from`, written to `out`.
int put(const char* file, std::uint8_t id, const char* from, const char* out) {
  auto bytes = formats::read_file(file, formats::FileKind::save);
  if (!bytes) return fail(file, bytes.error().display());
  auto loaded = formats::chunks::load_packed_fan(*bytes);
  if (!loaded) return fail(file, loaded.error().display());
  auto with = formats::read_file(from, formats::FileKind::save);
  if (!with) return fail(from, with.error().display());
  bool found = false;
  // Only the first chunk with this number is replaced, even if the number occurs again, which
  // matches the chunk that the plain ID mode prints. Its stored word stays as loaded.
  for (formats::chunks::Chunk& c : loaded->chunks)
    if (c.id == id && !found) {
      c.bytes = base::to_vector(*with);
      found = true;
    }
  // Stops before anything is written, so an unknown number leaves OUT as it was.
  if (!found) return fail(file, base::cat("no chunk ", int(id)));
  // The additions' records from the load are handed on with the chunks, otherwise the copy would
  // lose them.
  auto packed = formats::save::write::write_packed_fan(loaded->chunks, loaded->fan);
  if (!packed) return fail(out, packed.error().display());
  auto written = game::session::save_out::write_atomic(out, *packed, nullptr);
  if (!written) return fail(out, written.error());
  return 0;
}
// FILE with the report of `report` and the reference records of `records`.
int put_report(const char* file, const char* report, const char* records, const char* out) {
  namespace fs = formats::save;
  auto bytes = formats::read_file(file, formats::FileKind::save);
  if (!bytes) return fail(file, bytes.error().display());
  auto loaded = fs::parse_fan(*bytes);
  if (!loaded) return fail(file, loaded.error().display());
  // These names refer into `loaded`, so the edits below change the very save that is packed at the
  // end.
  auto& [save, payload] = *loaded;
  auto chunk = formats::read_file(report, formats::FileKind::save);
  if (!chunk) return fail(report, chunk.error().display());
  auto refs = formats::read_file(records, formats::FileKind::save);
  if (!refs) return fail(records, refs.error().display());
  {
    // Both replacement files are read in the layout derived from FILE's save, so they must hold
    // data of that layout; report_records writes its records with the same derivation.
    const fs::Layout layout = fs::write_chunks::write_layout(save);
    auto parsed = fs::report::parse(*chunk, layout);
    if (!parsed) return fail(report, parsed.error().display());
    // The new report has to be in place before the records are read, because its entries steer
    // that reading; the old entries would be matched with the wrong records.
    save.game.report = std::move(*parsed);
    formats::cur::Cur c(*refs, "report records", layout);
    auto read = fs::refs::report(c, save.game.report.entries);
    if (!read) return fail(records, read.error().display());
    // The entries must use up the whole file. If they take 36 bytes of a 40-byte file, this fails
    // with "parsed 36 of 40 bytes" instead of dropping the rest.
    if (c.position() != refs->size())
      return fail(records, base::cat("parsed ", c.position(), " of ", refs->size(), " bytes"));
    save.refs.report = std::move(*read);
  }
  auto packed = fs::write::save_file(save, payload);
  if (!packed) return fail(out, packed.error().display());
  auto written = game::session::save_out::write_atomic(out, *packed, nullptr);
  if (!written) return fail(out, written.error());
  return 0;
}

// The reference records of FILE's report entries, as chunk 12 holds them.
int report_records(const char* file) {
  namespace fs = formats::save;
  auto bytes = formats::read_file(file, formats::FileKind::save);
  if (!bytes) return fail(file, bytes.error().display());
  auto loaded = fs::parse(*bytes);
  if (!loaded) return fail(file, loaded.error().display());
  fs::write_chunks::W w{fs::write_chunks::write_layout(*loaded)};
  const auto& entries = loaded->game.report.entries;
  // Record i belongs to entry i, whose kind is passed along to write it. The shorter list sets the
  // end: five entries with three records give three.
  for (std::size_t i = 0; i < entries.size() && i < loaded->refs.report.size(); ++i)
    fs::write_chunks::refs_w::R::report_entry(w, entries[i].kind, loaded->refs.report[i]);
  if (!w.bytes.empty()) std::fwrite(w.bytes.data(), 1, w.bytes.size(), stdout);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // --put also has six arguments, so the keyword in argv[2] decides, and it is tested before that
  // place is read as a chunk number.
  if (argc == 6 && std::string_view(argv[2]) == "--report") return put_report(argv[1], argv[3], argv[4], argv[5]);
  if (argc == 3 && std::string_view(argv[2]) == "--report-records") return report_records(argv[1]);
  std::optional<std::uint8_t> only;
  // An ID that is not a number leaves `only` empty, which leads to the usage text below.
  if (argc == 3 || argc == 6) only = game::shell::number<std::uint8_t>(argv[2]);
  if (argc == 6 && only && std::string_view(argv[3]) == "--put") return put(argv[1], *only, argv[4], argv[5]);
  // The count test must come first: without arguments argv[1] is null, and the short circuit keeps
  // it from being made into a string_view.
  if ((argc != 2 && !only) || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    // With one argument, only --help or -h leads here, so the text is an answer on stdout with
    // status 0; otherwise it reports misuse on stderr.
    const bool help = argc == 2;
    // The %s format needs a terminating null, which a string_view does not promise; USAGE has one
    // because it covers a whole literal.
    std::fprintf(help ? stdout : stderr, "%s\n", USAGE.data());
    return help ? 0 : 2;
  }
  auto bytes = formats::read_file(argv[1], formats::FileKind::save);
  if (!bytes) {
    std::fprintf(stderr, "save_chunks: %s: %s\n", argv[1], bytes.error().display().c_str());
    return 1;
  }
  auto file = formats::chunks::load_packed_fan(*bytes);
  if (!file) {
    std::fprintf(stderr, "save_chunks: %s: %s\n", argv[1], file.error().display().c_str());
    return 1;
  }
  if (only) {
    for (const formats::chunks::Chunk& c : file->chunks)
      if (c.id == *only) {
        // The bytes go out raw, with no newline added, so the output can serve as the BYTES file
        // of --put.
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), stdout);
        return 0;
      }
    std::fprintf(stderr, "save_chunks: %s: no chunk %d\n", argv[1], int(*only));
    return 1;
  }
  for (const formats::chunks::Chunk& c : file->chunks)
    std::printf("%s\n", base::cat("chunk ", c.id, " ", c.word, " ", c.bytes.size(), " ",
                                  base::hex(game::loop::week_hash(c.bytes), 16))
                            .c_str());
  // A save without additions prints no such line, whereas additions that are present but empty
  // print length 0.
  if (file->fan)
    std::printf("%s\n",
                base::cat("additions ", file->fan->size(), " ", base::hex(game::loop::week_hash(*file->fan), 16)).c_str());
  return 0;
}
