#include "terminal_password.h"

#ifdef _WIN32

#include <windows.h>

namespace {

// The console's input handle and its mode while the echo is off, for the
// handler of Ctrl-C and Ctrl-Break.
HANDLE gConsoleIn = INVALID_HANDLE_VALUE;
DWORD gSavedMode = 0;

BOOL WINAPI restoreOnBreak(DWORD) {
  SetConsoleMode(gConsoleIn, gSavedMode);
  return FALSE;  // the default handler ends the program
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                      nullptr);
  return result;
}

// A handle that is closed when it goes.
struct Handle {
  HANDLE value;
  explicit Handle(const wchar_t* name)
      : value(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr)) {}
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

void writeConsole(HANDLE out, const std::wstring& text) {
  DWORD written = 0;
  WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

std::optional<std::string> askPassword(const std::string& prompt) {
  const Handle in(L"CONIN$"), out(L"CONOUT$");
  DWORD mode = 0;
  if (in.value == INVALID_HANDLE_VALUE || out.value == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(in.value, &mode))
    return std::nullopt;
  gConsoleIn = in.value;
  gSavedMode = mode;
  SetConsoleCtrlHandler(restoreOnBreak, TRUE);
  SetConsoleMode(in.value, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT});
  writeConsole(out.value, wide(prompt));
  std::wstring line;
  bool ended = false;
  while (!ended) {
    wchar_t buffer[128];
    DWORD read = 0;
    if (!ReadConsoleW(in.value, buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr) || read == 0)
      break;
    for (DWORD i = 0; i < read && !ended; ++i) {
      if (buffer[i] == L'\r' || buffer[i] == L'\n') {
        ended = true;
      } else {
        line += buffer[i];
      }
    }
  }
  SetConsoleMode(in.value, mode);
  SetConsoleCtrlHandler(restoreOnBreak, FALSE);
  writeConsole(out.value, L"\r\n");
  return utf8(line);
}

#else

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal and its settings while the echo is off, for the handler of
// the signals that end the program.
int gTerminal = -1;
termios gSaved{};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreAndEnd(int signal) {
  ::tcsetattr(gTerminal, TCSANOW, &gSaved);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The controlling terminal, closed when it goes.
struct Terminal {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  Terminal() = default;
  ~Terminal() {
    if (fd >= 0) ::close(fd);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
};

// The terminal with the echo off while it lives (the line end still shows),
// and the handlers that restore it when a signal ends the program.
class EchoOff {
 public:
  EchoOff(int terminal, const termios& saved) : terminal_(terminal), saved_(saved) {
    gTerminal = terminal;
    gSaved = saved;
    struct sigaction action {};
    action.sa_handler = restoreAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &action, &previous_[i]);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL | ICANON;
    // What was typed before the prompt is dropped, as it was shown.
    ::tcsetattr(terminal, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    ::tcsetattr(terminal_, TCSANOW, &saved_);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int terminal_;
  termios saved_;
  struct sigaction previous_[std::size(kEndingSignals)]{};
};

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

std::optional<std::string> askPassword(const std::string& prompt) {
  const Terminal terminal;
  termios saved{};
  if (terminal.fd < 0 || ::tcgetattr(terminal.fd, &saved) != 0) return std::nullopt;
  std::string line;
  {
    const EchoOff quiet(terminal.fd, saved);
    writeAll(terminal.fd, prompt);
    char c = 0;
    while (::read(terminal.fd, &c, 1) == 1 && c != '\n') line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

#endif
