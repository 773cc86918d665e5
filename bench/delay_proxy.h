// A delaying TCP proxy for the benchmarks: one thread that accepts on a free
// loopback port, connects each accepted client to the real server and
// forwards every chunk read from either side after a fixed delay, as a
// database on another machine would answer. The end of either side (EOF or an
// error) reaches the other after the same delay and closes both.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace bench {

class DelayProxy {
 public:
  // Listens on 127.0.0.1 (a port of the system's choosing) and forwards to
  // `host`:`port` (a numeric IPv4 address). Throws std::runtime_error when it
  // cannot listen.
  DelayProxy(const std::string& host, uint16_t port, std::chrono::microseconds delay);
  // Stops the thread and closes every connection.
  ~DelayProxy();
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;

  // The loopback port clients connect to.
  uint16_t port() const { return port_; }

 private:
  void run();

  std::string host_;
  uint16_t targetPort_;
  std::chrono::microseconds delay_;
  int listener_ = -1;
  int stopRead_ = -1;  // the loop's end of the stop pipe
  int stopWrite_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace bench
