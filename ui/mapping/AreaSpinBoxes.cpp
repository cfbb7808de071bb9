/*
 * Creates a row of four labelled spin boxes for a rectangle's position and size, and moves values
 * between them and a QRect. SetRanges should come before SetValues, since a spin box clamps what
 * it is given to its current range. KeepWithin is meant to follow a user's edit and adjusts the
 * partner of the edited box. Setting values or ranges through these methods emits no signals from
 * the boxes.
 */
#include "ui/mapping/AreaSpinBoxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kAreaSpinInitialMaximum = 9999;

} // namespace

AreaSpinBoxes AreaSpinBoxes::Build(QGroupBox* group, QChar prefix, const QString& layoutSuffix, const QRect& geometry)
{
    // The group owns the holder, and the holder owns the labels and boxes, so the returned
    // pointers are valid only as long as those widgets live.
    auto* holder = new QWidget(group);
    holder->setObjectName(QStringLiteral("horizontalLayoutWidget") + layoutSuffix);
    holder->setGeometry(geometry);
    auto* layout = new QHBoxLayout(holder);
    layout->setObjectName(QStringLiteral("horizontalLayout") + layoutSuffix);
    layout->setContentsMargins(0, 0, 0, 0);

    QSpinBox* boxes[4] = {};
    const char axes[4] = {'X', 'Y', 'W', 'H'};
    for (int i = 0; i < 4; ++i) {
        const QString axis = QString(prefix) + QLatin1Char(axes[i]);
        auto* label = new QLabel(QString(QLatin1Char(axes[i])) + QLatin1Char(':'), holder);
        label->setObjectName(QStringLiteral("label_") + axis);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(label);
        auto* box = new QSpinBox(holder);
        box->setObjectName(QStringLiteral("spinBox_") + axis);
        box->setFocusPolicy(Qt::ClickFocus);
        // QSpinBox stops at 99 by default, which would cut larger values set before SetRanges.
        box->setMaximum(kAreaSpinInitialMaximum);
        layout->addWidget(box);
        boxes[i] = box;
    }
    return AreaSpinBoxes{boxes[0], boxes[1], boxes[2], boxes[3]};
}

void AreaSpinBoxes::SetValues(const QRect& area) const
{
    const QSignalBlocker bx(x), by(y), bw(width), bh(height);
    x->setValue(area.x());
    y->setValue(area.y());
    width->setValue(area.width());
    height->setValue(area.height());
}

QRect AreaSpinBoxes::Values() const
{
    return QRect(x->value(), y->value(), width->value(), height->value());
}

void AreaSpinBoxes::SetRanges(const QRect& full) const
{
    const QSignalBlocker bx(x), by(y), bw(width), bh(height);
    // Uses x + width because QRect::right() is one less: a full area 1920 wide at 0 allows x from
    // 0 to 1920.
    x->setRange(full.x(), full.x() + full.width());
    y->setRange(full.y(), full.y() + full.height());
    // The inner qMax keeps the maximum from falling below the minimum of 1 when the full area is
    // empty.
    width->setRange(1, qMax(1, full.width()));
    height->setRange(1, qMax(1, full.height()));
}

void AreaSpinBoxes::KeepWithin(const QObject* changed, const QRect& full) const
{
    const QRect v = Values();
    const int right = v.x() - full.x() + v.width();
    const int bottom = v.y() - full.y() + v.height();
    QSpinBox* corrected = nullptr;
    int value = 0;
    // The edited box keeps its value and its partner gives way. With a full area at x 100 and 800
    // wide, x 500 and width 600 reach 400 + 600 = 1000; if x was edited, width becomes 800 - 400 =
    // 400, and if width was edited, x becomes 100 + 800 - 600 = 300.
    if (changed == x && right > full.width()) {
        corrected = width;
        value = full.width() - (v.x() - full.x());
    } else if (changed == y && bottom > full.height()) {
        corrected = height;
        value = full.height() - (v.y() - full.y());
    } else if (changed == width && right > full.width()) {
        corrected = x;
        value = full.x() + full.width() - v.width();
    } else if (changed == height && bottom > full.height()) {
        corrected = y;
        value = full.y() + full.height() - v.height();
    }
    if (!corrected)
        return;
    // Blocking keeps the correction from triggering another change handler, so a caller that needs
    // the corrected area has to read Values() afterwards.
    const QSignalBlocker blocker(corrected);
    corrected->setValue(value);
}
