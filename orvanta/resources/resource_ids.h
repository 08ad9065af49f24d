// Resource and control numbers of the capabilities viewer.
#pragma once

// Dialogs
#define IDD_MAIN 129
#define IDD_PAGE_GPU 130
#define IDD_PAGE_OPENGL 131
#define IDD_PAGE_ABOUT 133
#define IDD_PAGE_TOOLS 160
#define IDD_SPLASH 172
#define IDD_PAGE_CUDA 175
#define IDD_PAGE_OPENCL 179

// Icons
#define IDI_ORVANTA 169

// Main dialog
#define IDC_MAIN_TABS 1000
#define IDC_DEMO_GROUP 1110
#define IDC_START_GL_DEMO 1111
#define IDC_START_CL_DEMO 1112
#define IDC_BUILD_TEXT 1127
#define IDC_GL_DEMO_LIST 1135
#define IDC_CL_DEMO_LIST 1136

// GPU / CPU page
#define IDC_GPU_TEMPERATURE 1015

// OpenCL page device lists
#define IDC_OPENCL_GPU_DEVICES 1237
#define IDC_OPENCL_CPU_DEVICES 1238

// Splash
#define IDC_SPLASH_STATUS 1143
#define IDC_SPLASH_VERSION 1144

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
