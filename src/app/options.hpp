#pragma once
// Every command-line option the program knows, in one table: its name, its
// argument, one line of help and the part of the program that reads it.
// The parts still look their options up themselves; the table answers
// --help and checks a command line before anything is read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app::options {

// What an option's argument must be.
enum class Value : std::uint8_t {
  none,
  u8,      // a whole number from 0 to 255
  u32,     // a whole number from 0 to 4294967295
  i32,     // a whole number, signed
  index,   // a whole number from 0
  pair,    // X,Y
  text,    // any text
  choice,  // one of the words of `choices`
  special, // checked by its own rule (below)
};

// What the option needs beside it to have an effect.
enum class Needs : std::uint8_t {
  nothing,
  headless,    // --save-out FILE or --png FILE
  picture,     // --png FILE
  play_weeks,  // --play-weeks N
  menu_png,    // --menu-png FILE
  menu_run,    // --menu-png FILE, --png FILE or --save-out FILE
};

struct Option {
  std::string_view name;
  std::string_view arg;      // as --help shows it; empty for none
  Value value = Value::none;
  Needs needs = Needs::nothing;
  std::string_view choices;  // the words of a choice, "|" between them
  std::string_view help;     // one line
  std::string_view reader;   // the module that reads it
  std::string_view section;  // the heading --help lists it under
  bool joined = false;       // also "--name=VALUE"
};

// The table, in the order --help lists it.
std::span<const Option> table();
const Option* find(std::string_view name);

// The --help text: a usage line, then every option under its heading.
std::string help_text();

// The first thing wrong with a command line (the program path first), as
// one line for standard error; none when every argument is an option of the
// table with a good value and every option has what it needs.
std::optional<std::string> check(std::span<const std::string> args);

// The known option nearest to `name` by edit distance.
std::string_view nearest(std::string_view name);

}  // namespace app::options
