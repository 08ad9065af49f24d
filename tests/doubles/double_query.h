// The test hook each ATI double exports ("AdlDouble_Query", "AtidlDouble_Query"):
// a named fact about how the library drove it, -1 for an unknown name. The
// tests resolve it with GetProcAddress and call it through this type.
#pragma once

namespace testdoubles {

using DoubleQueryFn = long long(__cdecl*)(const char* what);

}  // namespace testdoubles
