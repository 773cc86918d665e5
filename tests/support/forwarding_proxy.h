// A TCP proxy for the tests and the benchmarks: one thread that accepts on a
// free loopback port, connects each accepted client to the real server and
// forwards every chunk read from either side after a fixed delay (none by
// default), as a database on another machine would answer. What a client
// sends may first pass a filter of its connection, which may keep bytes back,
// drop them or end the connection; the filter also sees what the server
// answers. The end of either side (EOF or an error)
// reaches the other after the same delay and closes both.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

// What one connection's client sends, on its way to the server.
class ClientFilter {
 public:
  virtual ~ClientFilter() = default;
  // Takes the bytes the client sent next and gives those to forward now; sets
  // `end` to close the connection once they are forwarded.
  virtual std::string pass(std::string_view bytes, bool& end) = 0;
  // Sees the bytes the server sent next, as they are forwarded to the client.
  virtual void answered(std::string_view) {}
};

class ForwardingProxy {
 public:
  // Makes the filter of each accepted connection, on the proxy's thread.
  using FilterFactory = std::function<std::unique_ptr<ClientFilter>()>;

  // Listens on 127.0.0.1 (a port of the system's choosing) and forwards to
  // `host`:`port` (a numeric IPv4 address), each client's bytes through a
  // filter of `filter` when given. Throws std::runtime_error when it cannot
  // listen.
  ForwardingProxy(const std::string& host, uint16_t port, std::chrono::microseconds delay = {},
                  FilterFactory filter = {});
  // Stops the thread and closes every connection.
  ~ForwardingProxy();
  ForwardingProxy(const ForwardingProxy&) = delete;
  ForwardingProxy& operator=(const ForwardingProxy&) = delete;

  // The loopback port clients connect to.
  uint16_t port() const { return port_; }

 private:
  void run();

  std::string host_;
  uint16_t targetPort_;
  std::chrono::microseconds delay_;
  FilterFactory filter_;
  int listener_ = -1;
  int stopRead_ = -1;  // the loop's end of the stop pipe
  int stopWrite_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
