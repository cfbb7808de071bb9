// The Key Pod page: construction, the records it changes and what it sends to the remote.

#include "ui/remote/RemoteWidget.h"

#include "engine/action/CAction.h"
#include "engine/action/FunctionString.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/RemoteKeyLabel.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"
#include "platform/Clock.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/functions/EditAppDialog.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/remote/RemoteKeyAllSetsView.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace {

using RemoteLock = std::lock_guard<std::recursive_mutex>;

// An application path that stands for the remote's own configuration, as an empty path does in
// SetCurrentApp.
const QString kRemoteOtherApp = QStringLiteral("Other.app");
constexpr int kRemoteOwnConfigIndex = 1;
// Set A takes all 20 keys of its profile; the other sets the remote's eight.
constexpr int kRemoteSetKeyCount = 20;
// Remotes of this default group take the "otherrz" profile when the application has none.
constexpr int kRemoteRzGroup = 2;
// The profile is looked up under this name, but the configuration copied from it gets
// kRemoteRzPath as its path.
const QString kRemoteRzProfile = QStringLiteral("otherrz");
const char* const kRemoteRzPath = "OTHER";
constexpr quint8 kRemoteUpright = 1;
constexpr quint8 kRemoteBrightLevel = 3;
// The pause in milliseconds between two commands sent to the remote in a row.
constexpr quint32 kRemoteCommandGapMs = 1;
constexpr int kRemoteChooserX[] = { 33, 225, 417, 609 };
constexpr int kRemoteChooserY[] = { 375, 435 };
constexpr int kRemoteRingX = 32;
constexpr int kRemoteRingY = 131;
constexpr int kRemoteRingStep = 36;
// The dial-mode rows' colours before the modes are shown.
constexpr int kRemoteFirstRowColor = 4;

// The configuration of a newly listed application that has no ready-made profile, built from
// the remote's default set: every key set takes the default set's eight keys, set A alone is
// enabled, no set has a name, and the dial modes with the mode in force are the default set's.
void ConfigFromDefaultSet(const REMOTEXMLDATA& remote, REMOTEAPPCONFIG& config)
{
    // Fills the whole record first: the loop below writes eight keys of each set, and set A has
    // room for more.
    InitRemoteAppConfig(config);
    for (int set = 0; set < RemoteSetCount; ++set) {
        for (int key = 0; key < RemoteKeyCount; ++key)
            config.Set[set].Key[key] = remote.DefaultK[key].func;
        config.Set[set].enable = set == 0 ? 1 : 0;
    }
    std::copy(std::begin(remote.DefaultR), std::end(remote.DefaultR), std::begin(config.R));
    config.wid = remote.DefaultWid;
}

} // namespace

const std::array<QString, 8> RemoteWidget::kColorStyles = {
    QStringLiteral("border:2px solid #FFFFFF;"), QStringLiteral("border:2px solid #FF00AA;"),
    QStringLiteral("border:2px solid #0055FE;"), QStringLiteral("border:2px solid #02BCD6;"),
    QStringLiteral("border:2px solid #2BBC0A;"), QStringLiteral("border:2px solid #FFC200;"),
    QStringLiteral("border:2px solid #FF7701;"), QStringLiteral("border:2px solid #F7412D;"),
};
const QString RemoteWidget::kNeutralStyle = QStringLiteral("border:0px");

// Copies everything from source except what ties target to its place: its path, by which it is
// found, and its next pointer, which links it to the rest of the list. The plain assignment
// overwrites both, so they are saved before it and put back after. Without that, the list would go
// on with source's successors.
void RemoteWidget::ReplaceRemoteConfig(REMOTEAPPCONFIG& target, const REMOTEAPPCONFIG& source)
{
    REMOTEAPPCONFIG* const next = target.next;
    // Built with an explicit size, so the full field is kept and not just the text up to its first
    // zero byte.
    QByteArray path(target.path, sizeof target.path);
    target = source;
    std::copy(path.cbegin(), path.cend(), target.path);
    target.next = next;
}

RemoteWidget::RemoteWidget(REMOTEXMLDATA* remote, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
{
    // Has to come first: the rest of the constructor reaches its widgets through ui.
    BuildForm();
    m_pRemoteXmlData = remote;
    m_pKeyMenu = new KeyMenuListView(this);
    m_pKeyMenu->hide();
    m_pKeyMenu->InitMenu(NumberCombox::KeyPodMenuType);
    for (int n = 1; n <= kKeyCount; ++n) {
        auto* chooser = new NumberCombox(this);
        chooser->setObjectName(QStringLiteral("RemoteNumberCombox%1").arg(n));
        chooser->SetNumber(n);
        chooser->SetShowBreakCharacter(false);
        // Four choosers to a row: key 7 gives column 2 and row 1, which is x 417 and y 435.
        const int column = (n - 1) % 4;
        chooser->move(kRemoteChooserX[column], kRemoteChooserY[(n - 1) / 4]);
        connect(chooser, &NumberCombox::NumberComboxChange, this, &RemoteWidget::OnNumberComboxChange,
                Qt::DirectConnection);
        // Notes which configuration and set the key belongs to when the menu opens;
        // OnNumberComboxChange uses that note when the choice arrives. The direct connection makes
        // the note before the signal returns.
        connect(chooser, &NumberCombox::MenuOpened, this, [this](int number) { RememberKeyTarget(number); },
                Qt::DirectConnection);
        connect(chooser, &NumberCombox::HighLignSignal, this, &RemoteWidget::onRemoteButtonLabelHighLight);
        connect(this, &RemoteWidget::DeleteWidget, chooser, &NumberCombox::OnHideDialog);
        m_NumberCombox[size_t(n - 1)] = chooser;
    }
    for (int n = 1; n <= kRingCount; ++n) {
        auto* row = new RemoteDialClickSeqWidget(n, this);
        row->move(kRemoteRingX, kRemoteRingY + kRemoteRingStep * (n - 1));
        // Row 1 takes style 4 and row 4 would take style 7, the last of the eight.
        row->SetColor(kColorStyles[size_t(kRemoteFirstRowColor + n - 1)]);
        connect(row, &RemoteDialClickSeqWidget::DialSeqWidgetHover, this, &RemoteWidget::onDialSeqWidgetHover,
                Qt::DirectConnection);
        connect(row, &RemoteDialClickSeqWidget::DialSeqWidgetLeave, this, &RemoteWidget::onDialSeqWidgetLeave,
                Qt::DirectConnection);
        connect(row, &RemoteDialClickSeqWidget::DialSeqWidgetMousePress, this, &RemoteWidget::onDialSeqWidgetMousePress,
                Qt::DirectConnection);
        m_RingWidgets[size_t(n - 1)] = row;
    }
    SetLanguageTexts();
    connect(ui->pushButton_editApp_remote, &QPushButton::clicked, this, &RemoteWidget::onEditApplicationButtonClicked);
    // Connects slots named on_object_signal, such as on_RemoteRestoreBtn_clicked, to the child of
    // that object name. It must run after the children exist, and renaming a widget or slot breaks
    // the link without a compile error.
    QMetaObject::connectSlotsByName(this);
    {
        RemoteLock lock(g_TabletsMutex);
        m_pRemoteAppConfig = remote ? &remote->CurrentConfig : nullptr;
        UpdateOrientationPictures();
        UpdateSetTabs();
        SetCurrentSet(0);
        UpdateRingWidgets();
        if (remote)
            ui->RemoteNameLabel->SetFixLengText(RecordText(remote->name));
    }
    m_bLowBatteryNotified = false;
    for (FixLengTextButton* tab : ui->CustomTabButton)
        tab->installEventFilter(this);
    // Made a child of the page's parent, not of the page, so the destructor has to delete it
    // itself.
    m_pAllSetsView = new RemoteKeyAllSetsView(parentWidget());
    connect(this, &RemoteWidget::DeleteWidget, m_pAllSetsView, &RemoteKeyAllSetsView::DeleteWidget);
    m_iOLEDBrightnessCode = kBrightCode;
    for (QLabel* marker : ui->KeyMarker)
        marker->hide();
    for (QLabel* marker : ui->SetKeyMarker)
        marker->hide();
    ui->SortPushWidget->hide();
    ui->pushButton_editApp_remote->hide();
}

// The order matters. DeleteWidget is emitted while the choosers and the edit dialog still exist,
// so their open dialogs can close on it; after that the objects are deleted. Methods waiting in a
// dialog's exec() hold a QPointer to the page where they still need it afterwards, and stop when
// it has become null.
RemoteWidget::~RemoteWidget()
{
    delete m_pAllSetsView;
    m_pAllSetsView = nullptr;
    emit DeleteWidget();
    // A dialog has no Qt parent: the page owns it.
    delete m_pEditAppDialog;
    m_pEditAppDialog = nullptr;
    for (NumberCombox*& chooser : m_NumberCombox) {
        delete chooser;
        chooser = nullptr;
    }
}

// Moves the page to another remote's record, or to none. The configuration pointer is set together
// with the record, so that it does not go on pointing into the former one; the view starts on the
// remote's own configuration until SetCurrentApp picks another.
void RemoteWidget::SetRemoteXmlData(REMOTEXMLDATA* remote)
{
    RemoteLock lock(g_TabletsMutex);
    m_pRemoteXmlData = remote;
    m_pRemoteAppConfig = remote ? &remote->CurrentConfig : nullptr;
    UpdateRemoteName();
}

CTablet* RemoteWidget::Device() const
{
    return TabletSlots::at(m_iTabletIndex);
}

REMOTEAPPCONFIG* RemoteWidget::ConfigInForce(CTablet* tablet) const
{
    return m_pRemoteXmlData ? CTablet::RemoteConfigInForce(tablet, *m_pRemoteXmlData) : nullptr;
}

// Compares addresses, not contents. The page can show one application's configuration while the
// remote works with another's, and then what is edited here must not be written to the remote's
// display.
bool RemoteWidget::OnViewIsInForce(CTablet* tablet) const
{
    return tablet && m_pRemoteAppConfig && ConfigInForce(tablet) == m_pRemoteAppConfig;
}

// Does nothing without a device, a record or a configuration, so callers may pass a null tablet.
void RemoteWidget::PutConfigInForce(CTablet* tablet)
{
    if (tablet && m_pRemoteXmlData && m_pRemoteAppConfig)
        tablet->PutRemoteConfigInForce(*m_pRemoteXmlData, m_pRemoteAppConfig);
}

// Checks no pointer: callers make sure that tablet, record and configuration exist and hold the
// records lock.
void RemoteWidget::SendRingColorAndSpeed(CTablet* tablet)
{
    const REMOTERINGDATA& mode = m_pRemoteAppConfig->R[CurrentRingIndex(*m_pRemoteAppConfig)];
    // A speed outside 1 to 5 is replaced in the command alone; the stored record keeps its value.
    const quint8 sensitivity = DialSensitivity(mode);
    if (sensitivity != mode.speed)
        qWarning() << "RemoteWidget: dial sensitivity" << mode.speed << "outside 1-5 is sent as" << sensitivity;
    tablet->SendRingColorOfCurrentMode(m_pRemoteAppConfig, m_pRemoteXmlData->address);
    platform::Clock::sleepMs(kRemoteCommandGapMs);
    tablet->SetDialSensitivity(sensitivity, m_pRemoteXmlData->address);
}

void RemoteWidget::SaveConfig()
{
    SaveConfig(m_pRemoteAppConfig);
}

void RemoteWidget::SaveConfig(REMOTEAPPCONFIG* config)
{
    // Saving needs no device: it goes to the settings store (as CTablet::SaveRemoteConfig).
    if (m_pRemoteXmlData && config)
        SettingsStoreCalls::current().SaveRemoteAppConfig(m_pRemoteXmlData, config);
}

// Describes the configuration on view by the remote's key and the application's path instead of by
// pointer, because the record may be freed or replaced while a menu or dialog is open. FindTarget
// turns the description back into a pointer afterwards. Both the record and the configuration must
// be present.
RemoteWidget::ConfigTarget RemoteWidget::TargetOnView() const
{
    ConfigTarget target;
    target.remoteKey = RecordText(m_pRemoteXmlData->key);
    target.ownConfig = m_pRemoteAppConfig == &m_pRemoteXmlData->CurrentConfig;
    if (!target.ownConfig)
        target.appPath = RecordText(m_pRemoteAppConfig->path);
    target.set = m_iCurSet;
    return target;
}

// Gives null when the page has moved to another remote or the application is no longer listed. It
// does not look at target.set, so a caller that indexes with it checks it, as OnNumberComboxChange
// does through RecordAt.
REMOTEAPPCONFIG* RemoteWidget::FindTarget(const ConfigTarget& target) const
{
    if (!m_pRemoteXmlData || RecordText(m_pRemoteXmlData->key) != target.remoteKey)
        return nullptr;
    if (target.ownConfig)
        return &m_pRemoteXmlData->CurrentConfig;
    return FindAppConfig(*m_pRemoteXmlData, target.appPath);
}

void RemoteWidget::RememberKeyTarget(int number)
{
    RemoteLock lock(g_TabletsMutex);
    if (!IndexInRange(number - 1, m_KeyTargets.size()))
        return;
    std::optional<ConfigTarget>& target = m_KeyTargets[size_t(number - 1)];
    // Cleared first, so a note left by a menu that was closed without a choice cannot be used for
    // a later one.
    target.reset();
    if (m_pRemoteXmlData && m_pRemoteAppConfig)
        target = TargetOnView();
}

// Puts an application's configuration on view and, with apply set, on the remote too. Index 1, an
// empty path and the Other.app path each select the remote's own configuration, for which the edit
// button is hidden.
void RemoteWidget::SetCurrentApp(QString appPath, int index, bool apply)
{
    RemoteLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData)
        return;
    // Kept from before the switch, to tell below whether the configuration on view really changed.
    const REMOTEAPPCONFIG* const shown = m_pRemoteAppConfig;
    m_iCurAppIndex = index;
    if (index == kRemoteOwnConfigIndex || appPath.isEmpty() || appPath == kRemoteOtherApp) {
        m_pRemoteAppConfig = &m_pRemoteXmlData->CurrentConfig;
        ui->pushButton_editApp_remote->hide();
    } else {
        if (REMOTEAPPCONFIG* config = FindAppConfig(*m_pRemoteXmlData, appPath))
            m_pRemoteAppConfig = config;
        ui->pushButton_editApp_remote->show();
    }
    UpdateRingWidgets();
    UpdateSetTabs();
    // A new configuration on view starts with set A; the same one (the window puts the
    // application on view again whenever a Key Pod connects) keeps the set the user chose.
    SetCurrentSet(m_pRemoteAppConfig == shown ? m_iCurSet : 0);
    m_strCurAppPath = appPath;
    SetAppNameLabel(CXmlConfig::AppDisplayName(appPath));
    if (apply)
        ApplyAppConfigToRemote();
}

// The configuration is put in force first, then the ring's colour and the dial's speed are sent,
// and last the key labels and lights. A short pause separates the commands.
void RemoteWidget::ApplyAppConfigToRemote()
{
    RemoteLock lock(g_TabletsMutex);
    CTablet* tablet = Device();
    if (!tablet || !m_pRemoteXmlData || !m_pRemoteAppConfig)
        return;
    PutConfigInForce(tablet);
    SendRingColorAndSpeed(tablet);
    platform::Clock::sleepMs(kRemoteCommandGapMs);
    tablet->UpdateRemoteOLEDAndLed(m_pRemoteAppConfig, m_pRemoteXmlData->address);
}

bool RemoteWidget::GetDefaultAppConfig(REMOTEAPPCONFIG& out) const
{
    RemoteLock lock(g_TabletsMutex);
    return m_pRemoteAppConfig && DefaultConfigFor(RecordText(m_pRemoteAppConfig->path), out);
}

// Looks for ready-made defaults in two steps: the application's own profile, then, for a remote of
// group 2, the "otherrz" profile. When neither exists it returns false with out untouched, and the
// callers turn to the remote's DefaultK and DefaultR. out is a copy of a whole profile record, its
// next pointer included, so callers take single fields from it and do not store it as it is.
bool RemoteWidget::DefaultConfigFor(const QString& appPath, REMOTEAPPCONFIG& out) const
{
    if (!m_pRemoteXmlData)
        return false;
    if (const APPPROFILE profile = CXmlConfig::FindAppProfile(CXmlConfig::AppProfileKey(appPath));
        profile.remote) {
        out = *profile.remote;
        return true;
    }
    if (m_pRemoteXmlData->defaultgroup == kRemoteRzGroup) {
        if (const APPPROFILE rz = CXmlConfig::FindAppProfile(kRemoteRzProfile); rz.remote) {
            out = *rz.remote;
            SetRecordText(out.path, kRemoteRzPath);
            return true;
        }
    }
    return false;
}

// Stores a chosen function in the key it was chosen for, which need not be on view any more. The
// steps are: find the configuration noted when the menu opened, replace a request for the default
// by the default's values, check the length, write the record, then update chooser, store and
// remote. num counts from 1; the Chooser check ahead of the lock also guards the index into
// m_KeyTargets.
void RemoteWidget::OnNumberComboxChange(int num, short id, short iActionID, QString strCustomString)
{
    NumberCombox* chooser = Chooser(num);
    if (!chooser)
        return;
    RemoteLock lock(g_TabletsMutex);
    // The function was chosen for the key of the configuration and set on view when the
    // chooser's menu opened; the choice comes after the menu and the function's dialog.
    const std::optional<ConfigTarget> opened = std::exchange(m_KeyTargets[size_t(num - 1)], std::nullopt);
    if (!m_pRemoteXmlData || !m_pRemoteAppConfig)
        return;
    // The note is used once. A change that arrives without a menu having been opened applies to
    // what is on view.
    const ConfigTarget target = opened ? *opened : TargetOnView();
    REMOTEAPPCONFIG* config = FindTarget(target);
    REMOTESETDATA* set = config ? RecordAt(config->Set, target.set) : nullptr;
    if (!set) {
        qWarning().noquote() << "RemoteWidget: the configuration" << target.Named()
                             << "went while the function of key" << num << "was chosen; the function is dropped";
        ShowKeyOnView(num);
        return;
    }
    KEYFUNDATA& key = set->Key[num - 1];
    // The default comes from the same set and key of the application's profile, or else from the
    // remote's default key, which is the same for each set.
    if (iActionID == kDefaultAction) {
        auto defaults = std::make_unique<REMOTEAPPCONFIG>();
        const KEYFUNDATA& restored = DefaultConfigFor(RecordText(config->path), *defaults)
            ? defaults->Set[target.set].Key[num - 1]
            : m_pRemoteXmlData->DefaultK[num - 1].func;
        // restored may point into defaults, which is freed at the end of this block, so its values
        // are moved to the parameters here.
        id = restored.id;
        iActionID = restored.Actid;
        strCustomString = RecordText(restored.text);
    }
    // Tested before a field is written, so that a refused function cannot leave the key with a new
    // id and an old text. The limit is in UTF-8 bytes, not characters: an "é" takes two.
    if (!FunctionString::FitsFunctionText(strCustomString)) {
        qWarning() << "RemoteWidget: the function of key" << num << "takes" << strCustomString.toUtf8().size()
                   << "bytes, more than its field holds; the key keeps its function";
        ShowKeyOnView(num);
        return;
    }
    key.id = id;
    key.Actid = iActionID;
    SetRecordText(key.text, strCustomString);
    // Reads the key on view from its record; when the choice went to another configuration or set,
    // the chooser returns to what is on view.
    ShowKeyOnView(num);
    SaveConfig(config);
    SendKeyLabel(*config, target.set, num);
}

// Sets the chooser from the stored record and not from the latest choice, which is how a dropped
// or refused function disappears from it.
void RemoteWidget::ShowKeyOnView(int num)
{
    const REMOTESETDATA* set = m_pRemoteAppConfig ? RecordAt(m_pRemoteAppConfig->Set, m_iCurSet) : nullptr;
    NumberCombox* chooser = Chooser(num);
    if (!set || !chooser)
        return;
    const KEYFUNDATA& key = set->Key[num - 1];
    chooser->SetAction(key.Actid, RecordText(key.text));
}

// Sends one key's label when the remote is showing exactly this configuration and set. In other
// cases the change is saved alone, since the label would land on a key of a different set.
void RemoteWidget::SendKeyLabel(const REMOTEAPPCONFIG& config, int set, int num)
{
    CTablet* tablet = Device();
    // ConfigInForce gives null without a remote record, so a match also proves that
    // m_pRemoteXmlData can be used below.
    if (tablet && ConfigInForce(tablet) == &config && CurrentSetIndex(config) == set)
        tablet->SendOLEDText(0, quint8(num), 0, RemoteKeyLabel::Of(config.Set[set].Key[num - 1]),
                             m_pRemoteXmlData->address);
}

// The configuration on view is written by RefreshRemoteDisplay, which uses the page's labels;
// another one that is in force is left to the tablet. One that is neither gets no display command.
void RemoteWidget::RewriteDisplayOf(REMOTEAPPCONFIG& config)
{
    if (&config == m_pRemoteAppConfig) {
        RefreshRemoteDisplay();
        return;
    }
    CTablet* tablet = Device();
    if (tablet && ConfigInForce(tablet) == &config)
        tablet->UpdateRemoteOLEDAndLed(&config, m_pRemoteXmlData->address);
}

void RemoteWidget::on_RemoteRestoreBtn_clicked()
{
    // The page may go while the question is up (its remote removed): the box closes with it,
    // and nothing of the page is touched after.
    const QPointer<RemoteWidget> self(this);
    ConfigTarget target;
    {
        // The lock lasts just for this block. Holding it through exec() would block the device
        // thread until the question is answered.
        RemoteLock lock(g_TabletsMutex);
        if (!m_pRemoteXmlData || !m_pRemoteAppConfig)
            return;
        target = TargetOnView();
    }
    bool accepted = false;
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::ResetNamed, ui->RemoteNameLabel->GetFullText());
        connect(this, &RemoteWidget::DeleteWidget, &box, &QDialog::reject);
        box.MoveToParentCenter();
        box.setModal(true);
        accepted = box.exec() == QDialog::Accepted;
    }
    if (!self || !accepted)
        return;
    RemoteLock lock(g_TabletsMutex);
    RestoreDefaults(target);
}

void RemoteWidget::RestoreAppDefault()
{
    RemoteLock lock(g_TabletsMutex);
    if (m_pRemoteXmlData && m_pRemoteAppConfig)
        RestoreDefaults(TargetOnView());
}

// Resets the described configuration and the remote's own settings, saves, and rewrites the
// display. Callers hold the records lock. A found configuration also means that m_pRemoteXmlData
// is not null, as FindTarget checks it.
void RemoteWidget::RestoreDefaults(const ConfigTarget& target)
{
    REMOTEAPPCONFIG* const found = FindTarget(target);
    if (!found) {
        qWarning().noquote() << "RemoteWidget: the configuration" << target.Named()
                             << "went while RESET REMOTE was asked; nothing is reset";
        return;
    }
    REMOTEAPPCONFIG& config = *found;
    const bool onView = found == m_pRemoteAppConfig;
    auto defaults = std::make_unique<REMOTEAPPCONFIG>();
    if (DefaultConfigFor(RecordText(config.path), *defaults)) {
        const REMOTEAPPCONFIG& def = *defaults;
        // The fields are copied one by one, so the configuration keeps its path and its link in
        // the list.
        std::copy(std::begin(def.R), std::end(def.R), std::begin(config.R));
        config.wid = def.wid;
        for (int set = 0; set < RemoteSetCount; ++set) {
            config.Set[set].enable = def.Set[set].enable;
            SetRecordText(config.Set[set].name, def.Set[set].name);
            const int keys = set == 0 ? kRemoteSetKeyCount : kKeyCount;
            std::copy(def.Set[set].Key, def.Set[set].Key + keys, config.Set[set].Key);
        }
    } else {
        for (int set = 0; set < RemoteSetCount; ++set) {
            for (int k = 0; k < kKeyCount; ++k)
                config.Set[set].Key[k] = m_pRemoteXmlData->DefaultK[k].func;
            config.Set[set].enable = set == 0 ? 1 : 0;
            SetRecordText(config.Set[set].name, "");
        }
        std::copy(std::begin(m_pRemoteXmlData->DefaultR), std::end(m_pRemoteXmlData->DefaultR), std::begin(config.R));
        config.wid = m_pRemoteXmlData->DefaultWid;
    }
    // Makes set A the remote's current set, matching the page's return to set A below.
    config.curID = 0;
    CAction::ForgetSettingsRecords();
    CTablet* tablet = Device();
    // The configuration reset is put in force when it is still the one on view; one the view
    // left meanwhile is reset and saved only.
    if (onView) {
        m_iCurSet = 0;
        PutConfigInForce(tablet);
        UpdateRingWidgets();
        UpdateSetTabs();
        SetCurrentSet(0);
    }
    // Never sleep, upright, bright.
    m_SleepTime = 0;
    // Sleep time, orientation and brightness belong to the remote and not to one application, so
    // they are reset even when the configuration is off view. Without a device the page and the
    // record still take the new values.
    if (tablet)
        tablet->SetSleepTime(0, m_pRemoteXmlData->address);
    // The record counts upright as 0, while the orientation command below takes 1 for it.
    m_pRemoteXmlData->rotation = 0;
    if (tablet)
        tablet->SetRemoteOrientation(kRemoteUpright, m_pRemoteXmlData->address);
    UpdateOrientationPictures();
    m_iOLEDBrightnessCode = kBrightCode;
    m_OLEDBrightness = kRemoteBrightLevel;
    if (tablet)
        tablet->SetOLEDBrightness(kRemoteBrightLevel, m_pRemoteXmlData->address);
    SaveConfig(&config);
    RewriteDisplayOf(config);
}

// Writes the ring colour, the application's name, the set's name and the eight key labels to the
// remote. It returns at once unless the configuration on view is the one in force, because it
// takes the application's name from the page's label.
void RemoteWidget::RefreshRemoteDisplay()
{
    RemoteLock lock(g_TabletsMutex);
    CTablet* tablet = Device();
    if (!m_pRemoteXmlData || !OnViewIsInForce(tablet))
        return;
    const REMOTEAPPCONFIG& config = *m_pRemoteAppConfig;
    const quint8* address = m_pRemoteXmlData->address;
    tablet->SendRingColorOfCurrentMode(&config, address);
    const auto sendLine = [&](quint8 kind, quint8 index, const QString& text) {
        tablet->SendOLEDText(kind, index, 0, text, address);
        platform::Clock::sleepMs(kRemoteCommandGapMs);
    };
    // The first argument picks the kind of line: 5 is the application's name, 6 the set's name, 0
    // a key's label, whose index counts from 1.
    sendLine(5, 1, ui->RemoteAPPNameLabel->text());
    const REMOTESETDATA* set = RecordAt(config.Set, config.curID);
    QString setName = set ? RecordText(set->name) : QString();
    // An unnamed set gets its letter: curID 2 is sent as "-Set C". A curID outside the sets gives
    // "-Set".
    if (setName.isEmpty())
        setName = set ? QStringLiteral("Set ") + QChar(u'A' + config.curID) : QStringLiteral("Set");
    sendLine(6, 1, QLatin1Char('-') + setName);
    const REMOTESETDATA& shown = config.Set[CurrentSetIndex(config)];
    for (int key = 0; key < kKeyCount; ++key)
        sendLine(0, quint8(key + 1), RemoteKeyLabel::Of(shown.Key[key]));
}

// Lists a new application with a configuration of its own; an application already listed is left
// as it is.
void RemoteWidget::AddRemoteApp(const char* appPath, const NewAppSource& from)
{
    RemoteLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData || !appPath || FindAppConfig(*m_pRemoteXmlData, QString::fromUtf8(appPath)))
        return;
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    const REMOTEAPPCONFIG* source =
        from.copyFrom.isEmpty() ? nullptr : FindAppConfig(*m_pRemoteXmlData, from.copyFrom);
    // The source is chosen in this order: the configuration of copyFrom; the remote's own, if
    // asked for or if copyFrom is not listed; the given profile; the remote's default set.
    if (source)
        *config = *source;
    else if (from.ownConfig || !from.copyFrom.isEmpty())
        *config = m_pRemoteXmlData->CurrentConfig;
    else if (from.profile)
        *config = *from.profile;
    else
        ConfigFromDefaultSet(*m_pRemoteXmlData, *config);
    // The copy brought the source's path and next pointer along. Both are replaced before the
    // record joins the list, or it would be found under the wrong path and drag the source's
    // successors in.
    SetRecordText(config->path, appPath);
    config->next = nullptr;
    // The move below empties config, so the address is kept for the store call; the record itself
    // lives on in the list.
    REMOTEAPPCONFIG* added = config.get();
    CAction::ForgetSettingsRecords();
    AddAppConfig(*m_pRemoteXmlData, std::move(config));
    SettingsStoreCalls::current().AddRemoteAppConfig(m_pRemoteXmlData, added);
}

void RemoteWidget::DeleteRemoteApp(const char* appPath)
{
    RemoteLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData || !appPath)
        return;
    REMOTEAPPCONFIG* config = FindAppConfig(*m_pRemoteXmlData, QString::fromUtf8(appPath));
    if (!config)
        return;
    // The store is told first, while the record it is given still exists; the page and the device
    // then let go of it, and it leaves the list last.
    SettingsStoreCalls::current().RemoveRemoteAppConfig(m_pRemoteXmlData, config);
    // Nothing keeps the configuration once it is freed: the page and the device fall back to
    // the remote's own.
    if (CTablet* tablet = TabletSlots::at(m_iTabletIndex); tablet && tablet->m_pCurRemoteAppConfig == config)
        tablet->PutRemoteConfigInForce(*m_pRemoteXmlData, &m_pRemoteXmlData->CurrentConfig);
    if (m_pRemoteAppConfig == config)
        m_pRemoteAppConfig = &m_pRemoteXmlData->CurrentConfig;
    CAction::ForgetSettingsRecords();
    TakeAppConfig(*m_pRemoteXmlData, QString::fromUtf8(appPath));
}

// Opens the dial dialog for one mode and takes its configuration over when it is accepted. The
// records are locked before and after the dialog but not while it runs, so the page and its
// configuration have to be checked again once it closes.
void RemoteWidget::onDialSeqWidgetMousePress(int mode)
{
    const QPointer<RemoteWidget> self(this);
    auto dialog = std::make_unique<DiaClickSequenceSettings>(this);
    REMOTEAPPCONFIG* shown = nullptr;
    {
        RemoteLock lock(g_TabletsMutex);
        if (!m_pRemoteXmlData || !m_pRemoteAppConfig)
            return;
        shown = m_pRemoteAppConfig;
        dialog->SetWheelPicture(char(m_pRemoteXmlData->type));
        auto defaults = std::make_unique<REMOTEAPPCONFIG>();
        // GetDefaultAppConfig takes the records lock again; this works because the mutex is
        // recursive.
        const REMOTERINGDATA* ring = GetDefaultAppConfig(*defaults) ? defaults->R : m_pRemoteXmlData->DefaultR;
        dialog->SetData(m_pRemoteAppConfig, ring, mode);
    }
    connect(this, &RemoteWidget::DeleteWidget, dialog.get(), &DiaClickSequenceSettings::on_RemoteWidgetDelete);
    dialog->MoveToParentCenter();
    dialog->setModal(true);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!self || !accepted)
        return;
    RemoteLock lock(g_TabletsMutex);
    // shown is just compared here and not read through, as the record it points to may be gone.
    if (!m_pRemoteXmlData || m_pRemoteAppConfig != shown || !dialog->GetRemoteAppConfig()) {
        qWarning() << "RemoteWidget: the configuration changed while the dial dialog was open; its changes are dropped";
        return;
    }
    ReplaceRemoteConfig(*m_pRemoteAppConfig, *dialog->GetRemoteAppConfig());
    CAction::ForgetSettingsRecords();
    UpdateRingWidgets();
    SaveConfig();
    CTablet* tablet = Device();
    // A configuration that is not in force is saved without a command; the remote gets its colour
    // and speed when it is applied.
    if (OnViewIsInForce(tablet))
        SendRingColorAndSpeed(tablet);
}

// Exchanges the order numbers of two dial modes; the modes keep their places in R. With n 2 and
// other 3, the mode numbered 2 becomes 3 and the other 2. When one of the numbers has no mode, as
// on moving the first mode up, it returns false and saves nothing.
bool RemoteWidget::SwapRingOrder(int n, int other)
{
    RemoteLock lock(g_TabletsMutex);
    if (!m_pRemoteAppConfig)
        return false;
    REMOTERINGDATA* first = nullptr;
    REMOTERINGDATA* second = nullptr;
    for (REMOTERINGDATA& ring : m_pRemoteAppConfig->R) {
        if (ring.orderid == n && !first)
            first = &ring;
        else if (ring.orderid == other && !second)
            second = &ring;
    }
    if (!first || !second)
        return false;
    std::swap(first->orderid, second->orderid);
    UpdateRingWidgets();
    SaveConfig();
    return true;
}

void RemoteWidget::MoveRingModeDown(int n)
{
    SwapRingOrder(n, n + 1);
}

void RemoteWidget::MoveRingModeUp(int n)
{
    SwapRingOrder(n, n - 1);
}

// Shows the level and reports a low battery once per low period. Further low readings stay silent
// until the remote is charging or the value is back at kLowBattery or above, which arms the notice
// again.
void RemoteWidget::SetBatteryValue(int value, int charging)
{
    ui->RemoteBattery->SetBatteryValue(value, charging);
    m_iBattery = value;
    m_bCharging = charging == BatteryWidget::kCharging;
    const bool low = !m_bCharging && value < kLowBattery;
    if (low && !m_bLowBatteryNotified) {
        REMOTEXMLDATA* remote = nullptr;
        {
            RemoteLock lock(g_TabletsMutex);
            remote = m_pRemoteXmlData;
        }
        // Emitted after the lock is released, so directly connected slots do not run under it. The
        // level and the kind of message travel in one number, as an offset from kLowBatteryCode.
        emit QStringAndIntSignals(DeviceDisplayName(), value + kLowBatteryCode, remote);
    }
    m_bLowBatteryNotified = low;
}

// Replaces the configuration on view with the one in a file. False means that nothing was changed;
// true follows once the success notice has been closed.
bool RemoteWidget::ImportRemoteAppConfig(const QString& fileName)
{
    {
        RemoteLock lock(g_TabletsMutex);
        if (!g_pXmlConfig || !m_pRemoteXmlData || !m_pRemoteAppConfig)
            return false;
        // The file is read into a copy that replaces the configuration only when it is whole.
        if (!g_pXmlConfig->ImportRemoteAppFile(*m_pRemoteAppConfig, fileName)) {
            qWarning().noquote() << "RemoteWidget: the remote file" << fileName
                                 << "was not imported; the configuration is unchanged";
            return false;
        }
        CAction::ForgetSettingsRecords();
        CTablet* tablet = Device();
        // The imported configuration is put in force even if the remote was working with another
        // one, so the display can be written below without asking which is in force.
        PutConfigInForce(tablet);
        UpdateRingWidgets();
        UpdateSetTabs();
        SetCurrentSet(m_iCurSet);
        if (tablet)
            tablet->UpdateRemoteOLEDAndLed(m_pRemoteAppConfig, m_pRemoteXmlData->address);
        g_pXmlConfig->SaveRemoteAppConfig(*m_pRemoteXmlData, *m_pRemoteAppConfig);
    }
    // The notice runs without the records lock, which the device thread takes for every key.
    ExportSuccessMessageBox box(this);
    box.SetMessageText(LanguageText(QStringLiteral("Common.ImportSuccess"), QStringLiteral("Import successful.")));
    connect(this, &RemoteWidget::DeleteWidget, &box, &QDialog::reject);
    box.MoveToParentCenter();
    box.setModal(true);
    box.exec();
    // No member is used after exec(), as the page may have been deleted while the notice was open.
    return true;
}

void RemoteWidget::onEditApplicationButtonClicked()
{
    if (m_iCurAppIndex == kRemoteOwnConfigIndex)
        return;
    // Created on first use and kept, so its signals are connected a single time.
    if (!m_pEditAppDialog) {
        m_pEditAppDialog = new EditAppDialog(this);
        connect(m_pEditAppDialog, &EditAppDialog::EditApplicationNameNotes, this,
                &RemoteWidget::onEditApplicationNameNotes);
        connect(this, &RemoteWidget::DeleteWidget, m_pEditAppDialog, &QDialog::reject);
    }
    m_pEditAppDialog->MoveToParentCenter();
    const auto note = g_mapAppListNotes.constFind(m_strCurAppPath);
    if (note == g_mapAppListNotes.constEnd()) {
        const QString shown = ui->RemoteAPPNameLabel->text();
        m_pEditAppDialog->SetAppInfo(shown, shown, QString());
    } else {
        // The program's name is cut from its path: "C:\Apps\my.tool.exe" gives "my.tool.exe", then
        // "my.tool", shown as "MY.TOOL". Without a backslash lastIndexOf returns -1, and the text
        // is taken from position 0.
        QString base = m_strCurAppPath.mid(m_strCurAppPath.lastIndexOf(QLatin1Char('\\')) + 1);
        if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot >= 0)
            base.truncate(dot);
        m_pEditAppDialog->SetAppInfo(base.toUpper(), note->name, note->notes);
    }
    m_pEditAppDialog->setModal(true);
    m_pEditAppDialog->exec();
}

void RemoteWidget::onEditApplicationNameNotes(QString name, QString notes)
{
    SetAppNameLabel(name);
    // Asked before the next line, since operator[] adds a missing entry and the path would then
    // look known each time.
    const bool known = g_mapAppListNotes.contains(m_strCurAppPath);
    AppListNote& note = g_mapAppListNotes[m_strCurAppPath];
    note.name = name;
    note.notes = notes;
    note.flag = known ? 1 : 0;
    if (g_pXmlConfig)
        g_pXmlConfig->SaveAppListNotes();
    REMOTEXMLDATA* remote = nullptr;
    {
        RemoteLock lock(g_TabletsMutex);
        remote = m_pRemoteXmlData;
    }
    // The remote pointer was copied under the lock, but the signal goes out without it.
    emit QStringAndIntSignals(name, kAppNameCode, remote);
}
