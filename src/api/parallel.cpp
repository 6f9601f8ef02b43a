#include "api/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "api/api_error.h"
#include "common/stop_run.h"

namespace tavirkon::api {
namespace {

constexpr std::size_t chunk_size = 64;

// Chunks of an ordered run: small for small counts, so that they spread over
// the workers, and up to 1024 points, so that handing them over costs little.
std::size_t ordered_chunk_size(std::size_t count) { return std::clamp<std::size_t>(count / 64, chunk_size, 1024); }

constexpr auto poll_interval = std::chrono::milliseconds(50);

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

std::vector<std::string> evaluate_each(std::size_t count, unsigned threads, const std::atomic<bool>* cancel,
                                       const std::function<bool(std::size_t)>& skipped,
                                       const std::function<void(std::size_t)>& evaluate) {
  std::vector<std::string> failed(count);
  parallel_chunks(count, worker_count(threads, count), [&](unsigned, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (skipped(i)) continue;
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw Cancelled();
      try {
        evaluate(i);
      } catch (const RunStopped&) {
        throw;
      } catch (const Error& e) {
        failed[i] = e.what();
      }
    }
  });
  return failed;
}

std::size_t ordered_slots(unsigned workers) { return 2 * std::size_t{workers} + 2; }

void ordered_chunks(std::size_t count, unsigned workers,
                    const std::function<void(unsigned, std::size_t, std::size_t, std::size_t)>& work,
                    const std::function<void(std::size_t, std::size_t, std::size_t)>& in_order,
                    const std::function<void(std::size_t, std::size_t)>& progress, const std::atomic<bool>* cancel) {
  const std::size_t size = ordered_chunk_size(count);
  const std::size_t chunks = (count + size - 1) / size;
  const std::size_t slots = ordered_slots(workers);
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  const auto bounds = [&](std::size_t c) { return std::pair{c * size, std::min(count, (c + 1) * size)}; };

  // One worker and nobody to report to: the chunks one after the other here.
  if (chunks <= 1 || (workers <= 1 && !progress)) {
    for (std::size_t c = 0; c < chunks; ++c) {
      if (cancelled()) throw Cancelled();
      const auto [begin, end] = bounds(c);
      work(0, 0, begin, end);
      if (in_order) in_order(0, begin, end);
    }
    if (progress) progress(count, count);
    return;
  }

  std::mutex mutex;
  std::condition_variable chunk_done;  // to the calling thread
  std::condition_variable slot_free;   // to the workers
  std::size_t next = 0;                // the next chunk to begin
  std::size_t taken_over = 0;          // chunks taken over, in order
  std::vector<std::size_t> ready(slots, SIZE_MAX);  // the chunk finished in each slot
  bool stop = false;
  std::exception_ptr error;
  const auto fail = [&](std::exception_ptr e) {
    const std::lock_guard lock(mutex);
    if (!error) error = std::move(e);
    stop = true;
    chunk_done.notify_all();
    slot_free.notify_all();
  };

  const auto run = [&](unsigned worker) {
    try {
      for (;;) {
        std::size_t c = 0;
        {
          std::unique_lock lock(mutex);
          if (stop || next >= chunks) return;
          c = next++;
          // The chunk's slot is free once the chunk `slots` before it is taken over.
          slot_free.wait(lock, [&] { return stop || c < taken_over + slots; });
          if (stop) return;
        }
        if (cancelled()) throw Cancelled();
        const auto [begin, end] = bounds(c);
        work(worker, c % slots, begin, end);
        const std::lock_guard lock(mutex);
        ready[c % slots] = c;
        chunk_done.notify_all();
      }
    } catch (...) {
      fail(std::current_exception());
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < std::max(1u, workers); ++w) threads.emplace_back(run, w);
  try {
    auto next_report = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex);
    while (!stop && taken_over < chunks) {
      const std::size_t c = taken_over;
      if (ready[c % slots] != c) {
        if (progress || cancel != nullptr) {
          chunk_done.wait_until(lock, next_report, [&] { return stop || ready[c % slots] == c; });
        } else {
          chunk_done.wait(lock, [&] { return stop || ready[c % slots] == c; });
        }
      }
      if (stop) break;
      const bool have = ready[c % slots] == c;
      lock.unlock();
      if (cancelled()) throw Cancelled();
      if (have && in_order) {
        const auto [begin, end] = bounds(c);
        in_order(c % slots, begin, end);
      }
      if (std::chrono::steady_clock::now() >= next_report) {
        if (progress) progress(std::min(count, c * size), count);
        next_report = std::chrono::steady_clock::now() + poll_interval;
      }
      lock.lock();
      if (have) {
        ++taken_over;
        slot_free.notify_all();
      }
    }
  } catch (...) {
    fail(std::current_exception());
  }
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
  if (progress) progress(count, count);
}

}  // namespace tavirkon::api
