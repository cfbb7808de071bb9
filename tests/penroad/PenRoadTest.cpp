// The action thread and the whole pen road: a simulated tablet's input reports through the
// HID layer, the DeviceThread, the event ring, DataAction and CAction, CPentabletDriver and
// the virtual HID driver's loopback to the inner reports its reader receives.

#include "engine/action/ActionFlags.h"
#include "engine/action/ActionThread.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/action/DataAction.h"
#include "engine/action/PenDataFeed.h"
#include "engine/hid/EventRing.h"
#include "engine/devices/ScreenTables.h"
#include "records/SettingsRecords.h"
#include "engine/devices/TabletSlots.h"
#include "tests/penroad/PenRoad.h"

#include <QFile>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

Q_DECLARE_METATYPE(CTablet*)

// Heap allocations through operator new (the queued events and copies of a signal among them),
// counted to show that the pen data reaches the window without one per report. A sanitizer
// brings its own allocator, so it is left alone there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STYLORA_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STYLORA_SANITIZED_ALLOCATOR 1
#endif

#if !defined(STYLORA_SANITIZED_ALLOCATOR)
namespace {
std::atomic<quint64> g_NewCalls{0};
}

void* operator new(std::size_t size)
{
    g_NewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

const QString kFixtures = QStringLiteral(STYLORA_SOURCE_DIR "/tests/fixtures/penroad");
const QString kShippedConfig = QStringLiteral(STYLORA_BINARY_DIR "/config/config.xml");
const QString kShippedTemplate = QStringLiteral(STYLORA_BINARY_DIR "/config/Template.xml");
const QString kShippedApps = QStringLiteral(STYLORA_BINARY_DIR "/apps/");

// The road with settings from a config.xml and the shipped templates and profiles.
PenRoadOptions roadOptions(const QString& configFile)
{
    PenRoadOptions options;
    options.configFile = configFile;
    options.templateFile = kShippedTemplate;
    options.appsDir = kShippedApps;
    return options;
}

QStringList readLines(const QString& path, bool reportsOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!reportsOnly || line.startsWith(QLatin1String("vhid ")) || line.startsWith(QLatin1String("wintab "))
            || line.startsWith(QLatin1String("input ")))
            lines << line;
    }
    return lines;
}

QByteArray penReport(quint8 status, quint32 x, quint32 y, quint16 pressure, qint8 tiltX = 0, qint8 tiltY = 0)
{
    const quint8 bytes[] = {0x02, status, quint8(x), quint8(x >> 8), quint8(y), quint8(y >> 8), quint8(pressure),
                            quint8(pressure >> 8), quint8(tiltX), quint8(tiltY), quint8(x >> 16), quint8(y >> 16)};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The fixture settings with some text replaced, in a folder of their own.
QString editedConfig(const QTemporaryDir& dir, const QList<QPair<QString, QString>>& edits)
{
    QFile in(kFixtures + QStringLiteral("/tabletpc-config.xml"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    for (const auto& [from, to] : edits)
        text.replace(from, to);
    const QString path = dir.filePath(QStringLiteral("config.xml"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(text.toUtf8());
    return path;
}

} // namespace

class TestPenRoad : public QObject {
    Q_OBJECT

private slots:
    void init();

    void strokeMatchesFixture();
    void fullMappingThroughTheRoad_data();
    void fullMappingThroughTheRoad();
    void quarterTurnWithoutStoredArea();
    void settingsReplacedWhileRunning();
    void queuedCallsRunOnTheActionThread();

    void recordsOfUnknownDevicesAreDropped();
    void keyReportOfAnUnplacedDeviceIsDelivered();
    void preparedDataGoesToTheWindow();
    void penDataFeedWakesOnceForAStream();
    void penDataFeedKeepsTheNewestWhenFull();
    void penDataToTheWindowAllocatesNothing_data();
    void penDataToTheWindowAllocatesNothing();
};

void TestPenRoad::init()
{
    qRegisterMetaType<CTablet*>();
    g_nRelState = RelativeState::Unused;
}

void TestPenRoad::strokeMatchesFixture()
{
    PenRoadOptions options = roadOptions(kShippedConfig);
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));
    const QStringList input = readLines(kFixtures + QStringLiteral("/stroke.hex"), false);
    QVERIFY(!input.isEmpty());
    for (const QString& line : input)
        road.feed(QByteArray::fromHex(line.toLatin1()));
    QVERIFY(road.waitUntilDelivered());
    QCOMPARE(road.takeLines(), readLines(kFixtures + QStringLiteral("/stroke.expected"), true));
}

void TestPenRoad::fullMappingThroughTheRoad_data()
{
    QTest::addColumn<quint32>("x");
    QTest::addColumn<quint32>("y");
    QTest::addColumn<QString>("expected");

    // Pen reports: state bits, X, Y, pressure, tilt (factor 1.5 in the fixture settings).
    QTest::newRow("centre") << 26162u << 14800u << "vhid 05 10 ff 3f ff 3f 00 00 0f f9";
    QTest::newRow("far corner") << 52324u << 29600u << "vhid 05 10 ff 7f ff 7f 00 00 0f f9";
    QTest::newRow("origin") << 0u << 0u << "vhid 05 10 00 00 00 00 00 00 0f f9";
}

void TestPenRoad::fullMappingThroughTheRoad()
{
    QFETCH(quint32, x);
    QFETCH(quint32, y);
    QFETCH(QString, expected);

    PenRoadOptions options = roadOptions(kFixtures + QStringLiteral("/tabletpc-config.xml"));
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));
    road.feed(penReport(0xA0, x, y, 0, 10, -5));
    QVERIFY(road.waitUntilDelivered());
    QCOMPARE(road.takeLines(), QStringList{expected});
}

void TestPenRoad::quarterTurnWithoutStoredArea()
{
    // Turned a quarter, with no work area stored: the whole tablet in the turned frame, so
    // the tablet's centre is the screen's centre and its corners reach the screen's corners.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = editedConfig(dir, {{"Orientation=\"0\"", "Orientation=\"1\""},
                                              {"<TW>1030</TW>", "<TW>0</TW>"},
                                              {"<TH>582</TH>", "<TH>0</TH>"}});
    QVERIFY(!config.isEmpty());
    PenRoadOptions options = roadOptions(config);
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));
    road.feed(penReport(0xA0, 26162, 14800, 0));
    road.feed(penReport(0xA0, 52324, 0, 0)); // turned: the bottom right corner
    QVERIFY(road.waitUntilDelivered());
    QCOMPARE(road.takeLines(), (QStringList{"vhid 05 10 ff 3f ff 3f 00 00 00 00",
                                            "vhid 05 10 ff 7f ff 7f 00 00 00 00"}));
}

void TestPenRoad::settingsReplacedWhileRunning()
{
    // The settings are replaced (as a reload does) while reports stream through the road.
    // Every CAction forgets its pointers in the same hold of g_TabletsMutex, so none reads a
    // freed record; the reports after the reload go out by the new settings.
    PenRoadOptions options = roadOptions(kFixtures + QStringLiteral("/tabletpc-config.xml"));
    options.keepLines = false;
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));

    std::atomic<int> mouseReports{0};
    road.output().setReportObserver([&](const std::uint8_t* report, std::size_t) {
        if (report[0] == 9)
            ++mouseReports;
    });
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i)
            road.feed(penReport(0xA0, quint32(1000 + 100 * i), 14800, 0));
        // Now and then the reports of a round are all through before the next reload, so
        // that some are sure to meet the settings without TablePC.
        if (round % 4 == 1)
            QVERIFY(road.waitUntilDelivered());
        auto replacement = std::make_unique<TABLETXMLDATA>();
        {
            QMutexLocker lock(&g_TabletsMutex);
            TABLETXMLDATA* current = road.tablet()->m_pXmlData->TabletData;
            static_cast<TabletXmlFields&>(*replacement) = static_cast<const TabletXmlFields&>(*current);
            replacement->CurrentConfig.TablePC = round % 2 ? 1 : 0;
            CAction::ForgetSettingsRecords();
            SetTabletData(*road.tablet()->m_pXmlData, std::move(replacement));
        }
    }
    QVERIFY(road.waitUntilDelivered());
    QVERIFY(mouseReports > 0); // the even rounds' settings took effect
    road.feed(penReport(0xA0, 26162, 14800, 0));
    QVERIFY(road.waitUntilDelivered());
}

void TestPenRoad::queuedCallsRunOnTheActionThread()
{
    PenRoadOptions options = roadOptions(kFixtures + QStringLiteral("/tabletpc-config.xml"));
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));
    DataAction* action = road.dataAction();
    QVERIFY(QMetaObject::invokeMethod(action, "SetCurrentAppName", Qt::QueuedConnection,
                                      Q_ARG(QString, QStringLiteral("C:/Apps/Krita.exe"))));
    g_bPenScroll = 1;
    QVERIFY(QMetaObject::invokeMethod(action, "ResetActionState", Qt::QueuedConnection));
    // The calls wait in the action thread's queue and run before the next record.
    road.feed(penReport(0xA0, 26162, 14800, 0));
    QVERIFY(road.waitUntilDelivered());
    QCOMPARE(action->m_pAction->m_strCurrentAppName, QStringLiteral("C:/Apps/Krita.exe"));
    QCOMPARE(g_bPenScroll.load(), quint8(0));
    QCOMPARE(road.takeLines(), QStringList{"vhid 05 10 ff 3f ff 3f 00 00 00 00"});
}

void TestPenRoad::recordsOfUnknownDevicesAreDropped()
{
    // Without a thread: records of empty slots, slots out of range and unknown sub-devices
    // are dropped and counted as handled.
    EventRing ring;
    DataAction action(&ring);
    CTablet tablet;
    tablet.m_DeviceAttributes.TabletType = 16;
    std::strcpy(tablet.m_DeviceAttributes.Mac, "M0123456789ab");
    TabletSlots::store(3, &tablet);
    QSignalSpy prepared(&action, &DataAction::SentMultiData);

    EVENTDATA record{};
    record.Flags = EventFlag::PenData;
    record.Status = 0xA0;
    for (int slot : {-1, 2, 3, 7}) {
        record.TabletIndex = slot;
        action.HandleRecord(record);
    }
    TabletSlots::store(3, nullptr);
    QCOMPARE(action.HandledCount(), quint64(4));
    QCOMPARE(prepared.count(), 0);
}

// A device whose type record names no known type: its CTablet finds no sub-device for a key
// report and drops it. The report still counts as delivered (the wait once never ended), and
// nothing comes out.
void TestPenRoad::keyReportOfAnUnplacedDeviceIsDelivered()
{
    PenRoadOptions options = roadOptions(kShippedConfig);
    options.string110 = QByteArray::fromHex("00c4");   // type 196
    PenRoad road(options);
    QString error;
    QVERIFY2(road.start(&error), qPrintable(error));
    QByteArray keyReport = QByteArray::fromHex("02f001");   // key 1 down
    keyReport.resize(12, '\0');
    road.feed(keyReport);
    road.feed(QByteArray::fromHex("02f0"));                 // released
    QVERIFY(road.waitUntilDelivered(10000));
    QCOMPARE(road.takeLines(), QStringList());
}

namespace {

// A pen tablet in slot 0 whose settings have no mapping (its pen data is prepared, then skipped).
void placeTestTablet(CTablet& tablet)
{
    tablet.m_DeviceAttributes.TabletType = 16;
    tablet.m_DeviceAttributes.MaxX = 52324;
    tablet.m_DeviceAttributes.MaxY = 29600;
    tablet.m_DeviceAttributes.Width = 1030;
    tablet.m_DeviceAttributes.Height = 582;
    tablet.m_DeviceAttributes.LPI = 5080;
    tablet.m_DeviceAttributes.MaxPressure = 8191;
    std::strcpy(tablet.m_DeviceAttributes.Mac, "M0123456789ab");
    SUBDEVICE own{};
    own.Type = 16;
    std::strcpy(own.Mac, "M0123456789ab");
    tablet.m_SubDevices.append(own);
    SetTabletData(*tablet.m_pXmlData, std::make_unique<TABLETXMLDATA>()); // no mapping: skipped
    TabletSlots::store(0, &tablet);
}

MULTIDRDATA penAt(qint32 x)
{
    MULTIDRDATA data{};
    data.reportX = quint32(x);
    return data;
}

} // namespace

void TestPenRoad::preparedDataGoesToTheWindow()
{
    EventRing ring;
    DataAction action(&ring);
    CTablet tablet;
    placeTestTablet(tablet);
    QSignalSpy prepared(&action, &DataAction::SentMultiData);

    EVENTDATA record{};
    record.Flags = EventFlag::PenData;
    record.Status = 0xE0; // eraser end
    record.TabletIndex = 0;
    action.HandleRecord(record);
    TabletSlots::store(0, nullptr);

    QCOMPARE(prepared.count(), 1);
    const QList<QVariant> arguments = prepared.takeFirst();
    QCOMPARE(arguments[0].value<CTablet*>(), &tablet);
    QCOMPARE(arguments[1].value<MULTIDRDATA>().Flags, quint16(EventFlag::PenData));
    QCOMPARE(arguments[2].toBool(), true);
    QCOMPARE(arguments[3].toInt(), 0);
    QCOMPARE(arguments[4].toString(), QStringLiteral("M0123456789ab"));
}

// Records pushed on another thread reach the sink in order; the first one wakes the feed's
// thread, the records after it are read by the frame timer without another wake; a frame
// without news stops the timer, and the next record wakes the thread again.
void TestPenRoad::penDataFeedWakesOnceForAStream()
{
    PenDataFeed feed;
    feed.SetFrameInterval(5);
    QList<quint32> shown;
    feed.SetSink([&shown](const PenDataRecord& record) { shown << record.data.reportX; });
    auto pushOnAnotherThread = [&feed](qint32 from, qint32 to) {
        std::thread([&feed, from, to] {
            for (qint32 x = from; x < to; ++x)
                feed.Push(nullptr, penAt(x), false, 0);
        }).join();
    };

    pushOnAnotherThread(0, 10);
    QCOMPARE(feed.WakeCount(), quint64(1));
    QTRY_COMPARE(shown.size(), 10);
    QVERIFY(feed.FrameTimerActive());
    pushOnAnotherThread(10, 30);
    QTRY_COMPARE(shown.size(), 30);
    QCOMPARE(feed.WakeCount(), quint64(1));
    QTRY_VERIFY(!feed.FrameTimerActive());

    pushOnAnotherThread(30, 31);
    QCOMPARE(feed.WakeCount(), quint64(2));
    QTRY_COMPARE(shown.size(), 31);
    for (qint32 x = 0; x < 31; ++x)
        QCOMPARE(shown[x], quint32(x));
    QCOMPARE(feed.DroppedCount(), quint64(0));
}

// A window's thread that stalls for longer than the ring holds sees the newest records.
void TestPenRoad::penDataFeedKeepsTheNewestWhenFull()
{
    PenDataFeed feed;
    QList<quint32> shown;
    feed.SetSink([&shown](const PenDataRecord& record) { shown << record.data.reportX; });
    const qint32 pushed = qint32(PenDataFeed::kCapacity) + 7;
    for (qint32 x = 0; x < pushed; ++x)
        feed.Push(nullptr, penAt(x), x % 2 != 0, x);
    QCOMPARE(feed.Drain(), PenDataFeed::kCapacity);
    QCOMPARE(feed.DroppedCount(), quint64(7));
    QCOMPARE(shown.size(), qsizetype(PenDataFeed::kCapacity));
    QCOMPARE(shown.first(), 7u);
    QCOMPARE(shown.last(), quint32(pushed - 1));
}

void TestPenRoad::penDataToTheWindowAllocatesNothing_data()
{
    QTest::addColumn<bool>("watched");
    QTest::newRow("nobody looks") << false;
    QTest::newRow("window looks, read once a frame") << true;
}

// The action thread's side of a report and the window's frame reads: no heap allocation per
// report (the first records make what is kept; a wake after a quiet spell costs one event).
void TestPenRoad::penDataToTheWindowAllocatesNothing()
{
#if defined(STYLORA_SANITIZED_ALLOCATOR)
    QSKIP("the sanitizer's allocator is not counted");
#else
    QFETCH(bool, watched);
    EventRing ring;
    DataAction action(&ring);
    CTablet tablet;
    placeTestTablet(tablet);
    PenDataFeed feed;
    int shown = 0;
    feed.SetSink([&shown](const PenDataRecord&) { ++shown; });
    if (watched)
        connect(&action, &DataAction::SentMultiData, &feed,
                [&feed](CTablet* t, const MULTIDRDATA& data, bool isEraserData, int curPenID, const QString&) {
                    feed.Push(t, data, isEraserData, curPenID);
                }, Qt::DirectConnection);

    EVENTDATA record{};
    record.Flags = EventFlag::PenData;
    record.Status = 0xA1;
    record.TabletIndex = 0;
    constexpr int kReports = 400;
    quint64 before = 0;
    for (int i = 0; i < kReports; ++i) {
        if (i == 8)
            before = g_NewCalls.load();
        record.X = quint32(1000 + i);
        action.HandleRecord(record);
        QCoreApplication::sendPostedEvents(&feed);
        if (i % 4 == 3)
            feed.Drain();
    }
    const quint64 allocations = g_NewCalls.load() - before;
    TabletSlots::store(0, nullptr);
    QCOMPARE(shown, watched ? kReports : 0);
    QVERIFY2(allocations == 0, qPrintable(QStringLiteral("%1 allocations for %2 reports").arg(allocations).arg(kReports - 8)));
#endif
}

QTEST_GUILESS_MAIN(TestPenRoad)
#include "PenRoadTest.moc"
