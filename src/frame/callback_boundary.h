// The edge between the host and the plugin: no error raised inside a handler
// may reach the host. A handler that fails ends there, the return code stays
// as the handler left it, and the callback returns its neutral result.
#pragma once

#include <utility>

// Runs `body`; when it throws, returns `onError` instead.
template <typename Result, typename Body>
Result guardCallback(Result onError, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return onError;
  }
}

// Runs `body`, swallowing whatever it throws.
template <typename Body>
void guardCallback(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}
