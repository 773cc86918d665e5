/*
 * Keeps prepared statements in a list ordered by last use, with a map from text to list position.
 * A returned reference holds until its entry is evicted or the cache is cleared.
 */
#include "db/statement_cache.h"

sql::PreparedStatement& StatementCache::prepared(sql::Connection& connection, const std::string& text) {
  if (auto found = byText_.find(text); found != byText_.end()) {
    statements_.splice(statements_.begin(), statements_, found->second);
    return *found->second->statement;
  }
  // Prepared before anything is evicted, so a throw here leaves the cache as it was.
  std::unique_ptr<sql::PreparedStatement> statement(connection.prepareStatement(text));
  if (statements_.size() >= limit_ && !statements_.empty()) {
    // The map entry goes first, as its key is read from the list entry.
    byText_.erase(statements_.back().text);
    statements_.pop_back();
  }
  statements_.push_front({text, std::move(statement)});
  byText_[text] = statements_.begin();
  return *statements_.front().statement;
}

void StatementCache::clear() {
  byText_.clear();
  statements_.clear();
}
