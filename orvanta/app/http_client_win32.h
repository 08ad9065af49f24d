// One HTTP/1.1 exchange with the maker's web server on the calling thread,
// bounded in time: a connect with a timeout, the whole request sent, the
// answer read until it is complete ("]" after "["), the peer closes, 4096
// bytes arrived or the time is up.
#pragma once

#include <string>

struct HttpExchange {
  bool connected = false;  // resolved, connected
  bool sent = false;       // the whole request went out
  std::string received;    // what arrived before the end (at most 4096 bytes)
};

// host: the server setting ("name" or "name:port", port 80 when none).
// totalTimeoutMs bounds connect, send and receive together.
HttpExchange HttpExchangeWithServer(const std::string& host, const std::string& request,
                                    unsigned totalTimeoutMs);

// The time one request may take in all.
constexpr unsigned kServerTimeoutMs = 10000;
// Most bytes read of one answer.
constexpr unsigned kAnswerLimit = 4096;
