/*
 * Shows a function assignment on two labels in a frame and lets the user pick another from a popup
 * menu. The event filter on the frame tracks the pointer and opens the menu on a mouse release;
 * OpenMenu builds a fresh menu view, blocks while it is shown, and the choice arrives later in
 * MenuSelectedAction. That slot runs a dialog where the function has one and then emits
 * KeyComBoxChange. m_bMenuOpen keeps a second menu from opening and holds the highlight while the
 * pointer is elsewhere.
 */
#include "ui/functions/KeyCombox.h"

#include "ui/functions/FunctionDialogRunner.h"
#include "ui/functions/KeyComboxLabels.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace {

const QString kComboLabelStyle = QStringLiteral("background:rgba(255,255,255,1);border:0px;margin-left:0px;");
const QString kComboHighlightedStyle =
    QStringLiteral("QWidget{background:rgba(255,255,255,1);border:3px solid rgba(254,191,0,1);border-radius:4px;}");
const QString kComboHoveredStyle =
    QStringLiteral("QWidget{background:rgba(255,255,255,1);border:3px solid rgba(254,191,0,0.3);border-radius:4px;}");
const QString kComboNormalStyle =
    QStringLiteral("QWidget{background:rgba(255,255,255,1);border:3px solid #FFEAEAEA;border-radius:4px;}");

} // namespace

KeyCombox::KeyCombox(QWidget* parent)
    : QWidget(parent)
{
    using namespace FormBuilder;
    resize(kWidth, kHeight);
    m_pFrame = Place<QWidget>(this, "KeyComboxWidget", { 0, 0, kWidth, kHeight });
    m_pLabel1 = Place<FixLengTextLabel>(m_pFrame, "KeyComboxlabel1", { 13, 10, 155, 17 });
    m_pLabel2 = Place<FixLengTextLabel>(m_pFrame, "KeyComboxlabel2", { 13, 27, 155, 14 });
    setMouseTracking(true);
    // Needs the frame and both labels to exist, because ApplyFrameStyle styles all three.
    SetHighLight(false);
    m_pFrame->installEventFilter(this);
}

void KeyCombox::SetMenuType(int MenuType)
{
    m_iMenuType = MenuType;
}

void KeyCombox::SetPenDisplay(bool on)
{
    // Read when OpenMenu builds its view, so a change shows the next time the menu opens.
    m_bPenDisplay = on;
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer reaches the
// base function and disables the widget itself.
void KeyCombox::setEnabled(bool on)
{
    m_bMenuEnabled = on;
}

void KeyCombox::SetAction(short iAction, const char* text)
{
    m_strCustom = text ? QString::fromUtf8(text) : QString();
    const KeyComboxLabels::Lines lines =
        KeyComboxLabels::ForAssignment(iAction, m_strCustom, FunctionMenuLayout::ActionName(iAction));
    // An empty name leaves the first label as it was, while the second is set each time, so a
    // previous function's string does not linger there.
    if (!lines.first.isEmpty())
        m_pLabel1->SetFixLengText(lines.first);
    m_pLabel2->SetFixLengText(lines.second);
    m_iAction = iAction;
}

QPoint KeyCombox::MenuPosition(const QPoint& comboTopLeft, int comboHeight, int menuHeight)
{
    return KeyMenuListView::MenuPosition(comboTopLeft, comboHeight, menuHeight);
}

// The frame's "QWidget{...}" rule also matches its child labels; their own style sheets override
// it, so the border is drawn around the frame alone.
void KeyCombox::ApplyFrameStyle(const QString& frameStyle)
{
    m_pLabel1->setStyleSheet(kComboLabelStyle);
    m_pLabel2->setStyleSheet(kComboLabelStyle);
    m_pFrame->setStyleSheet(frameStyle);
}

void KeyCombox::SetHighLight(bool on)
{
    emit HighLignSignal(on);
    ApplyFrameStyle(on ? kComboHighlightedStyle : kComboNormalStyle);
}

void KeyCombox::SetHoverLight(bool on)
{
    emit HighLignSignal(on);
    ApplyFrameStyle(on ? kComboHoveredStyle : kComboNormalStyle);
}

void KeyCombox::OnHideDialog()
{
    emit HideDialog();
}

void KeyCombox::SetWidgetHightLightFalse()
{
    SetHighLight(false);
    m_bMenuOpen = false;
}

bool KeyCombox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pFrame)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Presses are consumed here; the menu opens on release.
        return true;
    case QEvent::MouseButtonRelease:
        if (m_bOverFrame && m_bMenuEnabled && !m_bMenuOpen)
            OpenMenu();
        return true;
    case QEvent::Enter:
        m_bOverFrame = true;
        SetHoverLight(true);
        return true;
    case QEvent::Leave:
        m_bOverFrame = false;
        // While the menu is open the frame stays lit; SetWidgetHightLightFalse restores the normal
        // style when the menu hides.
        if (!m_bMenuOpen)
            SetHoverLight(false);
        return true;
    default:
        return false;
    }
}

void KeyCombox::OpenMenu()
{
    SetHighLight(true);
    // Owned by this function: the view and its menu are destroyed on return, after ExecBeside has
    // ended.
    const auto view = std::make_unique<KeyMenuListView>(nullptr);
    // Must come before InitMenu, which reads the flag while building the entries.
    view->SetPenDisplay(m_bPenDisplay);
    view->InitMenu(m_iMenuType);
    m_bMenuOpen = true;
    QMenu* menu = view->Menu();
    // Queued, so the slot does not run inside the menu's own signal. The arguments are copied into
    // the event, so the choice still arrives after the view is gone.
    connect(view.get(), &KeyMenuListView::MenuSelected, this, &KeyCombox::MenuSelectedAction, Qt::QueuedConnection);
    connect(menu, &QMenu::aboutToHide, this, &KeyCombox::SetWidgetHightLightFalse);
    connect(this, &KeyCombox::HideDialog, menu, &QMenu::close);
    view->SetCheckedAction(m_iAction);
    // The combo may go while its menu is open (its page is closed): nothing of it is touched then.
    const QPointer<KeyCombox> self(this);
    view->ExecBeside(this);
    // Normally aboutToHide has already done this; the test of m_bMenuOpen avoids sending
    // HighLignSignal(false) twice.
    if (self && m_bMenuOpen)
        SetWidgetHightLightFalse();
}

void KeyCombox::MenuSelectedAction(QString text, short id, short ActionId)
{
    // Stays empty for a function without a dialog, so the previous function's string is dropped.
    QString custom;
    if (FunctionDialogRunner::HasDialog(ActionId)) {
        FunctionDialogRunner runner(parentWidget());
        connect(this, &KeyCombox::HideDialog, &runner, &FunctionDialogRunner::Close);
        const QPointer<KeyCombox> self(this);
        const std::optional<FunctionDialogRunner::Result> result = runner.Exec(ActionId, m_strCustom);
        // self is tested first: the combo may be destroyed while the dialog runs, and no member
        // may be touched then. A cancelled dialog leaves the old action and string in place.
        if (!self || !result)
            return;
        custom = result->functionString;
    }
    m_strCustom = custom;
    m_iAction = ActionId;
    qDebug().noquote() << "KeyCombox: chosen" << text << id << ActionId << m_strCustom;
    emit KeyComBoxChange(id, ActionId, m_strCustom);
}
