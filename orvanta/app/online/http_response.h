// One HTTP/1.1 answer read as it arrives, in receives of any size: the
// status line, the header lines, then the body as the headers frame it
// (Content-Length, chunked transfer coding, or up to the server's close).
// Interim 1xx answers before the real one are skipped. Only a complete
// answer with a 2xx status counts as an answer; everything else (another
// status, a truncated or malformed answer, bytes that are not HTTP at all)
// is no answer, and the reader says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HttpResponseReader {
 public:
  // bodyLimit: most body bytes kept; once reached, reading is over and the
  // kept part stands for the body (the answers of the maker's server are a
  // few bytes). headLimit: most bytes of the status line and headers.
  explicit HttpResponseReader(std::size_t bodyLimit = kDefaultBodyLimit,
                              std::size_t headLimit = kDefaultHeadLimit);

  // Appends received bytes; true once reading is over (complete, failed or
  // the body limit reached). Bytes given after that are dropped.
  bool add(const char* bytes, std::size_t length);
  // The peer closed the connection: ends a body read up to the close; any
  // other unfinished answer is truncated.
  void closed();
  bool over() const { return state_ == State::kDone || state_ == State::kFailed; }

  // Whether a whole answer arrived (or its body reached the limit).
  bool complete() const { return state_ == State::kDone; }
  // The status code of the final answer, 0 before its status line.
  int status() const { return status_; }
  // A complete answer with a status from 200 to 299.
  bool succeeded() const { return complete() && status_ >= 200 && status_ <= 299; }
  // The body (chunk coding removed), at most bodyLimit bytes.
  const std::string& body() const { return body_; }
  // Why the answer is no answer; empty for a successful one or while
  // reading goes on.
  std::string failure() const;

  static constexpr std::size_t kDefaultBodyLimit = 4096;
  static constexpr std::size_t kDefaultHeadLimit = 16384;

 private:
  enum class State {
    kStatusLine,
    kHeaders,
    kBody,
    kChunkSize,
    kChunkData,
    kChunkDataEnd,
    kTrailers,
    kDone,
    kFailed
  };
  enum class Framing { kNone, kLength, kChunked, kUntilClose };

  bool takeLine(std::string* line);
  void statusLine(const std::string& line);
  void headerLine(const std::string& line);
  void headersEnded();
  void keepBody(const char* bytes, std::size_t length);
  void fail(const std::string& why);
  void step();

  std::size_t bodyLimit_, headLimit_;
  State state_ = State::kStatusLine;
  Framing framing_ = Framing::kNone;
  std::string pending_;        // received bytes not yet parsed
  std::size_t headBytes_ = 0;  // bytes of status line and headers so far
  int status_ = 0;
  bool lengthSeen_ = false;
  bool chunked_ = false;
  std::uint64_t remaining_ = 0;  // of the body (Content-Length) or the chunk
  std::string body_;
  std::string why_;
};
