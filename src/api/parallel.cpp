/*
 * Shares out an index range among threads through one atomic counter. Each worker claims the next
 * chunk until the range is used up or a worker has failed. The caller joins the threads before it
 * looks at the stored exception.
 */
#include "api/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tavirkon::api {
namespace {

constexpr std::size_t chunk_size = 64;

}  // namespace

// No more workers than chunks: 130 points make (130 + 63) / 64 = 3 chunks, so 8 requested workers
// become 3. The result is at least 1, also for no points or when the number of cores is unknown
// (reported as 0).
unsigned worker_count(unsigned requested, std::size_t count) {
  unsigned n = requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
  const std::size_t chunks = (count + chunk_size - 1) / chunk_size;
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(n, chunks)));
}

void parallel_chunks(std::size_t count, unsigned workers,
                     const std::function<void(unsigned, std::size_t, std::size_t)>& work,
                     const std::function<void(std::size_t, std::size_t)>& progress) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex error_mutex;
  std::mutex wait_mutex;
  std::condition_variable finished;

  const auto run = [&](unsigned worker) {
    try {
      for (;;) {
        if (failed.load(std::memory_order_relaxed)) return;
        // fetch_add hands each start index to one worker only; the counter may run past count,
        // hence the test that follows.
        const std::size_t begin = next.fetch_add(chunk_size);
        if (begin >= count) return;
        const std::size_t end = std::min(count, begin + chunk_size);
        work(worker, begin, end);
        if (done.fetch_add(end - begin) + (end - begin) == count) finished.notify_all();
      }
    } catch (...) {
      // Only the first exception is kept. Other workers finish the chunk they are in and stop
      // before the next.
      const std::lock_guard lock(error_mutex);
      if (!error) error = std::current_exception();
      failed = true;
      finished.notify_all();
    }
  };

  // With progress to report, the calling thread reports while every worker
  // has a thread of its own; otherwise it is one of the workers.
  const bool reporting = static_cast<bool>(progress) && workers > 1;
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = reporting ? 0 : 1; w < workers; ++w) threads.emplace_back(run, w);
  if (reporting) {
    std::unique_lock lock(wait_mutex);
    while (done.load() < count && !failed.load()) {
      progress(done.load(), count);
      // The notification is sent without wait_mutex and can fall between the test and the wait;
      // the timeout limits that delay to about 100 ms and also paces the reports.
      finished.wait_for(lock, std::chrono::milliseconds(100));
    }
  } else {
    run(0);
  }
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
  if (progress) progress(count, count);
}

}  // namespace tavirkon::api
