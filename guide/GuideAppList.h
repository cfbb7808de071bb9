#pragma once

#include <string>
#include <vector>

namespace guide {

// The applications the installed-application scan found (CSoftInfo), in the order added and
// without duplicates: written only by the scan thread, read by the guide after the scan has
// finished, and written as the AppList of config.xml.
extern std::vector<std::string> g_Applist;

} // namespace guide
