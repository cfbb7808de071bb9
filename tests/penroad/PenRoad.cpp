/*
 * Runs simulated tablet reports through the engine in one process and tells when their output has
 * arrived. start() builds the chain from its end backwards: screens, output, settings, action
 * thread, then the device that feeds them. feed() decodes each report a second time to count what
 * the engine should handle, and waitUntilDelivered() compares those counts with what the action
 * thread and the reader thread have done. stop() takes the chain down and puts back the
 * process-wide settings store and user folder. Screen tables, tablet slots and the event ring are
 * global, so two running roads would share them.
 */
#include "tests/penroad/PenRoad.h"

#include "engine/action/ActionThread.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/devices/CTablet.h"
#include "engine/action/DataAction.h"
#include "engine/devices/DeviceDiscovery.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/hid/DeviceThread.h"
#include "engine/hid/EventRing.h"
#include "engine/hid/ReportKind.h"
#include "engine/action/PenMapping.h"
#include "engine/hid/ReportParser.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "platform/HidDevice.h"
#include "platform/InputInjector.h"
#include "platform/SimulatedHidDevice.h"
#include "settings/CGlobalData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

PenRoad::PenRoad(PenRoadOptions options)
    : m_Options(std::move(options))
{
    // This decoder state belongs to countRecord() alone; the device thread decodes the same
    // reports separately.
    InitPacketState(&m_Decoder);
}

PenRoad::~PenRoad()
{
    stop();
}

// Null before start() has created the action thread and again after stop(), which is how
// waitUntilDelivered() notices that there is nothing to wait for.
DataAction* PenRoad::dataAction() const
{
    return m_pActionThread ? m_pActionThread->dataAction() : nullptr;
}

// Entry 0 holds the whole desktop and the monitors follow from entry 1, so at most
// kScreenTableSize - 1 of them fit and the rest are ignored. With 1920 x 1080 and 1280 x 1024 the
// second monitor starts at x = 1920 and the desktop becomes 3200 x 1080. Native and logical
// rectangles are equal, which means no display scaling.
void PenRoad::layOutScreens()
{
    QList<QSize> sizes = m_Options.screens;
    if (sizes.isEmpty())
        sizes.append(QSize(1920, 1080));
    QMutexLocker lock(&g_MappingMutex);
    // Cleared first, so that monitors of an earlier, wider layout do not stay behind the new
    // count.
    for (int i = 0; i < kScreenTableSize; ++i) {
        g_NativeScreenRects[i] = QRect();
        g_LogicalScreenRects[i] = QRect();
    }
    int x = 0;
    QRect desktop;
    const int count = int(qMin<qsizetype>(sizes.size(), kScreenTableSize - 1));
    for (int i = 0; i < count; ++i) {
        const QRect monitor(x, 0, sizes[i].width(), sizes[i].height());
        g_NativeScreenRects[i + 1] = monitor;
        g_LogicalScreenRects[i + 1] = monitor;
        desktop = desktop.united(monitor);
        x += sizes[i].width();
    }
    g_NativeScreenRects[0] = desktop;
    g_LogicalScreenRects[0] = desktop;
    g_ScreenCount = count;
    g_PrimaryScreenIndex = 1;
    g_DisplayTable[0].PenDisplayIndex = qint16(0);
}

// A failing step returns at once and leaves what was already built in place; stop() checks each
// part before taking it down, so it can follow a start that got only part of the way.
bool PenRoad::start(QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (m_bStarted)
        return true;
    m_bStarted = true;

    m_pUserFolder = std::make_unique<QTemporaryDir>();
    if (!m_pUserFolder->isValid())
        return fail(QStringLiteral("no temporary user folder"));
    CGlobalData::SetUserFolder(m_pUserFolder->path());
    layOutScreens();
    m_pOutput = std::make_unique<VirtualOutput>(m_Options.keepLines);
    // Has to come after the VirtualOutput is made, because its constructor switches recording on.
    if (m_Options.deliverInput)
        platform::InputInjector::setRecordingForTesting(false);
    if (!m_pOutput->isOpen())
        return fail(QStringLiteral("the virtual HID device did not open"));
    {
        QMutexLocker lock(&g_MappingMutex);
        const QRect desktop = g_NativeScreenRects[0];
        // QRect's right() and bottom() are the last pixel inside, so a 1920 x 1080 desktop is
        // passed as 0, 0, 1919, 1079.
        CPentabletDriver::SetWintabScreenRect(desktop.left(), desktop.top(), desktop.right(), desktop.bottom());
    }
    // The window and the context carry the same window handle and process id, so the context
    // belongs to the application in the foreground.
    if (m_Options.wintabContextOptions != 0) {
        m_pOutput->setForegroundWindow(kAppWindow, kAppProcess, "PaintWindow");
        m_pOutput->openWintabContext(1, kAppProcess, m_Options.wintabContextOptions, kAppWindow);
    }

    m_pStore = std::make_unique<ConfigFileStore>(m_Options.configFile, m_Options.templateFile, m_Options.appsDir);
    QString storeError;
    if (!m_pStore->isReady(&storeError))
        return fail(storeError);
    // The store is in place before the action thread and the device exist, so both find these
    // settings from their first access.
    SettingsStoreCalls::setForTesting(m_pStore.get());
    EngineReloadGuard::Install();

    // The action thread first, then the device, as the main window starts them.
    m_pActionThread = std::make_unique<ActionThread>();
    m_pActionThread->create(&EventRing::instance());
    m_pActionThread->start();

    SimulatedTabletOptions tablet;
    tablet.productId = m_Options.productId;
    tablet.string100 = m_Options.string100;
    tablet.string103 = m_Options.string103;
    tablet.string110 = m_Options.string110;
    m_pTabletDevice = std::make_unique<SimulatedTablet>(tablet);
    m_pTabletDevice->plug();

    const QString path = m_pTabletDevice->path();
    const int row = DeviceDiscovery::MatchDeviceModel(path);
    if (row < 0)
        return fail(QStringLiteral("product %1 is not a supported device").arg(m_Options.productId, 4, 16, QLatin1Char('0')));
    m_pDiscovery = std::make_unique<DeviceDiscovery>();
    m_Slot = m_pDiscovery->OpenTablet(path, row);
    if (m_Slot < 0)
        return fail(QStringLiteral("the device was not kept"));
    {
        // The slot table is shared with the engine's threads, so the pointer is fetched under its
        // mutex.
        QMutexLocker lock(&g_TabletsMutex);
        m_pTablet = TabletSlots::at(m_Slot);
    }
    // The reader thread hands every key and dial report it decoded to its CTablet, which runs
    // it or drops it (a device it cannot place); connected after the CTablet's own slot, this
    // one counts the report once the CTablet is done with it.
    DeviceThread* reader = m_pTablet ? m_pTablet->m_pDeviceThread : nullptr;
    if (!reader)
        return fail(QStringLiteral("the device has no reader thread"));
    // A direct connection runs the lambda on the thread that emits the signal, hence the atomic
    // counter. It is made before start() returns, so no report fed afterwards is missed.
    QObject::connect(reader, &DeviceThread::MySentTabletPackets, reader,
                     [this](quint8* packet, int length) {
                         if (ReportKind::of(packet, length) == ReportKind::KeysAndDial)
                             ++m_HandledKeyReports;
                     },
                     Qt::DirectConnection);
    return true;
}

// Works out which of the two counters a report will raise. Parsing depends on the state kept in
// m_Decoder, so reports must pass through here in the order they are fed.
void PenRoad::countRecord(const QByteArray& report)
{
    // The device thread's routing: raw for the owner, dropped, a key and dial report for the
    // owner's own CAction, or one record for the ring.
    const int length = int(qMin<qsizetype>(report.size(), InputReportSize));
    if (length <= 0)
        return;
    // Bytes beyond a short report stay zero, while the true length still goes to the parser; a
    // two-byte release report is parsed with length 2.
    quint8 bytes[InputReportSize] = {};
    std::memcpy(bytes, report.constData(), std::size_t(length));
    const quint8 kind = ReportKind::of(bytes, length);
    if (ReportKind::isRawForOwner(kind))
        return;
    EVENTDATA event{};
    ParseTabletPacket(&m_Decoder, bytes, length, &event);
    // An event with no flag set, or only Undecodable, yields no record. Counting it would make
    // waitUntilDelivered() run into its time-out.
    if ((event.Flags & ~EventFlag::Undecodable) == 0)
        return;
    if (kind == ReportKind::KeysAndDial)
        ++m_ExpectedKeyReports;
    else
        ++m_ExpectedRecords;
}

// Does nothing without a device. The expected counts are plain integers, so feed() and
// waitUntilDelivered() should be called from the same thread.
void PenRoad::feed(const QByteArray& report)
{
    if (!m_pTabletDevice)
        return;
    countRecord(report);
    m_pTabletDevice->feed(report);
}

bool PenRoad::waitUntilDelivered(int timeoutMs)
{
    DataAction* action = dataAction();
    if (!action)
        return false;
    QElapsedTimer timer;
    timer.start();
    // The counts are running totals, so this waits for all reports fed so far, not just the
    // latest. Both must be reached, since ring records and key reports finish on different
    // threads.
    while (action->HandledCount() < m_ExpectedRecords || m_HandledKeyReports.load() < m_ExpectedKeyReports) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::usleep(200);
    }
    return true;
}

QStringList PenRoad::takeWrittenLines()
{
    QStringList lines;
    if (!m_pTabletDevice)
        return lines;
    // The device returns its full list each time; m_WrittenTaken marks where the last call ended.
    // If 3 were taken and 5 are there now, entries 3 and 4 are returned.
    const std::vector<platform::SimulatedHidDevice::WrittenReport> written = m_pTabletDevice->device().writtenReports();
    for (std::size_t i = m_WrittenTaken; i < written.size(); ++i)
        lines.append(VirtualOutput::hexLine("out", written[i].bytes.data(), written[i].bytes.size()));
    m_WrittenTaken = written.size();
    return lines;
}

// Takes the parts down from the device towards the output, so that nothing still running writes
// into a part already gone. A second call finds the members empty and has no further effect.
void PenRoad::stop()
{
    if (m_Slot >= 0) {
        // The action thread is still running here and looks tablets up by slot, so the slot is
        // emptied before the tablet is deleted.
        TabletSlots::store(m_Slot, nullptr);
        TabletSlots::takeName(m_pTablet);
        delete m_pTablet;
        m_pTablet = nullptr;
        m_Slot = -1;
    }
    if (m_pActionThread) {
        m_pActionThread->stop();
        m_pActionThread.reset();
    }
    m_pTabletDevice.reset();
    m_pDiscovery.reset();
    if (m_pStore) {
        // The global pointer is cleared before the store it refers to is destroyed.
        SettingsStoreCalls::setForTesting(nullptr);
        EngineReloadGuard::Uninstall();
        m_pStore.reset();
    }
    m_pOutput.reset();
    if (m_pUserFolder) {
        // The path is withdrawn first, because destroying the QTemporaryDir removes the folder.
        CGlobalData::SetUserFolder(QString());
        m_pUserFolder.reset();
    }
    m_bStarted = false;
}
