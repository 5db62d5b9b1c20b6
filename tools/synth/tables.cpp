#include "synth/install.hpp"

namespace synth {

void write_tables(Install&) {}

}  // namespace synth
