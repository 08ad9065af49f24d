// Start-up benchmark: time from process creation to the first paint of
// orvanta's main dialog (what the user waits for; the CPU clock is measured
// on a worker beside start-up, and when its result came is printed too),
// against the minimal OpenGL program (process creation to exit). Rounds alternate
// the two programs so that both see the same machine load, and both are
// polled the same way (a window search every 2 ms) while they run.
//
//   startbench.exe [rounds]     (run from the folder holding both programs)
//   startbench.exe --watch FILE
//       waits for orvanta's main dialog to be painted (orvanta started by the
//       caller), writes the local time of day in milliseconds to FILE, then
//       quits orvanta; "ready" is written to FILE.ready once it watches.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double nowMs() {
  static LARGE_INTEGER f = [] {
    LARGE_INTEGER v;
    QueryPerformanceFrequency(&v);
    return v;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

std::string folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s(path);
  return s.substr(0, s.find_last_of("\\/") + 1);
}

bool startProcess(const std::string& exe, const std::string& cwd, PROCESS_INFORMATION* pi) {
  std::string line = "\"" + exe + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        cwd.empty() ? nullptr : cwd.c_str(), &si, pi) != FALSE;
}

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK findMain(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char title[64] = {};
  if (pid == s->pid && IsWindowVisible(w) && GetWindowTextA(w, title, sizeof title) &&
      std::string(title).rfind("Pelwick Orvanta", 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// Milliseconds of the day of a trace line's time stamp ("... HH:MM:SS.mmm [").
double stampMs(const std::string& log, const char* message) {
  const std::size_t at = log.find(message);
  if (at == std::string::npos) return -1;
  const std::size_t lineStart = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
  int h = 0, m = 0, s = 0, ms = 0;
  if (std::sscanf(log.c_str() + lineStart + 11, "%d:%d:%d.%d", &h, &m, &s, &ms) != 4) return -1;
  return ((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms;
}

std::string readFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

}  // namespace

double localMsOfDay() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return ((st.wHour * 60.0 + st.wMinute) * 60.0 + st.wSecond) * 1000.0 + st.wMilliseconds;
}

BOOL CALLBACK findAnyMain(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char title[64] = {};
  if (IsWindowVisible(w) && GetWindowTextA(w, title, sizeof title) &&
      std::string(title).rfind("Pelwick Orvanta", 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

int watch(const std::string& file) {
  if (FILE* f = std::fopen((file + ".ready").c_str(), "w")) {
    std::fputs("ready\n", f);
    std::fclose(f);
  }
  const double start = nowMs();
  while (nowMs() - start < 60000) {
    Search s{0, nullptr};
    EnumWindows(findAnyMain, reinterpret_cast<LPARAM>(&s));
    if (s.found && !GetUpdateRect(s.found, nullptr, FALSE)) {
      const double t = localMsOfDay();
      if (FILE* f = std::fopen(file.c_str(), "w")) {
        std::fprintf(f, "%.0f\n", t);
        std::fclose(f);
      }
      PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return 0;
    }
    Sleep(2);
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--watch") return watch(argv[2]);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string dir = folder();
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string work = std::string(temp) + "orvanta_startbench\\";
  CreateDirectoryA(work.c_str(), nullptr);

  std::vector<double> minimal, orvanta;
  for (int r = 0; r < rounds; ++r) {
    PROCESS_INFORMATION pi{};
    double t0 = nowMs();
    if (!startProcess(dir + "startbench_wglmin.exe", "", &pi)) {
      std::fprintf(stderr, "startbench: cannot start startbench_wglmin.exe\n");
      return 1;
    }
    // Polled exactly as orvanta is below, so that both programs share the
    // processors and the wineserver with the same window search.
    while (nowMs() - t0 < 60000) {
      Search s{pi.dwProcessId, nullptr};
      EnumWindows(findMain, reinterpret_cast<LPARAM>(&s));
      if (WaitForSingleObject(pi.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    const double tMinimal = nowMs() - t0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    DeleteFileA((work + "Orvanta_trace.log").c_str());
    SYSTEMTIME st;
    GetLocalTime(&st);
    const double startOfDayMs =
        ((st.wHour * 60.0 + st.wMinute) * 60.0 + st.wSecond) * 1000.0 + st.wMilliseconds;
    t0 = nowMs();
    if (!startProcess(dir + "orvanta.exe", work, &pi)) {
      std::fprintf(stderr, "startbench: cannot start orvanta.exe\n");
      return 1;
    }
    double tPainted = -1;
    while (nowMs() - t0 < 60000) {
      Search s{pi.dwProcessId, nullptr};
      EnumWindows(findMain, reinterpret_cast<LPARAM>(&s));
      // Shown, and nothing left to paint: the first paint is done.
      if (s.found && !GetUpdateRect(s.found, nullptr, FALSE)) {
        tPainted = nowMs() - t0;
        PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        break;
      }
      if (WaitForSingleObject(pi.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (tPainted < 0) {
      std::fprintf(stderr, "startbench: orvanta's main window did not appear\n");
      return 1;
    }
    // Phases from the trace log: the start banner, the end of the library's
    // detection, and the CPU clock's result from its worker.
    const std::string log = readFile(work + "Orvanta_trace.log");
    const double banner = stampMs(log, "startup") - startOfDayMs;
    const double detected = stampMs(log, "Detected graphics cards and GPUs:") - startOfDayMs;
    // Usually absent: orvanta is closed at its first paint, before the
    // clock's second is over.
    const double clockStamp = stampMs(log, "CPU clock:");
    const double clock = clockStamp >= 0 ? clockStamp - startOfDayMs : -1;
    minimal.push_back(tMinimal);
    orvanta.push_back(tPainted);
    char clockText[64] = "not before the window closed";
    if (clock >= 0) std::snprintf(clockText, sizeof clockText, "at %.0f ms", clock);
    std::printf("round %d: minimal %.0f ms, orvanta first paint %.0f ms"
                " [to start banner %.0f ms, library %.0f ms, after it %.0f ms; CPU clock result"
                " %s]\n",
                r + 1, tMinimal, tPainted, banner, detected - banner, tPainted - detected, clockText);
    std::fflush(stdout);
  }
  const double m = median(minimal), o = median(orvanta);
  std::printf("median minimal: %.0f ms\nmedian orvanta first paint (CPU clock measured beside it):"
              " %.0f ms\nratio: %.2f (target 1.5 or less)\n",
              m, o, m > 0 ? o / m : 0);
  return 0;
}
