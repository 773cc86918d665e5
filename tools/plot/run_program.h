// Running an external program with an argument vector, never through a
// shell: nothing in an argument (a path with a quote or a blank) is read as
// shell syntax.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace plot {

// Runs the program `argv[0]` (looked up on PATH when it names no folder) with
// the arguments `argv`, its standard input read from the file `input`, its
// standard output written to the file `output` and its standard error
// dropped, and waits for it. Its exit code; -1 when it cannot be started
// (no such program) or ends by a signal.
int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& input,
               const std::filesystem::path& output);

// Writes `text` to a new file of the temporary folder and runs the program
// on it as its standard input, as runProgram does: the program's standard
// output when it exits 0 (`ran` true); empty, with `ran` false, otherwise.
// The temporary files are removed.
std::string outputOf(const std::vector<std::string>& argv, const std::string& input, bool& ran);

}  // namespace plot
