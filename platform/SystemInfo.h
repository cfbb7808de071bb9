#pragma once

#include "platform/OsInfo.h"

namespace platform {

// The operating system's side of OsInfo. Implemented per system (host/SystemInfo.cpp,
// win/SystemInfo.cpp); use OsInfo instead.
class SystemInfo {
public:
    static OsVersion queryVersion();
    static LanguageId queryUiLanguageId();
    static bool queryIs64BitSystem();
};

} // namespace platform
