// Control and resource numbers of the About page (dialog 133) and the
// "Check For Update" dialog (140).
#pragma once

#include "orvanta/resources/resource_ids.h"

#define IDD_CHECK_UPDATE 140
#define IDB_ABOUT_LOGO 171
#define IDB_ABOUT_SPONSOR 182

#define IDC_ABOUT_GROUP 1088
#define IDC_ABOUT_VERSION_TEXT 1086
#define IDC_ABOUT_NEW_VERSIONS_GROUP 1133
#define IDC_ABOUT_OTHER_TOOLS_GROUP 1232
#define IDC_ABOUT_HOMEPAGE 1136
#define IDC_ABOUT_DOWNLOAD 1145
#define IDC_ABOUT_KARVEX 1142
#define IDC_ABOUT_MAKER_SITE 1140
#define IDC_ABOUT_BRONTIDE 1233
#define IDC_ABOUT_SPONSOR 1243
#define IDC_ABOUT_TOOL_1 1143
#define IDC_ABOUT_TOOL_2 1144
#define IDC_ABOUT_TOOL_3 1146
#define IDC_ABOUT_TOOL_4 1147
#define IDC_ABOUT_TOOL_5 1148
#define IDC_ABOUT_TOOL_6 1242
#define IDC_ABOUT_CHECK_UPDATES 1141

// Dialog 140
#define IDC_UPDATE_TEXT 1082
#define IDC_UPDATE_HOMEPAGE 1083
