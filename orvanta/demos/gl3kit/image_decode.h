// The kit decodes images through the engine's decoder (one decoder for both).
#pragma once

#include "tevrin/mv_image_decode.h"
