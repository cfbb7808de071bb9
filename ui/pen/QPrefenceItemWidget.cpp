/*
 * Shows a list of device entries as a row of ten icon buttons, where the text at position i of
 * m_ModelTexts belongs to m_Buttons[i]. AddItem fills the next free button directly, while
 * RemoveItem shortens the list and has RelayoutItems redraw the row from the remaining texts.
 * Clicks and SetCurrentItem both end in Select, which moves the line, stores the choice and can
 * emit it. List positions count from 0 but m_iCurrent holds a button number from 1, so the code
 * adds or subtracts one between them.
 */
#include "ui/pen/QPrefenceItemWidget.h"

#include "records/SubDevice.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/QTextIconButton.h"
#include "ui/widgets/ResourcePicture.h"

#include <QIcon>
#include <QLabel>

namespace {

const QString kButtonPrefix = QStringLiteral("toolButton_");
const QString kDisplayAltoText = QStringLiteral("Pen Display Alto");
const QString kDisplayRzText = QStringLiteral("Pen Display RZ");
const QString kTabletPicoText = QStringLiteral("Pen Tablet Pico");
const QString kTabletVireoText = QStringLiteral("Pen Tablet Vireo");
const QString kTabletText = QStringLiteral("Pen Tablet");
constexpr int kLineY = 70;
constexpr int kLineHeight = 6;
const QPoint kLineStart(30, kLineY);

} // namespace

QPrefenceItemWidget::QPrefenceItemWidget(QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QTextIconButton(this);
        // The name carries the 1-based number that InitButtons parses back, so the prefix and the
        // number must stay in this form.
        button->setObjectName(kButtonPrefix + QString::number(i + 1));
        // Neighbours stand 20 pixels apart: the third button (i = 2) starts at 20 + 90 * 2 = 200
        // and ends before 270.
        button->setGeometry(kFirstButtonX + kButtonStep * i, 0, kButtonSize, kButtonSize);
        button->setIconSize(QSize(kButtonSize, kButtonSize));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_Buttons[i] = button;
    }
    m_pSelectLine = FormBuilder::Place<QLabel>(this, "selectLine",
                                               QRect(kLineStart, QSize(kButtonSize, kLineHeight)));
    m_pSelectLine->setPixmap(ResourcePicture::Load(QStringLiteral(":/image/Res/app_select_line.png")));
    m_pSelectLine->setScaledContents(true);
    InitButtons();
}

void QPrefenceItemWidget::InitButtons()
{
    for (QTextIconButton* button : m_Buttons) {
        // "toolButton_10" without its 11-character prefix gives 10. A name that does not parse
        // would give 0, which currentIndex() reads as no selection.
        button->SetItemIndex(button->objectName().mid(kButtonPrefix.size()).toInt());
        button->hide();
        connect(button, &QTextIconButton::clicked, this, &QPrefenceItemWidget::onToolClick);
    }
}

QString QPrefenceItemWidget::ModelText(short deviceType)
{
    // Types 17 and 20 share a text, as do 18 and 21, so the type cannot be recovered from the text
    // alone.
    switch (deviceType) {
    case DeviceType::Display24:
        return kDisplayAltoText;
    case DeviceType::Display16:
        return kDisplayRzText;
    case 17:
    case 20:
        return kTabletPicoText;
    case 18:
    case 21:
        return kTabletVireoText;
    default:
        return kTabletText;
    }
}

QString QPrefenceItemWidget::IconName(const QString& modelText)
{
    // The spaces of the text stay in the path: "Pen Display RZ" needs a resource called
    // "prefer_Pen Display RZ.png".
    return QStringLiteral(":/image/Res/prefer_") + modelText + QStringLiteral(".png");
}

QTextIconButton* QPrefenceItemWidget::button(int number) const
{
    return number >= 1 && number <= kButtonCount ? m_Buttons[number - 1] : nullptr;
}

int QPrefenceItemWidget::typeAt(int index) const
{
    return index >= 0 && index < count() ? m_Buttons[index]->GetClassValue() : 0;
}

void QPrefenceItemWidget::ShowEntry(QTextIconButton* button, const QString& modelText)
{
    button->setIcon(QIcon(IconName(modelText)));
    button->setText(modelText);
    button->SetButtonText(modelText);
    button->setToolTip(modelText);
    button->show();
}

void QPrefenceItemWidget::ClearItems()
{
    m_ModelTexts.clear();
    m_iCurrent = -1;
    for (int i = 1; i < kButtonCount; ++i) {
        m_Buttons[i]->hide();
        m_Buttons[i]->SetClassValue(0);
    }
}

int QPrefenceItemWidget::AddItem(short deviceType)
{
    // Keeps count() at 9 or less, so m_Buttons[count()] below stays inside the ten buttons.
    if (count() >= kMaxItems)
        return 0;
    const QString text = ModelText(deviceType);
    // Until the text is appended, count() is the index of the first free button; appending earlier
    // would skip one.
    QTextIconButton* button = m_Buttons[count()];
    ShowEntry(button, text);
    button->SetClassValue(deviceType);
    m_ModelTexts.append(text);
    return 1;
}

void QPrefenceItemWidget::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    m_ModelTexts.removeAt(index);
    RelayoutItems();
    if (m_ModelTexts.isEmpty()) {
        // Nothing is left to choose: no button stands for the selection any more.
        m_iCurrent = -1;
        m_pSelectLine->hide();
        return;
    }
    // m_iCurrent is a position and does not follow the entry: with number 2 of three selected,
    // removing index 0 leaves number 2, now the former third entry. The signal tells listeners
    // about that change.
    if (m_iCurrent > 0 && m_iCurrent <= count()) {
        QTextIconButton* current = m_Buttons[m_iCurrent - 1];
        emit onSelectItem(current->GetClassValue(), current->GetItemIndex());
    } else {
        // Emitting the button's own signal makes it the sender() in onToolClick, so the line and
        // m_iCurrent are updated as for a mouse click.
        emit m_Buttons[0]->clicked(false);
    }
}

void QPrefenceItemWidget::RelayoutItems()
{
    for (int i = 0; i < kButtonCount; ++i) {
        QTextIconButton* button = m_Buttons[i];
        if (i >= count()) {
            button->hide();
            continue;
        }
        const QString& text = m_ModelTexts.at(i);
        ShowEntry(button, text);
        if (text.contains(kDisplayAltoText))
            button->SetClassValue(DeviceType::Display24);
        else if (text.contains(kDisplayRzText))
            button->SetClassValue(DeviceType::Display16);
        else
            button->SetClassValue(0);
    }
}

void QPrefenceItemWidget::SetCurrentItem(int index, bool emitSignal)
{
    if (index < 0 || index > kMaxItems)
        index = 0;
    // Also covers an empty list and index 9, which passes the test above. With three entries, 12
    // becomes 0 and selects the first, while 5 selects nothing.
    if (index >= count())
        return;
    Select(m_Buttons[index], emitSignal);
}

void QPrefenceItemWidget::onToolClick(bool)
{
    // sender() is set only while a signal is being delivered, so calling this slot directly
    // selects nothing.
    if (auto* clicked = qobject_cast<QTextIconButton*>(sender()))
        Select(clicked, true);
}

void QPrefenceItemWidget::Select(QTextIconButton* button, bool emitSignal)
{
    m_pSelectLine->setGeometry(button->x() - 1, kLineY, kButtonSize, kLineHeight);
    m_pSelectLine->show();
    // Stored before the signal goes out, so a listener that asks for CurrentNumber() already gets
    // the new choice.
    m_iCurrent = button->GetItemIndex();
    if (emitSignal)
        emit onSelectItem(button->GetClassValue(), button->GetItemIndex());
}
