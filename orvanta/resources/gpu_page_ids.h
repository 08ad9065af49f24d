// Control numbers of the "GPU / CPU" page (dialog 130).
#pragma once

#include "orvanta/resources/resource_ids.h"

// Group boxes (vendor-coloured captions).
#define IDC_GPU_CARD_GROUP 1007
#define IDC_GPU_CLOCK_GROUP 1130
#define IDC_GPU_SYSTEM_GROUP 1132

// Main video card
#define IDC_GPU_RENDERER 1001
#define IDC_GPU_DRIVERS 1003
#define IDC_GPU_MEMORY 1004
#define IDC_GPU_CODENAME 1005
#define IDC_GPU_BIOS 1006
#define IDC_GPU_DEVICE_ID 1008
#define IDC_GPU_SUB_DEVICE_ID 1009
#define IDC_GPU_CORES 1011
#define IDC_GPU_SM_SIMD 1012
#define IDC_GPU_DISPLAY_MODE 1025
#define IDC_GPU_TPC 1034
#define IDC_GPU_OPENGL 1035
#define IDC_GPU_TDP 1036
#define IDC_GPU_GL_EXTENSIONS 1037
#define IDC_GPU_OPENCL 1038
#define IDC_GPU_OPENCL_DEVICES 1039
#define IDC_GPU_CUDA 1040
#define IDC_GPU_CORES_LABEL 1131
#define IDC_GPU_SM_SIMD_LABEL 1135
#define IDC_GPU_MEMORY_TYPE 1136

// Clocks and temperatures (IDC_GPU_TEMPERATURE 1015 is in resource_ids.h)
#define IDC_GPU_MAX_VDDC 1129
#define IDC_GPU_CLOCK 1137
#define IDC_GPU_MEMORY_CLOCK 1138
#define IDC_GPU_SHADER_CLOCK 1139
#define IDC_GPU_SHADER_LABEL 1230
#define IDC_GPU_TPC_LABEL 1231

// System
#define IDC_GPU_CPU 1026
#define IDC_GPU_OS 1029
#define IDC_GPU_SYSTEM_MEMORY 1030

// Compute check boxes
#define IDC_GPU_OPENCL_BOX 1151
#define IDC_GPU_CUDA_BOX 1152
#define IDC_GPU_PHYSX_BOX 1153

// Buttons
#define IDC_GPU_MONITOR_BUTTON 1236
#define IDC_GPU_GET_LATEST 1241
