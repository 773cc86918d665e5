// The game's INI reader: the whole file is parsed on open (text dialect or
// binary form) and then walked as a stream of sections and key lines.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/bini.h"
#include "formats/ini_document.h"
#include "os/files.h"
#include "platform/game.h"

struct INI_Reader::Impl {
  sim::ini::Document document;
  bool isOpen = false;
  // The position of the stream: section `section` is current once read_header
  // returned true for it; entry `entry` once read_value did.
  std::size_t section = 0;
  std::size_t entry = 0;
  // These flags tell "before the first" from "on the first": index 0 with the flag off means that
  // nothing has been read yet.
  bool inSection = false;
  bool onEntry = false;

  // Gives nullptr before the first read_header and after the last section. The checks of the other
  // calls build on this, so they need none of their own for a closed reader.
  const sim::ini::Section* currentSection() const {
    return inSection && section < document.size() ? &document[section] : nullptr;
  }
  const sim::ini::Entry* currentEntry() const {
    const sim::ini::Section* s = currentSection();
    return s != nullptr && onEntry && entry < s->entries.size() ? &s->entries[entry] : nullptr;
  }
  // An index past the entry's values gives nullptr, which the get_value calls turn into "", 0 or
  // false.
  const sim::ini::Value* value(unsigned int index) const {
    const sim::ini::Entry* e = currentEntry();
    return e != nullptr && index < e->values.size() ? &e->values[index] : nullptr;
  }
};

namespace {

// A leading decimal number: blanks, an optional sign, digits; "16MB" gives 16,
// text gives 0, and the digits wrap as a 32-bit number does.
int leadingInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  // Unsigned arithmetic makes the wrapping well defined: "4294967295" ends as -1. The loop stops
  // at the first character that is not a digit.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + (text[i] - '0');
  // Negated while still unsigned, so that "-2147483648" also works, whose digits alone do not fit
  // a signed int.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace

INI_Reader::INI_Reader() : impl_(new Impl) {}
INI_Reader::~INI_Reader() {
  delete impl_;
}

// Closes first, so after a failed open the reader is empty and not left on the previous file.
// Failure gives false, or a std::runtime_error if throwException is set.
bool INI_Reader::open(const char* path, bool throwException) {
  close();
  std::string resolved = sim::resolveWindowsPath(path == nullptr ? "" : path);
  std::ifstream file;
  // A path the system cannot look at (a name too long for it) is a file that
  // cannot be opened, as on Windows; the test must not throw.
  std::error_code unreadable;
  // Directories are ruled out beforehand because on some systems a stream opens on them without an
  // error.
  if (path != nullptr && !std::filesystem::is_directory(resolved, unreadable))
    file.open(resolved, std::ios::binary);
  if (!file.is_open() || !file) {
    if (throwException)
      throw std::runtime_error(std::string("INI_Reader: cannot open ") + (path ? path : ""));
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The content decides between the two forms, not the file's name.
  if (sim::bini::isBinary(bytes)) {
    if (!sim::bini::decode(bytes, impl_->document)) {
      // A failed decode may have filled part of the document; it is dropped so that none of it can
      // be read.
      impl_->document.clear();
      if (throwException) throw std::runtime_error(std::string("INI_Reader: malformed binary file ") + path);
      return false;
    }
  } else {
    impl_->document = sim::ini::parseText(bytes);
  }
  impl_->isOpen = true;
  return true;
}

// Resets the position along with the document; otherwise the next file would be entered at the old
// section and entry.
void INI_Reader::close() {
  impl_->document.clear();
  impl_->isOpen = false;
  impl_->section = 0;
  impl_->entry = 0;
  impl_->inSection = false;
  impl_->onEntry = false;
}

bool INI_Reader::read_header() {
  if (!impl_->isOpen) return false;
  // Moves on only from a section already entered, so the first call lands on section 0. With two
  // sections the calls give 0, 1 and then false, and keep giving false because the index stays at
  // 2.
  if (impl_->inSection) ++impl_->section;
  impl_->inSection = impl_->section < impl_->document.size();
  // Entries of the previous section that were not read are skipped.
  impl_->entry = 0;
  impl_->onEntry = false;
  return impl_->inSection;
}

bool INI_Reader::is_header(const char* name) const {
  const sim::ini::Section* s = impl_->currentSection();
  return s != nullptr && name != nullptr && sim::ini::namesEqual(s->name, name);
}

bool INI_Reader::read_value() {
  const sim::ini::Section* s = impl_->currentSection();
  if (s == nullptr) return false;
  // Steps like read_header, but within the section: the first call stays on entry 0, and after the
  // last entry the result remains false until another header is read.
  if (impl_->onEntry) ++impl_->entry;
  impl_->onEntry = impl_->entry < s->entries.size();
  return impl_->onEntry;
}

bool INI_Reader::is_value(const char* name) const {
  const sim::ini::Entry* e = impl_->currentEntry();
  return e != nullptr && name != nullptr && sim::ini::namesEqual(e->name, name);
}

// Without a current section the result is "" and never null. The pointer leads into the document,
// so it ends with close(), the next open() or the reader; the same holds for the other string
// getters.
const char* INI_Reader::get_header_ptr() const {
  const sim::ini::Section* s = impl_->currentSection();
  return s != nullptr ? s->name.c_str() : "";
}

const char* INI_Reader::get_name_ptr() const {
  const sim::ini::Entry* e = impl_->currentEntry();
  return e != nullptr ? e->name.c_str() : "";
}

// Gives the raw value of the entry, while get_value_string picks one of its parsed values.
const char* INI_Reader::get_value_ptr() const {
  const sim::ini::Entry* e = impl_->currentEntry();
  return e != nullptr ? e->rawValue.c_str() : "";
}

unsigned int INI_Reader::get_num_parameters() const {
  const sim::ini::Entry* e = impl_->currentEntry();
  return e != nullptr ? static_cast<unsigned int>(e->values.size()) : 0;
}

const char* INI_Reader::get_value_string(unsigned int index) const {
  const sim::ini::Value* v = impl_->value(index);
  return v != nullptr ? v->text.c_str() : "";
}

int INI_Reader::get_value_int(unsigned int index) const {
  const sim::ini::Value* v = impl_->value(index);
  if (v == nullptr) return 0;
  switch (v->kind) {
    case sim::ini::Value::Kind::Int:
      return v->number;
    case sim::ini::Value::Kind::Float:
      // Truncated toward zero; values outside the 32-bit range give 0.
      return std::isfinite(v->real) && std::fabs(v->real) < 2147483648.0f ? static_cast<int>(v->real) : 0;
    case sim::ini::Value::Kind::Text:
      break;
  }
  // Only text values get here, so "16MB" in a text value reads as 16.
  return leadingInt(v->text);
}

float INI_Reader::get_value_float(unsigned int index) const {
  const sim::ini::Value* v = impl_->value(index);
  if (v == nullptr) return 0;
  switch (v->kind) {
    case sim::ini::Value::Kind::Int:
      // A float holds whole numbers exactly only up to 16777216; 16777217 comes back as 16777216.
      return static_cast<float>(v->number);
    case sim::ini::Value::Kind::Float:
      return v->real;
    case sim::ini::Value::Kind::Text:
      break;
  }
  // atof reads a leading number and ignores the rest: "1.5x" gives 1.5, and text without a number
  // gives 0.
  return static_cast<float>(std::atof(v->text.c_str()));
}

bool INI_Reader::get_value_bool(unsigned int index) const {
  const sim::ini::Value* v = impl_->value(index);
  if (v == nullptr) return false;
  switch (v->kind) {
    case sim::ini::Value::Kind::Int:
      // Only 1 counts as true, so a value of 2 or -1 reads as false.
      return v->number == 1;
    case sim::ini::Value::Kind::Float:
      return v->real == 1.0f;
    case sim::ini::Value::Kind::Text:
      break;
  }
  // Text must be exactly "1" or match "true" by the rule for INI names; other words such as "yes"
  // are false.
  return v->text == "1" || sim::ini::namesEqual(v->text, "true");
}
