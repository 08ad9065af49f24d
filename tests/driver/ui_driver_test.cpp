// The UI driver against windows of its own: this program started again with
// "--child <mode> <result file>" shows a common open or save dialog, or a
// window with a list box, check box, radio buttons and an edit, and writes
// what it received to the result file; the tests drive it from outside.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/driver/ui_driver.h"
#include "tests/support/wait.h"

namespace {

// The child creates its controls under these ids and the test passes the same numbers to the
// driver, so no control handles travel between the two processes. kRadioA and kRadioB must stay
// the two ends of one run of ids, because CheckRadioButton below works on the range between them.
constexpr int kList = 100, kCheck = 101, kRadioA = 102, kRadioB = 103, kEdit = 104,
              kDisabled = 105;
// Set by main in the child process only, before the window or dialog runs; record appends to the
// file it names.
std::string gResult;

// Opens, appends and closes for each line, so the testing process can read finished lines while
// the child still runs. Binary mode keeps the line end a single "\n", which the tests search for
// and compare with.
void record(const std::string& line) {
  if (FILE* f = std::fopen(gResult.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

LRESULT CALLBACK ControlsProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Notifications arrive as WM_COMMAND with the control id in the low word and the code in the
    // high word. The index is read from the list itself, so a double click on "gamma" is logged as
    // "dblclk 2".
    if (id == kList && (code == LBN_DBLCLK || code == LBN_SELCHANGE)) {
      const LRESULT sel = SendDlgItemMessageA(w, kList, LB_GETCURSEL, 0, 0);
      record(std::string(code == LBN_DBLCLK ? "dblclk " : "sel ") + std::to_string(sel));
    } else if (id == kEdit && code == EN_CHANGE) {
      char text[128] = {};
      GetDlgItemTextA(w, kEdit, text, sizeof text);
      record(std::string("edit ") + text);
    }
    return 0;
  }
  if (msg == WM_CLOSE) {
    // Closing runs in steps: DestroyWindow brings WM_DESTROY, that posts the quit message,
    // GetMessageA then returns 0 and RunControls ends with exit code 0.
    DestroyWindow(w);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, msg, wParam, lParam);
}

int RunControls() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = ControlsProc;
  wc.hInstance = instance;
  wc.lpszClassName = "UiDriverControls";
  // A class background may be a system colour index plus one instead of a real brush; the one is
  // added so that index 0 does not read as "no brush".
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "UiDriverControls", "ui driver controls", WS_OVERLAPPEDWINDOW,
                           10, 10, 400, 300, nullptr, nullptr, instance, nullptr);
  // For a child window the menu parameter carries the control id, hence the cast through INT_PTR
  // to pointer size.
  auto child = [&](const char* cls, const char* text, DWORD style, int id, int y) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 200, 20, w,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  // Without LBS_NOTIFY the list would not tell its parent about selections and double clicks, and
  // nothing would reach the log. There is no sort style either, so the items keep the order in
  // which they are added.
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_BORDER, 220,
                              10, 150, 100, w, reinterpret_cast<HMENU>(kList), instance, nullptr);
  for (const char* item : {"alpha", "beta", "gamma"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  child("BUTTON", "check", BS_AUTOCHECKBOX, kCheck, 10);
  // WS_GROUP starts the radio group here. Radio b has no such style and so belongs to the same
  // group, which lets the system clear one button when the other is clicked.
  child("BUTTON", "radio a", BS_AUTORADIOBUTTON | WS_GROUP, kRadioA, 40);
  child("BUTTON", "radio b", BS_AUTORADIOBUTTON, kRadioB, 70);
  child("EDIT", "", WS_BORDER, kEdit, 100);
  EnableWindow(child("BUTTON", "disabled", BS_PUSHBUTTON, kDisabled, 130), FALSE);
  // Ticks radio a and clears the rest of the range 102 to 103, the state the test expects before
  // its first click.
  CheckRadioButton(w, kRadioA, kRadioB, kRadioA);
  // Shown complete: the tests look for it once it is visible.
  ShowWindow(w, SW_SHOW);
  MSG msg;
  // The comparison with 0 ends the loop on the quit message (0) and also on an error (-1).
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

int RunFileDialog(bool save) {
  // The zeroed buffer means that the dialog opens with no file name proposed; on success it holds
  // the chosen path.
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  // Pairs of label and pattern, each ended by a null. The list needs one more null at its end,
  // which the string literal adds by itself.
  ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  // Blocks until the dialog is closed, running its own message loop meanwhile. A cancelled dialog
  // returns FALSE, so exactly one line is recorded either way.
  const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  record(ok ? std::string("chosen ") + file : "cancelled");
  return 0;
}

// Relies on the folder being fresh and empty: the tag "open" is used by two cases of one run, and
// a line left from the first would spoil the exact comparison in the second.
std::string resultFile(const char* tag) {
  return uidriver::makeWorkFolder(tag) + "result.txt";
}

// The child is this same program, found by its fixed file name. The quotes keep a result path with
// spaces together as argv[3].
bool startChild(uidriver::Program& child, const char* mode, const std::string& result) {
  return child.start(uidriver::programFolder() + "ui_driver_tests.exe",
                     std::string("--child ") + mode + " \"" + result + "\"");
}

TEST(UiDriver, ListBoxCheckBoxRadioAndEdit) {
  const std::string result = resultFile("uidriver-controls");
  uidriver::Program child;
  ASSERT_TRUE(startChild(child, "controls", result));
  HWND w = child.waitForWindow(uidriver::titleIs("ui driver controls"), 20000);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(uidriver::listBoxCount(w, kList), 3);
  EXPECT_EQ(uidriver::listBoxItems(w, kList), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  // A list box without a selection reports -1 (LB_ERR).
  EXPECT_EQ(uidriver::listBoxSelection(w, kList), -1);
  ASSERT_TRUE(uidriver::selectListBoxItem(w, kList, 1));
  ASSERT_TRUE(uidriver::doubleClickListBoxItem(w, kList, 2));
  // Three items have the indexes 0 to 2, so 3 must be refused.
  EXPECT_FALSE(uidriver::selectListBoxItem(w, kList, 3));
  // The driver posts its commands, so the child may handle the double click later; the state is
  // polled instead of read once.
  EXPECT_TRUE(testsupport::waitUntil("item 2 selected",
                                     [&] { return uidriver::listBoxSelection(w, kList) == 2; }, 3000));

  EXPECT_FALSE(uidriver::isChecked(w, kCheck));
  ASSERT_TRUE(uidriver::clickCheckBox(w, kCheck));
  EXPECT_TRUE(testsupport::waitUntil("the ticked box", [&] { return uidriver::isChecked(w, kCheck); }, 3000));
  EXPECT_TRUE(uidriver::isChecked(w, kRadioA));
  ASSERT_TRUE(uidriver::clickCheckBox(w, kRadioB));
  EXPECT_TRUE(testsupport::waitUntil("radio b chosen, radio a cleared", [&] {
    return uidriver::isChecked(w, kRadioB) && !uidriver::isChecked(w, kRadioA);
  }, 3000));
  EXPECT_TRUE(uidriver::isEnabled(w, kCheck));
  EXPECT_FALSE(uidriver::isEnabled(w, kDisabled));
  // No control has the id 999; a missing control counts as not enabled.
  EXPECT_FALSE(uidriver::isEnabled(w, 999));

  ASSERT_TRUE(uidriver::setEditText(w, kEdit, "typed text"));
  EXPECT_EQ(uidriver::controlText(w, kEdit), "typed text");
  // Only the presence of each line is checked, so further notifications and their order do not
  // matter. The "\n" in the pattern keeps "sel 1" from matching a longer number.
  EXPECT_TRUE(testsupport::waitUntil("the dialog's notifications", [&] {
    const std::string log = uidriver::readFile(result);
    return log.find("sel 1\n") != std::string::npos && log.find("dblclk 2\n") != std::string::npos &&
           log.find("edit typed text\n") != std::string::npos;
  }, 5000)) << uidriver::readFile(result);
  PostMessageA(w, WM_CLOSE, 0, 0);
  unsigned long code = 1;
  EXPECT_TRUE(child.waitForExit(10000, &code));
}

TEST(UiDriver, OpenAndSaveDialogs) {
  const struct {
    const char* mode;
    bool choose;
  } cases[] = {{"open", true}, {"save", true}, {"open", false}};
  for (const auto& c : cases) {
    const std::string result = resultFile(c.mode);
    // Keeps everything up to and including the last backslash, so the picked file lies beside the
    // result file.
    const std::string folder = result.substr(0, result.find_last_of('\\') + 1);
    const std::string file = folder + "picked.txt";
    if (FILE* f = std::fopen(file.c_str(), "wb")) std::fclose(f);  // the open dialog wants it to exist
    uidriver::Program child;
    ASSERT_TRUE(startChild(child, c.mode, result));
    HWND dialog = uidriver::waitForFileDialog(child, 20000);
    ASSERT_NE(dialog, nullptr) << c.mode;
    if (c.choose) {
      ASSERT_TRUE(uidriver::chooseFileInDialog(dialog, file));
    } else {
      ASSERT_TRUE(uidriver::cancelFileDialog(dialog));
    }
    // The save dialog asks before overwriting the existing file.
    uidriver::MessageBoxInfo box;
    // The mode is tested first, so the open cases do not spend five seconds waiting for a box that
    // is not coming.
    if (std::string(c.mode) == "save" && child.waitForMessageBox(5000, &box)) {
      const HWND yes = GetDlgItem(box.window, IDYES);
      ASSERT_NE(yes, nullptr) << box.text;
      // The question is answered with Yes by the same notification a click on that button would
      // give. It is posted, so the test does not wait on the child's handling.
      PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
    }
    unsigned long code = 1;
    ASSERT_TRUE(child.waitForExit(20000, &code)) << c.mode;
    // The whole file is compared: one line, with the path exactly as it was typed into the dialog.
    const std::string expected = c.choose ? "chosen " + file + "\n" : "cancelled\n";
    EXPECT_EQ(uidriver::readFile(result), expected) << c.mode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the test framework starts: a child that went on to RUN_ALL_TESTS would start
  // children of its own.
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    gResult = argv[3];
    if (std::strcmp(argv[2], "controls") == 0) return RunControls();
    // Of the remaining modes "save" shows the save dialog and any other the open dialog.
    return RunFileDialog(std::strcmp(argv[2], "save") == 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace {

// A window whose thread stops handling messages once it is up, as a program
// busy or hung on its interface thread.
struct StuckWindow {
  // Written by the thread before it sets `ready`, so it may be read only after waiting for that
  // event.
  HWND window = nullptr;
  // Both events are manual-reset and start unset. As member initialisers they exist before the
  // constructor body starts the thread that uses them.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;

  static DWORD WINAPI Run(void* p) {
    auto* self = static_cast<StuckWindow*>(p);
    // Created on this thread because a window's messages are handled by the thread that made it;
    // sleeping here is what makes the window stuck. DestroyWindow has to be called on the same
    // thread too.
    self->window = CreateWindowExA(0, "STATIC", "stuck", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    SetEvent(self->ready);
    // The limit lets the thread end by itself even if `release` is never set.
    WaitForSingleObject(self->release, 30000);  // no message is handled meanwhile
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    DestroyWindow(self->window);
    return 0;
  }
  StuckWindow() { thread = CreateThread(nullptr, 0, Run, this, 0, nullptr); }
  // The thread uses this object and its events, so it is released and waited for before the
  // handles are closed.
  ~StuckWindow() {
    SetEvent(release);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(ready);
    CloseHandle(release);
  }
};

}  // namespace

// A message to a window that does not answer gives the fallback after the
// time-out instead of waiting for ever; one that answers gives its result.
TEST(UiDriver, SentMessagesTimeOut) {
  StuckWindow stuck;
  ASSERT_EQ(WaitForSingleObject(stuck.ready, 10000), WAIT_OBJECT_0);
  ASSERT_NE(stuck.window, nullptr);
  const DWORD start = GetTickCount();
  // A text length is never negative, so -7 and -8 can only be the fallbacks, and the two values
  // tell the calls apart.
  EXPECT_EQ(uidriver::sendA(stuck.window, WM_GETTEXTLENGTH, 0, 0, -7, 300), -7);
  EXPECT_EQ(uidriver::sendW(stuck.window, WM_GETTEXTLENGTH, 0, 0, -8, 300), -8);
  const DWORD waited = GetTickCount() - start;
  // Two waits of 300 ms make about 600; 500 leaves room for the coarse tick counter. The upper
  // bound shows that the given time-out was used and not the default of 5000 ms.
  EXPECT_GE(waited, 500u);
  EXPECT_LT(waited, 5000u);
  SetEvent(stuck.release);

  // A window that answers: its own result.
  HWND live = CreateWindowExA(0, "STATIC", "answer", 0, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(live, nullptr);
  // "answer" has six characters. The window belongs to the calling thread, so a sent message
  // reaches its procedure without a message loop.
  EXPECT_EQ(uidriver::sendA(live, WM_GETTEXTLENGTH, 0, 0, -7), 6);
  EXPECT_EQ(uidriver::sendW(live, WM_GETTEXTLENGTH, 0, 0, -7), 6);
  DestroyWindow(live);
}
