/*
 * Shows a charge as text, a coloured bar and a charging mark on a 71 x 17 strip. SetBatteryValue
 * first clamps percent into m_iLevel and then derives the bar's value and colour from that level,
 * not from the raw argument. The getters report the level and charging state stored there or reset
 * by Clear. Until the first call the bar is empty and the text blank.
 */
#include "ui/widgets/BatteryWidget.h"

#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int kFullLevel = 100;
constexpr double kBarScale = 0.66;
constexpr int kBarOffset = 34;

// The string is built on the first call and then shared, so repeated battery updates do not build
// it again.
const QString& GreenStyle()
{
    static const QString style = QStringLiteral(
        "QProgressBar{border: 0px;image:url(:/image/Res/battery.png);background: transparent}"
        "QProgressBar::chunk{border-radius: 1px; margin:2px 5px 2px 2px;background-color:rgba(181,230,29,1)}");
    return style;
}

const QString& RedStyle()
{
    static const QString style = QStringLiteral(
        "QProgressBar{border: 0px;image:url(:/image/Res/battery.png);background: transparent}"
        "QProgressBar::chunk{border: 0px;border-radius: 1px; margin:2px 5px 2px 2px;background-color:rgba(208,38,38,1)}");
    return style;
}

const QString& InitialStyle()
{
    static const QString style = QStringLiteral(
        "QProgressBar{border: 0px;image:url(:/image/Res/battery.png);background: transparent}"
        "QProgressBar::chunk{border-radius: 1px; margin:2px 5px 2px 2px;background-color:rgba(208,38,38,1)}");
    return style;
}

} // namespace

BatteryWidget::BatteryWidget(QWidget* parent)
    : QWidget(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    setObjectName(QStringLiteral("BatteryWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(71, 17);

    f.BatteryProgressBar = new QProgressBar(this);
    f.BatteryProgressBar->setObjectName(QStringLiteral("BatteryProgressBar"));
    f.BatteryProgressBar->setGeometry(40, 2, 24, 14);
    f.BatteryProgressBar->setToolTipDuration(0);
    // The number is shown by LabelBatteryShow instead.
    f.BatteryProgressBar->setTextVisible(false);

    f.LabelBatteryShow = new QLabel(this);
    f.LabelBatteryShow->setObjectName(QStringLiteral("LabelBatteryShow"));
    f.LabelBatteryShow->setGeometry(0, 0, 33, 17);
    f.LabelBatteryShow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The mark lies inside the bar's rectangle. Qt stacks later siblings on top, so it has to be
    // created after the bar to stay visible.
    f.ChargingLabel = new QLabel(this);
    f.ChargingLabel->setObjectName(QStringLiteral("ChargingLabel"));
    f.ChargingLabel->setGeometry(47, 5, 6, 7);

    f.BatteryProgressBar->setRange(0, kFullLevel);
    f.BatteryProgressBar->setValue(0);
    f.BatteryProgressBar->setStyleSheet(InitialStyle());
    f.ChargingLabel->hide();
}

BatteryWidget::~BatteryWidget() = default;

int BatteryWidget::BarValue(int level)
{
    // Level 1 gives 34, 30 gives 53 (53.8 cut down) and 100 gives 100, so a charge of 1 already
    // fills about a third of the range, while 0 leaves the bar empty.
    return level >= 1 ? int(level * kBarScale + kBarOffset) : 0;
}

void BatteryWidget::SetBatteryValue(int percent, int charging)
{
    QString text;
    // For example, -5 shows "0", 0 shows "0%" and 130 shows "100". In "%1%" the last % has no
    // digit after it, so arg leaves it as it is.
    if (percent < 0) {
        m_iLevel = 0;
        text = QStringLiteral("%1").arg(0);
    } else if (percent < kFullLevel) {
        m_iLevel = percent;
        text = QStringLiteral("%1%").arg(percent);
    } else {
        m_iLevel = kFullLevel;
        text = QStringLiteral("%1").arg(kFullLevel);
    }
    Form& f = *m_pForm;
    f.LabelBatteryShow->setText(text);
    f.BatteryProgressBar->setValue(BarValue(m_iLevel));
    f.BatteryProgressBar->setStyleSheet(m_iLevel >= kLowLevel ? GreenStyle() : RedStyle());
    m_bCharging = charging == kCharging;
    f.ChargingLabel->setVisible(m_bCharging);
}

void BatteryWidget::Clear()
{
    m_pForm->LabelBatteryShow->clear();
    m_iLevel = 0;
    m_bCharging = false;
    m_pForm->ChargingLabel->hide();
}
