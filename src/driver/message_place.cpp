#include "driver/message_place.h"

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
  std::ifstream in(path, std::ios::in | std::ios::binary);
  long line = 1;
  bool after_cr = false;
  std::uint64_t at = 0;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i, ++at) {
      char c = chunk[i];
      if (at >= offset && c != '\r' && c != '\n') return line + (after_cr ? 1 : 0);
      if (c == '\n') {
        ++line;
        after_cr = false;
      } else {
        if (after_cr) ++line;
        after_cr = c == '\r';
      }
    }
    if (in.eof()) break;
  }
  return line + (after_cr ? 1 : 0);
}
