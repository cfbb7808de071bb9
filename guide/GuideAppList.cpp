#include "guide/GuideAppList.h"

namespace guide {

std::vector<std::string> g_Applist;

} // namespace guide
