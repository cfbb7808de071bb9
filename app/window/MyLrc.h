#pragma once

// The on-screen action label: a small frameless label near the bottom centre of the primary
// screen that names the function just run (hidden again 1200 ms after the last text), or
// shows the work-area picker's instructions for as long as the pick lasts, or lists the
// remote's dial modes with the one in force marked.
//
// The engine's threads call only SendAction and SendRingList, which emit EmitAction and
// EmitRingLrc; the main window's OnShowLabel and OnShowRinglrc, connected to them with an
// automatic connection, show the text or the list on the GUI thread. Everything else is for
// the GUI thread.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <mutex>

class QTimer;

class MyLrc : public QWidget {
    Q_OBJECT

public:
    static constexpr int AutoHideMs = 1200;

    explicit MyLrc(QWidget* parent = nullptr);

    // Any thread: asks for text to be shown (emits EmitAction and nothing else).
    void SendAction(QString text);

    // Shows text at the bottom centre; with autoHide the label hides AutoHideMs after the
    // last text, without it the label stays until handleTimeout. An empty text changes
    // nothing.
    void ShowText(QString text, bool autoHide);

    // The two steps of ShowText: the text and the size for it, and the place.
    void SetText(QString text);
    void MoveToBottomCenter();

    // The text shown; empty when nothing is.
    QString text() const;

    // Any thread: asks for a list of lines to be shown with line current marked. The lines
    // wait in the label (under its lock) and EmitRingLrc hands them on; a later list
    // replaces one not shown yet.
    void SendRingList(QStringList lines, int current);
    // Shows lines at the bottom centre, one under the other, line current in the text
    // colour and the others dimmed; hidden AutoHideMs after the last text or list. Lines
    // handed on by EmitRingLrc are read under the label's lock. An empty list changes
    // nothing.
    void ShowRingList(const QStringList* lines, int current);
    // The lines shown (one for a text) and the marked one (-1 for a text or nothing).
    QStringList lines() const { return m_Lines; }
    int currentLine() const { return m_nCurrentLine; }

    // The label's size for a text of the given horizontal advance, in a font of the given
    // line spacing and height.
    static QSize SizeForText(int advance, int lineSpacing, int height);
    // The top-left of a label of size at the bottom centre of an available area: its lowest
    // row just above the area's last row.
    static QPoint BottomCenterOf(const QRect& available, QSize size);

signals:
    void EmitAction(QString text);
    void EmitRingLrc(QStringList* list, int index);

public slots:
    // Stops the timer, forgets the text and hides the label.
    void handleTimeout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QColor m_TextColor;
    QFont m_Font;
    QTimer* m_pTimer = nullptr;
    QPoint m_DragOffset;
    QStringList m_Lines;
    float m_fWidth = 0;
    float m_fHeight = 0;
    int m_nLineCount = 0;
    int m_nCurrentLine = -1;
    // The list last sent from any thread, waiting for the GUI thread.
    std::mutex m_RingMutex;
    QStringList m_RingList;
    int m_nRingCurrent = -1;

    // Sizes the label for lines (SizeForText on the widest, with one line height per
    // line).
    void SetLines(const QStringList& lines, int current);
};

// The program's one label, made by the configuration start-up and deleted by the main
// window's destructor; null outside that time.
extern MyLrc* g_pLrc;
