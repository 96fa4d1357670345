#include "base/ordered_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> chosen_threads{0};
std::atomic<bool> process_ending{false};

std::mutex& running_mutex() {
  static std::mutex m;
  return m;
}

// Pipelines whose workers are running.
std::vector<ordered_work_detail::stoppable*>& running() {
  static std::vector<ordered_work_detail::stoppable*> list;
  return list;
}

std::mutex& parts_mutex() {
  static std::mutex m;
  return m;
}

// Side parts whose threads have not been joined.
std::vector<std::thread*>& running_parts() {
  static std::vector<std::thread*> list;
  return list;
}

}  // namespace

void set_worker_threads(int threads) { chosen_threads = threads < 0 ? 0 : threads; }

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int worker_threads(std::size_t tasks) {
  int threads = chosen_threads > 0 ? chosen_threads.load() : usable_cores();
  if (tasks < static_cast<std::size_t>(threads)) threads = static_cast<int>(tasks);
  return std::max(1, threads);
}

void stop_all_workers() {
  process_ending = true;
  {
    // A pipeline that ends meanwhile waits to leave the list until its stop is done.
    std::lock_guard<std::mutex> lock(running_mutex());
    for (auto* p : running()) p->stop();
  }
  // The side parts now find their pipelines stopped and come to an end.
  std::vector<std::thread*> parts;
  {
    std::lock_guard<std::mutex> lock(parts_mutex());
    parts.swap(running_parts());
  }
  for (std::thread* t : parts) {
    if (t->joinable() && t->get_id() != std::this_thread::get_id()) t->join();
  }
}

side_part::side_part(int threads, std::function<void()> work)
    : work_(std::move(work)), inline_(threads <= 1) {
  if (inline_) return;  // runs in join(), after the work before it
  std::lock_guard<std::mutex> lock(parts_mutex());
  thread_ = std::thread([this] { run(); });
  running_parts().push_back(&thread_);
}

side_part::~side_part() {
  if (joined_) return;
  try {
    join();
  } catch (...) {
  }
}

void side_part::run() {
  log_capture capture(&logs_);
  try {
    work_();
  } catch (const work_cancelled&) {
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void side_part::join() {
  joined_ = true;
  if (inline_) {
    run();
  } else {
    bool mine = false;
    {
      std::lock_guard<std::mutex> lock(parts_mutex());
      auto& list = running_parts();
      auto it = std::find(list.begin(), list.end(), &thread_);
      mine = it != list.end();
      if (mine) list.erase(it);
    }
    // A part taken by the end of the process was joined there.
    if (mine) thread_.join();
  }
  replay_log(logs_);
  if (failure_) std::rethrow_exception(failure_);
}

namespace ordered_work_detail {

void enlist(stoppable* p) {
  std::lock_guard<std::mutex> lock(running_mutex());
  running().push_back(p);
}

void discharge(stoppable* p) {
  std::lock_guard<std::mutex> lock(running_mutex());
  auto& list = running();
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

bool ending() { return process_ending; }

}  // namespace ordered_work_detail
