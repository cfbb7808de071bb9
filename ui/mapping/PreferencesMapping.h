#pragma once

// The tablet-to-screen mapping panel of the preferences page. For now an empty place in the
// form; the screen and tablet areas come with the mapping page.

#include <QWidget>

class PreferencesMapping : public QWidget {
    Q_OBJECT

public:
    explicit PreferencesMapping(QWidget* parent);
};
