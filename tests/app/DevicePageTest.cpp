// The device page of a pen tablet or pen display (PentabletWidget) and its widgets: the
// corner-light reports the page sends (recorded by simulated devices that the window opens
// from the simulated HID bus), records holding values outside the light table, the device
// buttons' restore-default entry and long function texts, the restore button, the current
// application, the saved config.xml, the preference page's device list, the tablet picture's
// marks, offscreen grabs, page writes while the action thread reads the same records, and a
// page whose device went. The Key Pod page of a remote the window opens: its picture in the
// four orientations and the ring glow, in grabs.
//
// HOME and STYLORA_REGISTRY_DIR point into a temporary folder. Most cases run on a settings
// store that records its calls (WindowDevices::NamingStore); the config.xml case on the real
// one. With STYLORA_GRAB_DIR set, the grabs are saved there as PNG files.

#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "engine/hid/EventRing.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventData.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "simulation/SimulatedReceiver.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/KeyCombox.h"
#include "ui/pen/PenDisplayWidget.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/pen/TabletCornerWidget.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/QTextIconButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringDecoder>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace WindowDevices;
using platform::SimulatedHidDevice;

namespace {

const QByteArray kTabletAddress = QByteArray::fromHex("0000000000e1");
const QByteArray kLinkedAddress = QByteArray::fromHex("0102030405e2");
const QString kKrita = QStringLiteral("C:\\Apps\\Krita.exe");

// The page's set, read under the lock.
template <typename F>
auto WithConfig(PentabletWidget* page, F f)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    return f(*page->CurrentAppConfig());
}

// The corner-light reports a device got (other commands and queries left out).
QStringList LightReports(const SimulatedHidDevice& device)
{
    return SimulatedTablets::writtenHex(device).filter(QRegularExpression(QStringLiteral("^02b40101")));
}

// Gives the device a set of its own for the application; returns it.
TABLETAPPCONFIG* AddAppSet(CTablet* tablet, const QString& path, short firstKeyAction = 0)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    auto set = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*set);
    SetRecordText(set->path, path);
    set->K[0].func.Actid = firstKeyAction;
    TABLETAPPCONFIG* added = set.get();
    AddAppConfig(*tablet->GetTabletXmlData(), std::move(set));
    return added;
}

int Saves(const NamingStore& store)
{
    return int(store.calls.filter(QStringLiteral("tabletkey")).size());
}

void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class DevicePageTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit DevicePageTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lightReports_data();
    void lightReports();
    void recordOutsideTheLightTable();
    void restoreDefaultEntryOfADeviceButton_data();
    void restoreDefaultEntryOfADeviceButton();
    void longFunctionTextIsCutOnACharacter();
    void restoreButton_data();
    void restoreButton();
    void restoreQuestionOutlivesThePage();
    void currentApplication();
    void colourChoiceIsSavedInConfigXml();
    void deviceListEntries();
    void deviceListSelectionAfterRemoval_data();
    void deviceListSelectionAfterRemoval();
    void tabletPictureMarks();
    void grabsOfTheDevicePages_data();
    void grabsOfTheDevicePages();
    void pageWritesWhileTheActionThreadReads();
    void pageOfARemovedDeviceSendsNothing();
    void remotePageInItsOrientations_data();
    void remotePageInItsOrientations();

private:
    // A device on the simulated bus, which the window opens when it is made. A receiver
    // (type 128) has a pen tablet linked in its first slot.
    std::shared_ptr<SimulatedHidDevice> Plug(int type, const QByteArray& address = kTabletAddress);
    PentabletWidget* OnlyPage(MainWindow& window);

    std::unique_ptr<SimulatedReceiver> m_Receiver;
};

void DevicePageTest::initTestCase()
{
    QVERIFY(SetUpWindowTests(HostHidDevices::Enumerated));
}

void DevicePageTest::init()
{
    UseNewStore();
    g_mapAppProfiles.clear();
}

void DevicePageTest::cleanup()
{
    DropDevices();
    g_mapAppProfiles.clear();
}

std::shared_ptr<SimulatedHidDevice> DevicePageTest::Plug(int type, const QByteArray& address)
{
    auto device = PlugPen(type, address, 0x40);
    if (type == DeviceType::Receiver) {
        m_Receiver = std::make_unique<SimulatedReceiver>();
        m_Receiver->setSlot(1, 16, kLinkedAddress);
        m_Receiver->attach(*device);
    }
    return device;
}

PentabletWidget* DevicePageTest::OnlyPage(MainWindow& window)
{
    if (!QTest::qWaitFor([&] { return window.pentabletWidgets().size() == 1; }, 10000))
        return nullptr;
    return window.pentabletWidgets().first();
}

// The reports of colour and level changes, as a table: each row a device, the record's
// colour and level, the changes made on the page and the reports the device got.
void DevicePageTest::lightReports_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("turnedKeysOff");
    QTest::addColumn<QStringList>("changes");   // "colour N" clicks button N, "level N" the slider
    QTest::addColumn<QStringList>("reports");

    using SimulatedTablets::report;
    const QStringList none;
    QTest::newRow("pen tablet: colour 4 at level 2")
        << 16 << false << QStringList{"colour 4"} << QStringList{report("02b401010000145603")};
    QTest::newRow("pen tablet: level 0 is off")
        << 16 << false << QStringList{"level 0"} << QStringList{report("02b401010000000000")};
    QTest::newRow("pen tablet: colour, then brighter")
        << 16 << false << QStringList{"colour 7", "level 3"}
        << QStringList{report("02b401010000500000"), report("02b401010000f70000")};
    QTest::newRow("tablet through the receiver: its address at byte 10")
        << int(DeviceType::Receiver) << false << QStringList{"colour 4", "level 1"}
        << QStringList{report("02b401010000145603", kLinkedAddress.toHex()),
                       report("02b401010000040e01", kLinkedAddress.toHex())};
    QTest::newRow("pen display upright: colour 4 at level 2")
        << 48 << false << QStringList{"colour 4"} << QStringList{report("02b401010000145603")};
    QTest::newRow("pen display turned with keys off: always off")
        << 48 << true << QStringList{"colour 4", "level 3", "colour 1"}
        << QStringList{report("02b401010000000000"), report("02b401010000000000"), report("02b401010000000000")};
    QTest::newRow("16-inch pen display: nothing sent") << 50 << false << QStringList{"colour 4", "level 3"} << none;
    QTest::newRow("the colour already chosen: nothing sent") << 16 << false << QStringList{"same"} << none;
}

void DevicePageTest::lightReports()
{
    QFETCH(int, type);
    QFETCH(bool, turnedKeysOff);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, reports);

    m_Store.orientation = turnedKeysOff ? 1 : 0;
    auto device = Plug(type);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    QVERIFY(page->CurrentAppConfig());
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = page->GetTablet()->GetTabletXmlData();
        data->RotateDisableKey = turnedKeysOff ? 1 : 0;
        page->CurrentAppConfig()->color = 0;
        page->CurrentAppConfig()->colorbright = 2;
    }
    page->SetCurrentApp(QString(), 1, false);
    QCOMPARE(page->LightColor(), 0);
    device->clearWrittenReports();
    m_Store.calls.clear();

    const PentabletWidgetForm& form = page->form();
    int lastColour = 0;
    for (const QString& change : changes) {
        const QStringList words = change.split(u' ');
        if (words[0] == QLatin1String("colour")) {
            lastColour = words[1].toInt();
            form.PenDisplayCLRB[lastColour]->click();
        } else if (words[0] == QLatin1String("level")) {
            form.PenDisplayHorizontalSlider->setValue(words[1].toInt());
        } else {
            page->on_PenTableColorRadioBtnToggled(0, true);
        }
    }
    QTest::qWait(20);
    QCOMPARE(LightReports(*device), reports);
    QCOMPARE(page->LightColor(), lastColour);
    QCOMPARE(WithConfig(page, [](const TABLETAPPCONFIG& c) { return int(c.color); }), lastColour);
    // Every change is saved; choosing the colour the lights have changes nothing to save.
    QCOMPARE(Saves(m_Store), changes == QStringList{"same"} ? 0 : int(changes.size()));
}

// Profiles, imports and restores fill records without the loader's clamp: a colour or level
// outside the table shows and sends the first colour at the medium level.
void DevicePageTest::recordOutsideTheLightTable()
{
    auto device = Plug(16);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    page->form().PenDisplayCLRB[5]->click();
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        page->CurrentAppConfig()->color = 9;
        page->CurrentAppConfig()->colorbright = 7;
    }
    device->clearWrittenReports();
    m_Store.calls.clear();

    page->SetCurrentApp(QString(), 1, true);
    QVERIFY(page->form().PenDisplayCLRB[0]->isChecked());
    QCOMPARE(page->form().PenDisplayHorizontalSlider->value(), 2);
    QCOMPARE(page->LightColor(), 0);
    QCOMPARE(LightReports(*device), QStringList{SimulatedTablets::report("02b401010000964d2f")});
    // Showing saves nothing and keeps the record as it was.
    QCOMPARE(Saves(m_Store), 0);
    QCOMPARE(WithConfig(page, [](const TABLETAPPCONFIG& c) { return int(c.color); }), 9);

    // A level change looks the stored colour up as the first one.
    device->clearWrittenReports();
    page->form().PenDisplayHorizontalSlider->setValue(1);
    QCOMPARE(LightReports(*device), QStringList{SimulatedTablets::report("02b401010000120b09")});
}

void DevicePageTest::restoreDefaultEntryOfADeviceButton_data()
{
    QTest::addColumn<bool>("profile");
    QTest::newRow("the application's ready-made profile") << true;
    QTest::newRow("no profile: the device's default set") << false;
}

// Code 10 on the middle button copies K[1] of the default into the record and the combo, and
// saves once.
void DevicePageTest::restoreDefaultEntryOfADeviceButton()
{
    QFETCH(bool, profile);
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa1);
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    g_mapAppProfiles.clear();   // the shipped profiles the window read
    AddAppSet(tablet, kKrita);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        KEYFUNDATA& def = tablet->GetTabletXmlData()->DefaultConfig.K[1].func;
        def.id = 2;
        def.Actid = 31;
        SetRecordText(def.text, "default");
    }
    if (profile) {
        auto part = std::make_shared<TABLETAPPCONFIG>();
        InitTabletAppConfig(*part);
        part->K[1].func.id = 5;
        part->K[1].func.Actid = 77;
        SetRecordText(part->K[1].func.text, "ctrl+z");
        g_mapAppProfiles.insert(QStringLiteral("krita"), APPPROFILE{part, nullptr, nullptr});
    }
    page->SetCurrentApp(kKrita, 3, false);
    QVERIFY(page->form().pushButton_editApp_Display->isVisibleTo(page));
    m_Store.calls.clear();

    emit page->form().PenDisplayMidCMB->KeyComBoxChange(1, PentabletWidget::kRestoreDefaultAction, QString());
    const auto key = WithConfig(page, [](const TABLETAPPCONFIG& c) {
        return QStringList{QString::number(c.K[1].func.id), QString::number(c.K[1].func.Actid), RecordText(c.K[1].func.text)};
    });
    QCOMPARE(key, profile ? QStringList({"5", "77", "ctrl+z"}) : QStringList({"2", "31", "default"}));
    QCOMPARE(page->form().PenDisplayMidCMB->GetAction(), short(profile ? 77 : 31));
    QCOMPARE(page->form().PenDisplayMidCMB->GetActionText(), key[2]);
    QCOMPARE(Saves(m_Store), 1);
    // The other keys are untouched, and the device's own set too.
    QCOMPARE(WithConfig(page, [](const TABLETAPPCONFIG& c) { return int(c.K[0].func.Actid); }), 0);
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    QCOMPARE(int(tablet->GetTabletXmlData()->CurrentConfig.K[1].func.Actid), 0);
}

// A function text longer than the record's field is cut on a character boundary, terminated,
// and the cut is logged.
void DevicePageTest::longFunctionTextIsCutOnACharacter()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa2);
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    m_Store.calls.clear();

    const QString text = QString(1500, QChar(0x00E9));   // 3000 bytes of two-byte characters
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Device button 3: .*3000 bytes was cut to 2558 bytes"));
    emit page->form().PenDisplayRightCMB->KeyComBoxChange(7, 40, text);
    const QByteArray stored = WithConfig(page, [](const TABLETAPPCONFIG& c) {
        return QByteArray(c.K[2].func.text, FunctionTextSize);
    });
    const qsizetype length = stored.indexOf('\0');
    QVERIFY(length > 0 && length <= FunctionTextSize - 1);
    QCOMPARE(length, 2558);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString back = decoder(stored.left(length));
    QVERIFY(!decoder.hasError());
    QVERIFY(text.startsWith(back));
    QCOMPARE(page->form().PenDisplayRightCMB->GetActionText(), back);
    QCOMPARE(WithConfig(page, [](const TABLETAPPCONFIG& c) { return int(c.K[2].func.Actid); }), 40);
    QCOMPARE(Saves(m_Store), 1);
}

void DevicePageTest::restoreButton_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

// The restore button asks first; confirmed, the three keys, the light and Disable Ink take the
// default set's values with one save and nothing sent.
void DevicePageTest::restoreButton()
{
    QFETCH(bool, confirmed);
    auto device = Plug(16);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = page->GetTablet()->GetTabletXmlData();
        TABLETAPPCONFIG& current = data->CurrentConfig;
        TABLETAPPCONFIG& def = data->DefaultConfig;
        for (int k = 0; k < 3; ++k) {
            current.K[k].func.Actid = short(50 + k);
            SetRecordText(current.K[k].func.text, "mine");
            def.K[k].func.id = 1;
            def.K[k].func.Actid = short(20 + k);
            SetRecordText(def.K[k].func.text, "default");
        }
        current.color = 5;
        current.colorbright = 1;
        current.TablePC = 1;
        def.color = 3;
        def.colorbright = 3;
        def.TablePC = 0;
    }
    page->SetCurrentApp(QString(), 1, false);
    device->clearWrittenReports();
    m_Store.calls.clear();

    WhenUp<ApplyToAllAPP> question([&](ApplyToAllAPP* box) {
        (confirmed ? box->GetForm().ApplyAPP_ok : box->GetForm().ApplyAPP_cancel)->click();
    });
    page->form().PenDisplayRestoreBtn->click();
    QCOMPARE(question.seen, 1);

    const auto state = WithConfig(page, [](const TABLETAPPCONFIG& c) {
        return QList<int>{c.K[0].func.Actid, c.K[1].func.Actid, c.K[2].func.Actid, c.color, c.colorbright, c.TablePC};
    });
    QCOMPARE(state, confirmed ? QList<int>({20, 21, 22, 3, 3, 0}) : QList<int>({50, 51, 52, 5, 1, 1}));
    QCOMPARE(Saves(m_Store), confirmed ? 1 : 0);
    QVERIFY(LightReports(*device).isEmpty());
    const PentabletWidgetForm& form = page->form();
    QCOMPARE(form.PenDisplayCLRB[confirmed ? 3 : 5]->isChecked(), true);
    QCOMPARE(form.PenDisplayHorizontalSlider->value(), confirmed ? 3 : 1);
    QCOMPARE(form.DisableInkCheckBox->isChecked(), !confirmed);
    QCOMPARE(form.PenDisplayLeftCMB->GetAction(), short(confirmed ? 20 : 50));
    // The lights keep the colour they have until the user chooses one.
    QCOMPARE(page->LightColor(), 5);
    QCOMPARE(page->GetTablet()->m_bSaveLock, quint8(0));
}

// The page goes while its restore question is up (its device removed): the question closes,
// and nothing of the page is touched after.
void DevicePageTest::restoreQuestionOutlivesThePage()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa3);
    QWidget holder;
    QPointer<PentabletWidget> page = new PentabletWidget(tablet, 16, &holder);
    page->SetTabletIndex(0);
    page->SetCurrentApp(QString(), 1, false);
    m_Store.calls.clear();

    WhenUp<ApplyToAllAPP> question([&](ApplyToAllAPP*) { delete page.data(); });
    page->form().PenDisplayRestoreBtn->click();
    QCOMPARE(question.seen, 1);
    QVERIFY(!page);
    QCOMPARE(Saves(m_Store), 0);
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
}

// Index 1 is the device's own current set; another application shows its own set and name.
void DevicePageTest::currentApplication()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa4);
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    TABLETAPPCONFIG* own = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        own = &tablet->GetTabletXmlData()->CurrentConfig;
        own->K[0].func.Actid = 11;
        own->TablePC = 1;
    }
    TABLETAPPCONFIG* krita = AddAppSet(tablet, kKrita, 12);
    const PentabletWidgetForm& form = page->form();

    page->SetCurrentApp(kKrita, 4, false);
    QCOMPARE(page->CurrentAppConfig(), krita);
    QVERIFY(form.pushButton_editApp_Display->isVisibleTo(page));
    QCOMPARE(form.DisplayAPPNameLabel->text(), QStringLiteral("KRITA"));
    QCOMPARE(form.PenDisplayLeftCMB->GetAction(), short(12));
    QVERIFY(!form.DisableInkCheckBox->isChecked());

    page->SetCurrentApp(QStringLiteral("C:\\Apps\\Other.app"), 1, false);
    QCOMPARE(page->CurrentAppConfig(), own);
    QVERIFY(!form.pushButton_editApp_Display->isVisibleTo(page));
    QCOMPARE(form.PenDisplayLeftCMB->GetAction(), short(11));
    QVERIFY(form.DisableInkCheckBox->isChecked());

    // An application without a set of its own leaves the page on the set it shows.
    page->SetCurrentApp(QStringLiteral("C:\\Apps\\Gimp.exe"), 5, false);
    QCOMPARE(page->CurrentAppConfig(), own);
    QCOMPARE(form.DisplayAPPNameLabel->text(), QStringLiteral("GIMP"));

    // The application's set removed: the page finds it gone and changes nothing.
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        page->SetCurrentApp(kKrita, 4, false);
        TakeAppConfig(*tablet->GetTabletXmlData(), kKrita).reset();
    }
    m_Store.calls.clear();
    page->form().DisableInkCheckBox->click();
    QCOMPARE(Saves(m_Store), 0);
    QCOMPARE(page->CurrentAppConfig(), nullptr);
}

// On the real settings store, a colour choice reaches the device's current set in config.xml.
void DevicePageTest::colourChoiceIsSavedInConfigXml()
{
    SettingsStoreCalls::setForTesting(nullptr);
    auto device = Plug(16);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    page->SetCurrentApp(QString(), 1, false);
    const int colour = page->LightColor() == 6 ? 2 : 6;
    page->form().PenDisplayCLRB[colour]->click();

    QFile file(g_pXmlConfig->ConfigFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomNodeList devices = document.elementsByTagName(QStringLiteral("M0000000000e1"));
    QVERIFY(!devices.isEmpty());
    const QDomElement set = devices.at(0).toElement().elementsByTagName(QStringLiteral("CurrentSet")).at(0).toElement();
    QVERIFY(!set.isNull());
    QCOMPARE(set.firstChildElement(QStringLiteral("color")).attribute(QStringLiteral("id")), QString::number(colour));
}

// The preference page's device list: model texts and icons by type, nine entries at most, the
// selection of an index out of range.
void DevicePageTest::deviceListEntries()
{
    QPrefenceItemWidget list(nullptr);
    QSignalSpy chosen(&list, &QPrefenceItemWidget::onSelectItem);
    const short types[] = {48, 21, 17, 50, 16, 20, 18, 19, 48};
    for (short type : types)
        QCOMPARE(list.AddItem(type), 1);
    QCOMPARE(list.AddItem(16), 0);
    QCOMPARE(list.count(), QPrefenceItemWidget::kMaxItems);
    QVERIFY(list.button(9)->isVisibleTo(&list));
    QVERIFY(!list.button(10)->isVisibleTo(&list));

    QTextIconButton* vireo = list.button(2);
    QCOMPARE(vireo->text(), QStringLiteral("Pen Tablet Vireo"));
    QCOMPARE(vireo->toolTip(), QStringLiteral("Pen Tablet Vireo"));
    QCOMPARE(vireo->GetClassValue(), 21);
    const QString icon = QPrefenceItemWidget::IconName(vireo->text());
    QCOMPARE(icon, QStringLiteral(":/image/Res/prefer_Pen Tablet Vireo.png"));
    for (short type : types)
        QVERIFY2(QFile::exists(QPrefenceItemWidget::IconName(QPrefenceItemWidget::ModelText(type))),
                 qPrintable(QPrefenceItemWidget::ModelText(type)));
    QCOMPARE(QPrefenceItemWidget::ModelText(16), QStringLiteral("Pen Tablet"));
    QCOMPARE(QPrefenceItemWidget::ModelText(50), QStringLiteral("Pen Display RZ"));

    // Above 9 counts as the first entry.
    list.SetCurrentItem(12, true);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0), (QVariantList{48, 1}));
    QCOMPARE(list.selectionLine()->geometry(), QRect(19, 70, 70, 6));
    QVERIFY(list.selectionLine()->isVisibleTo(&list));

    // After a removal the buttons are laid out again: the pen tablets' class value is 0.
    list.RemoveItem(0);
    QCOMPARE(list.button(1)->text(), QStringLiteral("Pen Tablet Vireo"));
    QCOMPARE(list.button(1)->GetClassValue(), 0);
    QCOMPARE(list.button(3)->GetClassValue(), 50);
    QVERIFY(!list.button(9)->isVisibleTo(&list));

    // Emptied: nothing is left to select, and nothing is chosen.
    list.ClearItems();
    QCOMPARE(list.CurrentNumber(), -1);
    QCOMPARE(list.AddItem(48), 1);
    chosen.clear();
    list.RemoveItem(0);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(list.CurrentNumber(), -1);
    QVERIFY(!list.selectionLine()->isVisibleTo(&list));
    list.RemoveItem(0);   // no such entry
    QCOMPARE(chosen.size(), 0);
}

void DevicePageTest::deviceListSelectionAfterRemoval_data()
{
    QTest::addColumn<int>("selected");   // button number clicked first
    QTest::addColumn<int>("removed");     // entry index removed
    QTest::addColumn<QVariantList>("chosen");
    QTest::addColumn<int>("current");

    // Entries: 16, 48, 50.
    QTest::newRow("the selected third of three: the first button, as clicked")
        << 3 << 2 << QVariantList{0, 1} << 1;
    QTest::newRow("the first while the second is selected: button 2 again, now the former third")
        << 2 << 0 << QVariantList{50, 2} << 2;
    QTest::newRow("the second while the first is selected: button 1 again")
        << 1 << 1 << QVariantList{0, 1} << 1;
}

void DevicePageTest::deviceListSelectionAfterRemoval()
{
    QFETCH(int, selected);
    QFETCH(int, removed);
    QFETCH(QVariantList, chosen);
    QFETCH(int, current);

    QPrefenceItemWidget list(nullptr);
    for (short type : {16, 48, 50})
        list.AddItem(type);
    QSignalSpy spy(&list, &QPrefenceItemWidget::onSelectItem);
    list.button(selected)->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(list.CurrentNumber(), selected);

    list.RemoveItem(removed);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1), chosen);
    QCOMPARE(list.CurrentNumber(), current);
    QCOMPARE(list.count(), 2);
}

// The pen tablet's picture: the marks placed by the model table and drawn in the light's colour.
void DevicePageTest::tabletPictureMarks()
{
    TabletCornerWidget corners(nullptr);
    const auto mark = [&](const char* name) { return corners.findChild<QLabel*>(QLatin1String(name)); };
    QCOMPARE(mark("TabletCorner2")->geometry(), QRect(0, 0, 0, 0));
    corners.SetModel(QStringLiteral("PenTablet"), 16);
    QCOMPARE(mark("TabletCorner1")->geometry(), QRect(36, 60, 8, 2));
    QCOMPARE(mark("TabletCorner2")->geometry(), QRect(381, 60, 8, 2));
    QCOMPARE(mark("TabletCorner3_2")->geometry(), QRect(36, 254, 2, 8));
    QCOMPARE(mark("TabletCorner4_2")->geometry(), QRect(387, 254, 2, 8));
    QCOMPARE(mark("PenTabletWidget")->styleSheet(), QStringLiteral("image:url(:/image/Res/PenTablet.png); "));
    // A model outside the table leaves the marks; the second series has a picture of its own.
    corners.SetModel(QStringLiteral("Other"), 18);
    QCOMPARE(mark("TabletCorner4_2")->geometry(), QRect(387, 254, 2, 8));
    QCOMPARE(mark("PenTabletWidget")->styleSheet(), QStringLiteral("image:url(:/image/Res/Other12.png) no-repeat;"));
    corners.SetModel(QStringLiteral("PenTablet"), 16);

    corners.SetLightColor(QStringLiteral("#2ABC0B"));
    const QImage image = corners.grab().toImage();
    SaveGrab(image, QStringLiteral("devicepage_tabletcorners"));
    QCOMPARE(QColor(image.pixel(36, 60)), QColor(42, 188, 11));
    QCOMPARE(QColor(image.pixel(388, 261)), QColor(42, 188, 11));
    for (const char* picture : {":/image/Res/PenTablet.png", ":/image/Res/PenTablet12.png", ":/image/Res/PenTabletPico.png",
                                ":/image/Res/DisplayTabletAlto.png", ":/image/Res/DisplayTabletRZ.png",
                                ":/image/Res/DisplayTabletRZ_disabled.png"})
        QVERIFY2(!QPixmap(QLatin1String(picture)).isNull(), picture);

    PenDisplayWidget display(nullptr);
    display.SetButtonBorderColor(QStringLiteral("#FF00AA"));
    QCOMPARE(display.findChild<QLabel*>(QStringLiteral("label_dpbtn2"))->styleSheet(),
             QStringLiteral("border-radius:4px;border:1px solid black;border-color:#FF00AA;"));
}

void DevicePageTest::grabsOfTheDevicePages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("pen tablet") << 16 << "devicepage_pentablet";
    QTest::newRow("24-inch pen display") << 48 << "devicepage_pendisplay";
    QTest::newRow("16-inch pen display") << 50 << "devicepage_pendisplay16";
}

// The window's device page as it shows: the device's name, the picture framed in the light's
// colour, the colour buttons; the 16-inch display's notes instead.
void DevicePageTest::grabsOfTheDevicePages()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    Plug(type);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    page->SetCurrentApp(QString(), 1, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.form()->listWidget_left->setCurrentRow(1);
    window.onClickListItem(window.form()->listWidget_left->item(1));
    QCOMPARE(window.form()->tabWidget->currentWidget(), page);
    if (type != 50)
        page->form().PenDisplayCLRB[4]->click();
    const QImage image = page->grab().toImage();
    SaveGrab(window.grab().toImage(), name);

    const PentabletWidgetForm& form = page->form();
    QCOMPARE(form.PenDisplayNameLabel->text(), QStringLiteral("Tablet e1"));
    QCOMPARE(form.CornerLightwidget->isVisibleTo(page), type != 50);
    QCOMPARE(form.PenDisplayBassoTips1->isVisibleTo(page), type == 50);
    QCOMPARE(form.PenTabletWidget2->isVisibleTo(page), type == 16);
    QCOMPARE(form.PendisplayWidget1->isVisibleTo(page), type != 16);
    if (type == 16) {
        const QPoint corner = form.PenTabletWidget2->mapTo(page, QPoint(36, 60));
        QCOMPARE(QColor(image.pixel(corner)), QColor(42, 188, 11));
    } else if (type == 48) {
        QCOMPARE(form.PenDisplayLabelCornerLight->text(), QStringLiteral("Device Buttons"));
    }
    // The picture is drawn: the device's dark body at the picture's centre.
    QWidget* picture = type == 16 ? static_cast<QWidget*>(form.PenTabletWidget2) : form.PendisplayWidget1;
    const QColor centre(image.pixel(picture->mapTo(page, QPoint(212, 150))));
    QVERIFY2(centre.lightness() < 100, qPrintable(centre.name()));
    // The selected colour button is ringed in dark grey.
    if (type != 50) {
        const QPoint ring = form.PenDisplayCLRB[4]->mapTo(page, QPoint(1, 10));
        QVERIFY(QColor(image.pixel(ring)).lightness() < 100);
    }
}

// The page writes the records the action thread reads for the same device's reports: every
// write is made under the lock the action thread reads with (run under ThreadSanitizer).
void DevicePageTest::pageWritesWhileTheActionThreadReads()
{
    auto device = Plug(16);
    MainWindow window;
    PentabletWidget* page = OnlyPage(window);
    QVERIFY(page);
    QVERIFY(window.IsActionThreadRunning());
    page->SetCurrentApp(QString(), 1, false);

    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        EVENTDATA record{};
        record.TabletIndex = 0;
        record.Flags = EventFlag::KeyStates;
        std::memcpy(record.Mac, "M0000000000e1", 14);
        bool pressed = false;
        while (!stop.load()) {
            std::memcpy(record.PrevKeys, record.Keys, sizeof record.Keys);
            pressed = !pressed;
            record.Keys[0] = pressed ? 1 : 0;
            record.Keys[2] = pressed ? 1 : 0;
            EventRing::instance().push(record);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    const PentabletWidgetForm& form = page->form();
    for (int round = 0; round < 40; ++round) {
        form.PenDisplayCLRB[round % 8]->click();
        form.PenDisplayHorizontalSlider->setValue(round % 4);
        form.DisableInkCheckBox->click();
        emit form.PenDisplayLeftCMB->KeyComBoxChange(1, short(round % 3), QStringLiteral("x"));
        QCoreApplication::processEvents();
    }
    stop = true;
    feeder.join();
    Settle();
    QVERIFY(!LightReports(*device).isEmpty());
}

// The page of a device that went (removed through the bus while the page lives on) sends,
// writes and saves nothing.
void DevicePageTest::pageOfARemovedDeviceSendsNothing()
{
    auto device = Plug(16);
    MainWindow window;
    PentabletWidget* windowPage = OnlyPage(window);
    QVERIFY(windowPage);
    CTablet* tablet = windowPage->GetTablet();
    QWidget holder;
    auto* page = new PentabletWidget(tablet, 16, &holder);
    page->SetTabletIndex(0);
    page->SetCurrentApp(QString(), 1, false);
    QVERIFY(page->CurrentAppConfig());

    platform::SimulatedHidBus::instance().remove(m_BusPaths.back());
    m_BusPaths.pop_back();
    QTRY_VERIFY(window.pentabletWidgets().isEmpty());
    QVERIFY(!InSlot(0));
    device->clearWrittenReports();
    m_Store.calls.clear();

    page->form().PenDisplayCLRB[3]->click();
    page->form().PenDisplayHorizontalSlider->setValue(0);
    page->form().DisableInkCheckBox->click();
    emit page->form().PenDisplayLeftCMB->KeyComBoxChange(1, PentabletWidget::kRestoreDefaultAction, QString());
    page->SendCornerLightColor();
    page->RestoreDefaults();
    QVERIFY(SimulatedTablets::writtenHex(*device).isEmpty());
    QVERIFY(m_Store.calls.isEmpty());
}

// Switching between applications (AppSwitchingTest.cpp).
int RunAppSwitchingTest(const AppTestEnvironment& env, int argc, char** argv);

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    DevicePageTest test(env);
    const int pageFailures = QTest::qExec(&test, argc, argv);
    return pageFailures + RunAppSwitchingTest(env, argc, argv);
}


void DevicePageTest::remotePageInItsOrientations_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("Key Pod") << 32;
    QTest::newRow("Key Pod 21") << 33;
}

// A Key Pod the window opens from the bus gets its page, its Customize button framed and its
// options button with the tab bar's arrow; the page's picture follows the remote's rotation,
// and a hovered dial mode lights the ring of the picture in its colour.
// With STYLORA_GRAB_DIR set the page is saved in its four rotations, set B disabled.
void DevicePageTest::remotePageInItsOrientations()
{
    QFETCH(int, type);
    SimulatedTablets::Identity identity;
    identity.type = quint8(type);
    identity.address = QByteArray::fromHex("0000000000d1");
    const QString path = SimulatedTablets::interfacePath(0x5202, 2, 0x60 + type);
    m_BusPaths.push_back(path.toStdString());
    SimulatedTablets::addDevice(path, identity);
    MainWindow window;
    QVERIFY(QTest::qWaitFor([&] { return window.remoteWidgets().size() == 1; }, 10000));
    RemoteWidget* page = window.remoteWidgets().first();
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        REMOTEXMLDATA* remote = page->GetRemoteXmlData();
        QVERIFY(remote);
        remote->type = quint8(type);
        remote->CurrentConfig.Set[0].enable = 1;
        remote->CurrentConfig.Set[1].enable = 0;
        for (int r = 0; r < RemoteRingCount; ++r) {
            remote->CurrentConfig.R[r].orderid = qint16(r + 1);
            remote->CurrentConfig.R[r].color = qint16(r + 4);
            remote->CurrentConfig.R[r].enable = 1;
        }
    }
    page->SetCurrentApp(QStringLiteral("Other.app"), 1, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.form()->tabWidget->setCurrentWidget(page);
    QImage pictures[RemoteWidget::kRotationCount];
    for (int rotation = 0; rotation < RemoteWidget::kRotationCount; ++rotation) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            page->GetRemoteXmlData()->rotation = qint16(rotation);
        }
        page->UpdateOrientation();
        pictures[rotation] = page->grab().toImage();
        SaveGrab(window.grab().toImage(), QStringLiteral("remote-type%1-rotation%2").arg(type).arg(rotation));
    }
    // The Customize button: a grey rule round its white face, as the page's white needs.
    const QPushButton* customize = page->GetForm().RemoteCustomsizeButton;
    const int middle = customize->height() / 2;
    QCOMPARE(QColor(pictures[0].pixel(customize->mapTo(page, QPoint(0, middle)))), QColor(216, 216, 216));
    QCOMPARE(QColor(pictures[0].pixel(customize->mapTo(page, QPoint(3, middle)))), QColor(Qt::white));
    // The options buttons' arrows, right of their text: the page's, the tab bar's chevron, and
    // the dial dialog's, its own small filled arrow; neither squeezed into the other's size.
    const auto arrowInk = [](QWidget* top, const QWidget* button) {
        const QImage image = top->grab().toImage();
        const QRect rect(button->mapTo(top, QPoint(button->width() - 24, 0)), QSize(24, button->height()));
        int ink = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ink += QColor(image.pixel(x, y)).lightness() < 170 ? 1 : 0;
        return ink;
    };
    const int pageArrow = arrowInk(page, page->GetForm().CustomTabButtonOption);
    DiaClickSequenceSettings dial(page);
    dial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dial));
    const int dialArrow = arrowInk(&dial, dial.GetForm().CustomTabButtonOption);
    dial.close();
    QVERIFY2(pageArrow >= 12, qPrintable(QString::number(pageArrow)));
    QVERIFY2(dialArrow >= 12, qPrintable(QString::number(dialArrow)));
    // Inside the picture's rectangle rotation 1 differs from rotation 0.
    const QRect area = page->GetForm().RemoteHorDeviceView[1]->geometry();
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3)
            differing += pictures[0].pixel(x, y) != pictures[1].pixel(x, y) ? 1 : 0;
    }
    QVERIFY2(differing > 100, qPrintable(QString::number(differing)));
    // The glow of mode 1's colour (index 4, green) around the ring of the picture in rotation 1.
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        page->GetRemoteXmlData()->rotation = 1;
    }
    page->UpdateOrientation();
    RemoteDialClickSeqWidget* first = page->RingWidget(1);
    QVERIFY(first);
    page->onDialSeqWidgetHover(first->ColorText());
    QLabel* ring = page->GetForm().RemoteHorDeviceCircle[1];
    const QImage lit = page->grab().toImage();
    SaveGrab(lit, QStringLiteral("remote-type%1-glow").arg(type));
    const QColor edge(lit.pixel(ring->mapTo(page, QPoint(ring->width() / 2, 1))));
    QVERIFY2(edge.green() > 150 && edge.red() < 100 && edge.blue() < 100, qPrintable(edge.name()));
    page->onDialSeqWidgetLeave();
}

#include "DevicePageTest.moc"
