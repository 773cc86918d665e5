// Asking the operator for a password on the terminal, without showing what
// is typed.
#pragma once

#include <optional>
#include <string>

// Writes `prompt` to the terminal (the controlling terminal on POSIX, the
// console on Windows, whatever the standard streams are), reads one line
// from it with the echo off, and gives it without its line end (UTF-8). The
// terminal's settings are restored afterwards, also when an interrupt ends
// the program meanwhile. Nullopt when there is no terminal to ask on.
std::optional<std::string> askPassword(const std::string& prompt);
