// The program's command-line options: plain substring search of the raw
// command line, case-sensitive, in a fixed order; any other text is ignored.
#pragma once

#include "orvanta/app/app_context.h"

void ParseCommandLine(AppContext& app, const char* commandLine);
