// Lengths as the messages give them: in the unit the job writes its lengths in.
#pragma once

#include <cstdint>
#include <string>

/// The unit that the messages give the job's lengths in.
enum class message_unit { mil, mm, inch };

/// Sets the unit of the messages about the job that is being read and run.
void set_message_unit(message_unit unit);

/// The unit of the messages: that of the job's lengths with a unit where they all have the same
/// one (mm or in), else thousandths of an inch, the unit of plain numbers.
message_unit job_message_unit();

/// A length of `nm` nanometres in the unit of the messages: "3 mil", "3.2 mil", "0.076 mm",
/// "0.0032 in" (rounded, trailing zeros dropped).
std::string length_text(double nm);

/// What a plain number of the job file is, for the messages: "whole thousandths of an inch".
std::string plain_number_meaning();

/// Notes the unit of a length word read ("mm" or "in"), for the unit of the messages.
void note_length_unit(message_unit unit);

/// Forgets the units noted, at the start of a job file.
void forget_length_units();

/// The unit of the messages from the units noted since they were forgotten.
message_unit noted_message_unit();
