// A file's name read as words: where the conventions of the extensions and suffixes say
// nothing, the words of a name ("Bottom Copper", "COPPER_BOT", "TopSolderMask",
// "ThruHoleNonPlated") tell the layer, a numbered copper or side, or a drawing passed over.
#pragma once

#include <string>
#include <vector>

/// The words of a name, lower case: split at `_ - . ( )`, blanks and other punctuation, where
/// lower case turns to upper case and where letters turn to digits or back; a word run
/// together in one case ("topsoldermask") split into the words it is made of when the
/// vocabulary covers it whole.
std::vector<std::string> name_words(const std::string& name);

/// What a name's words say of a film or of a drill file.
struct word_reading {
  enum kind {
    none,           ///< the words name nothing
    named,          ///< `layer` is a standard layer name
    copper_number,  ///< the number-th copper from the top (`layer N`, `L N`, `G N`)
    side_number,    ///< `layer` is "mask", "silk" or "paste" of the number-th side
    passed_over,    ///< a drawing, a document or a drill drawing (`layer` says which)
    ambiguous       ///< words of two layers at once
  } what = none;
  std::string layer;
  int number = 0;
  /// The words that decided, joined by blanks ("bottom copper"), or why it was passed over.
  std::string words;
  /// A drill file's reading by a word that says only "drill file" (".drl", "drill"), which an
  /// unplated reading of another rule does not contradict.
  bool weak = false;
};

/// Reads the words of `file_name` (extension included) for a film (`drill` false) or a drill
/// file (`drill` true).
word_reading read_name_words(const std::string& file_name, bool drill);

/// Reads already split words the same way (the content rules use it on a layer's name).
word_reading read_words(const std::vector<std::string>& words, bool drill,
                        const std::string& extension);
