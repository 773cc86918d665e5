/*
 * Keeps a client waiting by holding loopback sockets open without ever writing to them. The
 * constructor opens the listener, fills its queue if asked and only then starts the thread, whose
 * loop polls the listener and a pipe. The destructor writes a byte to that pipe and joins the
 * thread before it closes the descriptors, so the two never work on accepted_ at the same time.
 * The thread sets hungUp_ while callers may read it, which is why it is atomic.
 */
#include "silent_listener.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

sockaddr_in loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Linux accepts one connection more than the backlog into the queue; a few
// more leave no doubt that it is full.
constexpr int kFillers = 4;

}  // namespace

SilentListener::SilentListener(Silence silence, std::chrono::seconds hangUpAfter) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  const int backlog = silence == Silence::beforeAccepting ? 0 : 16;
  // Binding to port 0 lets the kernel pick a free port, so getsockname has to come after bind to
  // learn which.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, backlog) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(stopPipe_) != 0) {
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("the silent listener cannot listen");
  }
  port_ = std::to_string(ntohs(address.sin_port));
  if (silence == Silence::beforeAccepting) fillQueue();
  thread_ = std::thread([this, silence, hangUpAfter] { serveUntilStopped(silence, hangUpAfter); });
}

SilentListener::~SilentListener() {
  const char stop = 's';
  (void)!::write(stopPipe_[1], &stop, 1);
  thread_.join();
  for (int fd : accepted_) ::close(fd);
  for (int fd : fillers_) ::close(fd);
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

void SilentListener::fillQueue() {
  const sockaddr_in address = loopback(static_cast<uint16_t>(std::stoi(port_)));
  for (int i = 0; i < kFillers; ++i) {
    // Made non-blocking, because a connect that finds the queue full would otherwise wait here.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) continue;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    fillers_.push_back(fd);
  }
  // The handshakes of the fillers complete on the loopback at once.
  pollfd written[kFillers];
  for (std::size_t i = 0; i < fillers_.size(); ++i) written[i] = {fillers_[i], POLLOUT, 0};
  ::poll(written, fillers_.size(), 200);
}

void SilentListener::serveUntilStopped(Silence silence, std::chrono::seconds hangUpAfter) {
  const auto hangUpAt = std::chrono::steady_clock::now() + hangUpAfter;
  for (;;) {
    // Before hanging up, a full queue is left as it is.
    const bool accepting = hungUp_ || silence == Silence::afterAccepting;
    pollfd watched[] = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    int timeout = -1;
    if (!hungUp_) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(hangUpAt - std::chrono::steady_clock::now());
      // Rounding up keeps the hang-up from coming early; the floor of 0 matters because poll takes
      // a negative timeout as no limit.
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    // With a count of 1 the listener is not polled and its revents stays 0.
    const int ready = ::poll(watched, accepting ? 2 : 1, timeout);
    if (watched[0].revents != 0) return;
    if (ready == 0) {
      for (int fd : accepted_) ::close(fd);
      accepted_.clear();
      // From here on the listener is polled in both modes, so queued fillers are accepted and
      // closed too.
      hungUp_ = true;
      continue;
    }
    if ((watched[1].revents & POLLIN) == 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    if (hungUp_)
      ::close(connection);
    else
      accepted_.push_back(connection);
  }
}
