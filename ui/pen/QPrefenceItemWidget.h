#pragma once

// The row of device buttons on the preferences page. For now an empty place in the form;
// the buttons and the selection come with the device pages.

#include <QWidget>

class QPrefenceItemWidget : public QWidget {
    Q_OBJECT

public:
    explicit QPrefenceItemWidget(QWidget* parent);
};
