// "Submit" of the Tools page's "Validation" box and the "Check For
// Updates..." of the About page: the two requests to the maker's web server.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "orvanta/app/online/validation_record.h"

// The machine identifier sent as value 33: a one-way digest of the first
// network adapter's hardware address in the address's own form
// ("3F-0A-91-...", as many bytes as the address; MachineIdentifierText), or
// "00-00-00-00-00-00" when the system gives none. The address itself never
// leaves this function.
std::string GetMacAddressText();

// The record of this machine with the e-mail and name typed by the user.
ValidationRecord ReadValidationRecord(const char* email, const char* name);

// Reads edits 1140 and 1141 of the Tools page, checks the e-mail, sends the
// record and shows the outcome. Does nothing without a graphics adapter.
void SubmitValidation(HWND toolsPage);

// Asks the server for the newest version: 1 newer, 0 not newer, -1 failed.
// Stores the server's version in the application object.
std::int32_t CheckForUpdate();
// Held while a shader check, a submission or an update check runs: the
// buttons that start them ignore clicks meanwhile (message boxes and the lock
// wait keep handling messages, so a second click could otherwise start one
// inside the other).
class UserActionGuard {
 public:
  UserActionGuard() : entered_(!busy_) { busy_ = true; }
  ~UserActionGuard() {
    if (entered_) busy_ = false;
  }
  UserActionGuard(const UserActionGuard&) = delete;
  UserActionGuard& operator=(const UserActionGuard&) = delete;
  bool entered() const { return entered_; }

 private:
  static inline bool busy_ = false;
  bool entered_;
};

// Button 1141 of the About page: the check, then the info box or dialog 140.
void RunUpdateCheck(HWND aboutPage);
