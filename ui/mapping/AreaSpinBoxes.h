#pragma once

// The row of four spin boxes (x, y, width, height) that both area editors show in a group
// box: "X:", "Y:", "W:", "H:" labels right-aligned before each box, in a margin-free
// horizontal layout; the boxes take focus by click and allow 9999 until their ranges are set.

#include <QRect>

class QGroupBox;
class QObject;
class QSpinBox;

struct AreaSpinBoxes {
    QSpinBox* x = nullptr;
    QSpinBox* y = nullptr;
    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;

    // Builds the row inside group at the layout widget's geometry. prefix is the letter of
    // the object names ('S': label_SX, spinBox_SX, ...); layoutSuffix that of the layout and
    // its widget ("_2": horizontalLayoutWidget_2, horizontalLayout_2).
    static AreaSpinBoxes Build(QGroupBox* group, QChar prefix, const QString& layoutSuffix, const QRect& geometry);

    // Sets the four values with the boxes' signals blocked, each clamped into its range.
    void SetValues(const QRect& area) const;
    // The four values as a rectangle.
    QRect Values() const;
    // After the box changed was typed into: keeps the area within full, the one way the box
    // says. x or y typed: the width or height is cut to what is left of full; the width or
    // height typed: x or y moves back so that the area ends at full's edge. The corrected box
    // is set with its signals blocked.
    void KeepWithin(const QObject* changed, const QRect& full) const;
    // Sets the ranges x xMin..xMin + width, y yMin..yMin + height, width 1..width, height
    // 1..height, with the boxes' signals blocked.
    void SetRanges(const QRect& full) const;
};
