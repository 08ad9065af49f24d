// Resource and control numbers of the demo launcher: the start-options
// dialog and the demo window. (Numbers repeat those of the main dialog's
// controls; each is looked up in its own dialog.)
#pragma once

#define IDD_DEMO_OPTIONS 161
#define IDD_DEMO_WINDOW 137

// Start-options dialog 161 ("Go!" is IDOK, "Cancel" IDCANCEL)
#define IDC_DEMO_WIDTH 1108
#define IDC_DEMO_HEIGHT 1109
#define IDC_DEMO_SIZE_GROUP 1110
#define IDC_DEMO_WIDTH_LABEL 1111
#define IDC_DEMO_HEIGHT_LABEL 1112
#define IDC_DEMO_BENCHMARK_URL 1124
#define IDC_DEMO_BENCHMARK_TEXT 1125
#define IDC_DEMO_OPEN_BENCHMARK 1126
#define IDC_DEMO_DESCRIPTION 1128
#define IDC_DEMO_MSAA 1134
