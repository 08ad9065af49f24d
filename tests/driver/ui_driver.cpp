// UI test driver: see ui_driver.h.
#include "tests/driver/ui_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>

namespace uidriver {

namespace {

// The buffer starts zeroed, so a failed call gives an empty name, which matches none of the
// classes compared in this code. A longer class name is cut at 63 characters.
std::string className(HWND w) {
  char buf[64] = {};
  GetClassNameA(w, buf, sizeof buf);
  return buf;
}

// Window classes compare without regard to case, but GetClassNameA reports the registered
// spelling, so "Button" becomes "BUTTON" before it is compared. The cast to unsigned char is
// needed because toupper is undefined for negative char values.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Passed through the LPARAM of EnumWindows: pid is the filter going in, found collects the result.
struct EnumState {
  DWORD pid;
  std::vector<HWND> found;
};

// Hidden windows are skipped, so a dialog that exists but is not shown yet is not reported.
// Returning TRUE keeps the enumeration going; FALSE would stop it at this window.
BOOL CALLBACK collectTopLevel(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<EnumState*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->pid && IsWindowVisible(w)) s->found.push_back(w);
  return TRUE;
}

BOOL CALLBACK collectChildren(HWND w, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

// EnumChildWindows also descends into children of children. Callers that want direct children only
// must compare GetParent with the parent themselves.
std::vector<HWND> allChildren(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(parent, collectChildren, reinterpret_cast<LPARAM>(&out));
  return out;
}

// A message box: a dialog with buttons and static texts only.
bool readMessageBox(HWND w, MessageBoxInfo* out) {
  // "#32770" is the system's window class for dialogs, shared by message boxes and ordinary
  // dialogs, so the controls inside have to tell them apart.
  if (className(w) != "#32770") return false;
  bool hasButton = false;
  std::string text;
  for (HWND c : allChildren(w)) {
    if (GetParent(c) != w) continue;
    const std::string cls = upper(className(c));
    if (cls == "BUTTON") {
      hasButton = true;
    } else if (cls == "STATIC") {
      const std::string t = windowText(c);
      // The longest static text is taken as the message, so an icon's static control with no text
      // cannot displace it. Of two equally long texts the first one stays.
      if (t.size() > text.size()) text = t;
    } else {
      // One direct child of any other class, such as an edit or list box, rules the window out,
      // which keeps a program's own dialogs from being taken for message boxes.
      return false;
    }
  }
  if (!hasButton || text.empty()) return false;
  // out may be null when only the answer matters. It is written only on success, so a failed look
  // leaves the caller's data as it was.
  if (out) {
    out->window = w;
    out->caption = windowText(w);
    out->text = text;
  }
  return true;
}

}  // namespace

WindowMatch titleIs(const std::string& title) {
  return [title](HWND w) { return windowText(w) == title; };
}

// compare clamps to the length of the title: for the prefix "Setup", the title "Setup 2" compares
// "Setup" and matches, while "Set" is too short and does not. An empty prefix matches every
// window. The prefix is captured by value, so the matcher may outlive the argument.
WindowMatch titleStartsWith(const std::string& prefix) {
  return [prefix](HWND w) { return windowText(w).compare(0, prefix.size(), prefix) == 0; };
}

// GetDlgItem searches direct children only; a control inside a nested page dialog is not found
// through the outer window.
WindowMatch hasControl(int controlId) {
  return [controlId](HWND w) { return GetDlgItem(w, controlId) != nullptr; };
}

// A program still running is ended with its owner. The handle must be closed last, because both
// running() and kill() wait on it.
Program::~Program() {
  if (process_) {
    if (running()) kill();
    CloseHandle(process_);
  }
}

bool Program::start(const std::string& exePath, const std::string& arguments,
                    const std::vector<std::string>& environment,
                    const std::string& workingFolder) {
  // The quotes keep a path with spaces together: with no separate application name given,
  // CreateProcessA takes the program from the first token of this line.
  std::string commandLine = "\"" + exePath + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  std::string env = testsupport::environmentBlock(environment);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The command line parameter is a non-const pointer, so the line is passed as a terminated
  // buffer of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  // No handles are inherited. An empty workingFolder becomes null, which starts the program in the
  // driver's own current folder.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, env.data(),
                      workingFolder.empty() ? nullptr : workingFolder.c_str(), &si, &pi)) {
    return false;
  }
  // Only the process handle is kept. While it is open the system does not reuse the process id, so
  // windows() cannot pick up windows of an unrelated later process.
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  processId_ = pi.dwProcessId;
  return true;
}

bool Program::running() const {
  // A wait of zero milliseconds is a poll: WAIT_TIMEOUT means the process has not ended. Before a
  // successful start the answer is false.
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> Program::windows() const {
  EnumState s{processId_, {}};
  EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND Program::waitForWindow(const WindowMatch& match, unsigned timeoutMs) const {
  HWND found = nullptr;
  waitUntil(
      [&] {
        for (HWND w : windows()) {
          if (match(w)) {
            found = w;
            return true;
          }
        }
        // The end of the program also ends the wait, so a crash does not cost the whole timeout.
        // found stays null then, just as it does on timeout.
        return !running();
      },
      timeoutMs);
  return found;
}

bool Program::findMessageBox(MessageBoxInfo* out) const {
  for (HWND w : windows()) {
    if (readMessageBox(w, out)) return true;
  }
  return false;
}

bool Program::waitForMessageBox(unsigned timeoutMs, MessageBoxInfo* out) const {
  bool found = false;
  // The assignment keeps the outcome of the last look apart from the reason for stopping: if the
  // program exits without a box, the wait ends but found is false.
  waitUntil([&] { return (found = findMessageBox(out)) || !running(); }, timeoutMs);
  return found;
}

bool Program::waitForExit(unsigned timeoutMs, unsigned long* exitCode) {
  // On timeout, or when nothing was started, exitCode is left untouched. The handle stays open, so
  // the call can be repeated.
  if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  if (exitCode) *exitCode = code;
  return true;
}

void Program::kill() {
  if (!process_) return;
  TerminateProcess(process_, 255);
  // TerminateProcess only starts the termination, so this waits up to five seconds for the process
  // to be really gone.
  WaitForSingleObject(process_, 5000);
}

std::string windowText(HWND window) {
  if (!window) return {};
  char buf[4096] = {};
  // Titles and static texts are kept by the system and read without a
  // message, so a program busy on its interface thread still answers; edit
  // and combo boxes keep their own text and are asked.
  const std::string cls = upper(className(window));
  if (cls != "EDIT" && cls != "COMBOBOX") {
    GetWindowTextA(window, buf, sizeof buf);
    return buf;
  }
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf),
                           SMTO_ABORTIFHUNG, 2000, &len)) {
    return {};
  }
  // len is the number of characters copied, without the terminator. The limit of 4095 keeps the
  // string inside the buffer whatever the window answers.
  return std::string(buf, std::min<std::size_t>(len, sizeof buf - 1));
}

namespace {
// Keeps two results apart: the return value of SendMessageTimeout says whether the window
// answered, and result holds the answer, for which 0 is a normal value. An unanswered message
// gives fallback, so callers pick a value the message does not use for success, often -1.
LRESULT sendTimed(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT fallback, unsigned timeoutMs) {
  DWORD_PTR result = 0;
  const UINT flags = SMTO_ABORTIFHUNG | SMTO_NORMAL;
  const LRESULT sent =
      wide ? SendMessageTimeoutW(window, message, wParam, lParam, flags, timeoutMs, &result)
           : SendMessageTimeoutA(window, message, wParam, lParam, flags, timeoutMs, &result);
  if (sent == 0) {
    std::fprintf(stderr, "ui_driver: message 0x%04X to window %p not answered within %u ms\n",
                 message, static_cast<void*>(window), timeoutMs);
    return fallback;
  }
  return static_cast<LRESULT>(result);
}
}  // namespace

LRESULT sendA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback,
              unsigned timeoutMs) {
  return sendTimed(false, window, message, wParam, lParam, fallback, timeoutMs);
}

LRESULT sendW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback,
              unsigned timeoutMs) {
  return sendTimed(true, window, message, wParam, lParam, fallback, timeoutMs);
}

// Accepts a null dialog, so the result of a wait that failed can be passed on and simply finds no
// control.
HWND control(HWND dialog, int id) { return dialog ? GetDlgItem(dialog, id) : nullptr; }

std::string controlText(HWND dialog, int id) { return windowText(control(dialog, id)); }

// The command is posted, not sent, so a handler that opens a modal box does not block the driver.
// True therefore means queued, not handled. The enabled check is needed because the dialog would
// receive this command even for a disabled button.
bool clickButton(HWND dialog, int id) {
  HWND button = control(dialog, id);
  if (!button || !IsWindowEnabled(button)) return false;
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != FALSE;
}

bool isChecked(HWND dialog, int id) {
  HWND button = control(dialog, id);
  // With -1 as fallback, a button that does not answer counts as not checked, and so does one in
  // the indeterminate state.
  return button != nullptr && sendA(button, BM_GETCHECK, 0, 0, -1) == BST_CHECKED;
}

bool clickCheckBox(HWND dialog, int id) {
  HWND button = control(dialog, id);
  if (!button || !IsWindowEnabled(button)) return false;
  // BM_CLICK goes to the button itself, so that it changes its mark and notifies the dialog;
  // WM_COMMAND alone would leave the mark as it is. As the click is only queued, isChecked may
  // still see the old state right afterwards, so poll with waitUntil.
  return PostMessageA(button, BM_CLICK, 0, 0) != FALSE;
}

bool isEnabled(HWND dialog, int id) {
  HWND c = control(dialog, id);
  return c != nullptr && IsWindowEnabled(c) != FALSE;
}

bool setEditText(HWND dialog, int id, const std::string& text) {
  HWND edit = control(dialog, id);
  if (!edit) return false;
  // WM_SETTEXT's text is copied across processes by the system.
  DWORD_PTR result = 0;
  // The text is sent and in place before EN_CHANGE is queued, so the handler reads the new text. A
  // multi-line edit does not raise EN_CHANGE for WM_SETTEXT by itself; a single-line one does, so
  // its dialog may be notified twice.
  return SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0 &&
         PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                      reinterpret_cast<LPARAM>(edit)) != FALSE;
}

// Returns -1 for a missing or unanswering list, which differs from 0 for an empty one.
int listBoxCount(HWND dialog, int id) {
  HWND list = control(dialog, id);
  return list ? static_cast<int>(sendA(list, LB_GETCOUNT, 0, 0, -1)) : -1;
}

std::vector<std::string> listBoxItems(HWND dialog, int id) {
  std::vector<std::string> items;
  HWND list = control(dialog, id);
  if (!list) return items;
  const int count = static_cast<int>(sendA(list, LB_GETCOUNT, 0, 0, -1));
  for (int i = 0; i < count; ++i) {
    // Read as UTF-16: the system copies LB_GETTEXT's buffer back across
    // processes, and Wine's ANSI form of that copy keeps one character only.
    const LRESULT length = sendW(list, LB_GETTEXTLEN, i, 0, -1);
    // Stopping here, rather than skipping the item, keeps each returned position equal to the list
    // box index.
    if (length < 0) break;
    // One extra character makes room for the terminator that LB_GETTEXT writes.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    if (sendW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&wide[0]), -1) < 0) break;
    // LB_GETTEXTLEN may report more than the real length, so the text is cut at its first
    // terminator.
    wide.resize(std::wcslen(wide.c_str()));
    std::string text(wide.size() * 2 + 1, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), &text[0],
                                      static_cast<int>(text.size()), nullptr, nullptr);
    // An empty item gives n = 0 and is still added as an empty string, so later items keep their
    // index.
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    items.push_back(text);
  }
  return items;
}

int listBoxSelection(HWND dialog, int id) {
  HWND list = control(dialog, id);
  return list ? static_cast<int>(sendA(list, LB_GETCURSEL, 0, 0, -1)) : -1;
}

namespace {
// Selection and notification are both posted, in this order, to the one
// thread of list and dialog: the dialog sees the selection it is told about
// even when the next selection follows at once.
bool postListBoxChoice(HWND dialog, int id, int index, WORD notification) {
  HWND list = control(dialog, id);
  // The negative check is needed because LB_SETCURSEL takes -1 as "clear the selection". With 3
  // items, index 3 is refused; if the list does not answer, the count of -1 refuses every index.
  if (!list || index < 0 || index >= static_cast<int>(sendA(list, LB_GETCOUNT, 0, 0, -1))) {
    return false;
  }
  // LB_SETCURSEL does not make the list notify its parent, so the notification is posted
  // separately, with the control id in the low word and the code in the high word.
  return PostMessageA(list, LB_SETCURSEL, index, 0) != FALSE &&
         PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notification),
                      reinterpret_cast<LPARAM>(list)) != FALSE;
}
}  // namespace

bool selectListBoxItem(HWND dialog, int id, int index) {
  return postListBoxChoice(dialog, id, index, LBN_SELCHANGE);
}

bool doubleClickListBoxItem(HWND dialog, int id, int index) {
  return postListBoxChoice(dialog, id, index, LBN_DBLCLK);
}

namespace {
// Control numbers of the common file dialogs: the name combo box of the
// Explorer-style dialog, the name edit of the older one.
constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1
}  // namespace

// Doubles as the test for a file dialog: the result is non-null only if the window has both an OK
// button and a name field.
HWND fileDialogNameControl(HWND fileDialog) {
  if (fileDialog == nullptr || GetDlgItem(fileDialog, IDOK) == nullptr) return nullptr;
  if (HWND combo = GetDlgItem(fileDialog, kFileNameCombo)) {
    // FindWindowExA looks at direct children only. If the edit is not directly inside the combo
    // box, the combo box itself is returned and receives the text.
    if (HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr)) return edit;
    return combo;
  }
  return GetDlgItem(fileDialog, kFileNameEdit);
}

// The dialog counts as found only once its name field and OK button exist, so the result can go
// straight to chooseFileInDialog.
HWND waitForFileDialog(const Program& program, unsigned timeoutMs) {
  return program.waitForWindow([](HWND w) { return fileDialogNameControl(w) != nullptr; },
                               timeoutMs);
}

bool chooseFileInDialog(HWND fileDialog, const std::string& path) {
  HWND name = fileDialogNameControl(fileDialog);
  if (name == nullptr) return false;
  DWORD_PTR result = 0;
  // WM_SETTEXT is sent and finished before OK is posted, so the dialog confirms the new path. If
  // the text is not accepted, OK is not pressed.
  if (SendMessageTimeoutA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()),
                          SMTO_ABORTIFHUNG, 5000, &result) == 0) {
    return false;
  }
  return PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(fileDialog, IDOK))) != FALSE;
}

bool cancelFileDialog(HWND fileDialog) {
  if (fileDialogNameControl(fileDialog) == nullptr) return false;
  return PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(fileDialog, IDCANCEL))) != FALSE;
}

std::vector<std::string> comboItems(HWND dialog, int id) {
  std::vector<std::string> items;
  HWND combo = control(dialog, id);
  if (!combo) return items;
  const LRESULT count = sendA(combo, CB_GETCOUNT, 0, 0, -1);
  for (LRESULT i = 0; i < count; ++i) {
    // The wide form: the system copies it whole across processes.
    wchar_t wide[512] = {};
    const LRESULT len = sendW(combo, CB_GETLBTEXTLEN, i, 0, -1);
    // Items that are empty, unanswered or too long for the buffer (512 characters or more, as the
    // terminator needs one) become empty strings, so positions still match the indexes used by
    // selectComboItem.
    if (len <= 0 || len >= static_cast<LRESULT>(sizeof wide / sizeof wide[0])) {
      items.emplace_back();
      continue;
    }
    sendW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide), -1);
    char buf[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, buf, sizeof buf, nullptr, nullptr);
    items.emplace_back(buf);
  }
  return items;
}

// A missing combo box reaches sendA as a null window, fails there and gives -1, the same value as
// no selection.
int comboSelection(HWND dialog, int id) {
  return static_cast<int>(sendA(control(dialog, id), CB_GETCURSEL, 0, 0, -1));
}

bool selectComboItem(HWND dialog, int id, int index) {
  HWND combo = control(dialog, id);
  // CB_SETCURSEL answers with the new index, so an index past the end, answered with -1, is
  // refused. It does not raise CBN_SELCHANGE, hence the post below.
  if (!combo || sendA(combo, CB_SETCURSEL, index, 0, -1) != index) return false;
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo)) != FALSE;
}

// The system does not copy the structure of TCM_GETITEMA between processes, so the request and its
// text buffer are placed in the memory of the tab control's process and read back from there. The
// layout of TCITEMA depends on pointer size, so driver and program must have the same one. If the
// process cannot be opened, the list is empty.
std::vector<std::string> tabTexts(HWND tabControl) {
  std::vector<std::string> texts;
  DWORD pid = 0;
  GetWindowThreadProcessId(tabControl, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return texts;
  constexpr SIZE_T kText = 256;
  // One block holds the TCITEMA followed directly by 256 bytes of text.
  char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(TCITEMA) + kText,
                                                   MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    const LRESULT count = sendA(tabControl, TCM_GETITEMCOUNT, 0, 0, -1);
    for (LRESULT i = 0; i < count; ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      // This address is valid in the other process only and must not be dereferenced here.
      item.pszText = remote + sizeof(TCITEMA);
      item.cchTextMax = kText;
      char text[kText] = {};
      SIZE_T done = 0;
      WriteProcessMemory(process, remote, &item, sizeof item, &done);
      // Clears the remote text before each request, so nothing of the previous tab's text remains.
      WriteProcessMemory(process, remote + sizeof(TCITEMA), text, kText, &done);
      // Reads 255 of the 256 bytes; the last local byte stays zero and terminates the text.
      if (sendA(tabControl, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(remote), 0) &&
          ReadProcessMemory(process, remote + sizeof(TCITEMA), text, kText - 1, &done)) {
        texts.emplace_back(text);
      } else {
        texts.emplace_back();
      }
    }
    // MEM_RELEASE requires a size of 0 and frees the whole block.
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return texts;
}

int tabSelection(HWND tabControl) {
  return static_cast<int>(sendA(tabControl, TCM_GETCURSEL, 0, 0, -1));
}

bool selectTab(HWND tabControl, int index, unsigned timeoutMs) {
  // Moving the focus of a tab control without button style selects the
  // item and sends the parent its selection-change notifications.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(tabControl, TCM_SETCURFOCUS, index, 0, SMTO_ABORTIFHUNG, timeoutMs, &result);
  // The outcome is judged by the selection itself, not by the answer to the message. Send and wait
  // each get timeoutMs, so with 2000 the call can take about 4000 ms.
  return waitUntil([&] { return tabSelection(tabControl) == index; }, timeoutMs);
}

// Hidden dialogs are included, unlike in Program::windows(), so pages that are not currently shown
// appear too.
std::vector<HWND> childDialogs(HWND parent) {
  std::vector<HWND> out;
  for (HWND c : allChildren(parent)) {
    if (GetParent(c) == parent && className(c) == "#32770") out.push_back(c);
  }
  return out;
}

// The command is only queued, so the window state is polled for up to five seconds before success
// is reported.
bool minimize(HWND window) {
  return PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0) != FALSE &&
         waitUntil([&] { return IsIconic(window) != FALSE; }, 5000);
}

bool restore(HWND window) {
  return PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0) != FALSE &&
         waitUntil([&] { return IsIconic(window) == FALSE; }, 5000);
}

bool closeMessageBox(const MessageBoxInfo& box) {
  if (!box.window) return false;
  HWND ok = GetDlgItem(box.window, IDOK);
  // A box without an IDOK button gets IDCANCEL instead, with a null button handle in the message.
  const int id = ok ? IDOK : IDCANCEL;
  return PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(ok)) != FALSE;
}

// The condition is checked before the clock, so it runs at least once even with a timeout of 0,
// and once more after the last sleep. With 50 ms it is checked at about 0, 20, 40 and 60 ms. A
// condition that blocks can overrun the limit, since time is only read between checks.
bool waitUntil(const std::function<bool()>& condition, unsigned timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}

bool saveScreenshot(const std::string& bmpPath) {
  // The virtual screen covers all monitors, and its origin is negative when one lies left of or
  // above the primary monitor. That is why x and y are passed to BitBlt as the source position.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;  // bottom-up, as BMP files store it
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY | CAPTUREBLT);
    // GDI may batch drawing calls; the flush completes the copy before bits is read directly.
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, (15 +
    // 3) / 4 = 4, and so a stride of 16.
    const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) / 4) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels follow the two headers directly, at 14 +
    // 40 = 54 bytes.
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + imageSize;
    if (FILE* f = std::fopen(bmpPath.c_str(), "wb")) {
      ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 &&
           std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
           std::fwrite(bits, imageSize, 1, f) == 1;
      // fclose stands first so that the file is closed even after a failed write; a failure while
      // flushing also makes the result false.
      ok = std::fclose(f) == 0 && ok;
    }
    // The bitmap must be deselected before it is deleted, because GDI does not delete a bitmap
    // that is selected into a device context.
    SelectObject(mem, old);
    DeleteObject(dib);
  }
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

std::string makeWorkFolder(const std::string& tag) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  static int counter = 0;
  char name[MAX_PATH];
  // Process id and counter keep folders apart between running drivers and between calls: tag "ui"
  // in process 1234 gives "orvanta_ui_1234_1\" first, then "orvanta_ui_1234_2\". The trailing
  // backslash lets callers append a file name directly.
  std::snprintf(name, sizeof name, "%sorvanta_%s_%lu_%d\\", temp, tag.c_str(),
                GetCurrentProcessId(), ++counter);
  CreateDirectoryA(name, nullptr);
  // Start empty: remove what an earlier run with the same process id left.
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA((std::string(name) + "*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA((std::string(name) + fd.cFileName).c_str());
      }
    } while (FindNextFileA(find, &fd));
    FindClose(find);
  }
  return name;
}

std::vector<std::uint32_t> clientPixels(HWND window, int left, int top, int width, int height) {
  std::vector<std::uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  // The cast makes the multiplication run in size_t instead of int.
  pixels.resize(static_cast<std::size_t>(width) * height);
  HDC client = GetDC(window);
  HDC mem = CreateCompatibleDC(client);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  // The negative height makes the rows run from top to bottom, so the pixel at (x, y) of the area
  // is pixels[y * width + x]. At 32 bits the rows need no padding, which allows the single memcpy
  // below.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, width, height, client, left, top, SRCCOPY);
  GdiFlush();
  // If the bitmap could not be created, the result still has width * height entries, all zero.
  if (bits != nullptr) std::memcpy(pixels.data(), bits, pixels.size() * 4);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(window, client);
  return pixels;
}

}  // namespace uidriver
