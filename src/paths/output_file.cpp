#include "paths/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/log.h"
#include "base/ordered_work.h"

namespace fs = std::filesystem;

namespace {

struct pending {
  std::string final_path;
  std::string temp_path;
};

// Temporaries created and not yet put in place or removed; parts of a run that write their
// files side by side open them at the same time.
std::vector<pending>& pending_outputs() {
  static std::vector<pending> list;
  return list;
}

// The directories made for the outputs, outermost first.
std::vector<std::string>& made_directories() {
  static std::vector<std::string> list;
  return list;
}

std::mutex& pending_mutex() {
  static std::mutex m;
  return m;
}

// The file that stands at `path` now, held open when it is a regular file of one link, so that
// the rename that replaces it does not free its blocks and pages on the way; -1 when none.
int hold_replaced_file(const std::string& path) {
  struct stat before;
  if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_nlink != 1)
    return -1;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Lets the replaced files go: their space is freed as the last one holding them closes them,
// on as many threads as the passes use, since freeing a large file takes a while.
void release_replaced_files(const std::vector<int>& held) {
  if (held.empty()) return;
  std::size_t threads = static_cast<std::size_t>(worker_threads(held.size()));
  auto release = [&](std::size_t first) {
    for (std::size_t k = first; k < held.size(); k += threads) ::close(held[k]);
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(release, t);
  release(0);
  for (std::thread& h : helpers) h.join();
}

}  // namespace

bool output_file::open(const std::string& final_path) {
  final_path_ = final_path;
  std::error_code ec;
  if (fs::is_directory(final_path, ec)) {
    errno = EISDIR;  // the reason that the messages give
    return false;
  }
  std::string temp = final_path + temporary_suffix;
  out_.open(temp, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) return false;
  std::lock_guard<std::mutex> lock(pending_mutex());
  pending_outputs().push_back({final_path, temp});
  return true;
}

bool output_file::close() {
  out_.flush();
  bool ok = out_.good();
  out_.close();
  ok = ok && !out_.fail();
  if (!ok) {
    log_system_error(errno, "can't write %s", final_path_.c_str());
    return ok;
  }
  // A file that will replace an older one: the file system gives the written bytes their
  // place on disk now, on the thread that wrote them, rather than in the rename that puts the
  // file over the older one, one file after another.
  struct stat replaced;
  if (::lstat(final_path_.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) return ok;
  int fd = ::open((final_path_ + temporary_suffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
  return ok;
}

bool commit_outputs(const std::vector<std::string>& order) {
  std::unique_lock<std::mutex> lock(pending_mutex());
  auto& list = pending_outputs();
  auto rank = [&](const pending& p) {
    return std::find(order.begin(), order.end(), p.final_path) - order.begin();
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const pending& a, const pending& b) { return rank(a) < rank(b); });
  std::vector<int> held;
  while (!list.empty()) {
    pending next = list.front();
    int replaced = hold_replaced_file(next.final_path);
    if (replaced >= 0) held.push_back(replaced);
    std::error_code ec;
    fs::rename(next.temp_path, next.final_path, ec);
    if (ec) {
      lock.unlock();
      release_replaced_files(held);
      log_system_error(ec.value(), "can't write %s", next.final_path.c_str());
      discard_outputs();
      return false;
    }
    list.erase(list.begin());
  }
  made_directories().clear();
  lock.unlock();
  release_replaced_files(held);
  return true;
}

void discard_outputs() {
  std::lock_guard<std::mutex> lock(pending_mutex());
  auto& list = pending_outputs();
  for (const pending& p : list) {
    std::error_code ec;
    fs::remove(p.temp_path, ec);
  }
  list.clear();
  auto& made = made_directories();
  for (auto d = made.rbegin(); d != made.rend(); ++d) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(*d, ec)) && fs::is_empty(*d, ec) && !ec)
      fs::remove(*d, ec);
  }
  made.clear();
}

void note_made_directory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(pending_mutex());
  made_directories().push_back(dir);
}

void remove_stale_temporaries(const std::vector<std::string>& final_paths) {
  for (const std::string& final_path : final_paths) {
    std::string temp = final_path + temporary_suffix;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(temp, ec))) continue;
    fs::remove(temp, ec);
  }
}
