// The statements one connection has prepared, kept for its next operations:
// a statement run again costs one exchange with the server instead of two
// (prepare, then execute). The write-behind worker keeps one for its
// connection. It holds at most a fixed number; past that, the one used
// longest ago is closed. It must be emptied before its connection is closed.
#pragma once

#include <cppconn/connection.h>
#include <cppconn/prepared_statement.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

class StatementCache {
 public:
  explicit StatementCache(std::size_t limit = kLimit) : limit_(limit) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The statement of `text` on `connection`, prepared there on its first use
  // (throws what the connector throws). Its parameters are those last bound.
  sql::PreparedStatement& prepared(sql::Connection& connection, const std::string& text);
  // Closes every statement (before their connection is closed or given up).
  void clear();
  // The statements kept.
  std::size_t size() const { return statements_.size(); }

  // The most statements kept unless a cache is told fewer.
  static constexpr std::size_t kLimit = 256;

 private:
  struct Entry {
    std::string text;
    std::unique_ptr<sql::PreparedStatement> statement;
  };
  std::size_t limit_;
  std::list<Entry> statements_;  // the most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> byText_;
};
