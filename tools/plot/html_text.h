// Text placed in the tools' HTML pages.
#pragma once

#include <string>

namespace plot {

// `text` with &, <, > and " written as entities, safe in an element and in a
// quoted attribute.
std::string htmlEscaped(const std::string& text);

}  // namespace plot
