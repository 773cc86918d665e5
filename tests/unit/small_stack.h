// Test helper: runs a piece of a test on a thread with a stack of a chosen
// size, such as the 1 MiB that the game server's main thread has, so that
// work whose stack grows with its input overflows there as it would on the
// real server.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace testing_support {

// Runs `body` on a new thread with a stack of `bytes` and waits for it to end.
inline void runOnStack(std::size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  const bool sized = pthread_attr_setstacksize(&attributes, bytes) == 0;
  pthread_t thread;
  const auto start = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const bool started =
      sized && pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&body)) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) throw std::runtime_error("no thread with the asked stack size");
  pthread_join(thread, nullptr);
}

}  // namespace testing_support
