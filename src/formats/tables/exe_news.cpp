/*
 * Both functions scan a template once from left to right, and a '%' always takes the character
 * after it, so "%%s" is an escaped '%' followed by a plain 's'.
 */
#include "formats/tables/exe_news.hpp"

namespace formats::tables::exe_news {

std::vector<char> directives(std::string_view text) {
  std::vector<char> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) out.push_back(text[++i]);
  }
  return out;
}

std::string format_with(std::string_view tmpl, std::span<const std::string> args) {
  std::string out;
  out.reserve(tmpl.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == tmpl.size()) {
      out.push_back('%');
      break;
    }
    char d = tmpl[++i];
    if (d == 's' || d == 'i' || d == 'd') {
      // With no argument left the directive vanishes: "%s-%s" given only "a" yields "a-".
      if (next < args.size()) out += args[next];
      ++next;
    } else if (d == '%') {
      out.push_back('%');
    } else {
      // An unknown directive is copied whole and uses up no argument.
      out.push_back('%');
      out.push_back(d);
    }
  }
  return out;
}

}  // namespace formats::tables::exe_news
