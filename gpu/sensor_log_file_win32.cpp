/*
 * Keeps an append-only text log on disk through the Win32 file API, along with the UTF-8/UTF-16
 * conversions and system error texts it needs. open() checks that a non-empty file begins with the
 * expected header line, moves to the end and stores the handle; an empty file gets the header
 * through append(). append() writes its text at the current position and then flushes. The handle
 * and an owed line end are the shared state, and close() resets both, so one object can be opened
 * again.
 */
#include "gpu/sensor_log_file_win32.h"

#include <vector>

namespace Brontide {

namespace {

// How much of an existing file is read to find its first line.
constexpr DWORD kHeaderProbeBytes = 4096;

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::wstring widenUtf8(const std::string& utf8) {
  // MultiByteToWideChar reports an input length of 0 as an error, so empty text returns before the
  // call.
  if (utf8.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  if (n <= 0) return std::wstring();
  // With an explicit input length, n counts no terminator, so the string gets exactly n units: the
  // two UTF-8 bytes of "é" give n = 1.
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

std::string narrowToUtf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n,
                      nullptr, nullptr);
  return out;
}

std::string systemErrorText(DWORD code) {
  wchar_t buf[512] = {};
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, buf, sizeof buf / sizeof buf[0], nullptr);
  // n is the stored length without the terminator, or 0 on failure. System texts usually end in a
  // line end, which is stripped. With no text, code 5 becomes "System error 5."
  std::string text = n > 0 ? withoutLineEnd(narrowToUtf8(std::wstring(buf, n))) : std::string();
  if (text.empty()) text = "System error " + std::to_string(code) + ".";
  return text;
}

bool SensorLogFile::open(const std::string& utf8Path, const std::string& header,
                         std::string* reason) {
  // Lets go of a file from an earlier open, so each failed return below leaves the object closed.
  close();
  const std::wstring path = widenUtf8(utf8Path);
  if (path.empty()) {
    *reason = "The file name is not valid.";
    return false;
  }
  // Others may read the log while the monitor writes it.
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    *reason = "The file cannot be opened: " + systemErrorText(GetLastError());
    return false;
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(f, &size)) size.QuadPart = 0;
  std::string pending;
  if (size.QuadPart > 0) {
    std::vector<char> start(kHeaderProbeBytes);
    DWORD got = 0;
    if (!ReadFile(f, start.data(), kHeaderProbeBytes, &got, nullptr)) {
      *reason = "The file cannot be read: " + systemErrorText(GetLastError());
      // Closed after the reason is built, because CloseHandle can itself change the last error
      // code.
      CloseHandle(f);
      return false;
    }
    const std::string text(start.data(), got);
    const std::size_t lineEnd = text.find('\n');
    // The first line must end within the probed bytes; otherwise the file is refused even if its
    // text equals the header. Both sides are stripped, so "a,b\r\n" in the file matches a header
    // given as "a,b\n".
    if (lineEnd == std::string::npos ||
        withoutLineEnd(text.substr(0, lineEnd)) != withoutLineEnd(header)) {
      *reason = "The file starts with other columns than this monitor writes; it is left as it was.";
      CloseHandle(f);
      return false;
    }
    // A row cut short (the process ended while writing) gets its line end
    // before the next rows.
    LARGE_INTEGER last = {};
    // An offset of -1 from the end selects the last byte. lastByte starts as a line end, so a
    // failed seek or read owes nothing.
    last.QuadPart = -1;
    char lastByte = '\n';
    DWORD one = 0;
    if (SetFilePointerEx(f, last, nullptr, FILE_END) &&
        ReadFile(f, &lastByte, 1, &one, nullptr) && one == 1 && lastByte != '\n') {
      pending = "\r\n";
    }
  }
  // The reads above moved the file position, and WriteFile on this handle writes at that position,
  // so it must return to the end or old rows would be overwritten.
  LARGE_INTEGER zero = {};
  if (!SetFilePointerEx(f, zero, nullptr, FILE_END)) {
    *reason = "The file cannot be opened: " + systemErrorText(GetLastError());
    CloseHandle(f);
    return false;
  }
  file_ = f;
  pendingLineEnd_ = pending;
  // file_ is already set here because append() refuses to work without it.
  if (size.QuadPart == 0 && !append(header, reason)) {
    close();
    return false;
  }
  return true;
}

bool SensorLogFile::append(const std::string& text, std::string* reason) {
  if (file_ == INVALID_HANDLE_VALUE) {
    *reason = "The file is not open.";
    return false;
  }
  // Both parts go out in one call: with "\r\n" owed, a 10-byte row makes a 12-byte write.
  const std::string all = pendingLineEnd_ + text;
  DWORD written = 0;
  if (!WriteFile(file_, all.data(), static_cast<DWORD>(all.size()), &written, nullptr)) {
    *reason = "Writing failed: " + systemErrorText(GetLastError());
    return false;
  }
  if (written != all.size()) {
    *reason = "Writing failed: " + std::to_string(written) + " of " + std::to_string(all.size()) +
              " bytes written.";
    return false;
  }
  // Cleared after a complete write, so a failed WriteFile still owes the line end to the next
  // call. A failed flush below does not restore it, as the bytes were already handed over.
  pendingLineEnd_.clear();
  if (!FlushFileBuffers(file_)) {
    *reason = "Writing failed: " + systemErrorText(GetLastError());
    return false;
  }
  return true;
}

void SensorLogFile::close() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  pendingLineEnd_.clear();
}

}  // namespace Brontide
