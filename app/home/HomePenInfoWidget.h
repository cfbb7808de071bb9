#pragma once

// One device cell of the home page. For now an empty place in the form; the picture, name,
// rename button and battery gauge come with the home page.

#include <QWidget>

class HomePenInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit HomePenInfoWidget(QWidget* parent);
};
