/*
 * Holds the order of the four modes in the label positions alone, with no separate copy. The
 * constructor and SetOrder place labels through sequenceLabelX, and GetOrder inverts that formula,
 * so the three must keep using the same step and offset. Moving a label by other means changes the
 * order that GetOrder reports.
 */
#include "ui/remote/SequenceModeWidget.h"

#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QLabel>

namespace {

const QSize kSequenceStripSize(253, 121);
const QSize kSequenceLabelSize(31, 28);
constexpr int kSequenceLabelY = 49;
constexpr int kSequencePlaceStep = 40;
constexpr int kSequenceFirstX = 32;

// place counts from 1: 40 x place - 8 gives x = 32, 72, 112 and 152.
int sequenceLabelX(int place)
{
    return kSequencePlaceStep * place - (kSequencePlaceStep - kSequenceFirstX);
}

} // namespace

SequenceModeWidget::SequenceModeWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SequenceModeWidget"));
    resize(kSequenceStripSize);
    for (int i = 0; i < kModeCount; ++i) {
        const QByteArray name = FormBuilder::NumberedName("ClickSeqSetDialModeLabel", i + 1);
        QLabel* label = FormBuilder::PlaceLabel(this, name.constData(),
                                                QRect(QPoint(sequenceLabelX(i + 1), kSequenceLabelY),
                                                      kSequenceLabelSize),
                                                QString::number(i + 1), Qt::AlignCenter);
        m_Labels[size_t(i)] = label;
    }
}

bool SequenceModeWidget::SetOrder(unsigned first, unsigned second, unsigned third, unsigned fourth)
{
    const std::array<unsigned, kModeCount> places{ first, second, third, fourth };
    // Bit n marks place n as taken. For 1, 2, 2, 4 the third value finds bit 2 set, and the call
    // fails before a label has moved.
    unsigned seen = 0;
    for (unsigned place : places) {
        if (place < 1 || place > unsigned(kModeCount) || (seen & (1u << place))) {
            qWarning() << "SequenceModeWidget: not an order of the four modes, kept:" << first << second << third
                       << fourth;
            return false;
        }
        seen |= 1u << place;
    }
    for (int i = 0; i < kModeCount; ++i)
        m_Labels[size_t(i)]->move(sequenceLabelX(int(places[size_t(i)])), kSequenceLabelY);
    return true;
}

int SequenceModeWidget::GetOrder(int index) const
{
    if (index < 0 || index >= kModeCount)
        return 0;
    // A label at x = 112 gives (112 - 32) / 40 + 1 = 3.
    return (m_Labels[size_t(index)]->x() - kSequenceFirstX) / kSequencePlaceStep + 1;
}

QLabel* SequenceModeWidget::ModeLabel(int index) const
{
    return index >= 0 && index < kModeCount ? m_Labels[size_t(index)] : nullptr;
}
