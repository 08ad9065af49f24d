// What a user does with the keyboard and against ordinary web servers, with
// orvanta under Wine: Enter in the Tools page's fields submits and never
// ends the program, the link lists open a page only when the user chooses
// one (not on each arrow-key step), the web server's answers are read as
// HTTP (kept-open connections, 404 pages, chunks, answers in pieces), every
// failed submission says why, and the hardware address never travels.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/e2e/loopback_http_server.h"
#include "tests/support/browser_double.h"
#include "tests/support/wait.h"

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ServerReply;

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000, kGlDemos = 1135;
constexpr int kToolsTab = 5, kAboutTab = 6;
constexpr int kDriverLinks = 1067, kUsefulLinks = 1069, kSubmit = 1139, kEmail = 1140,
              kName = 1141, kSubmissionNote = 1143;
constexpr int kCheckUpdates = 1141, kBrontide = 1233, kUpdateText = 1082;
constexpr const char* kUpdateTitle = "Orvanta - Check For Update";
// OpenGL page, the extension list window and the detail dialog
constexpr int kOpenGlTab = 1, kShowAll = 1041, kCapabilities = 1239, kExtList = 1047,
              kExtSupported = 1044, kExtDetailName = 1048;
constexpr const char* kListTitle = "Orvanta OpenGL Extensions List";
constexpr const char* kDetailTitle = "Orvanta OpenGL Extension";

std::string screenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

struct Viewer {
  uidriver::Program app;
  HWND main = nullptr, tools = nullptr, about = nullptr, opengl = nullptr;

  bool start(const std::vector<std::string>& env) {
    if (!app.start(uidriver::programFolder() + "orvanta.exe", "", env,
                   uidriver::makeWorkFolder("viewerinput"))) {
      return false;
    }
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    if (main == nullptr) return false;
    for (HWND p : uidriver::childDialogs(uidriver::control(main, kTabs))) {
      if (GetDlgItem(p, kSubmit) != nullptr && GetDlgItem(p, kDriverLinks) != nullptr) tools = p;
      if (GetDlgItem(p, kCheckUpdates) != nullptr && GetDlgItem(p, kBrontide) != nullptr) about = p;
      if (GetDlgItem(p, kShowAll) != nullptr && GetDlgItem(p, kCapabilities) != nullptr) opengl = p;
    }
    return tools != nullptr && about != nullptr;
  }
  bool showTab(int index) { return uidriver::selectTab(uidriver::control(main, kTabs), index, 5000); }
  bool responsive(unsigned timeoutMs) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
  }
  // Gives a control of a page the keyboard focus, as a click or Tab would
  // (`dialog`: the top-level dialog holding it, the main one by default).
  bool focus(HWND control, HWND dialog = nullptr) {
    if (PostMessageA(dialog != nullptr ? dialog : main, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(control), TRUE) == FALSE) {
      return false;
    }
    return responsive(5000);
  }
  // A key press and release as the keyboard gives them to the focused control.
  bool press(HWND control, WPARAM key) {
    return PostMessageA(control, WM_KEYDOWN, key, 1) != FALSE &&
           PostMessageA(control, WM_KEYUP, key, 0xC0000001) != FALSE && responsive(5000);
  }
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

uidriver::MessageBoxInfo takeMessageBox(Viewer& v, unsigned timeoutMs) {
  uidriver::MessageBoxInfo box;
  if (v.app.waitForMessageBox(timeoutMs, &box)) {
    uidriver::closeMessageBox(box);
    uidriver::waitUntil([&] { return !IsWindow(box.window); }, 5000);
  }
  return box;
}

TEST(ViewerKeys, EnterInTheToolsFieldsSubmitsAndEnterNeverQuits) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  server.setReply({{"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n[4711]"}});
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=" + server.host()}));
  ASSERT_TRUE(v.showTab(kToolsTab));

  // Enter in the e-mail field: the submission, not the end of the program.
  ASSERT_TRUE(uidriver::setEditText(v.tools, kEmail, "me@example.org"));
  HWND email = uidriver::control(v.tools, kEmail);
  ASSERT_TRUE(v.focus(email));
  ASSERT_TRUE(v.press(email, VK_RETURN));
  uidriver::MessageBoxInfo box = takeMessageBox(v, 15000);
  EXPECT_TRUE(v.app.running()) << "Enter in \"Email*:\" ended the program";
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(box.text.rfind("Validation data successfully sent.", 0), 0u) << box.text;
  EXPECT_EQ(server.waitForRequests(1, 2000).size(), 1u);

  // The same in the name field.
  HWND name = uidriver::control(v.tools, kName);
  ASSERT_TRUE(v.focus(name));
  ASSERT_TRUE(v.press(name, VK_RETURN));
  box = takeMessageBox(v, 15000);
  EXPECT_TRUE(v.app.running());
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(server.waitForRequests(2, 2000).size(), 2u);

  // Enter on the focused "Submit" button: its click.
  HWND submit = uidriver::control(v.tools, kSubmit);
  ASSERT_TRUE(v.focus(submit));
  ASSERT_TRUE(v.press(submit, VK_RETURN));
  box = takeMessageBox(v, 15000);
  EXPECT_TRUE(v.app.running());
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(server.waitForRequests(3, 2000).size(), 3u);

  // Enter on the main dialog's demo list: nothing at all.
  HWND demos = uidriver::control(v.main, kGlDemos);
  ASSERT_TRUE(v.focus(demos));
  ASSERT_TRUE(v.press(demos, VK_RETURN));
  Sleep(1500);
  EXPECT_TRUE(v.app.running()) << "Enter on the demo list ended the program";
  EXPECT_FALSE(v.app.findMessageBox(&box)) << box.text;
  EXPECT_EQ(server.requests().size(), 3u);

  // Escape keeps its meaning: the dialog's cancel ends the program.
  ASSERT_TRUE(v.focus(demos));
  PostMessageA(demos, WM_KEYDOWN, VK_ESCAPE, 1);
  unsigned long code = 99;
  EXPECT_TRUE(v.app.waitForExit(20000, &code));
  EXPECT_EQ(code, 0u);
}

TEST(ViewerKeys, LinkListsOpenOnAChoiceNotOnArrowKeySteps) {
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=127.0.0.1:9", browser.environment()}));
  ASSERT_TRUE(v.showTab(kToolsTab));
  HWND useful = uidriver::control(v.tools, kUsefulLinks);
  ASSERT_TRUE(v.focus(useful));
  // Three steps down the closed list: the selection moves, nothing opens.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(v.press(useful, VK_DOWN));
  Sleep(2000);
  EXPECT_EQ(uidriver::comboSelection(v.tools, kUsefulLinks), 3);
  EXPECT_TRUE(browser.addresses().empty()) << browser.addresses()[0];
  // Enter on the closed list opens the shown link (item 3: TechPowerUp).
  ASSERT_TRUE(v.press(useful, VK_RETURN));
  std::vector<std::string> opened = browser.waitForAddresses(1, 20000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://www.techpowerup.com/");
  // Opened list, steps in it, item 1 chosen with Enter: the choice opens at once.
  PostMessageA(useful, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(testsupport::waitUntil(
      "the list drops down", [&] { return SendMessageA(useful, CB_GETDROPPEDSTATE, 0, 0) != 0; },
      5000));
  Sleep(300);
  uidriver::saveScreenshot(screenshotPath("tools_links_open.bmp"));
  ASSERT_TRUE(v.press(useful, VK_UP));
  ASSERT_TRUE(v.press(useful, VK_UP));
  Sleep(1000);
  EXPECT_EQ(browser.addresses().size(), 1u) << "a step in the open list opened a page";
  ASSERT_EQ(SendMessageA(useful, CB_SETCURSEL, 1, 0), 1);
  ASSERT_TRUE(v.press(useful, VK_RETURN));
  opened = browser.waitForAddresses(2, 20000);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://www.phoronix.com/");
  EXPECT_TRUE(v.app.running());
  EXPECT_EQ(v.quit(), 0);
}


// The control with the keyboard focus in the program's interface thread.
HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

TEST(ViewerKeys, ExtensionListWindowTakesTabEnterAndEscape) {
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  ASSERT_NE(v.opengl, nullptr);
  ASSERT_TRUE(v.showTab(kOpenGlTab));
  ASSERT_TRUE(uidriver::clickButton(v.opengl, kShowAll));
  HWND window = v.app.waitForWindow(uidriver::titleIs(kListTitle), 20000);
  ASSERT_NE(window, nullptr);
  HWND list = uidriver::control(window, kExtList);
  ASSERT_GT(uidriver::listBoxCount(window, kExtList), 3);

  // Tab moves the focus from the list on to the next control.
  ASSERT_TRUE(v.focus(list, window));
  ASSERT_TRUE(testsupport::waitUntil("the list has the focus", [&] { return focusOf(window) == list; }, 5000));
  ASSERT_TRUE(v.press(list, VK_TAB));
  ASSERT_TRUE(testsupport::waitUntil("Tab leaves the list", [&] { return focusOf(window) != list; }, 5000));
  EXPECT_TRUE(IsChild(window, focusOf(window)));

  // Enter on a selected extension opens its details.
  ASSERT_TRUE(v.focus(list, window));
  ASSERT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), 2);
  const std::string chosen = uidriver::listBoxItems(window, kExtList)[2];
  ASSERT_TRUE(v.press(list, VK_RETURN));
  HWND detail = v.app.waitForWindow(uidriver::titleIs(kDetailTitle), 10000);
  ASSERT_NE(detail, nullptr) << "Enter on an extension opened nothing";
  EXPECT_NE(chosen.find(uidriver::controlText(detail, kExtDetailName)), std::string::npos)
      << chosen << " / " << uidriver::controlText(detail, kExtDetailName);
  uidriver::clickButton(detail, IDOK);
  ASSERT_TRUE(testsupport::waitUntil("the details close", [&] { return !IsWindow(detail); }, 5000));

  // Escape hides the list window; the program goes on.
  EXPECT_TRUE(IsWindowVisible(window));
  ASSERT_TRUE(v.focus(uidriver::control(window, kExtSupported), window));
  ASSERT_TRUE(v.press(uidriver::control(window, kExtSupported), VK_ESCAPE));
  EXPECT_TRUE(testsupport::waitUntil("Escape hides the list", [&] { return !IsWindowVisible(window); }, 5000));
  EXPECT_TRUE(v.app.running());
  EXPECT_EQ(v.quit(), 0);
}

TEST(ViewerTexts, CapabilitiesListScrollsToItsWidestLine) {
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  ASSERT_NE(v.opengl, nullptr);
  const std::vector<std::string> lines = uidriver::listBoxItems(v.opengl, kCapabilities);
  std::size_t longest = 0;
  std::string widest;
  for (const std::string& line : lines) {
    if (line.size() > longest) longest = line.size(), widest = line;
  }
  ASSERT_GT(longest, 40u) << widest;
  // The extent reaches the widest line: at least 6 pixels a character in
  // the dialog font (the former fixed 300 pixels hid the values of lines
  // such as "GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS: 16384").
  HWND list = uidriver::control(v.opengl, kCapabilities);
  const LRESULT extent = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
  std::printf("capabilities list: extent %ld px, widest line %zu characters\n",
              static_cast<long>(extent), longest);
  EXPECT_GE(extent, static_cast<LRESULT>(6 * longest)) << widest;
  ASSERT_TRUE(v.showTab(kOpenGlTab));
  SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
  Sleep(800);
  uidriver::saveScreenshot(screenshotPath("opengl_capabilities_scrolled.bmp"));
  EXPECT_EQ(v.quit(), 0);
}

TEST(ViewerTexts, PagesLeaveTheTabControlsFrameVisible) {
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  HWND tabs = uidriver::control(v.main, kTabs);
  RECT frame{};
  GetWindowRect(tabs, &frame);
  const std::vector<HWND> pages = uidriver::childDialogs(tabs);
  ASSERT_EQ(pages.size(), 7u);
  for (HWND page : pages) {
    RECT r{};
    GetWindowRect(page, &r);
    // Inside the frame on every side, below the tab row.
    EXPECT_GT(r.left, frame.left) << "the page covers the frame's left border";
    EXPECT_LT(r.right, frame.right) << "the page covers the frame's right border";
    EXPECT_LT(r.bottom, frame.bottom) << "the page runs " << r.bottom - frame.bottom
                                      << " px below the tab control";
    EXPECT_GE(r.top - frame.top, 18) << "the page covers the tab row";
  }
  EXPECT_EQ(v.quit(), 0);
}

std::string ok(const std::string& head, const std::string& body) {
  return "HTTP/1.1 " + head + "\r\nServer: nginx\r\nContent-Type: text/html\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
}

struct Timed {
  bool shown = false;
  std::string text;
  ULONGLONG ms = 0;
};

Timed checkForUpdate(Viewer& v, const ServerReply& reply, LoopbackHttpServer& server) {
  server.setReply(reply);
  Timed t;
  const ULONGLONG clicked = GetTickCount64();
  if (!uidriver::clickButton(v.about, kCheckUpdates)) return t;
  // The up-to-date case is an info box, the others dialog 140.
  while (GetTickCount64() - clicked < 20000) {
    uidriver::MessageBoxInfo box;
    if (v.app.findMessageBox(&box)) {
      t.ms = GetTickCount64() - clicked;
      t.shown = true;
      t.text = box.text;
      uidriver::closeMessageBox(box);
      uidriver::waitUntil([&] { return !IsWindow(box.window); }, 5000);
      return t;
    }
    for (HWND w : v.app.windows()) {
      if (uidriver::windowText(w) == kUpdateTitle) {
        t.ms = GetTickCount64() - clicked;
        t.shown = true;
        t.text = uidriver::controlText(w, kUpdateText);
        uidriver::clickButton(w, IDOK);
        uidriver::waitUntil([&] { return !IsWindow(w); }, 5000);
        return t;
      }
    }
    Sleep(20);
  }
  return t;
}

TEST(WebAnswersWine, KeptOpenConnections404ChunksAndPieces) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=" + server.host()}));
  ASSERT_TRUE(v.showTab(kAboutTab));
  const struct {
    const char* name;
    ServerReply reply;
    const char* text;  // start of the shown text
  } cases[] = {
      // nginx: its 404 page at once, the connection kept open.
      {"plain 404 kept open",
       {{ok("404 Not Found", "<html><head><title>404 Not Found</title></head></html>")}, 0, false, true},
       "The update server"},
      {"404 kept open", {{ok("404 Not Found", "<html><body>[1.9.4] not found</body></html>")}, 0, false, true},
       "The update server"},
      {"200 kept open", {{ok("200 OK", "[1.9.4]")}, 0, false, true},
       "A newer version is available: 1.9.4"},
      {"chunked, kept open",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n[2.\r\n4\r\n0.0]\r\n0\r\n\r\n"}, 0, false, true},
       "A newer version is available: 2.0.0"},
      {"in pieces, kept open",
       {{"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 7\r\n\r\n[1.", "9.3]"}, 300, false, true},
       "You have the latest version of Orvanta. Good!"},
      {"500 with a version", {{ok("500 Internal Server Error", "[3.0.0]")}, 0, false, false},
       "The update server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Timed t = checkForUpdate(v, c.reply, server);
    ASSERT_TRUE(t.shown);
    EXPECT_EQ(t.text.rfind(c.text, 0), 0u) << t.text;
    // The answer's end is its length or last chunk, not the 10-second limit.
    EXPECT_LT(t.ms, 4000u);
  }
  const std::vector<std::string> requests = server.requests();
  ASSERT_FALSE(requests.empty());
  for (const std::string& r : requests) {
    EXPECT_NE(r.find("\r\nConnection: close\r\n"), std::string::npos) << r;
  }
  EXPECT_TRUE(v.responsive(2000));
  EXPECT_EQ(v.quit(), 0);
}

// The first adapter's address as the system gives it ("" when none).
std::string realMacAddress() {
  ULONG size = 0;
  if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return "";
  std::vector<IP_ADAPTER_INFO> storage(size / sizeof(IP_ADAPTER_INFO) + 1);
  if (GetAdaptersInfo(storage.data(), &size) != ERROR_SUCCESS) return "";
  std::string text;
  char pair[4];
  for (UINT i = 0; i < storage[0].AddressLength && i < MAX_ADAPTER_ADDRESS_LENGTH; ++i) {
    std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : "-%02X", storage[0].Address[i]);
    text += pair;
  }
  return text;
}

std::string lastField(const std::string& request, std::size_t index) {
  const std::size_t start = request.find("vd=");
  const std::size_t end = request.find(" HTTP/1.1\r\n");
  if (start == std::string::npos || end == std::string::npos) return "";
  std::string query = request.substr(start + 3, end - start - 3);
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t bar = query.find('|');
    if (bar == std::string::npos) return "";
    query = query.substr(bar + 1);
  }
  return query.substr(0, query.find('|'));
}

TEST(WebAnswersWine, SubmissionFailuresAreToldAndTheAddressNeverTravels) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  const std::string refused = "127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort());
  Viewer v;
  ASSERT_TRUE(v.start({"ORVANTA_WEB_HOST=" + server.host()}));
  ASSERT_TRUE(v.showTab(kToolsTab));
  Sleep(1000);
  uidriver::saveScreenshot(screenshotPath("tools_page_submission_note.bmp"));
  // The page says what Submit sends.
  const std::string note = uidriver::controlText(v.tools, kSubmissionNote);
  EXPECT_NE(note.find("Submit sends:"), std::string::npos) << note;
  EXPECT_NE(note.find("never its address"), std::string::npos) << note;

  // A 404 page holding brackets, the connection kept open: no success, at once.
  server.setReply({{ok("404 Not Found", "<html>[4711]</html>")}, 0, false, true});
  ULONGLONG clicked = GetTickCount64();
  ASSERT_TRUE(uidriver::clickButton(v.tools, kSubmit));
  uidriver::MessageBoxInfo box = takeMessageBox(v, 15000);
  EXPECT_LT(GetTickCount64() - clicked, 4000u);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "Could not send validation data. Sorry...");

  // A success, and the identifier in place of the address.
  server.setReply({{ok("200 OK", "[4711]")}, 0, false, true});
  ASSERT_TRUE(uidriver::clickButton(v.tools, kSubmit));
  box = takeMessageBox(v, 15000);
  EXPECT_EQ(box.caption, "Orvanta Info");
  const std::vector<std::string> requests = server.waitForRequests(2, 2000);
  ASSERT_EQ(requests.size(), 2u);
  const std::string sentId = lastField(requests[1], 32);
  const std::string address = realMacAddress();
  ASSERT_EQ(sentId.size(), address.empty() ? 17u : address.size()) << sentId;
  if (!address.empty() && address != "00-00-00-00-00-00") {
    EXPECT_NE(sentId, address) << "the adapter's address was sent";
    EXPECT_EQ(requests[1].find(address), std::string::npos);
  }
  // The same machine: the same identifier the next time.
  ASSERT_TRUE(uidriver::clickButton(v.tools, kSubmit));
  takeMessageBox(v, 15000);
  ASSERT_EQ(server.waitForRequests(3, 2000).size(), 3u);
  EXPECT_EQ(lastField(server.requests()[2], 32), sentId);

  // A server that takes the connection and never answers: the message
  // after the time limit.
  server.setReply(ServerReply{{}, 0, true});
  clicked = GetTickCount64();
  ASSERT_TRUE(uidriver::clickButton(v.tools, kSubmit));
  box = takeMessageBox(v, 20000);
  const ULONGLONG waited = GetTickCount64() - clicked;
  EXPECT_GE(waited, 9000u);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "Could not send validation data. Sorry...");
  EXPECT_TRUE(v.responsive(2000));
  EXPECT_EQ(v.quit(), 0);

  // Nothing listens: the message names the server and the refusal.
  Viewer w;
  ASSERT_TRUE(w.start({"ORVANTA_WEB_HOST=" + refused}));
  ASSERT_TRUE(w.showTab(kToolsTab));
  ASSERT_TRUE(uidriver::clickButton(w.tools, kSubmit));
  box = takeMessageBox(w, 15000);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "Could not send validation data to the server " + refused +
                          ": the connection was refused.");
  EXPECT_EQ(w.quit(), 0);
}

// nginx itself (tests/e2e/with_nginx.sh): missing paths answer its 404
// page at once on a kept-open connection.
TEST(WebAnswersNginx, MissingPathsAreNoAnswerAndCostNoTimeOut) {
  const char* host = std::getenv("ORVANTA_NGINX_HOST");
  ASSERT_NE(host, nullptr) << "run through tests/e2e/with_nginx.sh";
  Viewer v;
  ASSERT_TRUE(v.start({std::string("ORVANTA_WEB_HOST=") + host}));
  ASSERT_TRUE(v.showTab(kAboutTab));
  ULONGLONG clicked = GetTickCount64();
  ASSERT_TRUE(uidriver::clickButton(v.about, kCheckUpdates));
  HWND dialog = v.app.waitForWindow(uidriver::titleIs(kUpdateTitle), 20000);
  ASSERT_NE(dialog, nullptr);
  const ULONGLONG checkMs = GetTickCount64() - clicked;
  std::printf("update check against nginx: %llu ms\n", checkMs);
  EXPECT_LT(checkMs, 4000u);
  EXPECT_EQ(uidriver::controlText(dialog, kUpdateText).rfind("The update server", 0), 0u)
      << uidriver::controlText(dialog, kUpdateText);
  uidriver::clickButton(dialog, IDOK);
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(dialog); }, 5000));

  ASSERT_TRUE(v.showTab(kToolsTab));
  clicked = GetTickCount64();
  ASSERT_TRUE(uidriver::clickButton(v.tools, kSubmit));
  const uidriver::MessageBoxInfo box = takeMessageBox(v, 20000);
  const ULONGLONG submitMs = GetTickCount64() - clicked;
  std::printf("submission against nginx: %llu ms (the CPU clock measurement included)\n", submitMs);
  EXPECT_LT(submitMs, 4000u);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "Could not send validation data. Sorry...");
  EXPECT_TRUE(v.responsive(2000));
  EXPECT_EQ(v.quit(), 0);
}

}  // namespace
