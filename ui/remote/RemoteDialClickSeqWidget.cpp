/*
 * Draws one summary row and turns the mouse events over it into signals. The setters each restyle
 * or fill one part of the row, while the stored mode number, colour text and enabled flag are what
 * the signals and the default name are made from. The mouse is followed by an event filter on the
 * inner widget, which covers the row except for a one pixel rim. That rim belongs to the outer
 * widget and is where the hover border appears.
 */
#include "ui/remote/RemoteDialClickSeqWidget.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

namespace {

const QSize kDialRowSize(294, 32);
const QLatin1String kDialRowWhite("#FFFFFF");
const QLatin1String kDialRowWhiteSwatch(
    "border:1px solid rgba(195,195,195,1); background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, "
    "radius:0.5, fx:0.5, fy:0.5,stop:0.55 rgba(255, 255, 255, 1),stop:0.60 rgba(240, 240, 240, 1),stop:0.73 "
    "rgba(220, 220, 220, 1),stop:0.75 rgba(255, 255, 255, 1));");
const QLatin1String kDialRowHighlightOn(
    "QWidget#RemoteSeModeWidget2{border: 1px solid rgba(254, 191, 0, 0.3); border-radius:0px;};");
const QLatin1String kDialRowHighlightOff("QWidget#RemoteSeModeWidget2{border: 0px;};");

// The three fragments are applied together by SetModeEnabled: to the inner widget, the name label
// and the function label.
struct DialRowStyles {
    QLatin1String row;
    QLatin1String name;
    QLatin1String function;
};
const DialRowStyles kDialRowEnabled{ QLatin1String("background: rgba(255,255,255,1);"),
                                     QLatin1String("color:rgba(0,0,0,1);"),
                                     QLatin1String("color:rgba(102,102,102,1);") };
const DialRowStyles kDialRowDisabled{ QLatin1String("background: rgba(255,255,255,0.8);"),
                                      QLatin1String("color:rgba(0,0,0,0.3);"),
                                      QLatin1String("color:rgba(102,102,102,0.8);") };

} // namespace

// Both swatch labels lie on the same spot and one of them is visible at a time, starting with the
// one for an enabled mode, as m_bEnabled starts true. The text and background styles are first set
// by SetModeEnabled.
RemoteDialClickSeqWidget::RemoteDialClickSeqWidget(int modeNumber, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
    , m_iModeNumber(modeNumber)
{
    using namespace FormBuilder;
    setObjectName(QStringLiteral("RemoteDialClickSeqWidget"));
    resize(kDialRowSize);
    Form& f = *ui;
    f.RemoteSeModeWidget2 = Place<QWidget>(this, "RemoteSeModeWidget2", { 0, 0, 294, 32 });
    f.RemoteSeModeWidget = Place<QWidget>(f.RemoteSeModeWidget2, "RemoteSeModeWidget", { 1, 1, 292, 30 });
    f.RemoteSeModeLabel0 = Place<QLabel>(f.RemoteSeModeWidget, "RemoteSeModeLabel0", { 6, 5, 18, 18 });
    f.RemoteSeModeLabel01 = Place<QLabel>(f.RemoteSeModeWidget, "RemoteSeModeLabel01", { 6, 5, 18, 18 });
    f.RemoteSeModeLabel01->setEnabled(false);
    f.RemoteSeModeLabel1 = Place<FixLengTextLabel>(f.RemoteSeModeWidget, "RemoteSeModeLabel1", { 33, 7, 57, 17 });
    f.RemoteSeModeLabel2 = Place<FixLengTextLabel>(f.RemoteSeModeWidget, "RemoteSeModeLabel2", { 97, 8, 194, 16 });
    f.RemoteSeModeWidget->installEventFilter(this);
    f.RemoteSeModeLabel01->hide();
}

RemoteDialClickSeqWidget::~RemoteDialClickSeqWidget() = default;

// Only stores the number. A default name already on show, such as "Mode 2", keeps its old number
// until SetModeName is called again.
void RemoteDialClickSeqWidget::SetModeNumber(int modeNumber)
{
    m_iModeNumber = modeNumber;
}

void RemoteDialClickSeqWidget::SetColor(const QString& colourText)
{
    // Every ring colour is a "#RRGGBB" in its fragment; another text would paint no colour.
    if (!colourText.contains(QLatin1Char('#'))) {
        qWarning().noquote() << "RemoteDialClickSeqWidget: no colour in" << colourText << "- the row keeps"
                             << m_strColor;
        return;
    }
    m_strColor = colourText;
    // A white ring would not show on the white row: it gets a bordered swatch.
    const bool white = colourText.indexOf(kDialRowWhite) > 0;
    ui->RemoteSeModeLabel0->setStyleSheet(white ? QString(kDialRowWhiteSwatch) : colourText);
}

// With an empty name and mode number 3, the fallback "Mode %d" becomes "Mode 3". A name that is
// given is shown unchanged, even if it holds "%d".
void RemoteDialClickSeqWidget::SetModeName(const QString& name)
{
    QString text = name;
    if (text.isEmpty()) {
        // The language text is not a format string: only "%d" is replaced.
        text = LanguageText(QStringLiteral("ClickSeqSetDial.Mode%d"), QString());
        if (text.isEmpty())
            text = QStringLiteral("Mode %d");
        text.replace(QLatin1String("%d"), QString::number(m_iModeNumber));
    }
    ui->RemoteSeModeLabel1->SetFixLengText(text);
}

void RemoteDialClickSeqWidget::SetFunctionText(const QString& text)
{
    ui->RemoteSeModeLabel2->SetFixLengText(text);
}

// Changes the look and the hover signal only. The widget itself is not disabled, so the row of a
// disabled mode still gets its highlight and still reports clicks.
void RemoteDialClickSeqWidget::SetModeEnabled(bool enabled)
{
    const DialRowStyles& styles = enabled ? kDialRowEnabled : kDialRowDisabled;
    ui->RemoteSeModeWidget->setStyleSheet(styles.row);
    ui->RemoteSeModeLabel1->setStyleSheet(styles.name);
    ui->RemoteSeModeLabel2->setStyleSheet(styles.function);
    m_bEnabled = enabled;
    ui->RemoteSeModeLabel0->setVisible(enabled);
    ui->RemoteSeModeLabel01->setVisible(!enabled);
}

// The style sheet is set on the row but its selector names the outer widget, so the border does
// not spread to the labels. The repaint shows it at once instead of at the next paint event.
void RemoteDialClickSeqWidget::SetHighlight(bool on)
{
    setStyleSheet(on ? kDialRowHighlightOn : kDialRowHighlightOff);
    repaint();
}

// Handled events are consumed here. The leave signal is sent for a disabled mode too, although no
// hover signal came before it, so a receiver must cope with an unpaired one.
bool RemoteDialClickSeqWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->RemoteSeModeWidget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // The signal goes out before m_bHover is set, so a directly connected slot still reads
        // Hovered() as false; on leaving it still reads true.
        if (m_bEnabled)
            emit DialSeqWidgetHover(m_strColor);
        SetHighlight(true);
        m_bHover = true;
        return true;
    case QEvent::Leave:
        emit DialSeqWidgetLeave();
        m_bHover = false;
        SetHighlight(false);
        return true;
    case QEvent::MouseButtonRelease:
        // A release counts as a click only between an Enter and a Leave. The button is not looked
        // at, so a right click counts as well.
        if (!m_bHover)
            return QWidget::eventFilter(watched, event);
        emit DialSeqWidgetMousePress(m_iModeNumber);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
