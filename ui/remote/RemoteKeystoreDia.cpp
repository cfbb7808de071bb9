/*
 * Records two keystroke sequences, one for turning the dial left and one for right, and joins them
 * with a name into one function string. Key events of the two boxes are caught by the event
 * filter, translated to Windows key codes and given to the box's KeyCaptureModel; the box only
 * displays what the model reports. The clear and delete buttons and the list of special keys act
 * on the same models. Each of these steps runs through WithSharedState, because the models share
 * one byte budget and one pending modifier. SetCustomString loads an existing function, and
 * GetCustomString builds the new one.
 */
#include "ui/remote/RemoteKeystoreDia.h"

#include "engine/action/FunctionString.h"
#include "ui/functions/KeyCaptureModel.h"
#include "ui/functions/WindowsKeyCodes.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/RemoteRingWidget.h"
#include "ui/widgets/FormBuilder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// The limit of the capture boxes cuts only what is displayed. The function string is built from
// the models, not from the boxes.
const QSize kRemoteKeystoreSize(620, 460);
constexpr int kRemoteKeysBoxLength = 200;
// "4|" + name + "|" + left keys + "|" + right keys + "|" + left codes + "|" + right codes.
constexpr int kDialKeystrokeSeparatorBytes = 6;
constexpr int kRemoteNameMaxBytesPerCharacter = 4;
// A choice of the special list below this index is signalled (the entries stop far before).
constexpr int kRemoteSpecialSignalBelow = 33;
const QLatin1String kRemoteWindowsPlatform("windows");

// Both models are made with the same parameters. The byte limit set here is the whole budget;
// WithSharedState replaces it before each step with what the other model leaves over.
KeyCaptureModel::Parameters remoteCaptureParameters()
{
    KeyCaptureModel::Parameters parameters;
    parameters.maxCombinations = RemoteKeystoreDia::kMaxCombinations;
    parameters.specialStartBelow = RemoteKeystoreDia::kMaxCombinations;
    parameters.lowerCaseNames = false;
    parameters.specials = KeyCaptureModel::KeystrokeSpecials();
    // The dial's list also has the middle button, before the Windows key.
    parameters.specials.insert(RemoteKeystoreDia::kMiddleClickIndex - 1,
                               { QStringLiteral("Middle Click"), QStringLiteral("Middle Click"),
                                 QStringLiteral("4371:4371") });
    parameters.maxCaptureBytes = RemoteKeystoreDia::CaptureBytes();
    return parameters;
}

// A box that shows what the keys make; nothing else may write into it.
void makeCaptureBox(QLineEdit* box)
{
    box->setMaxLength(kRemoteKeysBoxLength);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setDragEnabled(false);
}

} // namespace

// On the Windows platform the native codes of a key event can be used as they are; elsewhere they
// mean something different, so the codes are looked up in a table. The choice is made once, for
// the dialog's lifetime.
RemoteKeystoreDia::RemoteKeystoreDia(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
    , m_pLeft(new KeyCaptureModel(remoteCaptureParameters(), this))
    , m_pRight(new KeyCaptureModel(remoteCaptureParameters(), this))
    , m_pButtonGroup(new QButtonGroup(this))
    , m_KeyCodes(QGuiApplication::platformName() == kRemoteWindowsPlatform ? NativeKeyCodes::FromEvent
                                                                            : NativeKeyCodes::FromWindowsTable)
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("RemoteKeystoreDia"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kRemoteKeystoreSize);
    f.RemoteKeyStroke2 = Place<QWidget>(this, "RemoteKeyStroke2", { 10, 10, 600, 440 });
    QWidget* frame = f.RemoteKeyStroke2;
    f.RemoteKeyStrokeWidget = Place<QWidget>(frame, "RemoteKeyStrokeWidget", { 0, 0, 600, 360 });
    QWidget* body = f.RemoteKeyStrokeWidget;
    f.RemoteKeyStrokeTitleWidget = Place<QWidget>(body, "RemoteKeyStrokeTitleWidget", { 0, 0, 600, 65 });
    f.RemoteKeyStrokeTitleLabel = PlaceLabel(body, "RemoteKeyStrokeTitleLabel", { 33, 33, 400, 24 },
                                             QStringLiteral("Define Keystroke"));
    f.ShortcutNameLabel = PlaceLabel(body, "ShortcutNameLabel", { 33, 65, 400, 14 }, QStringLiteral("Shortcut Name"));
    f.ShortcutNameLineEdit = Place<QLineEdit>(body, "ShortcutNameLineEdit", { 31, 85, 170, 30 });
    f.AddSpecialComboBox = Place<QComboBox>(body, "AddSpecialComboBox", { 308, 85, 225, 30 });
    f.ClickSeqSetDialWheelWidget = Place<QWidget>(body, "ClickSeqSetDialWheelWidget", { 32, 132, 216, 194 });
    f.ClickSeqSetDialRingWidget = new RemoteRingWidget(f.ClickSeqSetDialWheelWidget);
    f.ClickSeqSetDialRingWidget->setObjectName(QStringLiteral("ClickSeqSetDialRingWidget"));
    f.ClickSeqSetDialRingWidget->setGeometry(27, 23, 144, 144);
    f.DefineLabel = PlaceLabel(body, "DefineLabel", { 309, 156, 200, 14 }, QStringLiteral("Define Keystrokes"),
                               Qt::AlignLeft | Qt::AlignVCenter);
    f.KL_textEdit = Place<QLineEdit>(body, "KL_textEdit", { 308, 190, 260, 48 });
    f.KR_textEdit = Place<QLineEdit>(body, "KR_textEdit", { 308, 248, 260, 48 });
    f.clear_pushButton = PlaceButton(body, "clear_pushButton", { 400, 316, 80, 30 }, QStringLiteral("CLEAR"));
    f.delete_pushButton = PlaceButton(body, "delete_pushButton", { 490, 316, 80, 30 }, QStringLiteral("DELETE"));
    f.RemoteKeystoreDiaCancelBtn = PlaceButton(frame, "RemoteKeystoreDiaCancelBtn", { 269, 378, 152, 40 },
                                               QStringLiteral("CANCEL"));
    f.RemoteKeystoreDiaOKBtn = PlaceButton(frame, "RemoteKeystoreDiaOKBtn", { 430, 377, 138, 40 },
                                           QStringLiteral("OK"));

    SetShadowEffect(frame);
    SetLanguageTexts();

    f.ShortcutNameLineEdit->setMaxLength(FunctionString::MaxNameLength);
    // "|" separates the parts of the function string, so a name must not contain one.
    f.ShortcutNameLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\|]+$")), f.ShortcutNameLineEdit));
    // These buttons must not take the focus: buttonNumslot finds the box to work on by asking
    // which one has it at the time of the click.
    f.clear_pushButton->setFocusPolicy(Qt::NoFocus);
    f.delete_pushButton->setFocusPolicy(Qt::NoFocus);
    makeCaptureBox(f.KL_textEdit);
    makeCaptureBox(f.KR_textEdit);

    m_pButtonGroup->addButton(f.clear_pushButton, kClearId);
    m_pButtonGroup->addButton(f.delete_pushButton, kDeleteId);
    connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &RemoteKeystoreDia::buttonNumslot);
    // Queued, so that the special is added only after the list has finished its own signals and is
    // back on its heading.
    connect(this, &RemoteKeystoreDia::addPrintScreen, this, &RemoteKeystoreDia::on_addPrintScreen,
            Qt::QueuedConnection);
    connect(f.RemoteKeystoreDiaOKBtn, &QPushButton::clicked, this,
            &RemoteKeystoreDia::on_RemoteKeystoreDiaOKBtn_clicked);
    connect(f.RemoteKeystoreDiaCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pLeft, &KeyCaptureModel::changed, this, [this] { ui->KL_textEdit->setText(m_pLeft->KeysText()); });
    connect(m_pRight, &KeyCaptureModel::changed, this, [this] { ui->KR_textEdit->setText(m_pRight->KeysText()); });

    f.KL_textEdit->installEventFilter(this);
    f.KR_textEdit->installEventFilter(this);
    f.ShortcutNameLineEdit->installEventFilter(this);

    // The list is filled before its signals are connected, as adding the first item already
    // changes the current index.
    f.AddSpecialComboBox->addItem(LanguageText(QStringLiteral("Setting.item1"), QStringLiteral("Add Special")));
    for (const KeyCaptureModel::SpecialEntry& entry : m_pLeft->GetParameters().specials)
        f.AddSpecialComboBox->addItem(entry.itemText);
    // Disabled until a capture box gets the focus, as a special needs a box to go to; eventFilter
    // switches it.
    f.AddSpecialComboBox->setEnabled(false);
    connect(f.AddSpecialComboBox, &QComboBox::currentIndexChanged, this,
            &RemoteKeystoreDia::on_AddSpecialComboBox_currentIndexChanged);
    connect(f.AddSpecialComboBox, &QComboBox::currentTextChanged, this,
            &RemoteKeystoreDia::on_AddSpecialComboBox_currentTextChanged);

    // The filters are installed by now, so the FocusIn event this leads to sets m_pLastFocused and
    // enables the list.
    f.KL_textEdit->setFocus();
}

RemoteKeystoreDia::~RemoteKeystoreDia() = default;

// The bytes both sequences may take together, with room kept for the longest name. The fixed part
// is 6 bytes, the "4" and five bars, and UTF-8 needs at most 4 bytes a character, so a limit of 10
// characters, say, would reserve 46. A function that passes the capture therefore still fits after
// the name is changed.
int RemoteKeystoreDia::CaptureBytes()
{
    return FunctionString::MaxTextBytes - kDialKeystrokeSeparatorBytes
         - FunctionString::MaxNameLength * kRemoteNameMaxBytesPerCharacter;
}

void RemoteKeystoreDia::SetLanguageTexts()
{
    const Form& f = *ui;
    LanguageTextKeepForm(f.RemoteKeyStrokeTitleLabel, QStringLiteral("RemoteKeyStroke.Title"));
    LanguageTextKeepForm(f.ShortcutNameLabel, QStringLiteral("RemoteKeyStroke.Label1"));
    LanguageTextKeepForm(f.DefineLabel, QStringLiteral("RemoteKeyStroke.Label2"));
    LanguageTextKeepForm(f.clear_pushButton, QStringLiteral("Common.clear"));
    LanguageTextKeepForm(f.delete_pushButton, QStringLiteral("Common.Delete"));
    LanguageTextKeepForm(f.RemoteKeystoreDiaCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.RemoteKeystoreDiaOKBtn, QStringLiteral("Common.ok"));
}

// An empty or unreadable text leaves the dialog as it was. After a load no modifier is pending,
// whatever was pressed before it.
void RemoteKeystoreDia::SetCustomString(const QString& text)
{
    if (text.isEmpty())
        return;
    const std::optional<FunctionString::DialKeystrokeFunctionString> dial = FunctionString::ReadDialKeystroke(text);
    if (!dial) {
        qWarning().noquote() << "RemoteKeystoreDia: not a dial keystroke function, nothing loaded:" << text;
        return;
    }
    ui->ShortcutNameLineEdit->setText(FunctionString::CustomNameKey(dial->name));
    m_pLeft->Load(dial->leftKeysText, dial->leftCodes);
    m_pRight->Load(dial->rightKeysText, dial->rightCodes);
    m_bModifierPending = false;
}

void RemoteKeystoreDia::SetRingColor(const QColor& colour)
{
    ui->ClickSeqSetDialRingWidget->SetColor(colour);
}

QString RemoteKeystoreDia::GetCustomString() const
{
    return FunctionString::Build(FunctionString::DialKeystrokeFunctionString{
        ui->ShortcutNameLineEdit->text(), m_pLeft->KeysText(), m_pRight->KeysText(), m_pLeft->Codes(),
        m_pRight->Codes() });
}

// Only the name handed out is derived from the keys when the field is empty; the field stays
// empty, and GetCustomString passes on the field's text as it is.
QString RemoteKeystoreDia::KeysWithName(const KeyCaptureModel* capture, QString& name) const
{
    const QString keys = capture->KeysText();
    name = ui->ShortcutNameLineEdit->text();
    if (name.isEmpty())
        name = FunctionString::NameFromKeys(keys);
    return keys;
}

QString RemoteKeystoreDia::GetLeftKeys(QString& name) const
{
    return KeysWithName(m_pLeft, name);
}

QString RemoteKeystoreDia::GetRightKeys(QString& name) const
{
    return KeysWithName(m_pRight, name);
}

// Null for objects other than the two capture boxes, the name field and a null pointer included.
// Callers use this to tell whether a key or a special belongs to a capture at all.
KeyCaptureModel* RemoteKeystoreDia::CaptureOf(const QObject* box) const
{
    if (box == ui->KL_textEdit)
        return m_pLeft;
    if (box == ui->KR_textEdit)
        return m_pRight;
    return nullptr;
}

// Takes one of the dialog's two models; whatever is not the left one counts as the right one.
QLineEdit* RemoteKeystoreDia::BoxOf(const KeyCaptureModel* capture) const
{
    return capture == m_pLeft ? ui->KL_textEdit : ui->KR_textEdit;
}

// Runs one step on a model with the shared state lent to it. The pending modifier is handed in
// before and read back after, so a modifier pressed in one box is still known in the other. The
// byte limit is the total less what the other side uses: with a total of 400 and 150 used on the
// right, the left may take 250. A step run without this would work with a stale limit.
template <typename Step>
bool RemoteKeystoreDia::WithSharedState(KeyCaptureModel* capture, Step step)
{
    const KeyCaptureModel* other = capture == m_pLeft ? m_pRight : m_pLeft;
    capture->SetModifierPending(m_bModifierPending);
    capture->SetMaxCaptureBytes(CaptureBytes() - other->CaptureBytes());
    const bool taken = step();
    m_bModifierPending = capture->ModifierPending();
    return taken;
}

// With the focus in neither capture box, for example in the name field, the buttons do nothing.
// The steps return true only because WithSharedState expects a result.
void RemoteKeystoreDia::buttonNumslot(int bn)
{
    KeyCaptureModel* capture = nullptr;
    if (ui->KL_textEdit->hasFocus())
        capture = m_pLeft;
    else if (ui->KR_textEdit->hasFocus())
        capture = m_pRight;
    if (!capture)
        return;
    if (bn == kClearId)
        WithSharedState(capture, [capture] { capture->Clear(); return true; });
    else if (bn == kDeleteId)
        WithSharedState(capture, [capture] { capture->DeleteLast(); return true; });
}

// The dialog closes only when both directions have a keystroke; otherwise the focus goes to the
// empty box, the left one first. A missing name does not hold it back.
void RemoteKeystoreDia::on_RemoteKeystoreDiaOKBtn_clicked()
{
    if (m_pLeft->Codes().isEmpty()) {
        ui->KL_textEdit->setFocus();
        return;
    }
    if (m_pRight->Codes().isEmpty()) {
        ui->KR_textEdit->setFocus();
        return;
    }
    accept();
}

// Index 0 is the heading and adds nothing.
void RemoteKeystoreDia::on_AddSpecialComboBox_currentIndexChanged(int index)
{
    if (index > 0 && index < kRemoteSpecialSignalBelow)
        emit addPrintScreen(index);
}

// Puts the list back on its heading after a choice. Without that, choosing the same special twice
// in a row would not change the index and so give no signal. The blocker keeps the reset from
// calling these handlers again.
void RemoteKeystoreDia::on_AddSpecialComboBox_currentTextChanged(const QString&)
{
    const QSignalBlocker blocker(ui->AddSpecialComboBox);
    ui->AddSpecialComboBox->setCurrentIndex(0);
}

// Using the list takes the focus away from the box, so the target is the box that last had it, not
// the one that has it now. If the model refuses the special, the focus and the pending modifier
// stay as they are.
void RemoteKeystoreDia::on_addPrintScreen(int num)
{
    KeyCaptureModel* capture = CaptureOf(m_pLastFocused);
    if (!capture)
        return;
    const bool added = WithSharedState(capture, [capture, num] { return capture->AddSpecial(num); });
    if (!added)
        return;
    BoxOf(capture)->setFocus();
    m_bModifierPending = false;
}

bool RemoteKeystoreDia::eventFilter(QObject* target, QEvent* event)
{
    const Form& f = *ui;
    // The event is only noted and still reaches the widget, which needs it to show its cursor. The
    // name field is noted too, so that a special cannot go to a box the user has left for it.
    if (event->type() == QEvent::FocusIn
        && (target == f.KL_textEdit || target == f.KR_textEdit || target == f.ShortcutNameLineEdit)) {
        m_pLastFocused = static_cast<QWidget*>(target);
        f.AddSpecialComboBox->setEnabled(target != f.ShortcutNameLineEdit);
        return false;
    }
    // The name field leaves here, so typing in it works normally.
    if (!CaptureOf(target))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key belongs to the capture, also one the window has a shortcut for.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return CaptureKeyEvent(target, event);
    default:
        return false;
    }
}

// Returns true in every case, so the line edit never types the key itself, and Tab, Enter or
// Escape neither move the focus nor close the dialog. That holds for keys without Windows codes
// too.
bool RemoteKeystoreDia::CaptureKeyEvent(QObject* box, QEvent* event)
{
    // The cast relies on eventFilter passing only key presses and releases.
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    const std::optional<WindowsKey> windows =
        WindowsKeyCodes::OfKeyEvent(keyEvent, m_KeyCodes == NativeKeyCodes::FromWindowsTable);
    if (!windows) {
        qDebug().nospace() << "RemoteKeystoreDia: no Windows codes for key " << Qt::hex << keyEvent.key()
                           << ", ignored";
        return true;
    }
    const int key = windows->key;
    const quint32 virtualKey = windows->virtualKey;
    const quint32 scanCode = windows->scanCode;
    KeyCaptureModel* capture = CaptureOf(box);
    if (event->type() == QEvent::KeyPress)
        WithSharedState(capture, [&] { return capture->KeyPressed(key, virtualKey, scanCode); });
    else
        WithSharedState(capture, [&] { capture->KeyReleased(key); return true; });
    return true;
}
