/*
 * Drives CTablet against simulated HID devices and checks what it reads at opening, which reports
 * it writes and when, how it loads, completes and saves settings, and how it serves remotes. A
 * test puts a device on the SimulatedHidBus, opens it with its DeviceModelTable row, and then
 * looks at the written reports, the Clock's recorded pauses, the calls noted by the fake store and
 * the Qt signals. Screen tables, settings pointers and tablet slots are global, so init() and
 * cleanup() renew the common state around each test, and tests that install a real CXmlConfig take
 * it out again themselves.
 */
#include "tests/engine/devices/SimulatedTablets.h"

#include "engine/action/ActionThread.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/action/DataAction.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/LastScreenMapping.h"
#include "records/RecordText.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"

#include "platform/Clock.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/LanguageSnapshot.h"
#include "tests/support/TestLocations.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>

using namespace SimulatedTablets;
using platform::Clock;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

// QTest carries column values in a QVariant, so the two types used by addColumn and QFETCH below
// have to be known to the meta-type system.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
using SaveOperation = std::function<int(CTablet&, REMOTEXMLDATA*, REMOTEAPPCONFIG*)>;
Q_DECLARE_METATYPE(SaveOperation)

namespace {

// Finds the model row that OpenDevice needs for a product id. The result points into the static
// table, so nobody frees it, and it is null for an id the table lacks.
const DEVICEMODEL* rowOf(quint16 productId)
{
    for (const DEVICEMODEL& row : DeviceModelTable) {
        if (row.ProductId == productId)
            return &row;
    }
    return nullptr;
}

} // namespace

// QTest runs the private slots in order: initTestCase() and cleanupTestCase() once, init() and
// cleanup() around every test function and every row of its _data slot. A test may therefore
// change m_Store or open a device without undoing it, but has to undo changes to globals that
// cleanup() does not touch.
class CTabletTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void identity_data();
    void identity();
    void unknownTypeIsNotKept();
    void mediumDefaultsWhenTheConnectionGivesNoDescriptor();
    void smallTabletWithoutOpeningUsesDefaultResolution();
    void identityWrittenWhilePenReportsArrive();
    void reportsOfOpeningAndClosing_data();
    void reportsOfOpeningAndClosing();
    void sameTabletTwiceMakesOneRecord();
    void removingTabletFreesItsRecord();
    void loadsThroughTheSettingsStore();
    void loadCompletesMapping_data();
    void loadCompletesMapping();
    void oledText_data();
    void oledText();
    void customTextReplacedFromLanguageFile();
    void functionLabel_data();
    void functionLabel();
    void remoteStartUp_data();
    void remoteStartUp();
    void remoteKeysOnTheReaderThread();
    void commandSenders();
    void commandsNeedAnOpenInterface();
    void arrivalRepliesWaitOnTheEventLoop_data();
    void arrivalRepliesWaitOnTheEventLoop();
    void saveWrappers_data();
    void saveWrappers();
    void remoteDefaultGroup();
    void remoteGroupProfileThroughTheStore();

private:
    // Replaces m_Tablet and returns a borrowed pointer to it, or null when opening fails. The
    // pointer ends with the next open() or with cleanup().
    CTablet* open(const QString& path, quint16 productId, const Identity& identity);
    std::shared_ptr<SimulatedHidDevice> openRemote(quint8 type = 32);

    QTemporaryDir m_Dir;
    // Shared with g_pNameConfigSettings for the whole run and deleted by hand in
    // cleanupTestCase().
    QSettings* m_Names = nullptr;
    // SettingsStoreCalls holds its address during a test, so a test sets the mapping values in it
    // before open(), which already loads from it.
    FakeStore m_Store;
    std::unique_ptr<CTablet> m_Tablet;
};

// Opens a remote's own USB connection; its written reports and the recorded pauses start
// empty. Null when the connection cannot be opened.
std::shared_ptr<SimulatedHidDevice> CTabletTest::openRemote(quint8 type)
{
    Identity id;
    id.type = type;
    const QString path = interfacePath(0x5202, 2, 1);
    if (!open(path, 0x5202, id))
        return nullptr;
    auto device = SimulatedHidBus::instance().device(path.toStdString());
    // Opening has written its own start report. With that gone, tests can index the written
    // reports from 0 and compare the pauses as a whole.
    device->clearWrittenReports();
    Clock::clearRecordedPauses();
    return device;
}

void CTabletTest::initTestCase()
{
    QVERIFY(m_Dir.isValid());
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("dialogpos.ini"));
    {
        // The block ends before the snapshot is loaded because QSettings writes its values to the
        // file at the latest when it is destroyed. The four values set here are the 4 entries that
        // Load must return.
        QSettings language(m_Dir.filePath("English.ini"), QSettings::IniFormat);
        language.beginGroup("language");
        language.setValue("Custom.*#Brush", "Brush size");
        language.setValue("Actions.301", "Ctrl");
        language.setValue("Actions.303", "Alt");
        language.setValue("Actions_break.515", "Undo");
    }
    QVERIFY(LanguageSnapshot::Load(m_Dir.filePath("English.ini")) == 4);
    m_Names = new QSettings(m_Dir.filePath("name_config.ini"), QSettings::IniFormat);
    // Only product 0x520D gets a user-given name. identity() uses this to tell the configured name
    // from the product string, which the other models fall back to.
    m_Names->setValue("Common/PID_520D", "Stylora Display 24");
    g_pNameConfigSettings = m_Names;
    // Several tests compare exact pauses through Clock::recordedPauses(), so recording stays on
    // until cleanupTestCase().
    Clock::setRecordingPauses(true);
}

void CTabletTest::cleanupTestCase()
{
    LanguageSnapshot::Clear();
    // The global pointer is cleared before the object it points to is deleted, so nothing can
    // reach freed settings in between.
    g_pNameConfigSettings = nullptr;
    delete m_Names;
    LastScreenMapping::setFilePathForTesting({});
    Clock::setRecordingPauses(false);
}

void CTabletTest::init()
{
    // A fresh store drops the call list, the load counter and the mapping values that an earlier
    // row may have set.
    m_Store = FakeStore();
    SettingsStoreCalls::setForTesting(&m_Store);
    Clock::clearRecordedPauses();
    // The screen tables are shared state under g_MappingMutex. Entry 0 is the whole desktop, 3840
    // x 1080, made of two 1920 x 1080 monitors side by side in entries 1 and 2. Entry 3 is empty,
    // which loadCompletesMapping() uses for an id past the monitors.
    QMutexLocker lock(&g_MappingMutex);
    g_ScreenCount = 2;
    g_NativeScreenRects[0] = QRect(0, 0, 3840, 1080);
    g_NativeScreenRects[1] = QRect(0, 0, 1920, 1080);
    g_NativeScreenRects[2] = QRect(1920, 0, 1920, 1080);
    g_NativeScreenRects[3] = QRect();
}

void CTabletTest::cleanup()
{
    // The tablet goes first, while the simulated bus and the fake store it was opened with are
    // still in place.
    m_Tablet.reset();
    SimulatedHidBus::instance().clear();
    SettingsStoreCalls::setForTesting(nullptr);
    // saveWrappers() checks whether this file exists, so one left by an earlier test or row would
    // falsify its result.
    QFile::remove(LastScreenMapping::filePath());
}

CTablet* CTabletTest::open(const QString& path, quint16 productId, const Identity& identity)
{
    // The device has to be on the bus before OpenDevice looks for its path.
    addDevice(path, identity);
    m_Tablet = std::make_unique<CTablet>();
    // The index comes back as the first argument of the tablet's signals.
    // removingTabletFreesItsRecord() expects this 1 there.
    m_Tablet->m_TabletIndex = 1;
    // On failure the unopened CTablet stays in m_Tablet until cleanup() or the next open(), and
    // the caller only sees null.
    if (!m_Tablet->OpenDevice(path.toLocal8Bit().constData(), rowOf(productId)))
        return nullptr;
    return m_Tablet.get();
}

// The expected width and height follow from the extents as extent * 100 / lpi, rounded down:
// 100000 * 100 / 5080 gives 1968, and 60000 * 100 / 5080 gives 1181. The 100000 in that row does
// not fit in 16 bits, so it also shows that the upper byte of the extent is read.
void CTabletTest::identity_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<std::vector<std::uint8_t>>("descriptorRecord");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("maxX");
    QTest::addColumn<int>("maxY");
    QTest::addColumn<int>("pressure");
    QTest::addColumn<int>("lpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("model");

    // With 64 zero bytes as the descriptor and a type byte of 0, the displays must still come out
    // with type 48 or 50 and full extents, so neither can have been read from the device.
    const std::vector<std::uint8_t> none(64, 0);
    QTest::newRow("24-inch display without descriptor")
        << 0x520D << 0 << none << 48 << 105000 << 59000 << 8191 << 5080 << 2066 << 1161
        << "DisplayTabletAlto";
    QTest::newRow("16-inch display without descriptor")
        << 0x520C << 0 << none << 50 << 68636 << 38608 << 8191 << 5080 << 1351 << 760
        << "DisplayTabletRZ";
    QTest::newRow("medium tablet, 24-bit extents")
        << 0x5201 << 16 << descriptor(100000, 60000, 8191, 5080) << 16 << 100000 << 60000 << 8191
        << 5080 << 1968 << 1181 << "PenTablet";
    // The record's resolution of 0 must not reach the division. With 5080 in its place, 52324 *
    // 100 / 5080 gives 1030 and 29600 gives 582.
    QTest::newRow("medium tablet, resolution 0 means 5080")
        << 0x5203 << 19 << descriptor(52324, 29600, 4095, 0) << 19 << 52324 << 29600 << 4095
        << 5080 << 1030 << 582 << "PenTablet";
    // The record says 30000 x 20000, yet 35600 x 20200 is expected: this type's extents are fixed
    // and win over the descriptor. The size follows from the fixed values, 700 x 397.
    QTest::newRow("small tablet") << 0x5204 << 17 << descriptor(30000, 20000, 8191, 5080) << 17
                                  << 35600 << 20200 << 8191 << 5080 << 700 << 397 << "PenTabletPico";
}

// Opens one device per row and compares the whole identity record. The Mac, serial number and
// firmware text are the same in every row because they come from the defaults of Identity, which
// the rows do not change.
void CTabletTest::identity()
{
    QFETCH(int, productId);
    QFETCH(int, typeByte);
    QFETCH(std::vector<std::uint8_t>, descriptorRecord);

    Identity id;
    id.type = static_cast<quint8>(typeByte);
    id.descriptor = descriptorRecord;
    CTablet* tablet = open(interfacePath(quint16(productId), 2, 1), quint16(productId), id);
    QVERIFY(tablet);

    const DEVICEATTRIBUTES& a = tablet->m_DeviceAttributes;
    QTEST(int(a.TabletType), "type");
    QTEST(int(a.MaxX), "maxX");
    QTEST(int(a.MaxY), "maxY");
    QTEST(int(a.MaxPressure), "pressure");
    QTEST(int(a.LPI), "lpi");
    QTEST(int(a.Width), "width");
    QTEST(int(a.Height), "height");
    QTEST(RecordText(a.ModelName), "model");
    QCOMPARE(RecordText(a.Mac), QString("M0123456789ab"));
    QCOMPARE(RecordText(a.SerialNumber), QString("SN0042"));
    QCOMPARE(RecordText(a.IndexedString5), QString("FW1.2"));
    QCOMPARE(RecordText(a.PidText), QString::asprintf("PID_%04X", productId));
    QCOMPARE(int(a.TypeInfo[1]), a.TabletType);
    // A tablet connected directly is its own single sub-device, with the same type as the
    // connection. Its settings record exists as soon as opening returns.
    QCOMPARE(tablet->m_SubDevices.size(), 1);
    QCOMPARE(int(tablet->m_SubDevices[0].Type), int(a.TabletType));
    QVERIFY(tablet->GetTabletXmlData());
    // The user's name for the model from name_config.ini, else the product string.
    QCOMPARE(RecordText(a.CustomName),
             productId == 0x520D ? QString("Stylora Display 24") : QString("Stylora Tablet"));
}

void CTabletTest::unknownTypeIsNotKept()
{
    // Type byte 0 is accepted for the displays in identity(), but for 0x5201 the opening has to
    // return 0. PenTabletDeviceConnect is still emitted, with index 3 and type 0, and no
    // sub-device is added.
    Identity id;
    id.type = 0;
    const QString path = interfacePath(0x5201, 2, 1);
    addDevice(path, id);
    // The tablet is made by hand instead of through open() because the spy has to be attached
    // before OpenDevice emits the signal.
    CTablet tablet;
    tablet.m_TabletIndex = 3;
    QSignalSpy connect(&tablet, &CTablet::PenTabletDeviceConnect);
    QCOMPARE(tablet.OpenDevice(path.toLocal8Bit().constData(), rowOf(0x5201)), 0);
    QCOMPARE(connect.size(), 1);
    QCOMPARE(connect[0][0].toInt(), 3);
    QCOMPARE(connect[0][1].toInt(), 0);
    QCOMPARE(tablet.m_bNoDescriptor, quint8(1));
    QVERIFY(tablet.m_SubDevices.isEmpty());
}

// A pen tablet reached through a connection that gives no descriptor record gets the medium
// tablet's extents.
void CTabletTest::mediumDefaultsWhenTheConnectionGivesNoDescriptor()
{
    // The receiver's own record says 1000 x 1000 with pressure 0. None of these values may show up
    // in the linked tablet's attributes checked at the end.
    Identity receiver;
    receiver.type = 128;
    receiver.descriptor = descriptor(1000, 1000, 0, 5080);
    const QString path = interfacePath(0x520B, 2, 1);
    auto device = addDevice(path, receiver);
    m_Tablet = std::make_unique<CTablet>();
    QVERIFY(m_Tablet->OpenDevice(path.toLocal8Bit().constData(), rowOf(0x520B)));
    QCOMPARE(m_Tablet->m_DeviceAttributes.TabletType, qint16(128));
    // Opening a receiver adds no sub-device for the receiver itself. One appears only when a
    // linked tablet is added.
    QVERIFY(m_Tablet->m_SubDevices.isEmpty());
    // The receiver asked for its list of linked devices and sent no start command.
    QCOMPARE(writtenHex(*device), QStringList{report("02b801")});

    // The indexed string is overwritten with zeros after the opening, so that adding the linked
    // tablet finds no usable descriptor and has to take the defaults.
    device->setIndexedStringBytes(100, std::vector<std::uint8_t>(64, 0));
    SUBDEVICE linked{};
    linked.bValid = 1;
    linked.bLinked = 1;
    linked.Type = 16;
    linked.Kind = 3;
    std::strcpy(linked.Mac, "M010203040506");
    // The spy is attached after the opening, so the single signal it counts belongs to
    // AddSubDevice.
    QSignalSpy connect(m_Tablet.get(), &CTablet::PenTabletDeviceConnect);
    QCOMPARE(m_Tablet->AddSubDevice(linked), 1);
    QCOMPARE(connect.size(), 1);

    const DEVICEATTRIBUTES& a = m_Tablet->m_DeviceAttributes;
    QCOMPARE(a.MaxX, 52324u);
    QCOMPARE(a.MaxY, 29600u);
    QCOMPARE(a.MaxPressure, 8191u);
    QCOMPARE(a.LPI, quint16(5080));
    QCOMPARE(a.Width, quint16(1030));
    QCOMPARE(a.Height, quint16(582));
    QCOMPARE(RecordText(a.ModelName), QString("PenTablet"));
    // The store was asked once, with the linked tablet's Mac, which shows that opening the
    // receiver loaded nothing.
    QCOMPARE(m_Store.calls, QStringList{"load M010203040506"});
}

// A small tablet added to a connection whose identity was never read: the resolution's
// default stands in (no division by zero).
void CTabletTest::smallTabletWithoutOpeningUsesDefaultResolution()
{
    // No OpenDevice call has filled in a resolution here. The result must equal the small tablet
    // row of identity(), 700 x 397, although this type is 20 and not 17.
    CTablet tablet;
    SUBDEVICE small{};
    small.Type = 20;
    std::strcpy(small.Mac, "M0a0b0c0d0e0f");
    QCOMPARE(tablet.AddSubDevice(small), 1);
    QCOMPARE(tablet.m_DeviceAttributes.Width, quint16(700));
    QCOMPARE(tablet.m_DeviceAttributes.Height, quint16(397));
}

// The reader thread starts in the middle of opening: pen reports that arrive at once go to
// the action thread, which copies the identity under g_TabletsMutex while the opening still
// fills it in (run under the thread sanitizer).
void CTabletTest::identityWrittenWhilePenReportsArrive()
{
    constexpr int kReports = 300;
    const QString path = interfacePath(0x5201, 2, 1);
    auto device = addDevice(path, Identity{});
    // The reports are queued before the tablet exists, so the reader thread finds them the moment
    // it starts. 0x1000 + i runs from 1000 to 112b and keeps four hex digits, so every report has
    // the same length.
    for (int i = 0; i < kReports; ++i)
        device->queueInputReport(bytes(QByteArray("02a0") + QByteArray::number(0x1000 + i, 16) + "8039000000000000"));

    ActionThread actionThread;
    DataAction* action = actionThread.create();
    actionThread.start();
    m_Tablet = std::make_unique<CTablet>();
    m_Tablet->m_TabletIndex = 0;
    // The slot is filled under the tablet's own index before OpenDevice, because the action thread
    // can already be handling reports while the opening is still running.
    TabletSlots::store(0, m_Tablet.get());
    QVERIFY(m_Tablet->OpenDevice(path.toLocal8Bit().constData(), rowOf(0x5201)));
    // Waits up to 20 seconds for the action to count all 300 reports. A lost or doubled report
    // makes the comparison fail.
    QTRY_COMPARE_WITH_TIMEOUT(action->HandledCount(), quint64(kReports), 20000);

    // The slot is emptied before the tablet is destroyed, so the action thread, which stops last,
    // cannot pick up a tablet that is gone.
    TabletSlots::store(0, nullptr);
    m_Tablet.reset();
    actionThread.stop();
}

// Pen tablets and remotes get one start report. The two pen displays get three more, and their
// gaps of 0, 10 and 10 ms mean that the second report follows the first at once and the next two
// wait. Type 64 opens as well, but writes nothing.
void CTabletTest::reportsOfOpeningAndClosing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<QStringList>("opening");
    // Milliseconds between one written report and the next.
    QTest::addColumn<QList<quint32>>("gaps");

    QTest::newRow("pen tablet") << 0x5201 << 16 << QStringList{report("02b004")} << QList<quint32>{};
    QTest::newRow("remote") << 0x5202 << 32 << QStringList{report("02b004")} << QList<quint32>{};
    QTest::newRow("24-inch pen display")
        << 0x520D << 48
        << QStringList{report("02b004"), report("02b500f0"), report("02b50010f0"), report("02b5000502")}
        << QList<quint32>{0, 10, 10};
    QTest::newRow("16-inch pen display")
        << 0x520C << 50
        << QStringList{report("02b004"), report("02b500f0"), report("02b50010f0"), report("02b5000502")}
        << QList<quint32>{0, 10, 10};
    QTest::newRow("other type: nothing sent") << 0x5201 << 64 << QStringList{} << QList<quint32>{};
}

void CTabletTest::reportsOfOpeningAndClosing()
{
    QFETCH(int, productId);
    QFETCH(int, typeByte);
    QFETCH(QStringList, opening);
    QFETCH(QList<quint32>, gaps);

    Identity id;
    id.type = quint8(typeByte);
    const QString path = interfacePath(quint16(productId), 2, 1);
    QVERIFY(open(path, quint16(productId), id));
    auto device = SimulatedHidBus::instance().device(path.toStdString());

    // Reports are compared in the order of writing, so a row fixes the sequence as well as the
    // content.
    QCOMPARE(writtenHex(*device), opening);
    const auto written = device->writtenReports();
    QList<quint32> writeGaps;
    // Starting at 1 gives one gap fewer than there are reports, and no gap for a row that wrote
    // none or one.
    for (std::size_t i = 1; i < written.size(); ++i)
        writeGaps << quint32(written[i].time - written[i - 1].time);
    QCOMPARE(writeGaps, gaps);
    const std::vector<std::uint32_t> recorded = Clock::recordedPauses();
    // The first gap is 0 and has no pause behind it, so the recorded list is one shorter: gaps 0,
    // 10, 10 must match recorded pauses 10, 10.
    QCOMPARE(QList<quint32>(recorded.begin(), recorded.end()), gaps.isEmpty() ? gaps : gaps.mid(1));
    for (const auto& report : written)
        QCOMPARE(report.bytes.size(), std::size_t(32));

    // A CAction that latched a key of the device drops the pointer when the records go.
    CAction watcher;
    // The pointer is set only where the device has a tablet record. In a row without one it stays
    // as constructed, and the check after the close proves nothing about dropping it.
    if (TABLETXMLDATA* t = m_Tablet->GetTabletXmlData())
        watcher.m_pCurTabletKeyAppConfig = &t->CurrentConfig;
    m_Tablet->CloseDevice();
    QVERIFY(!watcher.m_pCurTabletKeyAppConfig);
    // The close report is expected in every row, even for type 64, whose opening wrote nothing.
    QCOMPARE(writtenHex(*device), opening + QStringList{report("02b002")});
    // After the close the HID handle, the reader thread, the tablet record and the list of remotes
    // must all be gone, while m_pXmlData itself stays and can still be read.
    QVERIFY(!m_Tablet->m_pDevice);
    QVERIFY(!m_Tablet->m_pDeviceThread);
    QVERIFY(!m_Tablet->m_pXmlData->TabletData);
    QVERIFY(m_Tablet->m_pXmlData->RemoteList.isEmpty());
}

void CTabletTest::sameTabletTwiceMakesOneRecord()
{
    Identity id;
    QVERIFY(open(interfacePath(0x5201, 2, 1), 0x5201, id));
    TABLETXMLDATA* record = m_Tablet->m_pXmlData->TabletData;
    QVERIFY(record);
    // Attached after the opening, so a count of 0 means that the second add announced nothing.
    QSignalSpy connect(m_Tablet.get(), &CTablet::PenTabletDeviceConnect);
    // Adding the tablet's own entry again returns 0 and keeps the same record pointer. The store's
    // load count stays at the 1 from opening, so settings changed in memory are not overwritten by
    // a second load.
    QCOMPARE(m_Tablet->AddSubDevice(m_Tablet->m_OwnSubDevice), 0);
    QCOMPARE(m_Tablet->m_pXmlData->TabletData, record);
    QCOMPARE(connect.size(), 0);
    QCOMPARE(m_Store.loads, 1);
}

void CTabletTest::removingTabletFreesItsRecord()
{
    Identity id;
    QVERIFY(open(interfacePath(0x5201, 2, 1), 0x5201, id));
    QSignalSpy gone(m_Tablet.get(), &CTablet::DeviceDisconnect);

    // A sub-device with an unknown Mac must be ignored: no signal, and the existing tablet stays.
    SUBDEVICE other{};
    std::strcpy(other.Mac, "M000000000000");
    m_Tablet->RemoveSubDevice(other);
    QCOMPARE(gone.size(), 0);

    SUBDEVICE found{};
    QCOMPARE(m_Tablet->FindSubDevice(&found, "M0123456789ab"), 1);
    // A null Mac returns 0 and has to leave found as it was, because the removal below still uses
    // the entry from the lookup before.
    QCOMPARE(m_Tablet->FindSubDevice(&found, nullptr), 0);
    CAction watcher;
    // Points a CAction into the record that is about to be freed. The removal has to clear this
    // pointer, or the action would go on reading freed memory.
    watcher.m_pCurTabletKeyAppConfig = &m_Tablet->GetTabletXmlData()->CurrentConfig;
    m_Tablet->RemoveSubDevice(found);
    QVERIFY(!watcher.m_pCurTabletKeyAppConfig);
    QCOMPARE(gone.size(), 1);
    // The signal carries the index 1 set by open(), the type 16 and the Mac. A listener can still
    // identify the tablet although its record is already gone.
    QCOMPARE(gone[0][0].toInt(), 1);
    QCOMPARE(gone[0][1].toInt(), 16);
    QCOMPARE(gone[0][2].toString(), QString("M0123456789ab"));
    QVERIFY(!m_Tablet->m_pXmlData->TabletData);
    QVERIFY(!m_Tablet->GetTabletXmlData());
}

// The real store: a device new to config.xml gets its element from Template.xml, and the
// loaded record's mapping is completed.
void CTabletTest::loadsThroughTheSettingsStore()
{
    const QString shipped = QString::fromStdString(stylora::test::SourcePath("resources/config/"));
    const QString config = m_Dir.filePath("config.xml");
    const QString templ = m_Dir.filePath("Template.xml");
    // QFile::copy does not overwrite an existing file, so copies from an earlier run in m_Dir are
    // removed first.
    QFile::remove(config);
    QFile::remove(templ);
    QVERIFY(QFile::copy(shipped + "config.xml", config));
    QVERIFY(QFile::copy(shipped + "Template.xml", templ));
    // The copy takes over the permissions of its source. The store has to write the new device's
    // element, so the file is made writable in case the shipped one is read-only.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    CXmlConfig store(config, templ, QString());
    // With the fake store taken out, the load during opening goes to the real one in g_pXmlConfig.
    SettingsStoreCalls::setForTesting(nullptr);
    g_pXmlConfig = &store;

    Identity id;
    id.address = QByteArray::fromHex("0a1b2c3d4e5f");
    CTablet* tablet = open(interfacePath(0x5201, 2, 1), 0x5201, id);
    // The store is a local object, so the global pointer is cleared before the first QVERIFY that
    // could leave the function.
    g_pXmlConfig = nullptr;
    QVERIFY(tablet);
    const TABLETXMLDATA* t = tablet->GetTabletXmlData();
    QVERIFY(t);
    // The key is the letter M followed by the address in hex, and the same text names the device's
    // element in config.xml.
    QCOMPARE(RecordText(t->key), QString("M0a1b2c3d4e5f"));
    QVERIFY(t->SW > 0 && t->SH > 0);
    QVERIFY(t->TW > 0 && t->TH > 0);
    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<M0a1b2c3d4e5f"));
}

// An id outside the usable monitors falls back to 0, the whole desktop. A stored area is kept if
// it fits the tablet and otherwise replaced by the full 1030 x 582. Display preset 4 takes a
// quarter of each side, 1030 / 4 = 257 and 582 / 4 = 145, and ends 50 short of the right and
// bottom edges: 1030 - 50 - 257 = 723 and 582 - 50 - 145 = 387.
void CTabletTest::loadCompletesMapping_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<int>("mappingId");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("pannelId");
    QTest::addColumn<QSize>("storedArea");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("resultId");
    QTest::addColumn<QRect>("work");

    const QRect desktop(0, 0, 3840, 1080);
    // The medium tablet: 1030 x 582.
    QTest::newRow("whole desktop, full area") << 0x5201 << 16 << 0 << 0 << 1 << QSize() << desktop << 0
                                              << QRect(0, 0, 1030, 582);
    QTest::newRow("second monitor") << 0x5201 << 16 << 2 << 0 << 1 << QSize(400, 300)
                                    << QRect(1920, 0, 1920, 1080) << 2 << QRect(0, 0, 400, 300);
    // 2000 x 1000 exceeds 1030 x 582 in both directions, so the stored size is dropped.
    QTest::newRow("area larger than the tablet") << 0x5201 << 16 << 1 << 0 << 1 << QSize(2000, 1000)
                                                 << QRect(0, 0, 1920, 1080) << 1 << QRect(0, 0, 1030, 582);
    // Orientation 1 swaps the sides of the full area, so 1030 x 582 becomes 582 x 1030. The screen
    // rectangle is not turned.
    QTest::newRow("quarter turn: the whole tablet turned") << 0x5201 << 16 << 0 << 1 << 1 << QSize() << desktop
                                                           << 0 << QRect(0, 0, 582, 1030);
    // There are two monitors, so id 3 lies inside the rectangle table but has an empty entry. The
    // next row's 900 lies beyond the table and must be rejected before it is used as an index.
    QTest::newRow("id past the monitors: desktop") << 0x5201 << 16 << 3 << 0 << 1 << QSize() << desktop << 0
                                                   << QRect(0, 0, 1030, 582);
    QTest::newRow("id past the tables: desktop") << 0x5201 << 16 << 900 << 0 << 1 << QSize() << desktop << 0
                                                 << QRect(0, 0, 1030, 582);
    QTest::newRow("negative id: desktop") << 0x5201 << 16 << -4 << 0 << 1 << QSize() << desktop << 0
                                          << QRect(0, 0, 1030, 582);
    // A 24-inch display with the same descriptor record; its work area follows the preset.
    QTest::newRow("display, preset 4") << 0x520D << 48 << 0 << 0 << 4 << QSize() << desktop << 0
                                       << QRect(723, 387, 257, 145);
    // Half of each side, centred and rounded down: 1030 / 2 = 515 and 582 / 2 = 291, which leaves
    // (1030 - 515) / 2 = 257 on the left and (582 - 291) / 2 = 145 at the top.
    QTest::newRow("display, custom preset becomes 50 %") << 0x520D << 48 << 1 << 0 << 7 << QSize()
                                                         << QRect(0, 0, 1920, 1080) << 1
                                                         << QRect(257, 145, 515, 291);
}

void CTabletTest::loadCompletesMapping()
{
    QFETCH(int, productId);
    QFETCH(int, typeByte);
    QFETCH(QSize, storedArea);
    QFETCH(int, mappingId);
    QFETCH(int, orientation);
    QFETCH(int, pannelId);
    // The stored values go into the fake store before open(), since the record is loaded and
    // completed during the opening.
    m_Store.screenMappingId = qint16(mappingId);
    m_Store.orientation = qint16(orientation);
    m_Store.pannelId = qint16(pannelId);
    // A default QSize is -1 x -1, which qMax turns into 0 x 0, the form in which a record without
    // a stored area reaches the completion.
    m_Store.tw = qint16(qMax(0, storedArea.width()));
    m_Store.th = qint16(qMax(0, storedArea.height()));

    Identity id;
    id.type = quint8(typeByte);
    QVERIFY(open(interfacePath(quint16(productId), 2, 1), quint16(productId), id));
    const TABLETXMLDATA* t = m_Tablet->GetTabletXmlData();
    QVERIFY(t);
    QTEST(QRect(t->SX, t->SY, t->SW, t->SH), "screen");
    QTEST(int(t->ScreenMappingId), "resultId");
    QTEST(QRect(t->TX, t->TY, t->TW, t->TH), "work");
}

// A report carries up to 8 UTF-16 characters, 16 bytes. counts holds the text bytes in each
// report, and following holds how many reports are still to come. "Keystroke" has 9 characters, so
// it goes out as 16 bytes with 1 to follow, then 2 bytes with 0. An empty text is still one
// report, with count 0 and the marker 0xFF. 30 characters are cut to 24, which fill three reports.
void CTabletTest::oledText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("following");

    QTest::newRow("empty") << QString() << QList<int>{0} << QList<int>{0xFF};
    QTest::newRow("8 characters") << QString("Keystrok") << QList<int>{16} << QList<int>{0};
    QTest::newRow("9 characters") << QString("Keystroke") << QList<int>{16, 2} << QList<int>{1, 0};
    QTest::newRow("30 characters") << QString("Select all layers and merge 30")
                                   << QList<int>{16, 16, 16} << QList<int>{2, 1, 0};
}

void CTabletTest::oledText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, following);

    const auto device = openRemote();
    QVERIFY(device);

    const quint8 address[6] = {0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6};
    m_Tablet->SendOLEDText(0, 4, 0, text, address);
    const auto written = device->writtenReports();
    // Checked before the loop, which indexes the written reports by the rows' list.
    QCOMPARE(int(written.size()), counts.size());
    QByteArray carried;
    for (int k = 0; k < counts.size(); ++k) {
        const QByteArray p(reinterpret_cast<const char*>(written[k].bytes.data()), 32);
        // Bytes 0 to 4 repeat the command, the kind 0 and the key 4 in every part. Byte 5 is the
        // byte count, byte 6 what follows, bytes 7 to 9 are zero, the address fills bytes 10 to 15
        // and the text starts at byte 16.
        QCOMPARE(p.left(5).toHex(), QByteArray("02b1000400"));
        QCOMPARE(int(quint8(p[5])), counts[k]);
        QCOMPARE(int(quint8(p[6])), following[k]);
        QCOMPARE(p.mid(7, 3), QByteArray(3, '\0'));
        QCOMPARE(p.mid(10, 6).toHex(), QByteArray("a1a2a3a4a5a6"));
        carried += p.mid(16, counts[k]);
        // The rest of the 16 text bytes has to be zero, so nothing of the previous part shows
        // through in a short last one.
        QCOMPARE(p.mid(16 + counts[k]), QByteArray(16 - counts[k], '\0'));
    }
    // The parts joined together must be the first 24 characters. For the 30-character row the last
    // 6 are lost without any sign in the reports.
    const QString sent = text.left(24);
    QCOMPARE(carried, QByteArray(reinterpret_cast<const char*>(sent.utf16()), int(sent.size() * 2)));
}

void CTabletTest::customTextReplacedFromLanguageFile()
{
    const auto device = openRemote(33);
    QVERIFY(device);

    // The language file has an entry Custom.*#Brush, so the first text is shown as "Brush size".
    // It has no entry for the second, which must go out unchanged with its prefix.
    for (const QString& text : {QString("*#Brush"), QString("*#Unknown")}) {
        device->clearWrittenReports();
        m_Tablet->SendOLEDText(5, 1, 0, text, nullptr);
        QByteArray carried;
        // Byte 5 says how many bytes from byte 16 belong to the text. "Brush size" has 10
        // characters, 20 bytes, and so arrives in two parts of 16 and 4.
        for (const auto& written : device->writtenReports())
            carried += QByteArray(reinterpret_cast<const char*>(written.bytes.data()) + 16, written.bytes[5]);
        const QString shown = QString::fromUtf16(reinterpret_cast<const char16_t*>(carried.constData()),
                                                 carried.size() / 2);
        QCOMPARE(shown, text == "*#Brush" ? QString("Brush size") : text);
    }
}

// The label depends on Actid first and on the "|" separated text second. A keystroke shows its
// name field, or its keys if the name is empty. A program shows its name, or its file name without
// folder and extension. For modifiers the codes in the third field win over the name in the
// second: code 9 gives "Click Lock" despite the name "Shift", and the name is used only where code
// 12 has no entry. A built-in function ignores its text.
void CTabletTest::functionLabel_data()
{
    QTest::addColumn<int>("actid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");

    QTest::newRow("keystroke") << 2 << "2|Copy|x|17:46" << "Copy";
    QTest::newRow("run application") << 601 << "6|1|Paint|/tools/paint.exe" << "Paint";
    QTest::newRow("modifiers") << 3 << "3|Ctrl+Alt|1+3" << "Ctrl+Alt";
    QTest::newRow("modifiers the file lacks: the key table's names") << 3 << "3|Shift|9" << "Click Lock";
    QTest::newRow("modifiers without names") << 3 << "3|Shift|12" << "Shift";
    QTest::newRow("built-in function") << 515 << "" << "Undo";
    QTest::newRow("built-in the file lacks: the key table's name") << 516 << "" << "Redo";
    QTest::newRow("built-in without a name") << 999 << "" << "";
    // A keystroke text with only two fields is incomplete and gives an empty label, even though
    // the name is there.
    QTest::newRow("two fields") << 2 << "2|Copy" << "";
    QTest::newRow("keystroke: its name, \"$\" kept") << 2 << "2|Brush$Size|B|66:48" << "Brush$Size";
    QTest::newRow("keystroke without a name: its keys") << 2 << "2||Ctrl+Shift+Alt+F12|162:29" << "Ctrl+Shift+Alt+F12";
    QTest::newRow("program without a name: its file name") << 601 << "6|1||C:/Apps/krita.exe" << "krita";
    QTest::newRow("built-in function with a text: its label") << 515 << "2|x|y|1:2" << "Undo";
}

void CTabletTest::functionLabel()
{
    QFETCH(int, actid);
    QFETCH(QString, text);
    KEYFUNDATA function;
    // Puts the whole record in a defined state first, since only Actid and text are set
    // afterwards.
    InitKeyFunData(function);
    function.Actid = qint16(actid);
    SetRecordText(function.text, text);
    CTablet tablet;
    // Starts with a wrong value, so the rows that expect an empty label show that the function
    // really clears the string.
    QString label = "stale";
    tablet.GetFunctionLabel(&label, &function);
    QTEST(label, "label");
}

// A newly connected remote gets its orientation, the ring colour of its dial mode (wid 0
// counts as mode 1) and eight key labels of its first enabled set, 1 ms apart.
void CTabletTest::remoteStartUp_data()
{
    QTest::addColumn<int>("wid");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("curID");
    QTest::addColumn<int>("enabledSet"); // -1: none
    QTest::addColumn<int>("expectedCurID");
    QTest::addColumn<QByteArray>("ring"); // bytes 6-8 of the light colour report
    QTest::addColumn<QString>("firstLabel");

    // The set number starts at 1, but only set 3 is enabled, so it has to move to 3 and the labels
    // come from there.
    QTest::newRow("wid 0 counts as mode 1") << 0 << 1 << 1 << 3 << 3 << QByteArray("ff00a0") << "Copy";
    QTest::newRow("colour 9 gives the light off") << 1 << 9 << 1 << 3 << 3 << QByteArray("000000") << "Copy";
    // Without an enabled set the set number stays; the labels are those of set A then.
    QTest::newRow("set number outside 0..4, no set enabled") << 1 << 1 << 7 << -1 << 7 << QByteArray("ff00a0")
                                                             << "Paste";
}

void CTabletTest::remoteStartUp()
{
    QFETCH(int, wid);
    QFETCH(int, color);
    QFETCH(int, curID);
    QFETCH(int, enabledSet);
    QFETCH(QByteArray, ring);
    QFETCH(QString, firstLabel);
    const auto device = openRemote();
    QVERIFY(device);

    auto remote = std::make_unique<REMOTEXMLDATA>();
    const quint8 address[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(remote->address, address, 6);
    // Rotation 2 must reach the remote as 3, the last byte of the first expected report.
    remote->rotation = 2;
    REMOTEAPPCONFIG& config = remote->CurrentConfig;
    config.wid = qint16(wid);
    config.R[0].color = qint16(color);
    config.R[0].colorbright = 3;
    config.curID = qint16(curID);
    if (enabledSet >= 0)
        config.Set[enabledSet].enable = 1;
    // Sets 3 and 0 get different first labels, "Copy" and "Paste", so the label that is sent tells
    // which set was used.
    SetRecordText(config.Set[3].Key[0].text, "2|Copy|x|17:46");
    config.Set[3].Key[0].Actid = 2;
    SetRecordText(config.Set[0].Key[0].text, "2|Paste|x|17:47");
    config.Set[0].Key[0].Actid = 2;

    m_Tablet->InitRemoteOLEDAndLed(remote.get());
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), &config);
    QTEST(int(config.curID), "expectedCurID");
    const QStringList written = writtenHex(*device);
    // One orientation report, one ring colour report and eight labels make ten. Nine pauses
    // between them are checked below.
    QCOMPARE(written.size(), 2 + 8);
    QCOMPARE(written[0], report("02b103", "010203040506"));
    QCOMPARE(written[1], report("02b401010000" + ring, "010203040506"));
    // Kind 0, key 1, the text's byte count, nothing to follow; the UTF-16 text from byte 16.
    const QByteArray count = QByteArray::number(firstLabel.size() * 2, 16).rightJustified(2, '0');
    QString label = report("02b1000100" + count + "00", "010203040506");
    const QByteArray utf16(reinterpret_cast<const char*>(firstLabel.utf16()), firstLabel.size() * 2);
    // Byte 16 is hex position 32, and every byte takes two digits. "Copy" has 8 bytes, count 08,
    // so 16 digits of the zero padding are replaced by its text.
    label.replace(32, utf16.size() * 2, QString::fromLatin1(utf16.toHex()));
    QCOMPARE(written[2], label);
    // The eighth key has no function, so its label is the empty form: count 0 and the marker ff.
    QCOMPARE(written[9], report("02b100080000ff", "010203040506"));
    const std::vector<std::uint32_t> pauses = Clock::recordedPauses();
    QCOMPARE(pauses.size(), std::size_t(9));
    // The configuration belongs to the local remote, while m_Tablet lives on until cleanup(), so
    // the pointer must not outlast this function.
    m_Tablet->m_pCurRemoteAppConfig = nullptr;
}

// A remote's key and dial reports go raw from the reader thread to the CTablet, which runs
// them through its own CAction there: the set key switches the set and rewrites the display.
void CTabletTest::remoteKeysOnTheReaderThread()
{
    const auto device = openRemote();
    QVERIFY(device);
    {
        // The reader thread is already running and uses the same record and slot under
        // g_TabletsMutex, so both are set up under that lock before the first report is queued.
        QMutexLocker lock(&g_TabletsMutex);
        auto remote = std::make_unique<REMOTEXMLDATA>();
        SetRecordText(remote->key, "M0123456789ab");
        // The same six bytes end each report queued below. They tell the tablet which remote the
        // keys belong to.
        const quint8 address[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab};
        std::memcpy(remote->address, address, sizeof address);
        remote->DefaultK[8].Motid = 9; // the set key
        REMOTEAPPCONFIG& config = remote->CurrentConfig;
        config.wid = 1;
        config.R[0].color = 4;
        config.R[0].colorbright = 3;
        // Sets 0 and 2 are enabled and 1 is not, so a single press has to skip from 0 to 2.
        config.Set[0].enable = 1;
        config.Set[2].enable = 1;
        SetRecordText(config.Set[2].name, "Ink");
        AddRemote(*m_Tablet->m_pXmlData, std::move(remote));
        TabletSlots::store(m_Tablet->m_TabletIndex, m_Tablet.get());
    }
    // Atomic because the connection is direct: the lambda runs on the reader thread that emits the
    // signal, while the test polls the value here.
    std::atomic<int> prepared{0};
    const QMetaObject::Connection counting = connect(m_Tablet.get(), &CTablet::SentMultiData, this,
                                                     [&prepared] { ++prepared; }, Qt::DirectConnection);
    // Runs on every way out, including a failed comparison. It cuts the connection before the
    // counter goes out of scope and empties the slot before cleanup() destroys the tablet.
    const auto restore = qScopeGuard([&] {
        disconnect(counting);
        QMutexLocker lock(&g_TabletsMutex);
        TabletSlots::store(m_Tablet->m_TabletIndex, nullptr);
    });

    // Key 9 (byte 3, bit 0) down, then up; then a report without keys or dial, which the
    // reader thread drops.
    device->queueInputReport(bytes("02f0000100000000000000000123456789ab"));
    device->queueInputReport(bytes("02f0000000000000000000000123456789ab"));
    device->queueInputReport(bytes("02f0000000000000000000000123456789ab"));
    // An empty queue only means that the reports were read. The wait for two preparations and the
    // lock after it make sure that their execution is over as well.
    QTRY_COMPARE_WITH_TIMEOUT(device->queuedInputReports(), std::size_t(0), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(prepared.load(), 2, 20000);
    {
        // The reader thread holds the lock from the preparation to the end of the execution.
        QMutexLocker lock(&g_TabletsMutex);
    }
    // Three reports were queued, but only press and release count. The one without keys or dial
    // must not have raised the counter in the meantime.
    QCOMPARE(prepared.load(), 2);
    const QStringList written = writtenHex(*device);
    // One ring colour report, two further display reports and eight labels come from the press. A
    // release that switched again would add to these and change the set number checked last.
    QCOMPARE(written.size(), 1 + 2 + 8);
    QCOMPARE(written[0], report("02b4010100002bbc0a", "0123456789ab"));
    // The name "-Ink" has 4 characters, which gives the count 08 in byte 5.
    QString setText = report("02b1060100080000", "0123456789ab");
    setText.replace(32, 16, "2d0049006e006b00"); // "-Ink" in UTF-16 from byte 16
    QCOMPARE(written[2], setText);
    QCOMPARE(m_Tablet->m_pXmlData->RemoteList.first()->CurrentConfig.curID, qint16(2));
}

// Every sender writes its own report, addressed where the command takes an address; the
// state query goes out 50 ms after the call.
void CTabletTest::commandSenders()
{
    const auto device = openRemote();
    QVERIFY(device);

    const quint8 address[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    SUBDEVICE light{};
    std::memcpy(light.Address, address, sizeof address);
    // The colour is sent with the light's address in bytes 10 to 15. With a null light those bytes
    // stay zero, as the second expected report shows.
    m_Tablet->SetLightColor(0x11, 0x22, 0x33, &light);
    m_Tablet->SetLightColor(0x01, 0x02, 0x03, nullptr);
    m_Tablet->SetRemoteRingColor(0x44, 0x55, 0x66, address);
    m_Tablet->SetDialSensitivity(7, address);
    m_Tablet->QuerySleepTime(address);
    m_Tablet->SetSleepTime(15, address);
    m_Tablet->QueryRemoteState(address);
    m_Tablet->SetRemoteOrientation(3, address);
    m_Tablet->QueryOLEDBrightness(address);
    m_Tablet->SetOLEDBrightness(4, address);
    // The two -1 arguments appear as ff bytes in the report.
    m_Tablet->SendDisplayCommand(0x01, 0x01, 0x03, -1, -1, 0x00);

    const QByteArray at10 = "010203040506";
    // The expected list follows the order of the calls above. A query has 00 in its fourth byte,
    // while the matching setter has 01 there and then the value: 02b40800 asks for the sleep time
    // and 02b408010f sets it to 15.
    QCOMPARE(writtenHex(*device), (QStringList{
                                      report("02b401010000112233", at10),
                                      report("02b401010000010203"),
                                      report("02b401010000445566", at10),
                                      report("02b404010107", at10),
                                      report("02b40800", at10),
                                      report("02b408010f", at10),
                                      report("02b41000", at10),
                                      report("02b103", at10),
                                      report("02b10a00", at10),
                                      report("02b10a0104", at10),
                                      report("02b5010103ffff00"),
                                  }));
    const auto written = device->writtenReports();
    // Report 6 is the state query and report 5 the sleep time set just before it. The single
    // recorded pause shows that none of the other senders waits.
    QCOMPARE(written[6].time - written[5].time, std::uint64_t(50));
    QCOMPARE(Clock::recordedPauses(), std::vector<std::uint32_t>{50});
}

// A closed connection sends nothing.
void CTabletTest::commandsNeedAnOpenInterface()
{
    const auto device = openRemote();
    QVERIFY(device);
    m_Tablet->CloseDevice();
    // Closing writes a report of its own, which must not be taken for one of the commands below.
    device->clearWrittenReports();

    const quint8 address[6] = {};
    m_Tablet->SetLightColor(1, 2, 3, nullptr);
    m_Tablet->SetSleepTime(5, address);
    m_Tablet->SendOLEDText(0, 1, 0, "Text", address);
    m_Tablet->SendDisplayCommand(1, 3, 0, 0, 50, 0);
    QVERIFY(device->writtenReports().empty());

    // A tablet that was never opened has no device at all, unlike the closed one above, and has to
    // accept the same kind of call without writing.
    CTablet never;
    never.SetOLEDBrightness(3, address);
    never.SaveLastScreenMapping(); // no tablet record: only the file is made
    QVERIFY(LastScreenMapping::fileExists());
}

// The replies asked for at an arrival: the sleep-time query at once, the state and
// display-brightness queries after the state query's pause, which the caller does not sit
// out (the window is not held); a device deleted during the pause sends nothing more.
void CTabletTest::arrivalRepliesWaitOnTheEventLoop_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("device stays") << false;
    QTest::newRow("device deleted during the pause") << true;
}

void CTabletTest::arrivalRepliesWaitOnTheEventLoop()
{
    QFETCH(bool, deleted);
    const auto device = openRemote();
    QVERIFY(device);
    const quint8 address[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    const QByteArray at10 = "010203040506";
    const QString sleepQuery = report("02b40800", at10);
    const QString stateQuery = report("02b41000", at10);
    const QString brightnessQuery = report("02b10a00", at10);

    // Only the sleep-time query may be out when the call returns. The empty pause list shows that
    // the wait does not happen inside the call.
    m_Tablet->QueryArrivalReplies(address);
    QCOMPARE(writtenHex(*device), QStringList{sleepQuery});
    QVERIFY(Clock::recordedPauses().empty());
    if (deleted) {
        m_Tablet.reset();
        // qWait runs the event loop for 100 ms, twice the state query's pause, so a query still
        // pending for the deleted tablet would have had time to go out.
        QTest::qWait(2 * 50);
        // Looks for the two queries instead of comparing the whole list, because destroying the
        // tablet may write its close report. The shared pointer keeps the simulated device
        // readable.
        QVERIFY(!writtenHex(*device).contains(stateQuery));
        QVERIFY(!writtenHex(*device).contains(brightnessQuery));
        return;
    }
    // Polls while running the event loop, so the delayed queries can fire. Their order is part of
    // the check.
    QTRY_COMPARE(writtenHex(*device), (QStringList{sleepQuery, stateQuery, brightnessQuery}));
    QVERIFY(Clock::recordedPauses().empty());
}

// In the expected calls 16 is the tablet's type code, 7 the remote's id and 9 the configuration's
// id, as set up in saveWrappers(). An empty call means that the store must not be reached, which
// is the case when a configuration is added or removed without giving one.
void CTabletTest::saveWrappers_data()
{
    QTest::addColumn<SaveOperation>("operation");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("skippedWhileLocked");

    QTest::newRow("large pen") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveLargePenConfig(); })
                               << "largepen 16" << true;
    QTest::newRow("thin pen") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveThinPenConfig(); })
                              << "thinpen 16" << true;
    QTest::newRow("tablet keys") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveTabletKeyConfig(); })
                                 << "tabletkey 16" << true;
    QTest::newRow("preferences") << SaveOperation([](CTablet& t, auto, auto) { return t.SavePreferenceConfig(); })
                                 << "preference 16" << true;
    QTest::newRow("radial") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveRadialConfig(); })
                            << "radial" << true;
    // This save and the ones after it go through even while the save lock is set. Only the five
    // rows above are held back.
    QTest::newRow("tablet") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveTabletConfig(); })
                            << "tablet 16" << false;
    QTest::newRow("all") << SaveOperation([](CTablet& t, auto, auto) { return t.SaveAllConfig(); })
                         << "all 16" << false;
    // A null configuration saves the remote as a whole, so the call names just the remote. The
    // next row passes one and names both ids.
    QTest::newRow("remote") << SaveOperation([](CTablet& t, auto r, auto) { return t.SaveRemoteConfig(r, nullptr); })
                            << "remote 7" << false;
    QTest::newRow("remote configuration")
        << SaveOperation([](CTablet& t, auto r, auto c) { return t.SaveRemoteConfig(r, c); })
        << "remoteapp 7 9" << false;
    QTest::newRow("add configuration")
        << SaveOperation([](CTablet& t, auto r, auto c) { return t.AddRemoteAppConfig(r, c); })
        << "addremoteapp 7 9" << false;
    QTest::newRow("add no configuration")
        << SaveOperation([](CTablet& t, auto r, auto) { return t.AddRemoteAppConfig(r, nullptr); })
        << QString() << false;
    QTest::newRow("remove configuration")
        << SaveOperation([](CTablet& t, auto r, auto c) { return t.RemoveRemoteAppConfig(r, c); })
        << "removeremoteapp 7 9" << false;
    QTest::newRow("remove no configuration")
        << SaveOperation([](CTablet& t, auto r, auto) { return t.RemoveRemoteAppConfig(r, nullptr); })
        << QString() << false;
}

// Each save operation reaches its store operation with the connection's type code; the
// save lock holds back the marked ones (the preferences with the remembered mapping).
void CTabletTest::saveWrappers()
{
    QFETCH(SaveOperation, operation);
    QFETCH(QString, call);
    QFETCH(bool, skippedWhileLocked);

    QVERIFY(open(interfacePath(0x5201, 2, 1), 0x5201, Identity{}));
    auto remote = std::make_unique<REMOTEXMLDATA>();
    remote->id = 7;
    REMOTEAPPCONFIG config{};
    config.id = 9;
    // Only the preferences row may create the remembered mapping file, and only when the save is
    // not skipped.
    const bool mappingSaved = call.startsWith("preference");

    // The locked pass has to come first. The unlocked preferences save creates the mapping file,
    // and a locked pass after it would find that file and fail.
    for (const bool locked : {true, false}) {
        // Also removes the load noted during the opening, so that the comparison sees the save
        // alone.
        m_Store.calls.clear();
        m_Tablet->SetSaveLock(locked);
        const bool skipped = locked && skippedWhileLocked;
        const QStringList expected = call.isEmpty() || skipped ? QStringList{} : QStringList{call};
        // The operation returns 1 when the store was called and 0 when it was skipped or had
        // nothing to save.
        QCOMPARE(operation(*m_Tablet, remote.get(), &config), expected.isEmpty() ? 0 : 1);
        QCOMPARE(m_Store.calls, expected);
        QCOMPARE(LastScreenMapping::fileExists(), mappingSaved && !skipped);
    }
}

// Remotes without a default group get the one given: group 2 with the group profile, group 1
// with their current configuration saved. Only on a receiver or remote connection.
void CTabletTest::remoteDefaultGroup()
{
    QVERIFY(openRemote());
    auto fresh = std::make_unique<REMOTEXMLDATA>();
    fresh->id = 1;
    fresh->CurrentConfig.id = 5;
    SetRecordText(fresh->key, "M000000000001");
    auto grouped = std::make_unique<REMOTEXMLDATA>();
    grouped->id = 2;
    grouped->defaultgroup = 1;
    SetRecordText(grouped->key, "M000000000002");
    // The record moves into the tablet's list, but the object itself stays where it is, so this
    // pointer remains usable for the checks below.
    REMOTEXMLDATA* first = fresh.get();
    AddRemote(*m_Tablet->m_pXmlData, std::move(fresh));
    AddRemote(*m_Tablet->m_pXmlData, std::move(grouped));
    // Drops what opening the connection may have noted, so that the lists below hold group calls
    // only.
    m_Store.calls.clear();

    // Only groups 1 and 2 are tried with effect here. Group 3 must return 0 and leave the store
    // alone.
    QCOMPARE(m_Tablet->SetRemoteDefaultGroup(3), 0);
    QVERIFY(m_Store.calls.isEmpty());
    QCOMPARE(m_Tablet->SetRemoteDefaultGroup(2), 1);
    // The call names remote 1 only. Remote 2 already has group 1 and must not be changed.
    QCOMPARE(m_Store.calls, QStringList{"groupprofile 1"});
    QCOMPARE(first->defaultgroup, quint16(2));
    QCOMPARE(m_Tablet->SetRemoteDefaultGroup(2), 0); // nobody without a group is left

    // Group 0 stands for no group, so the same remote can be assigned once more.
    first->defaultgroup = 0;
    m_Store.calls.clear();
    // Group 1 returns 0 although it saved configuration 5 of remote 1 and set its group. A return
    // of 0 therefore does not mean that nothing was changed.
    QCOMPARE(m_Tablet->SetRemoteDefaultGroup(1), 0);
    QCOMPARE(m_Store.calls, QStringList{"remoteapp 1 5"});
    QCOMPARE(first->defaultgroup, quint16(1));

    CTablet tablet; // type 0: neither a receiver nor a remote
    QCOMPARE(tablet.SetRemoteDefaultGroup(2), 0);
}

// Group 2 against the real store: the receiver's remote takes the group profile's key sets,
// in its record and in config.xml, and its current configuration keeps its empty path.
void CTabletTest::remoteGroupProfileThroughTheStore()
{
    const QString shipped = QString::fromStdString(stylora::test::SourcePath("resources/"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString config = folder.filePath("config.xml");
    // The trailing slash is needed because file names are appended directly, as in the copy of
    // otherrz.xml below.
    const QString apps = folder.filePath("apps") + "/";
    QVERIFY(QFile::copy(shipped + "config/config.xml", config));
    QVERIFY(QFile::copy(shipped + "config/Template.xml", folder.filePath("Template.xml")));
    QVERIFY(QDir().mkpath(apps));
    QVERIFY(QFile::copy(shipped + "apps/otherrz.xml", apps + "otherrz.xml"));
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Application list and profile map are global, so entries of an earlier store are removed
    // before this one is made from the temporary folder.
    CGlobalData::g_Applist.clear();
    g_mapAppProfiles.clear();
    CXmlConfig store(config, folder.filePath("Template.xml"), apps);
    // The local copy keeps the profile's remote part alive, and the reference below points into it
    // for the rest of the test.
    const APPPROFILE otherrz = CXmlConfig::FindAppProfile(QStringLiteral("otherrz"));
    QVERIFY(otherrz.remote);
    const REMOTEAPPCONFIG& profile = *otherrz.remote;
    SettingsStoreCalls::setForTesting(nullptr);
    g_pXmlConfig = &store;

    Identity receiver;
    receiver.type = DeviceType::Receiver;
    QVERIFY(open(interfacePath(0x520B, 2, 1), 0x520B, receiver));
    SUBDEVICE pod{};
    pod.Type = 32;
    std::strcpy(pod.Mac, "M0a0b0c0d0e0f");
    // The remote is loaded through the store directly, not linked through the receiver. It has to
    // start with group 0, since SetRemoteDefaultGroup passes over remotes that already have a
    // group.
    QCOMPARE(store.LoadDeviceConfig(m_Tablet->m_pXmlData, pod), 1);
    QCOMPARE(m_Tablet->m_pXmlData->RemoteList.size(), 1);
    REMOTEXMLDATA* remote = m_Tablet->m_pXmlData->RemoteList.first();
    QCOMPARE(remote->defaultgroup, quint16(0));

    const int result = m_Tablet->SetRemoteDefaultGroup(2);
    // The result is held in a variable so that the global pointer to the local store is cleared
    // before a comparison can leave the function.
    g_pXmlConfig = nullptr;
    QCOMPARE(result, 1);
    QCOMPARE(remote->defaultgroup, quint16(2));
    // The key sets are taken over, but the profile's path is not: this is still the remote's
    // current configuration and not that of an application.
    QCOMPARE(RecordText(remote->CurrentConfig.path), QString());
    QCOMPARE(RecordText(remote->CurrentConfig.Set[0].Key[2].text),
             RecordText(profile.Set[0].Key[2].text));

    QDomDocument document;
    QFile file(config);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(document.setContent(&file));
    // Walks from the root's first child to the element named after the Mac and on to its first
    // child. A missing step gives a null element, whose attribute is empty, so the comparison with
    // "2" fails instead of crashing.
    const QDomElement section = document.documentElement()
                                    .firstChildElement()
                                    .firstChildElement("M0a0b0c0d0e0f")
                                    .firstChildElement();
    QCOMPARE(section.firstChildElement("DefaultSet").attribute("defaultgroup"), QString("2"));
    int keys = 0;
    for (QDomElement set = section.firstChildElement("CurrentSet")
                               .firstChildElement("K")
                               .firstChildElement("Set");
         !set.isNull(); set = set.nextSiblingElement("Set")) {
        // Matched by the element's id attribute and not by its position, so the order of the sets
        // in the file does not matter.
        const REMOTESETDATA& expected = profile.Set[set.attribute("id").toInt()];
        int k = 0;
        // Stops at 20 keys, the part of a set that is compared, so further children would not be
        // read as keys.
        for (QDomElement key = set.firstChildElement(); !key.isNull() && k < 20;
             key = key.nextSiblingElement(), ++k, ++keys) {
            QCOMPARE(key.attribute("Actid").toShort(), expected.Key[k].Actid);
            QCOMPARE(key.text(), RecordText(expected.Key[k].text));
        }
    }
    // Without this count the loops would pass on a file with no sets at all. Five sets of 20 keys
    // make 100.
    QCOMPARE(keys, 100);
    // The profiles came from a folder that is deleted at the end of this test, so they must not
    // remain in the global map.
    g_mapAppProfiles.clear();
}

// Creates a QCoreApplication without a GUI, which provides the event loop that qWait and the QTRY
// macros run.
QTEST_GUILESS_MAIN(CTabletTest)
#include "CTabletTest.moc"
