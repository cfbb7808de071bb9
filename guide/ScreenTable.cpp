#include "guide/ScreenTable.h"

namespace guide {

SCREENTABLE g_ScreenTable;

} // namespace guide
