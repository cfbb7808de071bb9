/*
 * Constructor and destructor are defaulted: the scope runs no code of its own here.
 */
#include "platform/FsRedirectionScope.h"

namespace platform {

FsRedirectionScope::FsRedirectionScope() = default;
FsRedirectionScope::~FsRedirectionScope() = default;

} // namespace platform
