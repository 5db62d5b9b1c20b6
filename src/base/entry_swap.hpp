#pragma once
// Replaces one entry of a table of calls while it lives and puts the old
// value back on every exit path (the per-thread tables' test swaps).
namespace base {

template <class Table, class F>
class EntrySwap {
 public:
  EntrySwap(Table& table, F Table::*entry, F value) : table_(table), entry_(entry), old_(table.*entry) {
    table_.*entry_ = value;
  }
  ~EntrySwap() { table_.*entry_ = old_; }
  EntrySwap(const EntrySwap&) = delete;
  EntrySwap& operator=(const EntrySwap&) = delete;

 private:
  Table& table_;
  F Table::*entry_;
  F old_;
};

}  // namespace base
