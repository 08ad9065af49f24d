// PhysX hardware acceleration probe through the PhysX loader, loaded at run
// time (a machine without PhysX starts the program all the same).
#pragma once

// Whether PhysX hardware acceleration is available. The first call asks the
// PhysX SDK (creates an instance, reads its hardware version, releases it);
// later calls return the remembered answer without touching PhysX again.
bool ProbePhysxHardware();

// One probe through the named loader library, not remembered: false when
// the library, its entry point or the SDK instance is missing, or the
// hardware version is 0.
bool ProbePhysxHardwareWith(const char* loaderName);
