// SQL scripts (the schema, migrations) cut into the statements a connector
// runs one at a time.
#pragma once

#include <string>
#include <vector>

// Splits SQL text into statements at the semicolons outside quotes ('..',
// "..", `..`, with backslash escapes and doubled quotes) and outside comments
// (-- and # to the line end, /* */). Comments are dropped; empty statements
// are skipped; each statement is trimmed of surrounding blanks.
std::vector<std::string> splitSqlStatements(const std::string& text);
