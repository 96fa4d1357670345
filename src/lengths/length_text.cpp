#include "lengths/length_text.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "lengths/units.h"

namespace {

// One job is read and run at a time; its passes may report from any thread.
std::atomic<message_unit> unit_of_messages = message_unit::mil;
thread_local bool seen_mm = false;
thread_local bool seen_inch = false;

// `value` with `decimals` decimals, the trailing zeros and a trailing point dropped.
std::string trimmed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

void set_message_unit(message_unit unit) { unit_of_messages = unit; }

message_unit job_message_unit() { return unit_of_messages; }

std::string length_text(double nm) {
  const double mils = nm_in_mils(nm);
  switch (unit_of_messages) {
    case message_unit::mm:
      return trimmed(nm_in_mm(nm), 3) + " mm";
    case message_unit::inch:
      return trimmed(nm_in_inches(nm), 4) + " in";
    case message_unit::mil:
      break;
  }
  return trimmed(mils, 1) + " mil";
}

std::string plain_number_meaning() { return "whole thousandths of an inch"; }

void note_length_unit(message_unit unit) {
  if (unit == message_unit::mm) seen_mm = true;
  if (unit == message_unit::inch) seen_inch = true;
}

void forget_length_units() { seen_mm = seen_inch = false; }

message_unit noted_message_unit() {
  if (seen_mm && !seen_inch) return message_unit::mm;
  if (seen_inch && !seen_mm) return message_unit::inch;
  return message_unit::mil;
}
