/*
 * Creates or opens a block of memory that processes can share by name, and keeps it mapped for
 * reading and writing while the SharedMemory object holds it. create and open put the mapping
 * handle into an Impl and pass it to mapView, which checks the size and maps the view. A failure
 * still returns an object: it has no view, so isValid is false, and its Impl holds the reason in
 * error.
 */
#include "platform/SharedMemory.h"

#include "platform/NamedObjectState.h"
#include "platform/win/ObjectSecurityDescriptor.h"
#include "platform/win/WinHandle.h"
#include "platform/win/WinText.h"

#include <windows.h>

#include <cstdint>

namespace platform {

struct SharedMemory::Impl : NamedObjectState {
    // Runs before the members are destroyed, so the view is unmapped before mapping is released.
    ~Impl()
    {
        if (view)
            UnmapViewOfFile(view);
    }

    WinHandle mapping;
    void* view = nullptr;
    // The size the caller asked for, set once the view exists; an existing block may be larger.
    std::size_t size = 0;
};

// Impl is complete here, so its pointer can convert to the base type; null stays null.
const NamedObjectState* NamedObjectState::of(const SharedMemory::Impl* impl)
{
    return impl;
}

namespace {

// SECTION_QUERY is there for sectionSize, which could not query a mapping from open without it.
constexpr DWORD kMappingAccess = SECTION_QUERY | FILE_MAP_READ | FILE_MAP_WRITE;

// The byte size a mapping was created with, from the native section query (views and
// VirtualQuery only tell whole pages). 0 when it cannot be told.
std::uint64_t sectionSize(HANDLE mapping)
{
    // NtQuerySection writes this layout, so the order and types of the fields must stay.
    struct SectionBasicInformation {
        void* baseAddress;
        ULONG allocationAttributes;
        LARGE_INTEGER maximumSize;
    };
    using NtQuerySectionFunction = LONG(WINAPI*)(HANDLE, int, void*, SIZE_T, SIZE_T*);
    constexpr int kSectionBasicInformation = 0;

    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto query = ntdll ? reinterpret_cast<NtQuerySectionFunction>(
                             reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySection")))
                       : nullptr;
    SectionBasicInformation info{};
    // A status other than 0 counts as failure, and the 0 returned then makes mapView refuse the
    // block.
    if (!query || query(mapping, kSectionBasicInformation, &info, sizeof(info), nullptr) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.maximumSize.QuadPart);
}

// Maps the first size bytes of the mapping when the mapping holds that many.
void mapView(SharedMemory::Impl& impl, std::size_t size)
{
    const std::uint64_t available = sectionSize(impl.mapping.get());
    // An existing block of 100 bytes asked for with 200 is refused here, and closing the mapping
    // lets go of it.
    if (available < size) {
        impl.error = "the existing block has " + std::to_string(available) + " bytes, " + std::to_string(size)
            + " are needed";
        impl.mapping.close();
        return;
    }
    impl.view = MapViewOfFile(impl.mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
    if (!impl.view) {
        impl.error = "map view: " + WinText::lastErrorText();
        impl.mapping.close();
        return;
    }
    impl.size = size;
}

} // namespace

SharedMemory::SharedMemory() = default;
SharedMemory::SharedMemory(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SharedMemory::~SharedMemory() = default;
SharedMemory::SharedMemory(SharedMemory&& other) noexcept = default;
SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept = default;

SharedMemory SharedMemory::create(std::string_view name, std::size_t size, ObjectSecurity security, std::string_view userSid)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    if (size == 0) {
        impl->error = "a shared block needs a size";
        return SharedMemory(std::move(impl));
    }
    ObjectSecurityDescriptor descriptor(security, userSid);
    if (!descriptor.isValid()) {
        impl->error = "security descriptor: " + descriptor.errorText();
        return SharedMemory(std::move(impl));
    }
    const std::wstring wideName = WinText::toWide(name);
    // Windows takes the size in two halves. Widening first keeps the shift by 32 defined where
    // size_t has 32 bits; 5 GiB, 0x140000000, gives 1 and 0x40000000.
    const auto size64 = static_cast<std::uint64_t>(size);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, descriptor.attributes(), PAGE_READWRITE,
                                        static_cast<DWORD>(size64 >> 32), static_cast<DWORD>(size64),
                                        name.empty() ? nullptr : wideName.c_str());
    // Read at once, also after success: ERROR_ALREADY_EXISTS means that the name was taken and the
    // handle leads to the existing block, which keeps its own size and security.
    const DWORD error = GetLastError();
    if (!mapping) {
        impl->error = WinText::errorText(error);
        return SharedMemory(std::move(impl));
    }
    impl->mapping = WinHandle(mapping);
    impl->alreadyExisted = error == ERROR_ALREADY_EXISTS;
    mapView(*impl, size);
    return SharedMemory(std::move(impl));
}

SharedMemory SharedMemory::open(std::string_view name, std::size_t size)
{
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    // A zero size has to stop here, because MapViewOfFile would take it as a request for the whole
    // block.
    if (name.empty() || size == 0) {
        impl->error = name.empty() ? "an unnamed block cannot be opened" : "a shared block needs a size";
        return SharedMemory(std::move(impl));
    }
    HANDLE mapping = OpenFileMappingW(kMappingAccess, FALSE, WinText::toWide(name).c_str());
    if (!mapping) {
        impl->error = WinText::lastErrorText();
        return SharedMemory(std::move(impl));
    }
    impl->mapping = WinHandle(mapping);
    impl->alreadyExisted = true;
    mapView(*impl, size);
    return SharedMemory(std::move(impl));
}

bool SharedMemory::isValid() const
{
    return d && d->view;
}

void* SharedMemory::data()
{
    return d ? d->view : nullptr;
}

const void* SharedMemory::data() const
{
    return d ? d->view : nullptr;
}

std::size_t SharedMemory::size() const
{
    return d && d->view ? d->size : 0;
}

bool SharedMemory::hasSystemAndUserSecurity(std::string_view userSid, std::string& why) const
{
    // The handle from open lacks READ_CONTROL, so the block is opened again by name to read its
    // security; an unnamed block cannot be checked this way.
    if (!isValid() || d->name.empty()) {
        why = "no named shared memory";
        return false;
    }
    // The name stays with this mapping while its handle is open.
    const WinHandle readable(OpenFileMappingW(READ_CONTROL, FALSE, WinText::toWide(d->name).c_str()));
    if (!readable) {
        why = "its security cannot be read: " + WinText::lastErrorText();
        return false;
    }
    return ObjectSecurityDescriptor::hasSystemAndUserSecurity(readable.get(), userSid, SECTION_ALL_ACCESS, why);
}

} // namespace platform
