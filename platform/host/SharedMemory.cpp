#include "platform/SharedMemory.h"

#include "platform/host/NamedBlock.h"

namespace platform {

struct SharedMemory::Impl {
    std::string name;
    std::string error;
    bool alreadyExisted = false;
    std::unique_ptr<host::NamedBlock> block;
};

namespace {

std::unique_ptr<SharedMemory::Impl> makeImpl(std::string_view name, std::size_t size, host::NamedBlock::Mode mode)
{
    auto impl = std::make_unique<SharedMemory::Impl>();
    impl->name = std::string(name);
    if (size == 0) {
        impl->error = "shared memory of size 0";
        return impl;
    }
    host::NamedBlock::Result result = host::NamedBlock::acquire(name, host::BlockKind::Memory, size, mode, {});
    impl->block = std::move(result.block);
    impl->alreadyExisted = result.alreadyExisted;
    impl->error = std::move(result.error);
    return impl;
}

} // namespace

SharedMemory::SharedMemory() = default;
SharedMemory::SharedMemory(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SharedMemory::~SharedMemory() = default;
SharedMemory::SharedMemory(SharedMemory&& other) noexcept = default;
SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept = default;

SharedMemory SharedMemory::create(std::string_view name, std::size_t size, ObjectSecurity /*security*/)
{
    return SharedMemory(makeImpl(name, size, host::NamedBlock::Mode::CreateOrOpen));
}

SharedMemory SharedMemory::open(std::string_view name, std::size_t size)
{
    return SharedMemory(makeImpl(name, size, host::NamedBlock::Mode::OpenExisting));
}

bool SharedMemory::isValid() const
{
    return d && d->block;
}

bool SharedMemory::alreadyExisted() const
{
    return d && d->alreadyExisted;
}

const std::string& SharedMemory::name() const
{
    static const std::string empty;
    return d ? d->name : empty;
}

const std::string& SharedMemory::errorText() const
{
    static const std::string invalid = "invalid shared memory";
    return d ? d->error : invalid;
}

void* SharedMemory::data()
{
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

} // namespace platform
