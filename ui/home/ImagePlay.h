#pragma once

// The home page's banner pictures. For now an empty place in the form; the pictures, their
// dots and buttons come with the home page.

#include <QWidget>

class ImagePlay : public QWidget {
    Q_OBJECT

public:
    explicit ImagePlay(QWidget* parent);
};
