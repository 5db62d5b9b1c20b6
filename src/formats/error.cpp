/*
 * Builds the message for an error by its kind; Short is put together from numbers, the others from
 * text.
 */
#include "formats/error.hpp"

#include "base/text.hpp"

namespace formats {

std::string Error::display() const {
  switch (kind) {
    case Kind::Short: return base::cat(what, ": need ", need, " bytes, have ", have);
    case Kind::Invalid: return base::cat("invalid data: ", text);
    case Kind::Io: return base::cat("I/O error: ", text);
  }
  return text;
}

}  // namespace formats
