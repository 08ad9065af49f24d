// UI test driver (Windows side, runs under Wine next to the program under
// test): starts a program with a scenario, finds its windows, reads and
// drives its controls, handles message boxes, takes screenshots and checks
// the exit code. Every call that waits takes a timeout in milliseconds and
// never blocks on the program's own message loop (commands are posted, texts
// are read with messages the system copies across processes).
//
//   uidriver::Program app;
//   app.start(folder + "orvanta.exe", "", {"ORVANTA_SCENARIO=" + ini}, workFolder);
//   HWND main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), 30000);
//   std::string build = uidriver::controlText(main, 1127);
//   uidriver::selectComboItem(main, 1135, 3);
//   uidriver::clickButton(main, 1111);
//   uidriver::MessageBoxInfo box;
//   app.waitForMessageBox(5000, &box);        // box.caption, box.text
//   uidriver::closeMessageBox(box);
//   uidriver::clickButton(main, IDOK);
//   unsigned long code; app.waitForExit(10000, &code);
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/win_process.h"

namespace uidriver {

// Tells whether a top-level window is the one looked for.
using WindowMatch = std::function<bool(HWND)>;

WindowMatch titleIs(const std::string& title);
WindowMatch titleStartsWith(const std::string& prefix);
// A dialog that holds a control with this number (for caption-less windows).
WindowMatch hasControl(int controlId);

struct MessageBoxInfo {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};

class Program {
 public:
  Program() = default;
  ~Program();  // ends the program if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts exePath with arguments (appended after the quoted path), extra
  // environment entries ("NAME=value"; "NAME=" removes NAME) and a working
  // folder (empty: the caller's). False when the program cannot start.
  // The entries reach the program's Windows environment (getenv, PATH for
  // the DLL search, ORVANTA_SCENARIO); Wine's Linux side (DISPLAY, MESA_*)
  // keeps the test process's own values: set those for the test itself
  // (add_wine_test ENVIRONMENT, or a wrapper such as scripts/xvfb-noglx.sh).
  bool start(const std::string& exePath, const std::string& arguments = "",
             const std::vector<std::string>& environment = {},
             const std::string& workingFolder = "");

  DWORD processId() const { return processId_; }
  bool running() const;

  // Visible top-level windows of the program, in the system's order.
  std::vector<HWND> windows() const;
  // Waits for a visible top-level window of the program that matches; null on time-out.
  HWND waitForWindow(const WindowMatch& match, unsigned timeoutMs) const;
  // Waits for a message box (dialog with the box's text control); false on time-out.
  bool waitForMessageBox(unsigned timeoutMs, MessageBoxInfo* out) const;
  // Whether a message box is open now.
  bool findMessageBox(MessageBoxInfo* out) const;

  // Waits for the program to end; the exit code goes to *exitCode.
  bool waitForExit(unsigned timeoutMs, unsigned long* exitCode);
  // Ends the program at once (cleanup after a failed check).
  void kill();

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

// Text of a window (title of a top-level window, text of a control).
std::string windowText(HWND window);

// How long any message sent to another process's window waits for its answer.
constexpr unsigned kMessageTimeoutMs = 5000;
// Sends a message and waits at most timeoutMs for the answer; when none comes
// in time (the program is hung, busy or gone) it says so on stderr and gives
// `fallback`, so a hang fails one check with a message instead of holding the
// whole test program.
LRESULT sendA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback,
              unsigned timeoutMs = kMessageTimeoutMs);
LRESULT sendW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback,
              unsigned timeoutMs = kMessageTimeoutMs);
// Text of control `id` of a dialog; empty when there is no such control.
std::string controlText(HWND dialog, int id);
HWND control(HWND dialog, int id);

// Posts the button's click notification to its dialog (as a mouse click
// would); returns at once, also when the click opens a modal box.
bool clickButton(HWND dialog, int id);

// Check boxes and radio buttons: whether ticked, and a click as the mouse
// gives it (the button changes its own state first, then notifies the dialog).
bool isChecked(HWND dialog, int id);
bool clickCheckBox(HWND dialog, int id);
// Whether the control exists and is enabled.
bool isEnabled(HWND dialog, int id);
// Sets an edit control's text (the dialog gets EN_CHANGE as from typing).
bool setEditText(HWND dialog, int id, const std::string& text);

// List boxes: items, selection, and selection or double-click as a user's
// (the dialog gets LBN_SELCHANGE or LBN_DBLCLK).
int listBoxCount(HWND dialog, int id);
std::vector<std::string> listBoxItems(HWND dialog, int id);
int listBoxSelection(HWND dialog, int id);
bool selectListBoxItem(HWND dialog, int id, int index);
bool doubleClickListBoxItem(HWND dialog, int id, int index);

// Combo box items and selection; selecting posts the selection-change
// notification to the dialog as a user's choice would.
std::vector<std::string> comboItems(HWND dialog, int id);
int comboSelection(HWND dialog, int id);
bool selectComboItem(HWND dialog, int id, int index);

// Tab control: item texts (read through the program's memory), the current
// item, and selection by keyboard steps so that the dialog gets its usual
// selection-change notification.
std::vector<std::string> tabTexts(HWND tabControl);
int tabSelection(HWND tabControl);
bool selectTab(HWND tabControl, int index, unsigned timeoutMs = 2000);

// Child windows of a window that are dialogs (e.g. the pages of a tab control).
std::vector<HWND> childDialogs(HWND parent);

// Minimises or restores a top-level window as its title-bar buttons do.
bool minimize(HWND window);
bool restore(HWND window);

// The common open and save dialogs (GetOpenFileName / GetSaveFileName) of a
// program: waits for one (null on time-out), gives it a file name and
// confirms, or cancels it.
HWND waitForFileDialog(const Program& program, unsigned timeoutMs);
bool chooseFileInDialog(HWND fileDialog, const std::string& path);
bool cancelFileDialog(HWND fileDialog);
// The file name control of a common file dialog (the edit inside the name
// combo box, or the plain name edit); null when the window is not one.
HWND fileDialogNameControl(HWND fileDialog);

// Closes a message box with its OK (or only) button.
bool closeMessageBox(const MessageBoxInfo& box);

// Polls condition every 20 ms until it holds or the time is up. (A test's
// own check uses testsupport::waitUntil, tests/support/wait.h: its failure
// says what was awaited.)
bool waitUntil(const std::function<bool()>& condition, unsigned timeoutMs);

// Saves the whole screen as a 24-bit BMP file.
bool saveScreenshot(const std::string& bmpPath);

// The pixels (0x00RRGGBB, rows from the top) of a rectangle of a window's
// client area, read from the window's own device context rather than the
// screen (windows of tests running beside may lie over it); empty for an
// empty rectangle.
std::vector<std::uint32_t> clientPixels(HWND window, int left, int top, int width, int height);

// Folder of the running test program, with a trailing backslash.
using testsupport::programFolder;
// Creates a fresh, empty folder for one test (under the temporary folder,
// named after the tag and the process) and returns it with a trailing backslash.
std::string makeWorkFolder(const std::string& tag);
// Whole file as text; empty when missing.
inline std::string readFile(const std::string& path) { return testsupport::readWholeFile(path); }

}  // namespace uidriver
