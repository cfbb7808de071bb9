#pragma once

// The picture of the pen display with its virtual-control area. For now an empty place in
// the form; the picture and the area come with the display controls.

#include <QWidget>

class VegaUISelectAreaWidget : public QWidget {
    Q_OBJECT

public:
    explicit VegaUISelectAreaWidget(QWidget* parent);
};
