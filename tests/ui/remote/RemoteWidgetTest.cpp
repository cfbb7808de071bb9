// The Key Pod page on the offscreen platform: a remote loaded by the settings store from a
// copy of a config.xml fixture, its CTablet in slot 0 writing to a simulated Key Pod on the
// simulated HID bus, and the platform clock recording pauses. Output reports are compared as
// bytes (text lines decoded from their packets), saves are read back from config.xml.
// Questions and dialogs are answered from timers. A reader thread checks, under the records
// lock, that the keys in force always belong to one configuration while the page switches
// and resets configurations ("threaded").

#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/settings/LoadTestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"
#include "tests/ui/remote/ChooserClicks.h"
#include "tests/ui/remote/RemoteMenuTestUtil.h"

#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/HidApi.h"
#include "platform/Clock.h"
#include "records/RecordText.h"
#include "records/RingColors.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/EditNameNotesForm.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/functions/EditAppDialog.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/remote/RemoteKeyAllSetsView.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QDomDocument>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using namespace SimulatedTablets;
using namespace LoadTest;
using platform::Clock;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

const char kPodKey[] = "M222222222222";
const QByteArray kPodAddress = "101112131415";
const QString kKritaPath = QStringLiteral("C:\\Apps\\Krita.exe");
const QString kPaintPath = QStringLiteral("C:\\Apps\\paint.exe");
// The labels of the remote's built-in keys 1-8 (Undo from the test's language, Redo, which it
// lacks, in the English of the language key table, two keystrokes named B and E, four without a
// function).
const QStringList kBuiltInKeyLabels = { "Undo", "Redo", "B", "E", "", "", "", "" };

// The written reports: text packets (report B1 of kind 0, 5 or 6) joined into
// "line <kind> <number>: <text>", any other
// report as its first ten bytes in hex.
QStringList Decoded(const SimulatedHidDevice& device)
{
    QStringList out;
    QByteArray pending;
    for (const auto& written : device.writtenReports()) {
        const QByteArray r(reinterpret_cast<const char*>(written.bytes.data()), int(written.bytes.size()));
        if (r.mid(10, 6) != QByteArray::fromHex(kPodAddress)) {
            out << QStringLiteral("wrong address ") + QString::fromLatin1(r.toHex());
            continue;
        }
        if (quint8(r[1]) != 0xB1 || r.size() < 32 || (quint8(r[2]) != 0 && quint8(r[2]) != 5 && quint8(r[2]) != 6)
            || quint8(r[4]) != 0) {
            out << QString::fromLatin1(r.left(10).toHex());
            continue;
        }
        pending += r.mid(16, quint8(r[5]));
        // The packets still to follow; an empty text is one packet marked 0xFF.
        if (quint8(r[6]) != 0 && quint8(r[6]) != 0xFF)
            continue;
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(pending.constData()), pending.size() / 2);
        out << QStringLiteral("line %1 %2: %3").arg(quint8(r[2])).arg(quint8(r[3])).arg(text);
        pending.clear();
    }
    return out;
}

QString RingColorReport(int color, int level)
{
    const RINGCOLOR c = RingColors::entry(color, level);
    return QStringLiteral("02b401010000") + QString::asprintf("%02x%02x%02x", c.r, c.g, c.b) + QStringLiteral("00");
}

// The Actid and text of key (0-based) of set of the remote's CurrentSet as config.xml has them.
QPair<int, QString> SavedKey(const UserFolder& folder, int set, int key)
{
    const QDomDocument document = folder.ConfigDocument();
    const QDomElement current = DeviceElement(document, QString::fromLatin1(kPodKey))
                                    .firstChildElement(QStringLiteral("Remote"))
                                    .firstChildElement(QStringLiteral("CurrentSet"))
                                    .firstChildElement(QStringLiteral("K"));
    for (QDomElement s = current.firstChildElement(QStringLiteral("Set")); !s.isNull(); s = s.nextSiblingElement(QStringLiteral("Set"))) {
        if (s.attribute(QStringLiteral("id")).toInt() != set)
            continue;
        QDomElement k = s.firstChildElement(QStringLiteral("Key"));
        for (int i = 0; i < key && !k.isNull(); ++i)
            k = k.nextSiblingElement(QStringLiteral("Key"));
        return { k.attribute(QStringLiteral("Actid")).toInt(), k.text() };
    }
    return { -1, QString() };
}

// Answers the next modal dialog with its accept (or reject) from a timer.
void AnswerNextDialog(bool accept, std::function<void(QDialog*)> before = {})
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept, before] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (before)
            before(dialog);
        accept ? dialog->accept() : dialog->reject();
    });
    timer->start();
}

// A profile whose eight keys of every set carry marker (as Actid) and set names "<name> n".
std::shared_ptr<REMOTEAPPCONFIG> MarkedProfile(short marker, const QString& name)
{
    auto config = std::make_shared<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    for (int set = 0; set < RemoteSetCount; ++set) {
        config->Set[set].enable = set < 2 ? 1 : 0;
        SetRecordText(config->Set[set].name, name + QString::number(set));
        for (int key = 0; key < RemoteKeyCount; ++key) {
            config->Set[set].Key[key].id = 5;
            config->Set[set].Key[key].Actid = marker;
        }
    }
    config->wid = 2;
    for (int r = 0; r < RemoteRingCount; ++r) {
        config->R[r].orderid = short(r + 1);
        config->R[r].color = short(r + 1);
        config->R[r].colorbright = 3;
        config->R[r].id = 1;
        config->R[r].enable = 1;
    }
    return config;
}

} // namespace

class RemoteWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabTexts_data();
    void tabTexts();
    void keyTexts_data();
    void keyTexts();
    void rotationOutsideTheRangeShowsUpright_data();
    void rotationOutsideTheRangeShowsUpright();
    void keyChangeOfAnotherSetIsSavedAndNotSent();
    void keyChangeOfTheSetInForceSendsItsLine();
    void keyChangeWithoutDeviceIsSaved();
    void tooLongFunctionIsRefused();
    void defaultOfAKeyWithoutProfile();
    void resetRemoteWithoutProfile();
    void resetRemoteRefusedChangesNothing();
    void resetRemoteWithProfile();
    void keyMarkerPlaces_data();
    void keyMarkerPlaces();
    void setKeyMarkerFollowsTheTabs();
    void dialRowsAndRingGlow();
    void dialOrderButtonsSwapPositions();
    void dialDialogResultIsDroppedWhenTheViewChanged();
    void followingTheApplication();
    void lowBatteryAndApplicationNameNotices();
    void recordsFreedWhileAQuestionIsOpen();
    void disableAndReEnableTheSetOnView();
    void resetOfASet_data();
    void resetOfASet();
    void replaceAllSets_data();
    void replaceAllSets();
    void resetAllSets();
    void renameASet();
    void allSetsViewReplacesTheConfiguration();
    void optionsMenuOpensAtItsPlace();
    void customizeChoices_data();
    void customizeChoices();
    void customizeMenuChecksAndOpensAtItsPlace_data();
    void customizeMenuChecksAndOpensAtItsPlace();
    void moveUpWithoutTheModeAboveChangesNothing();
    void importOfARemoteFile();
    void applicationNameDialogAndNotes();
    void wholeSetChangesClearTheEngineCaches_data();
    void wholeSetChangesClearTheEngineCaches();
    void readerNeverSeesAMixedConfiguration();
    void keyLabelsAgreeOnEveryPath_data();
    void keyLabelsAgreeOnEveryPath();
    void dialogResultGoesWhereItWasAsked_data();
    void dialogResultGoesWhereItWasAsked();
    void twoKeyPodsBehindOneReceiverKeepTheirLabels();
    void dialSensitivityIsSentInItsRange_data();
    void dialSensitivityIsSentInItsRange();

private:
    RemoteWidget& NewPage();
    REMOTEAPPCONFIG& Own() { return m_Remote->CurrentConfig; }

    AppTest::LanguageFolder m_Language;
    std::unique_ptr<UserFolder> m_Folder;
    std::unique_ptr<CXmlConfig> m_Store;
    std::unique_ptr<CTablet> m_Tablet;
    std::shared_ptr<SimulatedHidDevice> m_Device;
    REMOTEXMLDATA* m_Remote = nullptr;
    std::unique_ptr<QWidget> m_Window;
    RemoteWidget* m_Page = nullptr;
};

std::unique_ptr<QObject> NewRemoteWidgetTest()
{
    return std::make_unique<RemoteWidgetTest>();
}

void RemoteWidgetTest::initTestCase()
{
    m_Language.Load("Custom.*#Brush=Brush size\nCustom.*#x=\nActions.301=Ctrl\nActions.303=Alt\n"
                    "Actions_break.515=Undo\nRemoteRing.1=Scroll\nRemoteRing.2=Zoom\n");
}

void RemoteWidgetTest::init()
{
    CGlobalData::g_Applist = { kPaintPath, kSketch };
    m_Folder = std::make_unique<UserFolder>(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(m_Folder->isValid());
    m_Store = m_Folder->MakeStore();
    std::unique_ptr<DEVICEXMLDATA> root = NewRoot(false);
    QCOMPARE(m_Store->LoadDeviceConfig(root.get(), Device(32, kPodKey)), 1);
    m_Remote = root->RemoteList.first();
    m_Remote->type = 32;
    m_Remote->defaultgroup = 0;
    g_pXmlConfig = m_Store.get();
    const QString path = interfacePath(0x5202, 2, 7);
    Identity id;
    id.type = 32;
    m_Device = addDevice(path, id);
    m_Tablet = std::make_unique<CTablet>();
    delete m_Tablet->m_pXmlData;
    m_Tablet->m_pXmlData = root.release();
    m_Tablet->m_TabletIndex = 0;
    m_Tablet->m_pDevice = shid::hid_open_path(path.toLocal8Bit().constData());
    QVERIFY(m_Tablet->m_pDevice);
    QVERIFY(TabletSlots::store(0, m_Tablet.get()));
    Clock::setRecordingPauses(true);
    m_Window = std::make_unique<QWidget>();
    m_Window->resize(1000, 700);
}

void RemoteWidgetTest::cleanup()
{
    delete m_Page;
    m_Page = nullptr;
    m_Window.reset();
    TabletSlots::store(0, nullptr);
    if (m_Tablet && m_Tablet->m_pDevice) {
        shid::hid_close(m_Tablet->m_pDevice);
        m_Tablet->m_pDevice = nullptr;
    }
    m_Tablet.reset();
    m_Device.reset();
    SimulatedHidBus::instance().clear();
    g_pXmlConfig = nullptr;
    m_Store.reset();
    m_Folder.reset();
    m_Remote = nullptr;
    g_mapAppProfiles.clear();
    g_mapAppListNotes.clear();
    CGlobalData::g_Applist.clear();
    Clock::clearRecordedPauses();
    Clock::setRecordingPauses(false);
}

RemoteWidget& RemoteWidgetTest::NewPage()
{
    m_Page = new RemoteWidget(m_Remote, m_Window.get());
    m_Page->SetTabletIndex(0);
    m_Device->clearWrittenReports();
    Clock::clearRecordedPauses();
    return *m_Page;
}

void RemoteWidgetTest::tabTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty: the set's letter") << "" << "Set C";
    QTest::newRow("language key without a text stays") << "*#x" << "*#x";
    QTest::newRow("language key with a text") << "*#Brush" << "Brush size";
    QTest::newRow("a name of its own") << "Inking" << "Inking";
}

// The tabs show the sets' names (or the default) and their enabled state.
void RemoteWidgetTest::tabTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    SetRecordText(Own().Set[2].name, name);
    Own().Set[2].enable = 1;
    Own().Set[3].enable = 0;
    RemoteWidget& page = NewPage();
    QCOMPARE(page.GetForm().CustomTabButton[2]->GetFullText(), shown);
    QCOMPARE(page.GetForm().CustomTabButton[3]->GetFullText(), QStringLiteral("Set D"));
    QVERIFY(page.IsSetEnabled(2));
    QVERIFY(!page.IsSetEnabled(3));
    QVERIFY(page.GetForm().CustomTabButton[3]->styleSheet().contains(QStringLiteral("rgba(160,160,160,160)")));
    // Set A is on view after construction.
    QVERIFY(page.GetForm().CustomTabButton[0]->styleSheet().contains(QStringLiteral("rgba(254,191,0,1)")));
    page.GetForm().CustomTabButton[2]->click();
    QCOMPARE(page.CurrentSet(), 2);
    QVERIFY(page.GetForm().CustomTabButton[2]->styleSheet().contains(QStringLiteral("rgba(254,191,0,1)")));
    QVERIFY(!page.GetForm().CustomTabButton[0]->styleSheet().contains(QStringLiteral("rgba(254,191,0,1)")));
    page.SetCurrentSet(7);
    QCOMPARE(page.CurrentSet(), 2);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

void RemoteWidgetTest::keyTexts_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");    // empty: the menu's name of the action
    QTest::addColumn<QString>("detail");
    QTest::newRow("keystroke with a name") << 2 << "2|Copy|Ctrl+C|162:29+67:46" << "Copy" << "Ctrl+C";
    QTest::newRow("keystroke without a name, long keys") << 2 << "2||Ctrl+Shift+Alt+F12|1:2" << "Ctrl+Shift+Alt+" << "Ctrl+Shift+Alt+F12";
    QTest::newRow("keystroke without a name, short keys") << 2 << "2||Ctrl+B|1:2" << "Ctrl+B" << "Ctrl+B";
    QTest::newRow("modifiers") << 3 << "3|x|1+3" << "Ctrl+Alt" << "Ctrl+Alt";
    QTest::newRow("modifiers of another form") << 3 << "3|x|1+3|extra" << "" << "";
    QTest::newRow("program") << 601 << "6|Paint|C:/Apps/paint.pro.exe" << "" << "paint.pro";
    QTest::newRow("program without a slash") << 601 << "6|Paint|paint.exe" << "" << "";
}

// The texts of a key on its chooser, and the labels the display gets from them.
void RemoteWidgetTest::keyTexts()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, detail);
    Own().Set[0].Key[4].Actid = short(action);
    SetRecordText(Own().Set[0].Key[4].text, text);
    RemoteWidget& page = NewPage();
    const RemoteWidget::KeyDisplayTexts texts = page.GetKeyDisplayTexts(0, 4);
    QCOMPARE(texts.action, action);
    // (An empty name column: the function menu's name.)
    if (!name.isEmpty())
        QCOMPARE(texts.name, name);
    QCOMPARE(texts.detail, detail);
    NumberCombox* chooser = page.Chooser(5);
    QCOMPARE(chooser->GetFunctionText(), text);
    QCOMPARE(chooser->GetForm().NCMBLabel1->GetFullText(), texts.name);
    // Keys and sets outside the page give nothing.
    QCOMPARE(page.GetKeyDisplayTexts(5, 0).action, 0);
    QVERIFY(page.GetKeyDisplayTexts(0, 8).name.isEmpty());
}

void RemoteWidgetTest::rotationOutsideTheRangeShowsUpright_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("picture");
    QTest::newRow("type 32, rotation 5") << 32 << 5 << 0 << "Remote_0.png";
    QTest::newRow("type 33, rotation -1") << 33 << -1 << 0 << "Remote21_0.png";
    QTest::newRow("type 33, rotation 3") << 33 << 3 << 3 << "Remote21_3.png";
}

void RemoteWidgetTest::rotationOutsideTheRangeShowsUpright()
{
    QFETCH(int, type);
    QFETCH(int, rotation);
    QFETCH(int, shown);
    QFETCH(QString, picture);
    m_Remote->type = quint8(type);
    m_Remote->rotation = short(rotation);
    RemoteWidget& page = NewPage();
    QCOMPARE(int(m_Remote->rotation), shown);
    for (int r = 0; r < RemoteWidget::kRotationCount; ++r)
        QCOMPARE(page.GetForm().RemoteHorDeviceView[size_t(r)]->isVisibleTo(&page), r == shown);
    QVERIFY2(page.GetForm().RemoteHorDeviceView[size_t(shown)]->styleSheet().contains(picture),
             qPrintable(page.GetForm().RemoteHorDeviceView[size_t(shown)]->styleSheet()));
    QCOMPARE(page.GetForm().RemoteBatteryWidget->pos(), shown % 2 ? QPoint(632, 273) : QPoint(383, 78));
    page.UpdateOrientation();
    QCOMPARE(writtenHex(*m_Device), QStringList{report("02b1" + QByteArray::number(shown + 1).rightJustified(2, '0'), kPodAddress)});
}

// Set A is in force; a key of set B is changed: config.xml has it, the remote gets nothing.
void RemoteWidgetTest::keyChangeOfAnotherSetIsSavedAndNotSent()
{
    Own().curID = 0;
    RemoteWidget& page = NewPage();
    page.SetCurrentSet(1);
    page.OnNumberComboxChange(3, 2, 2, QStringLiteral("2|Pen|P|80:25"));
    QCOMPARE(SavedKey(*m_Folder, 1, 2), qMakePair(2, QStringLiteral("2|Pen|P|80:25")));
    QCOMPARE(RecordText(Own().Set[1].Key[2].text), QStringLiteral("2|Pen|P|80:25"));
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

void RemoteWidgetTest::keyChangeOfTheSetInForceSendsItsLine()
{
    Own().curID = 0;
    RemoteWidget& page = NewPage();
    page.OnNumberComboxChange(2, 2, 2, QStringLiteral("2|Eraser|E|69:18"));
    QCOMPARE(Decoded(*m_Device), QStringList{QStringLiteral("line 0 2: Eraser")});
    QCOMPARE(SavedKey(*m_Folder, 0, 1), qMakePair(2, QStringLiteral("2|Eraser|E|69:18")));
    // A built-in function is labelled with its short display text.
    m_Device->clearWrittenReports();
    page.OnNumberComboxChange(1, 5, 515, QString());
    QCOMPARE(Decoded(*m_Device), QStringList{QStringLiteral("line 0 1: Undo")});
    QCOMPARE(Own().Set[0].Key[0].text[0], '\0');
    // Another configuration in force on the device: nothing is sent.
    m_Tablet->m_pCurRemoteAppConfig = FindAppConfig(*m_Remote, kPaintPath);
    m_Device->clearWrittenReports();
    page.OnNumberComboxChange(2, 2, 2, QStringLiteral("2|Other|O|79:24"));
    QVERIFY(writtenHex(*m_Device).isEmpty());
    QCOMPARE(SavedKey(*m_Folder, 0, 1).second, QStringLiteral("2|Other|O|79:24"));
}

void RemoteWidgetTest::keyChangeWithoutDeviceIsSaved()
{
    RemoteWidget& page = NewPage();
    TabletSlots::store(0, nullptr);
    page.OnNumberComboxChange(4, 2, 2, QStringLiteral("2|Lasso|L|76:38"));
    page.ApplyAppConfigToRemote();
    page.RefreshRemoteDisplay();
    QCOMPARE(SavedKey(*m_Folder, 0, 3), qMakePair(2, QStringLiteral("2|Lasso|L|76:38")));
    QVERIFY(writtenHex(*m_Device).isEmpty());
    // Numbers outside 1-8 change nothing.
    const QByteArray before = m_Folder->ConfigBytes();
    page.OnNumberComboxChange(0, 2, 2, QStringLiteral("2|x|x|1:1"));
    page.OnNumberComboxChange(9, 2, 2, QStringLiteral("2|x|x|1:1"));
    QCOMPARE(m_Folder->ConfigBytes(), before);
}

// A function longer than the key's field would be cut inside a key pair: it is refused, the
// key, the chooser and config.xml keep the old function.
void RemoteWidgetTest::tooLongFunctionIsRefused()
{
    RemoteWidget& page = NewPage();
    const QByteArray before = m_Folder->ConfigBytes();
    QString keys;
    while (keys.size() < FunctionTextSize)
        keys += QStringLiteral("162:29+");
    LogCapture log;
    page.OnNumberComboxChange(3, 2, 2, QStringLiteral("2|Long|x|") + keys);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QCOMPARE(RecordText(Own().Set[0].Key[2].text), QStringLiteral("2|B|66:48"));
    QCOMPARE(page.Chooser(3)->GetFunctionText(), QStringLiteral("2|B|66:48"));
    QVERIFY(log.warnings().join('\n').contains(QStringLiteral("more than its field holds")));
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// Action 10 asks for the key's default: without a profile (default group 0) the remote's own
// built-in assignment of that key.
void RemoteWidgetTest::defaultOfAKeyWithoutProfile()
{
    Own().Set[0].Key[3].Actid = 515;
    RemoteWidget& page = NewPage();
    page.OnNumberComboxChange(4, 0, RemoteWidget::kDefaultAction, QString());
    QCOMPARE(int(Own().Set[0].Key[3].Actid), int(m_Remote->DefaultK[3].func.Actid));
    QCOMPARE(RecordText(Own().Set[0].Key[3].text), QStringLiteral("2|E|69:18"));
    QCOMPARE(SavedKey(*m_Folder, 0, 3), qMakePair(2, QStringLiteral("2|E|69:18")));
    // Default group 2 with the "otherrz" profile: that profile's key.
    g_mapAppProfiles.insert(QStringLiteral("otherrz"), APPPROFILE{ nullptr, nullptr, MarkedProfile(777, "Rz") });
    m_Remote->defaultgroup = 2;
    page.OnNumberComboxChange(4, 0, RemoteWidget::kDefaultAction, QString());
    QCOMPARE(int(Own().Set[0].Key[3].Actid), 777);
}

// RESET REMOTE, answered yes, without a profile: the built-in defaults, set A alone enabled and
// in force, and the reports in their order with a pause after every text line.
void RemoteWidgetTest::resetRemoteWithoutProfile()
{
    for (int set = 0; set < RemoteSetCount; ++set) {
        Own().Set[set].enable = 1;
        SetRecordText(Own().Set[set].name, QStringLiteral("Named"));
    }
    Own().curID = 3;
    m_Remote->rotation = 2;
    RemoteWidget& page = NewPage();
    page.SetCurrentSet(4);
    QString question;
    AnswerNextDialog(true, [&](QDialog* dialog) {
        if (auto* box = qobject_cast<ApplyToAllAPP*>(dialog))
            question = box->GetForm().ApplyTextEdit->toPlainText();
    });
    page.GetForm().RemoteRestoreBtn->click();
    QVERIFY(question.contains(QStringLiteral("Pod")));
    QCOMPARE(int(Own().curID), 0);
    QCOMPARE(page.CurrentSet(), 0);
    for (int set = 0; set < RemoteSetCount; ++set) {
        QCOMPARE(int(Own().Set[set].enable), set == 0 ? 1 : 0);
        QCOMPARE(Own().Set[set].name[0], '\0');
        QCOMPARE(page.GetForm().CustomTabButton[size_t(set)]->GetFullText(), QStringLiteral("Set ") + QChar(u'A' + set));
    }
    QCOMPARE(int(m_Remote->rotation), 0);
    QCOMPARE(page.SleepTime(), ushort(0));
    QCOMPARE(page.GetOLEDBrightnessCode(), RemoteWidget::kBrightCode);
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), &Own());
    QStringList expected = { QStringLiteral("02b40801000000000000"), QStringLiteral("02b10100000000000000"),
                             QStringLiteral("02b10a01030000000000"), RingColorReport(0, 2),
                             QStringLiteral("line 5 1: OTHER"), QStringLiteral("line 6 1: -Set A") };
    for (int key = 0; key < RemoteWidget::kKeyCount; ++key)
        expected << QStringLiteral("line 0 %1: %2").arg(key + 1).arg(kBuiltInKeyLabels[key]);
    QCOMPARE(Decoded(*m_Device).join('\n'), expected.join('\n'));
    const std::vector<std::uint32_t> pauses = Clock::recordedPauses();
    QCOMPARE(QList<std::uint32_t>(pauses.begin(), pauses.end()), QList<std::uint32_t>(10, 1));
    // The pause follows each text line: the virtual clock moved by 1 between lines.
    const auto written = m_Device->writtenReports();
    QCOMPARE(int(written.back().time - written[4].time), 9);
    // config.xml holds the reset sets.
    QCOMPARE(SavedKey(*m_Folder, 2, 2), qMakePair(2, QStringLiteral("2|B|66:48")));
}

void RemoteWidgetTest::resetRemoteRefusedChangesNothing()
{
    Own().Set[3].enable = 1;
    RemoteWidget& page = NewPage();
    const QByteArray before = m_Folder->ConfigBytes();
    AnswerNextDialog(false);
    page.GetForm().RemoteRestoreBtn->click();
    QCOMPARE(int(Own().Set[3].enable), 1);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// With a profile for the application its sets, names and dial modes come back; other
// configurations and the remote's name stay.
void RemoteWidgetTest::resetRemoteWithProfile()
{
    g_mapAppProfiles.insert(QStringLiteral("krita"), APPPROFILE{ nullptr, nullptr, MarkedProfile(888, "Krita") });
    RemoteWidget& page = NewPage();
    const RemoteWidget::NewAppSource fromProfile{ g_mapAppProfiles.value(QStringLiteral("krita")).remote.get(), false, {} };
    page.AddRemoteApp(kKritaPath.toUtf8().constData(), fromProfile);
    REMOTEAPPCONFIG* krita = FindAppConfig(*m_Remote, kKritaPath);
    QVERIFY(krita);
    QCOMPARE(int(krita->Set[1].Key[0].Actid), 888);
    krita->Set[1].Key[0].Actid = 515;
    SetRecordText(krita->Set[1].name, "Mine");
    const short paintFirst = FindAppConfig(*m_Remote, kPaintPath)->Set[0].Key[0].Actid;
    page.SetCurrentApp(kKritaPath, 3, false);
    QCOMPARE(page.CurrentAppConfig(), krita);
    QCOMPARE(page.GetForm().RemoteAPPNameLabel->text(), QStringLiteral("KRITA"));
    QVERIFY(page.GetForm().pushButton_editApp_remote->isVisibleTo(&page));
    page.RestoreAppDefault();
    QCOMPARE(int(krita->Set[1].Key[0].Actid), 888);
    QCOMPARE(RecordText(krita->Set[1].name), QStringLiteral("Krita1"));
    QCOMPARE(int(krita->Set[2].enable), 0);
    QCOMPARE(int(krita->wid), 2);
    QCOMPARE(RecordText(krita->path), kKritaPath);
    QCOMPARE(FindAppConfig(*m_Remote, kPaintPath)->Set[0].Key[0].Actid, paintFirst);
    QCOMPARE(RecordText(m_Remote->name), QStringLiteral("Pod"));
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), krita);
    QVERIFY(Decoded(*m_Device).contains(QStringLiteral("line 6 1: -Krita0")));
    // The application's removal gives the page and the device the remote's own configuration.
    page.DeleteRemoteApp(kKritaPath.toUtf8().constData());
    QVERIFY(!FindAppConfig(*m_Remote, kKritaPath));
    QCOMPARE(page.CurrentAppConfig(), &Own());
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), &Own());
}

void RemoteWidgetTest::keyMarkerPlaces_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("rotation 0, key 3") << 0 << 3 << QPoint(175, 11);
    QTest::newRow("rotation 0, key 8") << 0 << 8 << QPoint(226, 120);
    QTest::newRow("rotation 2, key 5") << 2 << 5 << QPoint(133, 120);
    QTest::newRow("rotation 1, key 6") << 1 << 6 << QPoint(76, 121);
    QTest::newRow("rotation 1, key 3") << 1 << 3 << QPoint(7, 155);
    QTest::newRow("rotation 3, key 4") << 3 << 4 << QPoint(7, 151);
    QTest::newRow("rotation 3, key 5") << 3 << 5 << QPoint(77, 50);
}

void RemoteWidgetTest::keyMarkerPlaces()
{
    QFETCH(int, rotation);
    QFETCH(int, key);
    QFETCH(QPoint, place);
    m_Remote->rotation = short(rotation);
    RemoteWidget& page = NewPage();
    QLabel* marker = page.GetForm().KeyMarker[size_t(rotation)];
    emit page.Chooser(key)->HighLignSignal(key, true);
    QCOMPARE(marker->text(), QString::number(key));
    QCOMPARE(marker->pos(), place);
    QVERIFY(marker->isVisibleTo(&page));
    emit page.Chooser(key)->HighLignSignal(key, false);
    QVERIFY(!marker->isVisibleTo(&page));
    page.onRemoteButtonLabelHighLight(9, true);
    QVERIFY(!marker->isVisibleTo(&page));
}

void RemoteWidgetTest::setKeyMarkerFollowsTheTabs()
{
    m_Remote->rotation = 1;
    RemoteWidget& page = NewPage();
    QLabel* marker = page.GetForm().SetKeyMarker[1];
    QEvent enter(QEvent::Enter);
    QVERIFY(QApplication::sendEvent(page.GetForm().CustomTabButton[3], &enter));
    QVERIFY(marker->isVisibleTo(&page));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page.GetForm().CustomTabButton[3], &leave);
    QVERIFY(!marker->isVisibleTo(&page));
}

// The rows follow the modes' order, colours, names and functions; a hovered row lights the ring
// of the picture in its colour.
void RemoteWidgetTest::dialRowsAndRingGlow()
{
    REMOTEAPPCONFIG& c = Own();
    c.R[0].orderid = 2;
    c.R[0].color = 1;
    c.R[1].orderid = 1;
    c.R[1].color = 9;   // from a file: outside the table
    c.R[1].enable = 0;
    c.R[3].id = 4;
    SetRecordText(c.R[3].text, "4||[|]|219:26|221:27");
    m_Remote->rotation = 1;
    RemoteWidget& page = NewPage();
    QCOMPARE(page.RingWidget(2)->ModeNumber(), 1);
    QCOMPARE(page.RingWidget(2)->ColorText(), RemoteWidget::kColorStyles[1]);
    QCOMPARE(page.RingWidget(1)->ModeNumber(), 2);
    QVERIFY(!page.RingWidget(1)->ModeEnabled());
    QCOMPARE(page.RingWidget(4)->GetForm().RemoteSeModeLabel2->GetFullText(), QStringLiteral("[,]"));
    QCOMPARE(page.RingWidget(2)->GetForm().RemoteSeModeLabel2->GetFullText(), QStringLiteral("Scroll"));
    page.onDialSeqWidgetHover(RemoteWidget::kColorStyles[1]);
    QLabel* ring = page.GetForm().RemoteHorDeviceCircle[1];
    QCOMPARE(ring->styleSheet(), QStringLiteral("border:4px solid #FF00AA;"));
    auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(ring->graphicsEffect());
    QVERIFY(glow);
    QCOMPARE(glow->color(), QColor(QStringLiteral("#FF00AA")));
    QCOMPARE(glow->blurRadius(), 20.0);
    page.onDialSeqWidgetLeave();
    QCOMPARE(ring->styleSheet(), RemoteWidget::kNeutralStyle);
    // A rotation outside 0-3 becomes 0 and shows no glow.
    m_Remote->rotation = 7;
    page.onDialSeqWidgetHover(RemoteWidget::kColorStyles[2]);
    QCOMPARE(int(m_Remote->rotation), 0);
    QCOMPARE(page.GetForm().RemoteHorDeviceCircle[0]->styleSheet(), RemoteWidget::kNeutralStyle);
}

void RemoteWidgetTest::dialOrderButtonsSwapPositions()
{
    RemoteWidget& page = NewPage();
    page.GetForm().SortPushButton->click();
    QVERIFY(page.GetForm().SortPushWidget->isVisibleTo(&page));
    QVERIFY(!page.GetForm().SortPushUp[0]->isEnabled());
    page.GetForm().SortPushDown[0]->click();
    QCOMPARE(int(Own().R[0].orderid), 2);
    QCOMPARE(int(Own().R[1].orderid), 1);
    QCOMPARE(page.RingWidget(1)->ModeNumber(), 2);
    const QDomElement ring = DeviceElement(m_Folder->ConfigDocument(), QString::fromLatin1(kPodKey))
                                 .firstChildElement(QStringLiteral("Remote"))
                                 .firstChildElement(QStringLiteral("CurrentSet"))
                                 .firstChildElement(QStringLiteral("R"))
                                 .firstChildElement(QStringLiteral("RingMode"));
    QCOMPARE(ring.attribute(QStringLiteral("orderid")), QStringLiteral("2"));
    page.GetForm().SortPushUp[3]->click();
    QCOMPARE(int(Own().R[3].orderid), 3);
    QCOMPARE(int(Own().R[2].orderid), 4);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// The dial dialog's result goes into the configuration it was opened for; when the view
// moved to another application meanwhile it is dropped.
void RemoteWidgetTest::dialDialogResultIsDroppedWhenTheViewChanged()
{
    RemoteWidget& page = NewPage();
    AnswerNextDialog(true, [](QDialog* dialog) {
        auto* dial = qobject_cast<DiaClickSequenceSettings*>(dialog);
        QVERIFY(dial);
        dial->GetRemoteAppConfig()->R[0].speed = 4;
    });
    page.onDialSeqWidgetMousePress(1);
    QCOMPARE(int(Own().R[0].speed), 4);
    QCOMPARE(Own().next, nullptr);
    QCOMPARE(Decoded(*m_Device), (QStringList{ RingColorReport(0, 2), QStringLiteral("02b40401010400000000") }));

    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    const short paintSpeed = paint->R[0].speed;
    LogCapture log;
    AnswerNextDialog(true, [&](QDialog* dialog) {
        qobject_cast<DiaClickSequenceSettings*>(dialog)->GetRemoteAppConfig()->R[0].speed = 1;
        page.SetCurrentApp(kPaintPath, 2, false);
    });
    page.onDialSeqWidgetMousePress(1);
    QCOMPARE(int(Own().R[0].speed), 4);
    QCOMPARE(paint->R[0].speed, paintSpeed);
    QVERIFY(log.warnings().join('\n').contains(QStringLiteral("dropped")));
}

// SetCurrentApp with apply: the application's configuration on view and in force, its ring
// colour, sensitivity and labels sent.
void RemoteWidgetTest::followingTheApplication()
{
    RemoteWidget& page = NewPage();
    g_mapAppListNotes.insert(kPaintPath, AppListNote{ QStringLiteral("My Paint"), QString() });
    page.SetCurrentApp(kPaintPath, 2, true);
    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    QCOMPARE(page.CurrentAppConfig(), paint);
    QCOMPARE(page.CurrentAppIndex(), 2);
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), paint);
    QCOMPARE(page.GetForm().RemoteAPPNameLabel->text(), QStringLiteral("My Paint"));
    QCOMPARE(page.GetForm().CustomTabButton[0]->GetFullText(), QStringLiteral("Paint"));
    const QStringList sent = Decoded(*m_Device);
    QVERIFY(sent.size() >= 3);
    QCOMPARE(sent[0], RingColorReport(5, 1));
    QCOMPARE(sent[1], QStringLiteral("02b40401010200000000"));
    QCOMPARE(sent[2], RingColorReport(5, 1));
    QVERIFY2(sent.filter(QStringLiteral("line 0 ")).size() == RemoteWidget::kKeyCount, qPrintable(sent.join('\n')));
    // An application without a configuration of its own keeps the one on view.
    page.SetCurrentApp(QStringLiteral("C:\\Apps\\none.exe"), 5, false);
    QCOMPARE(page.CurrentAppConfig(), paint);
    QCOMPARE(page.GetForm().RemoteAPPNameLabel->text(), QStringLiteral("NONE"));
    page.SetCurrentApp(QStringLiteral("Other.app"), 1, false);
    QCOMPARE(page.CurrentAppConfig(), &Own());
    QVERIFY(!page.GetForm().pushButton_editApp_remote->isVisibleTo(&page));
}

// The low-battery notice comes once per low spell; a new application name is shown, kept in
// the application notes and announced.
void RemoteWidgetTest::lowBatteryAndApplicationNameNotices()
{
    RemoteWidget& page = NewPage();
    QSignalSpy notices(&page, &RemoteWidget::QStringAndIntSignals);
    for (const auto& [value, charging] : { std::pair{ 15, 0 }, { 12, 0 }, { 10, 0 }, { 25, 0 }, { 15, 0 }, { 12, 1 },
                                           { 9, 0 }, { 40, 0 } })
        page.SetBatteryValue(value, charging);
    QCOMPARE(notices.size(), 3);
    QCOMPARE(notices[0], (QVariantList{ QStringLiteral("Pod"), 1015, QVariant::fromValue(m_Remote) }));
    QCOMPARE(notices[1][1].toInt(), 1015);
    QCOMPARE(notices[2][1].toInt(), 1009);
    notices.clear();
    page.SetCurrentApp(kPaintPath, 2, false);
    page.onEditApplicationNameNotes(QStringLiteral("Painting"), QStringLiteral("my notes"));
    QCOMPARE(page.GetForm().RemoteAPPNameLabel->text(), QStringLiteral("Painting"));
    QCOMPARE(g_mapAppListNotes.value(kPaintPath).notes, QStringLiteral("my notes"));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][1].toInt(), 999);
}

// The remote's records go (the owner's record hook) while RESET REMOTE's question or the dial
// dialog is open: the answer writes and sends nothing, and the page keeps working on nothing.
void RemoteWidgetTest::recordsFreedWhileAQuestionIsOpen()
{
    RemoteWidget& page = NewPage();
    const QByteArray before = m_Folder->ConfigBytes();
    const auto forget = [&](QDialog*) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        page.ForgetRecords();
    };
    AnswerNextDialog(true, forget);
    page.GetForm().RemoteRestoreBtn->click();
    QVERIFY(!page.GetRemoteXmlData());
    page.SetRemoteXmlData(m_Remote);
    AnswerNextDialog(true, forget);
    page.onDialSeqWidgetMousePress(2);
    page.OnNumberComboxChange(1, 2, 2, QStringLiteral("2|x|x|1:1"));
    page.SetCurrentApp(kPaintPath, 2, true);
    page.onDialSeqWidgetHover(RemoteWidget::kColorStyles[3]);
    page.UpdateOrientation();
    page.RefreshRemoteDisplay();
    page.on_SortPushDown1_clicked();
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// A reader holding the records lock, as the device thread does, checks that the eight keys
// of the set in force all carry one configuration's marker while the page resets and
// switches configurations.
void RemoteWidgetTest::readerNeverSeesAMixedConfiguration()
{
    g_mapAppProfiles.insert(QStringLiteral("krita"), APPPROFILE{ nullptr, nullptr, MarkedProfile(888, "K") });
    g_mapAppProfiles.insert(QStringLiteral("paint"), APPPROFILE{ nullptr, nullptr, MarkedProfile(999, "P") });
    RemoteWidget& page = NewPage();
    const RemoteWidget::NewAppSource fromProfile{ g_mapAppProfiles.value(QStringLiteral("krita")).remote.get(), false, {} };
    page.AddRemoteApp(kKritaPath.toUtf8().constData(), fromProfile);
    page.SetCurrentApp(kPaintPath, 2, true);
    page.RestoreAppDefault();
    page.SetCurrentApp(kKritaPath, 3, true);
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop) {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            const REMOTEAPPCONFIG* config = m_Tablet->m_pCurRemoteAppConfig.load();
            if (!config)
                continue;
            const REMOTESETDATA& set = config->Set[CurrentSetIndex(*config)];
            for (int key = 1; key < RemoteKeyCount; ++key) {
                if (set.Key[key].Actid != set.Key[0].Actid)
                    ++mixed;
            }
            ++reads;
        }
    });
    for (int round = 0; round < 40; ++round) {
        // Each reset copies a new marker into the keys of the configuration in force.
        const bool paint = round % 2 == 0;
        REMOTEAPPCONFIG& profile = *g_mapAppProfiles[paint ? QStringLiteral("paint") : QStringLiteral("krita")].remote;
        for (REMOTESETDATA& set : profile.Set) {
            for (int key = 0; key < RemoteKeyCount; ++key)
                set.Key[key].Actid = short(1000 + round);
        }
        page.SetCurrentApp(paint ? kPaintPath : kKritaPath, paint ? 2 : 3, true);
        page.RestoreAppDefault();
    }
    stop = true;
    reader.join();
    QVERIFY(reads > 0);
    QCOMPARE(mixed.load(), 0);
}

namespace {

// The enable flag and name of set of the remote's CurrentSet as config.xml has them.
QPair<int, QString> SavedSet(const UserFolder& folder, int set)
{
    const QDomElement k = DeviceElement(folder.ConfigDocument(), QString::fromLatin1(kPodKey))
                              .firstChildElement(QStringLiteral("Remote"))
                              .firstChildElement(QStringLiteral("CurrentSet"))
                              .firstChildElement(QStringLiteral("K"));
    for (QDomElement s = k.firstChildElement(QStringLiteral("Set")); !s.isNull(); s = s.nextSiblingElement(QStringLiteral("Set"))) {
        if (s.attribute(QStringLiteral("id")).toInt() == set)
            return { s.attribute(QStringLiteral("enable")).toInt(), s.attribute(QStringLiteral("name")) };
    }
    return { -1, QString() };
}

// Every modal dialog that comes up is counted, its success text kept, and accepted.
struct DialogWatch {
    QTimer timer;
    QPointer<QDialog> last;
    int seen = 0;
    QString text;

    DialogWatch()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last)
                return;
            last = dialog;
            ++seen;
            if (auto* box = qobject_cast<ExportSuccessMessageBox*>(dialog))
                text = box->GetForm().ExportSuccessTextEdit->toPlainText();
            dialog->accept();
        });
        timer.start();
    }
};

// Waits for the next pop-up menu, keeps its place and checked entries, and chooses id in it.
struct MenuChoice {
    QTimer timer;
    QRect place;
    QList<int> checked;
    bool chosen = false;

    explicit MenuChoice(int id)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, id] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer.stop();
            place = menu->geometry();
            checked = RemoteMenuTest::checkedIdsOf(menu);
            if (QAction* entry = RemoteMenuTest::actionOf(menu, id)) {
                chosen = true;
                entry->trigger();
            }
            menu->close();
        });
        timer.start();
    }
};

// Where a menu of size opened at wanted shows: moved left and up as far as the screen ends
// before it.
QPoint MenuPlace(QPoint wanted, QSize size)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return { std::min(wanted.x(), screen.right() + 1 - size.width()),
             std::min(wanted.y(), screen.bottom() + 1 - size.height()) };
}

} // namespace

// Disabling the set on view greys its tab with the disabled icon and saves the flag; the
// remote gets nothing. Re-enabling undoes it.
void RemoteWidgetTest::disableAndReEnableTheSetOnView()
{
    Own().Set[2].enable = 1;
    Own().curID = 2;
    RemoteWidget& page = NewPage();
    page.SetCurrentSet(2);
    page.OptionMenuSelectedAction(QString(), 3);
    FixLengTextButton* tab = page.GetForm().CustomTabButton[2];
    QCOMPARE(int(Own().Set[2].enable), 0);
    QVERIFY(!page.IsSetEnabled(2));
    QCOMPARE(tab->icon().pixmap(20).toImage(), QIcon(QStringLiteral(":/image/Res/icon.png")).pixmap(20).toImage());
    QVERIFY(tab->styleSheet().contains(QStringLiteral("rgba(160,160,160,160)")));
    // Still the set on view.
    QVERIFY(tab->styleSheet().contains(QStringLiteral("rgba(254,191,0,1)")));
    QCOMPARE(SavedSet(*m_Folder, 2).first, 0);
    page.OptionMenuSelectedAction(QString(), 4);
    QCOMPARE(int(Own().Set[2].enable), 1);
    QVERIFY(tab->icon().isNull());
    QCOMPARE(SavedSet(*m_Folder, 2).first, 1);
    QVERIFY(writtenHex(*m_Device).isEmpty());
    // Codes the menu does not have change nothing.
    const QByteArray before = m_Folder->ConfigBytes();
    for (int code : { 0, 8, 10, 80, 86, 101 })
        page.OptionMenuSelectedAction(QString(), code);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

void RemoteWidgetTest::resetOfASet_data()
{
    QTest::addColumn<int>("inForce");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("set C in force: the display is rewritten") << 2 << true;
    QTest::newRow("set A in force: nothing is sent") << 0 << false;
}

// Reset of set C without a profile: its keys 1-8 become the remote's built-in assignments, its
// name is cleared, its enable flag stays.
void RemoteWidgetTest::resetOfASet()
{
    QFETCH(int, inForce);
    QFETCH(bool, rewritten);
    for (int key = 0; key < RemoteKeyCount; ++key)
        Own().Set[2].Key[key].Actid = 515;
    SetRecordText(Own().Set[2].name, "Mine");
    Own().Set[2].enable = 0;
    Own().curID = short(inForce);
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = &Own();
    page.SetCurrentSet(2);
    page.OptionMenuSelectedAction(QString(), 5);
    for (int key = 0; key < RemoteKeyCount; ++key)
        QCOMPARE(Own().Set[2].Key[key].Actid, m_Remote->DefaultK[key].func.Actid);
    QCOMPARE(Own().Set[2].name[0], '\0');
    QCOMPARE(int(Own().Set[2].enable), 0);
    QCOMPARE(page.GetForm().CustomTabButton[2]->GetFullText(), QStringLiteral("Set C"));
    QCOMPARE(page.Chooser(3)->GetFunctionText(), RecordText(m_Remote->DefaultK[2].func.text));
    QCOMPARE(SavedKey(*m_Folder, 2, 2), qMakePair(int(m_Remote->DefaultK[2].func.Actid), RecordText(m_Remote->DefaultK[2].func.text)));
    QStringList expected;
    if (rewritten) {
        const REMOTERINGDATA& ring = Own().R[CurrentRingIndex(Own())];
        expected << RingColorReport(ring.color, ring.colorbright) << QStringLiteral("line 5 1: OTHER")
                 << QStringLiteral("line 6 1: -Set C");
        for (int key = 0; key < RemoteWidget::kKeyCount; ++key)
            expected << QStringLiteral("line 0 %1: %2").arg(key + 1).arg(kBuiltInKeyLabels[key]);
    }
    QCOMPARE(Decoded(*m_Device).join('\n'), expected.join('\n'));
}

void RemoteWidgetTest::replaceAllSets_data()
{
    QTest::addColumn<int>("inForce");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("set A in force: rewritten") << 0 << true;
    QTest::newRow("set B, the source, in force: nothing sent") << 1 << false;
}

// Replace ALL Sets with set B: keys 1-8 of every other set become B's; names and enable
// flags stay, whatever set is on view.
void RemoteWidgetTest::replaceAllSets()
{
    QFETCH(int, inForce);
    QFETCH(bool, rewritten);
    for (int set = 0; set < RemoteSetCount; ++set) {
        Own().Set[set].enable = set % 2;
        SetRecordText(Own().Set[set].name, QStringLiteral("Name %1").arg(set));
        for (int key = 0; key < RemoteKeyCount; ++key) {
            Own().Set[set].Key[key].id = 2;
            Own().Set[set].Key[key].Actid = 2;
            SetRecordText(Own().Set[set].Key[key].text, QStringLiteral("2|S%1K%2|K|75:37").arg(set).arg(key));
        }
    }
    Own().Set[1].Key[12].Actid = 515;
    Own().curID = short(inForce);
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = &Own();
    page.SetCurrentSet(3);
    page.OptionMenuSelectedAction(QString(), 82);
    for (int set = 0; set < RemoteSetCount; ++set) {
        QCOMPARE(int(Own().Set[set].enable), set % 2);
        QCOMPARE(RecordText(Own().Set[set].name), QStringLiteral("Name %1").arg(set));
        for (int key = 0; key < RemoteKeyCount; ++key)
            QCOMPARE(RecordText(Own().Set[set].Key[key].text), QStringLiteral("2|S1K%1|K|75:37").arg(key));
        QCOMPARE(SavedKey(*m_Folder, set, 3).second, QStringLiteral("2|S1K3|K|75:37"));
        // Keys beyond the remote's eight are not copied.
        if (set != 1)
            QVERIFY(Own().Set[set].Key[12].Actid != 515);
    }
    QCOMPARE(page.CurrentSet(), 3);
    QCOMPARE(page.Chooser(1)->GetForm().NCMBLabel1->GetFullText(), QStringLiteral("S1K0"));
    const QStringList sent = Decoded(*m_Device);
    if (rewritten) {
        QCOMPARE(sent.size(), 11);
        QCOMPARE(sent[2], QStringLiteral("line 6 1: -Name 0"));
        QCOMPARE(sent[10], QStringLiteral("line 0 8: S1K7"));
    } else {
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join('\n')));
    }
}

// Reset All Sets, answered yes, without a profile: keys 1-8 of every set are the built-in
// ones, set A alone enabled, in force and on view, names kept, the display rewritten. A "no"
// changes nothing.
void RemoteWidgetTest::resetAllSets()
{
    for (int set = 0; set < RemoteSetCount; ++set) {
        Own().Set[set].enable = 1;
        SetRecordText(Own().Set[set].name, QStringLiteral("N%1").arg(set));
        for (int key = 0; key < RemoteKeyCount; ++key)
            Own().Set[set].Key[key].Actid = 515;
    }
    Own().curID = 3;
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = &Own();
    page.SetCurrentSet(4);
    const QByteArray before = m_Folder->ConfigBytes();
    AnswerNextDialog(false);
    page.OptionMenuSelectedAction(QString(), 9);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QCOMPARE(int(Own().curID), 3);
    QVERIFY(writtenHex(*m_Device).isEmpty());

    QString question;
    AnswerNextDialog(true, [&](QDialog* dialog) {
        if (auto* box = qobject_cast<ApplyToAllAPP*>(dialog))
            question = box->GetForm().ApplyTextEdit->toPlainText();
    });
    page.OptionMenuSelectedAction(QString(), 9);
    QCOMPARE(question, QStringLiteral("Are you sure to reset all these Tabs's settings?"));
    QCOMPARE(int(Own().curID), 0);
    QCOMPARE(page.CurrentSet(), 0);
    for (int set = 0; set < RemoteSetCount; ++set) {
        QCOMPARE(int(Own().Set[set].enable), set == 0 ? 1 : 0);
        QCOMPARE(RecordText(Own().Set[set].name), QStringLiteral("N%1").arg(set));
        QCOMPARE(SavedSet(*m_Folder, set), qMakePair(set == 0 ? 1 : 0, QStringLiteral("N%1").arg(set)));
        for (int key = 0; key < RemoteKeyCount; ++key)
            QCOMPARE(Own().Set[set].Key[key].Actid, m_Remote->DefaultK[key].func.Actid);
    }
    QVERIFY(page.GetForm().CustomTabButton[0]->styleSheet().contains(QStringLiteral("rgba(254,191,0,1)")));
    const QStringList sent = Decoded(*m_Device);
    QCOMPARE(sent.size(), 11);
    QCOMPARE(sent[2], QStringLiteral("line 6 1: -N0"));

    // With a profile: every set's keys and enable flags are the profile's, names stay.
    g_mapAppProfiles.insert(QStringLiteral("paint"), APPPROFILE{ nullptr, nullptr, MarkedProfile(888, "P") });
    page.SetCurrentApp(kPaintPath, 2, false);
    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    const QString paintName = RecordText(paint->Set[1].name);
    AnswerNextDialog(true);
    page.OptionMenuSelectedAction(QString(), 9);
    QCOMPARE(int(paint->Set[4].Key[7].Actid), 888);
    QCOMPARE(int(paint->Set[2].enable), 0);
    QCOMPARE(int(paint->Set[1].enable), 1);
    QCOMPARE(RecordText(paint->Set[1].name), paintName);
}

// Renaming set B shows the name on its tab and stores it; the display is not rewritten.
void RemoteWidgetTest::renameASet()
{
    Own().curID = 1;
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = &Own();
    page.SetCurrentSet(1);
    QString prefilled;
    AnswerNextDialog(true, [&](QDialog* dialog) {
        auto* rename = qobject_cast<RenameControllerDialog*>(dialog);
        QVERIFY(rename);
        prefilled = rename->GetName();
        QCOMPARE(rename->NameLimit(), RenameControllerDialog::kShortNameLength);
        rename->SetName(QStringLiteral("Photo"));
    });
    page.OptionMenuSelectedAction(QString(), 7);
    QCOMPARE(prefilled, QStringLiteral("Set B"));
    QCOMPARE(page.GetForm().CustomTabButton[1]->GetFullText(), QStringLiteral("Photo"));
    QCOMPARE(RecordText(Own().Set[1].name), QStringLiteral("Photo"));
    QCOMPARE(SavedSet(*m_Folder, 1).second, QStringLiteral("Photo"));
    QVERIFY(writtenHex(*m_Device).isEmpty());
    // Cancelled: nothing changes.
    const QByteArray before = m_Folder->ConfigBytes();
    AnswerNextDialog(false, [](QDialog* dialog) { qobject_cast<RenameControllerDialog*>(dialog)->SetName(QStringLiteral("X")); });
    page.OptionMenuSelectedAction(QString(), 7);
    QCOMPARE(RecordText(Own().Set[1].name), QStringLiteral("Photo"));
    QCOMPARE(m_Folder->ConfigBytes(), before);
}

// View All Sets: the accepted copy replaces the configuration on view (its path and chain
// kept); a change of the set in force rewrites the display.
void RemoteWidgetTest::allSetsViewReplacesTheConfiguration()
{
    Own().curID = 0;
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = &Own();
    REMOTEAPPCONFIG* const next = Own().next;
    AnswerNextDialog(true, [](QDialog* dialog) {
        auto* view = qobject_cast<RemoteKeyAllSetsView*>(dialog);
        QVERIFY(view);
        // Without a profile the defaults are the built-in keys.
        view->OnANumberComboxChange(2, 2, 2, QStringLiteral("2|Pen|P|80:25"));
    });
    page.OptionMenuSelectedAction(QString(), 6);
    QCOMPARE(RecordText(Own().Set[0].Key[1].text), QStringLiteral("2|Pen|P|80:25"));
    QCOMPARE(Own().next, next);
    QCOMPARE(SavedKey(*m_Folder, 0, 1).second, QStringLiteral("2|Pen|P|80:25"));
    const QStringList sent = Decoded(*m_Device);
    QCOMPARE(sent.size(), 11);
    QCOMPARE(sent[4], QStringLiteral("line 0 2: Pen"));
    // Rejected: nothing changes.
    m_Device->clearWrittenReports();
    const QByteArray before = m_Folder->ConfigBytes();
    AnswerNextDialog(false, [](QDialog* dialog) {
        qobject_cast<RemoteKeyAllSetsView*>(dialog)->OnANumberComboxChange(2, 2, 2, QStringLiteral("2|X|X|88:45"));
    });
    page.OptionMenuSelectedAction(QString(), 6);
    QCOMPARE(RecordText(Own().Set[0].Key[1].text), QStringLiteral("2|Pen|P|80:25"));
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// The Options menu opens at the page's corner + (498, 345) (moved in when the screen ends
// before it), offers Re-enable for a disabled set and delivers the choice; the requests to
// the window.
void RemoteWidgetTest::optionsMenuOpensAtItsPlace()
{
    Own().Set[0].enable = 0;
    RemoteWidget& page = NewPage();
    m_Window->move(0, 0);
    MenuChoice choice(4);
    page.on_CustomTabButtonOption_clicked();
    QVERIFY(choice.chosen);
    QCOMPARE(choice.place.topLeft(), MenuPlace(page.mapToGlobal(QPoint(0, 0)) + QPoint(498, 345), choice.place.size()));
    QCOMPARE(int(Own().Set[0].enable), 1);
    QVERIFY(page.IsSetEnabled(0));
    // Copy and paste go to the window with the set on view; renaming the remote too.
    QSignalSpy copies(&page, &RemoteWidget::CopyAndPasteFun);
    QSignalSpy requests(&page, &RemoteWidget::QStringAndIntSignals);
    page.SetCurrentSet(3);
    page.OptionMenuSelectedAction(QString(), 1);
    page.OptionMenuSelectedAction(QString(), 2);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies[0], (QVariantList{ true, 3, QVariant::fromValue(m_Remote) }));
    QCOMPARE(copies[1], (QVariantList{ false, 3, QVariant::fromValue(m_Remote) }));
    page.RemoteCustomizeMenuSelectedAction(QString(), 2);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0], (QVariantList{ QStringLiteral("Pod"), 100, QVariant::fromValue(m_Remote) }));
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

void RemoteWidgetTest::customizeChoices_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("sent");          // first ten bytes; empty: nothing
    QTest::addColumn<int>("sleep");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<bool>("fileChanges");
    QTest::newRow("60 minutes") << 302 << true << "02b408013c0000000000" << 60 << 0 << 504 << false;
    QTest::newRow("never") << 305 << true << "02b40801000000000000" << 0 << 0 << 504 << false;
    QTest::newRow("120 minutes") << 304 << true << "02b40801780000000000" << 120 << 0 << 504 << false;
    QTest::newRow("rotation 2") << 103 << true << "02b10300000000000000" << 45 << 2 << 504 << true;
    QTest::newRow("dim") << 502 << true << "02b10a01010000000000" << 45 << 0 << 502 << false;
    QTest::newRow("off") << 501 << true << "02b10a01000000000000" << 45 << 0 << 501 << false;
    QTest::newRow("no device: sleep") << 302 << false << "" << 45 << 0 << 504 << false;
    QTest::newRow("no device: rotation") << 104 << false << "" << 45 << 3 << 504 << false;
    QTest::newRow("no device: brightness on the page") << 503 << false << "" << 45 << 0 << 503 << false;
    QTest::newRow("sleep code below the list") << 300 << true << "" << 45 << 0 << 504 << false;
    QTest::newRow("sleep code above the list") << 306 << true << "" << 45 << 0 << 504 << false;
    QTest::newRow("rotation code above the list") << 105 << true << "" << 45 << 0 << 504 << false;
    QTest::newRow("brightness code below the list") << 500 << true << "" << 45 << 0 << 504 << false;
    QTest::newRow("brightness code above the list") << 505 << true << "" << 45 << 0 << 504 << false;
}

// The Customize menu's device choices: what the remote gets, what the page and the record
// keep, what is saved; the records of keys and sets never change.
void RemoteWidgetTest::customizeChoices()
{
    QFETCH(int, code);
    QFETCH(bool, device);
    QFETCH(QString, sent);
    QFETCH(int, sleep);
    QFETCH(int, rotation);
    QFETCH(int, brightness);
    QFETCH(bool, fileChanges);
    m_Remote->rotation = 0;
    RemoteWidget& page = NewPage();
    page.SetSleepTime(45);
    // config.xml as the records are, so that it shows only what the choice saves.
    QVERIFY(SettingsStoreCalls::current().SaveRemoteAppConfig(m_Remote, &Own()));
    const QByteArray before = m_Folder->ConfigBytes();
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    *config = Own();
    if (!device)
        TabletSlots::store(0, nullptr);
    page.RemoteCustomizeMenuSelectedAction(QString(), code);
    QCOMPARE(Decoded(*m_Device), sent.isEmpty() ? QStringList() : QStringList{ sent });
    QCOMPARE(int(page.SleepTime()), sleep);
    QCOMPARE(int(m_Remote->rotation), rotation);
    QCOMPARE(page.GetOLEDBrightnessCode(), brightness);
    QVERIFY(page.GetForm().RemoteHorDeviceView[size_t(rotation)]->isVisibleTo(&page));
    QVERIFY(page.GetForm().RemoteHorDeviceView[size_t(rotation)]->styleSheet().contains(
        QStringLiteral("Remote_%1.png").arg(rotation)));
    QVERIFY(std::memcmp(config.get(), &Own(), sizeof(REMOTEAPPCONFIG)) == 0);
    // Only a rotation sent to the remote is saved; sleep and brightness are not in the file.
    QCOMPARE(m_Folder->ConfigBytes() != before, fileChanges);
}

void RemoteWidgetTest::customizeMenuChecksAndOpensAtItsPlace_data()
{
    QTest::addColumn<int>("sleep");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("45 minutes, dim") << 45 << 1 << QList<int>{ 301, 502 };
    QTest::newRow("never, bright") << 0 << 3 << QList<int>{ 305, 504 };
    QTest::newRow("120 minutes, a level outside 0-3 keeps bright") << 120 << 7 << QList<int>{ 304, 504 };
}

void RemoteWidgetTest::customizeMenuChecksAndOpensAtItsPlace()
{
    QFETCH(int, sleep);
    QFETCH(int, level);
    QFETCH(QList<int>, checked);
    RemoteWidget& page = NewPage();
    page.SetSleepTime(ushort(sleep));
    page.SetOLEDBrightness(short(level));
    MenuChoice choice(501);
    page.on_RemoteCustomsizeButton_clicked();
    QVERIFY(choice.chosen);
    QCOMPARE(choice.place.topLeft(), MenuPlace(page.mapToGlobal(QPoint(0, 0)) + QPoint(553, 51), choice.place.size()));
    std::sort(choice.checked.begin(), choice.checked.end());
    QCOMPARE(choice.checked, checked);
    QCOMPARE(page.GetOLEDBrightnessCode(), 501);
    QCOMPARE(writtenHex(*m_Device), QStringList{ report("02b10a0100", kPodAddress) });
}

// The order buttons: moving mode 4 up when no mode has order 3 changes nothing.
void RemoteWidgetTest::moveUpWithoutTheModeAboveChangesNothing()
{
    Own().R[2].orderid = 1;
    Own().R[0].orderid = 2;
    Own().R[1].orderid = 2;
    RemoteWidget& page = NewPage();
    const QByteArray before = m_Folder->ConfigBytes();
    page.on_SortPushUp4_clicked();
    QCOMPARE(int(Own().R[3].orderid), 4);
    QCOMPARE(int(Own().R[2].orderid), 1);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QVERIFY(writtenHex(*m_Device).isEmpty());
}

// An import that breaks off part-way leaves the configuration and config.xml byte for byte
// as they were and shows no box; a good file is reported, put in force and sent.
void RemoteWidgetTest::importOfARemoteFile()
{
    const QString good = m_Folder->apps + QStringLiteral("paint.rmcfg");
    const QString broken = m_Folder->apps + QStringLiteral("broken.rmcfg");
    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    QVERIFY(m_Store->ExportRemoteAppFile(*m_Remote, *paint, good));
    {
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 2));
    }
    Own().curID = 0;
    RemoteWidget& page = NewPage();
    m_Tablet->m_pCurRemoteAppConfig = paint;
    page.SetCurrentSet(1);
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    *config = Own();
    const QByteArray before = m_Folder->ConfigBytes();
    {
        DialogWatch watch;
        LogCapture log;
        QVERIFY(!page.ImportRemoteAppConfig(broken));
        QCoreApplication::processEvents();
        QCOMPARE(watch.seen, 0);
        QVERIFY(log.warnings().join('\n').contains(QStringLiteral("not imported")));
    }
    QVERIFY(std::memcmp(config.get(), &Own(), sizeof(REMOTEAPPCONFIG)) == 0);
    QCOMPARE(m_Folder->ConfigBytes(), before);
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), paint);
    QVERIFY(writtenHex(*m_Device).isEmpty());

    DialogWatch watch;
    QVERIFY(page.ImportRemoteAppConfig(good));
    QCOMPARE(watch.seen, 1);
    QCOMPARE(watch.text, QStringLiteral("Import successful."));
    QCOMPARE(m_Tablet->m_pCurRemoteAppConfig.load(), &Own());
    QCOMPARE(RecordText(Own().Set[0].name), QStringLiteral("Paint"));
    QCOMPARE(RecordText(Own().Set[0].Key[0].text), QStringLiteral("2|P|80:25"));
    QCOMPARE(page.GetForm().CustomTabButton[0]->GetFullText(), QStringLiteral("Paint"));
    // The set on view stays.
    QCOMPARE(page.CurrentSet(), 1);
    const REMOTERINGDATA& ring = Own().R[CurrentRingIndex(Own())];
    QStringList expected{ RingColorReport(ring.color, ring.colorbright) };
    // The device's labels of the set shown (key 2's function, which the language file does not
    // name, by the key table's English).
    for (int key = 0; key < RemoteWidget::kKeyCount; ++key) {
        QString label;
        m_Tablet->GetFunctionLabel(&label, &Own().Set[0].Key[key]);
        expected << QStringLiteral("line 0 %1: %2").arg(key + 1).arg(label);
    }
    QCOMPARE(Decoded(*m_Device).join('\n'), expected.join('\n'));
    QCOMPARE(expected.at(2), QStringLiteral("line 0 2: Redo"));
    QCOMPARE(SavedKey(*m_Folder, 0, 0).second, QStringLiteral("2|P|80:25"));
}

// The application name dialog gets the shown name, or the entry's; each edit is kept in the
// notes (flag 0 for a new entry, 1 for an edited one), saved and announced with 999.
void RemoteWidgetTest::applicationNameDialogAndNotes()
{
    RemoteWidget& page = NewPage();
    QSignalSpy notices(&page, &RemoteWidget::QStringAndIntSignals);
    // The remote's own configuration has no name to edit.
    page.onEditApplicationButtonClicked();
    QVERIFY(!QApplication::activeModalWidget());
    page.SetCurrentApp(kPaintPath, 2, false);
    QStringList shown;
    const auto edit = [&](const QString& name) {
        AnswerNextDialog(true, [&shown, name](QDialog* dialog) {
            const EditNameNotesForm& form = qobject_cast<EditAppDialog*>(dialog)->GetForm();
            shown = QStringList{ form.edit_app_label_name_text->text(), form.edit_app_lineEdit_display->text(),
                                 form.edit_app_textEdit_notes->toPlainText() };
            form.edit_app_lineEdit_display->setText(name);
            form.edit_app_pushButton_ok->click();
        });
        page.onEditApplicationButtonClicked();
    };
    edit(QStringLiteral("Painting"));
    QCOMPARE(shown, (QStringList{ QStringLiteral("PAINT"), QStringLiteral("PAINT"), QString() }));
    QCOMPARE(page.GetForm().RemoteAPPNameLabel->text(), QStringLiteral("Painting"));
    QCOMPARE(g_mapAppListNotes.value(kPaintPath).flag, 0u);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0], (QVariantList{ QStringLiteral("Painting"), 999, QVariant::fromValue(m_Remote) }));
    edit(QStringLiteral("Paint 2"));
    QCOMPARE(shown, (QStringList{ QStringLiteral("PAINT"), QStringLiteral("Painting"), QString() }));
    QCOMPARE(g_mapAppListNotes.value(kPaintPath).flag, 1u);
    QCOMPARE(g_mapAppListNotes.value(kPaintPath).name, QStringLiteral("Paint 2"));
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[1][1].toInt(), 999);
    // Saved with the notes.
    QVERIFY(m_Folder->ConfigBytes().contains("Paint 2"));
}

void RemoteWidgetTest::wholeSetChangesClearTheEngineCaches_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : { "reset", "replace all", "reset all", "view all sets", "dial dialog", "import" })
        QTest::newRow(change) << QString::fromLatin1(change);
}

// A change of whole sets or of the whole configuration makes every CAction drop the
// configurations it keeps, so that none reads keys from before the change.
void RemoteWidgetTest::wholeSetChangesClearTheEngineCaches()
{
    QFETCH(QString, change);
    const QString file = m_Folder->apps + QStringLiteral("own.rmcfg");
    QVERIFY(m_Store->ExportRemoteAppFile(*m_Remote, Own(), file));
    RemoteWidget& page = NewPage();
    CAction action;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        action.m_pCurRemoteAppConfig = &Own();
        action.m_pKeyRemoteAppConfig = &Own();
        action.m_RemoteConfigs.insert(QString::fromLatin1(kPodKey), &Own());
    }
    if (change == QLatin1String("reset")) {
        page.OptionMenuSelectedAction(QString(), 5);
    } else if (change == QLatin1String("replace all")) {
        page.OptionMenuSelectedAction(QString(), 83);
    } else if (change == QLatin1String("reset all")) {
        AnswerNextDialog(true);
        page.OptionMenuSelectedAction(QString(), 9);
    } else if (change == QLatin1String("view all sets")) {
        AnswerNextDialog(true);
        page.OptionMenuSelectedAction(QString(), 6);
    } else if (change == QLatin1String("dial dialog")) {
        AnswerNextDialog(true);
        page.onDialSeqWidgetMousePress(2);
    } else {
        DialogWatch watch;
        QVERIFY(page.ImportRemoteAppConfig(file));
    }
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    QVERIFY(!action.m_pCurRemoteAppConfig);
    QVERIFY(!action.m_pKeyRemoteAppConfig);
    QVERIFY(action.m_RemoteConfigs.isEmpty());
}

void RemoteWidgetTest::keyLabelsAgreeOnEveryPath_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("built-in function: its short label") << 5 << 515 << "" << "Undo";
    QTest::newRow("keystroke: its name, \"$\" kept") << 2 << 2 << "2|Brush$Size|B|66:48" << "Brush$Size";
    QTest::newRow("keystroke without a name: its keys")
        << 2 << 2 << "2||Ctrl+Shift+Alt+F12|162:29+160:42+164:56+123:88" << "Ctrl+Shift+Alt+F12";
    QTest::newRow("modifiers: their names") << 3 << 3 << "3|x|1+3" << "Ctrl+Alt";
    QTest::newRow("program: its stored name") << 6 << 601 << "6|1|Krita|C:/Apps/krita.exe" << "Krita";
    QTest::newRow("program without a name: its file name") << 6 << 601 << "6|1||C:/Apps/krita.exe" << "krita";
}

// Key 5 of set A, the set in force, reads the same on the remote's display whichever path wrote
// it: its change on the page, the page's rewrite of the display, the configuration put in force.
void RemoteWidgetTest::keyLabelsAgreeOnEveryPath()
{
    QFETCH(int, group);
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(QString, label);
    Own().curID = 0;
    RemoteWidget& page = NewPage();
    const QString line = QStringLiteral("line 0 5: ") + label;
    page.OnNumberComboxChange(5, short(group), short(action), text);
    QCOMPARE(Decoded(*m_Device), QStringList{ line });
    m_Device->clearWrittenReports();
    page.RefreshRemoteDisplay();
    QVERIFY2(Decoded(*m_Device).contains(line), qPrintable(Decoded(*m_Device).join('\n')));
    m_Device->clearWrittenReports();
    page.ApplyAppConfigToRemote();
    QVERIFY2(Decoded(*m_Device).contains(line), qPrintable(Decoded(*m_Device).join('\n')));
}

void RemoteWidgetTest::dialogResultGoesWhereItWasAsked_data()
{
    QTest::addColumn<QString>("request");
    for (const char* request : { "key function", "rename", "reset all sets", "reset remote" })
        QTest::newRow(request) << QString::fromLatin1(request);
}

// Set C of a configuration is on view and a request's dialog open when the view moves to
// another application (as when a Key Pod connects: the window puts every page's application
// on view again), then, asked again there, when that configuration is removed. The result
// goes to set C of the configuration it was asked for, or is dropped with a log line; what is
// on view after the dialog is not touched.
void RemoteWidgetTest::dialogResultGoesWhereItWasAsked()
{
    QFETCH(QString, request);
    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    for (REMOTEAPPCONFIG* config : { &Own(), paint }) {
        for (REMOTESETDATA& set : config->Set) {
            for (int key = 0; key < RemoteKeyCount; ++key)
                set.Key[key].Actid = 515;
        }
    }
    RemoteWidget& page = NewPage();
    auto untouched = std::make_unique<REMOTEAPPCONFIG>();
    // Asked with set C of the configuration on view; during the dialog change() happens.
    const auto ask = [&](const std::function<void()>& change) {
        page.SetCurrentSet(2);
        if (request == QLatin1String("key function")) {
            FunctionsTest::Answerer answerer;
            answerer.onMenu = [](QMenu* menu) { FunctionsTest::ChooseEntry(menu, 2); };
            answerer.onDialog = [&](QDialog* dialog) {
                change();
                auto* keystroke = qobject_cast<KeyStrokeDialog*>(dialog);
                QVERIFY(keystroke);
                keystroke->SetCustomString(QStringLiteral("2|Probe|P|80:25"));
                keystroke->GetForm().KeyStrokeDialogOKBtn->click();
            };
            ChooserClicks::click(*page.Chooser(3));
            QTRY_COMPARE(answerer.dialogsSeen, 1);
            QTRY_VERIFY(!QApplication::activeModalWidget());
        } else if (request == QLatin1String("rename")) {
            AnswerNextDialog(true, [&](QDialog* dialog) {
                change();
                qobject_cast<RenameControllerDialog*>(dialog)->SetName(QStringLiteral("Asked"));
            });
            page.OptionMenuSelectedAction(QString(), 7);
        } else {
            AnswerNextDialog(true, [&](QDialog*) { change(); });
            if (request == QLatin1String("reset all sets"))
                page.OptionMenuSelectedAction(QString(), 9);
            else
                page.GetForm().RemoteRestoreBtn->click();
        }
    };

    // Asked for the remote's own configuration; paint's on view when the dialog closes.
    *untouched = *paint;
    ask([&] { page.SetCurrentApp(kPaintPath, 2, false); });
    QVERIFY(std::memcmp(untouched.get(), paint, sizeof(REMOTEAPPCONFIG)) == 0);
    const REMOTESETDATA& asked = Own().Set[2];
    if (request == QLatin1String("key function")) {
        QVERIFY2(RecordText(asked.Key[2].text).startsWith(QStringLiteral("2|Probe|")), asked.Key[2].text);
        QVERIFY(SavedKey(*m_Folder, 2, 2).second.startsWith(QStringLiteral("2|Probe|")));
    } else if (request == QLatin1String("rename")) {
        QCOMPARE(RecordText(asked.name), QStringLiteral("Asked"));
        QCOMPARE(SavedSet(*m_Folder, 2).second, QStringLiteral("Asked"));
    } else {
        QCOMPARE(asked.Key[0].Actid, m_Remote->DefaultK[0].func.Actid);
        QCOMPARE(SavedKey(*m_Folder, 2, 0).first, int(m_Remote->DefaultK[0].func.Actid));
    }

    // Asked for paint's, which goes; the remote's own on view when the dialog closes.
    QCOMPARE(page.CurrentAppConfig(), paint);
    *untouched = Own();
    LogCapture log;
    ask([&] { page.DeleteRemoteApp(kPaintPath.toUtf8().constData()); });
    QVERIFY(std::memcmp(untouched.get(), &Own(), sizeof(REMOTEAPPCONFIG)) == 0);
    QVERIFY2(log.warnings().join('\n').contains(QStringLiteral("went")), qPrintable(log.all().join('\n')));
}

// A receiver pairs two Key Pods, which share its device's in-force pointer. The second one's
// configuration put in force, the first one's page still writes its key labels and its
// display, to the first one.
void RemoteWidgetTest::twoKeyPodsBehindOneReceiverKeepTheirLabels()
{
    auto record = std::make_unique<REMOTEXMLDATA>();
    SetRecordText(record->key, "M333333333333");
    const QByteArray otherAddress = QByteArray::fromHex("202122232425");
    std::memcpy(record->address, otherAddress.constData(), sizeof record->address);
    record->type = 32;
    record->CurrentConfig = Own();
    record->CurrentConfig.next = nullptr;
    REMOTEXMLDATA* secondRecord = record.get();
    AddRemote(*m_Tablet->m_pXmlData, std::move(record));
    Own().curID = 0;
    RemoteWidget& first = NewPage();
    first.ApplyAppConfigToRemote();
    RemoteWidget second(secondRecord, m_Window.get());
    second.SetTabletIndex(0);
    second.ApplyAppConfigToRemote();
    m_Device->clearWrittenReports();
    first.OnNumberComboxChange(2, 2, 2, QStringLiteral("2|Pen|P|80:25"));
    QCOMPARE(Decoded(*m_Device), QStringList{ QStringLiteral("line 0 2: Pen") });
    m_Device->clearWrittenReports();
    first.RefreshRemoteDisplay();
    const QStringList display = Decoded(*m_Device);
    QCOMPARE(display.size(), 11);
    QCOMPARE(display[4], QStringLiteral("line 0 2: Pen"));
    // The second one's page writes to the second one.
    m_Device->clearWrittenReports();
    second.OnNumberComboxChange(2, 2, 2, QStringLiteral("2|Ink|I|73:23"));
    const QStringList written = writtenHex(*m_Device);
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0].mid(20, 12), QString::fromLatin1(otherAddress.toHex()));
}

void RemoteWidgetTest::dialSensitivityIsSentInItsRange_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("sent");
    QTest::newRow("3: as it is") << 3 << 3;
    QTest::newRow("-1, low byte 255: the fast end") << -1 << 1;
    QTest::newRow("300, low byte 44: the slow end") << 300 << 5;
}

// A dial mode's speed read from a file goes to the remote within the sensitivity's 1-5.
void RemoteWidgetTest::dialSensitivityIsSentInItsRange()
{
    QFETCH(int, speed);
    QFETCH(int, sent);
    Own().R[CurrentRingIndex(Own())].speed = qint16(speed);
    RemoteWidget& page = NewPage();
    page.ApplyAppConfigToRemote();
    const QStringList sensitivity = Decoded(*m_Device).filter(QRegularExpression(QStringLiteral("^02b4040101")));
    QCOMPARE(sensitivity, QStringList{ QStringLiteral("02b4040101%1000000000").arg(sent, 2, 16, QLatin1Char('0')) });
}

#include "RemoteWidgetTest.moc"
