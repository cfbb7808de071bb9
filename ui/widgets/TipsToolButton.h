#pragma once

// The "?" help button of the pages: a press shows its note (TipsWidget) beside the button;
// the note stays up after the release and goes away when it loses activation (the user
// clicked elsewhere), when setButtonStatus(false) or OnHideDialog is called. The icon shows
// whether the note is up (active), not (inactive), or the button is disabled.

#include <QIcon>
#include <QToolButton>

class TipsWidget;

class TipsToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit TipsToolButton(QWidget* parent = nullptr);

    void SetTipsText(const QString& text, bool isLink);
    // Offset of the note's top-left corner from the button's global top-left; (-6, 16) at first.
    void SetTipsOffset(int dx, int dy);
    // The note's size, without its 10-pixel margin (TipsWidget::SetTipsSize).
    void SetTipsSize(int width, int height);
    // The icons while the note is up and while not; the disabled icon is the inactive path
    // with "_disabled" before its last ".png" (the whole path + "_disabled.png" without one).
    void SetIcons(const QString& activeIcon, const QString& inactiveIcon);

    // The note, made on the first call.
    TipsWidget* GetTipsWidget() const;

    // The disabled icon's path for an inactive icon's path.
    static QString DisabledIconPath(const QString& inactiveIcon);

public slots:
    // true: shows the note; false: hides it unless the button is held down.
    void setButtonStatus(bool bPress);
    // The device changed or a pen display went away: the note closes.
    void OnHideDialog();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowNote();
    void HideNoteUnlessPressed();
    const QIcon& RestingIcon() const;

    // A text set before the note was made.
    struct PendingText {
        QString text;
        bool set = false;
    };

    bool m_bShown = false;
    mutable TipsWidget* m_pTipsWidget = nullptr;
    mutable PendingText m_PendingPlain;
    mutable PendingText m_PendingLink;
    bool m_bLinkLast = false;
    QSize m_PendingSize;
    QIcon m_ActiveIcon;
    QIcon m_InactiveIcon;
    QIcon m_DisabledIcon;
    int m_iDx;
    int m_iDy;
    bool m_bPressed = false;
};
