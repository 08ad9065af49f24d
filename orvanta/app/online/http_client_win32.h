// One HTTP/1.1 exchange with the maker's web server on the calling thread,
// bounded in time: a connect with a timeout, the whole request sent, the
// answer read as HTTP (HttpResponseReader: status line, headers, the body
// as they frame it) until it is complete, the peer closes or the time is up.
#pragma once

#include <string>

struct HttpExchange {
  bool connected = false;  // resolved, connected
  bool sent = false;       // the whole request went out
  bool answered = false;   // a complete answer with a 2xx status arrived
  int status = 0;          // its status code (0 when none was read)
  std::string received;    // the answer's body when answered, else empty
  std::string failure;     // why there is no answer ("the connection was refused", ...)
};

// host: the server setting ("name" or "name:port", port 80 when none).
// totalTimeoutMs bounds connect, send and receive together.
HttpExchange HttpExchangeWithServer(const std::string& host, const std::string& request,
                                    unsigned totalTimeoutMs);

// The time one request may take in all.
constexpr unsigned kServerTimeoutMs = 10000;
// Most body bytes kept of one answer.
constexpr unsigned kAnswerLimit = 4096;
