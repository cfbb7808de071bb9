/*
 * Exercises the shid calls against a simulated device on the simulated bus: whole-report writes,
 * time-outs, reads, the retry on open, string lookups and null handles. init registers a fresh
 * 32-byte device under DevicePath, a test scripts its behaviour (stalls, refusals, removal, queued
 * reports) and then compares both the return value and what the device saw. Where time matters,
 * Clock records the pauses, so the checks can name the exact waits. That recording is shared
 * state, which cleanup switches off and empties.
 */
#include "engine/hid/HidApi.h"

#include "platform/Clock.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using platform::Clock;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

const char* const DevicePath = "sim:hidapi-test";

// Gives both sides of a QCOMPARE the same vector type; a bare brace list has none.
std::vector<std::uint32_t> pauses(std::initializer_list<std::uint32_t> list)
{
    return std::vector<std::uint32_t>(list);
}

// Closes the handle when the test ends, also on a failed check.
struct Handle {
    // A failed QVERIFY or QCOMPARE returns from the test at once, so closing is left to the
    // destructor. It may be null, as after a failed open.
    shid::hid_device* dev = nullptr;
    ~Handle() { shid::hid_close(dev); }
};

} // namespace

class HidApiTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeSendsWholeOutputReport_data();
    void writeSendsWholeOutputReport();
    void stalledWriteFailsAfterTimeOut();
    void stalledWriteLeavesReadsAndWritesRunning();
    void refusedAndRemovedWritesFail();
    void idleReadReturnsZeroAfterTimeOut();
    void removedDeviceReadsZeroAtReadPace();
    void readCopiesReportAsDelivered_data();
    void readCopiesReportAsDelivered();
    void nonBlockingReadDoesNotWait();
    void openRetriesOnce_data();
    void openRetriesOnce();
    void indexedBytesNeverPastLength_data();
    void indexedBytesNeverPastLength();
    void stringsAreCutAndTerminated();
    void initTwiceSucceeds();
    void nullHandleIsHarmless();

private:
    shid::hid_device* openSimulated(std::shared_ptr<SimulatedHidDevice> device);

    std::shared_ptr<SimulatedHidDevice> m_Device;
};

void HidApiTest::init()
{
    // 32 is the output report length, which is why short writes below return 32.
    m_Device = std::make_shared<SimulatedHidDevice>(32);
    SimulatedHidBus::instance().add(DevicePath, m_Device);
}

void HidApiTest::cleanup()
{
    SimulatedHidBus::instance().clear();
    Clock::setRecordingPauses(false);
    Clock::clearRecordedPauses();
    m_Device.reset();
}

// Registers the device under the path that init already used, so the open that follows meets this
// one. The caller keeps its own pointer to look at the written reports.
shid::hid_device* HidApiTest::openSimulated(std::shared_ptr<SimulatedHidDevice> device)
{
    SimulatedHidBus::instance().add(DevicePath, std::move(device));
    return shid::hid_open_path(DevicePath);
}

void HidApiTest::writeSendsWholeOutputReport_data()
{
    QTest::addColumn<int>("outputLength");
    QTest::addColumn<int>("dataLength");

    QTest::newRow("10 bytes into 32") << 32 << 10;
    QTest::newRow("exactly 32") << 32 << 32;
    QTest::newRow("40 bytes cut to 32") << 32 << 40;
    // An empty write still sends a report of full length.
    QTest::newRow("nothing: 32 zeros") << 32 << 0;
    QTest::newRow("10 bytes into 65") << 65 << 10;
    QTest::newRow("100 bytes into 65") << 65 << 100;
}

void HidApiTest::writeSendsWholeOutputReport()
{
    QFETCH(int, outputLength);
    QFETCH(int, dataLength);

    auto device = std::make_shared<SimulatedHidDevice>(std::size_t(outputLength));
    Handle handle{openSimulated(device)};
    QVERIFY(handle.dev);

    // One byte more than is written keeps data() usable for length 0. That byte is not zero
    // either, so reading past dataLength would show up in the padding.
    std::vector<unsigned char> data(std::size_t(dataLength) + 1);
    // Values run from 0x80 to at most 0xE4, never 0, and so cannot be mistaken for padding.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(0x80 + i);
    // The result is the length of the report sent, not of the data given: 10 bytes into 32 return
    // 32, and so do 40.
    QCOMPARE(shid::hid_write(handle.dev, data.data(), std::size_t(dataLength)), outputLength);

    const auto written = device->writtenReports();
    QCOMPARE(written.size(), std::size_t(1));
    const std::vector<std::uint8_t>& sent = written.front().bytes;
    QCOMPARE(int(sent.size()), outputLength);
    // For 10 bytes into 32, bytes 0 to 9 are 0x80 to 0x89 and bytes 10 to 31 are 0.
    for (int i = 0; i < outputLength; ++i)
        QCOMPARE(sent[std::size_t(i)], i < dataLength ? data[std::size_t(i)] : std::uint8_t(0));
}

void HidApiTest::stalledWriteFailsAfterTimeOut()
{
    Clock::setRecordingPauses(true);
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    const unsigned char stop[] = {0x02, 0xB0, 0x02};

    m_Device->stallNextWrites(1);
    QCOMPARE(shid::hid_write(handle.dev, stop, sizeof(stop)), -1);
    // One single wait of 500 ms: the write gives up and is not tried again.
    QCOMPARE(Clock::recordedPauses(), pauses({500}));
    QVERIFY(m_Device->writtenReports().empty());
    QVERIFY(shid::hid_error(handle.dev) != L"Success");

    // The handle stays usable after a time-out. This write goes through and adds no pause to the
    // list below.
    QCOMPARE(shid::hid_write(handle.dev, stop, sizeof(stop)), 32);
    QCOMPARE(m_Device->writtenReports().size(), std::size_t(1));
    QCOMPARE(Clock::recordedPauses(), pauses({500}));
}

void HidApiTest::stalledWriteLeavesReadsAndWritesRunning()
{
    // Pauses are not recorded here, because the calls below have to overlap a write that is still
    // waiting.
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    const unsigned char command[] = {0x02, 0xB1};

    m_Device->stallNextWrites(1);
    // 0 is neither the failure value -1 nor the success value 32, so it stands for a write that
    // has not returned.
    std::atomic<int> stalledResult{0};
    std::thread writer([&] { stalledResult = shid::hid_write(handle.dev, command, sizeof(command)); });
    // Makes sure that the stalled write has reached the device. Otherwise the write further down
    // could take the stall in its place.
    QTRY_COMPARE(m_Device->writeCalls(), 1);

    // While that write waits for its time-out, a report is read and another write goes out.
    m_Device->queueInputReport({0x02, 0xA0, 0x10, 0x00});
    unsigned char report[32] = {};
    // Returns the four bytes delivered, not the 32 the buffer could hold.
    QCOMPARE(shid::hid_read(handle.dev, report, sizeof(report)), 4);
    QCOMPARE(report[1], 0xA0);
    QCOMPARE(shid::hid_write(handle.dev, command, sizeof(command)), 32);
    QCOMPARE(stalledResult.load(), 0); // still waiting

    writer.join();
    QCOMPARE(stalledResult.load(), -1);
    // The one report is from the second write; the stalled one left nothing behind.
    QCOMPARE(m_Device->writtenReports().size(), std::size_t(1));
}

void HidApiTest::refusedAndRemovedWritesFail()
{
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    const unsigned char command[] = {0x02, 0xB4};

    // One refusal is scripted, so the write after it must succeed on the same handle.
    m_Device->refuseNextWrites(1);
    QCOMPARE(shid::hid_write(handle.dev, command, sizeof(command)), -1);
    // The device's error text, cut at its line break.
    QCOMPARE(QString::fromStdWString(m_Device->lastError()), QStringLiteral("The request is not supported.\r\n"));
    QCOMPARE(QString::fromStdWString(shid::hid_error(handle.dev)), QStringLiteral("The request is not supported."));
    QCOMPARE(shid::hid_write(handle.dev, command, sizeof(command)), 32);
    m_Device->setRemoved(true);
    QCOMPARE(shid::hid_write(handle.dev, command, sizeof(command)), -1);
    QCOMPARE(QString::fromStdWString(shid::hid_error(handle.dev)), QStringLiteral("The device is not connected."));
    // Of the three writes, the one between the refusal and the removal got through.
    QCOMPARE(m_Device->writtenReports().size(), std::size_t(1));
}

void HidApiTest::idleReadReturnsZeroAfterTimeOut()
{
    Clock::setRecordingPauses(true);
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    unsigned char report[32];
    // An idle device is no error: after 100 ms the read returns 0, not -1.
    QCOMPARE(shid::hid_read(handle.dev, report, sizeof(report)), 0);
    QCOMPARE(m_Device->lastReadTimeout(), 100);
    QCOMPARE(Clock::recordedPauses(), pauses({100}));
}

void HidApiTest::removedDeviceReadsZeroAtReadPace()
{
    Clock::setRecordingPauses(true);
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    // Queued before the removal, yet the reads below return 0: a removed device does not deliver
    // what was left.
    m_Device->queueInputReport({0x02, 0xA0});
    m_Device->setRemoved(true);

    unsigned char report[32];
    // Each of the three reads waits its 100 ms, so a loop that keeps reading a removed device does
    // not spin.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shid::hid_read(handle.dev, report, sizeof(report)), 0);
    QCOMPARE(Clock::recordedPauses(), pauses({100, 100, 100}));
    // hidapi's own read says so at once, so that a reader can end.
    QCOMPARE(shid::hid_read_timeout(handle.dev, report, sizeof(report), 100), -1);
    QCOMPARE(Clock::recordedPauses(), pauses({100, 100, 100}));
}

void HidApiTest::readCopiesReportAsDelivered_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("bufferLength");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray pen = QByteArray::fromHex("02a0341278560000");
    QTest::newRow("whole report") << pen << 32 << pen;
    // A leading 0 is kept as an ordinary byte and counted in the length.
    QTest::newRow("report id 0 stays first") << QByteArray::fromHex("00a1ff") << 32 << QByteArray::fromHex("00a1ff");
    // The return value is the number of bytes copied, 3, not the report's 8.
    QTest::newRow("at most the buffer") << pen << 3 << pen.left(3);
}

void HidApiTest::readCopiesReportAsDelivered()
{
    QFETCH(QByteArray, report);
    QFETCH(int, bufferLength);
    QFETCH(QByteArray, expected);

    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    m_Device->queueInputReport(std::vector<std::uint8_t>(report.begin(), report.end()));
    // Four spare bytes of 0xEE follow the length passed in; the first of them is checked at the
    // end to show that nothing was written past it.
    std::vector<unsigned char> buffer(std::size_t(bufferLength) + 4, 0xEE);
    const int n = shid::hid_read(handle.dev, buffer.data(), std::size_t(bufferLength));
    QCOMPARE(n, int(expected.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data()), n), expected);
    QCOMPARE(buffer[std::size_t(bufferLength)], 0xEE);
}

void HidApiTest::nonBlockingReadDoesNotWait()
{
    Clock::setRecordingPauses(true);
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    QCOMPARE(shid::hid_set_nonblocking(handle.dev, 1), 0);
    unsigned char report[32];
    QCOMPARE(shid::hid_read(handle.dev, report, sizeof(report)), 0);
    // The device is asked with a time-out of 0 rather than 100, hence no recorded pause.
    QCOMPARE(m_Device->lastReadTimeout(), 0);
    QVERIFY(Clock::recordedPauses().empty());
}

void HidApiTest::openRetriesOnce_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("attempts");

    QTest::newRow("opens at once") << 0 << true << 1;
    QTest::newRow("fails once, opens on the retry") << 1 << true << 2;
    // The second attempt is the last: two failures give a null handle and no third try.
    QTest::newRow("fails twice") << 2 << false << 2;
}

void HidApiTest::openRetriesOnce()
{
    QFETCH(int, failures);
    QFETCH(bool, opens);
    QFETCH(int, attempts);

    // Set before the open, since the failures are counted down by the attempts themselves.
    m_Device->failNextOpens(failures);
    Handle handle{shid::hid_open_path(DevicePath)};
    QCOMPARE(handle.dev != nullptr, opens);
    QCOMPARE(m_Device->openCalls(), attempts);
}

void HidApiTest::indexedBytesNeverPastLength_data()
{
    QTest::addColumn<int>("descriptorLength");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("copied");

    QTest::newRow("64-byte record into 8") << 64 << 8 << 8;
    QTest::newRow("3-byte record into 8") << 3 << 8 << 3;
    QTest::newRow("16-byte record into 16") << 16 << 16 << 16;
    // Length 0 copies nothing and still counts as success.
    QTest::newRow("into 0") << 64 << 0 << 0;
}

void HidApiTest::indexedBytesNeverPastLength()
{
    QFETCH(int, descriptorLength);
    QFETCH(int, length);
    QFETCH(int, copied);

    m_Device->setIndexedStringBytes(100, std::vector<std::uint8_t>(std::size_t(descriptorLength), 0xAB));
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);
    unsigned char buffer[80];
    // 0xEE marks untouched bytes, as the record consists of 0xAB.
    std::memset(buffer, 0xEE, sizeof(buffer));
    // Success is 0, not a byte count, so a caller cannot tell from it that a record was shorter
    // than asked.
    QCOMPARE(shid::hid_get_indexed_string2(handle.dev, 100, buffer, std::size_t(length)), 0);
    // For the 3-byte record, bytes 0 to 2 change and bytes 3 to 79 keep their 0xEE. A 64-byte
    // record into 8 must stop after byte 7.
    for (int i = 0; i < int(sizeof(buffer)); ++i)
        QCOMPARE(buffer[i], i < copied ? 0xAB : 0xEE);

    // A descriptor the device does not have: -1, the buffer stays as it was.
    std::memset(buffer, 0, sizeof(buffer));
    QCOMPARE(shid::hid_get_indexed_string2(handle.dev, 103, buffer, 16), -1);
    for (unsigned char b : buffer)
        QCOMPARE(b, 0);
}

void HidApiTest::stringsAreCutAndTerminated()
{
    m_Device->setString(platform::HidDevice::StringKind::Manufacturer, L"Stylora Inc.");
    m_Device->setIndexedString(4, L"PT-1060");
    Handle handle{shid::hid_open_path(DevicePath)};
    QVERIFY(handle.dev);

    wchar_t text[64];
    QCOMPARE(shid::hid_get_manufacturer_string(handle.dev, text, 64), 0);
    QCOMPARE(std::wstring(text), std::wstring(L"Stylora Inc."));
    // Refilled so that the long text of the first call cannot pass for output of the next.
    std::fill(std::begin(text), std::end(text), L'#');
    // The length counts the terminator: 4 leaves room for "Sty" and the closing null in text[3],
    // and text[4] stays as it was.
    QCOMPARE(shid::hid_get_manufacturer_string(handle.dev, text, 4), 0);
    QCOMPARE(std::wstring(text), std::wstring(L"Sty"));
    QCOMPARE(text[4], L'#');
    QCOMPARE(shid::hid_get_indexed_string(handle.dev, 4, text, 64), 0);
    QCOMPARE(std::wstring(text), std::wstring(L"PT-1060"));
    // No product string was set on the device, so the lookup fails.
    QCOMPARE(shid::hid_get_product_string(handle.dev, text, 64), -1);
    // With length 0 there is no room even for the terminator, which counts as a failure.
    QCOMPARE(shid::hid_get_manufacturer_string(handle.dev, text, 0), -1);
}

void HidApiTest::initTwiceSucceeds()
{
    QCOMPARE(shid::hid_init(), 0);
    QCOMPARE(shid::hid_init(), 0);
}

void HidApiTest::nullHandleIsHarmless()
{
    unsigned char report[32];
    // Reading without a handle looks like an idle device, 0, while writing reports -1.
    QCOMPARE(shid::hid_read(nullptr, report, sizeof(report)), 0);
    QCOMPARE(shid::hid_write(nullptr, report, sizeof(report)), -1);
    QCOMPARE(shid::hid_get_indexed_string2(nullptr, 100, report, 8), -1);
    // The Handle destructor relies on this after a failed open.
    shid::hid_close(nullptr);
    // A path that is neither simulated nor a device node: both attempts fail.
    QVERIFY(!shid::hid_open_path("/dev/stylora-no-such-hidraw"));
    // A null path gives a null handle, like a path that cannot be opened.
    QVERIFY(!shid::hid_open_path(nullptr));
}

QTEST_GUILESS_MAIN(HidApiTest)
#include "HidApiTest.moc"
