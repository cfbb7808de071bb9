/*
 * Runs the settings page of one tablet or pen display, whose widgets are made only when the page
 * is first shown or its form is first asked for. The constructor copies the model, the name and a
 * flag out of the tablet's record under g_TabletsMutex. Until the build, the setters only keep
 * their values in members; build() then sets up the form, fills in texts and device parts,
 * connects the controls and has ShowKept() replay what was kept. SetCurrentApp() picks the
 * settings set in the tablet's record that the page works on, and HeldConfig() looks that set up
 * again before it is used.
 */
#include "ui/pen/PentabletWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/functions/KeyCombox.h"
#include "ui/language/LanguageText.h"
#include "ui/language/SupportArticles.h"
#include "ui/pen/PenDisplayWidget.h"
#include "ui/pen/TabletCornerWidget.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/LazyPageWidget.h"
#include "ui/widgets/TipsToolButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <mutex>

namespace {

using TabletsLock = std::lock_guard<std::recursive_mutex>;

// The application index that stands for the tablet's own set: SetCurrentApp() then takes
// CurrentConfig whatever the path is, and the application's edit button stays hidden.
constexpr int kOwnSetIndex = 1;
// This path also selects CurrentConfig, but at an index other than kOwnSetIndex the edit button
// remains visible.
const QString kOtherApp = QStringLiteral("Other.app");
// The models whose button marks the page places (exact names).
const QString kTabletModel = QStringLiteral("PenTablet");
const QString kSmallTabletModel = QStringLiteral("PenTabletPico");
const QString kDisplayModel = QStringLiteral("DisplayTabletAlto");
const QString kSmallDisplayModel = QStringLiteral("DisplayTabletRZ");
const QString kNoButtonFrame = QStringLiteral("transparent");

// The application's name as the page shows it: its display name from the application list,
// else its file name without the extension, upper-cased.
QString ApplicationName(const QString& appPath)
{
    const auto note = g_mapAppListNotes.constFind(appPath);
    // An entry with an empty name counts as no entry, so the label falls back to the file name.
    if (note != g_mapAppListNotes.constEnd() && !note->name.isEmpty())
        return note->name;
    QString name = CXmlConfig::FileNameOfPath(appPath);
    // Only the part after the last dot is cut: "draw.tool.app" becomes "DRAW.TOOL". A name without
    // a dot gives -1 and is kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.toUpper();
}

// A help button's note: the language text with its link, the note's size and its offset from
// the button.
void SetNote(TipsToolButton* button, const QString& key, const QString& englishText, const QString& linkKey,
             const QString& defaultAddress, QSize size, QPoint offset)
{
    const LanguageLink note = LanguageLinkText(LanguageText(key, englishText), linkKey, defaultAddress);
    button->SetTipsText(note.text, note.isLink);
    button->SetTipsSize(size.width(), size.height());
    button->SetTipsOffset(offset.x(), offset.y());
}

} // namespace

// A null tablet, or one without a record, leaves m_bHasRecord false. InitDevicePage() then leaves
// out the device name, the choice of picture and the key menus. The strings are copied here, so
// the later build doesn't have to read the record for them.
PentabletWidget::PentabletWidget(CTablet* tablet, short deviceType, QWidget* parent)
    : QWidget(parent), m_pTablet(tablet), m_nDeviceType(deviceType)
{
    // Named now, as the form names it: the style sheet matches the page by its name.
    setObjectName(QStringLiteral("PentabletWidget"));
    // The page gets its full size before the form exists, so whatever holds it can already place
    // it correctly.
    resize(PentabletWidgetForm::kWidth, PentabletWidgetForm::kHeight);
    if (m_pTablet) {
        TabletsLock lock(g_TabletsMutex);
        m_strModelName = RecordText(m_pTablet->m_DeviceAttributes.ModelName);
        if (const TABLETXMLDATA* data = m_pTablet->GetTabletXmlData()) {
            m_bHasRecord = true;
            m_strDeviceName = RecordText(data->name);
            m_bNoDeviceStrings = m_pTablet->m_bNoDescriptor != 0;
        }
    }
}

PentabletWidget::~PentabletWidget()
{
    // Emitted in the destructor body, while the child widgets still exist, since QWidget's own
    // destructor deletes them later. The connected key boxes and help buttons receive OnHideDialog
    // through it. A page that was never built has none of these connected.
    emit PenTabletChange();
}

// Asking for the form builds the page if need be, so a caller never sees unset widget pointers.
// The const_cast is there because the first call changes the object although the method is const.
const PentabletWidgetForm& PentabletWidget::form() const
{
    const_cast<PentabletWidget*>(this)->build();
    return ui;
}

void PentabletWidget::build()
{
    // showEvent() comes with every show and form() with every access, so only the first call may
    // go further.
    if (m_bBuilt)
        return;
    // Set before the work, not after it. SetDeviceDisplayName(), called from InitDevicePage(),
    // touches the label only when this flag is set, and a call of form() during the build must not
    // start a second one.
    m_bBuilt = true;
    ui.setupUi(this);
    // The order matters: InitLanguageUI() writes a general product name and hides the third note,
    // then InitDevicePage() replaces the name with the record's and decides whether that note
    // shows. ShowKept() comes last so that the kept values win over both.
    InitLanguageUI();
    InitDevicePage();
    ConnectForm();
    ShowKept();
    // Made while shown: its widgets are shown as the page's show would have shown them.
    LazyPageWidget::showChildrenMadeLate(this);
}

void PentabletWidget::showEvent(QShowEvent* event)
{
    build();
    QWidget::showEvent(event);
}

void PentabletWidget::ShowKept()
{
    // With a record, InitDevicePage() has already shown m_strDeviceName, which includes a name set
    // before the build, so only a page without a record needs this.
    if (m_bDeviceNameGiven && !m_bHasRecord)
        SetDeviceDisplayName(m_strDeviceName);
    if (m_bBatteryGiven)
        ui.PenTabletBattery->SetBatteryValue(m_iBattery, m_iChargingState);
    if (m_bAppGiven) {
        ui.pushButton_editApp_Display->setVisible(m_iAppIndex != kOwnSetIndex);
        // Passes false, so building the page does not ask for the settings to be applied to the
        // device; SetCurrentApp() has already passed on its caller's choice.
        LoadAppSettings(false);
    }
    if (m_bAppGiven || m_bAppDisplayNameGiven)
        ShowAppName();
}

void PentabletWidget::ShowAppName()
{
    // A name given by SetAppDisplayName() goes before the one derived from the path. The two cases
    // also have different width limits for the label.
    if (m_bAppDisplayNameGiven) {
        ui.DisplayAPPNameLabel->setText(m_strAppDisplayName);
        AdjustLabelWithButton(ui.DisplayAPPNameLabel, ui.pushButton_editApp_Display, kAppDisplayNameWidth);
    } else {
        ui.DisplayAPPNameLabel->setText(ApplicationName(m_strAppPath));
        AdjustLabelWithButton(ui.DisplayAPPNameLabel, ui.pushButton_editApp_Display, kAppNameWidth);
    }
}

void PentabletWidget::InitLanguageUI()
{
    LanguageTextKeepForm(ui.PenTabletBatteryLabel, QStringLiteral("RemoteWidget.Battery"));
    const QString restoreText = LanguageText(QStringLiteral("PenDisplayRestoreBtn"), QString());
    if (m_nDeviceType == DeviceType::Display24 || m_nDeviceType == DeviceType::Display16) {
        ui.PendisplayWidget1->SetDevicePicture(m_strModelName, m_nDeviceType);
        QString name = LanguageText(QStringLiteral("Preference.DisplayNameLabel"), QString());
        if (m_nDeviceType == DeviceType::Display24) {
            if (name.isEmpty())
                name = QStringLiteral("Pen Display Alto");
        } else {
            // The language text names the larger display, so the smaller one swaps the word: "Pen
            // Display Alto" becomes "Pen Display Basso". A translation without "Alto" is shown
            // unchanged.
            name = name.isEmpty() ? QStringLiteral("Pen Display Basso")
                                  : name.replace(QLatin1String("Alto"), QLatin1String("Basso"));
        }
        ui.PenDisplayNameLabel->setText(name);
        ui.PenTabletBatteryLabel->hide();
        ui.PenTabletBattery->hide();
        // An empty translation leaves the button with the text the form gave it.
        if (!restoreText.isEmpty())
            ui.PenDisplayRestoreBtn->SetAutoResizeText(restoreText);
        // Of the two displays only Display24 shows the key row and the corner panel, whose heading
        // then reads as device buttons instead of corner lights.
        const bool buttons = m_nDeviceType == DeviceType::Display24;
        if (buttons)
            ui.PenDisplayLabelCornerLight->setText(
                LanguageText(QStringLiteral("PenTablet.DeviceButtons"), QStringLiteral("Device Buttons")));
        ui.CornerLightwidget->setVisible(buttons);
        ui.TabletButtonWidget->setVisible(buttons);
    } else {
        ui.PenTabletWidget2->SetModel(m_strModelName, m_nDeviceType);
        ui.PenDisplayNameLabel->setText(LanguageText(QStringLiteral("MainWindow.PenTablet"), QStringLiteral("Pen Tablet")));
        const QString tabletRestoreText = LanguageText(QStringLiteral("PenTablet.Resetbtn"), QString());
        if (!tabletRestoreText.isEmpty())
            ui.PenDisplayRestoreBtn->SetAutoResizeText(tabletRestoreText);
        ui.pushButton_editDisplayName->hide();
        LanguageTextKeepForm(ui.PenDisplayLabelCornerLight, QStringLiteral("PenTablet.CornerLights"));
        ui.CornerLightwidget->show();
        ui.TabletButtonWidget->show();
    }
    AdjustLabelWithButton(ui.PenDisplayNameLabel, ui.pushButton_editDisplayName, kNameWidth);

    LanguageTextKeepForm(ui.PenDisplayDimLabel, QStringLiteral("PenTablet.Dim"));
    LanguageTextKeepForm(ui.PenDisplayBrightLabel, QStringLiteral("PenTablet.Bright"));
    LanguageTextKeepForm(ui.PenDisplayMediumtLabel, QStringLiteral("PenTablet.Medium"));
    LanguageTextKeepForm(ui.PenDisplayOFFtLabel, QStringLiteral("PenTablet.Off"));
    LanguageTextKeepForm(ui.PenDisplayLeftBtnLabel, QStringLiteral("PenTablet.LeftButton"));
    LanguageTextKeepForm(ui.PenDisplayMidBtnLabel, QStringLiteral("PenTablet.MinButton"));
    LanguageTextKeepForm(ui.PenDisplayRightBtnLabel, QStringLiteral("PenTablet.RightButton"));
    LanguageTextKeepForm(ui.DisableInkCheckBox, QStringLiteral("LargePen.lnk"));
    LanguageTextKeepForm(ui.PenDisplayBassoTips1, QStringLiteral("PenTablet.PenDisplayBassoTips1"));

    // The note is 220 wide and shifted by -235, so it ends 15 to the left of the point the offset
    // counts from and does not cover it.
    SetNote(ui.PenDisplayBassoTips2, QStringLiteral("PenTablet.PenDisplayBassoTips2"),
            QStringLiteral("<font>For suggestions and directions on creating Key Pod and pen settings for "
                           "your Pen Display Basso, [click here].</font>"),
            QStringLiteral("PenTablet.PenDisplayBassoTips2_lnk"), SupportArticles::kBassoCustomSettings,
            QSize(220, 105), QPoint(-235, -90));
    AdjustLabelWithButton(ui.PenDisplayLabelCornerLight, ui.PenDisplayBassoTips3, 287);
    SetNote(ui.PenDisplayBassoTips3, QStringLiteral("PenTablet.PenDisplayBassoTips3"),
            QStringLiteral("<font>Some settings are currently disabled due to the use of PCoIP software in "
                           "local termination mode. For more information on this, [click here].</font>"),
            QStringLiteral("PenTablet.PenDisplayBassoTips3_lnk"), SupportArticles::kPcoipDisabledSettings,
            QSize(220, 140), QPoint(22, -10));
    ui.PenDisplayBassoTips3->SetIcons(QStringLiteral(":/image/Res/Action-Info.png"),
                                      QStringLiteral(":/image/Res/iconmonstrwarning.png"));
    ui.PenDisplayBassoTips3->hide();
}

void PentabletWidget::InitDevicePage()
{
    ui.pushButton_editApp_Display->hide();
    // The button ids are the colour indexes 0 to kColorCount - 1. As the group is exclusive, a
    // change of colour makes idToggled fire twice, once for the button switched off and once for
    // the one switched on, so the slot has to look at the checked state.
    m_pColorGroup = new QButtonGroup(this);
    m_pColorGroup->setExclusive(true);
    for (int id = 0; id < PentabletWidgetForm::kColorCount; ++id)
        m_pColorGroup->addButton(ui.PenDisplayCLRB[id], id);
    connect(m_pColorGroup, &QButtonGroup::idToggled, this, &PentabletWidget::on_PenTableColorRadioBtnToggled);

    KeyCombox* combos[] = {ui.PenDisplayLeftCMB, ui.PenDisplayMidCMB, ui.PenDisplayRightCMB};
    if (m_bHasRecord) {
        SetDeviceDisplayName(m_strDeviceName);
        // m_bNoDeviceStrings locks the corner panel and shows the third note, which explains why
        // settings are disabled. Display16 hides that note again below, as its corner panel is not
        // shown at all.
        ui.CornerLightwidget->setEnabled(!m_bNoDeviceStrings);
        ui.PenDisplayBassoTips3->setVisible(m_bNoDeviceStrings);
        // Display16 sets no menu type on the key boxes, because InitLanguageUI() has hidden their
        // row. It shows the first two notes instead.
        if (m_nDeviceType == DeviceType::Display16) {
            ui.PendisplayWidget1->SetDevicePicture(m_strModelName, m_nDeviceType);
            ui.PenTabletWidget2->hide();
            ui.PendisplayWidget1->SetButtonBorderColor(kNoButtonFrame);
            ui.PenDisplayBassoTips1->show();
            ui.PenDisplayBassoTips2->show();
            ui.PenDisplayBassoTips3->hide();
        } else {
            if (m_nDeviceType == DeviceType::Display24) {
                ui.PendisplayWidget1->SetDevicePicture(m_strModelName, m_nDeviceType);
                ui.PenTabletWidget2->hide();
                for (KeyCombox* combo : combos)
                    combo->SetMenuType(KeyCombox::PenDisplayKeyMenu);
            } else {
                ui.PendisplayWidget1->hide();
                ui.PenTabletWidget2->SetModel(m_strModelName, m_nDeviceType);
                for (KeyCombox* combo : combos)
                    combo->SetMenuType(KeyCombox::PenTabletKeyMenu);
            }
            ui.PenDisplayBassoTips1->hide();
            ui.PenDisplayBassoTips2->hide();
        }
        connect(ui.PenDisplayLeftCMB, &KeyCombox::HighLignSignal, this, &PentabletWidget::onTableButton1LabelHighLight);
        connect(ui.PenDisplayMidCMB, &KeyCombox::HighLignSignal, this, &PentabletWidget::onTableButton2LabelHighLight);
        connect(ui.PenDisplayRightCMB, &KeyCombox::HighLignSignal, this, &PentabletWidget::onTableButton3LabelHighLight);

        QLabel* tabletMarks[] = {ui.PenTabletBtn1Label, ui.PenTabletBtn2Label, ui.PenTabletBtn3Label};
        QLabel* displayMarks[] = {ui.PenDisplayBtn1label, ui.PenDisplayBtn2label, ui.PenDisplayBtn3label};
        // The marks have to sit on the keys in each model's picture, so the positions are fixed
        // per model: on the small tablet they start at x 172, 200 and 227, each 26 wide. A model
        // not named here keeps the positions from the form.
        if (m_strModelName == kSmallTabletModel) {
            const int x[] = {172, 200, 227};
            for (int i = 0; i < PentabletWidgetForm::kKeyCount; ++i)
                tabletMarks[i]->setGeometry(x[i], 30, 26, 16);
        } else if (m_strModelName == kTabletModel) {
            const int x[] = {180, 202, 224};
            for (int i = 0; i < PentabletWidgetForm::kKeyCount; ++i)
                tabletMarks[i]->setGeometry(x[i], 21, 22, 15);
        } else if (m_strModelName == kDisplayModel) {
            const int x[] = {339, 355, 373};
            for (int i = 0; i < PentabletWidgetForm::kKeyCount; ++i)
                displayMarks[i]->setGeometry(x[i], 10, 8, 8);
        } else if (m_strModelName == kSmallDisplayModel) {
            for (QLabel* mark : displayMarks)
                mark->hide();
        }
    }
    // Connected without a record too, unlike the highlight signals above.
    connect(ui.PenDisplayLeftCMB, &KeyCombox::KeyComBoxChange, this, &PentabletWidget::OnTabletKey1ComBoxChange);
    connect(ui.PenDisplayMidCMB, &KeyCombox::KeyComBoxChange, this, &PentabletWidget::OnTabletKey2ComBoxChange);
    connect(ui.PenDisplayRightCMB, &KeyCombox::KeyComBoxChange, this, &PentabletWidget::OnTabletKey3ComBoxChange);
    for (KeyCombox* combo : combos)
        connect(this, &PentabletWidget::PenTabletChange, combo, &KeyCombox::OnHideDialog);
}

void PentabletWidget::ConnectForm()
{
    connect(ui.DisableInkCheckBox, &QCheckBox::stateChanged, this, &PentabletWidget::on_DisableInkCheckBox_stateChanged);
    connect(ui.PenDisplayHorizontalSlider, &QSlider::valueChanged, this,
            &PentabletWidget::on_PenDisplayHorizontalSlider_valueChanged);
    connect(ui.PenDisplayRestoreBtn, &QPushButton::clicked, this, &PentabletWidget::on_PenDisplayRestoreBtn_clicked);
    connect(ui.pushButton_editApp_Display, &QPushButton::clicked, this,
            &PentabletWidget::on_pushButton_editApp_Display_clicked);
    connect(ui.pushButton_editDisplayName, &QPushButton::clicked, this,
            &PentabletWidget::on_pushButton_editDisplayName_clicked);
}

// Compares pointers only and reads nothing through m_pTablet, so it can be asked before the tablet
// is used. A null tablet is never in a slot, even when a slot is empty.
bool PentabletWidget::TabletInSlot() const
{
    if (!m_pTablet)
        return false;
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (TabletSlots::at(slot) == m_pTablet)
            return true;
    }
    return false;
}

// Gives the set chosen by SetCurrentApp(), or null. The kept pointer is only tested and never
// followed: the set is found anew from m_bOwnSet and m_strSetPath, because the record's entries
// may have changed since.
TABLETAPPCONFIG* PentabletWidget::HeldConfig() const
{
    // A tablet outside the slots gives null but leaves the choice in place, so the set is found
    // again once the tablet is back in a slot.
    if (!m_pAppConfig || !TabletInSlot())
        return nullptr;
    TABLETXMLDATA* data = m_pTablet->GetTabletXmlData();
    // Here, and when FindAppConfig() finds nothing, the kept pointer itself becomes null. From
    // then on the result stays null until SetCurrentApp() chooses a set again.
    if (!data)
        return m_pAppConfig = nullptr;
    m_pAppConfig = m_bOwnSet ? &data->CurrentConfig : FindAppConfig(*data, m_strSetPath);
    return m_pAppConfig;
}

void PentabletWidget::SetCurrentApp(QString appPath, int index, bool applyToDevice)
{
    m_iAppIndex = index;
    m_strAppPath = appPath;
    m_bAppGiven = true;
    // Choosing an application drops a display name given earlier, so a caller with its own name
    // must call SetAppDisplayName() after this method, not before.
    m_bAppDisplayNameGiven = false;
    m_strAppDisplayName.clear();
    if (m_bBuilt)
        ui.pushButton_editApp_Display->setVisible(index != kOwnSetIndex);
    bool found = false;
    if (m_pTablet) {
        TabletsLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = TabletInSlot() ? m_pTablet->GetTabletXmlData() : nullptr;
        if (data) {
            // The own index, an empty path and kOtherApp all lead to CurrentConfig; another path
            // needs an entry of its own in the record. Which case applied is noted in m_bOwnSet
            // and m_strSetPath for HeldConfig().
            if (index == kOwnSetIndex || appPath.isEmpty() || appPath == kOtherApp) {
                m_pAppConfig = &data->CurrentConfig;
                m_bOwnSet = true;
                m_strSetPath.clear();
                found = true;
            } else if (TABLETAPPCONFIG* config = FindAppConfig(*data, appPath)) {
                m_pAppConfig = config;
                m_bOwnSet = false;
                m_strSetPath = appPath;
                found = true;
            }
        }
    }
    // Runs after the lock above has been released, and only when a set was found. The name below
    // is updated in either case.
    if (found)
        LoadAppSettings(applyToDevice);
    if (m_bBuilt)
        ShowAppName();
}

void PentabletWidget::SetBatteryValue(int percent, int charging)
{
    m_iBattery = percent;
    // True only for kCharging. The state itself is kept as well, since the battery widget needs
    // the full value when ShowKept() replays it.
    m_bCharging = charging == BatteryWidget::kCharging;
    m_iChargingState = charging;
    m_bBatteryGiven = true;
    if (m_bBuilt)
        ui.PenTabletBattery->SetBatteryValue(percent, charging);
}

void PentabletWidget::SetDeviceDisplayName(QString name)
{
    m_strDeviceName = name;
    m_bDeviceNameGiven = true;
    // Before the build the name is only kept; InitDevicePage() or ShowKept() shows it later.
    if (!m_bBuilt)
        return;
    ui.PenDisplayNameLabel->setText(name);
    ui.PenDisplayNameLabel->setToolTip(name);
    AdjustLabelWithButton(ui.PenDisplayNameLabel, ui.pushButton_editDisplayName, kNameWidth);
}

QString PentabletWidget::DeviceDisplayName() const
{
    // A known name is returned without building the page. With none known, form() builds it, since
    // the default name comes from InitLanguageUI().
    if (!m_bBuilt && (m_bHasRecord || m_bDeviceNameGiven))
        return m_strDeviceName;
    return form().PenDisplayNameLabel->text();
}

void PentabletWidget::SetAppDisplayName(QString name)
{
    m_strAppDisplayName = name;
    m_bAppDisplayNameGiven = true;
    if (m_bBuilt)
        ShowAppName();
}

// Fits the label to its text and puts the button right behind it. A label at x 20 that is 150 wide
// puts the button at x 171. The button keeps its y, and a maxWidth below 1 sets no limit.
void PentabletWidget::AdjustLabelWithButton(QLabel* label, QWidget* button, int maxWidth)
{
    label->adjustSize();
    if (maxWidth >= 1 && label->width() > maxWidth)
        label->resize(maxWidth, button->height());
    button->move(label->x() + label->width() + 1, button->y());
    // Help buttons also have to close their note when the page goes away. This method runs again
    // at each change of text, so without UniqueConnection the same button would be connected
    // several times.
    if (auto* tips = qobject_cast<TipsToolButton*>(button))
        connect(this, &PentabletWidget::PenTabletChange, tips, &TipsToolButton::OnHideDialog, Qt::UniqueConnection);
}

// Only signals the wish; the label changes when SetAppDisplayName() or SetCurrentApp() is called.
void PentabletWidget::on_pushButton_editApp_Display_clicked()
{
    emit RenameApp();
}

// The tablet's index goes along so that the receiver can tell which tablet is meant. The label
// stays as it is until SetDeviceDisplayName() is called.
void PentabletWidget::on_pushButton_editDisplayName_clicked()
{
    emit RenamePenTablet(m_iTabletIndex);
}
