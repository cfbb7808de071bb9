/*
 * Shows a floating pie of eight functions at the mouse cursor without taking the focus from the
 * window being worked in. SetRadialData attaches the caller's record, whose first set supplies the
 * captions and the lock state. A sector click copies the function out of the record, hands it to
 * the action object and closes the pie unless a lock holds it open. The dialog keeps just a
 * pointer, so the record's owner must call ForgetRadialData before the record goes away.
 */
#include "ui/functions/RadialDialog.h"

#include "engine/action/ActionCode.h"
#include "engine/action/CAction.h"
#include "engine/devices/TabletSlots.h"
#include "platform/WindowSystem.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/functions/RadialWidget.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QCursor>
#include <QDebug>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include <cstring>
#include <mutex>

namespace {

constexpr QSize kRadialDialogSize(400, 472);
constexpr int kRadialMenuTypeOfSectors = 6;
// The keystroke entry's function id (the same number as its group).
constexpr int kRadialKeystrokeAction = FunctionGroup::Keystroke;
constexpr int kCaptionPointSize = 18;
// If the pie took the focus, a keystroke run from a sector would reach the pie instead of the
// window being worked in.
constexpr Qt::WindowFlags kRadialWindowFlags =
    Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
// Frameless is 0x800, on top 0x40000 and without focus 0x200000, together 0x240800.
static_assert(kRadialWindowFlags.toInt() == 0x240800);

// The caption labels of the sectors 0..7 on the pie.
constexpr QRect kRadialCaptionRects[RadialDialog::kRadialSectorCount] = {
    {10, 150, 121, 21}, {89, 60, 90, 21},   {210, 60, 90, 21}, {269, 150, 121, 21},
    {269, 230, 121, 21}, {210, 310, 80, 21}, {89, 310, 90, 21}, {10, 230, 121, 21},
};

std::optional<QPoint>& RadialCursorOverride()
{
    static std::optional<QPoint> position;
    return position;
}

// A function text that ends inside its field; a record without its terminating NUL is not
// read further.
bool RadialTextReadable(const KEYFUNDATA& item)
{
    return std::memchr(item.text, '\0', sizeof item.text) != nullptr;
}

} // namespace

RadialDialog::RadialDialog(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("RadialDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kRadialDialogSize);
    f.radialwidget = Place<RadialWidget>(this, "radialwidget", {0, 0, 400, 400});
    f.radialwidget->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kRadialSectorCount; ++i) {
        FixLengTextLabel* label =
            Place<FixLengTextLabel>(this, NumberedName("Item_", i + 1).constData(), kRadialCaptionRects[i]);
        QFont font = label->font();
        font.setPointSize(kCaptionPointSize);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        f.Item[size_t(i)] = label;
    }
    f.RadialDialog_groupBox = Place<QGroupBox>(this, "RadialDialog_groupBox", {120, 408, 154, 61});
    f.BtnLock = Place<QPushButton>(f.RadialDialog_groupBox, "BtnLock", {0, 5, 50, 50});
    f.BtnLock_2 = Place<QPushButton>(f.RadialDialog_groupBox, "BtnLock_2", {0, 5, 50, 50});
    f.BtnSetting = Place<QPushButton>(f.RadialDialog_groupBox, "BtnSetting", {52, 5, 50, 50});
    f.Button_switch = Place<QPushButton>(f.RadialDialog_groupBox, "Button_switch", {104, 5, 50, 50});
    f.BtnClose = Place<QPushButton>(this, "BtnClose", {172, 172, 56, 56});
    for (QPushButton* button : {f.BtnLock, f.BtnLock_2, f.BtnSetting, f.Button_switch, f.BtnClose})
        button->setFocusPolicy(Qt::NoFocus);

    setWindowFlags(kRadialWindowFlags);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    f.BtnLock_2->hide();
    // winId creates the native window, so this has to follow setWindowFlags: a later change of the
    // flags could make a new window without the added style.
    platform::WindowSystem::addNoActivateStyle(platform::WindowHandle(winId()));
    m_iDrag = 0;
    MoveToCursor();
    f.Button_switch->installEventFilter(this);

    connect(f.BtnLock, &QPushButton::clicked, this, &RadialDialog::on_BtnLock_clicked);
    connect(f.BtnLock_2, &QPushButton::clicked, this, &RadialDialog::on_BtnLock_2_clicked);
    connect(f.BtnSetting, &QPushButton::clicked, this, &RadialDialog::on_BtnSetting_clicked);
    connect(f.BtnClose, &QPushButton::clicked, this, &RadialDialog::on_BtnClose_clicked);
    connect(f.radialwidget, &RadialWidget::ItemClicked, this, &RadialDialog::ReciveItemClicked);
    m_pAction = new CAction(this);
    connect(m_pAction, &CAction::PostActionMsg, this, &RadialDialog::ReceivActionMsg);
    show();
}

RadialDialog::~RadialDialog() = default;

void RadialDialog::SetCursorPosForTesting(std::optional<QPoint> position)
{
    RadialCursorOverride() = position;
}

// Puts the middle of the whole window, button row included, on the cursor: at 400 by 472, a cursor
// at (1000, 600) moves the corner to (800, 364).
void RadialDialog::MoveToCursor()
{
    const QPoint cursor = RadialCursorOverride().value_or(QCursor::pos());
    move(cursor.x() - width() / 2, cursor.y() - height() / 2);
}

// Stores the pointer without taking ownership. Null blanks the captions and leaves the lock
// buttons as they are.
void RadialDialog::SetRadialData(DEVICEXMLDATA* data)
{
    m_pRadialData = data;
    MoveToCursor();
    RefreshCaptions();
    if (data)
        ShowLockButtons(data->RadialCurrent.Set[0].lock != 0);
}

void RadialDialog::RefreshCaptions()
{
    for (int i = 0; i < kRadialSectorCount; ++i) {
        const QString caption =
            m_pRadialData ? GetItemCaption(m_pRadialData->RadialCurrent.Set[0].Item[i].func) : QString();
        ui->Item[size_t(i)]->SetFixLengText(caption);
    }
}

// A widget may be closed in its own thread alone, so a call from another thread queues the close.
// The slots that use the record return or skip it when they find the pointer null.
void RadialDialog::ForgetRadialData()
{
    m_pRadialData = nullptr;
    if (QThread::currentThread() == thread())
        close();
    else
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Builds a menu that is never shown, just to look up the entry's text. A keystroke function has a
// better caption in its own text: 2|Copy|keys|codes gives Copy, and with an empty name the keys,
// cut when long. Empty parts must be kept in the split, or the keys would slide into the name's
// place. value() yields an empty text for a missing part.
QString RadialDialog::GetItemCaption(const KEYFUNDATA& item)
{
    KeyMenuListView menu(nullptr);
    menu.InitMenu(kRadialMenuTypeOfSectors);
    QString caption = menu.GetActionText(item.Actid);
    if (item.Actid != kRadialKeystrokeAction || !RadialTextReadable(item))
        return caption;
    const QString text = RecordText(item.text);
    if (text.isEmpty())
        return caption;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    caption = parts.value(1);
    if (caption.isEmpty()) {
        caption = parts.value(2);
        if (caption.size() >= kCaptionCutFrom)
            caption = caption.left(kCaptionKeysLength);
    }
    return caption;
}

// The function and both locks are copied under the mutex, and the action runs after its release,
// so this slot does not hold the tablet records while the action works. A sector number outside
// the set ends the call with the pie still open.
void RadialDialog::ReciveItemClicked(short sector)
{
    if (!m_pRadialData)
        return;
    KEYFUNDATA item;
    bool locked = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const RADIALSETDATA& set = m_pRadialData->RadialCurrent.Set[0];
        const RADIALITEMDATA* record = RecordAt(set.Item, sector);
        if (!record) {
            qWarning() << "RadialDialog: no sector" << sector;
            return;
        }
        item = record->func;
        locked = record->lock != 0 || set.lock != 0;
    }
    if (RadialTextReadable(item))
        m_pAction->DoRadialMenuAction(&item);
    else
        qWarning() << "RadialDialog: the function of sector" << sector << "does not end in its field; not run";
    // Either lock, the sector's or the whole set's, keeps the pie open for further clicks. A
    // function that was not run closes it too.
    if (!locked)
        close();
}

void RadialDialog::ReceivActionMsg(int tabletId, int msgId, int msgData)
{
    emit PostActionMsg(tabletId, msgId, msgData);
}

// The two buttons share one rectangle, so exactly one may be visible. BtnLock stands for the
// locked state and its click unlocks; BtnLock_2 is the reverse.
void RadialDialog::ShowLockButtons(bool locked)
{
    ui->BtnLock->setVisible(locked);
    ui->BtnLock_2->setVisible(!locked);
}

void RadialDialog::on_BtnLock_clicked()
{
    ShowLockButtons(false);
    if (!m_pRadialData)
        return;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    m_pRadialData->RadialCurrent.Set[0].lock = 0;
}

// The buttons change even without a record; the lock itself is written under the mutex that
// ReciveItemClicked holds while reading it.
void RadialDialog::on_BtnLock_2_clicked()
{
    ShowLockButtons(true);
    if (!m_pRadialData)
        return;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    m_pRadialData->RadialCurrent.Set[0].lock = 1;
}

void RadialDialog::on_BtnSetting_clicked()
{
    emit ShowRadialPage();
}

void RadialDialog::on_BtnClose_clicked()
{
    close();
}

// Makes Button_switch the handle for dragging the window. Positions are relative to the button,
// which moves along, so the press point stays the reference: pressed at (20, 20) and now at (25,
// 22), the window moves by (5, 2) and the button is under the cursor again. The events are passed
// on, so the button still sees its clicks.
bool RadialDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Button_switch) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_iDrag = 1;
            m_DragPress = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseButtonRelease:
            m_iDrag = 0;
            break;
        case QEvent::MouseMove:
            if (m_iDrag)
                move(pos() + static_cast<QMouseEvent*>(event)->position().toPoint() - m_DragPress);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RadialDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close the pie on Escape.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
