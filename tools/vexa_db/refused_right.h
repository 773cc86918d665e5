// Rights the database refuses: which right a refused statement lacked, read
// from the server's error, and the error vexa-db stops with then.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// The right that `statement` lacked when the server answered it with the
// error `errorCode` and `message`, in capitals: the command that the message
// names ("CREATE" of "CREATE command denied to user ...", "EXECUTE" of
// "execute command denied ... for routine", "PROCESS" of "you need (at least
// one of) the PROCESS privilege(s)"), or, when the server refused the whole
// database (1044), the statement's own command ("LOCK TABLES"); nullopt when
// the error is no refused right.
std::optional<std::string> refusedRight(int errorCode, const std::string& message,
                                        const std::string& statement);

// A statement that the server refused for want of a right: the right, and
// what needed it ("0007_x.sql, statement 1", "the version table ...").
class RightRefused : public std::runtime_error {
 public:
  RightRefused(std::string right, std::string neededBy)
      : std::runtime_error(right + " refused (needed by " + neededBy + ")"),
        right_(std::move(right)),
        neededBy_(std::move(neededBy)) {}
  const std::string& right() const { return right_; }
  const std::string& neededBy() const { return neededBy_; }

 private:
  std::string right_, neededBy_;
};

// Whether the server's error `errorCode` refused a log-in: a wrong password,
// or no such user for the client's host.
bool isRefusedLogin(int errorCode);
