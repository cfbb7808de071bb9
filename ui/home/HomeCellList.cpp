/*
 * Keeps the records of the home page's cells in m_List and shows the first kShownCells of them in
 * widgets made on demand. The record at index i belongs in widget i, so after Insert or
 * RemoveCellByItem, which change only the list, UpdateHomeCells must run before the two match
 * again. Battery and name updates find their record by its owner and write both record and widget.
 * The owner is compared as a pointer and never dereferenced here.
 */
#include "ui/home/HomeCellList.h"

#include "ui/home/HomePenInfoWidget.h"
#include "ui/language/LanguageText.h"

#include <QDebug>

namespace {

constexpr int kRemoteType = 32;
constexpr int kRemote21Type = 33;
constexpr int kDisplay24Type = 48;
constexpr int kDisplay16Type = 50;
const QString kPicturePrefix = QStringLiteral(":/image/Res/");

// The pictures of the 12-inch models carry this suffix.
QString PictureSuffix(int deviceType)
{
    return deviceType == 18 || deviceType == 21 ? QStringLiteral("12") : QString();
}

} // namespace

// The pen kind is tested first, so a pen's cell ignores name and model and has neither gauge nor
// rename button. For device type 18 a large pen gets ":/image/Res/Large Pen12.png".
HOMECELLDATA HomeCellList::MakeHomeCellData(int deviceType, QListWidgetItem* owner, const QString& name,
                                            int penKind, const QString& model)
{
    HOMECELLDATA cell;
    cell.owner = owner;
    const QString suffix = PictureSuffix(deviceType);
    if (penKind == HomeCellLargePen) {
        cell.picture = kPicturePrefix + QStringLiteral("Large Pen") + suffix + QStringLiteral(".png");
        cell.name = LanguageText(QStringLiteral("MainWindow.LargePen"), QStringLiteral("3-Button Pen"));
    } else if (penKind == HomeCellThinPen) {
        cell.picture = kPicturePrefix + QStringLiteral("Thin Pen") + suffix + QStringLiteral(".png");
        cell.name = LanguageText(QStringLiteral("MainWindow.ThinPen"), QStringLiteral("Thin Pen"));
    } else if (deviceType == kRemoteType || deviceType == kRemote21Type) {
        cell.picture = kPicturePrefix + (deviceType == kRemoteType ? QStringLiteral("Remote.png")
                                                                   : QStringLiteral("Remote21.png"));
        cell.name = name;
        cell.bBattery = 1;
        cell.bCustomButton = 1;
    } else {
        cell.picture = kPicturePrefix + QStringLiteral("Home_") + model + suffix + QStringLiteral(".png");
        cell.name = name;
        // Types 48 and 50 have a rename button and no gauge; other types reaching this branch have
        // it the other way round.
        const bool display = deviceType == kDisplay24Type || deviceType == kDisplay16Type;
        cell.bBattery = display ? 0 : 1;
        cell.bCustomButton = display ? 1 : 0;
    }
    return cell;
}

void HomeCellList::Insert(int position, const HOMECELLDATA& cell)
{
    // A position below 0 inserts at the front and one past the end appends. Duplicate owners are
    // not refused; lookups then find the first.
    m_List.insert(qBound(0, position, int(m_List.size())), cell);
}

void HomeCellList::UpdateHomeCells()
{
    const int shown = qMin(int(m_List.size()), kShownCells);
    for (int i = 0; i < shown; ++i) {
        HomePenInfoWidget* cell = MadeCell(i);
        // No widget could be made for this index; its record stays in the list.
        if (!cell)
            continue;
        const HOMECELLDATA& data = m_List[i];
        // Set on every pass, since widget i may have stood for another record: once the first of
        // three is removed, widget 0 takes over the second record and widget 2 is hidden.
        cell->m_pOwner = data.owner;
        cell->SetBatteryVisible(data.bBattery != 0);
        cell->SetCustomButtonVisible(data.bCustomButton != 0);
        cell->SetPicture(data.picture);
        cell->SetName(data.name);
        if (data.bBattery)
            cell->SetBatteryValue(data.percent, data.bCharging);
        // Shown last, when the old contents have been replaced.
        cell->SetCellVisible(true);
    }
    for (int i = shown; i < kShownCells; ++i) {
        if (m_Cells[i]) {
            // A hidden cell stands for nothing: its item may be deleted.
            m_Cells[i]->m_pOwner = nullptr;
            m_Cells[i]->SetCellVisible(false);
        }
    }
}

// Makes a widget at its first use and keeps it for reuse. Without a maker, or if it returns null,
// the answer is null and the next call tries again.
HomePenInfoWidget* HomeCellList::MadeCell(int index)
{
    if (!m_Cells[index] && m_MakeCell)
        m_Cells[index] = m_MakeCell(index);
    return m_Cells[index];
}

void HomeCellList::Clear()
{
    m_List.clear();
    UpdateHomeCells();
}

// Returns the number of records removed, 0 or 1. The widget keeps its owner pointer until
// UpdateHomeCells runs.
int HomeCellList::RemoveCellByItem(QListWidgetItem* owner)
{
    if (!owner || m_List.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_List.size(); ++i) {
        if (m_List[i].owner == owner) {
            m_List.removeAt(i);
            qDebug() << "RemoveCellByItem" << m_List.size();
            return 1;
        }
    }
    return 0;
}

// The index holds for m_List and m_Cells alike; a record beyond the shown ones gives -1, like an
// unknown or null owner.
int HomeCellList::ShownIndexOf(QListWidgetItem* owner) const
{
    if (!owner)
        return -1;
    const int shown = qMin(int(m_List.size()), kShownCells);
    for (int i = 0; i < shown; ++i) {
        if (m_List[i].owner == owner)
            return i;
    }
    return -1;
}

void HomeCellList::UpdateHomeCellBattery(QListWidgetItem* owner, bool charging, int percent)
{
    const int i = ShownIndexOf(owner);
    if (i < 0)
        return;
    // Stored in the record too, so that the next UpdateHomeCells paints the same values again.
    m_List[i].bCharging = charging ? 1 : 0;
    m_List[i].percent = qint16(percent);
    if (m_Cells[i])
        m_Cells[i]->SetBatteryValue(m_List[i].percent, m_List[i].bCharging);
}

void HomeCellList::UpdateHomeCellName(QListWidgetItem* owner, const QString& name)
{
    const int i = ShownIndexOf(owner);
    if (i < 0)
        return;
    m_List[i].name = name;
    // The widget may not have been made yet; it then gets the name from the record.
    if (m_Cells[i])
        m_Cells[i]->SetName(name);
}
