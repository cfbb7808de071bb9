// The pen display's colour modes: the command table, the colour list's rows, applying a mode
// from its APPLY button or as the display reports it, the notice and the calibrations' date
// notes, the Pantone row per model, and the user-mode dialog previewing every change on the
// display and ending with one commit or one cancel.
//
// The window opens simulated pen displays on the bus (WindowDevices), whose written reports
// are the commands; dialogs are answered from timers (WhenUp). Named objects live in a
// namespace of this process (STYLORA_OBJECT_NAMESPACE).

#include "app/DisplayList.h"
#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"
#include "records/TabletRecords.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/mapping/ColorModeCommands.h"
#include "ui/mapping/ModePreference.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <unistd.h>

using namespace WindowDevices;
namespace Colour = ColorModeCommands;
using Action = ColorModeCommands::Action;

namespace {

// OpenWindow gives this id to the second scripted adapter, the screen at x 1920. The first adapter
// gets a different id, so the two screens can be told apart.
const char* const kPenMonitorId = "MONITOR\\ZYL0930\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001";
constexpr int kType48 = DeviceType::Display24;
constexpr int kType50 = DeviceType::Display16;
// Shared by every device that Plug puts on the bus, so the tests here plug one pen display each.
const QByteArray kAddress = QByteArrayLiteral("b0b1b2b3b4b5");

// Turns the raw parameter bytes into lower-case hex, two digits a byte, so six bytes become the
// twelve digits the tables below are written in.
QString Hex(const Colour::Params& p)
{
    return QByteArray(reinterpret_cast<const char*>(p.data()), int(p.size())).toHex();
}

// The written report of a pen-display command from its six parameter bytes.
QString Command(const char* params)
{
    // The same two leading bytes, 02 b5, open the reply that reportedColourMode queues.
    // DisplayReports uses them to pick out these commands.
    return SimulatedTablets::report(QByteArray("02b5") + params);
}

// Keeps the order of the list, so comparing the result with DisplayReports checks the sequence and
// the number of commands as well as their contents.
QStringList Commands(const QStringList& params)
{
    QStringList reports;
    for (const QString& p : params)
        reports << Command(p.toLatin1().constData());
    return reports;
}

// Keeps only written reports that start with 02b5, in the order they were written. Other traffic
// to the device cannot upset a comparison, but an unexpected pen-display command does.
QStringList DisplayReports(const platform::SimulatedHidDevice& device)
{
    return SimulatedTablets::writtenHex(device).filter(QRegularExpression(QStringLiteral("^02b5")));
}

QString TodayNote()
{
    return QStringLiteral("Set on %1.").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// Counts the store calls whose name begins with "preference". OpenWindow empties the call list at
// its end, so the count covers only what a test did after the window was ready.
int PreferenceSaves(const SimulatedTablets::FakeStore& store)
{
    return int(store.calls.filter(QRegularExpression(QStringLiteral("^preference"))).size());
}

// The list rows' APPLIED markers shown, by name.
QStringList ShownMarkers(Ui::MainWindow* f)
{
    // The result follows the fixed order of the loop below, not the order in which markers were
    // shown. An empty list means that no mode is marked as applied.
    QStringList shown;
    for (QPushButton* marker : {f->preferences()->RgbAppliedBtnDis1, f->preferences()->RgbAppliedBtnDis2, f->preferences()->RgbAppliedBtnDis3, f->preferences()->RgbAppliedBtnDis4,
                                f->preferences()->RgbAppliedBtnDis5, f->preferences()->RgbAppliedBtnDis6, f->preferences()->RgbAppliedBtnDis7, f->preferences()->RgbAppliedBtnDis9,
                                f->preferences()->RgbAppliedBtnDis10, f->preferences()->RgbAppliedBtnDis11}) {
        // isHidden looks at the marker's own flag. isVisible would be false for every marker while
        // the window or its page is not shown, which is the case in many of these tests.
        if (!marker->isHidden())
            shown << marker->objectName();
    }
    return shown;
}

// Writes a picture only when STYLORA_GRAB_DIR is set, so an ordinary run leaves no files. The
// result of the save is not checked, and a failed write does not fail the test.
void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// A user mode as the record holds it. Kind 1 stands for the RGB gains; kind 0 uses the
// temperature, and applyUserMode expects the same of an unknown kind. The plain ints allow values
// outside the controls' ranges on purpose. The defaults give the parameter bytes 03 for
// temperature, 0x16 for gamma 2.2 (22 tenths), 0x50 for brightness 80 and 0x3c for contrast 60.
struct StoredMode {
    int kind = 0;
    int temperature = 3;
    int red = 128, green = 128, blue = 128;
    float gamma = 2.2f;
    int brightness = 80;
    int contrast = 60;
};

// Writes straight into the tablet's record, bypassing the page and the dialog, so neither a
// command nor a save comes from here. The tablet must already have its record, which OpenWindow
// waits for. Empty notes, the default, leave room for the date note.
void Store(CTablet* tablet, const StoredMode& mode, const QString& notes = QString())
{
    // The record is shared state guarded by this mutex, so all fields change under one lock and no
    // other holder sees a half-written mode.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    data->ColorSetMode = qint16(mode.kind);
    data->Temperature = qint16(mode.temperature);
    data->RgbR = qint16(mode.red);
    data->RgbG = qint16(mode.green);
    data->RgbB = qint16(mode.blue);
    data->BcgG = mode.gamma;
    data->BcgB = qint16(mode.brightness);
    data->BcgC = qint16(mode.contrast);
    data->ColorSetNotes = notes;
}

} // namespace

// Lets a StoredMode travel in a QVariant, which the data columns and QFETCH need. The macro has to
// stand at global scope, outside the unnamed namespace, and before the first use of the type in a
// column.
Q_DECLARE_METATYPE(StoredMode)

class ColourModesTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit ColourModesTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The tables alone.
    void commandTable_data();
    void commandTable();
    void previewItems_data();
    void previewItems();
    void listRows();
    void gammaTenths_data();
    void gammaTenths();

    // The dialog alone.
    void dialogForm();
    void dialogValuesInRange();
    void dialogDateNoteOnce();
    void dialogShrinksAndRestores();

    // In the window.
    void applyCalibration1();
    void applyUserMode_data();
    void applyUserMode();
    void noticeNamesTheCurrentRow();
    void reportedColourMode_data();
    void reportedColourMode();
    void reportWithoutRecordChangesNothing();
    void separatorRowKeepsThePrevious();
    void pantoneRowPerModel_data();
    void pantoneRowPerModel();
    void gammaTyped_data();
    void gammaTyped();
    void chooseRgbThenCancel();
    void confirmKeepsTheStoredKind_data();
    void confirmKeepsTheStoredKind();
    void dialogClosedWhenTheDisplayGoes_data();
    void dialogClosedWhenTheDisplayGoes();
    void noRecordNoDialog();

private:
    std::shared_ptr<platform::SimulatedHidDevice> Plug(int type);
    // The window with the plugged display opened and its preference page chosen; null when
    // that did not happen.
    CTablet* OpenWindow();
    // Clicks "Set User Mode Preferences" and runs act on the dialog once it is up; the
    // dialog is rejected afterwards when act left it open. Returns whether it came up.
    bool RunUserMode(const std::function<void(ModePreference*)>& act);

    // Held by pointer so that each test builds its window after its device and adapters are in
    // place, and cleanup can destroy it before they go.
    std::unique_ptr<MainWindow> m_Window;
};

// Runs once before all tests. If the setup fails here, Qt Test runs none of the test functions.
void ColourModesTest::initTestCase()
{
    qRegisterMetaType<StoredMode>();
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
}

// Runs before each test function and before each data row, so no row starts with the store of the
// one before.
void ColourModesTest::init()
{
    UseNewStore();
}

// Runs after each test and each data row, also when a check has ended the test early, so tests
// need no tidying of their own.
void ColourModesTest::cleanup()
{
    // The window goes first, while the devices it opened are still there; only then are the
    // devices dropped and the scripted adapters cleared.
    m_Window.reset();
    DropDevices();
    DisplayList::SetScriptedAdaptersForTesting({});
    // The display table is global to the process, so what one test's window left in it would be
    // found by the next. It is wiped under its own mutex.
    QMutexLocker lock(&g_MappingMutex);
    std::memset(static_cast<void*>(g_DisplayTable), 0, sizeof g_DisplayTable);
}

// Call it before OpenWindow, which waits for a device in slot 0 and gives up after ten seconds.
// The returned pointer is the test's hold on the simulated device, for reading written reports and
// queueing replies.
std::shared_ptr<platform::SimulatedHidDevice> ColourModesTest::Plug(int type)
{
    return PlugPen(type, kAddress, 0x70);
}

CTablet* ColourModesTest::OpenWindow()
{
    // The adapters are scripted before the window is built, so that they are already in place when
    // it starts.
    DisplayList::SetScriptedAdaptersForTesting(
        {ScriptedAdapter(0, 0, 1920, 1080, "MONITOR\\ABC1001\\{x}\\0001"), ScriptedAdapter(1920, 0, 2560, 1440, kPenMonitorId)});
    m_Window = std::make_unique<MainWindow>();
    MainWindow& window = *m_Window;
    // qWaitFor keeps the event loop running, which the window needs to open the device. Three
    // things must hold together: slot 0 is filled, its record is there, and the window has exactly
    // one tablet widget. Going on without the record would break Store.
    if (!QTest::qWaitFor([&] { return InSlot(0) && InSlot(0)->GetTabletXmlData() && window.pentabletWidgets().size() == 1; },
                         10000))
        return nullptr;
    CTablet* tablet = InSlot(0);
    window.onSelectpreferenceItem(tablet->m_DeviceAttributes.TabletType, 1);
    // Forgets the store calls made while the window opened, so that PreferenceSaves starts from
    // zero.
    m_Store.calls.clear();
    // Choosing the preference item must have made the plugged display the current one; otherwise
    // the caller gets null and its QVERIFY ends the test.
    return window.currentTablet() == tablet ? tablet : nullptr;
}

// The action is set up before the click because the click does not return until the dialog has
// been answered. A result of true means the dialog came up exactly once, not merely at least once.
bool ColourModesTest::RunUserMode(const std::function<void(ModePreference*)>& act)
{
    WhenUp<ModePreference> up([&act](ModePreference* dialog) {
        // The action may close the dialog, and it may then be destroyed. The guarded pointer turns
        // null in that case, so the check below never touches a dead dialog.
        QPointer<ModePreference> open(dialog);
        act(dialog);
        if (open && open->isVisible())
            open->reject();
    });
    m_Window->form()->preferences()->RgbAppliedCustBtn11->click();
    return up.seen == 1;
}

// --- the tables ------------------------------------------------------------------------------

void ColourModesTest::commandTable_data()
{
    // Expected bytes for every action. The first byte is 01 for applying and 02 for previewing.
    // Single values sit in the fifth byte: gamma 22 gives 16. A gain has its channel (1 red, 2
    // green, 3 blue) in the fifth byte and its value in the sixth: green 20 gives 02 14.
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("params");
    QTest::newRow("apply Calibration 1") << Action::ApplyColorMode << 7 << "010101000700";
    QTest::newRow("apply temperature 3") << Action::ApplyTemperature << 3 << "010102000300";
    // Temperatures are held within 1 to 6, so 0 becomes 1 here and 9 becomes 6 in the next row.
    QTest::newRow("apply temperature 0 is 1") << Action::ApplyTemperature << 0 << "010102000100";
    QTest::newRow("apply temperature 9 is 6") << Action::ApplyTemperature << 9 << "010102000600";
    QTest::newRow("apply red 10") << Action::ApplyRed << 10 << "01010301010a";
    QTest::newRow("apply green 20") << Action::ApplyGreen << 20 << "010103010214";
    QTest::newRow("apply blue 30") << Action::ApplyBlue << 30 << "01010301031e";
    // Gains are limited to 0 to 255 before they become a byte. Simply cutting 300 to a byte would
    // send 44, and the -5 of the next row would go out as 251.
    QTest::newRow("apply red 300 is 255") << Action::ApplyRed << 300 << "0101030101ff";
    QTest::newRow("apply blue -5 is 0") << Action::ApplyBlue << -5 << "010103010300";
    QTest::newRow("apply gamma 2.2") << Action::ApplyGamma << 22 << "010200001600";
    // Gamma is given in tenths and held within 11 to 30: 50 is sent as 30 (0x1e), and the 5 of the
    // next row as 11 (0x0b).
    QTest::newRow("apply gamma 5.0 is 3.0") << Action::ApplyGamma << 50 << "010200001e00";
    QTest::newRow("apply gamma 0.5 is 1.1") << Action::ApplyGamma << 5 << "010200000b00";
    QTest::newRow("apply brightness 80") << Action::ApplyBrightness << 80 << "010300005000";
    // Brightness ends at 100 (0x64), although the byte could carry 150.
    QTest::newRow("apply brightness 150 is 100") << Action::ApplyBrightness << 150 << "010300006400";
    QTest::newRow("apply contrast 60") << Action::ApplyContrast << 60 << "010400003c00";
    QTest::newRow("apply contrast -1 is 0") << Action::ApplyContrast << -1 << "010400000000";
    QTest::newRow("end of a user mode") << Action::EndUserMode << 0 << "00f000000000";
    QTest::newRow("preview temperature mode") << Action::PreviewTemperatureMode << 0 << "02010200ff00";
    QTest::newRow("preview temperature 4") << Action::PreviewTemperature << 4 << "020102000400";
    QTest::newRow("preview RGB mode") << Action::PreviewRgbMode << 0 << "020103ffff00";
    QTest::newRow("preview red 255") << Action::PreviewRed << 255 << "0201030101ff";
    QTest::newRow("preview green 1") << Action::PreviewGreen << 1 << "020103010201";
    // 256 is the first value that no longer fits in a byte. Cut to a byte it would be 0, the
    // opposite end of the scale.
    QTest::newRow("preview blue 256 is 255") << Action::PreviewBlue << 256 << "0201030103ff";
    QTest::newRow("preview gamma 2.5") << Action::PreviewGamma << 25 << "020200001900";
    QTest::newRow("preview gamma 31 is 30") << Action::PreviewGamma << 31 << "020200001e00";
    QTest::newRow("preview brightness 100") << Action::PreviewBrightness << 100 << "020300006400";
    QTest::newRow("preview contrast 0") << Action::PreviewContrast << 0 << "020400000000";
    QTest::newRow("cancel") << Action::CancelPreview << 0 << "021200000000";
    QTest::newRow("commit") << Action::CommitPreview << 0 << "021300000000";
    // The value is not sent as it is: 2 gives a fifth byte of 01, and 0 in the next row gives 02.
    QTest::newRow("wake with pen on") << Action::WakeWithPen << 2 << "010502000100";
    QTest::newRow("wake with pen off") << Action::WakeWithPen << 0 << "010502000200";
}

void ColourModesTest::commandTable()
{
    QFETCH(Action, action);
    QFETCH(int, value);
    QFETCH(QString, params);
    QCOMPARE(Hex(Colour::Command(action, value)), params);
}

void ColourModesTest::previewItems_data()
{
    // The first two digits of an item match the second and third parameter bytes: 131 gives 02 01
    // 03, and 200 gives 02 02 00. The value then follows as in the command table.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("params"); // empty: no preview
    QTest::newRow("120 temperature mode") << 120 << 0 << "02010200ff00";
    QTest::newRow("121 temperature") << 121 << 2 << "020102000200";
    QTest::newRow("130 RGB mode") << 130 << 0 << "020103ffff00";
    QTest::newRow("131 red") << 131 << 10 << "02010301010a";
    QTest::newRow("132 green") << 132 << 20 << "020103010214";
    QTest::newRow("133 blue") << 133 << 30 << "02010301031e";
    QTest::newRow("200 gamma") << 200 << 23 << "020200001700";
    QTest::newRow("300 brightness") << 300 << 80 << "020300005000";
    QTest::newRow("400 contrast") << 400 << 60 << "020400003c00";
    // 122 lies right after a known item, so this row shows that items are matched exactly and not
    // by their hundreds or tens.
    QTest::newRow("122 unknown") << 122 << 1 << "";
    QTest::newRow("0 unknown") << 0 << 0 << "";
}

void ColourModesTest::previewItems()
{
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(QString, params);
    const std::optional<Action> action = Colour::PreviewOfItem(item);
    // An unknown item must give an empty optional, and a known one must not. Checking this first
    // keeps the dereference below to items that have an action.
    QCOMPARE(action.has_value(), !params.isEmpty());
    if (action)
        QCOMPARE(Hex(Colour::Command(*action, value)), params);
}

// Each colour-mode id on its list row; Pantone (9) before the gap, the user mode's two ids on
// one row.
void ColourModesTest::listRows()
{
    // The position in this list is the mode id and the entry its row. Ids 1 to 6 stand one row
    // lower, id 7 goes to row 8, id 8 to row 9 and id 9 to row 6. Row 7 never appears because it
    // is the gap that cannot be chosen. Ids 0 and 12 have no row.
    const QList<int> rows{-1, 0, 1, 2, 3, 4, 5, 8, 9, 6, 10, 10, -1};
    for (int id = 0; id < rows.size(); ++id)
        QCOMPARE(Colour::ListRow(id), rows[id]);
    QCOMPARE(Colour::ListRow(-3), -1);
    // 255 is the largest id that the one byte of a display's report can carry, so it too must end
    // in "no row" and not in a lookup past the end.
    QCOMPARE(Colour::ListRow(255), -1);
}

void ColourModesTest::gammaTenths_data()
{
    // Stored gammas are floats, and some lie just under their decimal value. 2.3f is about
    // 2.29999995, so ten times it is 22.9999995 and plain truncation would give 22. Yet 2.25 must
    // give 22, which rounding to the nearest would not, so both rows are needed to pin the
    // conversion down.
    QTest::addColumn<double>("gamma");
    QTest::addColumn<int>("tenths");
    QTest::newRow("2.2 as a float") << double(2.2f) << 22;
    QTest::newRow("2.3 as a float") << double(2.3f) << 23;
    QTest::newRow("1.1 as a float") << double(1.1f) << 11;
    QTest::newRow("2.9 as a float") << double(2.9f) << 29;
    QTest::newRow("2.25 truncated") << 2.25 << 22;
    // The conversion leaves 50 as it is. Bringing it into range is the command's part, which sends
    // 30 for it.
    QTest::newRow("5.0 not brought into range") << 5.0 << 50;
    // Neither NaN nor infinity has a meaningful integer value, so both fall back to 22, the tenths
    // of the default gamma 2.2.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 22;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 22;
    // A finite number can still be too large for an int, where the cast would be undefined. It is
    // held at 10000, which the command then brings down to 30.
    QTest::newRow("huge") << 1e30 << 10000;
}

void ColourModesTest::gammaTenths()
{
    QFETCH(double, gamma);
    QFETCH(int, tenths);
    QCOMPARE(Colour::GammaTenths(gamma), tenths);
}

// --- the dialog alone --------------------------------------------------------------------------

void ColourModesTest::dialogForm()
{
    // No values are set before these checks, so they pin what the constructor alone produces.
    ModePreference dialog(nullptr);
    const ModePreference::Form& f = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(770, 503));
    QCOMPARE(f.PentabletDialogWidget->geometry(), QRect(10, 10, 750, 483));
    // OK stays off until something has been changed; dialogDateNoteOnce shows what turns it on.
    QVERIFY(!f.btn_ok_black->isEnabled());
    QVERIFY(f.ModePreferenceMax->isHidden());
    // Both boxes stay hidden until the combo is used, since no kind has been chosen yet.
    QVERIFY(f.RGBgroupBox->isHidden());
    QVERIFY(f.ColorgroupBox->isHidden());
    QCOMPARE(f.EditRGBCMB->currentText(), QStringLiteral("Select..."));
    QCOMPARE(f.EditRGBCMB->GetItemList(), (QStringList{"RGB", "Color Temperature"}));
    QCOMPARE(f.EditVirtualControlCMB->currentIndex(), 2);
    QCOMPARE(f.EditVirtualControlCMB->currentText(), QStringLiteral("6500K"));
    // The slider works in tenths of gamma. Its ends 11 and 30 are the limits the commands use, and
    // 22 is shown in the edit as 2.2.
    QCOMPARE(f.PSlider3->minimum(), 11);
    QCOMPARE(f.PSlider3->maximum(), 30);
    QCOMPARE(f.PSlider3->value(), 22);
    QCOMPARE(f.PValue4->text(), QStringLiteral("2.2"));
    for (VegaSettingQSlider* gain : {f.VegaREDSlider, f.VegaGreenSlider, f.VegaBlueSlider}) {
        QCOMPARE(gain->GetValue(), 128);
        QCOMPARE(gain->GetForm().PreferBrightSlider->maximum(), 255);
        QVERIFY(gain->GetForm().PreferBrightValue2->isHidden());
        QVERIFY(gain->GetForm().PreferBrightValue3->isHidden());
    }
    QCOMPARE(f.VegaREDSlider->GetForm().PreferLabel1->text(), QStringLiteral("Red"));
    // The help button stands 10 px right of the title.
    QCOMPARE(f.TipsButton->x(), f.PLabelTitle->x() + f.PLabelTitle->width() + 10);

    // The gamma pattern's point is a point: any other character is refused.
    auto* validator = qobject_cast<const QRegularExpressionValidator*>(f.PValue4->validator());
    // If the pattern's point were unescaped it would match any character and "2x5" would pass. "4"
    // is refused at once because no gamma up to 3.0 starts with it, and "2.55" because only one
    // decimal is allowed.
    QVERIFY(validator);
    const struct {
        QString text;
        QValidator::State state;
    } texts[] = {{"2.5", QValidator::Acceptable}, {"3", QValidator::Acceptable}, {"2.", QValidator::Acceptable},
                 {"1x", QValidator::Invalid},      {"2x5", QValidator::Invalid}, {"4", QValidator::Invalid},
                 {"2.55", QValidator::Invalid}};
    for (const auto& row : texts) {
        // validate takes its text and position by non-const reference, so each row works on copies
        // of its own.
        QString text = row.text;
        int position = 0;
        QVERIFY2(validator->validate(text, position) == row.state, qPrintable(row.text));
    }
}

// Stored values outside the controls' ranges are shown in range; the kind is the stored one
// until the combo is used.
void ColourModesTest::dialogValuesInRange()
{
    ModePreference dialog(nullptr);
    // The spy is attached before any value is set, so a preview sent by the setters themselves
    // would be counted.
    QSignalSpy previews(&dialog, &ModePreference::SetCustomRgb);
    // The arguments are red, green, blue, brightness, contrast and gamma. Here 300 becomes 255, -4
    // becomes 0, 150 becomes 100 and 5.0 becomes 3.0, while 20 and 60 are in range and stay.
    dialog.SetValues(300, -4, 20, 150, 60, 5.0f);
    dialog.SetNotes(QStringLiteral("kept"), 9);
    dialog.SetKind(1);
    // Filling in stored values is not a change by the user, so nothing may be previewed on the
    // display.
    QCOMPARE(previews.count(), 0);
    qint16 r = 0, g = 0, b = 0, brightness = 0, contrast = 0;
    float gamma = 0;
    QCOMPARE(dialog.GetValues(r, g, b, brightness, contrast, gamma), 1);
    QCOMPARE((QList<int>{r, g, b, brightness, contrast}), (QList<int>{255, 0, 20, 100, 60}));
    // The comparison is made in whole tenths because the gamma comes back as a float.
    QCOMPARE(qRound(gamma * 10), 30);
    QCOMPARE(dialog.GetForm().PValue4->text(), QStringLiteral("3"));
    QString notes;
    qint16 temperature = 0;
    dialog.GetNotes(notes, temperature);
    QCOMPARE(notes, QStringLiteral("kept"));
    // The temperature 9 passed to SetNotes comes back as 6, the upper end of the range the command
    // uses.
    QCOMPARE(int(temperature), 6);
    // Setting the kind from the record does not count as choosing one, and it leaves OK off. The
    // confirm path relies on this difference to keep the stored kind.
    QVERIFY(!dialog.IsModeChosen());
    QVERIFY(!dialog.GetForm().btn_ok_black->isEnabled());

    // A kind other than the known ones is read back as 0. Choosing RGB in the combo then overrides
    // it with 1.
    dialog.SetKind(7);
    QCOMPARE(dialog.GetValues(r, g, b, brightness, contrast, gamma), 0);
    dialog.GetForm().EditRGBCMB->SetCurrentIndex(ModePreference::kRgbEntry);
    QVERIFY(dialog.IsModeChosen());
    QCOMPARE(dialog.GetValues(r, g, b, brightness, contrast, gamma), 1);
}

// The first change fills empty notes with the date note; after that the notes are the
// user's, even when emptied. Notes the user had are never replaced.
void ColourModesTest::dialogDateNoteOnce()
{
    ModePreference dialog(nullptr);
    const ModePreference::Form& f = dialog.GetForm();
    dialog.SetNotes(QString(), 3);
    // Passing true makes the slider report the change as if the user had moved it, which enables
    // OK and fills in the date note.
    f.VegaBrightSlider->SetValue(70, true);
    QVERIFY(f.btn_ok_black->isEnabled());
    QCOMPARE(f.PLabelTextEdit->toPlainText(), TodayNote());
    // The user empties the notes; the second change below must not bring the date back, so the
    // dialog cannot simply test whether the notes are empty.
    f.PLabelTextEdit->clear();
    f.VegaContrastSlider->SetValue(40, true);
    QCOMPARE(f.PLabelTextEdit->toPlainText(), QString());

    ModePreference withNotes(nullptr);
    withNotes.SetNotes(QStringLiteral("my calibration"), 3);
    // Moving the slider also updates the gamma edit: 25 tenths is shown as 2.5.
    withNotes.GetForm().PSlider3->setValue(25);
    QCOMPARE(withNotes.GetForm().PLabelTextEdit->toPlainText(), QStringLiteral("my calibration"));
    QCOMPARE(withNotes.GetForm().PValue4->text(), QStringLiteral("2.5"));

    // Editing the notes only enables OK.
    ModePreference edited(nullptr);
    // Notes are not part of what the display shows, so typing them must send no preview while
    // still making the dialog confirmable.
    QSignalSpy previews(&edited, &ModePreference::SetCustomRgb);
    QTest::keyClicks(edited.GetForm().PLabelTextEdit, QStringLiteral("x"));
    QVERIFY(edited.GetForm().btn_ok_black->isEnabled());
    QCOMPARE(previews.count(), 0);
}

void ColourModesTest::dialogShrinksAndRestores()
{
    ModePreference dialog(nullptr);
    const ModePreference::Form& f = dialog.GetForm();
    // Shrinking hides the outer part and moves the inner widget from y 54 to 0, so the dialog
    // takes exactly that widget's size of 534 by 355. Restoring must undo all of it, including the
    // position.
    f.ModePreferenceMin->click();
    QCOMPARE(dialog.size(), QSize(534, 355));
    QVERIFY(f.MaxWidget->isHidden());
    QCOMPARE(f.PentabletDialogWidget2->geometry(), QRect(0, 0, 534, 355));
    QVERIFY(!f.ModePreferenceMax->isHidden());
    f.ModePreferenceMax->click();
    QCOMPARE(dialog.size(), QSize(770, 503));
    QVERIFY(!f.MaxWidget->isHidden());
    QCOMPARE(f.PentabletDialogWidget2->geometry(), QRect(0, 54, 534, 355));
    QVERIFY(f.ModePreferenceMax->isHidden());
}

// --- in the window -------------------------------------------------------------------------------

// APPLY on Calibration 1: the mode's command, its marker alone, the tab and the date note; the
// marker stands out on the grab of the tab.
void ColourModesTest::applyCalibration1()
{
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    MainWindow& window = *m_Window;
    Ui::MainWindow* f = window.form();
    // Whatever was written to the device while the window opened is dropped, so only the commands
    // of the click are compared.
    device->clearWrittenReports();
    // The notice holds up the click until it is answered, so the answer has to be arranged before
    // clicking.
    WhenUp<ExportSuccessMessageBox> notice([](ExportSuccessMessageBox* box) { box->accept(); });
    f->preferences()->RgbAppliedBtn9->click();
    QCOMPARE(notice.seen, 1);
    // Calibration 1 is mode id 7, sent in the fifth byte. Its buttons, marker and tab carry the
    // number 9 and its list row is 8, so id, name and row must not be mixed up.
    QCOMPARE(DisplayReports(*device), Commands({"010101000700"}));
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis9"});
    QCOMPARE(window.currentColorTab(), 9);
    QCOMPARE(f->preferences()->RgbLabelCustomtextEdit9->toPlainText(), TodayNote());
    // The note goes only to the calibration that was applied; the other one's stays empty.
    QCOMPARE(f->preferences()->RgbLabelCustomtextEdit10->toPlainText(), QString());

    // The tab as the user sees it.
    window.onClickListItem(window.preferencesItem());
    f->preferences()->PreferDisplayTabWidget->setCurrentIndex(1);
    f->preferences()->PreferDisplayTabWidget2->setCurrentIndex(8);
    window.show();
    // The checks on visibility and colour below need the window really on screen, so the test
    // waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage grab = f->preferences()->Tab2MainWidget->grab().toImage();
    SaveGrab(grab, QStringLiteral("colour-settings-calibration1"));
    QPushButton* marker = f->preferences()->RgbAppliedBtnDis9;
    QVERIFY(marker->isVisible());
    const QPoint centre = marker->mapTo(f->preferences()->Tab2MainWidget, marker->rect().center());
    const QPoint listSpot = f->preferences()->PreferColorListView->geometry().topLeft() + QPoint(20, 300);
    // Widget positions are in logical pixels and the image in device pixels. With a ratio of 2,
    // the point (100, 50) is read at (200, 100).
    const qreal dpr = grab.devicePixelRatio();
    const QColor markerColour = grab.pixelColor(centre * dpr);
    const QColor listColour = grab.pixelColor(listSpot * dpr);
    // Only a difference from the list's background is asked for, not a particular colour, so a
    // change of palette does not break the test as long as the marker stands out.
    QVERIFY2(markerColour != listColour, qPrintable(markerColour.name() + " " + listColour.name()));
}

void ColourModesTest::applyUserMode_data()
{
    QTest::addColumn<StoredMode>("stored");
    QTest::addColumn<QStringList>("params");
    StoredMode temperature;
    // The order is fixed: the temperature or the gains, then gamma, brightness and contrast, and
    // the end command last.
    QTest::newRow("temperature mode")
        << temperature
        << QStringList{"010102000300", "010200001600", "010300005000", "010400003c00", "00f000000000"};
    // With kind 1 three gain commands, one per channel, take the place of the single temperature
    // command.
    StoredMode rgb;
    rgb.kind = 1;
    rgb.red = 10;
    rgb.green = 20;
    rgb.blue = 30;
    QTest::newRow("RGB gains") << rgb
                               << QStringList{"01010301010a", "010103010214", "01010301031e", "010200001600",
                                              "010300005000", "010400003c00", "00f000000000"};
    // Temperature 0 is sent as 1, gamma 5.0 as 30 (0x1e), brightness 150 as 100 (0x64) and
    // contrast -20 as 0.
    StoredMode wild;
    wild.temperature = 0;
    wild.gamma = 5.0f;
    wild.brightness = 150;
    wild.contrast = -20;
    QTest::newRow("stored values out of range")
        << wild << QStringList{"010102000100", "010200001e00", "010300006400", "010400000000", "00f000000000"};
    // A kind that is neither 0 nor 1 is sent as a temperature mode, and a gamma of NaN as 22
    // (0x16).
    StoredMode kind2;
    kind2.kind = 2;
    kind2.gamma = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("unknown kind, gamma not a number")
        << kind2 << QStringList{"010102000300", "010200001600", "010300005000", "010400003c00", "00f000000000"};
}

// APPLY on User Mode sends the stored user mode, each value in its range.
void ColourModesTest::applyUserMode()
{
    QFETCH(StoredMode, stored);
    QFETCH(QStringList, params);
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    // The mode has to be stored after the window is open, because the record comes with the opened
    // device, and before the click that reads it.
    Store(tablet, stored);
    device->clearWrittenReports();
    WhenUp<ExportSuccessMessageBox> notice([](ExportSuccessMessageBox* box) { box->accept(); });
    m_Window->form()->preferences()->RgbAppliedBtn11->click();
    QCOMPARE(notice.seen, 1);
    QCOMPARE(DisplayReports(*device), Commands(params));
    QCOMPARE(ShownMarkers(m_Window->form()), QStringList{"RgbAppliedBtnDis11"});
    QCOMPARE(m_Window->currentColorTab(), 11);
}

// The notice names the list's current row, its quoted marker replaced quotes and all; a
// change of device closes it.
void ColourModesTest::noticeNamesTheCurrentRow()
{
    auto device = Plug(kType48);
    QVERIFY(OpenWindow());
    Ui::MainWindow* f = m_Window->form();
    // The row is chosen by hand first, since the notice takes its name from the list's current row
    // and not from the button that was pressed.
    f->preferences()->PreferColorListView->setCurrentRow(1);
    QString text;
    {
        // The block ends this watcher before the next one is set up, so the second notice is
        // handled by one watcher alone.
        WhenUp<ExportSuccessMessageBox> notice([&text](ExportSuccessMessageBox* box) {
            text = box->GetForm().ExportSuccessTextEdit->toPlainText();
            box->accept();
        });
        f->preferences()->RgbAppliedBtn2->click();
        QCOMPARE(notice.seen, 1);
    }
    QCOMPARE(text, QStringLiteral("The color setting is now sRGB ."));
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis2"});

    // This handler does not answer the notice itself. The click below returns only because the
    // signal closes it, and the mode still counts as applied afterwards.
    WhenUp<ExportSuccessMessageBox> closed([this](ExportSuccessMessageBox*) { emit m_Window->PenTabletChange(); });
    f->preferences()->RgbAppliedBtn3->click();
    QCOMPARE(closed.seen, 1);
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis3"});
}

void ColourModesTest::reportedColourMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<int>("tab");
    // On type 50, id 9 is the P3-D65 row. Its marker and tab are number 7, one more than its list
    // row 6.
    QTest::newRow("type 50, P3-D65") << kType50 << 9 << QStringList{"RgbAppliedBtnDis7"} << 7;
    QTest::newRow("type 48, sRGB") << kType48 << 2 << QStringList{"RgbAppliedBtnDis2"} << 2;
    QTest::newRow("type 48, Calibration 2") << kType48 << 8 << QStringList{"RgbAppliedBtnDis10"} << 10;
    QTest::newRow("type 48, user mode") << kType48 << 10 << QStringList{"RgbAppliedBtnDis11"} << 11;
    // For the ids without a mode, tab 5 is simply the one the test showed beforehand.
    QTest::newRow("id 0") << kType48 << 0 << QStringList{} << 5;
    QTest::newRow("id 12") << kType50 << 12 << QStringList{} << 5;
}

// A colour mode the display reports (reply 111 through its reader thread) is shown and
// nothing is sent back; an id without a mode hides every marker and keeps the tab.
void ColourModesTest::reportedColourMode()
{
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(QStringList, markers);
    QFETCH(int, tab);
    auto device = Plug(type);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    Ui::MainWindow* f = m_Window->form();
    // Starts from a visible marker. Without it the rows that expect no marker would pass before
    // the reply had even been read.
    m_Window->ReceivActionMsg(0, 111, 5); // REC 2020 shown first
    QCOMPARE(m_Window->currentColorTab(), 5);
    device->clearWrittenReports();
    // The id is the seventh byte of the reply, at index 6, behind the 02 b5 that opens the
    // commands too.
    const std::vector<std::uint8_t> reply{0x02, 0xB5, 0x00, 0x01, 0x01, 0x00, quint8(id), 0x00};
    device->queueInputReport(reply);
    // The reply arrives through another thread, so the check is repeated with the event loop
    // running until it holds or times out. The checks after it can then be made once.
    QTRY_COMPARE(ShownMarkers(f), markers);
    QCOMPARE(m_Window->currentColorTab(), tab);
    // The device state keeps the reported id even when no mode belongs to it, such as 12.
    QCOMPARE(tablet->DisplayState().ColorMode, quint8(id));
    // Sending the mode back would answer the display with its own report, so no command may
    // follow.
    QCOMPARE(DisplayReports(*device), QStringList());
    QCOMPARE(f->preferences()->RgbLabelCustomtextEdit10->toPlainText(), id == 8 ? TodayNote() : QString());
}

// Reply 111 from an empty slot or from a device without its settings changes nothing; a
// device without its descriptor strings gets the list row of the mode.
void ColourModesTest::reportWithoutRecordChangesNothing()
{
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    Ui::MainWindow* f = m_Window->form();
    // Sets a known starting point, mode 3, so that "nothing changed" can be seen below.
    m_Window->ReceivActionMsg(0, 111, 3);
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis3"});
    device->clearWrittenReports();
    // Slot 3 holds no device. Id 7 is used because, if it were accepted, it would move the marker
    // and also fill in the date note of Calibration 1.
    m_Window->ReceivActionMsg(3, 111, 7);
    PutTablet(*m_Window, 2, kType48); // in its slot, no settings
    m_Window->ReceivActionMsg(2, 111, 7);
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis3"});
    QCOMPARE(m_Window->currentColorTab(), 3);
    QCOMPARE(f->preferences()->RgbLabelCustomtextEdit9->toPlainText(), QString());
    QCOMPARE(DisplayReports(*device), QStringList());

    // The earlier report of mode 3 moved the marker and the tab but not the list's row. Only with
    // m_bNoDescriptor set does a report choose the row: id 2 goes to row 1.
    QCOMPARE(f->preferences()->PreferColorListView->currentRow(), 0);
    tablet->m_bNoDescriptor = 1;
    m_Window->ReceivActionMsg(0, 111, 2);
    QCOMPARE(f->preferences()->PreferColorListView->currentRow(), 1);
    QCOMPARE(f->preferences()->PreferDisplayTabWidget2->currentIndex(), 1);
}

// The gap before the calibrations cannot be chosen, by click or otherwise.
void ColourModesTest::separatorRowKeepsThePrevious()
{
    auto device = Plug(kType48);
    QVERIFY(OpenWindow());
    Ui::MainWindow* f = m_Window->form();
    QListWidget* list = f->preferences()->PreferColorListView;
    m_Window->onClickListItem(m_Window->preferencesItem());
    f->preferences()->PreferDisplayTabWidget->setCurrentIndex(1);
    // The mouse clicks below use the items' positions on screen, so the list has to be shown and
    // laid out first.
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
    list->setCurrentRow(2);
    QCOMPARE(f->preferences()->PreferDisplayTabWidget2->currentIndex(), 2);
    // Row 7 is the gap. The click must leave row 2 chosen, and so must choosing the row from code
    // just after.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
    QCOMPARE(list->currentRow(), 2);
    list->setCurrentRow(7);
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(f->preferences()->PreferDisplayTabWidget2->currentIndex(), 2);
    // The row right next to the gap still works, which shows that the list was not blocked as a
    // whole by the refused choices.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(6)).center());
    QCOMPARE(list->currentRow(), 6);
    QCOMPARE(f->preferences()->PreferDisplayTabWidget2->currentIndex(), 6);
}

void ColourModesTest::pantoneRowPerModel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("logo");
    QTest::newRow("type 50") << kType50 << "P3-D65" << "P3-D65" << false;
    // The trailing blanks belong to the row's text and are compared exactly, while the label uses
    // markup for the registered sign.
    QTest::newRow("type 48") << kType48 << "Pantone    " << "Pantone<font>&reg;</font>" << true;
}

void ColourModesTest::pantoneRowPerModel()
{
    QFETCH(int, type);
    QFETCH(QString, row);
    QFETCH(QString, label);
    QFETCH(bool, logo);
    auto device = Plug(type);
    QVERIFY(OpenWindow());
    Ui::MainWindow* f = m_Window->form();
    QCOMPARE(f->preferences()->PreferColorListView->item(6)->text(), row);
    // The row, the label and the logo have to change together with the model, or the page would
    // name one colour space and show the sign of another.
    QCOMPARE(f->preferences()->RgbLabel7->text(), label);
    QCOMPARE(!f->preferences()->PantoneLogo->isHidden(), logo);
    QCOMPARE(!f->preferences()->RgbLabel7_2->isHidden(), logo);
    QVERIFY(f->preferences()->RgbLabelContext7->toPlainText().startsWith(QStringLiteral("A proprietary color space")));
    // Back to the other model's texts.
    m_Window->UpdateColorModeTexts(type == kType50 ? kType48 : kType50);
    QCOMPARE(!f->preferences()->PantoneLogo->isHidden(), !logo);
    QCOMPARE(!f->preferences()->RgbLabel7_2->isHidden(), !logo);
}

void ColourModesTest::gammaTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QStringList>("params"); // the previews, in order
    // Each key is previewed as it is typed: "2" and "2." both mean 20 tenths (0x14), and "2.5"
    // means 25 (0x19).
    QTest::newRow("2.5") << "2.5" << "2.5" << 25 << QStringList{"020200001400", "020200001400", "020200001900"};
    QTest::newRow("2.3") << "2.3" << "2.3" << 23 << QStringList{"020200001400", "020200001400", "020200001700"};
    // A lone 1 would be 10 tenths, below the lower limit of 11, but it can still become 1.5. So it
    // stays in the edit, the slider stays at 22 and nothing is sent.
    QTest::newRow("1: still typing") << "1" << "1" << 22 << QStringList{};
    QTest::newRow("1x: refused") << "1x" << "1" << 22 << QStringList{};
    // Gamma ends at 3.0, so the edit shows 3, the slider stands at 30 and the previews carry 0x1e.
    QTest::newRow("3.5: held at 3") << "3.5" << "3" << 30 << QStringList{"020200001e00", "020200001e00"};
}

// The gamma typed into the dialog's edit moves the slider (silently) and is previewed; text
// the pattern refuses previews nothing and keeps the last value.
void ColourModesTest::gammaTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, slider);
    QFETCH(QStringList, params);
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    // The default mode puts the slider at 22, which is the value the refused and unfinished inputs
    // must leave in place.
    Store(tablet, StoredMode{}, QStringLiteral("notes"));
    device->clearWrittenReports();
    QString text;
    int value = 0;
    QVERIFY(RunUserMode([&](ModePreference* dialog) {
        QLineEdit* edit = dialog->GetForm().PValue4;
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Read while the dialog is still up, and compared only after it has closed.
        text = edit->text();
        value = dialog->GetForm().PSlider3->value();
    }));
    QCOMPARE(text, shown);
    QCOMPARE(value, slider);
    // RunUserMode rejects the dialog it finds open, so each row ends with the cancel command, even
    // those that previewed nothing.
    QCOMPARE(DisplayReports(*device), Commands(params + QStringList{"021200000000"}));
}

// Choosing RGB previews the mode and the shown gains; a rejected dialog cancels the preview,
// stores nothing and saves nothing.
void ColourModesTest::chooseRgbThenCancel()
{
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    StoredMode stored;
    stored.red = 10;
    stored.green = 20;
    stored.blue = 30;
    Store(tablet, stored);
    device->clearWrittenReports();
    // A failed QVERIFY inside the lambda leaves only the lambda. The failure is still recorded,
    // and RunUserMode then rejects the dialog so the click can return.
    QVERIFY(RunUserMode([](ModePreference* dialog) {
        dialog->GetForm().EditRGBCMB->SetCurrentIndex(ModePreference::kRgbEntry);
        QVERIFY(!dialog->GetForm().RGBgroupBox->isHidden());
        dialog->GetForm().VegaGreenSlider->SetValue(200, true);
        SaveGrab(dialog->grab().toImage(), QStringLiteral("mode-preference-rgb"));
    }));
    // Choosing RGB sends the mode and the three stored gains 10, 20 and 30. Moving green to 200
    // then sends that one gain (0xc8), and the rejection sends the cancel.
    QCOMPARE(DisplayReports(*device), Commands({"020103ffff00", "02010301010a", "020103010214", "02010301031e",
                                                 "0201030102c8", "021200000000"}));
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    // The kind stays 0 although RGB was chosen, and green stays 20 although 200 was previewed.
    QCOMPARE(int(data->ColorSetMode), 0);
    QCOMPARE(int(data->RgbG), 20);
    QCOMPARE(PreferenceSaves(m_Store), 0);
    QCOMPARE(ShownMarkers(m_Window->form()), QStringList());
}

void ColourModesTest::confirmKeepsTheStoredKind_data()
{
    QTest::addColumn<StoredMode>("stored");
    QTest::addColumn<QStringList>("params");
    StoredMode temperature;
    temperature.temperature = 4;
    // Brightness 70 is 0x46. On confirming, the stored temperature 4 is previewed again, followed
    // by the commit.
    QTest::newRow("temperature") << temperature
                                 << QStringList{"020300004600", "020102000400", "021300000000"};
    StoredMode rgb;
    rgb.kind = 1;
    rgb.red = 10;
    rgb.green = 20;
    rgb.blue = 30;
    // The three gains are sent again without the RGB mode command, as no kind was chosen in the
    // combo.
    QTest::newRow("RGB") << rgb
                         << QStringList{"020300004600", "02010301010a", "020103010214", "02010301031e",
                                        "021300000000"};
}

// Confirming after moving only the brightness keeps the stored kind and previews it once more
// before the commit; the values, the date note and the kind are stored and saved once, and the
// user mode is shown as applied.
void ColourModesTest::confirmKeepsTheStoredKind()
{
    QFETCH(StoredMode, stored);
    QFETCH(QStringList, params);
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    Store(tablet, stored);
    device->clearWrittenReports();
    QVERIFY(RunUserMode([](ModePreference* dialog) {
        // Until something is changed OK is off and a click on it would do nothing, so the
        // brightness has to move first.
        QVERIFY(!dialog->GetForm().btn_ok_black->isEnabled());
        dialog->GetForm().VegaBrightSlider->SetValue(70, true);
        SaveGrab(dialog->grab().toImage(), QStringLiteral("mode-preference"));
        dialog->GetForm().btn_ok_black->click();
    }));
    QCOMPARE(DisplayReports(*device), Commands(params));
    // Exactly one save for the whole confirmation, not one for each stored value.
    QCOMPARE(PreferenceSaves(m_Store), 1);
    Ui::MainWindow* f = m_Window->form();
    QCOMPARE(ShownMarkers(f), QStringList{"RgbAppliedBtnDis11"});
    QCOMPARE(m_Window->currentColorTab(), 11);
    QCOMPARE(f->preferences()->RgbLabelCustomtextEdit11->toPlainText(), TodayNote());
    // Held to the end of the test, also while the text set below makes the page write into the
    // record. The mutex is recursive, so this thread may take it again without blocking.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    // Storing the dialog's values must not turn an untouched kind into another one, so it is
    // compared with the kind the row started from.
    QCOMPARE(int(data->ColorSetMode), stored.kind);
    QCOMPARE(int(data->BcgB), 70);
    QCOMPARE(int(data->Temperature), stored.temperature);
    QCOMPARE(data->ColorSetNotes, TodayNote());

    // Notes typed on the page go into the record.
    f->preferences()->RgbLabelCustomtextEdit11->setPlainText(QStringLiteral("after"));
    QCOMPARE(data->ColorSetNotes, QStringLiteral("after"));
}

void ColourModesTest::dialogClosedWhenTheDisplayGoes_data()
{
    QTest::addColumn<bool>("unplug");
    QTest::newRow("pen display went away") << false;
    QTest::newRow("device removed from the bus") << true;
}

// VegaDisConnect rejects the dialog; the cancel goes out only to a device that still exists.
void ColourModesTest::dialogClosedWhenTheDisplayGoes()
{
    QFETCH(bool, unplug);
    auto device = Plug(kType48);
    CTablet* tablet = OpenWindow();
    QVERIFY(tablet);
    Store(tablet, StoredMode{});
    device->clearWrittenReports();
    bool rejected = false;
    QVERIFY(RunUserMode([&](ModePreference* dialog) {
        // Makes one preview first, so there is something on the display that a cancel would have
        // to undo.
        dialog->GetForm().VegaContrastSlider->SetValue(10, true);
        if (unplug) {
            platform::SimulatedHidBus::instance().remove(m_BusPaths.front());
            // The path names a device that has just left the bus, so it is taken off the fixture's
            // list as well.
            m_BusPaths.clear();
            // Removal is noticed later, so the wait keeps events running inside the dialog until
            // slot 0 is empty.
            QVERIFY(QTest::qWaitFor([] { return !InSlot(0); }, 10000));
        } else {
            emit m_Window->VegaDisConnect();
        }
        // Visibility is checked too, because a dialog that has not been answered yet also has
        // Rejected, which is 0, as its result.
        rejected = !dialog->isVisible() && dialog->result() == QDialog::Rejected;
    }));
    QVERIFY(rejected);
    // Contrast 10 is 0x0a. Both cases show its preview; the cancel follows only where the device
    // is still on the bus to receive it.
    const QStringList expected = unplug ? Commands({"020400000a00"}) : Commands({"020400000a00", "021200000000"});
    QCOMPARE(DisplayReports(*device), expected);
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

// A display without its settings opens no dialog.
void ColourModesTest::noRecordNoDialog()
{
    DisplayList::SetScriptedAdaptersForTesting({ScriptedAdapter(0, 0, 1920, 1080)});
    m_Window = std::make_unique<MainWindow>();
    // Places a tablet in slot 0 directly instead of plugging one, so it has no record. OpenWindow
    // cannot be used here, since it waits for one.
    CTablet* tablet = PutTablet(*m_Window, 0, kType48);
    m_Window->SetCurrentTablet(tablet);
    int opened = 0;
    // Should a dialog open after all, it is counted and rejected, so the test fails on the count
    // instead of hanging in the click.
    WhenUp<ModePreference> up([&opened](ModePreference* dialog) {
        ++opened;
        dialog->reject();
    });
    // A dialog would run inside the click until answered.
    m_Window->form()->preferences()->RgbAppliedCustBtn11->click();
    QCOMPARE(opened, 0);
}

int main(int argc, char** argv)
{
    // A namespace given from outside is kept. Otherwise the process id makes one, so test runs
    // side by side do not share named objects. It is set before the environment and the
    // application are created.
    if (qEnvironmentVariableIsEmpty("STYLORA_OBJECT_NAMESPACE"))
        qputenv("STYLORA_OBJECT_NAMESPACE", "colourmodes-test-" + QByteArray::number(qint64(getpid())));
    // Objects are destroyed in reverse order, so the environment, built first, outlives both the
    // application and the test that holds on to it.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    ColourModesTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "ColourModesTest.moc"
