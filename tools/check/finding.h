// One finding of the data check: how bad it is, where it stands and what it
// does to the plugin; and the line it is reported as.
#pragma once

#include <string>
#include <vector>

namespace check {

enum class Severity { problem, note };

struct Finding {
  Severity severity = Severity::problem;
  std::string file;         // relative to the tree's root, such as DATA/initialworld.ini
  std::string where;        // the section or nickname
  std::string what;         // what is wrong there
  std::string effect;       // what it does to the plugin
  std::string system;       // the system it belongs to, when it belongs to one
  std::string otherSystem;  // the second system, when it belongs to a pair of them
};

// "problem | FILE | WHERE | WHAT | EFFECT" (or "note | ...").
std::string findingLine(const Finding& finding);

// True when at least one finding is a problem (notes alone are not).
bool hasProblems(const std::vector<Finding>& findings);

}  // namespace check
