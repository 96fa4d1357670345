// Work that runs on worker threads and is handed on in the order it was submitted.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/log.h"

/// Sets how many threads the passes use; 0 (the start value) means one per usable core.
void set_worker_threads(int threads);
/// The threads that a pass of `tasks` independent tasks uses: the set number (else the usable
/// cores), at most one per task, at least one.
int worker_threads(std::size_t tasks);
/// The cores this process may run on.
int usable_cores();

/// Stops every running pipeline's workers and waits for them, then waits for every side
/// part; the process can then end. Work submitted after this throws `work_cancelled`.
void stop_all_workers();

/// Thrown by a pipeline that the end of the process stopped.
struct work_cancelled {};

namespace ordered_work_detail {

/// A pipeline as `stop_all_workers` sees it.
class stoppable {
 public:
  virtual ~stoppable() = default;
  /// Makes the workers leave once their current task is done, and joins them.
  virtual void stop() = 0;
};

/// Adds a running pipeline to the ones `stop_all_workers` stops.
void enlist(stoppable* p);
/// Removes a pipeline that has stopped.
void discharge(stoppable* p);
/// True once the process has begun to end.
bool ending();

}  // namespace ordered_work_detail

/// Runs `work` on each submitted task on worker threads, at most `window` batches of tasks
/// ahead of the oldest one not yet handed on, and hands each result to `consume` on the
/// submitting thread, in submission order. What the work logs is recorded and reported on the
/// submitting thread just before its result is handed on, so that messages come in the order
/// of the tasks whatever the threads. With one thread the work runs on the submitting thread
/// at once. A batch is one task, or with a `batch_weight` as many tasks in a row as make up
/// that weight (each task weighs what `submit` says): small tasks then cost one handoff
/// between the threads a batch, not one each.
template <typename Task, typename Result>
class ordered_pipeline : public ordered_work_detail::stoppable {
 public:
  /// A pipeline of `threads` threads (1 runs the work inline) and a window of `window`
  /// batches, each of one task or, with a `batch_weight`, of tasks that weigh that together.
  ordered_pipeline(int threads, std::size_t window, std::function<Result(Task&)> work,
                   std::function<void(Result&)> consume, std::size_t batch_weight = 0)
      : work_(std::move(work)), consume_(std::move(consume)),
        window_(window < 1 ? 1 : window), batch_weight_(batch_weight), inline_(threads <= 1) {
    if (inline_) return;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { serve(); });
    // Once listed, the end of the process can stop it from another thread.
    ordered_work_detail::enlist(this);
  }

  ~ordered_pipeline() override {
    if (inline_) return;
    stop();
    ordered_work_detail::discharge(this);
  }

  /// Queues a task of weight `weight` (a batch of its own unless the pipeline has a batch
  /// weight); first hands on finished results while the window is full.
  void submit(Task task, std::size_t weight = static_cast<std::size_t>(-1)) {
    if (ordered_work_detail::ending()) throw work_cancelled{};
    if (inline_) {
      std::vector<log_record> logs;
      std::optional<Result> r;
      std::exception_ptr failure;
      {
        log_capture capture(&logs);
        try {
          r.emplace(work_(task));
        } catch (...) {
          failure = std::current_exception();
        }
      }
      replay_log(logs);
      if (failure) std::rethrow_exception(failure);
      consume_(*r);
      return;
    }
    if (!batch_) batch_ = std::make_shared<entry>();
    batch_->items.emplace_back();
    batch_->items.back().task.emplace(std::move(task));
    batch_load_ = weight > batch_weight_ - std::min(batch_load_, batch_weight_)
                      ? batch_weight_
                      : batch_load_ + weight;
    if (batch_load_ >= batch_weight_) send_batch();
  }

  /// Hands on every result still in flight, in order.
  void finish() {
    if (batch_) send_batch();
    while (!in_flight_.empty()) hand_on_oldest();
  }

  /// Makes the workers leave once their current task is done and joins them; a thread
  /// waiting for a result gets `work_cancelled`. Safe from any thread, more than once.
  void stop() override {
    if (inline_) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    result_ready_.notify_all();
    std::call_once(joined_, [this] {
      for (std::thread& t : workers_) t.join();
    });
  }

 private:
  // One task of a batch, and what its work gave.
  struct item {
    std::optional<Task> task;
    std::optional<Result> result;
    std::exception_ptr failure;
    std::vector<log_record> logs;
  };

  // A batch of tasks in submission order; the items are the worker's until `done`.
  struct entry {
    std::vector<item> items;
    bool done = false;
  };

  // Puts the batch being filled in flight, once the window has room.
  void send_batch() {
    std::shared_ptr<entry> slot = std::move(batch_);
    batch_.reset();
    batch_load_ = 0;
    while (in_flight_.size() >= window_) hand_on_oldest();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) throw work_cancelled{};
      in_flight_.push_back(slot);
      waiting_.push_back(slot);
    }
    work_ready_.notify_one();
  }

  void serve() {
    for (;;) {
      std::shared_ptr<entry> next;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        next = waiting_.front();
        waiting_.pop_front();
      }
      for (item& it : next->items) {
        try {
          log_capture capture(&it.logs);
          it.result.emplace(work_(*it.task));
        } catch (...) {
          it.failure = std::current_exception();
        }
        it.task.reset();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        next->done = true;
      }
      result_ready_.notify_all();
    }
  }

  void hand_on_oldest() {
    std::shared_ptr<entry> oldest = in_flight_.front();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      result_ready_.wait(lock, [&] { return oldest->done || stopping_; });
      if (!oldest->done) throw work_cancelled{};
    }
    in_flight_.pop_front();
    for (item& it : oldest->items) {
      replay_log(it.logs);
      if (it.failure) std::rethrow_exception(it.failure);
      consume_(*it.result);
    }
  }

  std::function<Result(Task&)> work_;
  std::function<void(Result&)> consume_;
  std::size_t window_;
  const std::size_t batch_weight_;  // 0: every task a batch of its own
  const bool inline_;
  // The batch being filled and its weight so far; touched by the submitting thread only.
  std::shared_ptr<entry> batch_;
  std::size_t batch_load_ = 0;
  std::vector<std::thread> workers_;
  std::once_flag joined_;
  // Submitted and not yet handed on, oldest first; touched by the submitting thread only.
  std::deque<std::shared_ptr<entry>> in_flight_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable result_ready_;
  // Submitted and not yet taken by a worker.
  std::deque<std::shared_ptr<entry>> waiting_;
  bool stopping_ = false;
};

/// A part of the work that runs on a thread of its own while the calling thread goes on: what
/// it logs is held back until it is joined, so that its messages come after those of the
/// work before the join. With one thread it runs in `join`, on the calling thread.
class side_part {
 public:
  /// Starts `work`, on a thread of its own unless `threads` is 1.
  side_part(int threads, std::function<void()> work);
  /// Joins the part if `join` was not called.
  ~side_part();
  side_part(const side_part&) = delete;
  side_part& operator=(const side_part&) = delete;
  /// Waits for the part, reports what it logged, and rethrows what it threw.
  void join();

 private:
  void run();

  std::function<void()> work_;
  std::vector<log_record> logs_;
  std::exception_ptr failure_;
  const bool inline_;
  std::thread thread_;
  bool joined_ = false;
};
