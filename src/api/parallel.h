#pragma once
// Points evaluated on several threads: the points are cut into chunks taken
// in turn by the workers, each worker owning its working records, and every
// result is written to the place of its point, so the output does not depend
// on the number of threads.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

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

// Items evaluated one by one on `threads` threads (0 = one per core), each
// on its own: evaluate(i) for every i of [0, count) but those skipped(i)
// passes over. An Error thrown for an item is that item's failure and the
// others go on; the failures come back in the items' places ("" where none).
// A stop of the H2O code (RunStopped) ends them all, and so does `cancel`,
// looked at before each item (Cancelled).
std::vector<std::string> evaluate_each(std::size_t count, unsigned threads, const std::atomic<bool>* cancel,
                                       const std::function<bool(std::size_t)>& skipped,
                                       const std::function<void(std::size_t)>& evaluate);

// Chunks of [0, count) worked on `workers` threads and taken over in order:
// work(worker, slot, begin, end) runs on a worker, then in_order(slot, begin,
// end) (when set) on the calling thread, chunk after chunk in the order of
// the points, while the workers go on with the chunks after it. A slot, below
// ordered_slots(workers), is the chunk's from the start of its work to the
// end of its in_order, so what work leaves in a slot's buffers waits there
// for in_order; at most that many chunks are ahead of the one taken over,
// which bounds the memory of a stream. The chunks are cut alike for any
// number of workers. `progress` is called on the calling thread every 50 ms
// or so and once at the end. `cancel`, when set, is looked at between chunks:
// once it is true no chunk is begun or taken over, and Cancelled is thrown.
// An exception thrown by work, in_order or progress stops the workers and is
// thrown again here.
std::size_t ordered_slots(unsigned workers);
void ordered_chunks(std::size_t count, unsigned workers,
                    const std::function<void(unsigned worker, std::size_t slot, std::size_t begin, std::size_t end)>& work,
                    const std::function<void(std::size_t slot, std::size_t begin, std::size_t end)>& in_order,
                    const std::function<void(std::size_t done, std::size_t total)>& progress = {},
                    const std::atomic<bool>* cancel = nullptr);

}  // namespace tavirkon::api
