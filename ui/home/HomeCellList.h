#pragma once

// The home page's cells: the ordered list of HOMECELLDATA (connection order; only the first
// eight are shown) and the eight cell widgets of the form, each asked of the form when a record
// first stands at its place. The main window's operations of the same names call in here.

#include "ui/home/HomeCellData.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class HomePenInfoWidget;
class QListWidgetItem;

class HomeCellList {
public:
    static constexpr int kShownCells = 8;

    // Gives the cell at a place (0 to 7, in form order), hidden, the first time a record stands
    // there; asked once a place. A window without devices makes none.
    using CellMaker = std::function<HomePenInfoWidget*(int index)>;
    void SetCellMaker(CellMaker make) { m_MakeCell = std::move(make); }

    // A filled cell record: picture and name by device type and pen kind (HomeCellPenKind).
    static HOMECELLDATA MakeHomeCellData(int deviceType, QListWidgetItem* owner, const QString& name, int penKind,
                                         const QString& model);

    // Inserts at position (clamped to the list), or appends.
    void Insert(int position, const HOMECELLDATA& cell);
    void Append(const HOMECELLDATA& cell) { m_List.append(cell); }
    // Copies the first eight records into their cells (made as needed) and hides the cells
    // left over.
    void UpdateHomeCells();
    // Forgets every record and hides every cell.
    void Clear();
    // Removes the first record of owner; 1 when one was removed. The cells are not refreshed.
    int RemoveCellByItem(QListWidgetItem* owner);
    // Updates the record and cell of owner among the first eight; nothing when none matches.
    void UpdateHomeCellBattery(QListWidgetItem* owner, bool charging, int percent);
    void UpdateHomeCellName(QListWidgetItem* owner, const QString& name);

    const QList<HOMECELLDATA>& list() const { return m_List; }
    // The cell at a place; null while no record has stood there.
    HomePenInfoWidget* cell(int index) const { return m_Cells[index]; }

private:
    int ShownIndexOf(QListWidgetItem* owner) const;
    HomePenInfoWidget* MadeCell(int index);

    QList<HOMECELLDATA> m_List;
    std::array<HomePenInfoWidget*, kShownCells> m_Cells{};
    CellMaker m_MakeCell;
};
