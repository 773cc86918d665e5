// A proxy between the plugin and the private server (support/forwarding_proxy.h)
// that reads the MySQL packets a client sends and watches for one query: a
// command packet (sequence number 0) of COM_QUERY (0x03) whose text is the
// watched one, ignoring case. While it withholds, that query never reaches
// the server: the proxy drops it and then closes both sides, as a connection
// lost at that moment; or it keeps the connection and never answers, as a
// server that does not answer in time. Or, once or every K-th time, the
// query reaches the server and the connection is lost before its answer
// comes back.
#pragma once

#include <atomic>
#include <string>

#include "program/database.h"
#include "support/forwarding_proxy.h"

class QueryWithholdingProxy {
 public:
  enum class Withhold {
    no,               // the watched query is forwarded
    closing,          // dropped, then both sides are closed
    silently,         // dropped, the connection stays open without an answer
    answerLostOnce,   // forwarded, then both sides are closed before the answer; once, then `no`
    answerLostEvery,  // forwarded; every K-th of them (loseAnswerEvery) as answerLostOnce
  };

  // Forwards to the server of `server` (a loopback or numeric IPv4 host),
  // watching for `watched`; withholds nothing until told to. Throws
  // std::runtime_error when it cannot listen.
  QueryWithholdingProxy(const sim::DbSettings& server, std::string watched);

  // From now on the watched query is treated as `how` says.
  void withhold(Withhold how) { how_ = how; }
  // From now on every `k`-th watched query (k >= 1, counting those forwarded
  // from now on) loses its answer: Withhold::answerLostEvery.
  void loseAnswerEvery(int k) {
    every_ = k;
    sinceLost_ = 0;
    how_ = Withhold::answerLostEvery;
  }
  // The loopback port the plugin connects to, as text.
  std::string port() const { return std::to_string(proxy_.port()); }
  // How often the watched query was forwarded, and withheld, so far.
  int forwarded() const { return forwarded_; }
  int withheld() const { return withheld_; }

 private:
  class Filter;

  const std::string watched_;
  std::atomic<Withhold> how_ = Withhold::no;
  std::atomic<int> forwarded_ = 0;
  std::atomic<int> withheld_ = 0;
  std::atomic<int> every_ = 1;              // K of answerLostEvery
  std::atomic<int> sinceLost_ = 0;          // forwarded since the last answer lost, under answerLostEvery
  testing_support::ForwardingProxy proxy_;  // last: its thread uses the members above
};
