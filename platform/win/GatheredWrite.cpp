#include "platform/GatheredWrite.h"

namespace platform {

// WriteFileGather takes whole pages of unbuffered files only: the pieces are joined here.
GatheredWrite WriteGathered(int, const WritePiece*, std::size_t, std::string*)
{
    return GatheredWrite::NotSupported;
}

} // namespace platform
