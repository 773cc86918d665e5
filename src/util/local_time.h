// Calendar times as the plugin's files and tables write them.
#pragma once

#include <ctime>
#include <string>

// `when` in the server's local time, written with the strftime `format`
// (at most 31 characters of result); the epoch's fields when the time cannot
// be converted.
std::string localTimeText(std::time_t when, const char* format);
