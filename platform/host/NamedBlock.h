#pragma once

#include "platform/NamedObjectTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::host {

// What a block holds; a name belongs to one kind of object, as on Windows.
enum class BlockKind : std::uint32_t { Event = 1, Mutex = 2, Memory = 3 };

// Who may use a named block: the one place that states the owner and the mode of the host's
// named objects. A POSIX shared-memory object outlives its processes when a holder crashed,
// and its owner is whoever made it, so the scopes of Windows' object names become owners and
// modes here:
//
//   name               POSIX object                     owner          mode
//   "Global\..."       /stylora-Global.<name>           its creator    0666: every user's
//                                                                      program shares it with
//                                                                      the others and with the
//                                                                      system's programs (root)
//     made with ObjectSecurity::AdminsAndSystemSignalOnly              0600: its creator (the
//     or ObjectSecurity::SystemAndUser (the user's SID is               system's program) only
//     not looked at: the creator stands in for LocalSystem and it)
//     ObjectSecurity::SystemAndInteractiveSetOnly keeps 0666: every user's program sets it
//   any other name     /stylora-u<uid>-<name>           the user       0600: each user has
//   ("Local\...", none)                                                names of their own, as
//                                                                      each Windows session has
//
// Creates, opens and closes of one scope are serialised by the scope's guard object:
// "/stylora-global-guard" (0644; opened read-only by the users who did not make it: a lock
// needs no write access) or "/stylora-u<uid>-guard" (0600). The mode is set explicitly, so
// the creating process's umask does not narrow it; a leftover of the user's own that a create
// takes over (its holders are gone) gets the creator's mode too. Opening an object that is in
// use never changes its mode.
struct BlockAccess {
    std::string posixName;
    mode_t mode = 0600;
    std::string guardName;
    mode_t guardMode = 0600;

    // The access of the object name for the user uid; security is what its creator asked for
    // (opening never changes an object's mode).
    static BlockAccess of(std::string_view name, ObjectSecurity security, uid_t uid);
};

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

    // accessUser: the user of ObjectSecurity::SystemAndUser, recorded with a new block.
    static Result acquire(std::string_view name, BlockKind kind, std::size_t payloadSize, Mode mode,
                          const Initialiser& init, ObjectSecurity security = ObjectSecurity::Default,
                          std::string_view accessUser = {});
    ~NamedBlock();
    NamedBlock(const NamedBlock&) = delete;
    NamedBlock& operator=(const NamedBlock&) = delete;

    // Whether the block is what a create with ObjectSecurity::SystemAndUser for userSid makes:
    // owned by the calling user (who stands in for LocalSystem), mode 0600, and made for that
    // user (its creator recorded the kind and the user in the block's header). why says what
    // differs.
    bool hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const;

    void* payload() const { return m_payload; }
    std::size_t payloadSize() const { return m_payloadSize; }

    // The name's part of its POSIX object name: "Global\KeyActionEvent" ->
    // "Global.KeyActionEvent"; characters outside [A-Za-z0-9_-] are escaped, very long names
    // are shortened with a hash. BlockAccess puts it after its scope's prefix.
    static std::string encodedName(std::string_view name);

private:
    NamedBlock() = default;
    static Result acquireUnnamed(BlockKind kind, std::size_t payloadSize, const Initialiser& init);
    std::string initialiseNew(BlockKind kind, std::size_t payloadSize, const Initialiser& init,
                              ObjectSecurity security, std::string_view accessUser);
    std::string mapExisting(BlockKind kind, std::size_t payloadSize);
    void releaseUnderGuard();

    std::string m_posixName; // empty for an unnamed block
    std::string m_guardName;
    mode_t m_guardMode = 0600;
    int m_fd = -1;
    void* m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
    void* m_payload = nullptr;
    std::size_t m_payloadSize = 0;
};

} // namespace platform::host
