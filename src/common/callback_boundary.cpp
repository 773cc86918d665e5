#include "common/callback_boundary.h"

#include <cppconn/exception.h>

#include <exception>
#include <optional>

#include "db/progress_store.h"
#include "db/store_result.h"
#include "platform/host.h"
#include "util/console.h"
#include "util/operator_text.h"

namespace {

std::size_t unexpectedErrors = 0;
std::wstring lastErrorLine;

// The message of the error being handled; nothing for an expected one.
std::optional<std::wstring> unexpectedMessage() {
  try {
    throw;
  } catch (const sql::SQLException&) {
    return std::nullopt;
  } catch (const SkillNotFound&) {
    return std::nullopt;
  } catch (const StoreReadFailed&) {
    return std::nullopt;
  } catch (const std::exception& error) {
    return stows(error.what());
  } catch (...) {
    return L"an error that is no standard exception";
  }
}

}  // namespace

void noteCaughtError(const char* callback) noexcept {
  try {
    const std::optional<std::wstring> message = unexpectedMessage();
    if (!message) return;
    ++unexpectedErrors;
    lastErrorLine = kUnexpectedErrorPrefix + stows(callback) + L": " + escapeControls(*message);
    consoleError(lastErrorLine + L"\n");
  } catch (...) {
    // The report itself failed (no memory, a failing console): the count stands.
  }
}

std::size_t unexpectedErrorCount() {
  return unexpectedErrors;
}

const std::wstring& lastUnexpectedError() {
  return lastErrorLine;
}
