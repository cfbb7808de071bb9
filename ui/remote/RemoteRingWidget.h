#pragma once

// The dial ring preview: a coloured ring in the colour and brightness of one dial mode, with
// a faint glow around it. Used by the dial dialog and the remote keystroke dialog.

#include <QColor>
#include <QWidget>

class RemoteRingWidget : public QWidget {
    Q_OBJECT

public:
    explicit RemoteRingWidget(QWidget* parent = nullptr);

    // The ring takes colour; the glow its red, green and blue with a fifth of its alpha (cut
    // to a whole number); the ring's diameter becomes the width less 4. Repaints at once.
    void SetColor(const QColor& colour);

    QColor RingColor() const { return m_RingColor; }
    QColor GlowColor() const { return m_GlowColor; }
    int Diameter() const { return m_iDiameter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_RingColor{ 255, 0, 0, 125 };
    QColor m_GlowColor{ 255, 0, 0, 10 };
    // 0 until the first SetColor: nothing visible is drawn before.
    int m_iDiameter = 0;
};
