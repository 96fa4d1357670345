#include "drill/panel_drill_text.h"

#include <string>

#include "drill/tool_table.h"
#include "driver/format.h"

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
  std::int64_t scale = 1;
  for (int i = 0; i < size_decimals; ++i) scale *= 10;
  append_number(text, size / scale);
  text.push_back('.');
  std::string fraction = std::to_string(size % scale);
  fraction.insert(0, static_cast<std::size_t>(size_decimals) - fraction.size(), '0');
  std::size_t keep = fraction.find_last_not_of('0') + 1;  // npos + 1 is 0
  if (keep < static_cast<std::size_t>(format.decimals))
    keep = static_cast<std::size_t>(format.decimals);
  text.append(fraction, 0, keep);
}
