#pragma once

// The note of a help button: a frameless tool window that stays on top and shows a plain text
// or a text with links. Its owning TipsToolButton shows it at the button and hides it; the
// note asks the button to hide it when it loses activation (the user clicked elsewhere).

#include <QMetaObject>
#include <QWidget>

class QLabel;
class QTextEdit;

class TipsWidget : public QWidget {
    Q_OBJECT

public:
    // parent: the owning TipsToolButton, whose setButtonStatus(false) hides the note.
    explicit TipsWidget(QWidget* parent);
    ~TipsWidget() override;

    // isLink: text is rich text with links, shown by the link label (links open in the
    // browser); otherwise the plain text box shows it.
    void SetTipsText(const QString& text, bool isLink);
    // The frame's distance from the window's edges, each way.
    static constexpr int kWindowMargin = 10;

    // The note's frame becomes width x height, the window 20 px larger each way.
    void SetTipsSize(int width, int height);
    // The frame height that shows the whole present text at a frame width of width, and no
    // more.
    int FittedHeight(int width) const;

signals:
    void TipsWidgetShow(bool shown);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QWidget* m_pFrame;
    QTextEdit* m_pTextEdit;
    QLabel* m_pLinkLabel;
    QMetaObject::Connection m_ButtonConnection;
};
