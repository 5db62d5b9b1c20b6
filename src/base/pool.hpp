#pragma once
// One persistent pool of worker threads for jobs split into many small items
// (rows of a frame, entries of a list).
//
// A job runs on the calling thread and on up to threads - 1 workers, and is
// finished when `run` returns. All items start on the calling thread's list;
// a participant with nothing left takes the back half of the longest list
// left, so every participant works through runs of consecutive items, and a
// worker that is late or descheduled holds up at most the item it is on.
// Workers are started on first use, spin briefly after a job and then sleep.
// A job that finds the pool busy (a job started from inside a job, or from
// a second thread at the same time) runs on the calling thread alone.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace base::pool {

// Processors this process may run on; 0 when the system cannot tell.
std::size_t hardware_threads();

// Workers the pool holds (started on first use): hardware threads clamped to
// 1..8, minus the calling thread; fewer when a thread could not be started,
// none in the fuzzing build (base/build.hpp) unless fuzz_workers asked.
std::size_t workers();

// In the fuzzing build, the workers (at most 8) that a target of the work
// shared out over them asks for before the pool's first use; nothing
// elsewhere, and nothing once the pool has started.
void fuzz_workers(std::size_t n);

namespace detail {
using ItemFn = void (*)(void* context, std::size_t slot, std::size_t item);
bool run(std::size_t items, std::size_t threads, ItemFn fn, void* context);
}  // namespace detail

// Calls job(slot, item) once for every item in [0, items). slot is 0 on the
// calling thread and 1 .. threads - 1 on workers, and no two items of one
// slot run at the same time, so a job may keep scratch state per slot.
// Returns false when an item on a worker threw (the other items still ran);
// an exception on the calling thread is thrown again once the workers are
// done with the job.
template <class F>
bool run(std::size_t items, std::size_t threads, F&& job) {
  using Fn = std::remove_reference_t<F>;
  return detail::run(
      items, threads,
      [](void* c, std::size_t slot, std::size_t item) { (*static_cast<Fn*>(c))(slot, item); },
      const_cast<void*>(static_cast<const void*>(&job)));
}

}  // namespace base::pool
