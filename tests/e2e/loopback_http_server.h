// A small HTTP server on 127.0.0.1 (an ephemeral port) inside the test
// program, standing in for the maker's web server: it records every request
// and answers each connection as told (in pieces with pauses, or never).
//
//   LoopbackHttpServer server;
//   server.start();
//   server.setReply({{"HTTP/1.1 200 OK\r\n\r\n[1.9.4]"}});
//   ... ORVANTA_WEB_HOST=127.0.0.1:<server.port()> ...
//   server.waitForRequests(1, 10000)[0]  ->  "GET /orvanta/... HTTP/1.1\r\n..."
#pragma once

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// With the defaults the connection is closed without a byte sent. The pieces go out as they are,
// so status line and headers belong in them. neverAnswer wins over pieces.
struct ServerReply {
  std::vector<std::string> pieces;  // sent one after the other
  unsigned pauseMs = 0;             // between two pieces
  bool neverAnswer = false;         // keep the connection open, send nothing
  bool holdAfter = false;           // keep the connection open after the pieces
};

// One background thread accepts and serves connections one after the other, so a slow reply delays
// the next client. The mutex guards reply_ and requests_, which the test's thread shares; held_
// needs no lock because stop() touches it only after joining the thread.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() = default;
  ~LoopbackHttpServer() { stop(); }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool start() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    started_ = true;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener_ == INVALID_SOCKET) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
      return false;
    }
    int size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, so that run() finds the listener ready. After an earlier failure there is no
    // thread, and stop() releases whatever was already set up.
    thread_ = std::thread([this] { run(); });
    return true;
  }

  void stop() {
    stopping_ = true;
    // The join comes before any socket is closed, since the thread may still be using the listener
    // or adding to held_. It can take as long as the reply in progress.
    if (thread_.joinable()) thread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    listener_ = INVALID_SOCKET;
    for (SOCKET s : held_) closesocket(s);
    held_.clear();
    if (started_) WSACleanup();
    started_ = false;
  }

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  void setReply(const ServerReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = reply;
  }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // Polls every 20 ms and returns whatever has arrived by the deadline. That can be fewer than
  // count, so check the size before indexing.
  std::vector<std::string> waitForRequests(std::size_t count, unsigned timeoutMs) const {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (requests().size() < count && GetTickCount64() < end) Sleep(20);
    return requests();
  }

  // A port on 127.0.0.1 where nothing listens (bound, then closed again).
  static int closedPort() {
    // Winsock counts its startups, so this pair works without a started server and leaves a
    // running one undisturbed.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    closesocket(s);
    WSACleanup();
    return ntohs(address.sin_port);
  }

 private:
  void run() {
    while (!stopping_) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(listener_, &readable);
      // Waits at most 100 ms, so the loop looks at stopping_ again even when nobody connects. A
      // bare accept() would block and stop() would hang in its join.
      timeval wait{0, 100000};
      if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) continue;
      serve(client);
    }
  }

  void serve(SOCKET client) {
    // Limits each recv to 5 seconds, so a client that connects and stays silent cannot hold up the
    // thread for good.
    DWORD timeout = 5000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
               sizeof timeout);
    std::string request;
    char buffer[2048];
    // Reads up to the blank line that ends the headers; body bytes are kept only if they came
    // along in the same recv. The size is tested before reading, so a request can reach 65535 +
    // 2048 = 67583 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    ServerReply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the reply goes out, so waitForRequests() can return while pieces are still
      // being sent. A connection that closed early counts too, with partial or empty text.
      requests_.push_back(request);
      // Working on a copy keeps the lock free during the pauses, and a later setReply() affects
      // only connections that have not reached this point.
      reply = reply_;
    }
    if (reply.neverAnswer) {
      held_.push_back(client);  // closed when the server stops
      return;
    }
    for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
      // No pause before the first piece: three pieces with pauseMs 200 take about 400 ms.
      if (i > 0 && reply.pauseMs > 0) Sleep(reply.pauseMs);
      send(client, reply.pieces[i].data(), static_cast<int>(reply.pieces[i].size()), 0);
    }
    if (reply.holdAfter) {
      held_.push_back(client);
      return;
    }
    // Ends the sending side first, so the client sees the end of the reply, and leaves it a moment
    // to read before the socket is closed.
    shutdown(client, SD_SEND);
    Sleep(50);
    closesocket(client);
  }

  bool started_ = false;
  volatile bool stopping_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  ServerReply reply_;
  std::vector<std::string> requests_;
  // Connections deliberately left open; they stay so until stop(), however many requests follow.
  std::vector<SOCKET> held_;
};

}  // namespace testsupport
