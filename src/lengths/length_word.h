// The words of the job file that give an offset or a dimension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The unit of a job's plain numbers, which its "units" line sets: thousandths of an inch
/// without one.
enum class job_unit { mil, mm, inch };

/// The unit named by the word of a "units" line, "mil", "mm" or "in"; none for any other word.
std::optional<job_unit> read_job_unit(const std::string& word);

/// The word of the "units" line that sets `unit`.
const char* job_unit_word(job_unit unit);

/// What reading a length word gave.
enum class length_word { read, bad, out_of_range };

/// Reads a length word into nanometres: a plain number in `unit` (whole numbers only in
/// thousandths of an inch: "1000", "-250", "+5"; up to 9 decimals in millimetres or inches), or
/// a number with a unit ("25.4mm", "1.5in", "-3.2mm", ".5in"; up to 9 decimals), to the nearest
/// nanometre. Any other word is bad; one beyond the signed 32-bit range of thousandths of an
/// inch is out of range. `nm` is set
/// only when the word is read.
length_word parse_length_word(const std::string& word, job_unit unit, std::int64_t* nm);

/// Reads a length word of the job file for a keyword's offset or dimension; false after
/// "load job: bad number" or "load job: number out of range".
bool read_length_word(const std::string& word, job_unit unit, std::int64_t* nm);

/// A length in nanometres for a message, in the job's unit: as the job writer writes it.
inline std::string message_length(std::int64_t nm, job_unit unit);

/// A length in nanometres as a word of the job file in `unit`: a plain number where the unit
/// holds it exactly ("1000", "2.5"), else millimetres with the decimals it needs ("0.0254mm").
std::string length_word_text(std::int64_t nm, job_unit unit);

inline std::string message_length(std::int64_t nm, job_unit unit) {
  return length_word_text(nm, unit);
}
