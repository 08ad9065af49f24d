// The bounded HTTP exchange of orvanta's two requests against a loopback
// server inside this program (answers read as HTTP: length, chunks, the
// close; kept-open connections; statuses), and the engine-lock wait of the
// shader check.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "orvanta/app/online/engine_lock_wait_win32.h"
#include "orvanta/app/online/http_client_win32.h"
#include "tests/e2e/loopback_http_server.h"

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ServerReply;

// The tests compare what the server received with this text byte for byte, up to the empty line
// that ends the headers.
const std::string kRequest = "GET /orvanta/orvanta_version.php HTTP/1.1\r\nHost: x\r\n\r\n";

struct Timed {
  HttpExchange exchange;
  ULONGLONG ms;
};

// The time covers the whole call, with name lookup and connecting. The field starts at 0 and is
// filled once the exchange has returned.
Timed exchangeWith(const std::string& host, const std::string& request, unsigned timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  Timed t{HttpExchangeWithServer(host, request, timeoutMs), 0};
  t.ms = GetTickCount64() - start;
  return t;
}

TEST(HttpExchange, ReadingEndsAtTheBodysEndWhileTheServerStaysConnected) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  const struct {
    const char* name;
    ServerReply reply;
  } cases[] = {
      {"length, in pieces",
       {{"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 16\r\n\r\n[1.", "9.", "4] trailing"}, 200, false, true}},
      {"chunked, in pieces",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7\r\n[1.9.4]\r\n", "9\r\n trailing\r\n",
         "0\r\n\r\n"},
        200, false, true}},
  };
  // Both replies carry the same 16 bytes: 7 for "[1.9.4]" and 9 for " trailing", which are also
  // the two chunk sizes. The pieces break inside a header name, inside the body and between
  // chunks, so the reader has to join them before it interprets anything.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.setReply(c.reply);
    const Timed t = exchangeWith(server.host(), kRequest, 8000);
    EXPECT_TRUE(t.exchange.connected);
    EXPECT_TRUE(t.exchange.sent);
    EXPECT_TRUE(t.exchange.answered) << t.exchange.failure;
    EXPECT_EQ(t.exchange.status, 200);
    EXPECT_EQ(t.exchange.received, "[1.9.4] trailing");
    EXPECT_LT(t.ms, 4000u);  // not the time-out
  }
  // One server object takes both exchanges, so its list holds a request for each case.
  const auto requests = server.waitForRequests(2, 2000);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], kRequest);
}

TEST(HttpExchange, A404KeptOpenIsNoAnswerAtOnce) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  // The page contains a version in brackets on purpose: the body of an error answer must not reach
  // the caller, who could take it for a real one.
  const std::string page = "<html><body>[1.9.4] not here</body></html>";
  server.setReply(ServerReply{{"HTTP/1.1 404 Not Found\r\nServer: nginx\r\nContent-Length: " +
                               std::to_string(page.size()) + "\r\nConnection: keep-alive\r\n\r\n" + page},
                              0, false, true});
  const Timed t = exchangeWith(server.host(), kRequest, 8000);
  EXPECT_TRUE(t.exchange.sent);
  EXPECT_FALSE(t.exchange.answered);
  EXPECT_EQ(t.exchange.status, 404);
  // The status is still reported, but the body is dropped and the failure text names the reason.
  EXPECT_TRUE(t.exchange.received.empty());
  EXPECT_EQ(t.exchange.failure, "the server answered with status 404");
  EXPECT_LT(t.ms, 4000u);
}

TEST(HttpExchange, KeepsAt4096BodyBytesAndStopsThere) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  server.setReply(ServerReply{{"HTTP/1.1 200 OK\r\nContent-Length: 6000\r\n\r\n" + std::string(3000, 'a'),
                               std::string(3000, 'b')},
                              100, false, true});
  Timed t = exchangeWith(server.host(), kRequest, 8000);
  EXPECT_TRUE(t.exchange.answered) << t.exchange.failure;
  // Of the 6000 bytes announced, 4096 are kept: the 3000 of the first piece and 1096 of the
  // second. A body cut at this limit still counts as an answer.
  EXPECT_EQ(t.exchange.received.size(), 4096u);
  EXPECT_EQ(t.exchange.received.substr(0, 3000), std::string(3000, 'a'));
  EXPECT_LT(t.ms, 4000u);
  // Bytes that are not HTTP: no answer, and no waiting for more of them.
  server.setReply(ServerReply{{std::string(3000, 'a') + "[1.9.4]", std::string(3000, 'b')}, 100, false, true});
  t = exchangeWith(server.host(), kRequest, 8000);
  // The bracketed version inside these bytes does not help, since there is no status line before
  // it.
  EXPECT_FALSE(t.exchange.answered);
  EXPECT_EQ(t.exchange.failure, "the server's answer is not HTTP");
  EXPECT_LT(t.ms, 4000u);
}

TEST(HttpExchange, ASilentServerEndsTheExchangeAtTheTimeOut) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  server.setReply(ServerReply{{}, 0, true});
  const Timed t = exchangeWith(server.host(), kRequest, 1500);
  EXPECT_TRUE(t.exchange.connected);
  // Connecting and sending succeed, so the time-out is met while waiting for the answer and not
  // earlier.
  EXPECT_TRUE(t.exchange.sent);
  EXPECT_FALSE(t.exchange.answered);
  EXPECT_TRUE(t.exchange.received.empty());
  EXPECT_EQ(t.exchange.failure, "the server sent no complete answer in time");
  // The lower limit leaves 200 ms of slack under the 1500 asked for; the upper one shows that the
  // wait does not go on well beyond it.
  EXPECT_GE(t.ms, 1300u);
  EXPECT_LT(t.ms, 4000u);
}

TEST(HttpExchange, AClosedPortFailsAtOnceAndALongRequestArrivesWhole) {
  const int port = LoopbackHttpServer::closedPort();
  ASSERT_GT(port, 0);
  // Nothing listens on this port, so the refusal must come back well before the 8 seconds are used
  // up.
  const Timed refused = exchangeWith("127.0.0.1:" + std::to_string(port), kRequest, 8000);
  EXPECT_FALSE(refused.exchange.connected);
  EXPECT_EQ(refused.exchange.failure, "the connection was refused");
  EXPECT_LT(refused.ms, 4000u);
  // Names under .invalid are reserved and never resolve, so the exchange ends at the lookup, with
  // a failure text of its own.
  const Timed unknown = exchangeWith("no-such-host.invalid", kRequest, 8000);
  EXPECT_FALSE(unknown.exchange.connected);
  EXPECT_EQ(unknown.exchange.failure, "the server name could not be resolved");

  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  // Closed after the answer, without a length: the body ends at the close.
  server.setReply(ServerReply{{"HTTP/1.1 200 OK\r\n\r\n[x]"}});
  // The longest submission: 10 texts of 127 spaces, each 381 characters filtered.
  std::string query;
  // Each text gives 381 characters and a separator, so the query has 3820 characters in all.
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 127; ++k) query += "%20";
    query += '|';
  }
  const std::string request = "GET /gpu/db/validate.php?vd=" + query + " HTTP/1.1\r\nHost: " +
                              server.host() + "\r\n\r\n";
  const Timed t = exchangeWith(server.host(), request, 8000);
  EXPECT_TRUE(t.exchange.answered) << t.exchange.failure;
  EXPECT_EQ(t.exchange.received, "[x]");
  const auto requests = server.waitForRequests(1, 2000);
  ASSERT_EQ(requests.size(), 1u);
  // Comparing the whole request shows that no part of it was cut off or sent twice.
  EXPECT_EQ(requests[0], request);
}

// ---- The engine-lock wait ----

struct Holder {
  CRITICAL_SECTION* lock;
  HWND window;
  // Signalled once the thread owns the lock. Without it the test could enter the lock first and
  // never have to wait.
  HANDLE locked;
  // Written while the thread holds the lock and read by the test after it has entered the same
  // lock, so the lock itself orders the two accesses.
  bool answered = false;
};

// A demo thread as the engine demos behave: it takes the lock, sends a
// message to a window of the interface thread and waits for the answer
// before leaving the lock.
DWORD WINAPI holdLockAndSend(LPVOID p) {
  auto* h = static_cast<Holder*>(p);
  EnterCriticalSection(h->lock);
  SetEvent(h->locked);
  DWORD_PTR result = 0;
  // SendMessageTimeoutA returns 0 when time runs out. The value 42 shows in addition that the
  // window's own procedure gave the answer, as the default procedure would return 0 for this
  // message.
  h->answered = SendMessageTimeoutA(h->window, WM_USER + 7, 0, 0, SMTO_NORMAL, 5000, &result) != 0 &&
                result == 42;
  LeaveCriticalSection(h->lock);
  return 0;
}

LRESULT CALLBACK answeringProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 7) return 42;
  // The remaining messages must go to the default procedure, since creating the window fails if
  // its first messages are not answered properly.
  return DefWindowProcA(w, msg, wParam, lParam);
}

TEST(EngineLockWait, HandlesTheMessageOfTheThreadHoldingTheLock) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = answeringProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "orvantaLockWaitTest";
  RegisterClassA(&wc);
  // The window belongs to the test's thread, so a message sent from the other thread is only
  // handled when this one attends to its messages.
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  Holder h{&lock, window, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, holdLockAndSend, &h, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // This wait does not handle sent messages, so the other thread's message stays unanswered until
  // the call under test.
  ASSERT_EQ(WaitForSingleObject(h.locked, 5000), WAIT_OBJECT_0);

  const ULONGLONG start = GetTickCount64();
  EnterLockHandlingMessages(&lock);
  const ULONGLONG waited = GetTickCount64() - start;
  // A plain EnterCriticalSection would have left the sender waiting for its
  // 5 s time-out (and a demo without one for ever).
  EXPECT_TRUE(h.answered);
  // Anything near 5 seconds would mean that the lock came free through the sender's time-out and
  // not through an answer.
  EXPECT_LT(waited, 4000u);
  LeaveCriticalSection(&lock);
  // The thread uses h, the lock and the window, which all belong to this test, so it has to end
  // before they are destroyed.
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  CloseHandle(h.locked);
  DeleteCriticalSection(&lock);
  DestroyWindow(window);
}

TEST(EngineLockWait, AQuitMessageMetWhileWaitingIsPostedAgain) {
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  // The exit code 3 travels in the message's wParam and is how the message is recognised below.
  PostQuitMessage(3);
  EnterLockHandlingMessages(&lock);  // free at once: nothing is dispatched
  LeaveCriticalSection(&lock);
  MSG msg;
  // Besides checking that the message is there, this takes it out of the thread's queue, so that
  // no later message loop in this program ends because of it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  DeleteCriticalSection(&lock);
}

}  // namespace
