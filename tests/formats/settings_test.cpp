/*
 * Checks how the settings text is split into keys and values, first on strings and then on a file
 * in a temporary working directory.
 */
#include "formats/settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped.hpp"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs lines(std::string_view text) {
  Pairs out;
  for (const auto& l : formats::config_lines(text)) out.emplace_back(l.key, l.value);
  return out;
}

TEST(ConfigLines, CommentsBeginALineOrFollowABlankOutsideQuotes) {
  EXPECT_EQ(lines("keep_bugs = true  # as shipped\n"), (Pairs{{"keep_bugs", " true  "}}));
  EXPECT_EQ(lines("# keep_bugs = true\n  # fix_bugs = x\n"), Pairs{});
  // A # without a blank before it belongs to the value, and blanks around the value are kept.
  EXPECT_EQ(lines("fix_bugs = GA14#GU24\n"), (Pairs{{"fix_bugs", " GA14#GU24"}}));
  EXPECT_EQ(lines("game_dir = \"C:/a #b\" # where\r\n"), (Pairs{{"game_dir", " \"C:/a #b\" "}}));
  // The first = splits the line, an empty key is kept, and a line without = is dropped.
  EXPECT_EQ(lines("a=1\tb\n=2\nno equals\r\nk = v = w"), (Pairs{{"a", "1\tb"}, {"", "2"}, {"k", " v = w"}}));
  EXPECT_EQ(lines("x =\t# tab before\n"), (Pairs{{"x", "\t"}}));
}

TEST(ConfigLines, FileValuesIgnoreComments) {
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  EXPECT_EQ(formats::config_text(), std::nullopt);
  cwd.write("tolvane.toml", "# game_dir = \"/old\"\ngame_dir = \"/games/city\"  # moved\n");
  EXPECT_EQ(formats::config_file_value("game_dir"), "/games/city");
  // The byte 0xFF never occurs in UTF-8. It makes the whole file count as absent, including the
  // good line before it.
  cwd.write("tolvane.toml", "game_dir = /x\n\xff\n");
  EXPECT_EQ(formats::config_text(), std::nullopt);
  EXPECT_EQ(formats::config_file_value("game_dir"), std::nullopt);
}

}  // namespace
