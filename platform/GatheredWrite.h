#pragma once

// Writing pieces of memory that lie apart into a file as one, without joining them first: a
// settings file is written from the slices of what it held before and what changed, and
// joining them would take a buffer of the file's size, new memory at every first save.
// The host's (writev); Windows writes the pieces one by one (FileReplacement::Write), as
// WriteFileGather takes whole pages of unbuffered files only.

#include <cstddef>
#include <string>

namespace platform {

struct WritePiece {
    const void* data = nullptr;
    std::size_t size = 0;
};

enum class GatheredWrite {
    Written,        // every byte of every piece, in order
    Failed,         // the system refused a write: the file may hold any part of the pieces
};

// Writes the pieces in order at the current position of the open file whose descriptor is fd
// (FileReplacement's temporary file): in one system call for up to the system's limit of pieces, again for
// what a call left unwritten. reason, when given: the system's words for a failure.
GatheredWrite WriteGathered(int fd, const WritePiece* pieces, std::size_t count,
                            std::string* reason = nullptr);

} // namespace platform
