// Keeps a fuzz target off the network: a fuzzed settings file names any host
// and port, and the plugin connects to what it names. Linked into the target,
// these definitions take the place of the C library's: host names are not
// looked up (numeric addresses only) and every TCP connection is refused at
// once, so each attempt fails as an unreachable server does, without delay.
#include <dlfcn.h>
#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>

extern "C" {

int connect(int fd, const struct sockaddr* address, socklen_t length) {
  if (address && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
    errno = ECONNREFUSED;
    return -1;
  }
  using Connect = int (*)(int, const struct sockaddr*, socklen_t);
  static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
  if (!real) {
    errno = ECONNREFUSED;
    return -1;
  }
  return real(fd, address, length);
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                struct addrinfo** result) {
  using GetAddrInfo = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const auto real = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (!real) return EAI_FAIL;
  struct addrinfo numeric {};
  if (hints) numeric = *hints;
  numeric.ai_flags |= AI_NUMERICHOST | AI_NUMERICSERV;
  return real(node, service, &numeric, result);
}

}  // extern "C"
