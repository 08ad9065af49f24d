// The main dialog (tab control, pages, demo lists, title timer).
#pragma once

// Runs dialog 129 modally; returns when the user quits, false when the
// dialog could not be created.
bool RunMainDialog();

// Puts GPU 0's temperature into the title (long or short form); returns it.
float UpdateTemperatureTitle();
