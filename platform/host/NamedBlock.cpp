#include "platform/host/NamedBlock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::host {
namespace {

constexpr std::uint32_t kMagic = 0x53544C42; // "STLB"
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kMaxEncodedName = 200;
constexpr const char* kPrefix = "/stylora-";
constexpr const char* kGlobalPrefix = "Global\\";
constexpr const char* kGlobalGuardName = "/stylora-global-guard";
constexpr mode_t kGlobalMode = 0666;
constexpr mode_t kGlobalGuardMode = 0644;
constexpr mode_t kUserMode = 0600;

struct BlockHeader {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint64_t payloadSize;
    // What its creator asked for: the ObjectSecurity and, for SystemAndUser, a hash of the
    // user's SID (the host's stand-in for the access list).
    std::uint32_t security;
    std::uint32_t reserved;
    std::uint64_t accessUser;
};
static_assert(sizeof(BlockHeader) <= kHeaderSize);

std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Gives an object of the calling user the stated mode (the umask narrows the one shm_open
// gets, and an earlier version may have left another). Objects of other users stay as they are.
void applyMode(int fd, mode_t mode)
{
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 07777) != mode)
        fchmod(fd, mode);
}

// Holds the exclusive lock that serialises every create, open and close of one scope.
class Guard {
public:
    explicit Guard(const BlockAccess& access)
    {
        // Read-only is enough for flock(), and lets every user lock a guard another user made.
        m_fd = shm_open(access.guardName.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, access.guardMode);
        if (m_fd < 0)
            return;
        applyMode(m_fd, access.guardMode);
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~Guard()
    {
        if (m_fd >= 0)
            close(m_fd); // closing the only descriptor of this open file drops the lock
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

int flockRetry(int fd, int operation)
{
    int rc;
    do {
        rc = flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// True when no other open file holds a lock on the block. Leaves an exclusive lock on fd.
bool isUnused(int fd)
{
    return flockRetry(fd, LOCK_EX | LOCK_NB) == 0;
}

std::uint64_t fnv1a(std::string_view text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t accessUserHash(ObjectSecurity security, std::string_view accessUser)
{
    return security == ObjectSecurity::SystemAndUser ? fnv1a(accessUser) : 0;
}

} // namespace

// Tests running side by side (several checkouts at once) keep their objects apart with
// STYLORA_OBJECT_NAMESPACE: its text goes before every object's name; the guards are shared.
static std::string objectNamespace()
{
    const char* space = std::getenv("STYLORA_OBJECT_NAMESPACE");
    if (!space || !*space)
        return {};
    return "ns" + NamedBlock::encodedName(space) + "-";
}

BlockAccess BlockAccess::of(std::string_view name, ObjectSecurity security, uid_t uid)
{
    BlockAccess access;
    if (name.starts_with(kGlobalPrefix)) {
        access.posixName = kPrefix + objectNamespace() + NamedBlock::encodedName(name);
        access.mode = security == ObjectSecurity::AdminsAndSystemSignalOnly || security == ObjectSecurity::SystemAndUser
                          ? kUserMode
                          : kGlobalMode;
        access.guardName = kGlobalGuardName;
        access.guardMode = kGlobalGuardMode;
    } else {
        const std::string user = kPrefix + ("u" + std::to_string(uid));
        access.posixName = user + "-" + objectNamespace() + NamedBlock::encodedName(name);
        access.mode = kUserMode;
        access.guardName = user + "-guard";
        access.guardMode = kUserMode;
    }
    return access;
}

std::string NamedBlock::encodedName(std::string_view name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                           || c == '-';
        if (plain) {
            encoded += static_cast<char>(c);
        } else if (c == '\\') {
            encoded += '.';
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    if (encoded.size() > kMaxEncodedName) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(fnv1a(name)));
        encoded.resize(kMaxEncodedName - std::strlen(suffix));
        encoded += suffix;
    }
    return encoded;
}

NamedBlock::Result NamedBlock::acquireUnnamed(BlockKind kind, std::size_t payloadSize, const Initialiser& init)
{
    Result result;
    std::unique_ptr<NamedBlock> block(new NamedBlock);
    block->m_mappingSize = kHeaderSize + payloadSize;
    void* mapping = mmap(nullptr, block->m_mappingSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        result.error = errnoText("mmap");
        return result;
    }
    block->m_mapping = mapping;
    auto* header = static_cast<BlockHeader*>(mapping);
    header->magic = kMagic;
    header->kind = static_cast<std::uint32_t>(kind);
    header->payloadSize = payloadSize;
    block->m_payload = static_cast<char*>(mapping) + kHeaderSize;
    block->m_payloadSize = payloadSize;
    if (init && !init(block->m_payload)) {
        result.error = "initialisation failed";
        return result;
    }
    result.block = std::move(block);
    return result;
}

NamedBlock::Result NamedBlock::acquire(std::string_view name, BlockKind kind, std::size_t payloadSize, Mode mode,
                                       const Initialiser& init, ObjectSecurity security, std::string_view accessUser)
{
    if (name.empty()) {
        if (mode == Mode::OpenExisting)
            return Result{nullptr, false, "an unnamed object cannot be opened"};
        return acquireUnnamed(kind, payloadSize, init);
    }

    const BlockAccess access = BlockAccess::of(name, security, geteuid());
    Guard guard(access);
    if (!guard.isLocked())
        return Result{nullptr, false, errnoText("shm_open guard")};

    std::unique_ptr<NamedBlock> block(new NamedBlock);
    const int flags = O_RDWR | O_CLOEXEC | (mode == Mode::CreateOrOpen ? O_CREAT : 0);
    block->m_fd = shm_open(access.posixName.c_str(), flags, access.mode);
    if (block->m_fd < 0)
        return Result{nullptr, false, errnoText("shm_open")};
    block->m_posixName = access.posixName;
    block->m_guardName = access.guardName;
    block->m_guardMode = access.guardMode;

    Result result;
    if (isUnused(block->m_fd)) {
        if (mode == Mode::OpenExisting) {
            // Left over by processes that ended without closing it: it no longer exists.
            block->releaseUnderGuard();
            return Result{nullptr, false, "shm_open: No such file or directory"};
        }
        // Made now, or left over by crashed owners: it gets its creator's mode.
        applyMode(block->m_fd, access.mode);
        result.error = block->initialiseNew(kind, payloadSize, init, security, accessUser);
    } else {
        result.error = block->mapExisting(kind, payloadSize);
        result.alreadyExisted = true;
    }
    if (!result.error.empty()) {
        block->releaseUnderGuard();
        return Result{nullptr, false, result.error};
    }
    result.block = std::move(block);
    return result;
}

// New, or left over by crashed owners: start from zeroed memory. The caller holds an
// exclusive lock on the block.
std::string NamedBlock::initialiseNew(BlockKind kind, std::size_t payloadSize, const Initialiser& init,
                                      ObjectSecurity security, std::string_view accessUser)
{
    m_mappingSize = kHeaderSize + payloadSize;
    if (ftruncate(m_fd, 0) != 0 || ftruncate(m_fd, static_cast<off_t>(m_mappingSize)) != 0)
        return errnoText("ftruncate");
    void* mapping = mmap(nullptr, m_mappingSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (mapping == MAP_FAILED)
        return errnoText("mmap");
    m_mapping = mapping;
    m_payload = static_cast<char*>(mapping) + kHeaderSize;
    m_payloadSize = payloadSize;
    if (init && !init(m_payload))
        return "initialisation failed";
    auto* header = static_cast<BlockHeader*>(mapping);
    header->kind = static_cast<std::uint32_t>(kind);
    header->payloadSize = payloadSize;
    header->security = static_cast<std::uint32_t>(security);
    header->accessUser = accessUserHash(security, accessUser);
    header->magic = kMagic;
    if (flockRetry(m_fd, LOCK_SH) != 0)
        return errnoText("flock");
    return {};
}

// Somebody holds the block open: share it.
std::string NamedBlock::mapExisting(BlockKind kind, std::size_t payloadSize)
{
    if (flockRetry(m_fd, LOCK_SH) != 0)
        return errnoText("flock");
    struct stat info {};
    if (fstat(m_fd, &info) != 0)
        return errnoText("fstat");
    if (info.st_size < static_cast<off_t>(kHeaderSize))
        return "shared object is not initialised";
    m_mappingSize = static_cast<std::size_t>(info.st_size);
    void* mapping = mmap(nullptr, m_mappingSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (mapping == MAP_FAILED)
        return errnoText("mmap");
    m_mapping = mapping;
    const auto* header = static_cast<const BlockHeader*>(mapping);
    if (header->magic != kMagic || header->kind != static_cast<std::uint32_t>(kind))
        return "a different kind of object has this name";
    if (header->payloadSize < payloadSize || header->payloadSize > m_mappingSize - kHeaderSize)
        return "the existing object is smaller than requested";
    m_payload = static_cast<char*>(mapping) + kHeaderSize;
    m_payloadSize = payloadSize;
    return {};
}

bool NamedBlock::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    struct stat info {};
    if (m_fd < 0 || !m_mapping || fstat(m_fd, &info) != 0) {
        why = "its owner cannot be read";
        return false;
    }
    if (info.st_uid != geteuid()) {
        why = "it belongs to user " + std::to_string(info.st_uid);
        return false;
    }
    if ((info.st_mode & 07777) != kUserMode) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        why = std::string("its mode is ") + mode;
        return false;
    }
    const auto* header = static_cast<const BlockHeader*>(m_mapping);
    if (header->security != static_cast<std::uint32_t>(ObjectSecurity::SystemAndUser)) {
        why = "it was made for everyone, not for one user";
        return false;
    }
    if (header->accessUser != accessUserHash(ObjectSecurity::SystemAndUser, userSid)) {
        why = "it was made for another user";
        return false;
    }
    return true;
}

// Unmaps and closes; the last handle of a named block removes its name. The caller holds
// the guard.
void NamedBlock::releaseUnderGuard()
{
    if (m_mapping)
        munmap(m_mapping, m_mappingSize);
    m_mapping = nullptr;
    m_payload = nullptr;
    if (m_fd >= 0) {
        flockRetry(m_fd, LOCK_UN);
        if (!m_posixName.empty() && isUnused(m_fd))
            shm_unlink(m_posixName.c_str());
        close(m_fd);
        m_fd = -1;
    }
}

NamedBlock::~NamedBlock()
{
    if (m_fd < 0) {
        if (m_mapping)
            munmap(m_mapping, m_mappingSize);
        return;
    }
    BlockAccess access;
    access.guardName = m_guardName;
    access.guardMode = m_guardMode;
    Guard guard(access);
    if (guard.isLocked()) {
        releaseUnderGuard();
        return;
    }
    // Without the guard the name cannot be removed safely; just let go.
    if (m_mapping)
        munmap(m_mapping, m_mappingSize);
    close(m_fd);
}

} // namespace platform::host
