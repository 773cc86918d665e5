// A database host that never answers, on a free loopback port: it takes
// every connection and never sends a byte, or it never completes the TCP
// handshake of a connection (as a host behind a firewall that drops it). So
// that a client without a time limit of its own does not wait forever, it
// hangs up after a while.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class SilentListener {
 public:
  enum class Silence {
    afterAccepting,   // accepts each connection and never writes
    beforeAccepting,  // its queue of connections to accept is full: a new one is never made
  };

  // Listens at once. After `hangUpAfter` it closes every connection, and from
  // then on accepts and closes each new one at once. Throws
  // std::runtime_error when it cannot listen.
  SilentListener(Silence silence, std::chrono::seconds hangUpAfter);
  // Closes every connection and the listener.
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  // The loopback port it listens on, as text.
  const std::string& port() const { return port_; }
  // True once it hung up: a client waited that long.
  bool hungUp() const { return hungUp_; }

 private:
  // Fills the queue of connections to accept with connections of its own.
  void fillQueue();
  void serveUntilStopped(Silence silence, std::chrono::seconds hangUpAfter);

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};  // written to stop the thread
  std::string port_;
  std::vector<int> fillers_;   // the connections that fill the queue
  std::vector<int> accepted_;  // used by the thread only
  std::atomic<bool> hungUp_ = false;
  std::thread thread_;
};
