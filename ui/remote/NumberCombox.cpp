#include "ui/remote/NumberCombox.h"

#include "ui/functions/FunctionDialogRunner.h"
#include "ui/functions/FunctionMenuLayout.h"
#include "ui/functions/KeyComboxLabels.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace {

constexpr int kNumberComboxPointSize = 12;
// The text column beside the number: the name label's top to the detail label's foot.
const QRect kNameLabelBox(41, 3, 136, 24);
const QRect kDetailLabelBox(41, 28, 136, 22);
const QRect kTextColumn = kNameLabelBox.united(kDetailLabelBox);
// The prompt's box in the form holds one line of its 12 pt bold text, not two.
const QRect kPromptBox(41, 10, 136, 37);

// The chooser's look in its three states, one style sheet on its frame each: the frame, the
// number cell and the text lines. The accent is rgb(254,191,0): full for an open menu, at 0.3
// under the pointer. The text lines look the same in every state. A change of state sets one
// style sheet, which restyles the frame and its four labels once; the cells' own style sheets
// would restyle the frame's labels once for each.
const QString kTextLinesRule = QStringLiteral(
    "#NCMBLabel1,#NCMBLabel2,#NCMBLabel3{background:rgba(255,255,255,1);border:0px;margin-left:0px;}");
const QString kNormalStyle = QStringLiteral(
    "#NumberComboxWidget{background:rgba(255,255,255,1);border:4px solid transparent;border-radius:4px;}"
    "#NCMBLabel0{background:rgb(213,213,213);border:0px;border-radius:0px;"
    "border-top-left-radius:4px;border-bottom-left-radius:4px;}") + kTextLinesRule;
const QString kHighlightedStyle = QStringLiteral(
    "#NumberComboxWidget{background:rgba(255,255,255,1);border:3px solid rgba(254,191,0,1);border-radius:4px;}"
    "#NCMBLabel0{background:rgba(254,191,0,1);border:0px;border-radius:0px;}") + kTextLinesRule;
const QString kHoveredStyle = QStringLiteral(
    "#NumberComboxWidget{background:rgba(255,255,255,1);border:3px solid rgba(254,191,0,0.3);border-radius:4px;}"
    "#NCMBLabel0{background:rgba(254,191,0,0.3);border:0px;border-radius:0px;}") + kTextLinesRule;

template <typename Label>
Label* NumberComboxLabel(QWidget* frame, const char* name, const QRect& geometry, bool bold,
                         Qt::Alignment alignment)
{
    auto* label = FormBuilder::Place<Label>(frame, name, geometry);
    QFont font = label->font();
    font.setPointSize(kNumberComboxPointSize);
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

} // namespace

NumberCombox::NumberCombox(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
{
    Form& f = *ui;
    setWindowTitle(QStringLiteral("Form"));
    resize(kWidth, kHeight);
    f.NumberComboxWidget = FormBuilder::Place<QWidget>(this, "NumberComboxWidget", { 0, 0, kWidth, kHeight });
    f.NumberComboxWidget->setAutoFillBackground(false);
    QWidget* frame = f.NumberComboxWidget;
    f.NCMBLabel0 = NumberComboxLabel<QLabel>(frame, "NCMBLabel0", { 2, 2, 27, 49 }, false, Qt::AlignCenter);
    f.NCMBLabel0->setText(QStringLiteral("1"));
    f.NCMBLabel1 = NumberComboxLabel<FixLengTextLabel>(frame, "NCMBLabel1", kNameLabelBox, true,
                                                       Qt::AlignLeft | Qt::AlignBottom);
    f.NCMBLabel2 = NumberComboxLabel<FixLengTextLabel>(frame, "NCMBLabel2", kDetailLabelBox, false,
                                                       Qt::AlignLeft | Qt::AlignTop);
    f.NCMBLabel3 = NumberComboxLabel<QLabel>(frame, "NCMBLabel3", kPromptBox, true, Qt::AlignLeft | Qt::AlignTop);
    f.NCMBLabel3->setWordWrap(true);
    f.NCMBLabel3->hide();
    setMouseTracking(true);
    SetHighLight(false);
    frame->installEventFilter(this);
}

NumberCombox::~NumberCombox()
{
    // A menu or dialog opened from this chooser closes with it.
    emit DeleteDialog();
}

void NumberCombox::SetNumber(int number)
{
    if (number <= 0)
        return;
    m_iNumber = number;
    ui->NCMBLabel0->setText(QString::number(number));
}

void NumberCombox::SetMenuType(int menuType)
{
    m_iMenuType = menuType;
}

void NumberCombox::SetShowBreakCharacter(bool show)
{
    m_bShowBreakCharacter = show;
}

void NumberCombox::setEnabled(bool on)
{
    m_bChooserEnabled = on;
}

void NumberCombox::SetAction(int actionId, QString functionText)
{
    m_strCustom = std::move(functionText);
    const QString menuName = LanguageText(FunctionMenuLayout::ActionKey(actionId), QString());
    const KeyComboxLabels::Lines lines = KeyComboxLabels::ForAssignment(short(actionId), m_strCustom, menuName);
    m_iAction = actionId;
    SetLabelText(lines.first, lines.second);
}

void NumberCombox::SetShowText(QString name, QString detail, int actionId)
{
    SetLabelText(std::move(name), std::move(detail));
    m_iAction = actionId;
}

void NumberCombox::SetLabelText(QString name, QString detail)
{
    if (name.isEmpty())
        return;
    if (!m_bShowBreakCharacter) {
        const qsizetype dollar = name.indexOf(QLatin1Char('$'));
        if (dollar >= 0)
            name[dollar] = QLatin1Char(' ');
    }
    Form& f = *ui;
    f.NCMBLabel1->SetFixLengText(name);
    f.NCMBLabel2->SetFixLengText(detail);
    f.NCMBLabel3->hide();
    f.NCMBLabel1->show();
}

void NumberCombox::SetPromptText(const QString& text)
{
    Form& f = *ui;
    f.NCMBLabel3->setText(text);
    // A prompt that wraps to two lines ("Dongle not detected") would lose the foot of its second
    // line in the form's box: it takes the whole text column, which holds two.
    const bool wraps = f.NCMBLabel3->heightForWidth(kPromptBox.width()) > kPromptBox.height();
    f.NCMBLabel3->setGeometry(wraps ? kTextColumn : kPromptBox);
    f.NCMBLabel3->show();
    f.NCMBLabel2->SetFixLengText(QString());
    f.NCMBLabel1->hide();
    f.NCMBLabel1->SetFixLengText(QString());
}

void NumberCombox::ApplyStyle(const QString& style)
{
    // The pointer crosses the chooser often: a state it shows already is not set again.
    if (ui->NumberComboxWidget->styleSheet() != style)
        ui->NumberComboxWidget->setStyleSheet(style);
}

void NumberCombox::SetHighLight(bool on)
{
    emit HighLignSignal(m_iNumber, on);
    if (on)
        ApplyStyle(kHighlightedStyle);
    else
        ApplyStyle(kNormalStyle);
}

void NumberCombox::SetHoverLight(bool on)
{
    emit HighLignSignal(m_iNumber, on);
    if (on)
        ApplyStyle(kHoveredStyle);
    else
        ApplyStyle(kNormalStyle);
}

void NumberCombox::MenuClose()
{
    SetHighLight(false);
    m_bMenuOpen = false;
}

void NumberCombox::OnHideDialog()
{
    emit DeleteDialog();
}

bool NumberCombox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->NumberComboxWidget || !m_bChooserEnabled)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_bHovered)
            return true;
        if (m_iMenuType == PairingMenuType)
            emit NumberComboxChange(m_iNumber, 0, 0, QString::fromLatin1(kPairDeviceMenu));
        else if (!m_bMenuOpen)
            OpenMenu();
        return true;
    case QEvent::Enter:
        m_bHovered = true;
        SetHoverLight(true);
        return true;
    case QEvent::Leave:
        m_bHovered = false;
        if (m_bMenuOpen)
            return false; // the highlight stays while the menu is open
        SetHoverLight(false);
        return true;
    default:
        return false;
    }
}

void NumberCombox::OpenMenu()
{
    const auto view = std::make_unique<KeyMenuListView>(nullptr);
    view->InitMenu(m_iMenuType);
    SetHighLight(true);
    m_bMenuOpen = true;
    view->SetCheckedAction(short(m_iAction));
    QMenu* menu = view->Menu();
    connect(view.get(), &KeyMenuListView::MenuSelected, this, &NumberCombox::MenuSelectedAction,
            Qt::QueuedConnection);
    connect(this, &NumberCombox::DeleteDialog, menu, &QMenu::close);
    connect(menu, &QMenu::aboutToHide, this, &NumberCombox::MenuClose);
    emit MenuOpened(m_iNumber);
    // The chooser may go while its menu is open (its page is closed): nothing of it is
    // touched then.
    const QPointer<NumberCombox> self(this);
    view->ExecBeside(this);
    if (self && m_bMenuOpen)
        MenuClose();
}

void NumberCombox::MenuSelectedAction(QString text, short id, short actionId)
{
    QString name = std::move(text);
    QString detail;
    QString custom;
    if (FunctionDialogRunner::HasDialog(actionId)) {
        FunctionDialogRunner runner(parentWidget());
        connect(this, &NumberCombox::DeleteDialog, &runner, &FunctionDialogRunner::Close);
        const auto hint = m_iMenuType == KeyPodMenuType ? FunctionDialogRunner::BreakCharacterHint::Shown
                                                        : FunctionDialogRunner::BreakCharacterHint::Hidden;
        const QPointer<NumberCombox> self(this);
        const std::optional<FunctionDialogRunner::Result> result = runner.Exec(actionId, m_strCustom, hint);
        if (!self || !result)
            return;
        custom = result->functionString;
        detail = result->detail;
        if (actionId == FunctionMenuLayout::KeystrokeId)
            name = result->name;
    }
    m_strCustom = custom;
    m_iAction = actionId;
    SetLabelText(name, detail);
    qDebug().noquote() << "NumberCombox: chosen" << m_iNumber << id << actionId << m_strCustom;
    emit NumberComboxChange(m_iNumber, id, actionId, m_strCustom);
}
