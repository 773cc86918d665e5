// The edge between the host and the plugin: no error raised inside a handler
// may reach the host. A handler that fails ends there, the return code stays
// as the handler left it, and the callback returns its neutral result.
//
// Two kinds of error are expected to end a callback this way and do so
// quietly: a failed store read that the callback cannot go on without (the
// skill reads; reported on the standard error stream already) and a skill
// without a cost row. Any other error is a fault of the plugin: it is counted and named
// on the console in one line, "VEXA: error in <callback>: <message>".
#pragma once

#include <cstddef>
#include <string>
#include <utility>

// The start of the console line that reports an unexpected error.
inline constexpr const wchar_t* kUnexpectedErrorPrefix = L"VEXA: error in ";

// Sorts the error being handled (call only inside a catch block): expected
// errors pass quietly, any other is counted and printed naming `callback`.
void noteCaughtError(const char* callback) noexcept;

// The number of unexpected errors caught since the plugin was loaded.
std::size_t unexpectedErrorCount();
// The console line of the last unexpected error, without its line end; empty before the first.
const std::wstring& lastUnexpectedError();

// Runs `body` for the host callback `callback`; when it throws, returns `onError` instead.
template <typename Result, typename Body>
Result guardCallback(const char* callback, Result onError, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    noteCaughtError(callback);
    return onError;
  }
}

// Runs `body` for the host callback `callback`, stopping whatever it throws there.
template <typename Body>
void guardCallback(const char* callback, Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    noteCaughtError(callback);
  }
}
