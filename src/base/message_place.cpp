#include "base/message_place.h"

#include <fstream>
#include <utility>

namespace {

thread_local const message_place* standing = nullptr;

}  // namespace

message_place::message_place(std::string path, std::string board, std::function<long()> line)
    : path_(std::move(path)), board_(std::move(board)), line_(std::move(line)), outer_(standing) {
  standing = this;
}

message_place::~message_place() { standing = outer_; }

std::string message_place::where_line() {
  if (!standing) return std::string();
  const message_place& p = *standing;
  std::string text = "where: " + p.path_ + ":" + std::to_string(p.line_());
  if (!p.board_.empty()) text += " (board " + p.board_ + ")";
  return text;
}

long line_at_offset(const std::string& path, std::uint64_t offset) {
  return line_finder(path).line_at(offset);
}

line_finder::line_finder(std::string path) : path_(std::move(path)) {}

long line_finder::line_at(std::uint64_t offset) {
  // The bytes counted before stand in front of the first one at or after an earlier offset
  // that is no line end, so they hold no such byte for a later offset either.
  if (offset < asked_) {
    in_.close();
    chunk_.clear();
    next_ = 0;
    read_ = 0;
    line_ = 1;
    after_cr_ = false;
  }
  asked_ = offset;
  if (!in_.is_open()) in_.open(path_, std::ios::in | std::ios::binary);
  for (;; ++next_, ++read_) {
    if (next_ == chunk_.size()) {
      chunk_.resize(std::size_t{1} << 16);
      in_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
      chunk_.resize(static_cast<std::size_t>(in_.gcount()));
      next_ = 0;
      if (chunk_.empty()) break;
    }
    char c = chunk_[next_];
    if (read_ >= offset && c != '\r' && c != '\n') break;
    if (c == '\n') {
      ++line_;
      after_cr_ = false;
    } else {
      if (after_cr_) ++line_;
      after_cr_ = c == '\r';
    }
  }
  return line_ + (after_cr_ ? 1 : 0);
}
