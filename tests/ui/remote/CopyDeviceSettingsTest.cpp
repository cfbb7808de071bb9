// The dialog that copies another Key Pod's settings, and the Key Pod page's request that runs
// it: the names offered from the remote records of the devices in the slots, the choice, the
// two pages and their sizes, the confirmation with and without a language text, and what the
// page emits when the dialog is accepted, rejected or closed because the page goes.
// The CTablets stand in their slots without an interface; dialogs are answered from timers.

#include "tests/ui/AppTestUtil.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/remote/CopyDeviceSettings.h"
#include "ui/remote/RemoteWidget.h"

#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using CopyLock = std::lock_guard<std::recursive_mutex>;

// CTablets in slots 0, 1, ... whose remote lists hold records of the given names; emptied
// again when it goes.
class CopySlots {
public:
    // An empty name list still puts a CTablet in its slot, just one without remotes. The lock is
    // held until all slots are filled, so no other holder of the mutex sees half of them.
    explicit CopySlots(const QList<QStringList>& namesBySlot)
    {
        CopyLock lock(g_TabletsMutex);
        for (int slot = 0; slot < namesBySlot.size(); ++slot) {
            auto tablet = std::make_unique<CTablet>();
            tablet->m_TabletIndex = slot;
            for (int i = 0; i < namesBySlot[slot].size(); ++i) {
                auto remote = std::make_unique<REMOTEXMLDATA>();
                SetRecordText(remote->name, namesBySlot[slot][i]);
                // Gives each record a key of its own: the second remote in slot 2 gets 2 * 100 +
                // 1, written M000000000201. Keys stay distinct with up to 100 names in a slot.
                SetRecordText(remote->key, QStringLiteral("M%1").arg(slot * 100 + i, 12, 10, QLatin1Char('0')));
                AddRemote(*tablet->m_pXmlData, std::move(remote));
            }
            // The slot receives a bare pointer; m_Tablets keeps the ownership.
            TabletSlots::store(slot, tablet.get());
            m_Tablets.push_back(std::move(tablet));
        }
    }
    // The slots are emptied in the body, before the members are destroyed, so no slot points to a
    // freed CTablet. Tests create this object ahead of the dialog or page, which therefore goes
    // first.
    ~CopySlots()
    {
        CopyLock lock(g_TabletsMutex);
        for (int slot = 0; slot < int(m_Tablets.size()); ++slot)
            TabletSlots::store(slot, nullptr);
    }
    // The record belongs to its CTablet, so the pointer holds only while this object lives. Both
    // indexes must exist; they are not checked.
    REMOTEXMLDATA* Remote(int slot, int index) const { return m_Tablets[size_t(slot)]->m_pXmlData->RemoteList[index]; }

private:
    std::vector<std::unique_ptr<CTablet>> m_Tablets;
};

// Reads the rows from the view's model, so what the list shows can be compared with what
// ListedNames() reports. Without a model the result is empty.
QStringList ModelNames(const CopyDeviceSettings& dialog)
{
    QStringList names;
    const QAbstractItemModel* model = dialog.GetForm().listView->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// Runs answer on the next CopyDeviceSettings shown modally.
void AnswerCopyDialog(std::function<void(CopyDeviceSettings*)> answer)
{
    // To be armed before the modal run starts, since exec() blocks its caller. The timer then
    // fires inside the dialog's own event loop and asks every 5 ms whether the dialog is up.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* dialog = qobject_cast<CopyDeviceSettings*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the answer runs, so an answer that processes events cannot be started a
        // second time. deleteLater() is needed because the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

const QString kBuiltInConfirmation = QStringLiteral(
    "Are you sure you want to replace \"A\" with \"B\" settings?\n\nThis will overwrite previously saved settings.");

} // namespace

class CopyDeviceSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void offeredNames_data();
    void offeredNames();
    void confirmationText_data();
    void confirmationText();
    void pagesAndChoice();
    void pagesGrab();
    void pageEmitsTheChosenRemote_data();
    void pageEmitsTheChosenRemote();
    void pageGoneWhileTheDialogIsOpen();
};

void CopyDeviceSettingsTest::offeredNames_data()
{
    QTest::addColumn<QList<QStringList>>("bySlot");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");

    // B occurs in both slots and must be offered once.
    QTest::newRow("A, B and a second B: only B") << QList<QStringList>{ { "A", "B" }, { "B" } } << "A"
                                                << QStringList{ "B" };
    // The empty slot 1 is passed over without ending the search, and the current A is left out
    // from between C and B.
    QTest::newRow("slot order, then list order")
        << QList<QStringList>{ { "C", "A" }, {}, { "B", "D" } } << "A" << QStringList{ "C", "B", "D" };
    // Names are compared with case: "a" counts as another Key Pod beside "A", while the second "A"
    // is dropped although it is in a different slot.
    QTest::newRow("same name as the current one is not offered")
        << QList<QStringList>{ { "A" }, { "A", "a" } } << "A" << QStringList{ "a" };
    QTest::newRow("no other Key Pod") << QList<QStringList>{ { "A" }, { "A" } } << "A" << QStringList{};
    QTest::newRow("no remote records") << QList<QStringList>{ {}, {} } << "A" << QStringList{};
}

void CopyDeviceSettingsTest::offeredNames()
{
    QFETCH(QList<QStringList>, bySlot);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);
    CopySlots devices(bySlot);
    CopyDeviceSettings dialog(nullptr);
    // Nothing is listed before SetCurrentDevice, so there is nothing to copy yet.
    QVERIFY(!dialog.GetForm().CopyDeviceSettingsOKBtn->isEnabled());
    dialog.SetCurrentDevice(current);
    QCOMPARE(ModelNames(dialog), expected);
    QCOMPARE(dialog.ListedNames(), expected);
    // The first offered Key Pod is chosen at once.
    QCOMPARE(dialog.GetChosenName(), expected.value(0));
    QCOMPARE(dialog.GetForm().CopyDeviceSettingsOKBtn->isEnabled(), !expected.isEmpty());
    QCOMPARE(dialog.GetForm().listView->currentIndex().row(), expected.isEmpty() ? -1 : 0);

    // Filled again: the earlier list and choice go.
    dialog.SetCurrentDevice(expected.value(0, current));
    // The first offered name is now the current one and must leave the list. For rows that offer
    // nothing, value() falls back to the same current name as before.
    QVERIFY(!dialog.ListedNames().contains(expected.value(0, current)));
}

void CopyDeviceSettingsTest::confirmationText_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no language file") << QByteArray() << "A" << "B" << kBuiltInConfirmation;
    QTest::newRow("language file without the key")
        << QByteArray("Common.ok=Gut\n") << "A" << "B" << kBuiltInConfirmation;
    // Marker 1 stands for the current name and marker 2 for the chosen one; this text uses them in
    // reverse order, so replacing by position would fail.
    QTest::newRow("markers replaced") << QByteArray("CopyDeviceSet.Tips=\"###2 nach ###1?\"\n") << "A" << "B"
                                      << "B nach A?";
    // Replacing one marker after the other would go wrong here: once the current name x###2 is
    // inserted, a second pass would also replace the marker inside it. Inserted names must stay as
    // they are.
    QTest::newRow("every marker, names holding markers kept")
        << QByteArray("CopyDeviceSet.Tips=\"###1/###1 <- ###2\"\n") << "x###2" << "y###1"
        << "x###2/x###2 <- y###1";
}

void CopyDeviceSettingsTest::confirmationText()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    AppTest::LanguageFolder folder;
    // With no lines no language file is loaded at all, which is a different case from a file that
    // lacks the key.
    if (!lines.isEmpty())
        folder.Load(lines);
    QCOMPARE(CopyDeviceSettings::ConfirmationText(current, chosen), expected);

    CopySlots devices(QList<QStringList>{ { current, chosen } });
    CopyDeviceSettings dialog(nullptr);
    dialog.SetCurrentDevice(current);
    // The chosen name is the only one offered and thus already selected, so the button leads
    // straight to the confirmation, which must show the same text as the static function.
    dialog.GetForm().CopyDeviceSettingsOKBtn->click();
    QCOMPARE(dialog.GetForm().TipstextEdit->toPlainText(), expected);
}

void CopyDeviceSettingsTest::pagesAndChoice()
{
    CopySlots devices(QList<QStringList>{ { "A", "B", "C" } });
    CopyDeviceSettings dialog(nullptr);
    const CopyDeviceSettings::Form& f = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(502, 468));
    QCOMPARE(f.CopyDeviceSettings2->geometry(), QRect(10, 10, 482, 448));
    QCOMPARE(f.listView->focusPolicy(), Qt::NoFocus);
    QVERIFY(f.TipstextEdit->isReadOnly());
    QVERIFY(f.CopyDeviceSettings2->graphicsEffect());
    dialog.SetCurrentDevice(QStringLiteral("A"));
    QCOMPARE(dialog.ListedNames(), QStringList({ "B", "C" }));

    // A click chooses; COPY shows the confirmation, 502 x 360.
    const QModelIndex second = f.listView->model()->index(1, 0);
    // Setting the index does not emit clicked(), so the next line emits it by hand, as a real
    // click would.
    f.listView->setCurrentIndex(second);
    emit f.listView->clicked(second);
    QCOMPARE(dialog.GetChosenName(), QStringLiteral("C"));
    f.CopyDeviceSettingsOKBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), int(CopyDeviceSettings::ConfirmPage));
    // Dialog and frame shrink together: the frame stays 20 smaller both ways, 482 x 340 here and
    // 482 x 448 on the choice page.
    QCOMPARE(dialog.size(), QSize(502, 360));
    QCOMPARE(f.CopyDeviceSettings2->size(), QSize(482, 340));
    QVERIFY(f.TipstextEdit->toPlainText().contains(QStringLiteral("\"C\"")));

    // CANCEL there goes back with the choice kept.
    f.CopyDeviceSettingsCancelBtn_2->click();
    QCOMPARE(f.stackedWidget->currentIndex(), int(CopyDeviceSettings::ChoicePage));
    QCOMPARE(dialog.size(), QSize(502, 468));
    QCOMPARE(f.CopyDeviceSettings2->size(), QSize(482, 448));
    QCOMPARE(dialog.GetChosenName(), QStringLiteral("C"));
    QCOMPARE(f.listView->currentIndex().row(), 1);
    QVERIFY(f.CopyDeviceSettingsOKBtn->isEnabled());

    // OVERWRITE accepts, CANCEL on the list rejects.
    AnswerCopyDialog([](CopyDeviceSettings* shown) {
        // Both clicks happen within one modal run: the first only changes the page, and the second
        // ends exec().
        shown->GetForm().CopyDeviceSettingsOKBtn->click();
        shown->GetForm().CopyDeviceSettingsOverwriteBtn->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetChosenName(), QStringLiteral("C"));
    // The same dialog is run again, so it is first taken back from the confirmation to the list,
    // whose own CANCEL the next answer clicks.
    f.CopyDeviceSettingsCancelBtn_2->click();
    AnswerCopyDialog([](CopyDeviceSettings* shown) { shown->GetForm().CopyDeviceSettingsCancelBtn->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// Both pages in the application style: COPY and OVERWRITE yellow, CANCEL grey, the separator
// line of the confirmation, the listed name drawn in the list.
void CopyDeviceSettingsTest::pagesGrab()
{
    AppTest::LoadCommonWidgetsStyle();
    // Runs even when a failed check returns early, so the style does not leak into later tests.
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    CopySlots devices(QList<QStringList>{ { "A", "Studio" } });
    CopyDeviceSettings dialog(nullptr);
    const CopyDeviceSettings::Form& f = dialog.GetForm();
    dialog.SetCurrentDevice(QStringLiteral("A"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto centre = [&](const QWidget* widget) { return widget->mapTo(&dialog, widget->rect().center()); };
    // Ranges instead of exact colours. Grey additionally needs three equal channels, which rules
    // out a tinted background.
    const auto yellow = [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 170 && qGreen(c) < 230 && qBlue(c) < 60; };
    const auto grey = [](QRgb c) { return qRed(c) > 225 && qRed(c) < 250 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); };

    const QImage choice = dialog.grab().toImage();
    AppTest::SaveGrab(choice, QStringLiteral("copydevicesettings_choice"));
    // Sums the nested offsets of frame, page and button with half the button's size: 392 across
    // and 411 down. The colours are then read 50 or 60 pixels to the right of the centres.
    QCOMPARE(centre(f.CopyDeviceSettingsOKBtn), QPoint(10 + 314 + 68, 10 + 60 + 322 + 19));
    QVERIFY(yellow(choice.pixel(centre(f.CopyDeviceSettingsOKBtn) + QPoint(60, 0))));
    QVERIFY(grey(choice.pixel(centre(f.CopyDeviceSettingsCancelBtn) + QPoint(50, 0))));
    // visualRect() is relative to the list's viewport, so the row is moved into the dialog's
    // coordinates before pixels are read from the grab.
    const QRect row = f.listView->visualRect(f.listView->model()->index(0, 0))
                          .translated(f.listView->viewport()->mapTo(&dialog, QPoint(0, 0)));
    // Dark pixels in the row's first 80 columns stand for the drawn name; an empty row would leave
    // the count near zero.
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 80; ++x)
            dark += qGray(choice.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(dark > 20, qPrintable(QString::number(dark)));

    f.CopyDeviceSettingsOKBtn->click();
    QTest::qWait(20);
    const QImage confirm = dialog.grab().toImage();
    AppTest::SaveGrab(confirm, QStringLiteral("copydevicesettings_confirm"));
    // A grab is measured in device pixels, so the expected size is scaled by the image's ratio.
    QCOMPARE(confirm.size(), QSize(502, 360) * confirm.devicePixelRatio());
    QVERIFY(yellow(confirm.pixel(centre(f.CopyDeviceSettingsOverwriteBtn) + QPoint(60, 0))));
    QVERIFY(grey(confirm.pixel(centre(f.CopyDeviceSettingsCancelBtn_2) + QPoint(50, 0))));
    const QRgb line = confirm.pixel(f.widget_2->mapTo(&dialog, QPoint(174, 0)));
    QVERIFY2(qGray(line) > 180 && qGray(line) < 240, qPrintable(QString::number(qGray(line))));
}

void CopyDeviceSettingsTest::pageEmitsTheChosenRemote_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("OVERWRITE: the chosen remote's name, 200 + slot, the page's record") << true;
    QTest::newRow("CANCEL: nothing") << false;
}

void CopyDeviceSettingsTest::pageEmitsTheChosenRemote()
{
    QFETCH(bool, overwrite);
    // The page's own name A occurs again in slot 2, and B in slots 1 and 2, so the expected offer
    // is a single B.
    CopySlots devices(QList<QStringList>{ { "A" }, { "B" }, { "A", "B" } });
    REMOTEXMLDATA* own = devices.Remote(0, 0);
    RemoteWidget page(own, nullptr);
    page.SetTabletIndex(0);
    QSignalSpy requests(&page, &RemoteWidget::QStringAndIntSignals);
    QStringList offered;
    QPointer<CopyDeviceSettings> run;
    // The locals are captured by reference. That holds because the answer runs inside
    // RunCopyDeviceSettings() below, before this function goes on.
    AnswerCopyDialog([&](CopyDeviceSettings* shown) {
        offered = shown->ListedNames();
        run = shown;
        if (!overwrite) {
            shown->GetForm().CopyDeviceSettingsCancelBtn->click();
            return;
        }
        shown->GetForm().CopyDeviceSettingsOKBtn->click();
        shown->GetForm().CopyDeviceSettingsOverwriteBtn->click();
    });
    page.RunCopyDeviceSettings();
    QCOMPARE(offered, QStringList{ "B" });
    // The dialog is gone with its run.
    QVERIFY(!run);
    if (!overwrite) {
        QCOMPARE(requests.size(), 0);
        return;
    }
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0][0].toString(), QStringLiteral("B"));
    // 200 plus the page's slot, which SetTabletIndex made 0.
    QCOMPARE(requests[0][1].toInt(), 200);
    // The record sent is the page's own, the one to be overwritten; the source is identified only
    // by its name in the first argument.
    QCOMPARE(requests[0][2].value<REMOTEXMLDATA*>(), own);
}

// The remote unplugged while the dialog is open: its page goes, the dialog with it, and no
// request is made.
void CopyDeviceSettingsTest::pageGoneWhileTheDialogIsOpen()
{
    CopySlots devices(QList<QStringList>{ { "A", "B" } });
    // On the heap because the answer deletes it in the middle of the run.
    auto* page = new RemoteWidget(devices.Remote(0, 0), nullptr);
    page->SetTabletIndex(0);
    QPointer<RemoteWidget> watched(page);
    QPointer<CopyDeviceSettings> run;
    QSignalSpy requests(page, &RemoteWidget::QStringAndIntSignals);
    AnswerCopyDialog([page, &run](CopyDeviceSettings* shown) {
        run = shown;
        shown->GetForm().CopyDeviceSettingsOKBtn->click();
        // Deletes the page while its RunCopyDeviceSettings() is still on the stack, so after the
        // dialog's run that method must not touch the page again.
        delete page;
    });
    page->RunCopyDeviceSettings();
    QVERIFY(!watched);
    QVERIFY(!run);
    // The spy keeps its own list and can still be read after the page is gone.
    QCOMPARE(requests.size(), 0);
}

// Hands ownership to the caller as a QObject, since the class is declared only in this file.
std::unique_ptr<QObject> NewCopyDeviceSettingsTest()
{
    return std::make_unique<CopyDeviceSettingsTest>();
}

#include "CopyDeviceSettingsTest.moc"
