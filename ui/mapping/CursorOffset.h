#pragma once

// The cursor-offset dialog of a pen display (820 x 460): the user clicks a point in the click
// circle (radius 45) of the grey panel; the point's distance from the circle's centre becomes
// the offset (X, Y) in pixels between the pen tip and the pointer, marked by the red dot. The
// preview area shows the pointer picture where the pointer would appear with that offset
// while the pen (the system pointer) is over it; its owner drives it through
// OnShowCursorOffset for each pen position.
//
// The dialog only shows and returns the offset: its owner reads GetOffset after an accepted
// run and stores it.

#include "ui/dialogs/PentabletDialog.h"

#include <QPoint>

class QLabel;
class QPushButton;
class TipsToolButton;

class CursorOffset : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 820;
    static constexpr int kHeight = 460;

    explicit CursorOffset(QWidget* parent);

    // Stores the offset (cut to 16 bits); the dot moves to it when it lies inside the circle,
    // and stays where it is otherwise.
    void SetOffset(int x, int y);
    void GetOffset(int* x, int* y) const;

    QWidget* clickWidget() const { return m_pClickWidget; }
    QLabel* redPoint() const { return m_pRedPoint; }
    QWidget* previewWidget() const { return m_pPreview; }
    QLabel* pointerLabel() const { return m_pPointer; }
    QPushButton* okButton() const { return m_pOkBtn; }
    QPushButton* cancelButton() const { return m_pCancelBtn; }
    TipsToolButton* tipsButton() const { return m_pTipsButton; }
    QLabel* titleLabel() const { return m_pTitle; }

public slots:
    // The pen moved: the pointer picture follows the system pointer over the preview area,
    // shifted by the offset; elsewhere it is hidden.
    void OnShowCursorOffset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetLanguageTexts();

    qint16 m_nOffsetX = 0;
    qint16 m_nOffsetY = 0;
    QLabel* m_pTitle = nullptr;
    TipsToolButton* m_pTipsButton = nullptr;
    QWidget* m_pClickWidget = nullptr;
    QLabel* m_pRedPoint = nullptr;
    QWidget* m_pPreview = nullptr;
    QLabel* m_pPointer = nullptr;
    QLabel* m_pPlotLabel = nullptr;
    QLabel* m_pPreviewLabel = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
    QPushButton* m_pOkBtn = nullptr;
};
