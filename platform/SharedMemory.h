#pragma once

#include "platform/NamedObjectTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A named block of memory of a fixed size shared between processes
// ("Global\ZYLSHAREMAPDATA", 96 bytes). A newly created block is zero-filled. The block
// lives while any process has it open.
class SharedMemory {
public:
    SharedMemory();
    ~SharedMemory();
    SharedMemory(SharedMemory&& other) noexcept;
    SharedMemory& operator=(SharedMemory&& other) noexcept;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the block, or opens it when an object of that name already exists
    // (alreadyExisted() is then true). Fails when an existing block is smaller than size.
    // userSid: the user of ObjectSecurity::SystemAndUser, ignored by the other kinds.
    static SharedMemory create(std::string_view name, std::size_t size,
                               ObjectSecurity security = ObjectSecurity::Default, std::string_view userSid = {});
    // Opens an existing block and maps its first size bytes; invalid when there is none
    // or it is smaller than size.
    static SharedMemory open(std::string_view name, std::size_t size);

    bool isValid() const;
    bool alreadyExisted() const;
    const std::string& name() const;
    const std::string& errorText() const;
    // For an object made with ObjectSecurity::SystemAndUser: true when its owner is this
    // process's account (LocalSystem for the session agent) and its access list is exactly the
    // one create() gives it for userSid (LocalSystem and that user, full access, nothing
    // inherited). An object this process has just made passes; one that alreadyExisted() may
    // not: why then says what differs.
    bool hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const;

    // The mapped bytes; nullptr when invalid. Aligned to at least 16 bytes.
    void* data();
    const void* data() const;
    std::size_t size() const;

    struct Impl;

private:
    explicit SharedMemory(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
