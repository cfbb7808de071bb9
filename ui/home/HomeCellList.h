#pragma once

// The home page's cells: the ordered list of HOMECELLDATA (connection order; only the first
// eight are shown) and the eight cell widgets of the form. The main window's operations of
// the same names call in here.

#include "ui/home/HomeCellData.h"

#include <QList>
#include <QString>

#include <array>

class HomePenInfoWidget;
class QListWidgetItem;

class HomeCellList {
public:
    static constexpr int kShownCells = 8;

    // The eight cells of the form, in form order.
    void SetCells(const std::array<HomePenInfoWidget*, kShownCells>& cells) { m_Cells = cells; }

    // A filled cell record: picture and name by device type and pen kind (HomeCellPenKind).
    static HOMECELLDATA MakeHomeCellData(int deviceType, QListWidgetItem* owner, const QString& name, int penKind,
                                         const QString& model);

    // Inserts at position (clamped to the list), or appends.
    void Insert(int position, const HOMECELLDATA& cell);
    void Append(const HOMECELLDATA& cell) { m_List.append(cell); }
    // Copies the first eight records into the cells and hides the cells left over.
    void UpdateHomeCells();
    // Forgets every record and hides every cell.
    void Clear();
    // Removes the first record of owner; 1 when one was removed. The cells are not refreshed.
    int RemoveCellByItem(QListWidgetItem* owner);
    // Updates the record and cell of owner among the first eight; nothing when none matches.
    void UpdateHomeCellBattery(QListWidgetItem* owner, bool charging, int percent);
    void UpdateHomeCellName(QListWidgetItem* owner, const QString& name);

    const QList<HOMECELLDATA>& list() const { return m_List; }
    HomePenInfoWidget* cell(int index) const { return m_Cells[index]; }

private:
    int ShownIndexOf(QListWidgetItem* owner) const;

    QList<HOMECELLDATA> m_List;
    std::array<HomePenInfoWidget*, kShownCells> m_Cells{};
};
