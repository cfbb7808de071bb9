#pragma once

// The left list's item painter: an item is drawn by its own enabled flag, not by the list's.
// The style sheet draws disabled items as separators; a list disabled while no device is
// listed would otherwise draw its Home item as one too.

#include <QStyledItemDelegate>

class LeftListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LeftListDelegate(QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
