#include "clearance/clearance_messages.h"

#include "lengths/length_text.h"

std::string finding_line(const clearance_finding& f) {
  return "check: " + f.subject + " lies " + length_text(f.distance) + " from " + f.object +
         " at " + length_text(f.at.x) + ", " + length_text(f.at.y) + "; " +
         length_text(double(f.wanted)) + " wanted";
}

std::vector<std::string> finding_lines(const std::vector<clearance_finding>& findings) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < findings.size() && k < listed_findings; ++k)
    lines.push_back(finding_line(findings[k]));
  if (findings.size() > listed_findings)
    lines.push_back("check: " + std::to_string(findings.size()) +
                    " clearances below their limits in all, the first " +
                    std::to_string(listed_findings) + " listed");
  return lines;
}
