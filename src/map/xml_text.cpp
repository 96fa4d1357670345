#include "map/xml_text.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence at `p` of a character XML allows; 0 when there is none.
std::size_t xml_char_length(std::string_view text, std::size_t p) {
  unsigned char c = static_cast<unsigned char>(text[p]);
  if (c < 0x80) return c >= 0x20 || c == '\t' ? 1 : 0;
  std::size_t length;
  std::uint32_t code;
  std::uint32_t least;  // below this the sequence is overlong
  if ((c & 0xE0) == 0xC0) {
    length = 2, code = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3, code = c & 0x0F, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    length = 4, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (p + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[p + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF) return 0;
  if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
  return length;
}

}  // namespace

std::string xml_text(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t length = xml_char_length(text, p);
    if (length == 0) {
      unsigned char c = static_cast<unsigned char>(text[p++]);
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      continue;
    }
    switch (text[p]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.append(text, p, length); break;
    }
    p += length;
  }
  return out;
}
