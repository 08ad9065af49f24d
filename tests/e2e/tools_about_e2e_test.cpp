// The Tools and About pages of orvanta under Wine, against a loopback HTTP
// server inside this program standing in for the maker's web server: the
// update check and its dialog, the validation submission and its request,
// the link lists and buttons (through the browser double), the shader check
// on llvmpipe, and pictures of both pages and dialog 140.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/e2e/loopback_http_server.h"
#include "tests/support/browser_double.h"
#include "tests/support/vendor_environment.h"
#include "tests/support/wait.h"
#include "tests/wine/registry_sandbox.h"

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ServerReply;

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000;
constexpr int kToolsTab = 5, kAboutTab = 6;
// Tools page (160)
constexpr int kDriverLabel = 1077, kDriverLinks = 1067, kReviewLabel = 1078, kReviewLinks = 1068,
              kUsefulLinks = 1069, kVertexShader = 1102, kPixelShader = 1103,
              kGeometryShader = 1104, kSystemInfo = 1101, kSubmit = 1139, kEmail = 1140,
              kName = 1141, kUserDatabase = 1142;
// About page (133) and dialog 140
constexpr int kVersionText = 1086, kCheckUpdates = 1141, kBrontide = 1233;
constexpr int kUpdateText = 1082, kUpdateHomepage = 1083;
// Used both to find the dialog and to check its title, so a changed title shows up as a dialog
// that never comes.
constexpr const char* kUpdateTitle = "Orvanta - Check For Update";

std::string screenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

std::string ok200(const std::string& body) {
  // No Content-Length is given, so by the rules of HTTP the body lasts until the connection is
  // closed.
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

// One running orvanta with its main window and two pages. The handles belong to another process
// and are usable only after start() has returned true; tests end with quit(), which also checks
// that the program closes by itself.
struct OrvantaRun {
  uidriver::Program app;
  HWND main = nullptr;
  HWND tools = nullptr;
  HWND about = nullptr;

  bool start(const std::vector<std::string>& env, const std::string& args = "") {
    if (!app.start(uidriver::programFolder() + "orvanta.exe", args, env,
                   uidriver::makeWorkFolder("toolsabout"))) {
      return false;
    }
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    if (main == nullptr) return false;
    HWND tabs = uidriver::control(main, kTabs);
    for (HWND p : uidriver::childDialogs(tabs)) {
      // Two ids are needed to tell the pages apart, because ids repeat between them: 1141 is kName
      // on the Tools page and kCheckUpdates on the About page. Looking for 1141 alone could take
      // the Tools page for the About page. For the same reason later calls pass the page's window
      // and not the main one.
      if (GetDlgItem(p, kSubmit) != nullptr && GetDlgItem(p, kDriverLinks) != nullptr) tools = p;
      if (GetDlgItem(p, kCheckUpdates) != nullptr && GetDlgItem(p, kBrontide) != nullptr) about = p;
    }
    return tools != nullptr && about != nullptr;
  }
  bool showTab(int index) { return uidriver::selectTab(uidriver::control(main, kTabs), index, 5000); }
  // The interface thread handles messages again.
  bool responsive(unsigned timeoutMs) const {
    DWORD_PTR result = 0;
    // WM_NULL does nothing by itself, so a nonzero result means only that the thread took a
    // message in time. SMTO_ABORTIFHUNG ends the wait early when the system already holds the
    // window to be hung.
    return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
  }
  // Gives the program's exit code, or -1 when OK could not be clicked or the program did not end
  // in time. Comparing with 0 covers all three.
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

// Chooses a link list's item as a user does: the item shown, the list
// focused, Enter (a selection change alone opens nothing).
bool chooseLink(OrvantaRun& run, int combo, int index) {
  HWND list = uidriver::control(run.tools, combo);
  // CB_SETCURSEL returns the index it selected, or CB_ERR for one beyond the list, so a wrong
  // index is caught here. It sends the parent no selection notification, which is why the Enter
  // key below is needed.
  if (list == nullptr || SendMessageA(list, CB_SETCURSEL, index, 0) != index) return false;
  // Focus belongs to the program's own thread, so it is asked for through the dialog. TRUE says
  // that the first parameter is the control's handle and not a direction.
  PostMessageA(run.main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
  if (!run.responsive(5000)) return false;
  // The last parameter describes the key: 1 is a single press, and 0xC0000001 adds the two top
  // bits that mark a key which was down and is now released. Success means only that the messages
  // were queued; the browser opens later, so callers have to wait for the address.
  return PostMessageA(list, WM_KEYDOWN, VK_RETURN, 1) != FALSE &&
         PostMessageA(list, WM_KEYUP, VK_RETURN, 0xC0000001) != FALSE;
}

// Waits for a message box, returns it closed.
uidriver::MessageBoxInfo takeMessageBox(OrvantaRun& run, unsigned timeoutMs) {
  // When no box comes, this value is returned as constructed, and it is the caller's comparison of
  // caption or text that fails.
  uidriver::MessageBoxInfo box;
  if (run.app.waitForMessageBox(timeoutMs, &box)) {
    uidriver::closeMessageBox(box);
    // Waiting until the window is gone keeps the next step from meeting the old box again.
    uidriver::waitUntil([&] { return !IsWindow(box.window); }, 5000);
  }
  return box;
}

struct UpdateDialog {
  // Tells a dialog that never came from one whose text is empty.
  bool shown = false;
  std::string title, text;
};

UpdateDialog takeUpdateDialog(OrvantaRun& run, unsigned timeoutMs, bool picture = false) {
  UpdateDialog d;
  HWND w = run.app.waitForWindow(uidriver::titleIs(kUpdateTitle), timeoutMs);
  if (w == nullptr) return d;
  d.shown = true;
  d.title = uidriver::windowText(w);
  // The texts are read before OK is clicked, as the control is gone once the dialog closes.
  d.text = uidriver::controlText(w, kUpdateText);
  if (picture) {
    // Gives the dialog time to paint. Only the picture needs this, not the texts read above.
    Sleep(700);
    uidriver::saveScreenshot(screenshotPath("update_dialog.bmp"));
  }
  uidriver::clickButton(w, IDOK);
  uidriver::waitUntil([&] { return !IsWindow(w); }, 5000);
  return d;
}

TEST(UpdateCheckWine, AnswersOfTheServer) {
  // The server has to run before orvanta starts, because its address reaches the program through
  // the environment. The answers can still be changed between clicks with setReply.
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  OrvantaRun run;
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=" + server.host(), browser.environment()}));
  ASSERT_TRUE(run.showTab(kAboutTab));
  EXPECT_EQ(uidriver::controlText(run.about, kCheckUpdates), "Check For Updates...");

  // Up to date: the info box, no dialog.
  server.setReply({{ok200("[1.9.3]")}});
  ASSERT_TRUE(uidriver::clickButton(run.about, kCheckUpdates));
  uidriver::MessageBoxInfo box = takeMessageBox(run, 15000);
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(box.text, "You have the latest version of Orvanta. Good!");
  EXPECT_EQ(uidriver::controlText(run.about, kCheckUpdates), "Check For Updates...");
  std::vector<std::string> requests = server.waitForRequests(1, 1000);
  ASSERT_EQ(requests.size(), 1u);
  // rfind with position 0 tests for a prefix. The expected text stops before the build number,
  // which is thus left free to change.
  EXPECT_EQ(requests[0].rfind("GET /orvanta/orvanta_version.php HTTP/1.1\r\nHost: " +
                                  server.host() + "\r\nUser-Agent: Orvanta_v1.9.3_Build_",
                              0),
            0u)
      << requests[0];
  EXPECT_NE(requests[0].find("\r\nReferer: Orvanta_v1.9.3_Build_"), std::string::npos);

  // Newer versions, also when the answer comes in pieces.
  const struct {
    // The pieces of the third row join to a reply with "[1.9.4]". The breaks fall before the blank
    // line that ends the headers and inside the brackets, so a client that looked at the first
    // block alone would find no version.
    ServerReply reply;
    const char* text;
  } newer[] = {
      {{{ok200("[1.9.4]")}}, "A newer version is available: 1.9.4"},
      {{{ok200("[2.0.0]")}}, "A newer version is available: 2.0.0"},
      {{{"HTTP/1.1 200 OK\r\n", "\r\n[1.", "9.", "4]"}, 300}, "A newer version is available: 1.9.4"},
  };
  bool pictured = false;
  for (const auto& c : newer) {
    server.setReply(c.reply);
    ASSERT_TRUE(uidriver::clickButton(run.about, kCheckUpdates));
    // Only the first of the three dialogs is photographed.
    const UpdateDialog d = takeUpdateDialog(run, 15000, !pictured);
    pictured = true;
    EXPECT_TRUE(d.shown) << c.text;
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.title, kUpdateTitle);
  }

  // No bracket: the failure sentence.
  server.setReply({{ok200("no version here")}});
  ASSERT_TRUE(uidriver::clickButton(run.about, kCheckUpdates));
  UpdateDialog d = takeUpdateDialog(run, 15000);
  ASSERT_TRUE(d.shown);
  EXPECT_NE(d.text.find("failed"), std::string::npos) << d.text;
  EXPECT_NE(d.text.find(server.host()), std::string::npos) << d.text;

  // A server that takes the request and never answers: the dialog comes
  // within the time bound and the window answers again.
  server.setReply(ServerReply{{}, 0, true});
  const ULONGLONG clicked = GetTickCount64();
  ASSERT_TRUE(uidriver::clickButton(run.about, kCheckUpdates));
  // Waited for directly instead of through takeUpdateDialog, which would close the dialog before
  // its home-page button is tried. The wait is longer than the bound checked below, so a dialog
  // that is somewhat late still gives a measured time.
  HWND w = run.app.waitForWindow(uidriver::titleIs(kUpdateTitle), 20000);
  const ULONGLONG waited = GetTickCount64() - clicked;
  ASSERT_NE(w, nullptr) << "no answer after " << waited << " ms";
  EXPECT_LT(waited, 13000u);
  // The lower bound shows that the program really waited for an answer and did not give up at
  // once. With the upper one, the dialog has to come between 9 and 13 seconds after the click.
  EXPECT_GE(waited, 9000u);
  EXPECT_NE(uidriver::controlText(w, kUpdateText).find("failed"), std::string::npos);

  // The home-page button of the dialog.
  ASSERT_TRUE(uidriver::clickButton(w, kUpdateHomepage));
  const std::vector<std::string> opened = browser.waitForAddresses(1, 20000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://" + server.host() + "/orvanta/?from=Orvanta");
  uidriver::clickButton(w, IDOK);
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(w); }, 5000));
  EXPECT_TRUE(run.responsive(2000));
  EXPECT_EQ(run.quit(), 0);
}

TEST(UpdateCheckWine, ClosedPortGivesTheFailureSentence) {
  // A port on which nothing listens, so the connection is refused right away, unlike the silent
  // server above. Zero or less means that none was found.
  const int port = LoopbackHttpServer::closedPort();
  ASSERT_GT(port, 0);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  OrvantaRun run;
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=" + host}));
  ASSERT_TRUE(run.showTab(kAboutTab));
  ASSERT_TRUE(uidriver::clickButton(run.about, kCheckUpdates));
  const UpdateDialog d = takeUpdateDialog(run, 15000);
  ASSERT_TRUE(d.shown);
  EXPECT_EQ(d.text, "The update server " + host +
                        " could not be reached or gave no version: the update check failed.");

  // A submission to a server that cannot be reached says so.
  ASSERT_TRUE(run.showTab(kToolsTab));
  // The e-mail field is left as the program filled it. The box expected below speaks of the
  // connection, so the attempt has to get past the e-mail check.
  ASSERT_TRUE(uidriver::clickButton(run.tools, kSubmit));
  const uidriver::MessageBoxInfo box = takeMessageBox(run, 15000);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "Could not send validation data to the server " + host +
                          ": the connection was refused.");
  EXPECT_TRUE(run.responsive(2000));
  EXPECT_EQ(run.quit(), 0);
}

// The query of a captured submission: the values between "vd=" and " HTTP/1.1".
std::vector<std::string> submittedFields(const std::string& request) {
  // Splits at each bar and keeps empty values: "a||b" gives "a", "" and "b", so positions stay
  // fixed when a field is empty. Percent codes are not decoded. A request with another path gives
  // an empty list, which is why callers check the size before they index.
  std::vector<std::string> fields;
  const std::string head = "GET /gpu/db/validate.php?vd=";
  if (request.rfind(head, 0) != 0) return fields;
  const std::size_t end = request.find(" HTTP/1.1\r\n");
  if (end == std::string::npos) return fields;
  const std::string query = request.substr(head.size(), end - head.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = query.find('|', start);
    fields.push_back(query.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    // The last value has no bar after it, so it is stored first and the loop left afterwards.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

TEST(SubmissionWine, EmailCheckAnswersAndTheRequest) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  OrvantaRun run;
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=" + server.host()}));
  ASSERT_TRUE(run.showTab(kToolsTab));
  EXPECT_EQ(uidriver::controlText(run.tools, kName), "Anonymous");

  // Refused e-mail texts: nothing is sent.
  for (const char* bad : {"my name@example.org", "my_name@example.org", "me+x@example.org",
                          "no-at-sign.example.org"}) {
    ASSERT_TRUE(uidriver::setEditText(run.tools, kEmail, bad));
    ASSERT_TRUE(uidriver::clickButton(run.tools, kSubmit));
    const uidriver::MessageBoxInfo box = takeMessageBox(run, 10000);
    EXPECT_EQ(box.caption, "Orvanta Error") << bad;
    EXPECT_EQ(box.text, "Invalid email format!") << bad;
  }
  // Looked at only after all four boxes have been answered, so a request sent along with any of
  // them would have had time to show.
  EXPECT_TRUE(server.requests().empty());

  const struct {
    // Two things choose the box. An answer in brackets other than "_NULL_" is a success, and the
    // success text mentions an e-mail only if one was given. "[_NULL_]" and an answer without
    // brackets both lead to the same error.
    const char* email;
    const char* answer;
    const char* caption;
    const char* text;
  } cases[] = {
      {"", "[4711]", "Orvanta Info",
       "Validation data successfully sent.\n\rThank you for your submission!"},
      {"me@example.org", "[4712]", "Orvanta Info",
       "Validation data successfully sent.\n\rYou will receive an email with the url of the "
       "validation data.\n\rThank you for your submission!"},
      {"", "[_NULL_]", "Orvanta Error", "Could not send validation data. Sorry..."},
      {"", "no brackets", "Orvanta Error", "Could not send validation data. Sorry..."},
  };
  std::size_t expected = 0;
  for (const auto& c : cases) {
    server.setReply({{ok200(c.answer)}});
    ASSERT_TRUE(uidriver::setEditText(run.tools, kEmail, c.email));
    ASSERT_TRUE(uidriver::clickButton(run.tools, kSubmit));
    const uidriver::MessageBoxInfo box = takeMessageBox(run, 15000);
    EXPECT_EQ(box.caption, c.caption) << c.answer;
    EXPECT_EQ(box.text, c.text) << c.answer;
    // The server keeps its requests, so the total to wait for grows from 1 to 4. The exact
    // comparison also shows that a failed answer does not make the program send again.
    EXPECT_EQ(server.waitForRequests(++expected, 2000).size(), expected);
  }

  const std::vector<std::string> requests = server.requests();
  ASSERT_GE(requests.size(), 2u);
  // Requests stand in the order of the cases above, so index 1 belongs to the second row.
  const std::string& request = requests[1];  // the one with the e-mail
  const std::size_t lineEnd = request.find("\r\n");
  ASSERT_NE(lineEnd, std::string::npos);
  const std::string line = request.substr(0, lineEnd);
  // One request line: exactly the two spaces of "GET <query> HTTP/1.1".
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2) << line;
  EXPECT_NE(request.find("\r\nHost: " + server.host() + "\r\n"), std::string::npos);
  // A submission names the program "Orvanta_1.9.3", without the "v" that the update check puts
  // before the number. The two forms have to stay different.
  EXPECT_NE(request.find("\r\nUser-Agent: Orvanta_1.9.3_Build_"), std::string::npos);
  EXPECT_NE(request.find("\r\nReferer: Orvanta_1.9.3_Build_"), std::string::npos);
  // The request ends with the blank line after its headers: the values travel in the address and
  // there is no body.
  EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");

  const std::vector<std::string> f = submittedFields(request);
  // 32-bit OpenCL has no platform here; the 64-bit build sees PoCL's CPU
  // device, so the three OpenCL GPU values travel as 0, 0 and NULL.
  const std::size_t count = sizeof(void*) == 4 ? 33u : 36u;
  ASSERT_EQ(f.size(), count) << line;
  // The order of the fields is part of the request. The first 21, at 0 to 20, are whole numbers
  // and may be negative.
  for (int i = 0; i < 21; ++i) {
    EXPECT_TRUE(std::regex_match(f[i], std::regex("-?[0-9]+"))) << i << ": " << f[i];
  }
  // Fields 21 to 29 are texts that may not be empty. The allowed characters leave out the space
  // and the bar, so a space has to arrive in its percent form.
  for (int i = 21; i < 30; ++i) {
    EXPECT_TRUE(std::regex_match(f[i], std::regex("[A-Za-z0-9@/.%-]+"))) << i << ": " << f[i];
  }
  EXPECT_EQ(f[30], "me@example.org");
  EXPECT_EQ(f[31], "Anonymous");
  // At least two pairs of capital hexadecimal digits joined by hyphens, as in "0A-1F".
  EXPECT_TRUE(std::regex_match(f[32], std::regex("([0-9A-F]{2}-)+[0-9A-F]{2}"))) << f[32];
  // The OpenGL renderer and the system description have spaces: sent as %20.
  EXPECT_NE(f[29].find("%20"), std::string::npos) << f[29];
  EXPECT_NE(f[27].find("%20"), std::string::npos) << f[27];
  if (count == 36) {
    EXPECT_EQ(f[33], "0");
    EXPECT_EQ(f[34], "0");
    EXPECT_EQ(f[35], "NULL");
  }
  // An empty e-mail leaves its field empty.
  const std::vector<std::string> first = submittedFields(requests[0]);
  // The count is the same as with an e-mail: the empty value keeps its place between two bars and
  // the later fields do not move.
  ASSERT_EQ(first.size(), count);
  EXPECT_EQ(first[30], "");
  EXPECT_TRUE(run.responsive(2000));
  EXPECT_EQ(run.quit(), 0);
}

TEST(ToolsPageWine, LinksOfWinesAdapterAndButtons) {
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  OrvantaRun run;
  // Nothing has to answer at this host. It only has to appear in the addresses that the browser
  // double records.
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=127.0.0.1:9", browser.environment()}));
  ASSERT_TRUE(run.showTab(kToolsTab));
  Sleep(1200);
  uidriver::saveScreenshot(screenshotPath("tools_page.bmp"));

  // Wine's adapter is no NVIDIA, ATI/AMD or S3 one.
  EXPECT_EQ(uidriver::controlText(run.tools, kDriverLabel), "Graphics drivers:");
  EXPECT_EQ(uidriver::controlText(run.tools, kReviewLabel), "Graphics cards reviews:");
  EXPECT_EQ(uidriver::comboItems(run.tools, kDriverLinks),
            std::vector<std::string>{"Intel graphics drivers"});
  EXPECT_EQ(uidriver::comboItems(run.tools, kReviewLinks),
            std::vector<std::string>{"Graphics cards (TechPowerUp GPU database)"});
  EXPECT_TRUE(uidriver::isEnabled(run.tools, kReviewLinks));
  const std::vector<std::string> useful = uidriver::comboItems(run.tools, kUsefulLinks);
  ASSERT_GT(useful.size(), 10u);
  // The first entry is a heading and not a link, so the first address in this list is at index 1.
  EXPECT_EQ(useful[0], "----[Tech News]----");
  EXPECT_EQ(uidriver::comboSelection(run.tools, kUsefulLinks), 0);
  EXPECT_EQ(uidriver::comboSelection(run.tools, kDriverLinks), 0);
  // llvmpipe has GLSL: both checks are offered, the geometry one never.
  EXPECT_TRUE(uidriver::isEnabled(run.tools, kVertexShader));
  EXPECT_TRUE(uidriver::isEnabled(run.tools, kPixelShader));
  EXPECT_FALSE(uidriver::isEnabled(run.tools, kGeometryShader));

  // A heading opens nothing; the links and buttons reach the browser (one at
  // a time: each opening starts its own browser process).
  std::vector<std::string> opened;
  // Picking the heading still succeeds as a pick; what matters is that no address follows from it.
  ASSERT_TRUE(chooseLink(run, kUsefulLinks, 0));
  // (The page reads the selection when it handles the notification: the
  // next pick waits until this one is surely handled.)
  Sleep(1500);
  // The text after << is evaluated only when the check fails, that is when there is a first
  // address to print.
  EXPECT_TRUE(browser.addresses().empty()) << browser.addresses()[0];
  const struct {
    int combo, index;
    const char* address;
  } picks[] = {
      {kUsefulLinks, 1, "https://www.phoronix.com/"},
      {kDriverLinks, 0,
       "https://www.intel.com/content/www/us/en/support/products/80939/graphics.html"},
      {kReviewLinks, 0, "https://www.techpowerup.com/gpu-specs/"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(chooseLink(run, picks[i].combo, picks[i].index));
    // The double keeps the earlier addresses, so pick i is awaited as a total of i + 1 and read at
    // position i.
    opened = browser.waitForAddresses(i + 1, 20000);
    ASSERT_EQ(opened.size(), i + 1);
    EXPECT_EQ(opened[i], picks[i].address);
  }
  ASSERT_TRUE(uidriver::clickButton(run.tools, kUserDatabase));
  opened = browser.waitForAddresses(4, 20000);
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[3], "http://127.0.0.1:9/gpu/db/?from=Orvanta");

  // The About page: its text and every redirect button, in control order.
  ASSERT_TRUE(run.showTab(kAboutTab));
  Sleep(1200);
  uidriver::saveScreenshot(screenshotPath("about_page.bmp"));
  const std::string text = uidriver::controlText(run.about, kVersionText);
  // The first line may end in either order of carriage return and line feed.
  EXPECT_EQ(text.rfind("Orvanta v1.9.3\r\n", 0) == 0 || text.rfind("Orvanta v1.9.3\n\r", 0) == 0,
            true)
      << text;
  EXPECT_NE(text.find("Orvanta uses Karvex Engine for graphics hardware analysis."),
            std::string::npos);
  // The two arrays belong together by position: control 1233, the fifth, has to open id 500, also
  // the fifth. A new button needs an entry at the same place in both and a larger loop bound. Ids
  // such as 1140 and 1142 mean the About page's controls here, not the Tools page's.
  const int controls[] = {1136, 1145, 1142, 1140, 1233, 1243, 1143, 1144, 1146, 1147, 1148, 1242};
  const int ids[] = {400, 401, 502, 11, 500, 703, 600, 402, 200, 300, 100, 614};
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(uidriver::clickButton(run.about, controls[i])) << controls[i];
    // Three links and the database button have already left four addresses, so button i brings the
    // total to 5 + i, up to 16 for the last one.
    opened = browser.waitForAddresses(5 + i, 20000);
    ASSERT_EQ(opened.size(), 5u + i) << controls[i];
    EXPECT_EQ(opened.back(), "http://127.0.0.1:9/redirect.php?id=" + std::to_string(ids[i]));
  }
  EXPECT_EQ(run.quit(), 0);
}

std::string writeShaderFile(const std::string& folder, const char* name, const char* text) {
  const std::string path = folder + name;
  // Binary mode keeps the line ends exactly as written in the text.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fputs(text, f);
    std::fclose(f);
  }
  return path;
}

// Chooses a file in the shader check's open dialog and returns its box.
uidriver::MessageBoxInfo checkShader(OrvantaRun& run, int button, const std::string& path) {
  // Returned as constructed when a step fails, so the caller sees an empty result instead of the
  // expected caption, whichever step it was.
  uidriver::MessageBoxInfo box;
  if (!uidriver::clickButton(run.tools, button)) return box;
  HWND dialog = uidriver::waitForFileDialog(run.app, 20000);
  if (dialog == nullptr) return box;
  if (!uidriver::chooseFileInDialog(dialog, path)) return box;
  return takeMessageBox(run, 20000);
}

TEST(ShaderCheckWine, ValidAndInvalidFilesOnLlvmpipe) {
  OrvantaRun run;
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  ASSERT_TRUE(run.showTab(kToolsTab));
  const std::string folder = uidriver::makeWorkFolder("shaders");
  const std::string vertex = writeShaderFile(
      folder, "good.vert", "void main() { gl_Position = ftransform(); }\n");
  // The unused variable may draw a compiler warning, but the box still has to say no more than
  // that the shader is ok.
  const std::string pixel = writeShaderFile(
      folder, "good.frag",
      "#version 110\nvoid main() { float unused = 1.0; gl_FragColor = vec4(0.2, 0.4, 0.6, 1.0); }\n");
  const std::string junk = writeShaderFile(folder, "notes.txt", "Shopping list: eggs, milk.\n");

  uidriver::MessageBoxInfo box = checkShader(run, kVertexShader, vertex);
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(box.text, "Vertex Shader is ok.");
  box = checkShader(run, kPixelShader, pixel);
  EXPECT_EQ(box.caption, "Orvanta Info");
  EXPECT_EQ(box.text, "Pixel Shader is ok.");
  box = checkShader(run, kVertexShader, junk);
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text.rfind("Vertex Shader Error:", 0), 0u) << box.text;
  // The text has to be longer than its heading and line break, which shows that the compiler's log
  // follows.
  EXPECT_GT(box.text.size(), std::string("Vertex Shader Error:\n\r").size()) << "no log";
  // The engine is still usable: the same check again gives the same answer.
  box = checkShader(run, kVertexShader, vertex);
  EXPECT_EQ(box.text, "Vertex Shader is ok.");
  // Cancelling the file dialog shows nothing.
  ASSERT_TRUE(uidriver::clickButton(run.tools, kPixelShader));
  HWND dialog = uidriver::waitForFileDialog(run.app, 20000);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(uidriver::cancelFileDialog(dialog));
  // That nothing appears can only be shown by letting time pass, so this wait is expected to run
  // to its end.
  EXPECT_FALSE(run.app.waitForMessageBox(2000, &box)) << box.text;
  EXPECT_TRUE(run.responsive(2000));
  EXPECT_EQ(run.quit(), 0);
}

// Run with MESA_GL_VERSION_OVERRIDE=1.5: no GLSL, no shader checks.
TEST(ShaderCheckNoGlsl, ButtonsDisabled) {
  OrvantaRun run;
  // The override is not set here: it has to be in the environment from which this test program is
  // started. Without it the first two checks would be offered, as the Tools page test above
  // expects.
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  ASSERT_TRUE(run.showTab(kToolsTab));
  EXPECT_FALSE(uidriver::isEnabled(run.tools, kVertexShader));
  EXPECT_FALSE(uidriver::isEnabled(run.tools, kPixelShader));
  EXPECT_FALSE(uidriver::isEnabled(run.tools, kGeometryShader));
  EXPECT_TRUE(uidriver::isEnabled(run.tools, kSystemInfo));
  EXPECT_EQ(run.quit(), 0);
}

// ---- Link lists of an NVIDIA and an ATI/AMD adapter (Wine's adapter posing) ----

// The vendor doubles' environment, with a web host nobody answers on.
std::vector<std::string> vendorEnvironment(const char* folder, const char* scenario) {
  std::vector<std::string> env = testsupport::VendorDoubleEnvironment(
      folder, std::string(ORVANTA_SCENARIO_DIR) + "/" + scenario);
  env.push_back("ORVANTA_WEB_HOST=127.0.0.1:9");
  return env;
}

// The review rows of these keys, in this order, one per search site.
std::vector<std::string> reviewLabels(const char* prefix, const std::vector<std::string>& keys) {
  // The sites change fastest: "GeForce" with three keys gives nine rows, the first being "GeForce
  // 8800 GTX - TechPowerUp GPU database" and the fourth starting with "GeForce 8800 GT". The order
  // counts, because the lists are compared as a whole.
  std::vector<std::string> labels;
  for (const std::string& key : keys) {
    for (const char* site : {"TechPowerUp GPU database", "Tom's Hardware", "Phoronix"}) {
      labels.push_back(std::string(prefix) + " " + key + " - " + site);
    }
  }
  return labels;
}

TEST(ToolsPagePosing, NvidiaLinks) {
  // Declared before the run, so it is destroyed after it: the sandbox outlasts the program that
  // reads the changed adapter. The hardware id is set before the start for the same reason.
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_10DE&DEV_0191&SUBSYS_82311043&REV_A2"));
  std::vector<std::string> env = vendorEnvironment(ORVANTA_NVIDIA_TEST_DIR, "nvidia-one.ini");
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  // The browser's variable joins the vendor's ones and has to be added before the program is
  // started.
  env.push_back(browser.environment());
  OrvantaRun run;
  ASSERT_TRUE(run.start(env));
  ASSERT_TRUE(run.showTab(kToolsTab));
  Sleep(1200);
  uidriver::saveScreenshot(screenshotPath("tools_page_nvidia.bmp"));
  EXPECT_EQ(uidriver::controlText(run.tools, kDriverLabel), "NVIDIA graphics drivers list:");
  EXPECT_EQ(uidriver::controlText(run.tools, kReviewLabel), "NVIDIA graphics cards reviews:");
  EXPECT_EQ(uidriver::comboItems(run.tools, kDriverLinks),
            (std::vector<std::string>{"NVIDIA driver downloads", "NVIDIA GeForce drivers",
                                      "NVIDIA beta and archived drivers", "NVIDIA Unix drivers",
                                      "NVIDIA driver documentation"}));
  // "GeForce 8800 GTX": the rows of "8800 GTX", then "8800 GT", then "8800".
  EXPECT_EQ(uidriver::comboItems(run.tools, kReviewLinks),
            reviewLabels("GeForce", {"8800 GTX", "8800 GT", "8800"}));
  EXPECT_TRUE(uidriver::isEnabled(run.tools, kReviewLinks));
  // Row 1 is the second site for the first key. The search carries only the key, without
  // "GeForce", and its space is encoded.
  ASSERT_TRUE(chooseLink(run, kReviewLinks, 1));
  std::vector<std::string> opened = browser.waitForAddresses(1, 20000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://www.tomshardware.com/search?searchTerm=8800%20GTX");
  ASSERT_TRUE(chooseLink(run, kDriverLinks, 1));
  opened = browser.waitForAddresses(2, 20000);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://www.nvidia.com/en-us/geforce/drivers/");
  EXPECT_EQ(run.quit(), 0);
}

TEST(ToolsPagePosing, AtiLinks) {
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00"));
  // No browser double is set up, since this test reads the lists and opens nothing.
  std::vector<std::string> env = vendorEnvironment(ORVANTA_ATI_TEST_DIR, "ati-crossfire.ini");
  OrvantaRun run;
  ASSERT_TRUE(run.start(env));
  ASSERT_TRUE(run.showTab(kToolsTab));
  Sleep(1200);
  uidriver::saveScreenshot(screenshotPath("tools_page_ati.bmp"));
  EXPECT_EQ(uidriver::controlText(run.tools, kDriverLabel), "ATI graphics drivers:");
  EXPECT_EQ(uidriver::controlText(run.tools, kReviewLabel), "ATI graphics cards reviews:");
  EXPECT_EQ(uidriver::comboItems(run.tools, kDriverLinks).size(), 3u);
  // One key gives three rows, one for each site.
  EXPECT_EQ(uidriver::comboItems(run.tools, kReviewLinks), reviewLabels("Radeon", {"5870"}));
  EXPECT_EQ(run.quit(), 0);
}

// ---- Submission with an OpenCL GPU (the OpenCL double) ----
// Run through tests/compute/wine-compute.sh doubles (WINEDLLOVERRIDES makes
// Wine load the double beside the program's copy in the compute test folder).
TEST(SubmissionOpenClDouble, ThirtySixFieldsFromTheLastGpuOfPlatformZero) {
  LoopbackHttpServer server;
  ASSERT_TRUE(server.start());
  server.setReply({{ok200("[1]")}});
  // The program has to come from the folder that holds the OpenCL double. OrvantaRun starts the
  // copy beside this test, so its steps are written out here.
  const std::string folder = testsupport::WinePath(ORVANTA_COMPUTE_TEST_DIR) + "\\";
  const std::string ini = folder + "scenarios\\opencl-two-platforms.ini";
  uidriver::Program app;
  ASSERT_TRUE(app.start(folder + "orvanta.exe", "",
                        {"ORVANTA_WEB_HOST=" + server.host(), "ORVANTA_SCENARIO=" + ini},
                        uidriver::makeWorkFolder("submit-cl")));
  HWND main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  HWND tools = nullptr;
  for (HWND p : uidriver::childDialogs(uidriver::control(main, kTabs))) {
    if (GetDlgItem(p, kSubmit) != nullptr && GetDlgItem(p, kDriverLinks) != nullptr) tools = p;
  }
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(uidriver::clickButton(tools, kSubmit));
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(app.waitForMessageBox(15000, &box));
  EXPECT_EQ(box.text, "Validation data successfully sent.\n\rThank you for your submission!");
  uidriver::closeMessageBox(box);
  const std::vector<std::string> requests = server.waitForRequests(1, 2000);
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<std::string> f = submittedFields(requests[0]);
  // Always 36 here, whatever the width of the build, because the double offers an OpenCL GPU. The
  // size is checked before the last three fields are read.
  ASSERT_EQ(f.size(), 36u) << requests[0];
  // Platform 0 has two GPUs and an accelerator: the last GPU is the Tesla.
  EXPECT_EQ(f[33], "14");
  EXPECT_EQ(f[34], "1147");
  // The value is compared as sent, with its spaces still encoded. Without a GPU the same three
  // fields read 0, 0 and NULL.
  EXPECT_EQ(f[35], "OpenCL%201.1%20CUDA");
  uidriver::clickButton(main, IDOK);
  // Starts at 1, so that a program which does not end in time cannot pass as one that returned 0.
  unsigned long code = 1;
  EXPECT_TRUE(app.waitForExit(20000, &code));
  EXPECT_EQ(code, 0u);
}

// ---- "More System Information" starts Windows' msinfo32 ----

// Ids of the running processes with that program name.
std::vector<DWORD> processesNamed(const char* name) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot looks the same as no such process running.
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the structure's size is filled in beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

TEST(ToolsPageWine, MoreSystemInformationStartsMsinfo32) {
  // Copies that already run are remembered, so that they are neither counted as started by the
  // button nor ended below.
  const std::vector<DWORD> before = processesNamed("msinfo32.exe");
  OrvantaRun run;
  ASSERT_TRUE(run.start({"ORVANTA_WEB_HOST=127.0.0.1:9"}));
  ASSERT_TRUE(run.showTab(kToolsTab));
  ASSERT_TRUE(uidriver::clickButton(run.tools, kSystemInfo));
  std::vector<DWORD> started;
  EXPECT_TRUE(testsupport::waitUntil(
      "msinfo32.exe runs",
      [&] {
        // The condition is tried repeatedly, so the list is built anew each time; otherwise one
        // process could be entered twice.
        started.clear();
        for (DWORD id : processesNamed("msinfo32.exe")) {
          bool old = false;
          for (DWORD b : before) old = old || b == id;
          if (!old) started.push_back(id);
        }
        return !started.empty();
      },
      15000));
  EXPECT_EQ(started.size(), 1u);
  for (DWORD id : started) {
    // Ending the process and waiting for it need one right each. The handle is null if the process
    // has already gone, and then there is nothing to do.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (process != nullptr) {
      TerminateProcess(process, 0);
      // TerminateProcess only begins the ending, so the wait lets the process be gone before the
      // test goes on.
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  EXPECT_EQ(run.quit(), 0);
}

}  // namespace
