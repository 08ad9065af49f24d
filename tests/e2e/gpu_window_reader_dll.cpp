// Test helper loaded into a running gpu.exe: menus and scroll bars are
// process-local under Wine, so this DLL reads them from inside the process and
// answers each request with a report (gpu_window_reader_protocol.h).
#include <windows.h>

#include <string>

#include "tests/e2e/gpu_window_reader_protocol.h"

namespace {

// Carries the wanted pid into the enumeration and the match back out, because EnumWindows hands
// its callback a single LPARAM. found stays null when no window matches.
struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK visit(HWND hwnd, LPARAM lp) {
  Search* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  // Both tests are needed, since another process can own a window of the same class. A class name
  // too long for cls is cut to 31 characters, which still cannot equal the four-letter name.
  if (pid == s->pid && lstrcmpiA(cls, "GPUV") == 0) {
    s->found = hwnd;
    // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well, so
    // report() tests found instead of the return value.
    return FALSE;
  }
  return TRUE;
}

std::string report() {
  Search s{GetCurrentProcessId(), nullptr};
  EnumWindows(visit, reinterpret_cast<LPARAM>(&s));
  std::string out;
  if (s.found == nullptr) return "window: none\n";
  out += "window: found\n";
  HMENU menu = GetMenu(s.found);
  char text[256];
  // -1 tells a window without a menu from one whose menu bar is empty (0); the loop below runs for
  // neither.
  const int count = menu != nullptr ? GetMenuItemCount(menu) : -1;
  out += "popups: " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    text[0] = '\0';
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    out += "popup" + std::to_string(i) + ": " + text + "\n";
    HMENU sub = GetSubMenu(menu, i);
    const int items = sub != nullptr ? GetMenuItemCount(sub) : 0;
    for (int k = 0; k < items; ++k) {
      // Cleared before each read, so an entry without text, such as a separator, gives an empty
      // string and not the previous entry's text.
      text[0] = '\0';
      GetMenuStringA(sub, k, text, sizeof text, MF_BYPOSITION);
      // The third entry of the first popup becomes "item0.2: <text> #<id>". An entry that opens a
      // submenu has no id of its own and shows as #4294967295.
      out += "item" + std::to_string(i) + "." + std::to_string(k) + ": " + text + " #" +
             std::to_string(GetMenuItemID(sub, k)) + "\n";
    }
  }
  text[0] = '\0';
  GetMenuStringA(menu, 32771, text, sizeof text, MF_BYCOMMAND);
  out += std::string("view: ") + text + "\n";
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  // When the call fails, the four scroll lines are left out altogether, so a reader has to treat
  // these labels as optional.
  if (GetScrollInfo(s.found, SB_VERT, &si)) {
    out += "scroll.min: " + std::to_string(si.nMin) + "\n";
    out += "scroll.max: " + std::to_string(si.nMax) + "\n";
    out += "scroll.pos: " + std::to_string(si.nPos) + "\n";
    out += "scroll.page: " + std::to_string(si.nPage) + "\n";
  }
  DWORD handles = 0;
  // The count includes the two event handles serve() holds, so it suits comparison between reports
  // better than use as an absolute figure.
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  out += "handles: " + std::to_string(handles) + "\n";
  out += "gdi_objects: " + std::to_string(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) + "\n";
  out += "user_objects: " + std::to_string(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) + "\n";
  RECT rc = {};
  GetClientRect(s.found, &rc);
  out += "client: " + std::to_string(rc.right) + "x" + std::to_string(rc.bottom) + "\n";
  return out;
}

DWORD WINAPI serve(void*) {
  const DWORD pid = GetCurrentProcessId();
  // The events are opened, not created: they must exist before the DLL is loaded. Otherwise this
  // thread ends at once and no request is ever answered.
  HANDLE request = OpenEventA(SYNCHRONIZE, FALSE, windowreader::requestEventName(pid).c_str());
  HANDLE done = OpenEventA(EVENT_MODIFY_STATE, FALSE, windowreader::doneEventName(pid).c_str());
  if (request == nullptr || done == nullptr) {
    if (request != nullptr) CloseHandle(request);
    if (done != nullptr) CloseHandle(done);
    return 1;
  }
  const std::string path = windowreader::reportPath(pid);
  while (WaitForSingleObject(request, INFINITE) == WAIT_OBJECT_0) {
    const std::string text = report();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      CloseHandle(file);
    }
    // Set only after the file is closed, because it is opened without sharing and the client could
    // not read it earlier. It is also set when the file could not be created, so the client does
    // not wait in vain.
    SetEvent(done);
  }
  return 0;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // DllMain runs under the loader lock, so the endless wait needs its own thread; LoadLibraryA
    // can then return to the loading side. Closing the handle does not stop the thread.
    HANDLE t = CreateThread(nullptr, 0, serve, nullptr, 0, nullptr);
    if (t != nullptr) CloseHandle(t);
  }
  return TRUE;
}
