#include "panel_drill/panel_drill_text.h"

#include <string>

#include "panel_drill/tool_table.h"
#include "lengths/decimal_length.h"

std::string panel_drill_header(const panel_format& format) {
  std::string header = "M48\n;FILE_FORMAT=";
  header += static_cast<char>('0' + format.integers);
  header += ':';
  header += static_cast<char>('0' + format.decimals);
  header += format.unit == length_unit::mm ? "\nMETRIC,TZ," : "\nINCH,TZ,";
  header.append(static_cast<std::size_t>(format.integers), '0');
  header += '.';
  header.append(static_cast<std::size_t>(format.decimals), '0');
  header += "\n%\n";
  return header;
}

void append_diameter(std::string& text, std::int64_t size, const panel_format& format) {
  decimal_length length{size, size_decimals};
  while (length.decimals > 0 && length.digits % 10 == 0) {
    length.digits /= 10;
    --length.decimals;
  }
  text += decimal_length_text(length, format.decimals);
}
