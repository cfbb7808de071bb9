#pragma once

// The application bar: one entry per registered application after the catch-all entry
// "Other.app" (all other applications). For now it holds the catch-all entry only; the
// entries, their pages and the selection by the user come with the functions page.

#include <QString>
#include <QStringList>
#include <QWidget>

class QAppItemWidget : public QWidget {
    Q_OBJECT

public:
    // The path of the catch-all entry.
    static const QString OtherAppName; // "Other.app"

    explicit QAppItemWidget(QWidget* parent);

    // The path of the selected entry ("Other.app" for the catch-all entry).
    QString GetCurItemName() const;
    // Removes every entry but the catch-all entry and selects it.
    void ClearAppItems();
    // Selects entry n (0 is the catch-all entry); n outside the entries changes nothing.
    void SetCurrentItem(int n);

signals:
    void onSelectAppItem(QString path, int index);

private:
    QStringList m_Items{OtherAppName};
    int m_iCurrent = 0;
};
