// Fuzz target: the line tokenizer and the job file reader over one job file.
#include <sstream>

#include "fuzz_support.h"
#include "job/model.h"
#include "job/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_tool_state();
  std::string text(fuzz::as_text(data, size));
  if (fuzz::asks_for_many_copies(text)) return -1;

  // The tokenizer over the whole input as one text: a NUL or a line feed ends its words.
  std::vector<std::string> words = split_words(text.c_str());
  std::string word;
  for (const char* pos = text.c_str(); pos;) pos = next_word(pos, word);
  (void)job_directory(text.c_str());

  auto j = std::make_unique<job>();
  j->jobdir = ".";
  std::istringstream in(text);
  try {
    j->read(in);
  } catch (const pkg_exception&) {
    // A placement of an undefined board leaves the load to its caller.
  }
  // Every placement refers to a board of this job.
  for (const place& p : j->places) {
    if (!p.board || !j->find_board(p.board->name)) __builtin_trap();
  }
  return 0;
}
