#pragma once
// A per-thread table of calls that starts as `Table::standard()`, and the
// test swap of one of its entries.
#include "base/entry_swap.hpp"

namespace base {

template <class Table>
Table& thread_table() {
  thread_local Table table = Table::standard();
  return table;
}

// Replaces one entry of this thread's table while it lives.
template <class Table, class F>
class TableSwap : public EntrySwap<Table, F> {
 public:
  TableSwap(F Table::*entry, F value) : EntrySwap<Table, F>(thread_table<Table>(), entry, value) {}
};

}  // namespace base
