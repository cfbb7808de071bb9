#pragma once

// The overlay on the pen display while its pen drives another monitor: over the part of the
// pen display's surface that maps to that monitor, a "Switch Display" button, a close button,
// the target's name and either that area in yellow or, for all displays, a small picture of
// the monitors. A top-level window of its own; it deletes itself when closed: hold it in a
// QPointer.

#include "ui/mapping/ChangeScreenNameTips.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;

class VegaWorkAreaWidget : public QWidget {
    Q_OBJECT

public:
    // ButtonSignal's second argument.
    static constexpr int kSwitchDisplayAction = 1;
    static constexpr int kCloseAction = 2;
    static constexpr int kMinFontSize = 6;

    VegaWorkAreaWidget(int TabletID, QWidget* parent);

    void SetAllDisplays(bool allDisplays);
    // R: the area in the toolkit's global coordinates; the name tip shows at (tipX, tipY).
    void SetArea(QRect area, QString name, int tipX, int tipY);

    int tabletId() const { return m_TabletID; }
    int nameFontSize() const { return m_nNameFontSize; }
    bool allDisplays() const { return m_bAllDisplays; }
    QRect area() const { return m_Area; }
    QPushButton* switchButton() const { return m_pSwitchButton; }
    QPushButton* closeButton() const { return m_pCloseButton; }
    ChangeScreenNameTips* tips() const { return m_pTips; }

signals:
    void ButtonSignal(int TabletID, int action);

public slots:
    void CloseWidget();
    void on_VegaWorkAreaSwithDisplay_clicked();
    void on_VegaWorkAreaCloseBtn_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_TabletID = 0;
    QString m_strScreenName;
    bool m_bAllDisplays = false;
    QRect m_Area;
    int m_nNameFontSize = 26;
    QPushButton* m_pSwitchButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPointer<ChangeScreenNameTips> m_pTips;
};
