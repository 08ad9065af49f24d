#include "orvanta/app/online/http_client_win32.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include "karvex/web_host.h"
#include "orvanta/app/online/http_response.h"

namespace {

class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockSession() {
    if (ok_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

class Socket {
 public:
  Socket() = default;
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET s_ = INVALID_SOCKET;
};

unsigned remainingMs(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0u : static_cast<unsigned>(deadline - now);
}

// Connects within the time left; on failure *why says what happened.
bool connectWithTimeout(SOCKET s, const sockaddr* address, int length, ULONGLONG deadline,
                        std::string* why) {
  *why = "the connection could not be made";
  u_long nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return false;
  if (connect(s, address, length) != 0) {
    if (WSAGetLastError() == WSAECONNREFUSED) {
      *why = "the connection was refused";
      return false;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    const unsigned ms = remainingMs(deadline);
    timeval wait{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    const int ready = select(0, nullptr, &writable, &failed, &wait);
    if (ready == 0) {
      *why = "the server did not accept the connection in time";
      return false;
    }
    int error = 0;
    int size = sizeof error;
    if (ready < 0 ||
        getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
      return false;
    }
    if (error == WSAECONNREFUSED) {
      *why = "the connection was refused";
      return false;
    }
    if (error != 0 || FD_ISSET(s, &failed) || !FD_ISSET(s, &writable)) return false;
  }
  u_long blocking = 0;
  return ioctlsocket(s, FIONBIO, &blocking) == 0;
}

void setTimeouts(SOCKET s, ULONGLONG deadline) {
  DWORD ms = remainingMs(deadline);
  if (ms == 0) ms = 1;
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
}

}  // namespace

HttpExchange HttpExchangeWithServer(const std::string& host, const std::string& request,
                                    unsigned totalTimeoutMs) {
  HttpExchange result;
  const ULONGLONG deadline = GetTickCount64() + totalTimeoutMs;
  WinsockSession session;
  if (!session.ok()) {
    result.failure = "the network could not be used";
    return result;
  }

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string name = Karvexnm::webHostName(host);
  const std::string port = std::to_string(Karvexnm::webHostPort(host));
  if (getaddrinfo(name.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    result.failure = "the server name could not be resolved";
    return result;
  }
  Socket socket;
  socket.s_ = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  std::string why = "the connection could not be made";
  const bool connected = socket.s_ != INVALID_SOCKET &&
                         connectWithTimeout(socket.s_, found->ai_addr,
                                            static_cast<int>(found->ai_addrlen), deadline, &why);
  freeaddrinfo(found);
  if (!connected) {
    result.failure = why;
    return result;
  }
  result.connected = true;

  std::size_t sent = 0;
  while (sent < request.size()) {
    setTimeouts(socket.s_, deadline);
    const int n =
        send(socket.s_, request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0 || remainingMs(deadline) == 0) {
      result.failure = "the request could not be sent";
      return result;
    }
    sent += static_cast<std::size_t>(n);
  }
  result.sent = true;

  HttpResponseReader answer(kAnswerLimit);
  char buffer[4096];
  bool timedOut = false;
  while (!answer.over()) {
    if (remainingMs(deadline) == 0) {
      timedOut = true;
      break;
    }
    setTimeouts(socket.s_, deadline);
    const int n = recv(socket.s_, buffer, static_cast<int>(sizeof buffer), 0);
    if (n == 0) {
      answer.closed();
    } else if (n < 0) {
      timedOut = WSAGetLastError() == WSAETIMEDOUT || remainingMs(deadline) == 0;
      if (!timedOut) answer.closed();  // reset by the peer
      break;
    } else {
      answer.add(buffer, static_cast<std::size_t>(n));
    }
  }
  result.status = answer.status();
  result.answered = answer.succeeded();
  if (result.answered) {
    result.received = answer.body();
  } else if (timedOut) {
    result.failure = "the server sent no complete answer in time";
  } else {
    result.failure = answer.failure();
  }
  return result;
}
