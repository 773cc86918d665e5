// Reading a 32-bit float from outside text in time linear in the text: the
// runtime's own conversion takes time that grows with the square of the
// number of digits on the Windows target, so a number of a million digits in
// one chat message would stall the server for minutes.
#pragma once

// As std::strtof(text, end) in the "C" locale: the same value, the same end
// and the same errno (ERANGE), for any text. A decimal number longer than a
// few hundred characters is handed to the runtime in a short form of the same
// value: its leading significant digits, a last digit that stands for any
// further non-zero digits, and the exponent.
float readFloatPrefix(const char* text, char** end);
