/*
 * A slot number goes from submit() through queue_ to a worker in run(), which calls work_ and then
 * clears busy_ to release wait(). mutex_ guards the shared state but is not held during work_, so
 * slots run in parallel.
 */
#include "ordered_pool.h"

OrderedPool::OrderedPool(int threads, int depth, std::function<void(int slot, int worker)> work)
    : depth_(depth), work_(std::move(work)), busy_(static_cast<size_t>(depth), false) {
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this, i] { run(i); });
}

OrderedPool::~OrderedPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;  // the workers still empty the queue before they end
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void OrderedPool::submit(int slot) {
  {
    std::lock_guard lock(mutex_);
    // Marked before a worker can take the slot, so a wait() straight after submit() cannot return
    // early.
    busy_[static_cast<size_t>(slot)] = true;
    queue_.push_back(slot);
  }
  queued_.notify_one();
}

void OrderedPool::wait(int slot) {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return !busy_[static_cast<size_t>(slot)]; });
}

void OrderedPool::run(int worker) {
  for (;;) {
    int slot;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      slot = queue_.front();
      queue_.pop_front();
    }
    work_(slot, worker);
    {
      std::lock_guard lock(mutex_);
      busy_[static_cast<size_t>(slot)] = false;
    }
    // Waiters for different slots share this condition, so waking just one could wake the wrong
    // one.
    finished_.notify_all();
  }
}

int worker_count(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}
