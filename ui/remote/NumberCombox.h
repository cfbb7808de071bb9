#pragma once

// A numbered function chooser (the radial menu's eight sectors). For now it keeps its number,
// menu type, stored assignment and its own enabled flag; the pop-up and its functions come
// with the remote pages.

#include <QString>
#include <QWidget>

class NumberCombox : public QWidget {
    Q_OBJECT

public:
    // The menu type of the radial menu's choosers.
    static constexpr int RadialMenuType = 6;

    explicit NumberCombox(QWidget* parent);

    // A value above 0 becomes the chooser's number; other values are ignored.
    void SetNumber(int number);
    void SetMenuType(int menuType);
    // Keeps the stored assignment: its action and its function text.
    void SetAction(int actionId, QString functionText);
    // The chooser's own enabled flag (true after construction); the widget's enabled state
    // stays as it is.
    void setEnabled(bool on);

    int GetNumber() const { return m_iNumber; }
    int GetMenuType() const { return m_iMenuType; }
    int GetAction() const { return m_iAction; }
    const QString& GetFunctionText() const { return m_strFunctionText; }
    bool IsChooserEnabled() const { return m_bChooserEnabled; }

signals:
    void NumberComboxChange(int number, short functionId, short actionId, QString functionText);

public slots:
    // Hides the chooser's pop-up.
    void OnHideDialog();

private:
    int m_iNumber = 0;
    int m_iMenuType = 0;
    int m_iAction = 0;
    QString m_strFunctionText;
    bool m_bChooserEnabled = true;
};
