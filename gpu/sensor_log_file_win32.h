// The sensor log's file: opened on the refresh thread, appended to once per
// logged pass (write and flush), closed when the thread ends.
#pragma once

#include <windows.h>

#include <string>

namespace Brontide {

class SensorLogFile {
 public:
  SensorLogFile() = default;
  ~SensorLogFile() { close(); }
  SensorLogFile(const SensorLogFile&) = delete;
  SensorLogFile& operator=(const SensorLogFile&) = delete;

  // Opens utf8Path for appending. A new or empty file gets header first; an
  // existing file is used only when its first line is header (its line end
  // aside), otherwise it is closed untouched. False with the reason (UTF-8)
  // when the file cannot be used.
  bool open(const std::string& utf8Path, const std::string& header, std::string* reason);
  // Writes text at the end of the file in one call and flushes it to disk.
  bool append(const std::string& text, std::string* reason);
  bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }
  void close();

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  // A line end still owed to a file whose last row was cut short.
  std::string pendingLineEnd_;
};

// UTF-8 to UTF-16 and back (empty on failure).
std::wstring widenUtf8(const std::string& utf8);
std::string narrowToUtf8(const std::wstring& wide);
// The system's text for an error code, UTF-8, without a trailing line end.
std::string systemErrorText(DWORD code);

}  // namespace Brontide
