// The connector's text type: a std::string that converts both ways.
#pragma once

#include <string>

namespace sql {

class SQLString {
 public:
  SQLString() = default;
  SQLString(const std::string& text) : text_(text) {}
  SQLString(const char* text) : text_(text) {}

  operator const std::string&() const { return text_; }
  const std::string& asStdString() const { return text_; }
  const char* c_str() const { return text_.c_str(); }

  friend bool operator<(const SQLString& a, const SQLString& b) { return a.text_ < b.text_; }
  friend bool operator==(const SQLString& a, const SQLString& b) { return a.text_ == b.text_; }

 private:
  std::string text_;
};

}  // namespace sql
