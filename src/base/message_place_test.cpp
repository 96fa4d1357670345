// The lines that messages point at: a line finder answers as a fresh lookup does, whichever
// order the offsets come in, and reads on from its last lookup rather than from the start.
#include "base/message_place.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch_test.h"

class LineFinder : public scratch_test {};

// Every offset of a file with LF, CR LF and lone CR line ends and an empty line, forwards
// and backwards, and past the end.
TEST_F(LineFinder, AnswersAsAFreshLookupInAnyOrder) {
  const std::string path = write_file("lines.gbr", "G04 a*\nD10*\r\nX1*\rY2*\n\nM02*\n\r");
  const std::uint64_t end = 30;
  line_finder forwards(path), backwards(path);
  for (std::uint64_t at = 0; at <= end; ++at) {
    EXPECT_EQ(forwards.line_at(at), line_at_offset(path, at)) << "forwards, offset " << at;
    EXPECT_EQ(backwards.line_at(end - at), line_at_offset(path, end - at))
        << "backwards, offset " << end - at;
  }
  EXPECT_EQ(line_at_offset(path, 0), 1);
  EXPECT_EQ(line_at_offset(path, 7), 2);
  EXPECT_EQ(line_at_offset(path, 13), 3);
  EXPECT_EQ(line_at_offset(path, 17), 4);
  EXPECT_EQ(line_at_offset(path, 22), 6);
  EXPECT_EQ(line_at_offset(path, end), 8);
}

// A film with thousands of messages in its last part was read from its start once for each
// of them, which held the first message back for minutes. The finder does not read again what
// it has counted: the line breaks written over its start after a lookup do not count.
TEST_F(LineFinder, ReadsOnFromItsLastLookup) {
  const std::string path = write_file("lines.gbr", "a\nb\nc\nd\n");
  line_finder lines(path);
  EXPECT_EQ(lines.line_at(2), 2);
  write_file("lines.gbr", "xxb\nc\nd\n");
  EXPECT_EQ(line_at_offset(path, 4), 2);
  EXPECT_EQ(lines.line_at(4), 3);
  // Back before its last lookup it counts from the start again.
  EXPECT_EQ(lines.line_at(0), 1);
  EXPECT_EQ(lines.line_at(4), 2);
}
