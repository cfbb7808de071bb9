/*
 * Shows a tablet picture with four L-shaped corner marks built from eight small labels. SetModel
 * picks the picture and looks up the marks' positions in a table, while SetLightColor changes only
 * their style, so the two can be called in either order. The marks start with an empty rectangle
 * and get a size once SetModel is given a model from the table.
 */
#include "ui/pen/TabletCornerWidget.h"

#include "ui/widgets/FormBuilder.h"

#include <QLabel>

namespace {

// The active area framed by the marks of a model: left, top, right and bottom.
struct MarkFrame {
    // Compared exactly with the name passed to SetModel, which is also the base of the picture's
    // file name.
    const char* model;
    int left, top, right, bottom;
};

constexpr MarkFrame kMarkFrames[] = {
    {"PenTablet", 36, 60, 379, 252},
    {"PenTabletPico", 66, 78, 354, 238},
};

// The second series of the medium tablet: its picture is the model's with "12" (18 written
// in hexadecimal) added.
constexpr short kSecondSeriesType = 18;
constexpr short kSecondSeriesWirelessType = 21;

constexpr int kBarLength = 8;
constexpr int kBarWidth = 2;
const QRect kCornerPictureRect(0, 0, 425, 309);

QString MarkStyle(const QString& colour)
{
    // A 1-pixel border on both sides fills a bar 2 pixels thick, so the mark appears as a solid
    // line.
    return QStringLiteral("QLabel{border:1px solid ") + colour + QStringLiteral(";}");
}

} // namespace

TabletCornerWidget::TabletCornerWidget(QWidget* parent)
    : QWidget(parent)
{
    resize(kWidth, kHeight);
    m_pPicture = FormBuilder::Place<QLabel>(this, "PenTabletWidget", kCornerPictureRect);
    // The order must follow the Mark enum, whose values index m_Marks.
    static constexpr const char* kNames[MarkCount] = {
        "TabletCorner1",   "TabletCorner2",   "TabletCorner3",   "TabletCorner4",
        "TabletCorner1_2", "TabletCorner2_2", "TabletCorner3_2", "TabletCorner4_2",
    };
    for (int i = 0; i < MarkCount; ++i)
        m_Marks[i] = FormBuilder::Place<QLabel>(this, kNames[i], QRect(0, 0, 0, 0));
    SetLightColor(QLatin1String(kInitialColor));
}

void TabletCornerWidget::SetModel(QString modelName, short deviceType)
{
    // "PenTablet" with type 18 loads PenTablet12.png, with other types outside the second series
    // PenTablet.png. The frame lookup below goes by name alone, so both use the same mark
    // positions.
    if (deviceType == kSecondSeriesType || deviceType == kSecondSeriesWirelessType)
        m_pPicture->setStyleSheet(QStringLiteral("image:url(:/image/Res/") + modelName
                                  + QStringLiteral("12.png) no-repeat;"));
    else
        m_pPicture->setStyleSheet(QStringLiteral("image:url(:/image/Res/") + modelName + QStringLiteral(".png); "));

    for (const MarkFrame& frame : kMarkFrames) {
        if (modelName != QLatin1String(frame.model))
            continue;
        const int l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
        m_Marks[Corner1]->setGeometry(l, t, kBarLength, kBarWidth);
        m_Marks[Corner1_2]->setGeometry(l, t, kBarWidth, kBarLength);
        // For right = 379 this bar covers x 381 to 388 and the upright one 387 to 388, so their
        // outer edges meet in the corner.
        m_Marks[Corner2]->setGeometry(r + 2, t, kBarLength, kBarWidth);
        m_Marks[Corner2_2]->setGeometry(r + 8, t, kBarWidth, kBarLength);
        m_Marks[Corner3]->setGeometry(l, b + 8, kBarLength, kBarWidth);
        m_Marks[Corner3_2]->setGeometry(l, b + 2, kBarWidth, kBarLength);
        m_Marks[Corner4]->setGeometry(r + 2, b + 8, kBarLength, kBarWidth);
        m_Marks[Corner4_2]->setGeometry(r + 8, b + 2, kBarWidth, kBarLength);
        break;
    }
}

void TabletCornerWidget::SetLightColor(QString colour)
{
    const QString style = MarkStyle(colour);
    for (QLabel* mark : m_Marks)
        mark->setStyleSheet(style);
    repaint();
}
