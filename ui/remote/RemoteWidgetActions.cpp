// The Key Pod page's menus: the Options menu of the set on view (copy, paste, disable,
// reset, view and rename sets, reset all sets, replace all sets with one) and the Customize
// menu of the remote (orientation, rename, copy from another remote, sleep, brightness).
//
// Every dialog runs without the records lock; its result is written back only when the page,
// its record and the configuration it was opened for are still there, into that
// configuration (and set), wherever the view went meanwhile.

#include "ui/remote/RemoteWidget.h"

#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/remote/RemoteCustomizeMenuList.h"
#include "ui/remote/RemoteKeyAllSetsView.h"
#include "ui/remote/RemoteOptionMenuList.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/widgets/FixLengTextButton.h"

#include <QDebug>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <mutex>

namespace {

using ActionsLock = std::lock_guard<std::recursive_mutex>;

// Sleep menu codes are kActionsSleepBase plus the minutes divided by this step, so 301 is 30
// minutes and 304, the longest, is 120.
constexpr int kActionsSleepStep = 30;
constexpr int kActionsSleepBase = 300;
constexpr int kActionsSleepLongest = 304;
// Codes 101-104 stand for rotations 0-3, the values kept in the remote's record.
constexpr int kActionsRotateFirst = 101;
constexpr int kActionsRotateLast = 104;
// Replace codes are consecutive, one for each set: ReplaceFirstId is set 0 and this last one is
// set kSetCount - 1.
constexpr int kActionsReplaceLast = RemoteOptionMenuList::ReplaceFirstId + RemoteWidget::kSetCount - 1;

// Keys 0-7 of a set from another set.
void CopyRemoteKeys(REMOTESETDATA& target, const REMOTESETDATA& source)
{
    // The target keeps its name and enable flag. Source and target must be different sets, because
    // std::copy may not write to the start of the range it reads.
    std::copy(source.Key, source.Key + RemoteKeyCount, target.Key);
}

// Keys 0-7 of a set from the remote's built-in assignments.
void DefaultRemoteKeys(REMOTESETDATA& target, const REMOTEXMLDATA& remote)
{
    // Writes the keys alone; the callers settle the name or the enable flag themselves.
    for (int key = 0; key < RemoteKeyCount; ++key)
        target.Key[key] = remote.DefaultK[key].func;
}

} // namespace

// The menu lives on this stack frame and exec() blocks until it closes, so the choice is handled
// while the list still exists. DeleteWidget closes the menu, which lets exec() return when the
// page is about to go.
void RemoteWidget::on_CustomTabButtonOption_clicked()
{
    std::array<QString, kSetCount> names;
    for (int set = 0; set < kSetCount; ++set)
        names[size_t(set)] = ui->CustomTabButton[size_t(set)]->GetFullText();
    RemoteOptionMenuList list(m_iCurSet, names);
    list.ShowEnableAction(IsSetEnabled(m_iCurSet));
    connect(&list, &RemoteOptionMenuList::MenuSelected, this, &RemoteWidget::OptionMenuSelectedAction,
            Qt::DirectConnection);
    connect(this, &RemoteWidget::DeleteWidget, list.Menu(), &QMenu::close);
    list.Menu()->exec(mapToGlobal(QPoint(0, 0)) + kOptionMenuOffset);
}

void RemoteWidget::OptionMenuSelectedAction(QString, int code)
{
    switch (code) {
    case RemoteOptionMenuList::CopyId:
    case RemoteOptionMenuList::PasteId: {
        REMOTEXMLDATA* remote = nullptr;
        {
            // The pointer is read under the lock but the signal goes out after this lock is
            // released. The receiver may get null when the page has no remote.
            ActionsLock lock(g_TabletsMutex);
            remote = m_pRemoteXmlData;
        }
        emit CopyAndPasteFun(code == RemoteOptionMenuList::CopyId, m_iCurSet, remote);
        return;
    }
    case RemoteOptionMenuList::DisableId:
    case RemoteOptionMenuList::ReEnableId:
        SetSetEnabled(code == RemoteOptionMenuList::ReEnableId);
        return;
    case RemoteOptionMenuList::ResetId:
        ResetCurrentSet();
        return;
    case RemoteOptionMenuList::ViewAllSetsId:
        ViewAllSets();
        return;
    case RemoteOptionMenuList::RenameId:
        RenameCurrentSet();
        return;
    case RemoteOptionMenuList::ResetAllSetsId:
        ResetAllSets();
        return;
    default:
        // The set number is the distance from ReplaceFirstId, so ReplaceFirstId + 2 copies set 2
        // over the others. Codes outside the range do nothing.
        if (code >= RemoteOptionMenuList::ReplaceFirstId && code <= kActionsReplaceLast)
            ReplaceAllSets(code - RemoteOptionMenuList::ReplaceFirstId);
        return;
    }
}

void RemoteWidget::SetSetEnabled(bool enable)
{
    ActionsLock lock(g_TabletsMutex);
    REMOTESETDATA* set = m_pRemoteAppConfig ? RecordAt(m_pRemoteAppConfig->Set, m_iCurSet) : nullptr;
    if (!set)
        return;
    set->enable = enable ? 1 : 0;
    // SetToolButtonEnable records the flag that SetCurrentSet reads to pick a style, and it also
    // leaves the tab without its bottom border. SetCurrentSet therefore has to come second.
    SetToolButtonEnable(m_iCurSet, enable);
    SetCurrentSet(m_iCurSet);
    SaveConfig();
}

// Redraws the tabs and saves after a change to the sets. The remote's display is refreshed if
// setInForce is the set in use (curID), or in any case if it is negative. The caller must hold the
// records lock and have a configuration on view, as the pointer is not tested here.
void RemoteWidget::SaveAndRefreshSets(int setInForce)
{
    // UpdateSetTabs gives the tabs their borderless styles, so SetCurrentSet must follow to mark
    // the current one again.
    UpdateSetTabs();
    SetCurrentSet(m_iCurSet);
    SaveConfig();
    if (setInForce < 0 || m_pRemoteAppConfig->curID == setInForce)
        RefreshRemoteDisplay();
}

// Resets keys and name of the set on view; its enable flag stays. The RecordAt test also covers
// the later use of m_iCurSet as an index into the defaults.
void RemoteWidget::ResetCurrentSet()
{
    ActionsLock lock(g_TabletsMutex);
    REMOTESETDATA* set = m_pRemoteAppConfig ? RecordAt(m_pRemoteAppConfig->Set, m_iCurSet) : nullptr;
    if (!m_pRemoteXmlData || !set)
        return;
    auto defaults = std::make_unique<REMOTEAPPCONFIG>();
    if (GetDefaultAppConfig(*defaults)) {
        CopyRemoteKeys(*set, defaults->Set[m_iCurSet]);
        SetRecordText(set->name, defaults->Set[m_iCurSet].name);
    } else {
        // Without a default configuration the keys come from the remote's own assignments, and the
        // set loses its custom name.
        DefaultRemoteKeys(*set, *m_pRemoteXmlData);
        SetRecordText(set->name, "");
    }
    CAction::ForgetSettingsRecords();
    SaveAndRefreshSets(m_iCurSet);
}

// The dialog works on the configuration noted in shown. Its edits are taken over only if the page
// still points at that same configuration when the dialog is accepted; otherwise they are dropped
// with a warning.
void RemoteWidget::ViewAllSets()
{
    const QPointer<RemoteWidget> self(this);
    REMOTEAPPCONFIG* shown = nullptr;
    {
        ActionsLock lock(g_TabletsMutex);
        if (!m_pRemoteXmlData || !m_pRemoteAppConfig || !m_pAllSetsView)
            return;
        shown = m_pRemoteAppConfig;
        auto defaults = std::make_unique<REMOTEAPPCONFIG>();
        if (!GetDefaultAppConfig(*defaults)) {
            // With no default configuration, the defaults handed to the dialog are built here: the
            // remote's own keys, with the sets enabled.
            for (REMOTESETDATA& set : defaults->Set) {
                set.enable = 1;
                DefaultRemoteKeys(set, *m_pRemoteXmlData);
            }
        }
        m_pAllSetsView->SetData(m_pRemoteAppConfig, defaults->Set);
    }
    m_pAllSetsView->MoveToParentCenter();
    m_pAllSetsView->setModal(true);
    const bool accepted = m_pAllSetsView->exec() == QDialog::Accepted;
    // self must be tested before any member is touched, because the page may have been destroyed
    // during exec().
    if (!self || !accepted)
        return;
    ActionsLock lock(g_TabletsMutex);
    const REMOTEAPPCONFIG* edited = m_pAllSetsView->GetRemoteAppConfig();
    if (!m_pRemoteXmlData || m_pRemoteAppConfig != shown || !edited) {
        qWarning() << "RemoteWidget: the configuration changed while all sets were on view; the edits are dropped";
        return;
    }
    ReplaceRemoteConfig(*m_pRemoteAppConfig, *edited);
    CAction::ForgetSettingsRecords();
    SetCurrentSet(m_iCurSet);
    SaveConfig();
    // The remote's display depends on the set in use, so edits to other sets need no refresh.
    if (m_pAllSetsView->IsCurrentSetChanged())
        RefreshRemoteDisplay();
}

void RemoteWidget::RenameCurrentSet()
{
    const QPointer<RemoteWidget> self(this);
    // Notes which configuration and set the name is for. Both may leave the view while the dialog
    // is open, so m_iCurSet and m_pRemoteAppConfig can't be relied on afterwards.
    ConfigTarget target;
    {
        ActionsLock lock(g_TabletsMutex);
        if (!m_pRemoteXmlData || !m_pRemoteAppConfig)
            return;
        target = TargetOnView();
    }
    FixLengTextButton* tab = ui->CustomTabButton[size_t(target.set)];
    QString name;
    {
        RenameControllerDialog dialog(this, true);
        // Rejecting the dialog when the page goes makes exec() return without Accepted, so the
        // function leaves before it uses the page again.
        connect(this, &RemoteWidget::DeleteWidget, &dialog, &QDialog::reject);
        dialog.SetName(tab->GetFullText());
        dialog.MoveToParentCenter();
        dialog.setModal(true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.GetName();
    }
    if (!self)
        return;
    ActionsLock lock(g_TabletsMutex);
    // The configuration is looked up afresh, since the records were unlocked during the dialog and
    // an earlier pointer could be stale.
    REMOTEAPPCONFIG* config = FindTarget(target);
    if (!config) {
        qWarning().noquote() << "RemoteWidget: the configuration" << target.Named() << "went while set"
                             << target.set << "was renamed; the name is dropped";
        return;
    }
    // The tab belongs to whatever configuration is on view, so it takes the new name only if that
    // is still the renamed one. The record is written in either case.
    if (config == m_pRemoteAppConfig)
        tab->SetFixLengText(name);
    SetRecordText(config->Set[target.set].name, name);
    SaveConfig(config);
}

// Resets keys and enable flags of the sets but keeps their names. The target is noted before the
// question and looked up again after it, as in RenameCurrentSet.
void RemoteWidget::ResetAllSets()
{
    const QPointer<RemoteWidget> self(this);
    ConfigTarget target;
    {
        ActionsLock lock(g_TabletsMutex);
        if (!m_pRemoteXmlData || !m_pRemoteAppConfig)
            return;
        target = TargetOnView();
    }
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::ResetTabs, QString());
        connect(this, &RemoteWidget::DeleteWidget, &box, &QDialog::reject);
        box.MoveToParentCenter();
        box.setModal(true);
        if (box.exec() != QDialog::Accepted)
            return;
    }
    if (!self)
        return;
    ActionsLock lock(g_TabletsMutex);
    REMOTEAPPCONFIG* found = FindTarget(target);
    if (!found) {
        qWarning().noquote() << "RemoteWidget: the configuration" << target.Named()
                             << "went while Reset All Sets was asked; nothing is reset";
        return;
    }
    REMOTEAPPCONFIG& config = *found;
    auto defaults = std::make_unique<REMOTEAPPCONFIG>();
    // The defaults are chosen by the path of the configuration found, not by the one on view,
    // which may be another by now.
    const bool profile = DefaultConfigFor(RecordText(config.path), *defaults);
    for (int set = 0; set < kSetCount; ++set) {
        if (profile) {
            CopyRemoteKeys(config.Set[set], defaults->Set[set]);
            config.Set[set].enable = defaults->Set[set].enable;
        } else {
            DefaultRemoteKeys(config.Set[set], *m_pRemoteXmlData);
            // Without a default configuration set 0 alone stays enabled, which matches curID
            // becoming 0 below.
            config.Set[set].enable = set == 0 ? 1 : 0;
        }
    }
    config.curID = 0;
    CAction::ForgetSettingsRecords();
    // On view, the page also goes back to set 0, and -1 forces the display refresh. A
    // configuration no longer on view is saved and its display rewritten without touching tabs or
    // choosers.
    if (found == m_pRemoteAppConfig) {
        m_iCurSet = 0;
        SaveAndRefreshSets(-1);
        return;
    }
    SaveConfig(found);
    RewriteDisplayOf(config);
}

void RemoteWidget::ReplaceAllSets(int source)
{
    ActionsLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData || !m_pRemoteAppConfig || !IndexInRange(source, size_t(kSetCount)))
        return;
    REMOTEAPPCONFIG& config = *m_pRemoteAppConfig;
    for (int set = 0; set < kSetCount; ++set) {
        // Skipping the source avoids copying a set onto itself. Names and enable flags of the
        // other sets are kept.
        if (set != source)
            CopyRemoteKeys(config.Set[set], config.Set[source]);
    }
    CAction::ForgetSettingsRecords();
    UpdateSetTabs();
    SetCurrentSet(m_iCurSet);
    SaveConfig();
    // The source set keeps its keys, so with source 2 the display needs a refresh if curID is 0,
    // but not if it is 2.
    if (config.curID != source)
        RefreshRemoteDisplay();
}

void RemoteWidget::on_RemoteCustomsizeButton_clicked()
{
    RemoteCustomizeMenuList list;
    // Turns minutes back into a menu code: 60 gives 300 + 60 / 30 = 302. A time of 0 gives the
    // bare base, which is shown as the "never" entry instead.
    const int sleepCode = kActionsSleepBase + m_SleepTime / kActionsSleepStep;
    list.SetChecked(sleepCode == kActionsSleepBase ? int(RemoteCustomizeMenuList::SleepNeverId) : sleepCode);
    list.SetChecked(m_iOLEDBrightnessCode);
    connect(this, &RemoteWidget::DeleteWidget, list.Menu(), &QMenu::close);
    connect(&list, &RemoteCustomizeMenuList::MenuSelected, this, &RemoteWidget::RemoteCustomizeMenuSelectedAction,
            Qt::DirectConnection);
    list.Menu()->exec(mapToGlobal(QPoint(0, 0)) + kCustomizeMenuOffset);
}

void RemoteWidget::RemoteCustomizeMenuSelectedAction(QString, int code)
{
    // Code 103 gives rotation 2. The code ranges are tested in turn, and what none of them takes
    // ends at ApplyOLEDBrightness, which does its own range check.
    if (code >= kActionsRotateFirst && code <= kActionsRotateLast) {
        SetRotation(code - kActionsRotateFirst);
    } else if (code == RemoteCustomizeMenuList::RenameId) {
        REMOTEXMLDATA* remote = nullptr;
        {
            ActionsLock lock(g_TabletsMutex);
            remote = m_pRemoteXmlData;
        }
        if (remote)
            emit QStringAndIntSignals(DeviceDisplayName(), kRenameRemoteCode, remote);
    } else if (code == RemoteCustomizeMenuList::CopyFromDeviceId) {
        RunCopyDeviceSettings();
    } else if (code >= RemoteCustomizeMenuList::Sleep30Id && code <= kActionsSleepLongest) {
        // The inverse of the sum made when the menu opens: 303 gives (303 - 300) * 30 = 90
        // minutes.
        ChooseSleepTime(ushort((code - kActionsSleepBase) * kActionsSleepStep));
    } else if (code == RemoteCustomizeMenuList::SleepNeverId) {
        ChooseSleepTime(0);
    } else {
        // Brightness; any other code changes nothing.
        ApplyOLEDBrightness(code);
    }
}

void RemoteWidget::SetRotation(int rotation)
{
    ActionsLock lock(g_TabletsMutex);
    if (!m_pRemoteXmlData)
        return;
    // Must be stored first, because UpdateOrientationPictures reads the rotation from the record.
    m_pRemoteXmlData->rotation = short(rotation);
    UpdateOrientationPictures();
    if (CTablet* tablet = Device()) {
        // The tablet counts orientations from 1, the record from 0, hence the + 1.
        tablet->SetRemoteOrientation(quint8(rotation + 1), m_pRemoteXmlData->address);
        SaveConfig();
    }
}

// Zero means never. Without a remote or tablet m_SleepTime stays unchanged, so the menu goes on
// marking the old time. The longest choice, 120, fits the quint8 sent to the tablet.
void RemoteWidget::ChooseSleepTime(ushort minutes)
{
    ActionsLock lock(g_TabletsMutex);
    CTablet* tablet = Device();
    if (!m_pRemoteXmlData || !tablet)
        return;
    tablet->SetSleepTime(quint8(minutes), m_pRemoteXmlData->address);
    m_SleepTime = minutes;
    SaveConfig();
}

// Takes over a level for the page and the menu's check mark without sending anything to the
// tablet; ApplyOLEDBrightness is the one that sends.
void RemoteWidget::SetOLEDBrightness(short level)
{
    if (level < 0 || level > kBrightCode - kDarkCode) {
        qWarning() << "RemoteWidget: display brightness" << level << "outside 0-3 ignored";
        return;
    }
    m_OLEDBrightness = level;
    m_iOLEDBrightnessCode = kDarkCode + level;
}

void RemoteWidget::ApplyOLEDBrightness(int code)
{
    // The Customize menu passes unmatched codes here, so this test is what makes them harmless to
    // the brightness.
    if (code < kDarkCode || code > kBrightCode)
        return;
    m_iOLEDBrightnessCode = code;
    m_OLEDBrightness = short(code - kDarkCode);
    ActionsLock lock(g_TabletsMutex);
    if (CTablet* tablet = Device(); tablet && m_pRemoteXmlData)
        tablet->SetOLEDBrightness(quint8(code - kDarkCode), m_pRemoteXmlData->address);
}
