// Start-up benchmark: time from process creation to the first paint of
// orvanta's main dialog, less its one-second CPU clock measurement, against
// the minimal OpenGL program (process creation to exit). Rounds alternate
// the two programs so that both see the same machine load.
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

  std::vector<double> minimal, orvanta, cpuClock;
  for (int r = 0; r < rounds; ++r) {
    PROCESS_INFORMATION pi{};
    double t0 = nowMs();
    if (!startProcess(dir + "startbench_wglmin.exe", "", &pi)) {
      std::fprintf(stderr, "startbench: cannot start startbench_wglmin.exe\n");
      return 1;
    }
    WaitForSingleObject(pi.hProcess, 60000);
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
    // The CPU clock is measured between these two lines of the trace log.
    const std::string log = readFile(work + "Orvanta_trace.log");
    const double a = stampMs(log, "Detected graphics cards and GPUs:");
    const double b = stampMs(log, "Tevrin startup");
    const double cpu = a >= 0 && b >= a ? b - a : 0;
    minimal.push_back(tMinimal);
    orvanta.push_back(tPainted - cpu);
    cpuClock.push_back(cpu);
    const double banner = stampMs(log, "startup");
    std::printf("round %d: minimal %.0f ms, orvanta first paint %.0f ms (CPU clock %.0f ms) -> %.0f ms"
                " [to start banner %.0f ms, library %.0f ms, after it %.0f ms]\n",
                r + 1, tMinimal, tPainted, cpu, tPainted - cpu, banner - startOfDayMs, a - banner,
                tPainted - (b - startOfDayMs));
    std::fflush(stdout);
  }
  const double m = median(minimal), o = median(orvanta);
  std::printf("median minimal: %.0f ms\nmedian orvanta (less CPU clock): %.0f ms\n"
              "median CPU clock measurement: %.0f ms\nratio: %.2f (target 1.25 or less)\n",
              m, o, median(cpuClock), m > 0 ? o / m : 0);
  return 0;
}
