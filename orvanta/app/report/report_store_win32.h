// Generating the program's full report into its report store
// (ProgramReport()), for the report dialog and the command-line export.
#pragma once

// Reads the snapshot, builds both documents and keeps them, once per run;
// later calls return at once.
void GenerateReport();
