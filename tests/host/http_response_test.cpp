// Reading the web server's answers as HTTP/1.1 (status line, headers, the
// body framed by Content-Length, chunks or the close, in receives of any
// size), the one-way machine identifier sent in place of the hardware
// address, and the message of a submission that reached no server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvanta/app/online/http_response.h"
#include "orvanta/app/online/machine_identifier.h"
#include "orvanta/app/online/update_check.h"
#include "orvanta/app/online/url_filter.h"
#include "orvanta/app/online/validation_record.h"

namespace {

struct Read {
  bool over = false;      // reading stopped before the close
  bool succeeded = false;  // a complete 2xx answer
  int status = 0;
  std::string body;
  std::string failure;
};

// Feeds `bytes` in pieces of `step` bytes (0: all at once), then the close
// unless reading was over before.
Read feed(const std::string& bytes, std::size_t step, bool closeAtEnd = true,
          std::size_t bodyLimit = HttpResponseReader::kDefaultBodyLimit) {
  HttpResponseReader reader(bodyLimit);
  Read r;
  std::size_t at = 0;
  while (at < bytes.size() && !reader.over()) {
    const std::size_t n = step == 0 ? bytes.size() : std::min(step, bytes.size() - at);
    reader.add(bytes.data() + at, n);
    at += n;
  }
  r.over = reader.over();
  if (closeAtEnd) reader.closed();
  r.succeeded = reader.succeeded();
  r.status = reader.status();
  r.body = reader.body();
  r.failure = reader.failure();
  return r;
}

TEST(HttpResponse, BodyFramedByLengthChunksOrCloseInEveryPieceSize) {
  const struct {
    const char* name;
    std::string answer;
    bool needsClose;  // the body ends only with the server's close
    std::string body;
  } cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: keep-alive\r\n\r\n[1.9.4]",
       false, "[1.9.4]"},
      {"length, bytes after the body", "HTTP/1.1 200 OK\r\ncontent-length:  3 \r\n\r\n[1]tail", false,
       "[1]"},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n[1.\r\n4;x=y\r\n9.4]\r\n0\r\n\r\n",
       false, "[1.9.4]"},
      {"chunked with trailer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n",
       false, "0123456789"},
      {"chunked wins over length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
       false, "ok"},
      {"until close", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n[4711]", true, "[4711]"},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
       false, "ok"},
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", false, ""},
      {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 4\n\n[ok]", false, "[ok]"},
  };
  for (const auto& c : cases) {
    for (std::size_t step : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(step));
      const Read r = feed(c.answer, step);
      EXPECT_EQ(r.over, !c.needsClose);
      EXPECT_TRUE(r.succeeded) << r.failure;
      EXPECT_EQ(r.body, c.body);
      EXPECT_EQ(r.failure, "");
    }
  }
}

TEST(HttpResponse, ReadingEndsAtTheBodysEndWithTheConnectionStillOpen) {
  // nginx keeps the connection open: the length ends the reading, no close
  // or time-out is needed.
  const std::string answer =
      "HTTP/1.1 404 Not Found\r\nServer: nginx\r\nContent-Type: text/html\r\n"
      "Content-Length: 38\r\nConnection: keep-alive\r\n\r\n"
      "<html><body>[1.9.4] missing</body></html>";
  const Read r = feed(answer.substr(0, answer.size() - 3), 0, false);
  EXPECT_TRUE(r.over);
  EXPECT_EQ(r.status, 404);
  // A 404 page is no answer, whatever it holds.
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.failure, "the server answered with status 404");
  // Without the length the body would need the close: not over yet.
  const Read open = feed("HTTP/1.1 200 OK\r\n\r\n[1.9.4]", 0, false);
  EXPECT_FALSE(open.over);
  EXPECT_FALSE(open.succeeded);
}

TEST(HttpResponse, StatusesOtherThan2xxAreNoAnswer) {
  for (int status : {301, 304, 400, 404, 500, 503}) {
    const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                               " X\r\nContent-Length: 7\r\n\r\n[1.9.4]";
    const Read r = feed(answer, 3);
    EXPECT_FALSE(r.succeeded) << status;
    EXPECT_EQ(r.status, status);
    EXPECT_NE(r.failure.find(std::to_string(status)), std::string::npos) << r.failure;
  }
  for (int status : {200, 201, 299}) {
    const Read r = feed("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 1\r\n\r\nx", 0);
    EXPECT_TRUE(r.succeeded) << status;
  }
}

TEST(HttpResponse, BytesThatAreNotHttpStopAtOnce) {
  // Random bytes holding brackets: not an answer, and reading stops at the
  // first bytes instead of taking megabytes.
  std::string random(4u << 20, '\0');
  std::uint32_t x = 12345;
  for (char& c : random) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  random.replace(10, 7, "[1.9.4]");
  HttpResponseReader reader;
  EXPECT_TRUE(reader.add(random.data(), 4096));
  EXPECT_FALSE(reader.succeeded());
  EXPECT_EQ(reader.failure(), "the server's answer is not HTTP");
  // Plain text with brackets, an old-style answer without a status line.
  EXPECT_EQ(feed("[4711]", 1).failure, "the server's answer is not HTTP");
  EXPECT_EQ(feed("HTTP/1.1 2x0 OK\r\n\r\n", 0).failure, "the server's answer is not HTTP");
  EXPECT_EQ(feed("HTTP/2 200\r\n\r\n", 0).failure, "the server's answer is not HTTP");
}

TEST(HttpResponse, TruncatedAndMalformedAnswers) {
  const struct {
    std::string answer;
    const char* failure;
  } cases[] = {
      {"", "the server closed the connection without an answer"},
      {"HTTP/1.1 200 OK\r\nContent-Len", "the server closed the connection before its answer was complete"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n[1.9.4]", "the server closed the connection before its answer was complete"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7\r\n[1.9.4]\r\n", "the server closed the connection before its answer was complete"},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "the server's answer has an invalid Content-Length"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nab", "the server's answer has an invalid Content-Length"},
      {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", "the server's answer has a malformed header line"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "the server's answer has a malformed chunk"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", "the server's answer has a malformed chunk"},
      {"HTTP/1.1 200 OK\r\nX: " + std::string(20000, 'a'), "the server's answer head is too long"},
  };
  for (const auto& c : cases) {
    for (std::size_t step : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      const Read r = feed(c.answer, step);
      EXPECT_FALSE(r.succeeded) << c.answer.substr(0, 60);
      EXPECT_EQ(r.failure, c.failure) << c.answer.substr(0, 60) << " / " << step;
      EXPECT_EQ(r.body.size() <= 7, true);
    }
  }
}

TEST(HttpResponse, LongBodiesKeepTheirFirstBytesOnly) {
  const std::string body = "[1.9.4]" + std::string(10000, 'x');
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  const Read r = feed(answer, 1000, false, 64);
  EXPECT_TRUE(r.over);
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.body, body.substr(0, 64));
  // Bytes after the end are dropped.
  HttpResponseReader reader;
  const std::string whole = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  EXPECT_TRUE(reader.add(whole.data(), whole.size()));
  EXPECT_TRUE(reader.add("HTTP/1.1 500 X\r\n\r\n", 18));
  EXPECT_EQ(reader.status(), 200);
  EXPECT_EQ(reader.body(), "ok");
}

TEST(HttpResponse, BodyIsWhatTheVersionAndTheSubmissionAnswerAreReadFrom) {
  // The bracket in a header line is not the answer.
  const Read r = feed("HTTP/1.1 200 OK\r\nX-Note: [9.9.9]\r\nContent-Length: 7\r\n\r\n[1.9.3]", 4);
  ASSERT_TRUE(r.succeeded);
  ServerVersion v{};
  EXPECT_EQ(UpdateCheckResult(r.body.data(), r.body.size(), &v), 0);
  EXPECT_EQ(v.major * 100 + v.minor * 10 + v.patch, 193);
  EXPECT_EQ(ValidationAnswer(r.body.data(), r.body.size()), "1.9.3");
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the padding takes a second block.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(Sha256Hex(std::string(64, 'a')),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(MachineIdentifier, SameFormNoAddressInsideStableAndSalted) {
  const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xFF, 0x05};
  const std::string address = FormatMacAddress(mac, 6);
  const std::string id = MachineIdentifierText(mac, 6, "guid-1");
  // The address's own form: six upper-case pairs, 17 characters.
  ASSERT_EQ(id.size(), 17u);
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i % 3 == 2) {
      EXPECT_EQ(id[i], '-') << id;
    } else {
      EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F')) << id;
    }
  }
  EXPECT_NE(id, address);
  // The same machine gives the same identifier; another address or another
  // machine's salt another one.
  EXPECT_EQ(MachineIdentifierText(mac, 6, "guid-1"), id);
  EXPECT_NE(MachineIdentifierText(mac, 6, "guid-2"), id);
  const std::uint8_t other[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xFF, 0x06};
  EXPECT_NE(MachineIdentifierText(other, 6, "guid-1"), id);
  // The digest's first bytes, over salt, label and address.
  std::string input = std::string("guid-1") + '\0' + "Orvanta machine identifier" + '\0' +
                      std::string(reinterpret_cast<const char*>(mac), 6);
  const auto digest = Sha256(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  EXPECT_EQ(id, FormatMacAddress(digest.data(), 6));
  // Another address length keeps its length; no address stays the zero text.
  const std::uint8_t longer[40] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(MachineIdentifierText(longer, 8, "s").size(), 23u);
  EXPECT_EQ(MachineIdentifierText(longer, 40, "s").size(), 32u * 3 - 1);
  EXPECT_EQ(MachineIdentifierText(nullptr, 0, "s"), "00-00-00-00-00-00");
  EXPECT_EQ(MachineIdentifierText(mac, 0, "s"), "00-00-00-00-00-00");
}

TEST(SubmissionFailure, NamesTheServerAndWhatFailed) {
  EXPECT_EQ(SubmissionConnectionFailureText("127.0.0.1:9", "the connection was refused"),
            "Could not send validation data to the server 127.0.0.1:9: the connection was refused.");
  EXPECT_EQ(SubmissionConnectionFailureText("h", ""),
            "Could not send validation data to the server h: the connection could not be made.");
}

}  // namespace
