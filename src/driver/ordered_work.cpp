#include "driver/ordered_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> chosen_threads{0};

std::mutex& running_mutex() {
  static std::mutex m;
  return m;
}

std::vector<ordered_work_detail::stoppable*>& running() {
  static std::vector<ordered_work_detail::stoppable*> list;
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
  std::vector<ordered_work_detail::stoppable*> list;
  {
    std::lock_guard<std::mutex> lock(running_mutex());
    list = running();
  }
  for (auto* p : list) p->stop();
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

}  // namespace ordered_work_detail
