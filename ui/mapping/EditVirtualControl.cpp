/*
 * Lets the user choose one of a few preset areas of a tablet and see it on the tablet's picture.
 * SetTablet copies what it needs from the shared records under their locks; from then on the
 * dialog works on its own members. The preset id and its rectangle change together, in SetTablet
 * or when a combo entry is chosen, and UpdatePreview derives the drawn rectangle from them.
 * GetResult hands both back, and nothing here writes to the records.
 */
#include "ui/mapping/EditVirtualControl.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/TabletRecords.h"
#include "ui/language/LanguageText.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/VegaUISelectAreaWidget.h"
#include "ui/mapping/VirtualControlArea.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/MenuCombox.h"

#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>

#include <mutex>

namespace {

using FormBuilder::Place;

// Each rectangle is relative to its own parent: the combo at (83, 14) in the bar, the bar at (0,
// 220) in the panel and the panel at (25, 69) put the combo at (108, 303) in the frame.
const QRect kVcFrame(10, 10, 394, 434);
// The style sheet rounds the frame's corners by 8 pixels (DisplayPage.qss).
constexpr int kVcFrameRadius = 8;
const QRect kVcTitle(25, 20, 350, 34);
const QRect kVcOk(217, 369, 150, 40);
const QRect kVcCancel(55, 369, 150, 40);
const QRect kVcPanel(25, 69, 344, 280);
const QRect kVcPreview(49, 26, VegaUISelectAreaWidget::kWidth, VegaUISelectAreaWidget::kHeight);
const QRect kVcNameLabel(0, 190, 344, 23);
const QRect kVcBar(0, 220, 344, 60);
const QRect kVcCombo(83, 14, 177, 30);

// The combo's entries, in preset order.
const struct {
    const char* key;
    const char* english;
} kVcPresetTexts[VirtualControlArea::kPresetCount] = {
    {"Preference.Small", "Small"},
    {"Preference.Medium", "Medium"},
    {"Preference.Large", "Large"},
    {"Preference.SmallLeft", "Small-Left Corner"},
    {"Preference.SmallRight", "Small-Right Corner"},
};

} // namespace

EditVirtualControl::EditVirtualControl(QWidget* parent) : PentabletDialog(parent)
{
    setObjectName(QStringLiteral("EditVirtualControl"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(kWidth, kHeight);
    BuildForm();
    // An entry's index in the combo is used directly as the preset id, both when selecting and
    // when reading a choice. The order of the table is therefore part of the stored data: choosing
    // "Large", the third entry, gives id 2.
    for (const auto& entry : kVcPresetTexts)
        m_pCombo->AddItem(LanguageText(QLatin1String(entry.key), QLatin1String(entry.english)));
    LanguageTextKeepForm(m_pNameLabel, QStringLiteral("EditDeviceName.Label1"));
    LanguageTextKeepForm(m_pTitle, QStringLiteral("Preference.DisplaySwitchBtn"));
    LanguageTextKeepForm(m_pCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(m_pOkBtn, QStringLiteral("Common.confirm"));
    connect(m_pOkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connects the combo to on_EditVirtualControlCMB_activated through its object name, so it has
    // to run after BuildForm, and renaming either the combo or the slot breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void EditVirtualControl::BuildForm()
{
    QWidget* frame = Place<QWidget>(this, "PentabletDialogWidget", kVcFrame);
    SetShadowEffect(frame);
    SetFrameCornerRadius(kVcFrameRadius);
    m_pTitle = FormBuilder::PlaceLabel(frame, "EditVirtualControlLabel", kVcTitle,
                                       QStringLiteral("Edit Virtual Control"));
    m_pOkBtn = FormBuilder::PlaceButton(frame, "btn_ok_black", kVcOk, QStringLiteral("CONFIRM"));
    m_pCancelBtn = FormBuilder::PlaceButton(frame, "btn_cancel_gray", kVcCancel, QStringLiteral("CANCEL"));
    QWidget* panel = Place<QWidget>(frame, "EditVirtualControlWidget1", kVcPanel);
    m_pPreview = Place<VegaUISelectAreaWidget>(panel, "EditVirtualControlPic", kVcPreview);
    m_pNameLabel = FormBuilder::PlaceLabel(panel, "EditVirtualControlLabel2", kVcNameLabel,
                                           QStringLiteral("Stylora Pen Display"), Qt::AlignCenter);
    QWidget* bar = Place<QWidget>(panel, "EditVirtualControlWidget2", kVcBar);
    m_pCombo = Place<MenuCombox>(bar, "EditVirtualControlCMB", kVcCombo);
}

void EditVirtualControl::SetTablet(CTablet* tablet)
{
    m_pTablet = tablet;
    QString model;
    QRect storedArea;
    {
        // The lock covers both the check that the slots still hold the tablet and the copying, so
        // the tablet is dereferenced only after that check. The block ends before the widgets are
        // touched, which keeps the locks short.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const TABLETXMLDATA* data = TabletSlots::holds(tablet) ? tablet->GetTabletXmlData() : nullptr;
        // Without a record the preview, the combo and the preset stay as they were.
        if (!data)
            return;
        m_DeviceAttributes = tablet->m_DeviceAttributes;
        model = RecordText(m_DeviceAttributes.ModelName);
        // Taken while g_TabletsMutex is held; code that needs both must keep this order, or two
        // threads could wait for each other.
        QMutexLocker mapping(&g_MappingMutex);
        m_nPresetId = quint16(data->TabletPannelId);
        // The stored orientation goes through ValidOrientation before it serves as an array index.
        const PICTUREFILEDATA& picture = data->PictureFiles[MappingModel::ValidOrientation(data->Orientation)];
        m_PictureRect = QRect(picture.X, picture.Y, picture.W, picture.H);
        storedArea = QRect(data->TX, data->TY, data->TW, data->TH);
    }
    m_pPreview->SetPicture(model);
    m_TabletFrame = QRect(0, 0, m_DeviceAttributes.Width, m_DeviceAttributes.Height);
    // The stored area goes along because the record's id need not be a preset; the combo's slot,
    // which accepts presets only, passes an empty rectangle instead.
    m_PresetRect = VirtualControlArea::Rect(m_nPresetId, m_TabletFrame.width(), m_TabletFrame.height(), storedArea);
    {
        const QSignalBlocker blocker(m_pCombo);
        // An id that is no preset selects nothing, so the combo does not claim a preset that is
        // not in use. The blocker keeps this selection from being signalled as a change.
        m_pCombo->setCurrentIndex(VirtualControlArea::IsPreset(m_nPresetId) ? int(m_nPresetId) : -1);
    }
    UpdatePreview();
}

void EditVirtualControl::UpdatePreview()
{
    // Maps the area from the tablet's coordinates to the picture's rectangle. It must run after
    // every change of m_PresetRect, or the preview would show the former area.
    m_PreviewRect = VirtualControlArea::OnPicture(m_PresetRect, m_TabletFrame.width(), m_TabletFrame.height(),
                                                  m_PictureRect);
    m_pPreview->SetAreaRect(m_PreviewRect);
    m_pPreview->update();
}

void EditVirtualControl::on_EditVirtualControlCMB_activated(int index)
{
    // An index such as -1 is ignored, and the earlier choice stays valid.
    if (!VirtualControlArea::IsPreset(index))
        return;
    m_nPresetId = quint16(index);
    m_PresetRect = VirtualControlArea::Rect(index, m_TabletFrame.width(), m_TabletFrame.height(), QRect());
    UpdatePreview();
}

QRect EditVirtualControl::GetResult(quint16* presetId) const
{
    if (presetId)
        *presetId = m_nPresetId;
    // The area in the tablet's coordinates, not the one scaled for the preview; presetId may be
    // null.
    return m_PresetRect;
}
