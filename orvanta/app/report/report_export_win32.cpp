// Report files: writing them with every error checked, and the command
// line's run that writes them without a window.
#include <windows.h>

#include <string>

#include "karvex/Karvex.h"
#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/web_link_table.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/app/report/report_export_win32.h"
#include "orvanta/app/report/report_store.h"
#include "orvanta/app/report/report_store_win32.h"
#include "orvanta/app/report/report_xml.h"
#include "orvanta/app/report/report_json_win32.h"
#include "orvanta/app/report/report_snapshot_win32.h"
#include "tevrin/maravel.h"

namespace {

// Turns a Windows error code into text such as "error 5 (Access is denied)". When the system has
// no message for the code, n is 0 and only "error 5" is left.
std::string systemErrorText(DWORD code) {
  char text[256] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string s(text, n < sizeof text ? n : 0);
  // System messages end with a full stop and a line break; both go, so that the text can stand
  // inside brackets and in the middle of a caller's sentence.
  while (!s.empty() &&
         (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) {
    s.pop_back();
  }
  return "error " + std::to_string(code) + (s.empty() ? std::string() : " (" + s + ")");
}

}  // namespace

void WriteErrorLine(const std::string& line) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) {
    // A GUI process started from a console usually has no error handle of its own. Attaching to
    // the parent's console can supply one, so the handle is asked for again afterwards.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) err = GetStdHandle(STD_ERROR_HANDLE);
  }
  // Logged before the early return below, so the line is kept in the trace even when there is no
  // error output to write to.
  Maravel_nsp::mvTraceMgr::getInstance()->logTrace(Maravel_nsp::MV_TRACE_ERROR, "%s", line.c_str());
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

namespace {

// Handles one requested file. An option that was not given counts as success, so it leaves the
// exit code alone; a refused or failed one prints its reason and gives false.
bool writeRequested(const ExportPathOption& option, const char* what, const std::string& bytes) {
  if (!option.given) return true;
  std::string error;
  // Tested before the empty path, because a path that is too long is quoted in the message from
  // option.refused and not from option.path.
  if (option.tooLong) {
    error = "the path is longer than " + std::to_string(kExportPathMaxChars) + " characters";
  } else if (option.path.empty()) {
    error = "no path given";
  } else if (WriteReportFile(option.path.c_str(), bytes, &error)) {
    return true;
  }
  WriteErrorLine(std::string("Orvanta: cannot write the ") + what + " to \"" +
                 (option.tooLong ? option.refused : option.path) + "\": " + error);
  return false;
}

}  // namespace

bool WriteReportFile(const char* path, const std::string& bytes, std::string* error) {
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = "cannot create the file: " + systemErrorText(GetLastError());
    return false;
  }
  // Asked while the handle is still open, as both the flush and the final delete depend on it. A
  // path can also name a device such as CON.
  const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
  std::size_t done = 0;
  DWORD failure = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    // At most 1 MiB goes out per call: 2.5 MiB is written as 1, 1 and 0.5 MiB. A short write just
    // moves done on by what was accepted.
    const DWORD chunk = left > (1u << 20) ? (1u << 20) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      failure = GetLastError();
      break;
    }
    // A call that succeeds but accepts nothing would repeat this loop forever, so it is treated as
    // a full disk.
    if (written == 0) {
      failure = ERROR_DISK_FULL;
      break;
    }
    done += written;
  }
  // Flushing brings out errors that the system's write cache would otherwise hide until after
  // success was reported.
  if (failure == 0 && onDisk && !FlushFileBuffers(file)) failure = GetLastError();
  // Closed even after a failure, and before the delete below: the file was opened without sharing,
  // so it could not be deleted while this handle is open. The first error is the one reported.
  if (!CloseHandle(file) && failure == 0) failure = GetLastError();
  if (failure == 0) return true;
  if (error != nullptr) *error = "cannot write the file: " + systemErrorText(failure);
  // Never a truncated document under the requested name (only a plain file
  // is removed, never a device).
  if (onDisk) DeleteFileA(path);
  return false;
}

namespace {

// Resolves a path against the current directory, so that "a.xml" and ".\a.xml" compare as one
// file. If the call fails or the result needs more than the buffer, the path is returned as given.
std::string fullPath(const std::string& path) {
  char full[1024] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

}  // namespace

int RunReportExport(const ReportExportRequest& request) {
  // One file cannot hold both reports: writing it twice would leave only
  // the second one, so nothing is written.
  struct Named {
    const ExportPathOption* option;
    const char* name;
  } const files[] = {{&request.text, "/export_report="},
                     {&request.xml, "/export_xml="},
                     {&request.json, "/export_json="}};
  // Compares each pair once: 0 with 1, 0 with 2, 1 with 2. An empty path is left out here, as
  // writeRequested reports it with its own message.
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i + 1; j < 3; ++j) {
      const ExportPathOption& a = *files[i].option;
      const ExportPathOption& b = *files[j].option;
      if (a.given && b.given && !a.path.empty() &&
          SameFilePath(fullPath(a.path), fullPath(b.path))) {
        WriteErrorLine(std::string("Orvanta: ") + files[i].name + " and " + files[j].name +
                       " name the same file \"" + a.path + "\": nothing written");
        return 1;
      }
    }
  }
  // The link sections as the Tools page chooses them, so that the report is
  // the one the Report dialog shows.
  const std::int32_t vendor = Karvexnm::Karvex::getInstance()->getMainVendorKind();
  // Only tables not chosen yet are filled in, and this must come before GenerateReport, since the
  // report leaves out a link section whose table is null.
  if (gApp.driverLinks == nullptr) gApp.driverLinks = DriverLinksFor(vendor);
  if (gApp.reviewLinks == nullptr) gApp.reviewLinks = ReviewLinksFor(vendor);
  GenerateReport();
  const std::string& text = ProgramReport().text();
  const std::string& body = ProgramReport().xml();
  bool ok = writeRequested(request.text, "text report", text);
  if (request.xml.given) {
    // The write stands to the left of && so that it runs even when an earlier file failed; one bad
    // path does not stop the others.
    ok = writeRequested(
             request.xml, "XML report",
             XmlExportFileBytes(body, OrvantaHomePageAddress(Karvexnm::webHostSetting()))) &&
         ok;
  }
  if (request.json.given) {
    ReportJsonCompute compute;
    const ComputeInventory& inventory = gApp.compute;
    // A null array leaves its count at the default too, so the JSON writer does not get a count
    // without its records.
    if (inventory.openclPlatforms != nullptr) {
      compute.openclPlatforms = inventory.openclPlatforms;
      compute.openclPlatformCount = inventory.openclPlatformCount;
    }
    if (inventory.cudaDevices != nullptr) {
      compute.cudaDevices = inventory.cudaDevices;
      compute.cudaDeviceCount = inventory.cudaDeviceCount;
    }
    ok = writeRequested(request.json, "JSON report",
                        ReportJsonDocument(ReadReportSnapshot(), "orvanta", &compute)) &&
         ok;
  }
  return ok ? 0 : 1;
}
