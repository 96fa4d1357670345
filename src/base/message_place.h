// Where the error messages of a thread point while it reads a file: the file's path, the line
// of what it reads, and the board that the file belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

/// Makes the errors of the thread that makes it point at a line of a file while it lives; an
/// inner place stands for an outer one.
class message_place {
 public:
  /// `line` gives the 1-based line at the time of a message; `board` may be empty.
  message_place(std::string path, std::string board, std::function<long()> line);
  /// Goes back to the place that stood before.
  ~message_place();
  message_place(const message_place&) = delete;
  message_place& operator=(const message_place&) = delete;

  /// The line "where: PATH:LINE", with " (board NAME)" for a board's file, of the place that
  /// stands on this thread; empty when none does.
  static std::string where_line();

 private:
  std::string path_;
  std::string board_;
  std::function<long()> line_;
  const message_place* outer_;
};

/// The 1-based line of the file at `path` on which the first byte at or after `offset` other
/// than CR and LF stands (the start of a block or statement read from there); a line ends
/// with LF, CR LF or a lone CR. The line after the last one when no such byte follows.
long line_at_offset(const std::string& path, std::uint64_t offset);

/// The lines of one file for the messages of one pass through it: a lookup at or after the
/// one before goes on reading where that one stopped, so that the many messages of a film
/// read it once, not once each.
class line_finder {
 public:
  explicit line_finder(std::string path);
  /// As `line_at_offset` of the finder's file.
  long line_at(std::uint64_t offset);

 private:
  std::string path_;
  std::ifstream in_;
  std::vector<char> chunk_;  // bytes read from the file and not all counted yet
  std::size_t next_ = 0;     // the first of them not counted
  std::uint64_t asked_ = 0;  // the offset of the lookup before
  std::uint64_t read_ = 0;   // the bytes counted so far
  long line_ = 1;            // the line of the byte after them
  bool after_cr_ = false;    // the last of them a CR
};
