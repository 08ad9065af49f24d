// Test support (Windows): run a program, capture its output, read key/value lines.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  bool started = false;
  unsigned long exitCode = 0;
  bool timedOut = false;
  std::string output;  // standard output and standard error, interleaved
};

// Folder of the running test program, with a trailing backslash.
std::string programFolder();

// This process's environment block with changes applied: "NAME=value" sets,
// "NAME=" removes; names match whatever their case. Ready for CreateProcess.
std::string environmentBlock(const std::vector<std::string>& changes);

// Runs commandLine (program path first) with extra environment entries
// ("NAME=value"; a "NAME=" entry removes NAME) and waits up to timeoutMs.
ProcessResult runProcess(const std::string& commandLine,
                         const std::vector<std::string>& extraEnvironment = {},
                         unsigned long timeoutMs = 60000);

// "label: value" lines into a map (the first occurrence of a label wins).
std::map<std::string, std::string> parseLabelLines(const std::string& text);
// The value of label in such a map; "<missing>" when the label is absent.
std::string labelValue(const std::map<std::string, std::string>& lines, const std::string& label);

// Reads a whole file (also /proc files through Wine's Z: drive); empty on failure.
std::string readWholeFile(const std::string& path);

// A top-level window of this process with the given class; null when none.
// (Other test processes may have windows of the same class.)
void* findOwnWindowOfClass(const char* className);

// Sets (or with value null deletes) HKCU\Software\Wine\AppDefaults\<exe>\Version.
bool setWineAppVersion(const std::string& exeName, const char* version);

// Marks for leak checks, compared before and after many repetitions.
// Open handles of this process: the system's count where it keeps one (Wine
// answers 0), else the highest slot a batch of new handles gets (handles left
// open fill the free slots and push it up). Never 0 on success.
unsigned long handleMark();
// Bytes committed to this process (PagefileUsage: Wine answers 0 for
// PrivateUsage); 0 when the system does not tell.
std::size_t memoryMark();
// Threads of this process now, the host's own threads under Wine included (0
// when the system does not tell). A demo run
// leaves the driver's worker threads behind for a moment after its own thread
// ends; a soak waits for the count to come back before the next run, so runs
// never overlap however fast windows are destroyed.
std::size_t threadCount();

}  // namespace testsupport
