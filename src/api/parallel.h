#pragma once
// Points evaluated on several threads: the points are cut into chunks taken
// in turn by the workers, each worker owning its working records, and every
// result is written to the place of its point, so the output does not depend
// on the number of threads.
#include <cstddef>
#include <functional>

namespace tavirkon::api {

// The number of workers for `requested` (0 = one per core) and `count` points.
unsigned worker_count(unsigned requested, std::size_t count);

// Calls work(worker, begin, end) for chunks [begin, end) of [0, count) on
// `workers` threads (the calling thread is one of them). `progress`, when
// set, is called on the calling thread now and then with the points done so
// far, and once at the end. An exception thrown by work stops the workers and
// is thrown again here.
void parallel_chunks(std::size_t count, unsigned workers,
                     const std::function<void(unsigned worker, std::size_t begin, std::size_t end)>& work,
                     const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace tavirkon::api
