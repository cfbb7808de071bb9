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

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/HidApi.h"
#include "platform/Clock.h"
#include "records/RecordText.h"
#include "records/RingColors.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QDomDocument>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <atomic>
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
    void readerNeverSeesAMixedConfiguration();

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
    for (int key = 0; key < RemoteWidget::kKeyCount; ++key) {
        const RemoteWidget::KeyDisplayTexts texts = page.GetKeyDisplayTexts(0, key);
        expected << QStringLiteral("line 0 %1: %2").arg(key + 1).arg(texts.name);
    }
    QCOMPARE(Decoded(*m_Device).join('\n'), expected.join('\n'));
    QCOMPARE(expected[8], QStringLiteral("line 0 3: B"));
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
    const RemoteWidget::NewAppSource fromProfile{ g_mapAppProfiles.value(QStringLiteral("krita")).remote.get() };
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
        dial->GetRemoteAppConfig()->R[0].speed = 9;
    });
    page.onDialSeqWidgetMousePress(1);
    QCOMPARE(int(Own().R[0].speed), 9);
    QCOMPARE(Own().next, nullptr);
    QCOMPARE(Decoded(*m_Device), (QStringList{ RingColorReport(0, 2), QStringLiteral("02b40401010900000000") }));

    REMOTEAPPCONFIG* paint = FindAppConfig(*m_Remote, kPaintPath);
    const short paintSpeed = paint->R[0].speed;
    LogCapture log;
    AnswerNextDialog(true, [&](QDialog* dialog) {
        qobject_cast<DiaClickSequenceSettings*>(dialog)->GetRemoteAppConfig()->R[0].speed = 1;
        page.SetCurrentApp(kPaintPath, 2, false);
    });
    page.onDialSeqWidgetMousePress(1);
    QCOMPARE(int(Own().R[0].speed), 9);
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
    page.SetBatteryValue(15, 0);
    page.SetBatteryValue(10, 0);
    page.SetBatteryValue(12, 1);
    page.SetBatteryValue(9, 0);
    page.SetBatteryValue(40, 0);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[0], (QVariantList{ QStringLiteral("Pod"), 1015, QVariant::fromValue(m_Remote) }));
    QCOMPARE(notices[1][1].toInt(), 1009);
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
    const RemoteWidget::NewAppSource fromProfile{ g_mapAppProfiles.value(QStringLiteral("krita")).remote.get() };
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

#include "RemoteWidgetTest.moc"
