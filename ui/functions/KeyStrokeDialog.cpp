/*
 * Turns key presses and list choices into one keystroke function string. Keys of the capture box
 * reach the capture model through the event filter, special entries through a queued signal, and
 * CLEAR and DELETE through the button group. The model's changed signal then brings its text back
 * to the box. The name is kept in its line edit, the keys and codes in the model; ResultString
 * joins them, both for the length test behind OK and for the opener.
 */
#include "ui/functions/KeyStrokeDialog.h"

#include "engine/action/FunctionString.h"
#include "records/KeyRecords.h"
#include "ui/functions/KeyCaptureModel.h"
#include "ui/functions/WindowsKeyCodes.h"
#include "ui/language/LanguageText.h"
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

const QSize kDialogSize(771, 431);
// A choice of the special list below this index is signalled (the entries stop far before).
constexpr int kSpecialSignalBelow = 33;
const QLatin1String kWindowsPlatform("windows");

} // namespace

// The widgets are placed and filled first and connected last, so the setup runs none of the slots.
// The model, the button group and the widgets belong to the dialog through their Qt parents.
KeyStrokeDialog::KeyStrokeDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
    , m_pCapture(new KeyCaptureModel(KeyCaptureModel::KeystrokeParameters(), this))
    , m_pButtonGroup(new QButtonGroup(this))
    , m_KeyCodes(QGuiApplication::platformName() == kWindowsPlatform ? NativeKeyCodes::FromEvent
                                                                      : NativeKeyCodes::FromWindowsTable)
{
    using namespace FormBuilder;
    Form& f = *ui;
    resize(kDialogSize);
    f.DefineKeystrokeWidget = Place<QWidget>(this, "DefineKeystrokeWidget", { 10, 10, 751, 411 });
    QWidget* frame = f.DefineKeystrokeWidget;
    f.KeyStrokeTitleWidget = Place<QWidget>(frame, "KeyStrokeTitleWidget", { 0, 0, 751, 80 });
    f.DefineKeystrokelabel = PlaceLabel(f.KeyStrokeTitleWidget, "DefineKeystrokelabel", { 35, 36, 500, 24 },
                                        QStringLiteral("Define Keystroke"));
    f.DefineKeystrokeWidget2 = Place<QWidget>(frame, "DefineKeystrokeWidget2", { 28, 80, 697, 255 });
    QWidget* inputs = f.DefineKeystrokeWidget2;
    f.CommonModifiersLabel = PlaceLabel(inputs, "CommonModifiersLabel", { 31, 30, 300, 14 },
                                        QStringLiteral("Common Modifiers"));
    f.AddSpecialComboBox = Place<QComboBox>(inputs, "AddSpecialComboBox", { 31, 56, 225, 30 });
    f.ShortcutNameLabel = PlaceLabel(inputs, "ShortcutNameLabel", { 31, 118, 310, 16 }, QStringLiteral("Shortcut Name"));
    f.ShortcutNameLineEdit2 = Place<QLineEdit>(inputs, "ShortcutNameLineEdit2", { 31, 143, 310, 40 });
    f.MaxCharacterslabel = PlaceLabel(inputs, "MaxCharacterslabel", { 31, 190, 468, 20 },
                                      QStringLiteral("(16 Maximum characters)"), Qt::AlignLeft | Qt::AlignVCenter);
    f.BreakCharacterslabel = PlaceLabel(inputs, "BreakCharacterslabel", { 31, 210, 631, 20 },
                                        QStringLiteral("Line Break Character-\"$\""));
    f.DefineLabel = PlaceLabel(inputs, "DefineLabel", { 357, 118, 309, 14 }, QStringLiteral("Keystroke Keys"),
                               Qt::AlignLeft | Qt::AlignVCenter);
    f.KeyStroke_textEdit = Place<QLineEdit>(inputs, "KeyStroke_textEdit", { 357, 143, 310, 40 });
    f.clear_pushButton = PlaceButton(inputs, "clear_pushButton", { 500, 190, 80, 30 }, QStringLiteral("CLEAR"));
    f.delete_pushButton = PlaceButton(inputs, "delete_pushButton", { 590, 190, 80, 30 }, QStringLiteral("DELETE"));
    f.KeyStrokeDialogCancelBtn = PlaceButton(frame, "KeyStrokeDialogCancelBtn", { 426, 353, 152, 40 },
                                             QStringLiteral("Cancel"));
    f.KeyStrokeDialogOKBtn = PlaceButton(frame, "KeyStrokeDialogOKBtn", { 586, 353, 138, 40 }, QStringLiteral("OK"));

    SetShadowEffect(frame);
    SetLanguageTexts();

    // Item 0 is a heading, so the model's first special entry stands at list index 1. Adding the
    // first item moves the current index from -1 to 0, which a connected list would signal as a
    // choice.
    f.AddSpecialComboBox->addItem(LanguageText(QStringLiteral("Setting.item1"), QStringLiteral("Add Special")));
    for (const KeyCaptureModel::SpecialEntry& entry : m_pCapture->GetParameters().specials)
        f.AddSpecialComboBox->addItem(entry.itemText);
    f.AddSpecialComboBox->setEnabled(false);

    f.KeyStrokeDialogOKBtn->setEnabled(false);
    f.KeyStrokeDialogOKBtn->setFocusPolicy(Qt::StrongFocus);
    f.KeyStrokeDialogCancelBtn->setFocusPolicy(Qt::NoFocus);
    f.clear_pushButton->setFocusPolicy(Qt::NoFocus);
    f.delete_pushButton->setFocusPolicy(Qt::NoFocus);

    f.ShortcutNameLineEdit2->setMaxLength(FunctionString::MaxNameLength);
    // The bar separates the fields of the function string: a name a|b would give 2|a|b|keys|codes,
    // five fields instead of four. An empty name stays possible while typing, as an intermediate
    // state of the validator.
    f.ShortcutNameLineEdit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\|]+$")), f.ShortcutNameLineEdit2));
    // The capture box shows what the keys make; nothing else may write into it.
    QLineEdit* box = f.KeyStroke_textEdit;
    box->setMaxLength(FunctionTextSize);
    box->setAutoFillBackground(true);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setDragEnabled(false);
    box->installEventFilter(this);
    f.ShortcutNameLineEdit2->installEventFilter(this);

    m_pButtonGroup->addButton(f.clear_pushButton, kClearId);
    m_pButtonGroup->addButton(f.delete_pushButton, kDeleteId);
    connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &KeyStrokeDialog::buttonNumslot);
    // Queued, so the entry is added after the list has finished its change signals and gone back
    // to its heading.
    connect(this, &KeyStrokeDialog::addPrintScreen, this, &KeyStrokeDialog::on_addPrintScreen, Qt::QueuedConnection);
    connect(f.KeyStrokeDialogOKBtn, &QPushButton::clicked, this, &KeyStrokeDialog::on_KeyStrokeDialogOKBtn_clicked);
    connect(f.KeyStrokeDialogCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(box, &QLineEdit::textChanged, this, &KeyStrokeDialog::on_KeyStroke_textEdit_textChanged);
    connect(f.ShortcutNameLineEdit2, &QLineEdit::textChanged, this,
            &KeyStrokeDialog::on_ShortcutNameLineEdit2_textChanged);
    connect(f.AddSpecialComboBox, &QComboBox::currentIndexChanged, this,
            &KeyStrokeDialog::on_AddSpecialComboBox_currentIndexChanged);
    connect(f.AddSpecialComboBox, &QComboBox::currentTextChanged, this,
            &KeyStrokeDialog::on_AddSpecialComboBox_currentTextChanged);
    connect(m_pCapture, &KeyCaptureModel::changed, this, &KeyStrokeDialog::ShowCapture);

    f.BreakCharacterslabel->hide();
    f.ShortcutNameLineEdit2->setFocus();
}

KeyStrokeDialog::~KeyStrokeDialog() = default;

void KeyStrokeDialog::SetLanguageTexts()
{
    const Form& f = *ui;
    LanguageTextKeepForm(f.DefineKeystrokelabel, QStringLiteral("KeystrokeDialog.Title"));
    LanguageTextKeepForm(f.CommonModifiersLabel, QStringLiteral("KeystrokeDialog.CommonModifiers"));
    LanguageTextKeepForm(f.ShortcutNameLabel, QStringLiteral("KeystrokeDialog.ShortcutName"));
    LanguageTextKeepForm(f.MaxCharacterslabel, QStringLiteral("KeystrokeDialog.MaxCharacters"));
    LanguageTextKeepForm(f.BreakCharacterslabel, QStringLiteral("KeystrokeDialog.BreakCharacters"));
    LanguageTextKeepForm(f.DefineLabel, QStringLiteral("KeystrokeDialog.Define"));
    LanguageTextKeepForm(f.clear_pushButton, QStringLiteral("Common.clear"));
    LanguageTextKeepForm(f.delete_pushButton, QStringLiteral("Common.Delete"));
    LanguageTextKeepForm(f.KeyStrokeDialogCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.KeyStrokeDialogOKBtn, QStringLiteral("Common.ok"));
}

// Setting the name fires its textChanged, so OK is first judged against the codes held before
// Load. An empty text returns silently and a malformed one is logged; both leave the form as it
// was.
void KeyStrokeDialog::SetCustomString(const QString& text)
{
    if (text.isEmpty())
        return;
    const std::optional<FunctionString::KeystrokeFunctionString> keystroke = FunctionString::ReadKeystroke(text);
    if (!keystroke) {
        qWarning().noquote() << "KeyStrokeDialog: not a keystroke function, nothing loaded:" << text;
        return;
    }
    ui->ShortcutNameLineEdit2->setText(FunctionString::CustomNameKey(keystroke->name));
    m_pCapture->Load(keystroke->keysText, keystroke->codes);
}

void KeyStrokeDialog::ShowBreakCharactersLabel(bool show)
{
    ui->BreakCharacterslabel->setVisible(show);
}

QString KeyStrokeDialog::GetCustomString(QString& functionString, QString& keysText) const
{
    functionString = ResultString();
    keysText = m_pCapture->KeysText();
    const QString name = ui->ShortcutNameLineEdit2->text();
    return name.isEmpty() ? FunctionString::NameFromKeys(keysText) : name;
}

// UpdateOkButton measures this same string, so the text that passed the length test is the text
// the opener gets.
QString KeyStrokeDialog::ResultString() const
{
    return FunctionString::Build(FunctionString::KeystrokeFunctionString{
        ui->ShortcutNameLineEdit2->text(), m_pCapture->KeysText(), m_pCapture->Codes() });
}

void KeyStrokeDialog::AddKeyText(const QString& name, bool pending)
{
    m_pCapture->AddKeyText(name, pending);
}

// A changed text updates OK through textChanged. The explicit call covers new codes behind an
// equal text, for which the box signals nothing.
void KeyStrokeDialog::ShowCapture()
{
    ui->KeyStroke_textEdit->setText(m_pCapture->KeysText());
    UpdateOkButton();
}

// Name and capture share the room of one string, so a change of either must lead here. The string
// is built for the length test once there is a name and a code.
void KeyStrokeDialog::UpdateOkButton()
{
    // A stored string that filled the field may leave no room for a longer name.
    ui->KeyStrokeDialogOKBtn->setEnabled(!ui->ShortcutNameLineEdit2->text().isEmpty()
                                         && !m_pCapture->Codes().isEmpty()
                                         && FunctionString::FitsFunctionText(ResultString()));
}

void KeyStrokeDialog::buttonNumslot(int id)
{
    if (id == kClearId)
        m_pCapture->Clear();
    else if (id == kDeleteId)
        m_pCapture->DeleteLast();
}

// Without codes the user is sent to the capture box instead of closing the dialog. Otherwise the
// button's enabled state stands for the conditions of UpdateOkButton, also when the slot is called
// directly.
void KeyStrokeDialog::on_KeyStrokeDialogOKBtn_clicked()
{
    if (m_pCapture->Codes().isEmpty()) {
        ui->KeyStroke_textEdit->setFocus();
        return;
    }
    if (ui->KeyStrokeDialogOKBtn->isEnabled())
        accept();
}

void KeyStrokeDialog::on_KeyStroke_textEdit_textChanged(const QString& text)
{
    // Only the capture writes the box: text that came another way (pasted, dropped) goes.
    if (text != m_pCapture->KeysText()) {
        // This setText enters the slot again with the model's text, and that inner call settles OK
        // and the focus.
        ui->KeyStroke_textEdit->setText(m_pCapture->KeysText());
        return;
    }
    // With nothing captured, as after CLEAR, a key is needed next, so the focus goes to the box.
    // Its focus event also enables the special list.
    if (m_pCapture->Codes().isEmpty()) {
        ui->KeyStrokeDialogOKBtn->setEnabled(false);
        ui->KeyStroke_textEdit->setFocus();
        return;
    }
    UpdateOkButton();
}

void KeyStrokeDialog::on_ShortcutNameLineEdit2_textChanged(const QString&)
{
    UpdateOkButton();
}

// A list without a current item reports -1, which is dropped here. The heading would pass as 0,
// but the list rests there, so picking it is no change and sends no signal.
void KeyStrokeDialog::on_AddSpecialComboBox_currentIndexChanged(int index)
{
    if (index >= 0 && index < kSpecialSignalBelow)
        emit addPrintScreen(index);
}

// Returns the list to its heading, so that the same entry can be chosen twice running; otherwise
// the second choice would be no change. QComboBox emits this signal after currentIndexChanged:
// choosing index 3 queues addPrintScreen(3), the list goes back to 0, then on_addPrintScreen(3)
// runs. The blocker keeps the return to 0 from counting as a choice.
void KeyStrokeDialog::on_AddSpecialComboBox_currentTextChanged(const QString&)
{
    const QSignalBlocker blocker(ui->AddSpecialComboBox);
    ui->AddSpecialComboBox->setCurrentIndex(0);
}

// The list can hold the focus while the user picks from it, so the box's own focus state would not
// do. m_pLastFocused tells which of the two line edits had it last.
void KeyStrokeDialog::on_addPrintScreen(int index)
{
    if (m_pLastFocused != ui->KeyStroke_textEdit)
        return;
    if (m_pCapture->AddSpecial(index))
        ui->KeyStroke_textEdit->setFocus();
}

void KeyStrokeDialog::CloseMenu()
{
    reject();
}

// Focus events are noted and passed on, so the line edits still handle them. Keys of the capture
// box end here, which lets Tab, Enter and Escape be captured instead of moving the focus or
// closing the dialog.
bool KeyStrokeDialog::eventFilter(QObject* watched, QEvent* event)
{
    const Form& f = *ui;
    if (event->type() == QEvent::FocusIn && (watched == f.KeyStroke_textEdit || watched == f.ShortcutNameLineEdit2)) {
        m_pLastFocused = static_cast<QWidget*>(watched);
        f.AddSpecialComboBox->setEnabled(watched == f.KeyStroke_textEdit);
        return false;
    }
    if (watched != f.KeyStroke_textEdit)
        return false;
    switch (event->type()) {
    // Qt sends this ahead of the KeyPress; once accepted, the key arrives as a normal press.
    case QEvent::ShortcutOverride:
        // Every key belongs to the capture, also one the window has a shortcut for.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return CaptureKeyEvent(event);
    default:
        return false;
    }
}

// Returns true also for a key without Windows codes, since a key passed on would be typed into the
// box as a character. The cast relies on eventFilter calling this for KeyPress and KeyRelease
// alone.
bool KeyStrokeDialog::CaptureKeyEvent(QEvent* event)
{
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    const std::optional<WindowsKey> windows =
        WindowsKeyCodes::OfKeyEvent(keyEvent, m_KeyCodes == NativeKeyCodes::FromWindowsTable);
    if (!windows) {
        qDebug().nospace() << "KeyStrokeDialog: no Windows codes for key " << Qt::hex << keyEvent.key()
                           << ", ignored";
        return true;
    }
    const int key = windows->key;
    const quint32 virtualKey = windows->virtualKey;
    const quint32 scanCode = windows->scanCode;
    if (event->type() == QEvent::KeyPress)
        m_pCapture->KeyPressed(key, virtualKey, scanCode);
    else
        m_pCapture->KeyReleased(key);
    return true;
}
