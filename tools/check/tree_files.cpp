/*
 * Builds the slash-separated label of a system file from a backslashed path under DATA/UNIVERSE.
 */
#include "tree_files.h"

#include <algorithm>

namespace check {

std::string systemFileLabel(const std::string& universeRelative) {
  std::string label = "DATA/UNIVERSE/" + universeRelative;
  std::replace(label.begin(), label.end(), '\\', '/');
  return label;
}

}  // namespace check
