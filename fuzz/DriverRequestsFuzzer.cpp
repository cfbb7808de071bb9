// Fuzz target: the virtual HID driver's request handling on the framework layer, as the HID
// class drives it (VirtualHidDevice).
//
// The input first sets the device's hardware key ("ReadFromRegistry" and the
// "MyReportDescriptor" override, any length), then sends requests until it ends. Each request
// takes a control code (one of the HID class's, or any 32-bit code) and a shape:
//   - an output buffer of any length (0-600 bytes) and a type-3 input value (strings);
//   - a HID_XFER_PACKET on the read or the write side, with any declared request length and a
//     report of any length (0-130 bytes) and id;
//   - a read (the read code, or this shape) kept pending with a buffer of any length, which a
//     later write completes.
// Every buffer is exactly as long as the request says.
//
// What must hold: nothing is read or written past a buffer (AddressSanitizer); every request
// but a forwarded read is complete on return; the bytes reported as transferred are never more
// than the buffer (output buffer, packet report or read buffer); the report descriptor sent is
// as long as the HID descriptor says, and is the registry's when the override is on and has a
// usable length, else the built-in one; a write that reports a payload completes the oldest
// pending read with exactly that payload; removing the device completes every pending read.

#include "driver/Driver.h"
#include "driver/HidRequestCode.h"
#include "driver/ReportDescriptor.h"
#include "driver/framework/HidClassTypes.h"
#include "driver/framework/MemoryRegistryStore.h"
#include "driver/loopback/VirtualHidDevice.h"
#include "fuzz/FuzzCheck.h"
#include "tests/driver/DriverRequests.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

using namespace vhid;

constexpr uint32_t kCodes[] = {
    HidRequestCode::GetDeviceDescriptor, HidRequestCode::GetReportDescriptor,
    HidRequestCode::ReadReport,          HidRequestCode::WriteReport,
    HidRequestCode::GetString,           HidRequestCode::GetDeviceAttributes,
    HidRequestCode::SetFeature,          HidRequestCode::GetFeature,
    HidRequestCode::SetOutputReport,     HidRequestCode::GetInputReport,
    HidRequestCode::GetIndexedString,
};
constexpr size_t kMaxOutputLength = 600;
constexpr size_t kMaxReportLength = 130;
constexpr size_t kMaxRegistryDescriptor = 600;

// The codes whose data travel in a HID_XFER_PACKET.
bool carriesPacket(uint32_t code)
{
    return code == HidRequestCode::WriteReport || code == HidRequestCode::SetOutputReport
        || code == HidRequestCode::SetFeature || code == HidRequestCode::GetFeature
        || code == HidRequestCode::GetInputReport;
}

enum class Shape { Output, PacketRead, PacketWrite, PendingRead };

struct Pending {
    std::unique_ptr<vhidtest::PendingRead> read;
    size_t bufferLength;
};

class Session {
public:
    Session(FuzzedDataProvider& input, std::shared_ptr<MemoryRegistryStore> key,
            std::vector<uint8_t> expectedDescriptor)
        : m_Input(input), m_Device(std::move(key)), m_ExpectedDescriptor(std::move(expectedDescriptor))
    {
    }

    bool started() const { return m_Device.isStarted(); }

    void sendOne()
    {
        const uint32_t code = m_Input.ConsumeBool() ? m_Input.PickValueInArray(kCodes)
                                                    : m_Input.ConsumeIntegral<uint32_t>();
        // A read stays with the device until a write completes it: its request and buffer
        // must outlive the call, so every read is a pending one.
        if (code == HidRequestCode::ReadReport) {
            sendRead();
            return;
        }
        switch (m_Input.PickValueInArray({Shape::Output, Shape::PacketRead, Shape::PacketWrite,
                                          Shape::PendingRead})) {
        case Shape::Output: sendOutput(code); break;
        case Shape::PacketRead: sendPacket(code, true); break;
        case Shape::PacketWrite: sendPacket(code, false); break;
        case Shape::PendingRead: sendRead(); break;
        }
    }

    void remove()
    {
        m_Device.remove();
        for (const Pending& pending : m_Reads) {
            FUZZ_CHECK(pending.read->isCompleted(), "removing the device completes every pending read");
            FUZZ_CHECK(pending.read->information() <= pending.bufferLength, "transferred within the read buffer");
        }
    }

private:
    void sendOutput(uint32_t code)
    {
        std::vector<uint8_t> output(m_Input.ConsumeIntegralInRange<size_t>(0, kMaxOutputLength));
        const uintptr_t type3 = m_Input.ConsumeIntegral<uint32_t>();
        const vhidtest::Completion done = vhidtest::sendForOutput(m_Device, code, output, type3);
        FUZZ_CHECK(done.completed, "an output request completes at once");
        FUZZ_CHECK(done.information <= output.size(), "transferred within the output buffer");
        if (code == HidRequestCode::GetDeviceDescriptor && isSuccess(done.status)) {
            FUZZ_CHECK(done.information >= sizeof(HID_DESCRIPTOR), "a whole HID descriptor");
            HID_DESCRIPTOR descriptor;
            std::memcpy(&descriptor, output.data(), sizeof descriptor);
            FUZZ_CHECK(descriptor.descriptors[0].reportLength == m_ExpectedDescriptor.size(),
                       "the HID descriptor gives the report descriptor's length");
        }
        if (code == HidRequestCode::GetReportDescriptor && isSuccess(done.status)) {
            FUZZ_CHECK(done.information == m_ExpectedDescriptor.size()
                           && std::equal(m_ExpectedDescriptor.begin(), m_ExpectedDescriptor.end(), output.begin()),
                       "the report descriptor is the registry's when usable, else the built-in one");
        }
    }

    void sendPacket(uint32_t code, bool readSide)
    {
        const uint8_t id = m_Input.ConsumeBool() ? kVendorReportId : m_Input.ConsumeIntegral<uint8_t>();
        // On the read side the packet itself is the output buffer, so its declared length is at
        // most the packet's; the write side declares an input length only, any.
        const size_t requestLength = m_Input.ConsumeBool()
            ? sizeof(HID_XFER_PACKET)
            : m_Input.ConsumeIntegralInRange<size_t>(0, readSide ? sizeof(HID_XFER_PACKET)
                                                                 : 2 * sizeof(HID_XFER_PACKET));
        std::vector<uint8_t> report = m_Input.ConsumeBytes<uint8_t>(
            m_Input.ConsumeIntegralInRange<size_t>(0, kMaxReportLength));
        report.shrink_to_fit();
        const std::vector<uint8_t> written = report;
        const size_t oldest = firstOpenRead();

        const vhidtest::Completion done = vhidtest::sendPacket(m_Device, code, report, id, readSide, requestLength);
        FUZZ_CHECK(done.completed, "a packet request completes at once");
        if (carriesPacket(code))
            FUZZ_CHECK(done.information <= report.size(), "transferred within the packet's report");
        else
            FUZZ_CHECK(done.information <= (readSide ? requestLength : 0), "transferred within the output buffer");
        for (const Pending& pending : m_Reads)
            FUZZ_CHECK(pending.read->information() <= pending.bufferLength, "transferred within the read buffer");
        const bool write = code == HidRequestCode::WriteReport || code == HidRequestCode::SetOutputReport;
        if (write && !readSide && isSuccess(done.status) && done.information > 0) {
            // A payload went out: it completed the oldest pending read with exactly those bytes.
            FUZZ_CHECK(oldest < m_Reads.size(), "a payload is delivered only to a pending read");
            const Pending& pending = m_Reads[oldest];
            FUZZ_CHECK(pending.read->isCompleted() && isSuccess(pending.read->status()),
                       "the oldest read completes");
            const std::vector<uint8_t> received = pending.read->received();
            FUZZ_CHECK(received.size() == done.information && written.size() >= 2 + received.size()
                           && std::equal(received.begin(), received.end(), written.begin() + 2),
                       "the read receives the written payload");
        }
    }

    void sendRead()
    {
        const size_t length = m_Input.ConsumeIntegralInRange<size_t>(0, kMaxReportLength);
        m_Reads.push_back({std::make_unique<vhidtest::PendingRead>(length), length});
        m_Reads.back().read->send(m_Device);
    }

    size_t firstOpenRead() const
    {
        for (size_t i = 0; i < m_Reads.size(); ++i) {
            if (!m_Reads[i].read->isCompleted())
                return i;
        }
        return m_Reads.size();
    }

    FuzzedDataProvider& m_Input;
    VirtualHidDevice m_Device;
    const std::vector<uint8_t> m_ExpectedDescriptor;
    std::deque<Pending> m_Reads; // stable addresses: the device keeps pointers to them
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    auto key = std::make_shared<MemoryRegistryStore>();
    uint32_t readFromRegistry = 0;
    if (input.ConsumeBool()) {
        readFromRegistry = input.ConsumeIntegral<uint32_t>();
        key->setDword(kReadFromRegistryValue, readFromRegistry);
    }
    std::vector<uint8_t> registryDescriptor;
    bool hasRegistryDescriptor = false;
    if (input.ConsumeBool()) {
        registryDescriptor = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, kMaxRegistryDescriptor));
        key->setBinary(kReportDescriptorValue, registryDescriptor);
        hasRegistryDescriptor = true;
    }
    const bool usesRegistry = readFromRegistry != 0 && hasRegistryDescriptor && !registryDescriptor.empty();
    std::vector<uint8_t> expected = usesRegistry
        ? registryDescriptor
        : std::vector<uint8_t>(kReportDescriptor.begin(), kReportDescriptor.end());

    Session session(input, key, std::move(expected));
    FUZZ_CHECK(session.started(), "the device starts whatever its hardware key holds");
    while (input.remaining_bytes() > 0)
        session.sendOne();
    session.remove();
    return 0;
}
