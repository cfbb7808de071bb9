#pragma once

// The pen tablet's picture on its device page, with the four corner-light marks: each corner
// is an L of two thin framed labels (a horizontal bar 8 x 2 and a vertical bar 2 x 8) drawn in
// the light's colour around the picture's active area.

#include <QString>
#include <QWidget>

class QLabel;

class TabletCornerWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 426;
    static constexpr int kHeight = 309;
    // Marks before the first colour is known.
    static constexpr const char* kInitialColor = "#000000";

    explicit TabletCornerWidget(QWidget* parent);

    // The picture of the model (the second series, types 18 and 21, has a picture of its
    // own) and, for a model of the mark table, the marks placed around its active area;
    // another model leaves the marks where they are.
    void SetModel(QString modelName, short deviceType);
    // Every mark framed in the colour ("#RRGGBB"), then repainted.
    void SetLightColor(QString colour);

private:
    enum Mark { Corner1, Corner2, Corner3, Corner4, Corner1_2, Corner2_2, Corner3_2, Corner4_2, MarkCount };

    QLabel* m_pPicture = nullptr;
    QLabel* m_Marks[MarkCount] = {};
};
