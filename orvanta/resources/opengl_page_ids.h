// Control numbers of the "OpenGL" page (dialog 131), the extension list
// window (dialog 134) and the extension detail dialog (dialog 136).
#pragma once

#include "orvanta/resources/resource_ids.h"

#define IDD_EXTENSION_LIST 134
#define IDD_EXTENSION_DETAIL 136

// Page 131
#define IDC_OGL_MAIN_GROUP 1034
#define IDC_OGL_EXT_GROUP 1043
#define IDC_OGL_RENDERER 1133
#define IDC_OGL_VERSION 1132
#define IDC_OGL_GLSL_VERSION 1036
#define IDC_OGL_TEXTURE_SIZE 1027
#define IDC_OGL_VIEWPORT 1037
#define IDC_OGL_NUM_MRT 1032
#define IDC_OGL_TESS_LEVEL 1028
#define IDC_OGL_EXTENSIONS 1042
#define IDC_OGL_GL_EXT_LABEL 1234
#define IDC_OGL_WGL_EXT_LABEL 1235
#define IDC_OGL_CAPABILITIES 1239
#define IDC_OGL_SHOW_ALL 1041

// Extension list window 134
#define IDC_EXTLIST_RENDERER 1051
#define IDC_EXTLIST_DRIVERS 1052
#define IDC_EXTLIST_SUPPORTED 1044
#define IDC_EXTLIST_ALL 1045
#define IDC_EXTLIST_LIST 1047
#define IDC_EXTLIST_COUNT 1046
#define IDC_EXTLIST_MAKER 1142

// Extension detail dialog 136
#define IDC_EXTDETAIL_NAME 1048
#define IDC_EXTDETAIL_REQUIREMENT 1049
#define IDC_EXTDETAIL_JUMP 1050
