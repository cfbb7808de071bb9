// The diagnostics dialog, alone and opened by the settings window: the version texts, the
// device list and a device's identity, a receiver's paired devices, a pen display's group and
// Low Lag Mode (its command and the display's reply), the live pen, key and dial data, the
// Wintab library test through the host's stand-in, and the dialog's end.
//
// The window opens simulated devices of the bus (WindowDevices), whose written reports are
// recorded and whose queued input reports its reader threads read; a receiver with paired
// devices is a CTablet put in a slot by hand. The dialog is answered from timers. With
// STYLORA_GRAB_DIR set, the dialog with live pen data is saved as a PNG file.

#include "app/startup/ProgramGlobals.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/RegistrySettings.h"
#include "app/window/MainWindow.h"
#include "app/window/PenDataRoute.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventData.h"
#include "platform/FileVersionInfo.h"
#include "platform/HidEnumerator.h"
#include "platform/NativeEvent.h"
#include "platform/Registry.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/SettingMenuList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <unistd.h>

using namespace WindowDevices;

namespace {

// versionTexts writes InstallType and DriverVerionID under this key of the local machine hive
// before it makes the window. cleanup deletes both, so one data row's version text does not carry
// over into the next test.
const char* const kDriverInfoKey = "SOFTWARE\\Stylora\\DriverInfo";
// Device type numbers as a tablet's attributes hold them in TabletType. Plug hands the same
// numbers to the simulated bus; the receiver's is set only by hand on a CTablet.
constexpr int kPenTablet = 16;
constexpr int kReceiver = 128;

// A pen-display settings reply: 02 b5 00, sub-code, selector, count and the value bytes.
std::vector<std::uint8_t> Reply(const QByteArray& hex)
{
    // Callers give only the bytes that matter; the resize fills the report with zeros to 32 bytes
    // and would cut a longer one. "05090101" becomes 02 b5 00 05 09 01 01 and 25 zeros. The
    // longest version used here, 26 value bytes after a six-byte head, fills the 32 bytes exactly.
    QByteArray r = QByteArray::fromHex("02b500" + hex);
    r.resize(32, '\0');
    return std::vector<std::uint8_t>(r.begin(), r.end());
}

// The Low Lag Mode command as written, with v its value byte.
QString LowLagCommand(int v)
{
    // v must fit one byte: it is padded to two hex digits but not cut, so a value above 255 would
    // shift the digits after it. For v = 1 the hex is 02b5010509000100. The third byte is 01 in a
    // command and 00 in a reply.
    return SimulatedTablets::report("02b501050900" + QByteArray::number(v, 16).rightJustified(2, '0') + "00");
}

QStringList DisplayCommands(const platform::SimulatedHidDevice& device)
{
    // Keeps the order of writing and drops reports of other kinds. The filter matches the digits
    // anywhere in a report's hex text, not just at its start.
    return SimulatedTablets::writtenHex(device).filter(QStringLiteral("02b5"));
}

// A record with the dial flag alone. The dialog treats a missing flag as "no such data", so
// showing this record also clears the pen rows.
MULTIDRDATA Dial(int direction)
{
    MULTIDRDATA data{};
    data.Flags = EventFlag::DialStep;
    data.dialDir = qint16(direction);
    return data;
}

// The index counts from 0, but a key adds index + 1 to the dialog's sum, as keySum expects: key 0
// counts 1 and key 2 counts 3.
MULTIDRDATA Key(int index, bool down)
{
    MULTIDRDATA data{};
    data.Flags = EventFlag::KeyStates;
    data.keyIndex = qint16(index);
    data.keyDown = down ? 1 : 0;
    return data;
}

// buttonChange is the number the button adds to or takes from the sum; buttonState tells which, 1
// for a press and 0 for a release. The status decides the In or Out text.
MULTIDRDATA Pen(quint8 status, quint8 buttonChange = 0, quint8 buttonState = 0)
{
    MULTIDRDATA data{};
    data.Flags = EventFlag::PenData;
    data.status = status;
    data.screenX = 1234.5;
    // 67.125 has three decimals and the row shows two, so penValues can see the rounding to 67.13.
    data.screenY = 67.125;
    data.pressure = 4096;
    data.tiltX = -12;
    data.tiltY = 30;
    data.buttonChange = buttonChange;
    data.buttonState = buttonState;
    return data;
}

// A record of live data, the dialog's rows set as before the window's next paint.
void Show(DiagnosisFunction& dialog, const MULTIDRDATA& data)
{
    // ShowPenData only collects the record; the rows change in ShowPendingData, which a shown
    // dialog reaches by painting. The dialogs given to this helper are never shown, so without the
    // second call their labels would stay as they were.
    dialog.ShowPenData(data);
    dialog.ShowPendingData();
}

// Whether any pixel of the column at x within rows [top, bottom) differs from the first one.
bool ColumnHasInk(const QImage& image, int x, int top, int bottom)
{
    // x and top must lie inside the image, since this pixel is read before any bound is checked.
    // Only bottom is limited to the image's height, by the loop.
    const QRgb background = image.pixel(x, top);
    for (int y = top; y < bottom && y < image.height(); ++y) {
        if (image.pixel(x, y) != background)
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each function
// and each data row. Tests of the dialog alone build a DiagnosisFunction without a parent. The
// others keep to the order Plug, OpenWindow, RunDiagnosis, because the window waits for the
// devices already plugged and the dialog reads the slots it then finds filled.
class DiagnosticsTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit DiagnosticsTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The dialog alone.
    void driverTestRowFollowsKp_data();
    void driverTestRowFollowsKp();
    void firmwareNumber_data();
    void firmwareNumber();
    void pairedDeviceLines_data();
    void pairedDeviceLines();
    void choiceOfAGoneDeviceShowsNothing();
    void dialCounter();
    void keySum();
    void penValues();
    void rowsShowAFramesLastRecord();

    // Opened by the window.
    void versionTexts_data();
    void versionTexts();
    void oneEntryPerProduct();
    void removedDeviceClearsItsRows();
    void penDisplayGroupAndLowLag_data();
    void penDisplayGroupAndLowLag();
    void lowLagCommandAndReply();
    void wintabTest_data();
    void wintabTest();
    void wintabFailureIsLogged();
    void escapeEndsTheDialog();
    void settingsMenuOpensTheDialog();
    void livePenDataWhileActive();

private:
    std::shared_ptr<platform::SimulatedHidDevice> Plug(int type, int instance);
    // The window, made once the plugged devices are in their slots with their records.
    MainWindow& OpenWindow(int devices);
    // Opens the dialog through the window and runs body while it is up; the dialog is closed
    // afterwards when body left it open. Whether it came up.
    bool RunDiagnosis(const std::function<void(DiagnosisFunction*)>& body);

    // Null in the tests of the dialog alone. It is a member and not a local so that cleanup can
    // destroy the window before the devices, even when a failed check has left the test early.
    std::unique_ptr<MainWindow> m_Window;
};

void DiagnosticsTest::initTestCase()
{
    // With the host's own HID devices left out, the slots hold just what a test plugs or stores.
    // OpenWindow's exact count and the expected slot numbers depend on that.
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
}

void DiagnosticsTest::init()
{
    UseNewStore();
}

void DiagnosticsTest::cleanup()
{
    m_Window.reset();
    DropDevices();
    platform::FileVersionInfo::setHostSystemForTesting({});
    // Only versionTexts writes these values, so the status is ignored: after the other tests there
    // is nothing to delete.
    platform::Registry::deleteValue(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType");
    platform::Registry::deleteValue(platform::RegHive::LocalMachine, kDriverInfoKey, "DriverVerionID");
    // An empty folder name brings back the texts used without a language file. The rows of
    // pairedDeviceLines without a file rely on this, and the folder of the row before is gone by
    // then.
    LoadLanguageTexts(QString(), QStringLiteral("English"));
}

std::shared_ptr<platform::SimulatedHidDevice> DiagnosticsTest::Plug(int type, int instance)
{
    std::string path;
    // The instance is the last byte of the address, so 0x60 gives c0c1c2c3c460. It must fit one
    // byte and differ between devices plugged at the same time.
    const QByteArray address = QByteArray::fromHex("c0c1c2c3c4") + char(instance);
    auto device = PlugPenDevice(type, address.toHex(), instance, &path);
    m_BusPaths.push_back(path);
    return device;
}

MainWindow& DiagnosticsTest::OpenWindow(int devices)
{
    m_Window = std::make_unique<MainWindow>();
    // qWaitFor runs the event loop between its polls, which lets the window bring the devices up.
    // The count must match exactly, so one device too many runs into the 10 seconds just as one
    // too few does. With 0 devices and empty slots the first poll succeeds.
    const bool up = QTest::qWaitFor(
        [devices] {
            int loaded = 0;
            for (int slot = 0; slot < kTabletSlotCount; ++slot) {
                // The mutex is taken for one slot at a time and is free again before the event
                // loop goes on, so the poll cannot hold up whoever fills the slots.
                std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
                CTablet* tablet = TabletSlots::at(slot);
                // A tablet in its slot is not enough: it counts once its XML data is there too.
                loaded += tablet && tablet->GetTabletXmlData() ? 1 : 0;
            }
            return loaded == devices;
        },
        10000);
    // Only a warning: QVERIFY cannot be used in a function that returns a value. The test goes on,
    // and its own checks on slots and rows report the missing device.
    if (!up)
        qWarning() << "the plugged devices did not all come up";
    Settle();
    return *m_Window;
}

bool DiagnosticsTest::RunDiagnosis(const std::function<void(DiagnosisFunction*)>& body)
{
    // This must exist before ShowDiagnosis is called, because that call returns only when the
    // dialog has ended. body therefore runs inside it, from a timer.
    WhenUp<DiagnosisFunction> up([&body](DiagnosisFunction* dialog) {
        // body may end the dialog, and the window may then delete it. The guarded pointer turns
        // null in that case, where the plain one would dangle at the isVisible call.
        QPointer<DiagnosisFunction> open(dialog);
        body(dialog);
        // A failed QVERIFY in body leaves only the lambda. The dialog is rejected here in that
        // case too, so ShowDiagnosis returns and the run does not hang.
        if (open && open->isVisible())
            open->reject();
    });
    m_Window->ShowDiagnosis();
    // Callers check this result because body holds the real checks: if the dialog never came up,
    // none of them would have run and the test would pass empty.
    return up.seen == 1;
}

// --- the dialog alone ------------------------------------------------------------------------

void DiagnosticsTest::driverTestRowFollowsKp_data()
{
    QTest::addColumn<QString>("driverVersion");
    QTest::addColumn<bool>("shown");
    QTest::newRow("plain") << "1.3.4" << true;
    QTest::newRow("KP at the start") << "KP1.3" << true;
    QTest::newRow("remote-only") << "1.3.4 KP" << false;
    QTest::newRow("remote-only with id") << "1.3.4 KP-8" << false;
    // A KP at the very start does not hide the row, a later one does. Here the first KP is at
    // index 0 and the second at index 6, so a search that looked at the first match alone would
    // wrongly show the row.
    QTest::newRow("KP at the start and later") << "KP1.3 KP" << false;
}

void DiagnosticsTest::driverTestRowFollowsKp()
{
    QFETCH(QString, driverVersion);
    QFETCH(bool, shown);
    DiagnosisFunction dialog(nullptr);
    dialog.SetVersionTexts(driverVersion, QStringLiteral("7"));
    QCOMPARE(dialog.GetForm().diagnosis_DriverVerion->text(), driverVersion);
    QCOMPARE(dialog.GetForm().diagnosis_XmlVerion->text(), QStringLiteral("7"));
    // isHidden tells whether the widget itself was hidden. isVisible would be false for every
    // child here, as the dialog is never shown.
    QCOMPARE(!dialog.GetForm().label_Driverinstall->isHidden(), shown);
    QCOMPARE(!dialog.GetForm().labellabel_Driverinstall->isHidden(), shown);
}

void DiagnosticsTest::firmwareNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("release") << "20240509" << qint64(20240509);
    // 0 is the answer for text that is not a plain number. It lies below the version from which
    // Low Lag Mode is offered, so an unreadable version leaves the switch hidden.
    QTest::newRow("empty") << "" << qint64(0);
    // A display's version is kept as the hex digits of its reply bytes, so letters can occur. One
    // letter voids the whole text; the leading 2024 is not taken by itself.
    QTest::newRow("hex letters") << "2024a509" << qint64(0);
    QTest::newRow("sign") << "-20240509" << qint64(0);
    QTest::newRow("space") << " 20240509" << qint64(0);
    // 9223372036854775807 is the largest qint64. The next row is one more and must give 0, not a
    // wrapped or clamped number.
    QTest::newRow("19 digits") << "9223372036854775807" << qint64(9223372036854775807LL);
    QTest::newRow("past 64 bits") << "9223372036854775808" << qint64(0);
    // 52 digits are the 26 value bytes that still fit a 32-byte reply, so this is the longest
    // version text a display can give in these tests.
    QTest::newRow("52 digits") << QString(52, QLatin1Char('1')) << qint64(0);
}

void DiagnosticsTest::firmwareNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(DiagnosisFunction::FirmwareNumber(text), number);
}

void DiagnosticsTest::pairedDeviceLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("languageFile");
    QTest::addColumn<QString>("line1");
    // Type 17 has a text of its own, Common.PenTabletPico, and falls back to "Pen Tablet" when no
    // file is loaded. Type 22 takes the general Common.PenTablet.
    QTest::newRow("small tablet, no language file") << 17 << false << "Pen Tablet#0102030405a6";
    QTest::newRow("small tablet, language file") << 17 << true << "Pico Tablet#0102030405a6";
    QTest::newRow("tablet of a type without a model name") << 22 << true << "Any Tablet#0102030405a6";
    QTest::newRow("Key Pod") << 32 << false << "Key Pod#0102030405a6";
    // The pairing slot is marked valid here as well; it is the type that leaves the line empty.
    QTest::newRow("no known device") << 48 << false << "";
}

// A receiver in slot 1 with one device in its first pairing slot.
void DiagnosticsTest::pairedDeviceLines()
{
    QFETCH(int, type);
    QFETCH(bool, languageFile);
    QFETCH(QString, line1);
    QTemporaryDir language;
    if (languageFile) {
        QFile file(language.filePath(QStringLiteral("English.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both keys are in the file, so the type 17 row shows that the model's own text wins over
        // the general one.
        file.write("[language]\nCommon.PenTabletPico=Pico Tablet\nCommon.PenTablet=Any Tablet\n");
        file.close();
        // The texts are loaded before the dialog builds its lines. The temporary folder lives
        // until the end of the function.
        LoadLanguageTexts(language.path(), QStringLiteral("English"));
    }
    auto* receiver = new CTablet;
    receiver->m_TabletIndex = 1;
    receiver->m_DeviceAttributes.TabletType = kReceiver;
    SetRecordText(receiver->m_DeviceAttributes.Product, "Stylora Receiver");
    SetRecordText(receiver->m_DeviceAttributes.PidText, "PID_520B");
    SUBDEVICE& paired = receiver->m_DeviceAttributes.DongleSlots[0];
    paired.bValid = 1;
    paired.Type = quint8(type);
    // The stored address has a letter in front that the line leaves out: "M0102030405a6" is shown
    // as "#0102030405a6" after the name.
    SetRecordText(paired.Mac, "M0102030405a6");
    // The record is filled before it is stored, since UpdateDeviceList reads it from the slot. The
    // test does not delete the tablet: from here on the slot holds the pointer.
    TabletSlots::store(1, receiver);

    DiagnosisFunction dialog(nullptr);
    dialog.UpdateDeviceList();
    const DiagnosisFunction::Form& f = dialog.GetForm();
    QCOMPARE(f.DiagnosisDevicecomboBox->currentText(), QStringLiteral("Stylora Receiver"));
    QCOMPARE(dialog.tabletIndex(), 1);
    QCOMPARE(f.diagnosis_Pid->text(), QStringLiteral("PID_520B"));
    QVERIFY(!f.labeldiagnosis_ConnectedDUT->isHidden());
    QCOMPARE(f.diagnosis_ConnectDut1->text(), line1);
    // The second pairing slot was never marked valid, so its line stays empty.
    QCOMPARE(f.diagnosis_ConnectDut2->text(), QString());
}

void DiagnosticsTest::choiceOfAGoneDeviceShowsNothing()
{
    auto* tablet = new CTablet;
    tablet->m_DeviceAttributes.TabletType = kPenTablet;
    SetRecordText(tablet->m_DeviceAttributes.Product, "Stylora Tablet");
    SetRecordText(tablet->m_DeviceAttributes.PidText, "PID_5201");
    TabletSlots::store(3, tablet);
    DiagnosisFunction dialog(nullptr);
    dialog.UpdateDeviceList();
    const DiagnosisFunction::Form& f = dialog.GetForm();
    QCOMPARE(f.diagnosis_Pid->text(), QStringLiteral("PID_5201"));
    QVERIFY(f.labeldiagnosis_DeviceName->isEnabled());

    // Only the slot is emptied; the list keeps its entry. The handler is then called directly,
    // because choosing the text already shown would make the combo box send no signal.
    DropTablet(3);
    dialog.on_DiagnosisDevicecomboBox_currentTextChanged(QStringLiteral("Stylora Tablet"));
    QCOMPARE(f.diagnosis_Pid->text(), QString());
    QCOMPARE(f.diagnosis_ICVersion->text(), QString());
    QVERIFY(!f.labeldiagnosis_DeviceName->isEnabled());
    QVERIFY(!f.labeldiagnosis_ICVersion->isEnabled());
    QVERIFY(f.labeldiagnosis_ConnectedDUT->isHidden());
    // The low-lag switch has no device to send to.
    f.LogLagMode->setChecked(true);
}

void DiagnosticsTest::dialCounter()
{
    DiagnosisFunction dialog(nullptr);
    const DiagnosisFunction::Form& f = dialog.GetForm();
    QStringList shown;
    // Two turns one way count up to +2. The first turn back does not step down to +1 but starts
    // anew at -1, and the last turn starts anew at +1.
    for (int d : {1, 1, -1, -1, 1}) {
        Show(dialog, Dial(d));
        shown << f.diagnosis_curRingCode->text();
    }
    QCOMPARE(shown, (QStringList{"+1", "+2", "-1", "-2", "+1"}));
    QVERIFY(f.labeldiagnosis_Wheel->isEnabled());
    // A record without a dial turn clears the row and starts the count again.
    Show(dialog, Key(0, true));
    QCOMPARE(f.diagnosis_curRingCode->text(), QString());
    QVERIFY(!f.labeldiagnosis_Wheel->isEnabled());
    Show(dialog, Dial(-1));
    QCOMPARE(f.diagnosis_curRingCode->text(), QStringLiteral("-1"));
}

void DiagnosticsTest::keySum()
{
    DiagnosisFunction dialog(nullptr);
    const DiagnosisFunction::Form& f = dialog.GetForm();
    Show(dialog, Key(0, true));
    Show(dialog, Key(2, true));
    // Key 0 adds 1 and key 2 adds 3, which makes 4. Releasing key 0 below takes its 1 away and
    // leaves 3.
    QCOMPARE(f.diagnosis_curBTNCode->text(), QStringLiteral("4"));
    Show(dialog, Key(0, false));
    QCOMPARE(f.diagnosis_curBTNCode->text(), QStringLiteral("3"));
    // A record without a key change, and a negative index, leave the row.
    Show(dialog, Pen(0xA0));
    Show(dialog, Key(-1, true));
    QCOMPARE(f.diagnosis_curBTNCode->text(), QStringLiteral("3"));
    // Releases never take the sum below 0.
    Show(dialog, Key(2, false));
    // The sum was 3. Releasing key 2 takes 3 and leaves 0; releasing key 5, which was never
    // pressed, would take 6 more, but the sum stays at 0.
    Show(dialog, Key(5, false));
    QCOMPARE(f.diagnosis_curBTNCode->text(), QStringLiteral("0"));
    // A sum of 0 is still a value: the row shows "0" with its caption enabled and is not cleared.
    QVERIFY(f.labeldiagnosis_curBTNCode->isEnabled());
}

void DiagnosticsTest::penValues()
{
    DiagnosisFunction dialog(nullptr);
    const DiagnosisFunction::Form& f = dialog.GetForm();
    Show(dialog, Pen(0xA1, 2, 1));
    QCOMPARE(f.diagnosis_curPen->text(), QStringLiteral("In"));
    QCOMPARE(f.diagnosis_currentX->text(), QStringLiteral("1234.50"));
    QCOMPARE(f.diagnosis_currentY->text(), QStringLiteral("67.13"));
    QCOMPARE(f.diagnosis_currentZ->text(), QStringLiteral("4096"));
    QCOMPARE(f.diagnosis_currentXTilt->text(), QStringLiteral("-12"));
    QCOMPARE(f.diagnosis_currentYTilt->text(), QStringLiteral("30"));
    QCOMPARE(f.diagnosis_curPenBTN->text(), QStringLiteral("2"));
    QCOMPARE(f.diagnosis_curEraserMode->text(), QStringLiteral("Pen"));
    Show(dialog, Pen(0xA0, 4, 1));
    // The press of 4 is added to the 2 still held from the record before: 2 + 4 = 6.
    QCOMPARE(f.diagnosis_curPenBTN->text(), QStringLiteral("6"));

    // Leaving proximity resets the sum before the record's own change is counted.
    Show(dialog, Pen(0xC0, 4, 1));
    QCOMPARE(f.diagnosis_curPen->text(), QStringLiteral("Out"));
    // The 6 is dropped first and the record's own press of 4 then counted. The other order would
    // end at 0.
    QCOMPARE(f.diagnosis_curPenBTN->text(), QStringLiteral("4"));
    // Releasing 4 brings the sum back from 4 to 0. bEraserEnd, not the status, is what turns the
    // mode text to "Invert", as the helper leaves it 0 in the records before.
    MULTIDRDATA eraser = Pen(0xE0, 4, 0);
    eraser.bEraserEnd = 1;
    Show(dialog, eraser);
    QCOMPARE(f.diagnosis_curPenBTN->text(), QStringLiteral("0"));
    QCOMPARE(f.diagnosis_curEraserMode->text(), QStringLiteral("Invert"));
    for (QLabel* caption : {f.labeldiagnosis_curPen, f.labeldiagnosis_currentX, f.labeldiagnosis_EraserDir})
        QVERIFY(caption->isEnabled());

    // A record without pen data clears the eight values and disables their captions.
    Show(dialog, Dial(1));
    // The button row showed "0" until now; without pen data it must become empty, not stay at 0.
    for (QLabel* value : {f.diagnosis_curPen, f.diagnosis_currentX, f.diagnosis_currentY, f.diagnosis_currentZ,
                          f.diagnosis_currentXTilt, f.diagnosis_currentYTilt, f.diagnosis_curPenBTN,
                          f.diagnosis_curEraserMode})
        QVERIFY2(value->text().isEmpty(), qPrintable(value->objectName()));
    for (QLabel* caption : {f.labeldiagnosis_curPen, f.labeldiagnosis_currentX, f.labeldiagnosis_currentY,
                            f.labeldiagnosis_currentZ, f.labeldiagnosis_currentXTilt, f.labeldiagnosis_currentYTilt,
                            f.labeldiagnosis_curPenBTN, f.labeldiagnosis_EraserDir})
        QVERIFY2(!caption->isEnabled(), qPrintable(caption->objectName()));
}

// --- opened by the window --------------------------------------------------------------------

// The records of a frame (the pen's 266 a second, four or five to a 60 Hz frame) set the rows
// once, as the window paints: the last record's values, with the sums and the dial's count of
// all of them.
void DiagnosticsTest::rowsShowAFramesLastRecord()
{
    DiagnosisFunction dialog(nullptr);
    // This test needs a dialog that is really on screen, since it is the paint that brings the
    // collected records into the rows.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const DiagnosisFunction::Form& f = dialog.GetForm();
    // The three records arrive without a return to the event loop, so no paint can come between
    // them. That lets the next line check that the row is still empty.
    for (int d : {1, 1, 1})
        dialog.ShowPenData(Dial(d));
    QCOMPARE(f.diagnosis_curRingCode->text(), QString());   // not before the paint
    QTRY_COMPARE(f.diagnosis_curRingCode->text(), QStringLiteral("+3"));
    QVERIFY(f.labeldiagnosis_Wheel->isEnabled());

    MULTIDRDATA first = Pen(0xA1, 2, 1);
    // The two records press different buttons, 2 and then 1. The position and pressure must be
    // this last record's, while the button row shows the sum of both, 3.
    MULTIDRDATA last = Pen(0xA1, 1, 1);
    last.screenX = 10.0;
    last.pressure = 17;
    dialog.ShowPenData(first);
    dialog.ShowPenData(last);
    QCOMPARE(f.diagnosis_currentX->text(), QString());
    QTRY_COMPARE(f.diagnosis_currentX->text(), QStringLiteral("10.00"));
    QCOMPARE(f.diagnosis_currentZ->text(), QStringLiteral("17"));
    QCOMPARE(f.diagnosis_curPenBTN->text(), QStringLiteral("3"));
    // The last record has no dial turn, so the +3 of the earlier paint is cleared in the same
    // update that fills the pen rows.
    QCOMPARE(f.diagnosis_curRingCode->text(), QString());
    QVERIFY(!f.labeldiagnosis_Wheel->isEnabled());
    QVERIFY(f.labeldiagnosis_currentX->isEnabled());
}

void DiagnosticsTest::versionTexts_data()
{
    QTest::addColumn<bool>("remoteOnly");
    QTest::addColumn<QString>("driverVerionId");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("driverTestRow");
    // The install type adds " KP" to the version and a nonzero id adds "-" and the number: 1.3.4,
    // then KP, then -8. Id 0 adds nothing.
    QTest::newRow("remote-only, id 8") << true << "8" << "1.3.4 KP-8" << false;
    QTest::newRow("full install, id 0") << false << "0" << "1.3.4" << true;
    QTest::newRow("full install, id 3") << false << "3" << "1.3.4-3" << true;
}

void DiagnosticsTest::versionTexts()
{
    QFETCH(bool, remoteOnly);
    QFETCH(QString, driverVerionId);
    QFETCH(QString, shown);
    QFETCH(bool, driverTestRow);
    // For a full install the value is not written at all, so those rows test the case of a missing
    // InstallType.
    if (remoteOnly)
        QCOMPARE(platform::Registry::writeString(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType",
                                                 "keypod"),
                 platform::RegStatus::Ok);
    QCOMPARE(platform::Registry::writeString(platform::RegHive::LocalMachine, kDriverInfoKey, "DriverVerionID",
                                             driverVerionId.toStdString()),
             platform::RegStatus::Ok);
    OpenWindow(0);
    // A failed check inside the lambda leaves the lambda only, but Qt Test still marks the
    // function as failed. The last line then checks that the lambda ran.
    const bool up = RunDiagnosis([&](DiagnosisFunction* dialog) {
        const DiagnosisFunction::Form& f = dialog->GetForm();
        QCOMPARE(f.diagnosis_DriverVerion->text(), shown);
        QCOMPARE(!f.label_Driverinstall->isHidden(), driverTestRow);
        // The text is set even when the row is hidden. It is compared with the window's own state,
        // since whether that device opens depends on the run.
        QCOMPARE(f.label_Driverinstall->text(),
                 m_Window->VisualHidOpen() ? QStringLiteral("pass") : QStringLiteral("fail"));
        QCOMPARE(f.diagnosis_XmlVerion->text(), m_Window->ConfigVersion());
        QVERIFY(f.diagnosis_systemVersion->text().contains(QSysInfo::kernelVersion()));
        QCOMPARE(dialog->size(), QSize(614, 771));
        QVERIFY(f.labeldiagnosis_KeyBoard->isHidden());
        QVERIFY(f.DisplayPoweron->isHidden());
    });
    QVERIFY(up);
}

void DiagnosticsTest::oneEntryPerProduct()
{
    // Both devices carry the same product name but take a slot each. The list shows the name once,
    // and the entry stands for the first of the two slots, index 0.
    Plug(kPenTablet, 0x60);
    Plug(kPenTablet, 0x61);
    OpenWindow(2);
    const bool up = RunDiagnosis([](DiagnosisFunction* dialog) {
        const DiagnosisFunction::Form& f = dialog->GetForm();
        QCOMPARE(f.DiagnosisDevicecomboBox->count(), 1);
        QCOMPARE(f.DiagnosisDevicecomboBox->currentText(), QStringLiteral("Stylora Tablet"));
        QCOMPARE(dialog->tabletIndex(), 0);
        QCOMPARE(f.diagnosis_Pid->text(), QStringLiteral("PID_5201"));
        QCOMPARE(f.diagnosis_ICVersion->text(), QStringLiteral("PRJ1 FW1.2"));
        QVERIFY(f.labeldiagnosis_ConnectedDUT->isHidden());
        QVERIFY(f.Diagnosis_groupbox2_2->isHidden());
        QVERIFY(f.LogLagModeWidget->isHidden());
    });
    QVERIFY(up);
}

// A device that goes while the dialog is open: the other one with the same product is shown,
// then nothing.
void DiagnosticsTest::removedDeviceClearsItsRows()
{
    auto first = Plug(kPenTablet, 0x62);
    // The name is changed before the window opens the device and reads it. Two different names
    // give two entries in the list.
    first->setString(platform::HidDevice::StringKind::Product, L"Stylora Small");
    Plug(kPenTablet, 0x63);
    OpenWindow(2);
    const bool up = RunDiagnosis([this](DiagnosisFunction* dialog) {
        const DiagnosisFunction::Form& f = dialog->GetForm();
        QCOMPARE(f.DiagnosisDevicecomboBox->count(), 2);
        // The slot is looked up by product, as the order in which the two devices take their slots
        // is not relied on.
        int slot = -1;
        for (int i = 0; i < kTabletSlotCount; ++i) {
            CTablet* tablet = InSlot(i);
            if (tablet && RecordText(tablet->m_DeviceAttributes.Product) == QLatin1String("Stylora Small"))
                slot = i;
        }
        QVERIFY(slot >= 0);
        f.DiagnosisDevicecomboBox->setCurrentText(QStringLiteral("Stylora Small"));
        QCOMPARE(dialog->tabletIndex(), slot);
        QCOMPARE(f.diagnosis_Pid->text(), QStringLiteral("PID_5201"));
        // A copy, because the tablet that holds the path is gone from its slot once the removal
        // has been handled.
        const QString path = InSlot(slot)->m_strFullDevicePath;
        // Calls the window's handler for a removed interface directly, with the HID class and the
        // path, in place of a system event. The rows must have changed by the time it returns.
        m_Window->OnDeviceRemoval(QString::fromLatin1(platform::kHidInterfaceClass.data(),
                                                      qsizetype(platform::kHidInterfaceClass.size())),
                                  path);
        QVERIFY(!InSlot(slot));
        QCOMPARE(f.DiagnosisDevicecomboBox->count(), 1);
        QCOMPARE(f.DiagnosisDevicecomboBox->currentText(), QStringLiteral("Stylora Tablet"));
        QVERIFY(dialog->tabletIndex() != slot);
    });
    QVERIFY(up);
}

void DiagnosticsTest::penDisplayGroupAndLowLag_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("version"); // the version reply's value bytes
    QTest::addColumn<bool>("displayGroup");
    QTest::addColumn<bool>("lowLag");
    // 26 bytes of 0x11 written as hex are 52 digits, each a 1. FirmwareNumber gives 0 for that, so
    // this row expects no switch.
    const QByteArray fiftyTwoDigits = QByteArray(26, '\x11').toHex();
    // Low Lag Mode starts with version 20240509 itself; 20240508 in the next row is just too old.
    // Type 48 shows the display group at any version, type 50 at none.
    QTest::newRow("type 48, 20240509") << 48 << QByteArray("20240509") << true << true;
    QTest::newRow("type 48, 20240508") << 48 << QByteArray("20240508") << true << false;
    QTest::newRow("type 50, 20250101") << 50 << QByteArray("20250101") << false << true;
    QTest::newRow("type 50, 20240508") << 50 << QByteArray("20240508") << false << false;
    QTest::newRow("type 50, 52 digits") << 50 << fiftyTwoDigits << false << false;
}

void DiagnosticsTest::penDisplayGroupAndLowLag()
{
    QFETCH(int, type);
    QFETCH(QByteArray, version);
    QFETCH(bool, displayGroup);
    QFETCH(bool, lowLag);
    auto device = Plug(type, 0x64);
    OpenWindow(1);
    CTablet* tablet = InSlot(0);
    QVERIFY(tablet);
    // The version is hex text, two digits to a byte, so the count is half its length: "20240509"
    // gives 4, written "04", and 52 digits give 26, written "1a".
    const QByteArray count = QByteArray::number(version.size() / 2, 16).rightJustified(2, '0');
    device->queueInputReport(Reply("1001" + count + version));
    // The value is two 16-bit numbers, high byte first: 00 01 is 1 and 01 5e is 350, shown as
    // "1*350".
    device->queueInputReport(Reply("100204" + QByteArray("0001015e"))); // model "1*350"
    device->queueInputReport(Reply("100601" + QByteArray("02")));       // DisplayPort
    device->queueInputReport(Reply("0509" + QByteArray("0101")));       // low lag on
    // A reader thread takes the queued reports in, so the test has to wait. Low lag was queued
    // last; when it has arrived the replies before it have too, and the dialog opens on a complete
    // state.
    QTRY_VERIFY(tablet->DisplayState().LowLag == 1 && tablet->DisplayState().ConnectionType == 2);
    QVERIFY(RecordText(tablet->DisplayState().VersionText).size() == version.size());

    const bool up = RunDiagnosis([&](DiagnosisFunction* dialog) {
        const DiagnosisFunction::Form& f = dialog->GetForm();
        QCOMPARE(!f.Diagnosis_groupbox2_2->isHidden(), displayGroup);
        if (displayGroup) {
            QCOMPARE(f.diagnosis_DisplayContext->text(), QStringLiteral("DP"));
            QCOMPARE(f.diagnosisDisplayModeNoLabel->text(), QStringLiteral("1*350"));
            QVERIFY(f.diagnosis_DisplayPoweron->isHidden());
            // The group's caption at x 12 shows on a grab.
            const QImage grab = f.Diagnosis_groupbox2_2->grab().toImage();
            const int top = f.DisplayModeNoLabel->y();
            // Either of two columns will do, so a first letter whose stroke begins one pixel
            // further in still counts.
            QVERIFY(ColumnHasInk(grab, 12, top, top + f.DisplayModeNoLabel->height())
                    || ColumnHasInk(grab, 13, top, top + f.DisplayModeNoLabel->height()));
        }
        QCOMPARE(!f.LogLagModeWidget->isHidden(), lowLag);
        if (lowLag)
            QVERIFY(f.LogLagMode->isChecked());
        // Checking the box from the stored state must not look like a click: no low-lag command
        // may go back to the display when the dialog opens.
        QVERIFY(DisplayCommands(*device).filter(QStringLiteral("02b5010509")).isEmpty());
    });
    QVERIFY(up);
}

// The switch sends to the display shown; the display's reply for that slot checks it without
// a command; replies for other slots change nothing.
void DiagnosticsTest::lowLagCommandAndReply()
{
    // Each device gets a name of its own; with equal names they would share one list entry and the
    // display could not be chosen.
    Plug(kPenTablet, 0x65)->setString(platform::HidDevice::StringKind::Product, L"Stylora One");
    Plug(kPenTablet, 0x66)->setString(platform::HidDevice::StringKind::Product, L"Stylora Two");
    auto display = Plug(48, 0x67);
    display->setString(platform::HidDevice::StringKind::Product, L"Stylora Display");
    OpenWindow(3);
    int slot = -1;
    for (int i = 0; i < kTabletSlotCount; ++i) {
        if (InSlot(i) && InSlot(i)->m_DeviceAttributes.TabletType == 48)
            slot = i;
    }
    QVERIFY(slot >= 0);
    // 20240509 is the lowest version that shows the switch, which the test needs in order to
    // toggle it.
    display->queueInputReport(Reply("10010420240509"));
    QTRY_COMPARE(RecordText(InSlot(slot)->DisplayState().VersionText), QStringLiteral("20240509"));

    const bool up = RunDiagnosis([&](DiagnosisFunction* dialog) {
        const DiagnosisFunction::Form& f = dialog->GetForm();
        f.DiagnosisDevicecomboBox->setCurrentText(QStringLiteral("Stylora Display"));
        QCOMPARE(dialog->tabletIndex(), slot);
        QVERIFY(!f.LogLagModeWidget->isHidden());
        // Drops what was written up to now, so the list below can be compared as a whole.
        display->clearWrittenReports();
        f.LogLagMode->setChecked(true);
        f.LogLagMode->setChecked(false);
        // On is sent as 1 and off as 2, not 0. The display's replies use 2 for off as well, as the
        // message further down shows.
        QCOMPARE(DisplayCommands(*display), (QStringList{LowLagCommand(1), LowLagCommand(2)}));

        display->clearWrittenReports();
        m_Window->ReceivActionMsg(slot, DisplayReplyMessage::LowLag, 1);
        QVERIFY(f.LogLagMode->isChecked());
        // The first entry avoids the display's own slot: if that is 3, slot 4 is used. Each
        // message says 0, so taking one of them for the display's would uncheck the box.
        for (int other : {slot == 3 ? 4 : 3, 7, -1}) {
            m_Window->ReceivActionMsg(other, DisplayReplyMessage::LowLag, 0);
            QVERIFY(f.LogLagMode->isChecked());
        }
        m_Window->ReceivActionMsg(slot, DisplayReplyMessage::LowLag, 2);
        QVERIFY(!f.LogLagMode->isChecked());
        QCOMPARE(DisplayCommands(*display), QStringList());

        // The slot emptied behind the dialog's back: nothing is sent.
        CTablet* held = InSlot(slot);
        // The pointer is held here and put back right after the toggle, so the window finds its
        // tablet again when it is torn down. The box is unchecked at this point, so
        // setChecked(true) really is a change.
        TabletSlots::store(slot, nullptr);
        f.LogLagMode->setChecked(true);
        TabletSlots::store(slot, held);
        QCOMPARE(DisplayCommands(*display), QStringList());
    });
    QVERIFY(up);
}

void DiagnosticsTest::wintabTest_data()
{
    QTest::addColumn<bool>("wow64");
    QTest::addColumn<int>("files");        // bit 0 A, bit 1 B
    QTest::addColumn<bool>("wow64Folder"); // the WOW64 folder query succeeds
    QTest::addColumn<int>("failureA");     // platform::FileVersionFailure of A
    QTest::addColumn<int>("failureB");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");
    using F = platform::FileVersionFailure;
    const int none = int(F::None);
    // none is the value for no failure. The library A lies in the system folder and B in the WOW64
    // folder; B matters only in the rows where wow64 is set.
    QTest::newRow("no A") << false << 0 << true << none << none << false << "File32 does not exist";
    QTest::newRow("native") << false << 1 << true << none << none << true << "10.0.1 (A)";
    QTest::newRow("WOW64") << true << 3 << true << none << none << true << "32:6.2 (B)  64:10.0.1 (A)";
    // This text and the next row's differ only in the first letter's case. The comparison is
    // exact, so it tells the failed folder query from the missing file.
    QTest::newRow("WOW64 folder fails") << true << 3 << false << none << none << false << "File64 does not exist";
    QTest::newRow("WOW64 without B") << true << 1 << true << none << none << false << "file64 does not exist";
    QTest::newRow("size 0") << false << 1 << true << int(F::InfoSize) << none << false
                             << "GetFileVersionInfoSize error";
    QTest::newRow("data") << false << 1 << true << int(F::InfoData) << none << false << "GetFileVersionInfoA error";
    QTest::newRow("no translation") << false << 1 << true << int(F::Translation) << none << false
                                    << "VerQueryValue error";
    QTest::newRow("no FileVersion") << false << 1 << true << int(F::VersionString) << none << false
                                    << "VerQueryValue error";
    QTest::newRow("B without translation") << true << 3 << true << none << int(F::Translation) << false
                                           << "VerQueryValue error";
}

void DiagnosticsTest::wintabTest()
{
    QFETCH(bool, wow64);
    QFETCH(int, files);
    QFETCH(bool, wow64Folder);
    QFETCH(int, failureA);
    QFETCH(int, failureB);
    QFETCH(bool, result);
    QFETCH(QString, text);
    QTemporaryDir system, system32;
    // The folder's own separator: the library's path is the folder + "\WinTab32.dll".
    const QString pathA = system.path() + QStringLiteral("\\WinTab32.dll");
    // On this host a backslash is an ordinary character in a file name. The file therefore lies
    // beside the temporary folder, not in it, and the folder's own clean-up would leave it behind,
    // which is why the test removes both paths at its end.
    const QString pathB = system32.path() + QStringLiteral("\\WinTab32.dll");
    for (const auto& [bit, path] : {std::pair{1, pathA}, std::pair{2, pathB}}) {
        if (files & bit) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    platform::FileVersionInfo::HostSystem host;
    host.systemDirectory = system.path().toStdString();
    host.wow64 = wow64;
    // Leaving wow64Directory unset is what makes the folder query fail.
    if (wow64Folder)
        host.wow64Directory = system32.path().toStdString();
    // A row gives either a failure or a version text; with a nonzero failure the text is empty.
    host.versions[pathA.toStdString()] = {platform::FileVersionFailure(failureA), failureA ? "" : "10.0.1 (A)"};
    host.versions[pathB.toStdString()] = {platform::FileVersionFailure(failureB), failureB ? "" : "6.2 (B)"};
    platform::FileVersionInfo::setHostSystemForTesting(host);

    MainWindow& window = OpenWindow(0);
    QString shown;
    QCOMPARE(window.TestWintableDll(shown), result);
    QCOMPARE(shown, text);
    for (const QString& path : {pathA, pathB})
        QFile::remove(path);
}

// The host's stand-in without a system folder: "Fail" in the dialog, the reason in the log.
void DiagnosticsTest::wintabFailureIsLogged()
{
    OpenWindow(0);
    // The capture starts after the window is up and before the dialog opens, and the reason is
    // logged while the dialog is being opened.
    LogCapture log;
    const bool up = RunDiagnosis([](DiagnosisFunction* dialog) {
        QCOMPARE(dialog->GetForm().diagnosis_WintableTest->text(), QStringLiteral("Fail"));
    });
    QVERIFY(up);
    QVERIFY2(log.lines().contains(QStringLiteral("Function  TestWintableDll Error:File32 does not exist")),
             qPrintable(log.lines().join('\n')));

    platform::FileVersionInfo::HostSystem failing;
    // Without a value the query for the system folder itself fails. That gives a different reason
    // from a folder that lacks the library, which is the case checked above.
    failing.systemDirectory.reset();
    platform::FileVersionInfo::setHostSystemForTesting(failing);
    QString text;
    QVERIFY(!m_Window->TestWintableDll(text));
    QCOMPARE(text, QStringLiteral("GetSystemDirectory error"));
}

void DiagnosticsTest::escapeEndsTheDialog()
{
    MainWindow& window = OpenWindow(0);
    // Counts the window's normal route for pen data. Records must bypass it while the dialog is
    // open and take it again afterwards.
    QSignalSpy moves(&window, &MainWindow::PenMovePos);
    const bool up = RunDiagnosis([&](DiagnosisFunction* dialog) {
        QCOMPARE(window.diagnosis(), dialog);
        QVERIFY(window.penDataRoute()->IsDiagnosticsOpen());
        window.ReceivMultiData(nullptr, Dial(1), false, 0, QString());
        // The row changes at the next paint, so the test waits for it.
        QTRY_COMPARE(dialog->GetForm().diagnosis_curRingCode->text(), QStringLiteral("+1"));
        QCOMPARE(moves.count(), 0);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    QVERIFY(up);
    QCOMPARE(window.diagnosis(), nullptr);
    QVERIFY(!window.penDataRoute()->IsDiagnosticsOpen());
    // The same record as before now gives one PenMovePos, which shows that the route went back
    // when the dialog ended.
    window.ReceivMultiData(nullptr, Dial(1), false, 0, QString());
    QCOMPARE(moves.count(), 1);
}

void DiagnosticsTest::settingsMenuOpensTheDialog()
{
    MainWindow& window = OpenWindow(0);
    // WhenUp is used directly here, because the dialog is opened by the menu's action and not by
    // ShowDiagnosis. The click on the close button has to end it, or the call to the action would
    // not return.
    WhenUp<DiagnosisFunction> up([](DiagnosisFunction* dialog) {
        // "Hide Automatic Updates" reaches the window's update setting.
        dialog->GetForm().AutomaticUpdateCheckBox->setChecked(true);
        dialog->GetForm().Diagnosis_closebtn->click();
    });
    window.SettingMenuSelectedAction(QStringLiteral("Diagnostics"), SettingMenuList::Diagnostics);
    QCOMPARE(up.seen, 1);
    QCOMPARE(window.diagnosis(), nullptr);
    RegistrySettings driverKey(g_strDriverRegPath);
    QCOMPARE(driverKey.value(QStringLiteral("notcheckupdate")).toBool(), true);
    // The setting lies in the driver's registry key and is not among the values cleanup deletes,
    // so the test takes it out itself.
    driverKey.remove(QStringLiteral("notcheckupdate"));
}

// Pen reports of a simulated tablet reach the dialog's rows while it is the active window.
void DiagnosticsTest::livePenDataWhileActive()
{
    auto device = Plug(kPenTablet, 0x68);
    OpenWindow(1);
    const bool up = RunDiagnosis([&](DiagnosisFunction* dialog) {
        // Live pen data goes to the rows while the dialog is the active window, so it is activated
        // before the reports are queued.
        dialog->activateWindow();
        const DiagnosisFunction::Form& f = dialog->GetForm();
        // The pressure is in bytes 6 and 7 of a report, low byte first: 2c 01 is 0x012c, or 300.
        // The first report has 0 there, so only the second can satisfy the wait for "300".
        for (const char* report : {"02a020a0d039000000000000", "02a120a0d0392c010afb0000"})
            device->queueInputReport(SimulatedTablets::bytes(report));
        QTRY_COMPARE(f.diagnosis_curPen->text(), QStringLiteral("In"));
        QTRY_COMPARE(f.diagnosis_currentZ->text(), QStringLiteral("300"));
        QVERIFY(m_Window->penDataRoute()->IsConnected());
        QVERIFY(f.labeldiagnosis_currentX->isEnabled());
        const QString grabs = qEnvironmentVariable("STYLORA_GRAB_DIR");
        // The picture is taken only on request, after the live values are in the rows.
        if (!grabs.isEmpty()) {
            QDir().mkpath(grabs);
            QVERIFY(dialog->grab().save(QDir(grabs).filePath(QStringLiteral("diagnostics-live-pen.png"))));
        }
    });
    QVERIFY(up);
}

int main(int argc, char** argv)
{
    // Set before the environment object is built. A name given from outside is kept; otherwise the
    // process id keeps runs at the same time apart.
    if (qEnvironmentVariableIsEmpty("STYLORA_OBJECT_NAMESPACE"))
        qputenv("STYLORA_OBJECT_NAMESPACE", "diagnostics-test-" + QByteArray::number(qint64(getpid())));
    // Built before the application and so destroyed after it. The test object is declared last and
    // goes first, so a window it might still hold ends while the QApplication exists.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    DiagnosticsTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "DiagnosticsTest.moc"
