#pragma once
// Work on frames in parallel while they are made and used in order: the caller fills slot
// s % depth with frame s, submits it, and takes frames back in the order it submitted them.
// A slot is reused only after its frame was taken back, so memory stays flat however long
// the run.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OrderedPool {
 public:
  // Starts `threads` workers that run `work(slot, worker)` for each submitted slot, worker
  // 0 to threads - 1 naming the thread. `work` must touch nothing but its slot's data and its
  // worker's own.
  OrderedPool(int threads, int depth, std::function<void(int slot, int worker)> work);
  // Waits for the submitted work, then stops the workers.
  ~OrderedPool();
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  int depth() const { return depth_; }

  // Hands slot `slot`, filled by the caller, to the workers.
  void submit(int slot);
  // Waits until the work on `slot` is done.
  void wait(int slot);

 private:
  void run(int worker);

  const int depth_;
  const std::function<void(int, int)> work_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<int> queue_;
  std::vector<bool> busy_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// One worker per core, or `jobs` when it is above 0.
int worker_count(int jobs);
