#include "lengths/length_text.h"

#include <gtest/gtest.h>

namespace {

// Each test sets the unit it needs and leaves the thread's as it found it.
struct unit_scope {
  message_unit before = job_message_unit();
  explicit unit_scope(message_unit u) { set_message_unit(u); }
  ~unit_scope() { set_message_unit(before); }
};

}  // namespace

// Lengths in each unit, rounded and without trailing zeros: an 80 mil mill is 2.032 mm.
TEST(LengthText, InTheUnitOfTheMessages) {
  struct {
    message_unit unit;
    double mils;
    const char* text;
  } rows[] = {{message_unit::mil, 80, "80 mil"},      {message_unit::mil, 3.24, "3.2 mil"},
              {message_unit::mil, -0.01, "0 mil"},    {message_unit::mm, 80, "2.032 mm"},
              {message_unit::mm, 118.11, "3 mm"},     {message_unit::inch, 250, "0.25 in"},
              {message_unit::inch, 3.2, "0.0032 in"}, {message_unit::mil, 1000, "1000 mil"}};
  for (const auto& r : rows) {
    unit_scope scope(r.unit);
    EXPECT_EQ(length_text(r.mils * 25400), r.text);  // nanometres
  }
}

// The job's unit is mm or in only where every length with a unit has that one.
TEST(LengthText, UnitFromTheLengthsWritten) {
  forget_length_units();
  EXPECT_EQ(noted_message_unit(), message_unit::mil);
  note_length_unit(message_unit::mm);
  note_length_unit(message_unit::mm);
  EXPECT_EQ(noted_message_unit(), message_unit::mm);
  note_length_unit(message_unit::inch);
  EXPECT_EQ(noted_message_unit(), message_unit::mil);
  forget_length_units();
  note_length_unit(message_unit::inch);
  EXPECT_EQ(noted_message_unit(), message_unit::inch);
  forget_length_units();
}
