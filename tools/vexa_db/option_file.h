// The password of a MariaDB option file (the file that the MariaDB and MySQL
// clients read with --defaults-extra-file), read as those clients read it.
#pragma once

#include <optional>
#include <string>

// The value of the last `password` line of the [client] group of the option
// file `text`; nullopt when the group has none (or a bare "password" line,
// which asks for it). As the clients read it: group
// names without regard to case, "#" and ";" lines are comments, "#" outside
// quotes ends a line, blanks around the name and the value are dropped, a
// value in matching single or double quotes loses them, and \n \t \r \b \s
// \" \' \\ stand for their characters (another backslash stays). "!include"
// lines are not followed.
std::optional<std::string> passwordFromOptionFile(const std::string& text);
