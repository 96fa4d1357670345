#include "base/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"

namespace {

// Work that takes longer for earlier tasks, so that later ones finish first.
int slow_square(int& n) {
  std::this_thread::sleep_for(std::chrono::microseconds((50 - n % 50) * 20));
  return n * n;
}

}  // namespace

// Results come back in submission order whatever the number of threads and the window.
TEST(OrderedPipeline, HandsResultsOnInSubmissionOrder) {
  for (int threads : {1, 2, 7}) {
    for (std::size_t window : {1, 3, 16}) {
      std::vector<int> seen;
      ordered_pipeline<int, int> pipeline(threads, window, slow_square,
                                          [&](int& r) { seen.push_back(r); });
      for (int i = 0; i < 120; ++i) pipeline.submit(i);
      pipeline.finish();
      ASSERT_EQ(seen.size(), 120u) << threads << " threads, window " << window;
      for (int i = 0; i < 120; ++i) EXPECT_EQ(seen[i], i * i) << i;
    }
  }
}

// Never more tasks in flight than the window, counting those whose result waits.
TEST(OrderedPipeline, KeepsAtMostTheWindowInFlight) {
  std::atomic<int> started{0};
  std::atomic<int> handed_on{0};
  std::atomic<int> worst{0};
  auto work = [&](int& n) {
    int ahead = ++started - handed_on;
    int seen = worst.load();
    while (ahead > seen && !worst.compare_exchange_weak(seen, ahead)) {
    }
    return slow_square(n);
  };
  ordered_pipeline<int, int> pipeline(8, 4, work, [&](int&) { ++handed_on; });
  for (int i = 0; i < 200; ++i) pipeline.submit(i);
  pipeline.finish();
  EXPECT_EQ(handed_on, 200);
  EXPECT_LE(worst, 4);
  EXPECT_GE(worst, 2);  // and the workers did run side by side
}

// A task that throws hands its exception to the submitting thread in its turn, after the
// results of every earlier task.
TEST(OrderedPipeline, RethrowsInOrder) {
  for (int threads : {1, 4}) {
    std::vector<int> seen;
    ordered_pipeline<int, int> pipeline(
        threads, 8,
        [](int& n) {
          if (n == 5) throw std::runtime_error("task 5");
          return n;
        },
        [&](int& r) { seen.push_back(r); });
    try {
      for (int i = 0; i < 20; ++i) pipeline.submit(i);
      pipeline.finish();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "task 5");
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4})) << threads << " threads";
  }
}

// The thread count: the set number, else every usable core; at most one per task.
TEST(WorkerThreads, OnePerTaskAtMost) {
  set_worker_threads(6);
  EXPECT_EQ(worker_threads(100), 6);
  EXPECT_EQ(worker_threads(3), 3);
  EXPECT_EQ(worker_threads(0), 1);
  set_worker_threads(0);
  EXPECT_EQ(worker_threads(100000), usable_cores());
  EXPECT_GE(usable_cores(), 1);
}

// What the tasks log comes out in task order, before each task's result is handed on, and
// counts as the errors of the submitting thread.
TEST(OrderedPipeline, ReportsMessagesInTaskOrder) {
  set_fatal_errors(0);
  set_verbose(1);
  for (int threads : {1, 5}) {
    int errors_before = error_count();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::string consumed;
    {
      ordered_pipeline<int, int> pipeline(
          threads, 6,
          [](int& n) {
            slow_square(n);
            log_error("error of task %d", n);
            log_verbose("verbose %d\n", n);
            return n;
          },
          [&](int& n) {
            consumed += std::to_string(n) + ";";
            log_verbose("handed on %d\n", n);
          });
      for (int i = 0; i < 12; ++i) pipeline.submit(i);
      pipeline.finish();
    }
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    std::string want_err, want_out;
    for (int i = 0; i < 12; ++i) {
      want_err += "error of task " + std::to_string(i) + "\n";
      want_out += "verbose " + std::to_string(i) + "\nhanded on " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(err, want_err) << threads << " threads";
    EXPECT_EQ(out, want_out) << threads << " threads";
    EXPECT_EQ(error_count() - errors_before, 12);
  }
  set_verbose(0);
}

// Tasks batched by weight: each batch goes to one worker, yet the results, the messages and
// a task's exception come in submission order.
TEST(OrderedPipeline, BatchesLightTasksInOrder) {
  set_fatal_errors(0);
  struct row {
    int threads;
    std::size_t window;
    std::size_t batch_weight;
  };
  for (const row& r : {row{1, 4, 100}, row{4, 2, 100}, row{7, 3, 1}, row{3, 5, 1000000}}) {
    std::vector<int> seen;
    std::string where = std::to_string(r.threads) + " threads, batch " +
                        std::to_string(r.batch_weight);
    testing::internal::CaptureStderr();
    try {
      ordered_pipeline<int, int> pipeline(
          r.threads, r.window,
          [](int& n) {
            if (n == 250) throw std::runtime_error("task 250");
            log_error("task %d", n);
            return slow_square(n);
          },
          [&](int& v) { seen.push_back(v); }, r.batch_weight);
      // Weights 1 to 9, every tenth task as heavy as a batch.
      for (int i = 0; i < 300; ++i) pipeline.submit(i, i % 10 == 9 ? r.batch_weight : i % 10);
      pipeline.finish();
      ADD_FAILURE() << "no exception, " << where;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "task 250") << where;
    }
    std::string err = testing::internal::GetCapturedStderr();
    std::string want;
    for (int i = 0; i < 250; ++i) want += "task " + std::to_string(i) + "\n";
    EXPECT_EQ(err, want) << where;
    ASSERT_EQ(seen.size(), 250u) << where;
    for (int i = 0; i < 250; ++i) EXPECT_EQ(seen[i], i * i) << i << ", " << where;
  }
}

// Light tasks of a batch run on one worker, one after another; a task weighing the batch
// weight or more, or the default weight, is a batch of its own.
TEST(OrderedPipeline, LightTasksShareAWorker) {
  std::mutex m;
  std::vector<std::pair<int, std::thread::id>> ran;
  ordered_pipeline<int, int> pipeline(
      4, 8,
      [&](int& n) {
        std::lock_guard<std::mutex> lock(m);
        ran.emplace_back(n, std::this_thread::get_id());
        return n;
      },
      [](int&) {}, 10);
  // 0..4 weigh 2 each: one batch; 5 alone (weight 10); 6 and 7 by default alone.
  for (int i = 0; i < 5; ++i) pipeline.submit(i, 2);
  pipeline.submit(5, 10);
  pipeline.submit(6);
  pipeline.submit(7);
  pipeline.finish();
  ASSERT_EQ(ran.size(), 8u);
  std::map<int, std::thread::id> by_task(ran.begin(), ran.end());
  for (int i = 1; i < 5; ++i) EXPECT_EQ(by_task[i], by_task[0]) << i;
  // The tasks of a batch run in their order.
  std::vector<int> first_batch;
  for (auto& [n, id] : ran)
    if (n < 5) first_batch.push_back(n);
  EXPECT_EQ(first_batch, (std::vector<int>{0, 1, 2, 3, 4}));
}
