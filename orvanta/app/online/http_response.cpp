#include "orvanta/app/online/http_response.h"

#include <cctype>

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

std::string trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A decimal number of at most 18 digits, the whole text.
bool decimal(const std::string& text, std::uint64_t* out) {
  if (text.empty() || text.size() > 18) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  *out = value;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

HttpResponseReader::HttpResponseReader(std::size_t bodyLimit, std::size_t headLimit)
    : bodyLimit_(bodyLimit), headLimit_(headLimit) {}

void HttpResponseReader::fail(const std::string& why) {
  state_ = State::kFailed;
  why_ = why;
  pending_.clear();
}

// One line (LF-ended, a CR before it dropped) from the pending bytes.
bool HttpResponseReader::takeLine(std::string* line) {
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) return false;
  std::size_t length = end;
  if (length > 0 && pending_[length - 1] == '\r') --length;
  line->assign(pending_, 0, length);
  pending_.erase(0, end + 1);
  return true;
}

void HttpResponseReader::statusLine(const std::string& line) {
  // "HTTP/1.x NNN reason"
  if (line.size() < 12 || !startsWithNoCase(line, "HTTP/1.") || line[8] != ' ' ||
      !std::isdigit(static_cast<unsigned char>(line[9])) ||
      !std::isdigit(static_cast<unsigned char>(line[10])) ||
      !std::isdigit(static_cast<unsigned char>(line[11])) ||
      (line.size() > 12 && line[12] != ' ')) {
    fail("the server's answer is not HTTP");
    return;
  }
  status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
  if (status_ < 100) {
    fail("the server's answer is not HTTP");
    return;
  }
  lengthSeen_ = false;
  chunked_ = false;
  remaining_ = 0;
  framing_ = Framing::kNone;
  state_ = State::kHeaders;
}

void HttpResponseReader::headerLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) {
    fail("the server's answer has a malformed header line");
    return;
  }
  const std::string name = lowered(trimmed(line.substr(0, colon)));
  const std::string value = trimmed(line.substr(colon + 1));
  if (name == "content-length") {
    std::uint64_t length = 0;
    if (!decimal(value, &length) || (lengthSeen_ && length != remaining_)) {
      fail("the server's answer has an invalid Content-Length");
      return;
    }
    lengthSeen_ = true;
    remaining_ = length;
  } else if (name == "transfer-encoding") {
    // The last coding decides whether the body is chunked.
    std::string codings = lowered(value);
    const std::size_t comma = codings.rfind(',');
    chunked_ =
        trimmed(comma == std::string::npos ? codings : codings.substr(comma + 1)) == "chunked";
    if (!chunked_) lengthSeen_ = false, framing_ = Framing::kUntilClose;
  }
}

void HttpResponseReader::headersEnded() {
  if (status_ >= 100 && status_ <= 199) {  // an interim answer: the real one follows
    state_ = State::kStatusLine;
    status_ = 0;
    return;
  }
  if (status_ == 204 || status_ == 304) {
    state_ = State::kDone;
    return;
  }
  if (chunked_) {
    framing_ = Framing::kChunked;
    state_ = State::kChunkSize;
  } else if (lengthSeen_ && framing_ != Framing::kUntilClose) {
    framing_ = Framing::kLength;
    state_ = remaining_ == 0 ? State::kDone : State::kBody;
  } else {
    framing_ = Framing::kUntilClose;
    state_ = State::kBody;
  }
}

void HttpResponseReader::keepBody(const char* bytes, std::size_t length) {
  const std::size_t room = bodyLimit_ - body_.size();
  body_.append(bytes, length < room ? length : room);
  if (body_.size() >= bodyLimit_) {
    state_ = State::kDone;  // enough of it: the rest is not read
    pending_.clear();
  }
}

void HttpResponseReader::step() {
  std::string line;
  while (!over()) {
    switch (state_) {
      case State::kStatusLine:
      case State::kHeaders:
      case State::kTrailers: {
        // Bytes that cannot start an HTTP answer end it early.
        if (state_ == State::kStatusLine && !pending_.empty()) {
          const std::string head = pending_.substr(0, 7);
          if (!startsWithNoCase("HTTP/1.", head.c_str())) {
            fail("the server's answer is not HTTP");
            return;
          }
        }
        const std::size_t before = pending_.size();
        if (!takeLine(&line)) {
          if (headBytes_ + pending_.size() > headLimit_) {
            fail("the server's answer head is too long");
          }
          return;
        }
        headBytes_ += before - pending_.size();
        if (headBytes_ > headLimit_) {
          fail("the server's answer head is too long");
          return;
        }
        if (state_ == State::kStatusLine) {
          statusLine(line);
        } else if (line.empty()) {
          if (state_ == State::kTrailers) {
            state_ = State::kDone;
          } else {
            headersEnded();
          }
        } else if (state_ == State::kHeaders) {
          headerLine(line);
        }  // trailer fields are not used
        break;
      }
      case State::kBody: {
        if (pending_.empty()) return;
        std::size_t n = pending_.size();
        if (framing_ == Framing::kLength && n > remaining_) {
          n = static_cast<std::size_t>(remaining_);
        }
        const std::string piece = pending_.substr(0, n);
        pending_.erase(0, n);
        if (framing_ == Framing::kLength) remaining_ -= n;
        keepBody(piece.data(), piece.size());
        if (!over() && framing_ == Framing::kLength && remaining_ == 0) state_ = State::kDone;
        break;
      }
      case State::kChunkSize: {
        if (!takeLine(&line)) {
          if (pending_.size() > 1024) fail("the server's answer has a malformed chunk");
          return;
        }
        const std::size_t semicolon = line.find(';');
        const std::string digits = trimmed(line.substr(0, semicolon));
        if (digits.empty() || digits.size() > 15) {
          fail("the server's answer has a malformed chunk");
          return;
        }
        std::uint64_t size = 0;
        for (char c : digits) {
          const int d = hexDigit(c);
          if (d < 0) {
            fail("the server's answer has a malformed chunk");
            return;
          }
          size = size * 16 + static_cast<std::uint64_t>(d);
        }
        remaining_ = size;
        state_ = size == 0 ? State::kTrailers : State::kChunkData;
        break;
      }
      case State::kChunkData: {
        if (pending_.empty()) return;
        std::size_t n = pending_.size();
        if (n > remaining_) n = static_cast<std::size_t>(remaining_);
        const std::string piece = pending_.substr(0, n);
        pending_.erase(0, n);
        remaining_ -= n;
        keepBody(piece.data(), piece.size());
        if (!over() && remaining_ == 0) state_ = State::kChunkDataEnd;
        break;
      }
      case State::kChunkDataEnd: {
        if (!takeLine(&line)) {
          if (pending_.size() > 2) fail("the server's answer has a malformed chunk");
          return;
        }
        if (!line.empty()) {
          fail("the server's answer has a malformed chunk");
          return;
        }
        state_ = State::kChunkSize;
        break;
      }
      case State::kDone:
      case State::kFailed:
        return;
    }
  }
}

bool HttpResponseReader::add(const char* bytes, std::size_t length) {
  if (over() || bytes == nullptr) return over();
  pending_.append(bytes, length);
  step();
  return over();
}

void HttpResponseReader::closed() {
  if (over()) return;
  if (state_ == State::kBody && framing_ == Framing::kUntilClose) {
    state_ = State::kDone;
    return;
  }
  if (state_ == State::kStatusLine && headBytes_ == 0 && pending_.empty()) {
    fail("the server closed the connection without an answer");
  } else {
    fail("the server closed the connection before its answer was complete");
  }
}

std::string HttpResponseReader::failure() const {
  if (state_ == State::kFailed) return why_;
  if (state_ == State::kDone) {
    if (succeeded()) return std::string();
    return "the server answered with status " + std::to_string(status_);
  }
  return std::string();
}
