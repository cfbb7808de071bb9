#pragma once

// One running application on the add-application dialog's first step: its icon with its
// name under it, and its full path.

#include <QString>
#include <QToolButton>

class APPToolButton : public QToolButton {
    Q_OBJECT

public:
    APPToolButton(const QString& path, QWidget* parent = nullptr);

    const QString& GetPath() const { return m_strPath; }

private:
    QString m_strPath;
};
