#pragma once

// The installation's driver variant: the registry value "DriverVerionID" under
// HKEY_LOCAL_MACHINE "SOFTWARE\Stylora\DriverInfo" (64-bit view), decimal text.

#include <QtGlobal>

// Bit of DriverVerionID: keyboard and mouse input goes to the session agent, which injects
// it from the interactive session, instead of SendInput.
inline constexpr quint32 kDriverVersionAgentInjection = 8;

// The value as a number; 0 when the key or the value is missing, is not text, or the text
// is not a decimal number. Reads the registry: not for the pen's road.
quint32 GetDriverInstallType();
