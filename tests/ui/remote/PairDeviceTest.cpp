// The pairing dialog of the wireless receiver on the offscreen platform, with a simulated
// receiver, pen tablets, Key Pods and a pen display on the simulated HID bus: the slots with
// and without a receiver, the list of devices that fit a slot, the pairing and unpairing
// reports compared as bytes, devices unplugged while a question is open, the confirmation
// texts and a grab of the list page. Questions are answered from timers.

#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"

#include "engine/devices/CTablet.h"
#include "simulation/SimulatedReceiver.h"
#include "engine/devices/DeviceModelTable.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/TabletSlots.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/PairDeviceComfirDialog.h"
#include "ui/remote/RemovePairDevice.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <array>
#include <memory>

using namespace SimulatedTablets;
using namespace FunctionsTest;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

// The last two bytes turn up high byte first in the expected pairing reports: 0x520B as "520b" in
// the one sent to the tablet, 0x5201 as "5201" in the one sent to the receiver. pairRowOf must
// find a table row with each id that a test opens.
constexpr quint16 kPairTabletProduct = 0x5201;
constexpr quint16 kPairRemoteProduct = 0x5202;
constexpr quint16 kPairDisplayProduct = 0x520A;
constexpr quint16 kPairReceiverProduct = 0x520B;
// The five addresses differ in every byte, so a report or list row that names the wrong device
// cannot compare equal by chance.
const QByteArray kPairReceiverAddress = QByteArray::fromHex("b0b1b2b3b4b5");
const QByteArray kPairTabletAddress = QByteArray::fromHex("010203040506");
const QByteArray kPairRemoteAddress = QByteArray::fromHex("a0a1a2a3a4a5");
const QByteArray kPairSecondRemoteAddress = QByteArray::fromHex("c0c1c2c3c4c5");
const QByteArray kPairDisplayAddress = QByteArray::fromHex("d0d1d2d3d4d5");

// Walks the table by reference, so the pointer handed back points into DeviceModelTable itself and
// outlives the call. The first matching row wins, and an id without a row gives null.
const DEVICEMODEL* pairRowOf(quint16 productId)
{
    for (const DEVICEMODEL& row : DeviceModelTable) {
        if (row.ProductId == productId)
            return &row;
    }
    return nullptr;
}

QString nameOf(const NumberCombox& chooser)
{
    return chooser.GetForm().NCMBLabel1->GetFullText();
}

QString detailOf(const NumberCombox& chooser)
{
    return chooser.GetForm().NCMBLabel2->GetFullText();
}

// Asks for visibility relative to the parent because most tests do not show the dialog, where a
// plain isVisible() would be false for every child. A hidden prompt gives an empty string, so
// expecting "Empty" also proves that the prompt is showing.
QString promptOf(const NumberCombox& chooser)
{
    return chooser.GetForm().NCMBLabel3->isVisibleTo(chooser.parentWidget()) ? chooser.GetForm().NCMBLabel3->text()
                                                                              : QString();
}

// The labels of page whose texts (as each label places its text) overlap, "a / b" each; a
// label inside another widget counts with it, so the chooser's lines are each a label.
QStringList overlappingTexts(const QWidget* page)
{
    struct Placed {
        QString name;
        QRect text;
    };
    QList<Placed> placed;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // Hidden and blank labels draw no text, so their rectangles must not count as collisions.
        if (!label->isVisibleTo(page) || label->text().trimmed().isEmpty())
            continue;
        // boundingRect takes alignment and word wrap in one flags value. Without the wrap flag a
        // long caption would be measured as a single line and its rectangle would be wrong.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // Measures the text, not the label's box. Two boxes may overlap while their texts stay
        // apart, and a text too long for its box yields a rectangle that sticks out of it, which
        // is the case to catch.
        const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        // Labels may sit in different parents, so their rectangles are comparable only after
        // mapping to the page's coordinates.
        placed.append({label->objectName(), text.translated(label->mapTo(page, QPoint(0, 0)))});
    }
    QStringList overlaps;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        // Starting after i compares each pair once and no label with itself: three labels give
        // 0/1, 0/2 and 1/2.
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            // QRect counts shared pixels, so texts that merely touch edge to edge are not
            // reported.
            if (placed[i].text.intersects(placed[j].text))
                overlaps << placed[i].name + QStringLiteral(" / ") + placed[j].name;
        }
    }
    return overlaps;
}

// Keeps the model's order from top to bottom, so comparing with an expected list checks the order
// of the rows as well as their texts.
QStringList rowsOf(const PairDevice& dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog.GetModel()->rowCount(); ++i)
        rows << dialog.GetModel()->item(i)->text();
    return rows;
}

// What a modal question showed when it was answered.
struct SeenQuestion {
    QString kind; // "confirm" or "change"
    QString title;
    QString text;
    QString ok;
    // Tells a plain notice, which has its cancel button hidden, from a real yes/no question.
    bool cancelShown = false;
};

// Copies the texts while the dialog is still open, so they can be compared after the answer has
// closed it. A dialog of another class leaves every field at its default, with an empty kind.
SeenQuestion seen(QDialog* dialog)
{
    SeenQuestion q;
    if (auto* confirm = qobject_cast<PairDeviceComfirDialog*>(dialog)) {
        const auto& f = confirm->GetForm();
        // isHidden() reports whether the button itself was hidden, whatever the state of the
        // window around it.
        q = { "confirm", f.PairDeviceTitlelabel->text(), f.PairTextEdit->toPlainText(), f.ApplyAPP_ok->text(),
              !f.ApplyAPP_cancel->isHidden() };
    } else if (auto* change = qobject_cast<RemovePairDevice*>(dialog)) {
        const auto& f = change->GetForm();
        // The change dialog has three buttons; ok holds the text of the remove button, and
        // cancelShown is set to true without looking at the cancel button.
        q = { "change", f.RemoveDeviceTitlelabel->text(), f.PairTextEdit->toPlainText(), f.button_remove->text(), true };
    }
    return q;
}

// Answers the questions in order: "ok", "cancel", "remove", "replace" (the change dialog's
// buttons); a question beyond the list is rejected. beforeAnswer runs first (a device
// unplugged while the question is open). The answer runs from a timer of its own, so that a
// question it opens in turn is seen by the poller.
class PairAnswers {
public:
    // The handler captures this, so the object has to stay in place and alive while questions can
    // appear. Tests therefore create it on the stack just before the signal that opens the first
    // question.
    explicit PairAnswers(QStringList answers, std::function<void()> beforeAnswer = {})
        : m_Answers(std::move(answers))
        , m_BeforeAnswer(std::move(beforeAnswer))
    {
        m_Answerer.onDialog = [this](QDialog* dialog) {
            // Recorded before the answer is given, so the list holds the questions in the order
            // they appeared, even when an answer leads to another one.
            questions.append(seen(dialog));
            // The word is taken when the question is seen, not when the timer fires, so a
            // follow-up question gets the next word. With { "remove", "ok" } the change dialog
            // gets "remove" and the confirmation after it "ok"; a third question would get
            // "cancel".
            const QString answer = m_Answers.isEmpty() ? QStringLiteral("cancel") : m_Answers.takeFirst();
            QPointer<QDialog> guard(dialog);
            // A zero timer fires once control is back in the event loop, after this handler has
            // returned. The dialog is the timer's context, so Qt drops the call if the dialog is
            // destroyed first; the QPointer checks the same again before it is used.
            QTimer::singleShot(0, dialog, [this, guard, answer] {
                if (guard)
                    Answer(guard, answer);
            });
        };
    }
    // Tests compare the size before they index this list. A failed QCOMPARE returns from the test
    // function, so the index that follows is in range.
    QList<SeenQuestion> questions;

private:
    void Answer(QDialog* dialog, const QString& answer)
    {
        // Runs before every answer, not just the first; the test that uses it expects exactly one
        // question.
        if (m_BeforeAnswer)
            m_BeforeAnswer();
        // A word that does not fit the dialog cancels it: "ok" given to the change dialog ends in
        // button_cancel, and "remove" given to a confirmation in ApplyAPP_cancel.
        if (auto* change = qobject_cast<RemovePairDevice*>(dialog)) {
            if (answer == QLatin1String("remove"))
                change->GetForm().button_remove->click();
            else if (answer == QLatin1String("replace"))
                change->GetForm().button_replace->click();
            else
                change->GetForm().button_cancel->click();
        } else if (auto* confirm = qobject_cast<PairDeviceComfirDialog*>(dialog)) {
            if (answer == QLatin1String("ok"))
                confirm->GetForm().ApplyAPP_ok->click();
            else
                confirm->GetForm().ApplyAPP_cancel->click();
        } else {
            // A dialog of any other class is closed too, since it would otherwise keep the test
            // waiting in its modal loop.
            dialog->reject();
        }
    }

    QStringList m_Answers;
    std::function<void()> m_BeforeAnswer;
    // Declared last and so destroyed first, while the answers and the question list its handler
    // uses still exist.
    Answerer m_Answerer;
};

// Gives lower-case hex without separators, the form in which the expected reports are put
// together.
QString hexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// Two slot numberings meet here. Tablet slots count from 0 and index m_Tablets, m_Devices and
// TabletSlots; the receiver's pairing slots are 1 and 2 in the dialog and in SimulatedReceiver,
// but start at 0 in DongleSlots. QtTest runs init and cleanup around every data row, so no row
// sees devices or records of the one before.
class PairDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void withoutReceiver();
    void pairIntoEmptySlot();
    void listForTheOtherSlot_data();
    void listForTheOtherSlot();
    void occupiedSlot_data();
    void occupiedSlot();
    void pairingThatDoesNotHappen_data();
    void pairingThatDoesNotHappen();
    void receiverUnpluggedWhileListShows();
    void confirmationTexts_data();
    void confirmationTexts();
    void listPageGrab();

private:
    // Returns null when the device does not open, so calls are wrapped in QVERIFY. The pointer
    // belongs to m_Tablets and is good until that slot is unplugged.
    CTablet* open(int slot, quint16 product, quint8 type, const QByteArray& address);
    CTablet* openReceiver(int slot);
    void unplug(int slot);
    // Works for a slot that was opened in the current test, even after an unplug, because unplug
    // keeps the device object.
    SimulatedHidDevice& deviceOf(int slot) { return *m_Devices[slot]; }

    QTemporaryDir m_Dir;
    // Its address is handed to the settings store calls in init, so it is a member that is
    // reassigned and not a fresh object for each test.
    FakeStore m_Store;
    // Built anew for each row. Its device is shared with the slot it is opened in, and what its
    // pairing slots hold survives an unplug.
    std::unique_ptr<SimulatedReceiver> m_Receiver;
    // Owns the tablets; TabletSlots is given the bare pointers, which must be taken out before a
    // tablet is destroyed.
    std::array<std::unique_ptr<CTablet>, kTabletSlotCount> m_Tablets;
    std::array<std::shared_ptr<SimulatedHidDevice>, kTabletSlotCount> m_Devices;
};

// The class is declared in this source file, so other code gets the test through this function as
// a plain QObject.
std::unique_ptr<QObject> NewPairDeviceTest()
{
    return std::make_unique<PairDeviceTest>();
}

void PairDeviceTest::initTestCase()
{
    // The temporary folder is removed with the test object, so nothing written to the redirected
    // file outlasts the run.
    QVERIFY(m_Dir.isValid());
    LastScreenMapping::setFilePathForTesting(m_Dir.filePath("dialogpos.ini"));
}

void PairDeviceTest::cleanupTestCase()
{
    LastScreenMapping::setFilePathForTesting({});
}

void PairDeviceTest::init()
{
    // Records from the previous row are wiped before the store is installed again.
    m_Store = FakeStore();
    m_Store.makeRemoteRecords = true;
    SettingsStoreCalls::setForTesting(&m_Store);
    Identity id;
    id.type = DeviceType::Receiver;
    id.address = kPairReceiverAddress;
    // The receiver exists from here on but is not on the bus until openReceiver, so a test can
    // fill its pairing slots with setSlot first.
    m_Receiver = std::make_unique<SimulatedReceiver>(identityOf(id));
}

// QtTest calls this after a failed test too, so it handles slots in any state; unplug accepts one
// that was never opened. The tablets go before the fake store is withdrawn, so they are destroyed
// while it is still installed.
void PairDeviceTest::cleanup()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        unplug(slot);
        m_Devices[slot].reset();
    }
    SimulatedHidBus::instance().clear();
    SettingsStoreCalls::setForTesting(nullptr);
}

// Puts a simulated device on the bus and opens a real CTablet on it. The slot must be empty or
// unplugged first: assigning the new tablet destroys the old one, and TabletSlots would still
// point to that one.
CTablet* PairDeviceTest::open(int slot, quint16 product, quint8 type, const QByteArray& address)
{
    Identity id;
    id.type = type;
    id.address = address;
    // The slot is part of the path, so one product can be open twice: the two Key Pods in slots 2
    // and 4 get the numbers 3 and 5.
    const QString path = interfacePath(product, 2, slot + 1);
    if (type == DeviceType::Receiver) {
        // The simulated receiver's device, at this test's path (again after an unplug).
        m_Devices[slot] = m_Receiver->devicePointer();
        // unplug marked this shared device as removed. Without clearing the mark, a receiver
        // plugged in again would take no writes.
        m_Devices[slot]->setRemoved(false);
        SimulatedHidBus::instance().add(path.toStdString(), m_Devices[slot]);
    } else {
        m_Devices[slot] = addDevice(path, id);
    }
    m_Tablets[slot] = std::make_unique<CTablet>();
    m_Tablets[slot]->m_TabletIndex = slot;
    // The tablet is entered in its slot before it is opened, so a lookup by index during the
    // opening already finds it. It stays there if opening fails, and cleanup takes it out.
    TabletSlots::store(slot, m_Tablets[slot].get());
    if (!m_Tablets[slot]->OpenDevice(path.toLocal8Bit().constData(), pairRowOf(product)))
        return nullptr;
    // Drops what was written during the opening, so that the tests compare just the reports the
    // dialog causes. The receiver's own count of list requests is not reset by this.
    m_Devices[slot]->clearWrittenReports();
    return m_Tablets[slot].get();
}

CTablet* PairDeviceTest::openReceiver(int slot)
{
    return open(slot, kPairReceiverProduct, DeviceType::Receiver, kPairReceiverAddress);
}

// The device goes from the bus (it takes no more writes), then from its tablet slot.
void PairDeviceTest::unplug(int slot)
{
    // The device object is kept, so a test can still read which reports reached it before it was
    // removed.
    if (m_Devices[slot])
        m_Devices[slot]->setRemoved(true);
    // The slot is cleared before the tablet is destroyed, so that nobody can fetch a dangling
    // pointer from it.
    TabletSlots::store(slot, nullptr);
    m_Tablets[slot].reset();
}

// Without a receiver both slots say so, and a click shows the notice with one OK button.
void PairDeviceTest::withoutReceiver()
{
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    // The prompts are checked straight after construction: the dialog must look for a receiver
    // while it is being built, so devices are opened before it.
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(432, 420));
    QCOMPARE(promptOf(*f.PairDevice1), QString("Dongle not detected"));
    QCOMPARE(promptOf(*f.PairDevice2), QString("Dongle not detected"));
    QVERIFY(f.UNPairDeviceBtn->isHidden());
    QVERIFY(!f.UNPairDeviceBtn->isEnabled());
    QCOMPARE(f.PairDevice1->GetMenuType(), NumberCombox::PairingMenuType);

    PairAnswers answers({ "ok" });
    // Emits the chooser's signal in place of a mouse click; the first argument is the pairing
    // slot, 1 or 2. The question is modal, so emit returns after the timer has answered it and the
    // results can be checked on the next line.
    emit f.PairDevice2->NumberComboxChange(2, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(answers.questions.size(), 1);
    const SeenQuestion& q = answers.questions.first();
    QCOMPARE(q.title, QString("Connect Dongle"));
    QCOMPARE(q.text, QString("Connect the dongle to your computer to manage wireless pairing."));
    QCOMPARE(q.ok, QString("OK"));
    QVERIFY(!q.cancelShown);
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));
    QVERIFY(deviceOf(0).writtenReports().empty());
}

// An empty slot opens the list; confirming the pen tablet tells the tablet the receiver's
// identity, the receiver the tablet's in slot 1, asks for the receiver's list and shows the
// tablet in the slot.
void PairDeviceTest::pairIntoEmptySlot()
{
    QVERIFY(openReceiver(1));
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    // A pen display is open as well, to show that it is left out of the list and gets no report.
    QVERIFY(open(2, kPairDisplayProduct, DeviceType::Display24, kPairDisplayAddress));
    QVERIFY(open(3, kPairRemoteProduct, 32, kPairRemoteAddress));
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    QCOMPARE(promptOf(*f.PairDevice1), QString("Empty"));
    QCOMPARE(promptOf(*f.PairDevice2), QString("Empty"));

    emit f.PairDevice1->NumberComboxChange(1, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::DeviceListPage));
    QVERIFY(f.PairDeviceBackBtn->isVisibleTo(&dialog) && f.PairDeviceRefreshBtn->isVisibleTo(&dialog));
    QVERIFY(!f.PairDeviceCloseBtn->isVisibleTo(&dialog));
    // A row reads kind, "#" and the address in hex. The receiver and the pen display are open too
    // but have no row.
    QCOMPARE(rowsOf(dialog), (QStringList{ "Pen Tablet#010203040506", "Key Pod#a0a1a2a3a4a5" }));

    PairAnswers answers({ "ok" });
    emit f.PairDeviceListView->clicked(dialog.GetModel()->index(0, 0));
    QCOMPARE(answers.questions.size(), 1);
    QCOMPARE(answers.questions[0].text, QString("Do you want to pair \"Pen Tablet#010203040506\" to connetion slot 1 ?"));
    QCOMPARE(dialog.size(), QSize(432, 420));

    // The tablet gets a single report, with the receiver's product id 520b and address
    // b0b1b2b3b4b5.
    QCOMPARE(writtenHex(deviceOf(0)), QStringList{ report("02b420003b9e520b" + hexOf(kPairReceiverAddress).toLatin1() + "80") });
    // The first report carries the tablet's product id 5201, its address and 10, which is hex for
    // 16, the type it was opened with. The comparison covers the order too: the pairing must reach
    // the receiver before its list is requested.
    QCOMPARE(writtenHex(deviceOf(1)),
             (QStringList{ report("02b420013b9e5201" + hexOf(kPairTabletAddress).toLatin1() + "10"), report("02b801"),
                           report("02b004", "010203040506") }));
    QVERIFY(writtenHex(deviceOf(2)).isEmpty());
    QVERIFY(writtenHex(deviceOf(3)).isEmpty());
    // Read from the simulated receiver, so it proves that the report was understood and not merely
    // sent.
    QCOMPARE(m_Receiver->slot(1).productId, kPairTabletProduct);
    QCOMPARE(nameOf(*f.PairDevice1), QString("Pen Tablet"));
    QCOMPARE(detailOf(*f.PairDevice1), QString("010203040506"));
    QVERIFY(f.UNPairDeviceBtn->isEnabled());
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));

    // The receiver's report agrees: the slot reads the same after a fresh look.
    QVERIFY(dialog.RefreshSlots());
    QCOMPARE(nameOf(*f.PairDevice1), QString("Pen Tablet"));
    QCOMPARE(detailOf(*f.PairDevice1), QString("010203040506"));
}

void PairDeviceTest::listForTheOtherSlot_data()
{
    QTest::addColumn<int>("heldType");
    QTest::addColumn<QByteArray>("heldAddress");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("pen tablet in slot 1: remotes only")
        << 16 << kPairTabletAddress << QStringList{ "Key Pod#a0a1a2a3a4a5", "Key Pod#c0c1c2c3c4c5" };
    // A held Key Pod excludes just itself by its address; the second Key Pod, with the same
    // product id, stays in the list. A held pen tablet, in the row above, excludes its whole kind.
    QTest::newRow("Key Pod in slot 1: all but that one")
        << 32 << kPairRemoteAddress << QStringList{ "Pen Tablet#010203040506", "Key Pod#c0c1c2c3c4c5" };
}

// The list for slot 2 leaves out the device slot 1 holds and, when it holds a pen tablet,
// every pen tablet; pen displays and the receiver never appear.
void PairDeviceTest::listForTheOtherSlot()
{
    QFETCH(int, heldType);
    QFETCH(QByteArray, heldAddress);
    QFETCH(QStringList, rows);

    // Set before the receiver is opened, so the list it reports on opening already contains this
    // device.
    m_Receiver->setSlot(1, quint8(heldType), heldAddress);
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    QVERIFY(openReceiver(1));
    QVERIFY(open(2, kPairRemoteProduct, 32, kPairRemoteAddress));
    QVERIFY(open(3, kPairDisplayProduct, DeviceType::Display24, kPairDisplayAddress));
    // Same product as slot 2 but another type and address, which makes it a second Key Pod for the
    // list.
    QVERIFY(open(4, kPairRemoteProduct, 33, kPairSecondRemoteAddress));
    AppTest::LanguageFolder language;
    // Loaded before the dialog is built, because the dialog's title is checked right after
    // construction. The list page's title is put together from two of the lines and the number:
    // "Pair Device", " - ", "Slot" and 2.
    language.Load("PairDevice.title=Pair Device\nPairDevice.Slot=Slot\nSettingMenu.5=Pairing\n");
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    QCOMPARE(f.PairDeviceTitlelabel->text(), QString("Pairing"));
    QCOMPARE(detailOf(*f.PairDevice1), QString::fromLatin1(heldAddress.toHex()));
    QVERIFY(f.UNPairDeviceBtn->isEnabled());

    emit f.PairDevice2->NumberComboxChange(2, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(dialog.SelectedSlot(), 2);
    QCOMPARE(f.PairDeviceTitlelabel->text(), QString("Pair Device - Slot 2"));
    QCOMPARE(rowsOf(dialog), rows);
    // Going back must restore the title and the close button as well as the page.
    f.PairDeviceBackBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));
    QCOMPARE(f.PairDeviceTitlelabel->text(), QString("Pairing"));
    QVERIFY(f.PairDeviceCloseBtn->isVisibleTo(&dialog));
}

void PairDeviceTest::occupiedSlot_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("shown"); // the slot's name afterwards, or the list page
    QTest::addColumn<int>("questions");

    // Two questions, then two writes: the removal and a fresh list request. In the other rows
    // nothing may be written.
    QTest::newRow("remove, confirmed") << QStringList{ "remove", "ok" }
                                       << QStringList{ report("02b44001"), report("02b801") } << "Empty" << 2;
    QTest::newRow("remove, declined") << QStringList{ "remove", "cancel" } << QStringList{} << "Pen Tablet" << 2;
    QTest::newRow("change cancelled") << QStringList{ "cancel" } << QStringList{} << "Pen Tablet" << 1;
    // The second answer is for the pair question that follows on the list page.
    QTest::newRow("replace") << QStringList{ "replace", "cancel" } << QStringList{} << "list" << 1;
}

// A slot that holds a device asks whether to replace or remove it; removing asks again and
// then empties the slot in the receiver, in its record and on the page.
void PairDeviceTest::occupiedSlot()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, written);
    QFETCH(QString, shown);
    QFETCH(int, questions);

    m_Receiver->setSlot(1, 16, kPairTabletAddress);
    CTablet* receiver = openReceiver(0);
    QVERIFY(receiver);
    QVERIFY(open(1, kPairRemoteProduct, 32, kPairRemoteAddress));
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    QCOMPARE(nameOf(*f.PairDevice1), QString("Pen Tablet"));

    PairAnswers answerer(answers);
    // Returns after the whole chain of questions, so with "remove" both the change dialog and the
    // confirmation have been answered by now.
    emit f.PairDevice1->NumberComboxChange(1, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(answerer.questions.size(), questions);
    QCOMPARE(answerer.questions[0].kind, QString("change"));
    QCOMPARE(answerer.questions[0].title, QString("Change Pairing"));
    QCOMPARE(answerer.questions[0].text, QString("Do you want to replace or remove \"Pen Tablet\" form connection slot 1 ?"));
    if (questions > 1) {
        QCOMPARE(answerer.questions[1].title, QString("Remove Device"));
        QCOMPARE(answerer.questions[1].text, QString("Are you sure you want to remove \"Pen Tablet\" form connection slot 1?"));
    }
    QCOMPARE(writtenHex(deviceOf(0)), written);
    QCOMPARE(dialog.size(), QSize(432, 420));
    if (shown == QLatin1String("list")) {
        QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::DeviceListPage));
        // The Key Pod is the one pairable device that is open; the pen tablet is known here just
        // from the receiver's slot.
        QCOMPARE(rowsOf(dialog), QStringList{ "Key Pod#a0a1a2a3a4a5" });
        // Pairing into the held slot asks to replace what it holds.
        emit f.PairDeviceListView->clicked(dialog.GetModel()->index(0, 0));
        // The count goes from 1 to 2 because the row's second answer, "cancel", is used up by this
        // question. Declining it leaves the list page open.
        QCOMPARE(answerer.questions.size(), 2);
        QCOMPARE(answerer.questions[1].text,
                 QString("Do you want to replace \"Pen Tablet\" with \"Key Pod#a0a1a2a3a4a5\" int Slot 1?"));
        QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::DeviceListPage));
        return;
    }
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));
    const bool emptied = shown == QLatin1String("Empty");
    // An emptied slot shows its text in the prompt, an occupied one in the name, so the label to
    // read depends on the outcome.
    QCOMPARE(emptied ? promptOf(*f.PairDevice1) : nameOf(*f.PairDevice1), shown);
    QCOMPARE(f.UNPairDeviceBtn->isEnabled(), !emptied);
    // The tablet records are read under the mutex that guards them. The lock lasts until the
    // function ends, so it is taken after the last use of the dialog.
    std::lock_guard lock(g_TabletsMutex);
    QCOMPARE(int(receiver->m_DeviceAttributes.DongleSlots[0].bValid), emptied ? 0 : 1);
}

void PairDeviceTest::pairingThatDoesNotHappen_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("tabletWrites");

    QTest::newRow("tablet unplugged while asked") << "unplug tablet" << 0;
    QTest::newRow("receiver unplugged while asked") << "unplug receiver" << 0;
    QTest::newRow("tablet's slot taken by another device") << "replace tablet" << 0;
    QTest::newRow("tablet refuses the write") << "tablet write fails" << 0;
    // The tablet is written first and the receiver second, so a refusal by the receiver comes
    // after one report has reached the tablet. In every other row the pairing stops before that
    // write is accepted.
    QTest::newRow("receiver refuses the write") << "receiver write fails" << 1;
}

// Whatever stops the pairing after the question, nothing more is written, the slot stays as
// the receiver reports it and the dialog is back on page 0.
void PairDeviceTest::pairingThatDoesNotHappen()
{
    QFETCH(QString, fault);
    QFETCH(int, tabletWrites);

    m_Receiver->setSlot(2, 33, kPairSecondRemoteAddress); // answers the list request at once
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    QVERIFY(openReceiver(1));
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    emit f.PairDevice1->NumberComboxChange(1, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(rowsOf(dialog), QStringList{ "Pen Tablet#010203040506" });

    // Own references to the two devices, since "replace tablet" puts another device in
    // m_Devices[0] while the reports of the first one still have to be counted.
    std::shared_ptr<SimulatedHidDevice> tabletDevice = m_Devices[0];
    std::shared_ptr<SimulatedHidDevice> receiverDevice = m_Devices[1];
    // Runs while the question is open, after the row was clicked and before OK, so the dialog has
    // to check the devices again after the answer and cannot rely on what it saw when the list was
    // filled.
    PairAnswers answers({ "ok" }, [&] {
        if (fault == QLatin1String("unplug tablet")) {
            unplug(0);
        } else if (fault == QLatin1String("unplug receiver")) {
            unplug(1);
            // unplug changes just the bus and the tablet slot; the dialog learns of it through
            // this call.
            dialog.onDongleConnect(false, 1);
        } else if (fault == QLatin1String("replace tablet")) {
            unplug(0);
            // The slot is filled again by a device with another product and address, so checking
            // that slot 0 is occupied is not enough.
            open(0, kPairRemoteProduct, 32, kPairRemoteAddress);
        } else if (fault == QLatin1String("tablet write fails")) {
            tabletDevice->refuseNextWrites(1);
        } else {
            receiverDevice->refuseNextWrites(1);
        }
    });
    emit f.PairDeviceListView->clicked(dialog.GetModel()->index(0, 0));
    QCOMPARE(answers.questions.size(), 1);
    QCOMPARE(int(tabletDevice->writtenReports().size()), tabletWrites);
    QVERIFY(receiverDevice->writtenReports().empty());
    // A pairing that succeeds requests the list again, so an unchanged count shows that this step
    // was not reached.
    QCOMPARE(m_Receiver->listRequests(), 1); // the one when it was opened
    QVERIFY(!m_Receiver->slot(1).paired);
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));
    QCOMPARE(nameOf(*f.PairDevice1), QString());
    // The newcomer in the tablet's slot must not receive the pairing meant for the device that was
    // chosen.
    if (fault == QLatin1String("replace tablet"))
        QVERIFY(m_Devices[0]->writtenReports().empty());
    if (fault == QLatin1String("unplug receiver"))
        QCOMPARE(promptOf(*f.PairDevice1), QString("Dongle not detected"));
    QCOMPARE(dialog.size(), QSize(432, 420));
}

void PairDeviceTest::receiverUnpluggedWhileListShows()
{
    m_Receiver->setSlot(1, 33, kPairSecondRemoteAddress);
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    QVERIFY(openReceiver(3));
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    emit f.PairDevice2->NumberComboxChange(2, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::DeviceListPage));

    dialog.onDongleConnect(false, 0); // another connection's receiver: nothing
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::DeviceListPage));
    unplug(3);
    // The number has to be the tablet slot the receiver was opened in, here 3; the call with 0
    // above changes nothing.
    dialog.onDongleConnect(false, 3);
    QCOMPARE(f.stackedWidget->currentIndex(), int(PairDevice::SlotsPage));
    QCOMPARE(promptOf(*f.PairDevice1), QString("Dongle not detected"));
    QCOMPARE(promptOf(*f.PairDevice2), QString("Dongle not detected"));

    // Plugged in again: the slots are shown.
    QVERIFY(openReceiver(2));
    dialog.onDongleConnect(true, 2);
    QCOMPARE(nameOf(*f.PairDevice1), QString("Key Pod"));
    QCOMPARE(promptOf(*f.PairDevice2), QString("Empty"));
}

void PairDeviceTest::confirmationTexts_data()
{
    QTest::addColumn<QByteArray>("languageLines");
    QTest::addColumn<QString>("message"); // "pair", "replace", "remove", "change"
    QTest::addColumn<QString>("expected");

    // The address begins with 2, so the row text itself contains "#2", which is also a placeholder
    // in the messages. Replacing blindly would put the slot or the kind into the middle of the
    // address.
    QTest::newRow("pair: the quoted slot loses its quotes")
        << QByteArray() << "pair" << "Do you want to pair \"Key Pod#2a0a1a2a3a4\" to connetion slot 2 ?";
    QTest::newRow("replace: only #2 is the kind, then blank, slot and ?")
        << QByteArray() << "replace" << "Do you want to replace \"Pen Tablet\" with \"Key Pod#2a0a1a2a3a4\" int Slot 2?";
    QTest::newRow("remove ends with the slot and ?")
        << QByteArray() << "remove" << "Are you sure you want to remove \"Pen Tablet\" form connection slot 2?";
    QTest::newRow("change ends with the slot, a blank and ?")
        << QByteArray() << "change" << "Do you want to replace or remove \"Pen Tablet\" form connection slot 2 ?";
    // A translation that names the device first: the address's "#2" is not the kind's place.
    QTest::newRow("translated replace, device first")
        << QByteArray("PenPresDialog.PairTips2=Put #1 in place of #2 in slot\n") << "replace"
        << "Put Key Pod#2a0a1a2a3a4 in place of Pen Tablet in slot 2?";
    // Here "#1" is the kind and "*#2" the slot, the star included: "Slot *#2: remove #1" becomes
    // "Slot 2: remove Pen Tablet", and the question mark is added at the end.
    QTest::newRow("translated remove, slot first")
        << QByteArray("RemoveDevice.Tips=Slot *#2: remove #1\n") << "remove" << "Slot 2: remove Pen Tablet?";
}

void PairDeviceTest::confirmationTexts()
{
    QFETCH(QByteArray, languageLines);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    AppTest::LanguageFolder language;
    // Rows without language lines load nothing and so check the built-in English texts.
    if (!languageLines.isEmpty())
        language.Load(languageLines);
    const QString row = QStringLiteral("Key Pod#2a0a1a2a3a4");
    const QString kind = QStringLiteral("Pen Tablet");
    QString text;
    // Pair and replace share one function: an empty kind asks to pair, a kind that is given asks
    // to replace it.
    if (message == QLatin1String("pair"))
        text = PairDeviceComfirDialog::PairMessage(row, QString(), 2);
    else if (message == QLatin1String("replace"))
        text = PairDeviceComfirDialog::PairMessage(row, kind, 2);
    else if (message == QLatin1String("remove"))
        text = PairDeviceComfirDialog::RemoveMessage(kind, 2);
    else
        text = PairDeviceComfirDialog::ChangeMessage(kind, 2);
    QCOMPARE(text, expected);
}

// The two pages in the application style: on the slots page with both slots paired no text
// runs over another; on the list page both rows are drawn inside the list.
void PairDeviceTest::listPageGrab()
{
    AppTest::LoadCommonWidgetsStyle();
    m_Receiver->setSlot(2, 33, kPairSecondRemoteAddress);
    QVERIFY(open(0, kPairTabletProduct, 16, kPairTabletAddress));
    QVERIFY(openReceiver(1));
    QVERIFY(open(2, kPairRemoteProduct, 32, kPairRemoteAddress));
    PairDevice dialog(nullptr);
    const auto& f = dialog.GetForm();
    dialog.show();
    // The window has to be exposed before the grab, so that the layout and the style have been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage slotsPage = dialog.grab().toImage();
    AppTest::SaveGrab(slotsPage, QStringLiteral("pairdevice_slots"));
    // The slots, the dongle's caption and the steps each keep their own place.
    QCOMPARE(detailOf(*f.PairDevice2), QStringLiteral("c0c1c2c3c4c5"));
    const QStringList overlaps = overlappingTexts(f.page1);
    // On failure the message lists the object names of the colliding labels, such as "a / b".
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral(", "))));
    emit f.PairDevice1->NumberComboxChange(1, 0, 0, NumberCombox::kPairDeviceMenu);
    QCOMPARE(dialog.GetModel()->rowCount(), 2);
    const QImage image = dialog.grab().toImage();
    AppTest::SaveGrab(image, QStringLiteral("pairdevice_list"));
    // The style sheet applies to the whole application, so it is taken off again for the tests
    // that follow.
    qApp->setStyleSheet(QString());

    const QRect list(f.PairDeviceListView->mapTo(&dialog, QPoint(0, 0)), f.PairDeviceListView->size());
    for (int row = 0; row < 2; ++row) {
        // visualRect is relative to the viewport, not to the view or the dialog, so it is shifted
        // through the viewport to the grab's coordinates.
        const QRect rowRect = f.PairDeviceListView->visualRect(dialog.GetModel()->index(row, 0))
                                  .translated(f.PairDeviceListView->viewport()->mapTo(&dialog, QPoint(0, 0)));
        // Checks the left corners: a row cut off at the top or bottom fails, while one wider than
        // the list does not matter.
        QVERIFY2(list.contains(rowRect.topLeft()) && list.contains(rowRect.bottomLeft()), qPrintable(QString::number(row)));
        // Counts pixels darker than mid grey in the first 120 columns of the row, where its text
        // begins. More than 20 of them means that something was drawn there; a row left light and
        // blank stays below that.
        int dark = 0;
        for (int y = rowRect.top(); y <= rowRect.bottom(); ++y)
            for (int x = rowRect.left(); x < rowRect.left() + 120 && x <= rowRect.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        QVERIFY2(dark > 20, qPrintable(QStringLiteral("row %1: %2 dark pixels").arg(row).arg(dark)));
    }
}

#include "PairDeviceTest.moc"
