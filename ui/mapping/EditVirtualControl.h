#pragma once

// The "Edit Virtual Control" dialog (414 x 454): the preset size of a pen display's
// virtual-control area (VirtualControlArea), chosen in a combo box and shown on the device's
// picture. A stored custom area (id 5 and above) is shown as it is, with no combo entry.
//
// The dialog copies what it shows from the device's record in SetTablet and keeps no pointer
// into it; its owner stores GetResult's preset id after an accepted run.

#include "engine/devices/DeviceAttributes.h"
#include "ui/dialogs/PentabletDialog.h"

#include <QPointer>
#include <QRect>

class CTablet;
class MenuCombox;
class QLabel;
class QPushButton;
class VegaUISelectAreaWidget;

class EditVirtualControl : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 414;
    static constexpr int kHeight = 454;

    explicit EditVirtualControl(QWidget* parent);

    // The device whose area is edited; without one, or without its settings record, the
    // dialog stays empty.
    void SetTablet(CTablet* tablet);
    // The chosen preset's rectangle (the device's units); the preset id into presetId.
    QRect GetResult(quint16* presetId) const;

    MenuCombox* comboBox() const { return m_pCombo; }
    VegaUISelectAreaWidget* preview() const { return m_pPreview; }
    QRect previewRect() const { return m_PreviewRect; }
    QPushButton* okButton() const { return m_pOkBtn; }
    QPushButton* cancelButton() const { return m_pCancelBtn; }

public slots:
    void on_EditVirtualControlCMB_activated(int index);

private:
    void BuildForm();
    void UpdatePreview();

    QPointer<CTablet> m_pTablet;
    DEVICEATTRIBUTES m_DeviceAttributes{};
    QRect m_TabletFrame;
    quint16 m_nPresetId = 0;
    QRect m_PresetRect;
    QRect m_PictureRect;
    QRect m_PreviewRect;

    QLabel* m_pTitle = nullptr;
    QLabel* m_pNameLabel = nullptr;
    VegaUISelectAreaWidget* m_pPreview = nullptr;
    MenuCombox* m_pCombo = nullptr;
    QPushButton* m_pOkBtn = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
};
