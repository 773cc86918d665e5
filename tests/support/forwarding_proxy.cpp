#include "support/forwarding_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <list>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// A socket or pipe end, closed with its owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  // Gives the descriptor up to the caller, who closes it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void setNoDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A chunk read from one side, due for the other side at `due`; an empty chunk
// marked `end` carries the end of the side it was read from.
struct Chunk {
  Clock::time_point due;
  std::string bytes;
  bool end = false;
};

// One direction of a connection: what was read from `from` and waits to be
// written to `to`.
struct Direction {
  Direction(int readFrom, int writeTo) : from(readFrom), to(writeTo) {}
  int from;
  int to;
  std::deque<Chunk> queue;
  std::size_t written = 0;  // bytes of the front chunk already written
  bool ended = false;       // `from` reached its end; nothing more is read
  bool blocked = false;     // `to` took no more; waits until it is writable
};

// An accepted client and its connection to the server.
struct Link {
  Link(Fd c, Fd s, std::unique_ptr<ClientFilter> f)
      : client(std::move(c)), server(std::move(s)), filter(std::move(f)) {}
  Fd client;
  Fd server;
  std::unique_ptr<ClientFilter> filter;  // of what the client sends; may be null
  Direction up{client.get(), server.get()};
  Direction down{server.get(), client.get()};
  bool closed = false;
};

// Writes what is due; false when the link is to close (an end came due, or
// a write failed).
bool deliver(Direction& direction, Clock::time_point now) {
  while (!direction.queue.empty() && direction.queue.front().due <= now && !direction.blocked) {
    Chunk& chunk = direction.queue.front();
    if (chunk.end) return false;
    const ssize_t n = ::send(direction.to, chunk.bytes.data() + direction.written,
                             chunk.bytes.size() - direction.written, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        direction.blocked = true;
        return true;
      }
      if (errno == EINTR) continue;
      return false;
    }
    direction.written += static_cast<std::size_t>(n);
    if (direction.written == chunk.bytes.size()) {
      direction.queue.pop_front();
      direction.written = 0;
    }
  }
  return true;
}

// Reads what `from` has and queues it, or its end, for `delay` later; what
// `filter` (when given) lets through, and the end it asks for. What is read
// is shown to `watcher` (when given).
void receive(Direction& direction, std::chrono::microseconds delay, ClientFilter* filter = nullptr,
             ClientFilter* watcher = nullptr) {
  char buffer[65536];
  const ssize_t n = ::recv(direction.from, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  const Clock::time_point due = Clock::now() + delay;
  bool end = n <= 0;
  if (n > 0) {
    const std::string_view read(buffer, static_cast<std::size_t>(n));
    if (watcher) watcher->answered(read);
    std::string bytes = filter ? filter->pass(read, end) : std::string(read);
    if (!bytes.empty()) direction.queue.push_back({due, std::move(bytes), false});
  }
  if (end) {
    direction.ended = true;
    direction.queue.push_back({due, {}, true});
  }
}

// The earliest due time of a direction that waits only for the clock.
std::optional<Clock::time_point> nextDue(const Direction& direction) {
  if (direction.queue.empty() || direction.blocked) return std::nullopt;
  return direction.queue.front().due;
}

// The poll events a socket needs: readable while its side goes on, writable
// while a write to it waits for room.
short eventsFor(int fd, const Direction& readFrom, const Direction& writeTo) {
  short events = 0;
  if (readFrom.from == fd && !readFrom.ended) events |= POLLIN;
  if (writeTo.to == fd && writeTo.blocked) events |= POLLOUT;
  return events;
}

}  // namespace

ForwardingProxy::ForwardingProxy(const std::string& host, uint16_t port, std::chrono::microseconds delay,
                                 FilterFactory filter)
    : host_(host), targetPort_(port), delay_(delay), filter_(std::move(filter)) {
  Fd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (listener.get() < 0 ||
      ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.get(), 64) != 0 ||
      ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error(std::string("forwarding proxy: cannot listen: ") + std::strerror(errno));
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("forwarding proxy: no pipe: ") + std::strerror(errno));
  setNonBlocking(listener.get());
  port_ = ntohs(address.sin_port);
  listener_ = listener.release();  // closed in the destructor
  stopRead_ = pipeEnds[0];
  stopWrite_ = pipeEnds[1];
  thread_ = std::thread([this] { run(); });
}

ForwardingProxy::~ForwardingProxy() {
  const char stop = 1;
  (void)!::write(stopWrite_, &stop, 1);
  thread_.join();
  ::close(stopRead_);
  ::close(stopWrite_);
  ::close(listener_);
}

void ForwardingProxy::run() {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(targetPort_);
  ::inet_pton(AF_INET, host_.c_str(), &target.sin_addr);
  std::list<Link> links;
  std::vector<pollfd> polled;
  std::vector<Link*> owners;  // the link of each polled socket after the first two
  for (;;) {
    const Clock::time_point now = Clock::now();
    for (Link& link : links)
      if (!deliver(link.up, now) || !deliver(link.down, now)) link.closed = true;
    links.remove_if([](const Link& link) { return link.closed; });

    polled.assign({{stopRead_, POLLIN, 0}, {listener_, POLLIN, 0}});
    owners.clear();
    std::optional<Clock::time_point> wake;
    for (Link& link : links) {
      for (const Direction* direction : {&link.up, &link.down})
        if (const auto due = nextDue(*direction); due && (!wake || *due < *wake)) wake = due;
      // A socket with nothing to wait for is left out, so that a hung-up side
      // whose end is still on its way does not wake the loop again and again.
      const short clientEvents = eventsFor(link.client.get(), link.up, link.down);
      const short serverEvents = eventsFor(link.server.get(), link.down, link.up);
      polled.push_back({clientEvents ? link.client.get() : -1, clientEvents, 0});
      polled.push_back({serverEvents ? link.server.get() : -1, serverEvents, 0});
      owners.push_back(&link);
    }
    timespec timeout{};
    timespec* wait = nullptr;  // nothing due: wait for the sockets alone
    if (wake) {
      const auto left = std::max<Clock::duration>(*wake - Clock::now(), Clock::duration::zero());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
      timeout.tv_nsec = static_cast<long>(ns % 1000000000);
      wait = &timeout;
    }
    if (::ppoll(polled.data(), polled.size(), wait, nullptr) < 0 && errno != EINTR) return;
    if (polled[0].revents) return;

    for (std::size_t i = 0; i < owners.size(); ++i) {
      Link& link = *owners[i];
      const pollfd& client = polled[2 + 2 * i];
      const pollfd& server = polled[3 + 2 * i];
      if (client.revents & POLLOUT) link.down.blocked = false;
      if (server.revents & POLLOUT) link.up.blocked = false;
      if (client.revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!link.up.ended) receive(link.up, delay_, link.filter.get());
        if (client.revents & (POLLHUP | POLLERR)) link.down.blocked = false;  // the next write fails
      }
      if (server.revents & (POLLIN | POLLHUP | POLLERR)) {
        if (!link.down.ended) receive(link.down, delay_, nullptr, link.filter.get());
        if (server.revents & (POLLHUP | POLLERR)) link.up.blocked = false;
      }
    }
    if (polled[1].revents & POLLIN) {
      for (;;) {
        Fd client(::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (client.get() < 0) break;
        Fd server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (server.get() < 0 ||
            ::connect(server.get(), reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
          continue;  // the client sees its connection closed
        setNonBlocking(server.get());
        setNoDelay(client.get());
        setNoDelay(server.get());
        links.emplace_back(std::move(client), std::move(server), filter_ ? filter_() : nullptr);
      }
    }
  }
}

}  // namespace testing_support
