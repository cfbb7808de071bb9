/*
 * Edits the four dial modes of one configuration in a private copy, so that the caller's record
 * changes only if the caller takes the copy back. SetData fills the copy and the tabs, then
 * SelectMode makes one mode current. From there every edit goes through CurrentRing, which finds
 * the record by m_iCurrentMode. Handlers of sliders, colour buttons and menus write to that record
 * and redraw just their part of the form. Menus and nested dialogs run their own event loops and
 * are tied to DeleteWidget, which ends them when this dialog goes away. The order of the modes is
 * written to the copy only on OK.
 */
#include "ui/remote/DiaClickSequenceSettings.h"

#include "engine/action/FunctionString.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/DialClickSeqSettiOptionMenuList.h"
#include "ui/remote/RemoteKeystoreDia.h"
#include "ui/remote/RemoteRingWidget.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/remote/SequenceModeWidget.h"
#include "ui/remote/ZoomComboList.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

const std::array<const char*, DiaClickSequenceSettings::kColorCount> kDialColorTexts{
    "#FFFFFF", "#FF00AA", "#0055FE", "#02BCD6", "#2BBC0A", "#FFC200", "#FF7701", "#F7412D",
};
const QSize kDialTabIconSize(20, 20);
const QLatin1String kDialTabIcon(":/image/Res/icon.png");
const QLatin1String kDialRingKey("RemoteRing.");
const QString kDialWheelStyle = QStringLiteral(
    "#ClickSeqSetDialWheelWidget{border: 0px;background: transparent;image:url(%1)}");
// Ring function ids that the dialog shows with fixed key texts.
constexpr int kDialScrollId = ZoomComboList::ScrollId;
constexpr int kDialZoomId = ZoomComboList::ZoomId;
constexpr int kDialRotateId = ZoomComboList::RotateId;
constexpr int kDialKeystrokeId = ZoomComboList::KeystrokeId;
// The function lines of the two directions of a built-in ring function are the language texts
// of "RemoteRing." followed by the id times 100 plus 2 (first pair) or plus 1 (second pair).
constexpr int kDialPairKeyFactor = 100;
// ShowRingFunction checks this count before it reads fields 0 to 3, so a shorter or damaged string
// never leads to an index past the end.
constexpr int kDialDialKeystrokeFields = 6;

QString dialRingText(int id)
{
    return LanguageText(kDialRingKey + QString::number(id), QString());
}

// A colour index that indexes the buttons: above 7 shows as 7, below 0 as 0.
int dialShownColor(int color)
{
    return std::clamp(color, 0, DiaClickSequenceSettings::kColorCount - 1);
}

void setDialPair(FixLengTextLabel* functionLine, FixLengTextLabel* keyLine, const QString& function,
             const QString& keys)
{
    // A pair without a function text keeps what it shows.
    if (function.isEmpty())
        return;
    functionLine->SetFixLengText(function);
    keyLine->SetFixLengText(keys);
}

} // namespace

// Both of these carry the yellow underline that marks a selected tab. A caller that changes a tab
// other than the current one therefore has to run SelectMode afterwards, which draws the underline
// of the others white.
const QString DiaClickSequenceSettings::kTabEnabledStyle = QStringLiteral(
    "QPushButton{color:rgba(51,51,51,1);border-bottom:4px solid rgba(254,191,0,1);}");
const QString DiaClickSequenceSettings::kTabDisabledStyle = QStringLiteral(
    "QPushButton{color:rgba(160,160,160,160);border-bottom:4px solid rgba(254,191,0,1);}");
const QString DiaClickSequenceSettings::kTabSelectedEnabledStyle = QStringLiteral(
    "QPushButton{color:rgba(51,51,51,1);border-bottom:4px solid rgba(254,191,0,1);}"
    "QPushButton:enabled:hover{color:rgba(0,0,0,1);}");
const QString DiaClickSequenceSettings::kTabUnselectedEnabledStyle = QStringLiteral(
    "QPushButton{color:rgba(51,51,51,1);border-bottom:4px solid rgba(255,255,255,1);"
    "QPushButton:enabled:hover{color:rgba(0,0,0,1);}}");
// A disabled mode's tab remains a clickable button, because only its look changes. The hover rule
// therefore repeats the grey, so that the text doesn't darken under the mouse.
const QString DiaClickSequenceSettings::kTabSelectedDisabledStyle = QStringLiteral(
    "QPushButton{color:rgba(160,160,160,160);border-bottom:4px solid rgba(254,191,0,1);}"
    "QPushButton:enabled:hover{color:rgba(160,160,160,160);}");
const QString DiaClickSequenceSettings::kTabUnselectedDisabledStyle = QStringLiteral(
    "QPushButton{color:rgba(160,160,160,160);border-bottom:4px solid rgba(255,255,255,1);}"
    "QPushButton:enabled:hover{color:rgba(160,160,160,160);}");

DiaClickSequenceSettings::DiaClickSequenceSettings(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
    , m_pColorGroup(new QButtonGroup(this))
{
    // The form's pointers are null until this call, so everything below that reaches through ui
    // depends on it coming first.
    BuildForm();
    Form& f = *ui;
    SetShadowEffect(f.ClickSequenceSetDialWidget);
    SetLanguageTexts();
    m_pColorGroup->setExclusive(true);
    // An exclusive group reports two toggles per change, one for the button that goes off and one
    // for the button that goes on. The slot acts on the second kind only.
    connect(m_pColorGroup, &QButtonGroup::idToggled, this, &DiaClickSequenceSettings::on_WheelColorRadioBtnToggled);
    // The filter turns the combo box into a plain button: eventFilter takes its mouse presses and
    // opens the function menu in place of the box's own list.
    f.ZoomComboBox->installEventFilter(this);
    f.ModeDragWidget->hide();
    f.ClickSeqSetDialModeLabel->hide();

    connect(f.ClickSeqSetDialCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike Cancel, OK goes through a slot of this class, because the order of the modes has to
    // be in the working copy before the dialog is accepted.
    connect(f.ClickSeqSetDialOKBtn, &QPushButton::clicked, this,
            &DiaClickSequenceSettings::on_ClickSeqSetDialOKBtn_clicked);
    connect(f.ModeBtn[0], &QPushButton::clicked, this, &DiaClickSequenceSettings::on_ClickSeqSetDialMode1Btn_clicked);
    connect(f.ModeBtn[1], &QPushButton::clicked, this, &DiaClickSequenceSettings::on_ClickSeqSetDialMode2Btn_clicked);
    connect(f.ModeBtn[2], &QPushButton::clicked, this, &DiaClickSequenceSettings::on_ClickSeqSetDialMode3Btn_clicked);
    connect(f.ModeBtn[3], &QPushButton::clicked, this, &DiaClickSequenceSettings::on_ClickSeqSetDialMode4Btn_clicked);
    connect(f.CustomTabButtonOption, &QPushButton::clicked, this,
            &DiaClickSequenceSettings::on_CustomTabButtonOption_clicked);
    connect(f.PenTabletHorizontalSlider, &QSlider::valueChanged, this,
            &DiaClickSequenceSettings::on_PenTabletHorizontalSlider_valueChanged);
    connect(f.DialSensitivitySlider, &QSlider::valueChanged, this,
            &DiaClickSequenceSettings::on_DialSensitivitySlider_valueChanged);
}

DiaClickSequenceSettings::~DiaClickSequenceSettings()
{
    // Menus and dialogs opened from here may still be running their event loops. The signal closes
    // them while the members still exist, and the code after each nested dialog's exec() checks a
    // QPointer before it touches this object again.
    emit DeleteWidget();
}

QString DiaClickSequenceSettings::ColorText(int index)
{
    // RecordAt gives null for an index outside the table, so ColorText(8) is empty.
    // UpdateRingPreview and DefineKeystroke use that empty text as their range check.
    const char* const* text = RecordAt(kDialColorTexts, index);
    return text ? QLatin1String(*text) : QString();
}

void DiaClickSequenceSettings::SetWheelPicture(char deviceType)
{
    QString picture;
    if (deviceType == kWheelType)
        picture = QStringLiteral(":/image/Res/RotaryTable.png");
    else if (deviceType == kWheelType21)
        picture = QStringLiteral(":/image/Res/RotaryTable21.png");
    else
        return;
    ui->ClickSeqSetDialWheelWidget->setStyleSheet(kDialWheelStyle.arg(picture));
}

void DiaClickSequenceSettings::SetData(const REMOTEAPPCONFIG* configuration, const REMOTERINGDATA* defaultModes,
                                       int modeNumber)
{
    if (!configuration) {
        qWarning() << "DiaClickSequenceSettings: no configuration to show";
        return;
    }
    // The copy is allocated once and then overwritten, so a pointer obtained from
    // GetRemoteAppConfig stays valid when SetData is called again.
    if (!m_pConfig)
        m_pConfig = std::make_unique<REMOTEAPPCONFIG>(); // value-initialised: all zero
    *m_pConfig = *configuration;
    if (defaultModes) {
        if (!m_pDefaults)
            m_pDefaults = std::make_unique<std::array<REMOTERINGDATA, kModeCount>>();
        // defaultModes has to point to at least kModeCount consecutive records, since all of them
        // are copied without a further check.
        std::copy_n(defaultModes, kModeCount, m_pDefaults->begin());
    } else {
        m_pDefaults.reset();
    }
    // The places are collected while the tabs are filled and handed over together, because whether
    // they form a valid order can only be judged with all four known.
    std::array<unsigned, kModeCount> order{};
    for (int i = 0; i < kModeCount; ++i) {
        const REMOTERINGDATA& mode = m_pConfig->R[i];
        SetModeTabEnabled(i, mode.enable != 0);
        SetModeTabText(i, RecordText(mode.name));
        // A negative place becomes 0 before the conversion; otherwise -1 would turn into a huge
        // unsigned number. As places count from 1, a 0 makes the order invalid and brings in the
        // fallback below.
        order[size_t(i)] = unsigned(std::max<int16_t>(mode.orderid, 0));
    }
    // An order that is not one of the four places each starts from the modes' own order.
    if (!ui->ModeDragWidget->SetOrder(order[0], order[1], order[2], order[3]))
        ui->ModeDragWidget->SetOrder(1, 2, 3, 4);
    // Mode numbers count from 1 and tab indexes from 0. This has to follow the loop, because
    // SelectMode reads the enabled flags set there and replaces the tab styles. With a number
    // outside 1-4 the mode that was current before is shown, with no tab marked.
    SelectMode(modeNumber - 1);
}

void DiaClickSequenceSettings::SetModeTabText(int index, const QString& name)
{
    FixLengTextButton* const* tab = RecordAt(ui->ModeBtn, index);
    if (!tab)
        return;
    QString text = name;
    // A mode without a name shows a numbered text instead: index 0 puts 1 in place of "%d", index
    // 3 puts 4. The record's name stays empty.
    if (text.isEmpty()) {
        // The language text is not a format string: only "%d" is replaced.
        text = LanguageText(QStringLiteral("ClickSeqSetDial.Mode%d"), QString());
        text.replace(QLatin1String("%d"), QString::number(index + 1));
    }
    (*tab)->SetFixLengText(text);
}

void DiaClickSequenceSettings::SetModeTabEnabled(int index, bool enabled)
{
    FixLengTextButton* const* tab = RecordAt(ui->ModeBtn, index);
    if (!tab)
        return;
    if (enabled) {
        (*tab)->setIcon(QIcon());
        (*tab)->setIconSize(QSize(0, 0));
        (*tab)->setStyleSheet(kTabEnabledStyle);
    } else {
        (*tab)->setIcon(QIcon(kDialTabIcon));
        (*tab)->setIconSize(kDialTabIconSize);
        (*tab)->setStyleSheet(kTabDisabledStyle);
    }
    // The flag is kept apart from the record so that SelectMode can pick a style without a
    // configuration. The early return above also keeps this index within the array.
    m_TabEnabled[size_t(index)] = enabled;
}

bool DiaClickSequenceSettings::IsModeTabEnabled(int index) const
{
    const bool* enabled = RecordAt(m_TabEnabled, index);
    return enabled && *enabled;
}

void DiaClickSequenceSettings::SelectMode(int index)
{
    const bool valid = IndexInRange(index, size_t(kModeCount));
    for (int i = 0; i < kModeCount; ++i) {
        const bool selected = valid && i == index;
        const bool enabled = m_TabEnabled[size_t(i)];
        const QString& style = selected ? (enabled ? kTabSelectedEnabledStyle : kTabSelectedDisabledStyle)
                                        : (enabled ? kTabUnselectedEnabledStyle : kTabUnselectedDisabledStyle);
        ui->ModeBtn[size_t(i)]->setStyleSheet(style);
    }
    // m_iCurrentMode is changed only here and only to a valid index, so other methods can index
    // ModeBtn with it unchecked. After an invalid index the previous mode remains the target of
    // edits.
    if (valid)
        m_iCurrentMode = index;
    ShowCurrentMode();
}

REMOTERINGDATA* DiaClickSequenceSettings::CurrentRing() const
{
    // Null until SetData has supplied a configuration. The slots test for this, so signals from
    // the controls before then change nothing. The pointer leads into the working copy, so writing
    // through it is the edit itself.
    return m_pConfig ? RecordAt(m_pConfig->R, m_iCurrentMode) : nullptr;
}

void DiaClickSequenceSettings::ShowCurrentMode()
{
    REMOTERINGDATA* mode = CurrentRing();
    if (!mode)
        return;
    const Form& f = *ui;
    const int color = dialShownColor(mode->color);
    // Checking a button that was not checked runs on_WheelColorRadioBtnToggled at once, which
    // stores the colour and redraws the preview with the brightness still in the record.
    f.ColorBtn[size_t(color)]->setChecked(true);
    // What is shown is what is kept: the button was checked already when no toggle came.
    mode->color = int16_t(color);
    {
        // QSlider limits a value to its range and reports the result. Without the blocker, merely
        // showing a mode with an out-of-range brightness would write the limited value into the
        // record.
        const QSignalBlocker blocker(f.PenTabletHorizontalSlider);
        f.PenTabletHorizontalSlider->setValue(mode->colorbright);
    }
    // Needed although the colour button may have drawn the preview already: with the button
    // checked before and the slider blocked, neither of them reports a change.
    UpdateRingPreview(mode->color, mode->colorbright);
    // With a negative id the labels and the function box keep what they showed before.
    if (mode->id >= 0)
        ShowRingFunction(dialRingText(mode->id), mode->id);
    // Blocked for the same reason as the brightness: showing a mode must not alter its speed.
    const QSignalBlocker blocker(f.DialSensitivitySlider);
    f.DialSensitivitySlider->setValue(mode->speed);
}

void DiaClickSequenceSettings::ShowRingFunction(const QString& name, int id)
{
    if (id < 0)
        return;
    const Form& f = *ui;
    switch (id) {
    case kDialScrollId:
    case kDialZoomId:
    case kDialRotateId: {
        static const std::array<std::pair<const char*, const char*>, 3> keys{
            std::pair{ "", "" }, std::pair{ "Ctrl -", "Ctrl +" }, std::pair{ "alt+F14", "alt+F13" } };
        // The three ids have to be consecutive, starting at kDialScrollId, because their distance
        // from it is the index: 0 gives no key texts, 1 the Ctrl pair and 2 the alt pair.
        const auto& [firstKeys, secondKeys] = keys[size_t(id - kDialScrollId)];
        // The first pair takes the text ending in 2 and the second the one ending in 1. For an id
        // of 7 the keys would be "RemoteRing.702" and "RemoteRing.701".
        setDialPair(f.ZoomInlabel, f.ZoomInlabel2, dialRingText(id * kDialPairKeyFactor + 2), QLatin1String(firstKeys));
        setDialPair(f.ZoomOutlabel, f.ZoomOutlabel2, dialRingText(id * kDialPairKeyFactor + 1), QLatin1String(secondKeys));
        break;
    }
    case kDialKeystrokeId:
    case 0:
    case ZoomComboList::DisableId: {
        const REMOTERINGDATA* mode = CurrentRing();
        // Only a keystroke function reads the record's text. For the other two ids the list stays
        // empty, which leads to the branch that shows the name on both lines.
        const QStringList fields = mode && id == kDialKeystrokeId ? FunctionString::SplitFields(RecordText(mode->text))
                                                                   : QStringList();
        if (fields.size() == kDialDialKeystrokeFields
            && fields.at(0) == QString::number(FunctionString::DialKeystrokeType)) {
            // A name stored for the pair labels both directions. Without one, each direction gets
            // a name derived from its own keys.
            const QString pairName = FunctionString::CustomNameKey(fields.at(1));
            const QString& left = fields.at(2);
            const QString& right = fields.at(3);
            setDialPair(f.ZoomInlabel, f.ZoomInlabel2, pairName.isEmpty() ? FunctionString::NameFromKeys(left) : pairName,
                    left);
            setDialPair(f.ZoomOutlabel, f.ZoomOutlabel2,
                    pairName.isEmpty() ? FunctionString::NameFromKeys(right) : pairName, right);
        } else {
            // Also reached by a keystroke whose text doesn't have the expected fields: both
            // directions then show the function's name, with the key lines emptied.
            setDialPair(f.ZoomInlabel, f.ZoomInlabel2, name, QString());
            setDialPair(f.ZoomOutlabel, f.ZoomOutlabel2, name, QString());
        }
        break;
    }
    default:
        break;
    }
    SetFunctionBoxText(name);
}

void DiaClickSequenceSettings::SetFunctionBoxText(const QString& name)
{
    if (name.isEmpty())
        return;
    // The box holds just the current function as its single entry; the choices themselves come
    // from the menu.
    ui->ZoomComboBox->clear();
    ui->ZoomComboBox->addItem(name);
}

void DiaClickSequenceSettings::UpdateRingPreview(int color, int level)
{
    const QString text = ColorText(color);
    if (text.isEmpty() || !IndexInRange(level, size_t(kLevelCount)))
        return;
    QColor colour(text);
    // Levels 0 to 3 give alpha 0, 56, 112 and 168, so level 0 makes the ring colour fully
    // transparent and level 3 still leaves it translucent.
    colour.setAlpha(level * kAlphaPerLevel);
    ui->ClickSeqSetDialRingWidget->SetColor(colour);
}

bool DiaClickSequenceSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->ZoomComboBox)
        return PentabletDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_bFunctionBoxHovered = true;
        return true;
    case QEvent::Leave:
        m_bFunctionBoxHovered = false;
        return true;
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, not as a press. Both are
    // consumed, so the combo box never opens its own list by mouse.
    case QEvent::MouseButtonDblClick:
        if (m_bFunctionBoxHovered)
            OpenFunctionMenu();
        return true;
    default:
        // Other events, painting among them, go on to the combo box itself.
        return false;
    }
}

void DiaClickSequenceSettings::OpenFunctionMenu()
{
    ZoomComboList list(nullptr);
    // The slot runs inside the emit, while the menu object on this stack frame still exists.
    connect(&list, &ZoomComboList::MenuSelected, this, &DiaClickSequenceSettings::MenuSelectedAction,
            Qt::DirectConnection);
    connect(this, &DiaClickSequenceSettings::DeleteWidget, list.Menu(), &QMenu::close);
    list.Menu()->exec(mapToGlobal(QPoint(0, 0)) + kFunctionMenuOffset);
}

void DiaClickSequenceSettings::MenuSelectedAction(QString str, int iActionID)
{
    // This check also covers DefineKeystroke and ResetModeToDefault, which use the current record
    // without testing it themselves.
    REMOTERINGDATA* mode = CurrentRing();
    if (!mode)
        return;
    switch (iActionID) {
    case ZoomComboList::KeystrokeId:
        DefineKeystroke(str);
        break;
    case ZoomComboList::ResetId:
        ResetModeToDefault();
        break;
    default:
        // A built-in function needs no text, so the keystroke stored before is dropped together
        // with the old id.
        ClearRecordText(mode->text);
        mode->id = int16_t(iActionID);
        ShowRingFunction(str, iActionID);
        break;
    }
}

void DiaClickSequenceSettings::DefineKeystroke(const QString& str)
{
    const REMOTERINGDATA* mode = CurrentRing();
    RemoteKeystoreDia dialog(this);
    connect(this, &DiaClickSequenceSettings::DeleteWidget, &dialog, &QDialog::reject);
    dialog.SetCustomString(RecordText(mode->text));
    // The ring as the mode shows it; a colour or level from a file outside the table shows
    // the first colour, unlit.
    const QString colourText = ColorText(mode->color);
    QColor colour(colourText.isEmpty() ? ColorText(0) : colourText);
    const int level = IndexInRange(mode->colorbright, size_t(kLevelCount)) ? mode->colorbright : 0;
    colour.setAlpha(level * kAlphaPerLevel);
    dialog.SetRingColor(colour);
    dialog.MoveToParentCenter();
    // exec() runs an event loop in which this dialog can be destroyed. The QPointer then turns
    // null, and the method returns without touching a member.
    const QPointer<DiaClickSequenceSettings> self(this);
    const int result = dialog.exec();
    if (!self || result != QDialog::Accepted)
        return;
    const QString functionString = dialog.GetCustomString();
    // Tested before any label or field changes, so a refused function leaves both the form and the
    // record as they were.
    if (!FunctionString::FitsFunctionText(functionString)) {
        qWarning() << "DiaClickSequenceSettings: the keystroke function of mode" << m_iCurrentMode + 1 << "takes"
                   << functionString.toUtf8().size() << "bytes, more than its field holds; the old one is kept";
        return;
    }
    QString leftName;
    QString rightName;
    const QString leftKeys = dialog.GetLeftKeys(leftName);
    const QString rightKeys = dialog.GetRightKeys(rightName);
    const Form& f = *ui;
    f.ZoomInlabel->SetFixLengText(leftName);
    f.ZoomInlabel2->SetFixLengText(leftKeys);
    f.ZoomOutlabel->SetFixLengText(rightName);
    f.ZoomOutlabel2->SetFixLengText(rightKeys);
    // A mode given a function of its own takes part in the cycle again: the tab and the
    // record say the same.
    REMOTERINGDATA* ring = CurrentRing();
    ring->enable = 1;
    SetModeTabEnabled(m_iCurrentMode, true);
    SetFunctionBoxText(str);
    ring->id = kDialKeystrokeId;
    SetRecordText(ring->text, functionString);
}

void DiaClickSequenceSettings::ResetModeToDefault()
{
    REMOTERINGDATA* mode = CurrentRing();
    const REMOTERINGDATA* defaults = m_pDefaults ? RecordAt(*m_pDefaults, m_iCurrentMode) : nullptr;
    // Without defaults the mode falls back to scrolling. Only the function is reset here; name,
    // colour, brightness, speed and the enabled state stay.
    const int16_t id = defaults ? defaults->id : int16_t(kDialScrollId);
    // The text has to be in the record before ShowRingFunction runs, because that method splits it
    // to label the two directions.
    if (defaults && id == kDialKeystrokeId)
        SetRecordText(mode->text, defaults->text);
    mode->id = id;
    ShowRingFunction(dialRingText(id), id);
}

void DiaClickSequenceSettings::on_WheelColorRadioBtnToggled(int num, bool flag)
{
    REMOTERINGDATA* mode = CurrentRing();
    // The button going off is ignored; otherwise its number could overwrite the colour just
    // chosen.
    if (!flag || !mode)
        return;
    mode->color = int16_t(num);
    UpdateRingPreview(mode->color, mode->colorbright);
}

void DiaClickSequenceSettings::on_PenTabletHorizontalSlider_valueChanged(int value)
{
    qDebug() << "on_PenTabletHorizontalSlider_valueChanged" << m_iCurrentMode << value;
    REMOTERINGDATA* mode = CurrentRing();
    if (!mode)
        return;
    // Stored first, then drawn from the record, so the preview shows what is kept: moving to 2
    // with colour 1 gives #FF00AA at alpha 112.
    mode->colorbright = int16_t(value);
    UpdateRingPreview(mode->color, mode->colorbright);
}

void DiaClickSequenceSettings::on_DialSensitivitySlider_valueChanged(int value)
{
    if (REMOTERINGDATA* mode = CurrentRing())
        mode->speed = int16_t(value);
}

void DiaClickSequenceSettings::on_CustomTabButtonOption_clicked()
{
    // The menu is given the full text of the tab, not the shortened one it may display, and the
    // enabled state of the same mode.
    DialClickSeqSettiOptionMenuList list(ui->ModeBtn[size_t(m_iCurrentMode)]->GetFullText());
    list.SetEnabledState(IsModeTabEnabled(m_iCurrentMode));
    connect(&list, &DialClickSeqSettiOptionMenuList::MenuSelected, this,
            &DiaClickSequenceSettings::OptionMenuSelectedAction, Qt::DirectConnection);
    connect(this, &DiaClickSequenceSettings::DeleteWidget, list.Menu(), &QMenu::close);
    list.Menu()->exec(mapToGlobal(QPoint(0, 0)) + kOptionMenuOffset);
}

void DiaClickSequenceSettings::OptionMenuSelectedAction(QString, int iActionID)
{
    REMOTERINGDATA* mode = CurrentRing();
    if (!mode)
        return;
    switch (iActionID) {
    case DialClickSeqSettiOptionMenuList::DisableId:
        // Record and tab are changed together: the record is what the caller gets back, while the
        // tab's flag decides the styles and what the menu is told next time.
        mode->enable = 0;
        SetModeTabEnabled(m_iCurrentMode, false);
        break;
    case DialClickSeqSettiOptionMenuList::EnableId:
        mode->enable = 1;
        SetModeTabEnabled(m_iCurrentMode, true);
        break;
    case DialClickSeqSettiOptionMenuList::RenameId:
        RenameCurrentMode();
        break;
    case DialClickSeqSettiOptionMenuList::ResetAllSetsId:
        ResetAllModes();
        break;
    default:
        break;
    }
}

void DiaClickSequenceSettings::RenameCurrentMode()
{
    RenameControllerDialog dialog(this, true);
    connect(this, &DiaClickSequenceSettings::DeleteWidget, &dialog, &QDialog::reject);
    dialog.SetName(ui->ModeBtn[size_t(m_iCurrentMode)]->GetFullText());
    dialog.MoveToParentCenter();
    const QPointer<DiaClickSequenceSettings> self(this);
    const int result = dialog.exec();
    if (!self || result != QDialog::Accepted)
        return;
    const QString name = dialog.GetName();
    // The tab takes the name as entered, while the record may hold a shortened one. An empty name
    // brings back the numbered text on the tab.
    SetModeTabText(m_iCurrentMode, name);
    // Cut on a character boundary when a name outgrows the field.
    SetRecordText(CurrentRing()->name, name);
}

void DiaClickSequenceSettings::ResetAllModes()
{
    if (!m_pDefaults) {
        qWarning() << "DiaClickSequenceSettings: no default modes to reset to";
        return;
    }
    for (int i = 0; i < kModeCount; ++i) {
        // Replaces the whole record, including the name, colour, brightness, speed and function.
        // Edits made to any of the four modes since SetData are lost.
        m_pConfig->R[i] = (*m_pDefaults)[size_t(i)];
        SetModeTabEnabled(i, m_pConfig->R[i].enable != 0);
        SetModeTabText(i, RecordText(m_pConfig->R[i].name));
        qDebug() << "i" << i << RecordText(m_pConfig->R[i].name);
    }
    // Redraws the underlines, which the loop has set to the selected look on every tab, and shows
    // the new values of the mode on view.
    SelectMode(m_iCurrentMode);
}

void DiaClickSequenceSettings::on_ClickSeqSetDialOKBtn_clicked()
{
    if (m_pConfig) {
        // The places are taken from the drag widget only now, so a cancelled dialog leaves them in
        // the copy as they were. This has to precede accept(), after which the caller reads the
        // copy.
        for (int i = 0; i < kModeCount; ++i)
            m_pConfig->R[i].orderid = int16_t(ui->ModeDragWidget->GetOrder(i));
    }
    accept();
}

void DiaClickSequenceSettings::on_RemoteWidgetDelete()
{
    // Nested menus and dialogs are told to close first. Their waiting calls return once this slot
    // has finished, and the rejected result makes them leave without changing the mode.
    emit DeleteWidget();
    close();
}

void DiaClickSequenceSettings::on_ClickSeqSetDialMode1Btn_clicked()
{
    SelectMode(0);
}

void DiaClickSequenceSettings::on_ClickSeqSetDialMode2Btn_clicked()
{
    SelectMode(1);
}

void DiaClickSequenceSettings::on_ClickSeqSetDialMode3Btn_clicked()
{
    SelectMode(2);
}

void DiaClickSequenceSettings::on_ClickSeqSetDialMode4Btn_clicked()
{
    SelectMode(3);
}
