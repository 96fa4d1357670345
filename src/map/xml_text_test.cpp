#include "map/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Markup is escaped, valid UTF-8 kept, and whatever XML cannot hold shown as \xNN.
TEST(XmlText, EscapesMarkupAndShowsBytesXmlCannotHold) {
  struct row {
    const char* why;
    std::string text;
    std::string xml;
  };
  const row rows[] = {
      {"plain text", "alpha (place 1)", "alpha (place 1)"},
      {"markup characters", "a&b <c> \"d\" 'e'", "a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;"},
      {"tab kept, other controls shown", "a\tb\nc\rd\x01", "a\tb\\x0Ac\\x0Dd\\x01"},
      {"UTF-8 of two, three and four bytes", "\xC2\xB5m \xE2\x80\x94 \xF0\x9F\x94\xA7",
       "\xC2\xB5m \xE2\x80\x94 \xF0\x9F\x94\xA7"},
      {"Latin-1 bytes are no UTF-8", "M\xFCller", "M\\xFCller"},
      {"a sequence cut short", "a\xE2\x80", "a\\xE2\\x80"},
      {"a continuation byte alone", "\x80x", "\\x80x"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"empty", "", ""},
  };
  for (const row& r : rows) EXPECT_EQ(xml_text(r.text), r.xml) << r.why;
}

}  // namespace
