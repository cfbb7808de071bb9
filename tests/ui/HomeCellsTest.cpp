// The home page's cells: what a cell shows per device type and pen kind, the first eight
// records shown and the rest kept, updates that reach only shown records, removal by owner.

#include "ui/home/HomeCellList.h"
#include "ui/home/HomePenInfoWidget.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

// Checks HomeCellList as records matched by position with widgets. MakeHomeCellData turns a device
// type into a record, Append and Insert store it, and UpdateHomeCells asks the cell maker for the
// widgets still lacking and fills them from the records. Adding or removing records therefore
// shows on the page only after the next UpdateHomeCells, while a battery update reaches a shown
// cell at once. Records are found by the address of their owner item, so the tests use blank
// QListWidgetItem objects purely as identities.
class HomeCellsTest : public QObject {
    Q_OBJECT

private slots:
    void cellByTypeAndPenKind_data();
    void cellByTypeAndPenKind();
    void firstEightShownRestKept();
    void removalByOwner();
    void pictureReleaseReportsOwner();
};

// Pen kind 0 stands for the device itself, which keeps the name it is given; kinds 1 and 2 replace
// that name with the pen's own. So type 16 gives "3-Button Pen" with kind 1 but "Pod" with kind 0.
void HomeCellsTest::cellByTypeAndPenKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("penKind");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("battery");
    QTest::addColumn<bool>("renameButton");
    QTest::newRow("large pen") << 16 << 1 << "" << ":/image/Res/Large Pen.png" << "3-Button Pen" << false << false;
    QTest::newRow("large pen of a 12-inch tablet") << 18 << 1 << "" << ":/image/Res/Large Pen12.png"
                                                   << "3-Button Pen" << false << false;
    QTest::newRow("thin pen of a 12-inch tablet") << 21 << 2 << "" << ":/image/Res/Thin Pen12.png" << "Thin Pen"
                                                  << false << false;
    QTest::newRow("key pod") << 32 << 0 << "" << ":/image/Res/Remote.png" << "Pod" << true << true;
    QTest::newRow("key pod 21") << 33 << 0 << "" << ":/image/Res/Remote21.png" << "Pod" << true << true;
    QTest::newRow("pen display") << 48 << 0 << "DisplayTabletAlto" << ":/image/Res/Home_DisplayTabletAlto.png"
                                 << "Pod" << false << true;
    QTest::newRow("pen tablet") << 16 << 0 << "PenTablet" << ":/image/Res/Home_PenTablet.png" << "Pod" << true
                                << false;
    // Type 18 adds 12 to the picture's name: PenTablet gives Home_PenTablet12.png here, against
    // Home_PenTablet.png for type 16.
    QTest::newRow("12-inch pen tablet") << 18 << 0 << "PenTablet" << ":/image/Res/Home_PenTablet12.png" << "Pod"
                                        << true << false;
}

void HomeCellsTest::cellByTypeAndPenKind()
{
    QFETCH(int, type);
    QFETCH(int, penKind);
    QFETCH(QString, model);
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(bool, battery);
    QFETCH(bool, renameButton);
    QListWidgetItem owner;
    const HOMECELLDATA cell = HomeCellList::MakeHomeCellData(type, &owner, QStringLiteral("Pod"), penKind, model);
    QCOMPARE(cell.picture, picture);
    QCOMPARE(cell.name, name);
    QCOMPARE(cell.bBattery != 0, battery);
    QCOMPARE(cell.bCustomButton != 0, renameButton);
    QCOMPARE(cell.owner, &owner);
    // The level starts at 0 even for cells that have a battery, until an update brings one.
    QCOMPARE(cell.percent, qint16(0));
    // The shipped picture exists.
    QVERIFY2(QFile::exists(picture), qPrintable(picture));
}

void HomeCellsTest::firstEightShownRestKept()
{
    QWidget page;
    std::array<HomePenInfoWidget*, HomeCellList::kShownCells> cells{};
    QList<int> asked;
    HomeCellList list;
    // The maker notes each index it is asked for, so the test can tell both which cells were made
    // and that none was made twice. The page owns the widgets as their parent.
    list.SetCellMaker([&](int index) {
        asked << index;
        cells[index] = new HomePenInfoWidget(&page);
        // Hidden at creation, so a cell found visible later was shown by UpdateHomeCells.
        cells[index]->hide();
        return cells[index];
    });
    // A child widget counts as visible only while its parents are, so the isVisible checks below
    // need the page shown.
    page.show();
    // Held by pointer because the records keep the items' addresses, which must not change when
    // the vector grows.
    std::vector<std::unique_ptr<QListWidgetItem>> owners;
    const auto append = [&](int count) {
        for (int i = 0; i < count; ++i) {
            owners.push_back(std::make_unique<QListWidgetItem>());
            // The owner is already in the vector here, so size() - 1 is its index: the first
            // record is "Pod 0" and the ninth "Pod 8".
            list.Append(HomeCellList::MakeHomeCellData(32, owners.back().get(),
                                                       QString("Pod %1").arg(owners.size() - 1), 0, {}));
        }
    };
    // Cells are made for the places records stand at, when shown; once each.
    list.UpdateHomeCells();
    QVERIFY(asked.isEmpty());
    append(2);
    QVERIFY(asked.isEmpty());
    list.UpdateHomeCells();
    QCOMPARE(asked, (QList<int>{0, 1}));
    QVERIFY(cells[1]->isVisible());
    QCOMPARE(list.cell(2), nullptr);
    list.UpdateHomeCells();
    // 2 + 7 makes nine records for eight places. Only indexes 2 to 7 are asked for now, since
    // cells 0 and 1 exist already.
    append(7);
    list.UpdateHomeCells();
    QCOMPARE(asked, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (HomePenInfoWidget* cell : cells)
        QVERIFY(cell->isVisible());
    QCOMPARE(cells[7]->m_pOwner, owners[7].get());
    QVERIFY(cells[0]->battery()->isVisible());
    QVERIFY(cells[0]->renameButton()->isVisible());

    // The ninth record takes no updates while it stands beyond the eighth place.
    list.UpdateHomeCellName(owners[8].get(), QStringLiteral("Renamed"));
    list.UpdateHomeCellBattery(owners[8].get(), true, 50);
    // The record itself is unchanged, so an update to a record out of view is dropped, not kept
    // for when it moves up.
    QCOMPARE(list.list()[8].name, QStringLiteral("Pod 8"));
    QCOMPARE(list.list()[8].percent, qint16(0));
    // A shown one does, record and cell.
    list.UpdateHomeCellBattery(owners[2].get(), true, 70);
    QCOMPARE(list.list()[2].percent, qint16(70));
    QCOMPARE(cells[2]->battery()->GetLevel(), 70);
    QVERIFY(cells[2]->battery()->IsCharging());
    list.UpdateHomeCellName(owners[3].get(), QStringLiteral("Desk pod"));
    QCOMPARE(list.list()[3].name, QStringLiteral("Desk pod"));

    // Removing an earlier record brings the ninth into view.
    QCOMPARE(list.RemoveCellByItem(owners[0].get()), 1);
    list.UpdateHomeCells();
    // Records move up by one while the widgets stay in place: the ninth goes from index 8 to 7,
    // and the record charged to 70 from 2 to 1, so cell 1 now shows its level.
    QCOMPARE(cells[7]->m_pOwner, owners[8].get());
    QCOMPARE(cells[1]->battery()->GetLevel(), 70);
    QCOMPARE(list.list().size(), 8);

    // Fewer records hide the cells left over.
    QCOMPARE(list.RemoveCellByItem(owners[8].get()), 1);
    list.UpdateHomeCells();
    QVERIFY(cells[6]->isVisible());
    QVERIFY(!cells[7]->isVisible());
}

void HomeCellsTest::removalByOwner()
{
    HomeCellList list;
    QListWidgetItem a, b;
    QCOMPARE(list.RemoveCellByItem(&a), 0); // empty list
    list.Append(HomeCellList::MakeHomeCellData(16, &a, QStringLiteral("A"), 0, QStringLiteral("PenTablet")));
    // Inserting at 0 moves A to index 1, so removing B below has to bring A back to the front.
    list.Insert(0, HomeCellList::MakeHomeCellData(16, &b, QStringLiteral("B"), 0, QStringLiteral("PenTablet")));
    QCOMPARE(list.list()[0].owner, &b);
    // The result is the number of records removed; a null or unknown owner matches none and gives
    // 0.
    QCOMPARE(list.RemoveCellByItem(nullptr), 0);
    QListWidgetItem stranger;
    QCOMPARE(list.RemoveCellByItem(&stranger), 0);
    QCOMPARE(list.RemoveCellByItem(&b), 1);
    QCOMPARE(list.list().size(), 1);
    QCOMPARE(list.list()[0].owner, &a);
    // Updates without cells change the record only.
    list.UpdateHomeCellBattery(&a, false, 33);
    QCOMPARE(list.list()[0].percent, qint16(33));
}

void HomeCellsTest::pictureReleaseReportsOwner()
{
    HomePenInfoWidget cell(nullptr);
    QListWidgetItem owner;
    cell.m_pOwner = &owner;
    cell.resize(154, 175);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QList<QListWidgetItem*> clicked;
    connect(&cell, &HomePenInfoWidget::ItemClicked, this, [&clicked](QListWidgetItem* item) { clicked << item; });
    // Only a release is sent, with no press before it, so the click is reported on release alone.
    QTest::mouseRelease(cell.pictureLabel(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicked, QList<QListWidgetItem*>{&owner});
    // The spy starts after the click, so its count covers only the hiding of the cell, which has
    // to close an open menu once.
    QSignalSpy closeMenu(&cell, &HomePenInfoWidget::CloseMenu);
    cell.SetCellVisible(false);
    QCOMPARE(closeMenu.size(), 1);
    QVERIFY(!cell.isVisible());
}

QTEST_MAIN(HomeCellsTest)
#include "HomeCellsTest.moc"
