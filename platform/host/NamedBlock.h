#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::host {

// What a block holds; a name belongs to one kind of object, as on Windows.
enum class BlockKind : std::uint32_t { Event = 1, Mutex = 2, Memory = 3 };

// A block of POSIX shared memory behind a named kernel object, with Windows lifetime
// rules: the block lives while any handle is open, also when its creator crashed.
//
// Every handle holds a shared flock() on the block for its life. All creates, opens and
// closes are serialised by an exclusive flock() on a guard object; under it, a block on
// which nobody holds a lock is known to be unused: a closing handle then unlinks it, and a
// creating handle treats a leftover one (its owners crashed) as new and initialises it
// afresh. An empty name makes an unnamed block in anonymous shared memory.
class NamedBlock {
public:
    enum class Mode { CreateOrOpen, OpenExisting };
    // Initialises the zero-filled payload of a new block; called under the guard.
    using Initialiser = std::function<bool(void* payload)>;

    struct Result {
        std::unique_ptr<NamedBlock> block;
        bool alreadyExisted = false;
        std::string error;
    };

    static Result acquire(std::string_view name, BlockKind kind, std::size_t payloadSize, Mode mode,
                          const Initialiser& init);
    ~NamedBlock();
    NamedBlock(const NamedBlock&) = delete;
    NamedBlock& operator=(const NamedBlock&) = delete;

    void* payload() const { return m_payload; }
    std::size_t payloadSize() const { return m_payloadSize; }

    // "Global\KeyActionEvent" -> "/stylora-Global.KeyActionEvent"; characters outside
    // [A-Za-z0-9_-] are escaped, very long names are shortened with a hash.
    static std::string posixName(std::string_view name);

private:
    NamedBlock() = default;
    static Result acquireUnnamed(BlockKind kind, std::size_t payloadSize, const Initialiser& init);
    std::string initialiseNew(BlockKind kind, std::size_t payloadSize, const Initialiser& init);
    std::string mapExisting(BlockKind kind, std::size_t payloadSize);
    void releaseUnderGuard();

    std::string m_posixName; // empty for an unnamed block
    int m_fd = -1;
    void* m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
    void* m_payload = nullptr;
    std::size_t m_payloadSize = 0;
};

} // namespace platform::host
