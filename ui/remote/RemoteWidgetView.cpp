// The Key Pod page's views: set tabs, key choosers, dial-mode rows, the remote's picture in
// its orientation with the ring glow and the key markers, and the names.

#include "ui/remote/RemoteWidget.h"

#include "engine/action/FunctionString.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

#include <mutex>

namespace {

using ViewLock = std::lock_guard<std::recursive_mutex>;

// This pair has no bottom border and is used by SetToolButtonEnable; the four styles after it are
// the ones SetCurrentSet applies. In the disabled styles the hover colour equals the normal one,
// so the tab doesn't react to the mouse.
const QString kTabEnabledStyle
    = QStringLiteral("QPushButton{color:rgba(77,82,92,1);}QPushButton:enabled:hover{color: #000000;}");
const QString kTabDisabledStyle = QStringLiteral(
    "QPushButton{color:rgba(160,160,160,160);}QPushButton:enabled:hover{color:rgba(160,160,160,160);}");
// The current tab has a yellow border and the others a grey one of the same 4px width, so
// switching sets changes colours but not the layout.
const QString kTabCurrentEnabledStyle = QStringLiteral(
    "QPushButton{border-bottom:4px solid rgba(254,191,0,1);color: #000000;}QPushButton:enabled:hover{color: #000000;}");
const QString kTabCurrentDisabledStyle
    = QStringLiteral("QPushButton{color:rgba(160,160,160,160);border-bottom:4px solid rgba(254,191,0,1);}"
                     "QPushButton:enabled:hover{color:rgba(160,160,160,160);}");
const QString kTabOtherEnabledStyle
    = QStringLiteral("QPushButton{border-bottom:4px solid rgba(234,234,234,1);color:rgba(77,82,92,1);}"
                     "QPushButton:enabled:hover{color: #000000;}");
const QString kTabOtherDisabledStyle
    = QStringLiteral("QPushButton{color:rgba(160,160,160,160);border-bottom:4px solid rgba(234,234,234,1);}"
                     "QPushButton:enabled:hover{color:rgba(160,160,160,160);}");
const QString kDisabledSetIcon = QStringLiteral(":/image/Res/icon.png");
constexpr int kDisabledSetIconSize = 20;
// Action ids whose stored text GetKeyDisplayTexts takes apart; for other ids it shows the action's
// name from the key menu.
constexpr int kViewKeystroke = 2;
constexpr int kViewModifiers = 3;
constexpr int kViewRunApplication = 601;
constexpr int kViewModifierFields = 3;
// Added to a stored modifier number to get its language key: 1 becomes Actions.301.
constexpr int kViewModifierNameBase = 300;
constexpr int kViewDialKeystroke = 4;
constexpr int kViewTypeKeyPod = 32;
constexpr int kViewTypeKeyPod21 = 33;
constexpr int kWideGlowRadius = 30;
constexpr int kNarrowGlowRadius = 20;
// The battery stands above the wide picture in rotations 0 and 2, and to the right of the tall one
// in 1 and 3.
const QPoint kBatteryUpright(383, 78);
const QPoint kBatterySideways(632, 273);
constexpr int kEditAppButtonX = 35;
constexpr int kEditAppButtonY = 26;
constexpr int kKeysPerRow = 4;

// True for the rotations drawn with the tall, narrow picture.
bool Sideways(int rotation)
{
    return rotation == 1 || rotation == 3;
}

// Where the key number marker of key k (1-4 in its row) sits on the picture of a rotation.
QPoint KeyMarkerPlace(int rotation, int k, int row)
{
    switch (rotation) {
    case 1:
        // In the tall pictures a row of keys runs downwards, so row picks x and k picks y. The
        // sums are in tenths of a pixel to allow a pitch of 33.8: k = 1 gives 874 / 10 = 87 and k
        // = 4 gives 1888 / 10 = 188.
        return { row == 0 ? 7 : 76, (536 + 338 * k) / 10 };
    case 2:
        return { 82 + 51 * k, 11 + 109 * row };
    case 3:
        return { row == 0 ? 7 : 77, (170 + 337 * k) / 10 };
    default:
        // Also serves rotations outside 1-3. Key 1 of row 0 lands at (73, 11) and key 4 of row 1
        // at (226, 120).
        return { 22 + 51 * k, 11 + 109 * row };
    }
}

QString SetLetter(int set)
{
    return QString(QChar(u'A' + set));
}

} // namespace

// Answers from the page's own copy of the flags, which SetToolButtonEnable maintains, and not from
// the record. A set out of range counts as disabled.
bool RemoteWidget::IsSetEnabled(int set) const
{
    return IndexInRange(set, m_bSetEnabled.size()) && m_bSetEnabled[size_t(set)];
}

// Numbers start at 1, so chooser 1 is element 0, and a number outside the range gives null.
// RingWidget counts its positions the same way.
NumberCombox* RemoteWidget::Chooser(int number) const
{
    return IndexInRange(number - 1, m_NumberCombox.size()) ? m_NumberCombox[size_t(number - 1)] : nullptr;
}

RemoteDialClickSeqWidget* RemoteWidget::RingWidget(int position) const
{
    return IndexInRange(position - 1, m_RingWidgets.size()) ? m_RingWidgets[size_t(position - 1)] : nullptr;
}

// Brings flags and tab names in line with the configuration on view. The tabs are left in the
// borderless styles, so callers follow up with SetCurrentSet.
void RemoteWidget::UpdateSetTabs()
{
    ViewLock lock(g_TabletsMutex);
    if (!m_pRemoteAppConfig)
        return;
    for (int set = 0; set < kSetCount; ++set) {
        const REMOTESETDATA& data = m_pRemoteAppConfig->Set[set];
        SetToolButtonEnable(set, data.enable != 0);
        QString text = FunctionString::CustomNameKey(RecordText(data.name));
        // A set without a name of its own gets the language's text for its letter, and failing
        // that the English "Set C" form.
        if (text.isEmpty())
            text = LanguageText(QStringLiteral("RemoteWidget.Set") + SetLetter(set), QStringLiteral("Set ") + SetLetter(set));
        ui->CustomTabButton[size_t(set)]->SetFixLengText(text);
    }
}

void RemoteWidget::SetToolButtonEnable(int num, bool isenable)
{
    if (!IndexInRange(num, m_bSetEnabled.size()))
        return;
    // Changes the page's copy and the look of the tab; writing the flag to the record is up to the
    // caller, as SetSetEnabled does.
    m_bSetEnabled[size_t(num)] = isenable;
    FixLengTextButton* tab = ui->CustomTabButton[size_t(num)];
    tab->setIcon(isenable ? QIcon() : QIcon(kDisabledSetIcon));
    tab->setIconSize(isenable ? QSize(0, 0) : QSize(kDisabledSetIconSize, kDisabledSetIconSize));
    tab->setStyleSheet(isenable ? kTabEnabledStyle : kTabDisabledStyle);
}

// Makes a set the current one and fills the key choosers from it. An invalid number leaves no tab
// marked as current, but m_iCurSet and the choosers keep their values.
void RemoteWidget::SetCurrentSet(int set)
{
    const bool valid = IndexInRange(set, size_t(kSetCount));
    for (int tab = 0; tab < kSetCount; ++tab) {
        // The enable flags must be up to date before this call, because the style is chosen from
        // them and not from the record.
        const bool enabled = m_bSetEnabled[size_t(tab)];
        const QString& style = valid && tab == set ? (enabled ? kTabCurrentEnabledStyle : kTabCurrentDisabledStyle)
                                                   : (enabled ? kTabOtherEnabledStyle : kTabOtherDisabledStyle);
        ui->CustomTabButton[size_t(tab)]->setStyleSheet(style);
    }
    if (!valid)
        return;
    // Must precede UpdateNumberComboxes, which reads m_iCurSet to find the keys it shows.
    m_iCurSet = set;
    UpdateNumberComboxes();
}

void RemoteWidget::on_CustomTabButtonA_pressed()
{
    SetCurrentSet(0);
}

void RemoteWidget::on_CustomTabButtonB_clicked()
{
    SetCurrentSet(1);
}

void RemoteWidget::on_CustomTabButtonC_clicked()
{
    SetCurrentSet(2);
}

void RemoteWidget::on_CustomTabButtonD_clicked()
{
    SetCurrentSet(3);
}

void RemoteWidget::on_CustomTabButtonE_clicked()
{
    SetCurrentSet(4);
}

// Turns a key's stored action id and text into what a chooser shows. The result stays as
// constructed if there is no configuration or if set or key is out of range. The lock is taken
// again when UpdateNumberComboxes calls this, which needs the mutex to be recursive.
RemoteWidget::KeyDisplayTexts RemoteWidget::GetKeyDisplayTexts(int set, int key) const
{
    KeyDisplayTexts texts;
    ViewLock lock(g_TabletsMutex);
    const REMOTESETDATA* data = m_pRemoteAppConfig ? RecordAt(m_pRemoteAppConfig->Set, set) : nullptr;
    if (!data || !IndexInRange(key, size_t(kKeyCount)))
        return texts;
    const KEYFUNDATA& function = data->Key[key];
    const QString text = RecordText(function.text);
    texts.action = function.Actid;
    texts.name = m_pKeyMenu->GetActionText(function.Actid);
    // Empty parts are kept so that fields stay at their positions: in "a||b" the second field is
    // empty and b is still the third.
    const QStringList fields = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (function.Actid == kViewKeystroke && !text.isEmpty()) {
        // The second field is the user's name for the keystroke and the third the keys. value()
        // gives an empty string for a missing field, and a name is then made from the keys.
        texts.name = fields.value(1);
        texts.detail = fields.value(2);
        if (texts.name.isEmpty())
            texts.name = FunctionString::NameFromKeys(texts.detail);
    } else if (function.Actid == kViewModifiers && fields.size() == kViewModifierFields) {
        // The third field lists modifier numbers joined by plus signs. "1+4" looks up Actions.301
        // and Actions.304 and joins the two names with a plus sign again.
        QStringList names;
        for (const QString& part : fields[2].split(QLatin1Char('+')))
            names << IniSettingsFiles::languageValue(QStringLiteral("Actions.")
                                                     + QString::number(part.toInt() + kViewModifierNameBase));
        texts.detail = names.join(QLatin1Char('+'));
        texts.name = texts.detail;
    } else if (function.Actid == kViewRunApplication && !text.isEmpty()) {
        // Keeps the file name without folder or last extension: "C:/Tools/my.app.exe" becomes
        // "my.app". A text with no forward slash gives an empty detail.
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        texts.detail = slash >= 0 ? text.mid(slash + 1) : QString();
        const qsizetype dot = texts.detail.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            texts.detail.truncate(dot);
    }
    return texts;
}

void RemoteWidget::UpdateNumberComboxes()
{
    ViewLock lock(g_TabletsMutex);
    const REMOTESETDATA* data = m_pRemoteAppConfig ? RecordAt(m_pRemoteAppConfig->Set, m_iCurSet) : nullptr;
    if (!data)
        return;
    for (int key = 0; key < kKeyCount; ++key) {
        const KeyDisplayTexts texts = GetKeyDisplayTexts(m_iCurSet, key);
        NumberCombox* chooser = m_NumberCombox[size_t(key)];
        // The chooser gets the raw id and text as its action, and separately the readable texts to
        // display.
        chooser->SetAction(data->Key[key].Actid, RecordText(data->Key[key].text));
        chooser->SetShowText(FunctionString::CustomNameKey(texts.name), texts.detail, texts.action);
    }
}

// Fills the dial-mode rows from the configuration. A mode's place is given by its orderid and its
// number by its index, so a mode keeps its number when it is moved.
void RemoteWidget::UpdateRingWidgets()
{
    ViewLock lock(g_TabletsMutex);
    if (!m_pRemoteAppConfig)
        return;
    for (int i = 0; i < kRingCount; ++i) {
        const REMOTERINGDATA& ring = m_pRemoteAppConfig->R[i];
        // With R[0].orderid at 3, the third row shows mode 1.
        RemoteDialClickSeqWidget* row = RingWidget(ring.orderid);
        if (!row)
            break;
        row->SetModeNumber(i + 1);
        // A colour outside the table is reported and drawn in the neutral style, so a bad record
        // can't index past the styles.
        const QString* style = RecordAt(kColorStyles, ring.color);
        if (!style)
            qWarning() << "RemoteWidget: dial mode" << i + 1 << "has colour" << ring.color << "outside 0-7";
        row->SetColor(style ? *style : kNeutralStyle);
        row->SetModeName(RecordText(ring.name));
        QString function;
        if (ring.id == kViewDialKeystroke) {
            const QStringList fields = RecordText(ring.text).split(QLatin1Char('|'), Qt::KeepEmptyParts);
            function = fields.value(1);
            // Without a name, the two keystrokes are shown instead: fields "a||x|y" give "x,y".
            if (function.isEmpty())
                function = fields.value(2) + QLatin1Char(',') + fields.value(3);
            function = FunctionString::CustomNameKey(function);
        } else {
            function = IniSettingsFiles::languageValue(QStringLiteral("RemoteRing.") + QString::number(ring.id));
        }
        row->SetFunctionText(function);
        row->SetModeEnabled(ring.enable != 0);
    }
}

// Gives a rotation that can be used as an index. A bad value is corrected to 0 in the record
// itself, though not saved here; with no remote the answer is 0 as well.
int RemoteWidget::CheckedRotation()
{
    ViewLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData)
        return 0;
    if (!IndexInRange(m_pRemoteXmlData->rotation, size_t(kRotationCount))) {
        qWarning() << "RemoteWidget: rotation" << m_pRemoteXmlData->rotation << "outside 0-3 becomes 0";
        m_pRemoteXmlData->rotation = 0;
    }
    return m_pRemoteXmlData->rotation;
}

void RemoteWidget::onDialSeqWidgetHover(QString color)
{
    ViewLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData)
        return;
    // Has to be read before CheckedRotation, which replaces a bad value with 0 and would make this
    // test pass. The hover that meets a bad rotation thus draws no glow.
    const bool inRange = IndexInRange(m_pRemoteXmlData->rotation, size_t(kRotationCount));
    const int rotation = CheckedRotation();
    const qsizetype hash = color.indexOf(QLatin1Char('#'));
    if (!inRange || hash < 0)
        return;
    // The argument is a style text, not a bare colour. What follows the # is taken without the
    // last character, so "#FEBF00;" gives "#FEBF00"; the style must end with exactly one character
    // after the colour.
    const QColor glow(color.mid(hash).chopped(1));
    QLabel* ring = ui->RemoteHorDeviceCircle[size_t(rotation)];
    ring->setStyleSheet(QString(color).replace(QStringLiteral("2px"), QStringLiteral("4px")));
    // Qt hands ownership of the effect to the label and deletes the one set before, so repeated
    // hovers don't pile up.
    auto* shadow = new QGraphicsDropShadowEffect(ring);
    shadow->setColor(glow);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(Sideways(rotation) ? kNarrowGlowRadius : kWideGlowRadius);
    ring->setGraphicsEffect(shadow);
}

void RemoteWidget::onDialSeqWidgetLeave()
{
    // Resets the rings of the four rotations, so a rotation changed during the hover leaves no
    // thick ring behind in the old view.
    for (QLabel* ring : ui->RemoteHorDeviceCircle)
        ring->setStyleSheet(kNeutralStyle);
}

void RemoteWidget::UpdateOrientationPictures()
{
    ViewLock lock(g_TabletsMutex);
    const int rotation = CheckedRotation();
    const int type = m_pRemoteXmlData ? m_pRemoteXmlData->type : 0;
    for (int r = 0; r < kRotationCount; ++r) {
        QWidget* view = ui->RemoteHorDeviceView[size_t(r)];
        view->hide();
        // Remotes of other types get no picture from here, but the view of their rotation is still
        // shown below.
        if (type != kViewTypeKeyPod && type != kViewTypeKeyPod21)
            continue;
        const QString picture = type == kViewTypeKeyPod21 ? QStringLiteral("Remote21_") : QStringLiteral("Remote_");
        // Type 33 in rotation 1 uses Remote21_1.png. The # selector limits the picture to the
        // view; without it the ring and marker labels inside would inherit it.
        view->setStyleSheet(QStringLiteral("#RemoteHorDeviceView%2{border: 0px;background: transparent;"
                                           "image:url(:/image/Res/%1%2.png)}")
                                .arg(picture, QString::number(r)));
    }
    ui->RemoteHorDeviceView[size_t(rotation)]->show();
    ui->RemoteBatteryWidget->move(Sideways(rotation) ? kBatterySideways : kBatteryUpright);
}

void RemoteWidget::UpdateOrientation()
{
    ViewLock lock(g_TabletsMutex);
    // Comes first because it corrects an invalid rotation, so the orientation sent to the tablet
    // lies within 1-4.
    UpdateOrientationPictures();
    CTablet* tablet = Device();
    if (tablet && m_pRemoteXmlData && m_pRemoteXmlData->rotation >= 0)
        tablet->SetRemoteOrientation(quint8(m_pRemoteXmlData->rotation + 1), m_pRemoteXmlData->address);
}

bool RemoteWidget::eventFilter(QObject* watched, QEvent* event)
{
    const bool isTab = std::find(ui->CustomTabButton.cbegin(), ui->CustomTabButton.cend(), watched)
        != ui->CustomTabButton.cend();
    if (!isTab || (event->type() != QEvent::Enter && event->type() != QEvent::Leave))
        return QWidget::eventFilter(watched, event);
    // Stays -1 when there is no remote; RecordAt then finds no marker and nothing is shown or
    // hidden.
    int rotation = -1;
    {
        ViewLock lock(g_TabletsMutex);
        if (m_pRemoteXmlData)
            rotation = m_pRemoteXmlData->rotation;
    }
    if (QLabel* const* marker = RecordAt(ui->SetKeyMarker, rotation))
        (*marker)->setVisible(event->type() == QEvent::Enter);
    // True ends the handling here: the tab itself doesn't receive its Enter and Leave events.
    return true;
}

// Shows or hides the number marker of a key, counted from 1. A bad rotation is treated as 0 but,
// unlike in CheckedRotation, not corrected in the record.
void RemoteWidget::onRemoteButtonLabelHighLight(int num, bool isHighlight)
{
    if (num < 1 || num > kKeyCount)
        return;
    int rotation = 0;
    {
        ViewLock lock(g_TabletsMutex);
        if (m_pRemoteXmlData && IndexInRange(m_pRemoteXmlData->rotation, size_t(kRotationCount)))
            rotation = m_pRemoteXmlData->rotation;
    }
    QLabel* marker = ui->KeyMarker[size_t(rotation)];
    if (isHighlight) {
        marker->setText(QString::number(num));
        // Four keys make a row: key 6 has row (6 - 1) / 4 = 1 and place 6 - 4 = 2, which in
        // rotation 0 puts the marker at (124, 120).
        const int row = (num - 1) / kKeysPerRow;
        marker->move(KeyMarkerPlace(rotation, num - kKeysPerRow * row, row));
    }
    marker->setVisible(isHighlight);
}

void RemoteWidget::on_SortPushButton_clicked()
{
    // isHidden() tells whether the widget itself was hidden; isVisible() would also be false while
    // the page is not on screen.
    ui->SortPushWidget->setVisible(ui->SortPushWidget->isHidden());
}

void RemoteWidget::on_SortPushDown1_clicked()
{
    MoveRingModeDown(1);
}

void RemoteWidget::on_SortPushUp2_clicked()
{
    MoveRingModeUp(2);
}

void RemoteWidget::on_SortPushDown2_clicked()
{
    MoveRingModeDown(2);
}

void RemoteWidget::on_SortPushDown3_clicked()
{
    MoveRingModeDown(3);
}

void RemoteWidget::on_SortPushUp3_clicked()
{
    MoveRingModeUp(3);
}

void RemoteWidget::on_SortPushUp4_clicked()
{
    MoveRingModeUp(4);
}

void RemoteWidget::UpdateRemoteName()
{
    ViewLock lock(g_TabletsMutex);
    if (m_pRemoteXmlData)
        ui->RemoteNameLabel->SetFixLengText(RecordText(m_pRemoteXmlData->name));
}

// Sets the application's name and keeps the edit button at its end. The width is capped at the
// label's, so a longer name doesn't push the button further: at a label width of 410 it stops at
// 35 + 410 = 445.
void RemoteWidget::SetAppNameLabel(QString text)
{
    QLabel* label = ui->RemoteAPPNameLabel;
    label->setText(text);
    const int width = std::min(QFontMetrics(label->font()).horizontalAdvance(text), label->width());
    ui->pushButton_editApp_remote->move(kEditAppButtonX + width, kEditAppButtonY);
}

// Changes the label alone; the name in the remote's record stays, and UpdateRemoteName would bring
// it back.
void RemoteWidget::SetDeviceDisplayName(QString name)
{
    ui->RemoteNameLabel->SetFixLengText(name);
}

QString RemoteWidget::DeviceDisplayName() const
{
    // The full text is returned because the label may show a shortened one.
    return ui->RemoteNameLabel->GetFullText();
}
