// Text for XML documents: markup characters escaped, bytes XML cannot hold made visible.
#pragma once

#include <string>
#include <string_view>

/// `text` as XML character data or attribute value: &, <, >, " and ' as entities, valid UTF-8
/// kept, and every byte that is no part of a printable character XML allows (a control
/// character other than tab, a broken or overlong sequence) written as the four characters
/// \xNN.
std::string xml_text(std::string_view text);
