/*
 * Joins a finding's fields into one report line, leaving out its two systems, and searches a list
 * for a problem, where an empty list gives false.
 */
#include "finding.h"

namespace check {

std::string findingLine(const Finding& finding) {
  const char* severity = finding.severity == Severity::problem ? "problem" : "note";
  return std::string(severity) + " | " + finding.file + " | " + finding.where + " | " + finding.what + " | " +
         finding.effect;
}

bool hasProblems(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings)
    if (finding.severity == Severity::problem) return true;
  return false;
}

}  // namespace check
