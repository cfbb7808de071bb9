/*
 * Provides named shared memory on top of the host's named blocks. create() and open() both go
 * through makeMemoryImpl() and differ in the mode, and in that only create() passes security
 * settings. A failed attempt still yields an object with an Impl, which keeps the name and error,
 * so validity depends on the block and not on the Impl alone.
 */
#include "platform/SharedMemory.h"

#include "platform/host/NamedBlockObject.h"

namespace platform {

struct SharedMemory::Impl : host::NamedBlockObject {};

const NamedObjectState* NamedObjectState::of(const SharedMemory::Impl* impl)
{
    // The conversion to the base class needs Impl's full definition, which is why it is done here.
    return impl;
}

namespace {

std::unique_ptr<SharedMemory::Impl> makeMemoryImpl(std::string_view name, std::size_t size, host::NamedBlock::Mode mode,
                                             ObjectSecurity security = ObjectSecurity::Default,
                                             std::string_view accessUser = {})
{
    auto impl = std::make_unique<SharedMemory::Impl>();
    impl->name = std::string(name);
    // Refused before any block is acquired, leaving an Impl that holds only the name and the
    // error.
    if (size == 0) {
        impl->error = "shared memory of size 0";
        return impl;
    }
    impl->acquire(name, host::BlockKind::Memory, size, mode, {}, security, accessUser);
    return impl;
}

} // namespace

SharedMemory::SharedMemory() = default;
SharedMemory::SharedMemory(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SharedMemory::~SharedMemory() = default;
SharedMemory::SharedMemory(SharedMemory&& other) noexcept = default;
SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept = default;

SharedMemory SharedMemory::create(std::string_view name, std::size_t size, ObjectSecurity security,
                                 std::string_view userSid)
{
    return SharedMemory(makeMemoryImpl(name, size, host::NamedBlock::Mode::CreateOrOpen, security, userSid));
}

SharedMemory SharedMemory::open(std::string_view name, std::size_t size)
{
    return SharedMemory(makeMemoryImpl(name, size, host::NamedBlock::Mode::OpenExisting));
}

bool SharedMemory::isValid() const
{
    // Two cases are invalid: no Impl, as after default construction or a move, and an Impl without
    // a block.
    return d && d->block;
}

void* SharedMemory::data()
{
    // Null for an invalid object, matching the 0 that size() returns then.
    return isValid() ? d->block->payload() : nullptr;
}

const void* SharedMemory::data() const
{
    return isValid() ? d->block->payload() : nullptr;
}

std::size_t SharedMemory::size() const
{
    return isValid() ? d->block->payloadSize() : 0;
}

bool SharedMemory::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    // Checks only for an Impl, so an object whose block is absent still reaches the base class's
    // check.
    if (!d) {
        why = "no shared memory";
        return false;
    }
    return d->hasSystemAndUserSecurity(userSid, why);
}

} // namespace platform
