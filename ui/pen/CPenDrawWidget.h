#pragma once

// The pressure dialog's test area: draws the pen's strokes where the pen touches it, with a
// width that follows the output pressure, and shows the pressure as a percentage. Pen
// positions arrive in native desktop pixels and are turned into the widget's own pixels
// through the monitor tables.
//
// A report at pen speed costs no painting: its piece of stroke waits in a short list and is
// drawn onto the canvas at the widget's next paint (or when the list is full, or the canvas is
// read), with only the piece's own rectangle marked for repainting; the percentage's text is
// set as the window starts its next paint, and only when its whole number changed: once a frame
// at most. The widget paints every pixel of itself (its style sheet's background where the
// canvas does not cover it), so what lies under it is not painted again.

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

// Shared by every test area: the tip was down at the last drawn report, the last report lay
// outside its test area.
extern bool g_bTestTipDown;
extern bool g_bTestPenOutside;

class CPenDrawWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr double kFullPressure = 8191.0;

    explicit CPenDrawWidget(QWidget* parent = nullptr);

    // One decoded pen report: tip down, output pressure 0..8191, position in native desktop
    // pixels. Nothing while the cursor is outside the widget; nothing drawn for a point on no
    // monitor or a widget on no logical monitor.
    void DrawPenData(bool tipDown, ushort pressure, double x, double y);
    void SetBackgroundColor(QString colour);
    void SetBackgroundImage(QString path);
    void SetPenColor(QString colour);
    void ShowPercentLabel(bool show);

    // The percentage's label: its text follows the reports from the window's next paint on.
    QLabel* percentLabel() const { return m_pPercentLabel; }
    QPushButton* clearButton() const { return m_pClearButton; }
    // The strokes drawn so far (those waiting for the next paint drawn first).
    const QPixmap& canvas();
    float scale() const { return m_fScale; }

    QString m_strPrefix = QStringLiteral("Pressure");

    // Where the cursor is, in global logical pixels; tests replace it. Null: QCursor::pos().
    static std::function<QPoint()> s_CursorPos;

public slots:
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A piece of stroke waiting to be drawn, in canvas coordinates.
    struct Segment {
        QPointF from;
        QPointF to;
        qreal width;
    };
    static constexpr int kWaitingSegments = 64;

    void FreshCanvas(const QSize& size);
    void AddSegment(const QPointF& from, const QPointF& to, qreal width);
    void DrawWaitingSegments();
    void ShowPercent(ushort pressure);
    void ShowPendingPercent();

    QPushButton* m_pClearButton;
    QLabel* m_pPercentLabel;
    QColor m_PenColor = Qt::black;
    QColor m_BackgroundColor = Qt::white;
    double m_dBaseWidth = 7.0;
    QPixmap m_Canvas;
    QPointF m_LastPoint;
    QString m_strBackgroundImage;
    bool m_bShowPercent = false;
    float m_fScale = 1.0f;
    std::array<Segment, kWaitingSegments> m_Waiting{};
    int m_nWaiting = 0;
    // The whole percentage of the last report, and the one the label shows.
    int m_nPercent = 0;
    int m_nShownPercent = 0;
    // The window whose paints set the percentage's text.
    QPointer<QWidget> m_pWatchedWindow;
};
