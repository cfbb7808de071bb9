/*
 * Shows the facts of one selected device, version and test results, and the pen, dial and key
 * reports as they arrive. Choosing a product in the combo box runs the selection handler, which
 * copies the device's data under g_TabletsMutex and fills the rows from the copy. Live records
 * take another path: ShowPenData stores them in m_Live and marks the changed rows, and the
 * window's next frame writes their texts through ShowPendingData, which then copies m_Live to
 * m_Shown. m_curTabletIndex ties the Low Lag box to the slot selected last.
 */
#include "ui/dialogs/DiagnosisFunction.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventData.h"
#include "records/RecordText.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/LiveValueLabel.h"
#include "ui/widgets/TipsToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <mutex>

namespace {

const QSize kDiagnosisDialogSize(614, 771);
// The two columns all rows share: captions end at x 192 (12 + 180), 8 px before the values, which
// end at 560, inside the group's 576.
constexpr int kCaptionX = 12;
constexpr int kCaptionWidth = 180;
constexpr int kValueX = 200;
constexpr int kValueWidth = 360;
constexpr int kRowHeight = 20;
constexpr int kGroupWidth = 576;

// Pen status of a record whose pen left proximity.
constexpr quint8 kPenLeft = 0xC0;
// Low Lag Mode: the display command's selector bytes and its values.
constexpr quint8 kLowLagCommand[3] = {1, 5, 9};
constexpr qint8 kLowLagOn = 1;
constexpr qint8 kLowLagOff = 2;

// The receiver's pen tablets by model: the language key of each type's name.
QString PenTabletModelKey(int type)
{
    // Two type values share each name, such as 16 and 19. Any other value gives a null string, for
    // which ShowPairedDevices falls back to the general pen tablet name.
    switch (type) {
    case 16:
    case 19:
        return QStringLiteral("Common.PenTabletTango");
    case 17:
    case 20:
        return QStringLiteral("Common.PenTabletPico");
    case 18:
    case 21:
        return QStringLiteral("Common.PenTabletVireo");
    default:
        return {};
    }
}

QString ConnectionTypeText(qint32 type)
{
    switch (type) {
    case 1:
        return QStringLiteral("HDMI");
    case 2:
        return QStringLiteral("DP");
    case 3:
        return QStringLiteral("Type-C");
    default:
        return {};
    }
}

// The fallback for the tip button, used when the language file has no text under
// DiagnosisFunction.LogLagModeTips.
const QString kLowLagTips = QStringLiteral(
    "<p><b>Optimizing Pen Display Performance</b></p>"
    "<p>Some display panels have a warm spot. To keep it away from the hand that rests on the "
    "screen, the pen display is mounted rotated and turns its image internally. That internal "
    "rotation in the display's scaler adds a little pen lag.</p>"
    "<p>Low Lag Mode turns the internal rotation off and lets the computer's graphics rotate the "
    "image instead, which shortens the lag (less so on low-powered computers).</p>"
    "<p>Moved to a computer without the driver, or without this setting, the image may appear "
    "upside down. Then install the pen display driver on that computer, select \"Low Lag Mode\" "
    "again, or set the display's orientation in the operating system's display settings or in "
    "the device settings of this window.</p>");

QLabel* Caption(QWidget* parent, const char* name, int y, const QString& text)
{
    return FormBuilder::PlaceLabel(parent, name, {kCaptionX, y, kCaptionWidth, kRowHeight}, text);
}

// A value; a live one shows the last pen report and repaints at pen speed.
QLabel* Value(QWidget* parent, const char* name, int y, bool live = false)
{
    const QRect area(kValueX, y, kValueWidth, kRowHeight);
    // The label is returned as a plain QLabel, so the constructor has to cast it back to reach
    // what LiveValueLabel adds.
    if (live)
        return FormBuilder::Place<LiveValueLabel>(parent, name, area);
    return FormBuilder::Place<QLabel>(parent, name, area);
}

// One caption and its value, placed in rows step px apart.
struct FormRow {
    // Addresses of the form's own pointers: PlaceRows creates the labels and stores them straight
    // into the Form through these.
    QLabel** caption;
    const char* captionName;
    const char* text;
    QLabel** value;
    const char* valueName;
};

// Row n lies at y + n * step. Both the step and the number of rows must suit the group's height,
// since nothing here checks it: the five version rows start at 8 and go 22 px apart, so the last
// is at 96 and ends at 116, inside the group's 130.
void PlaceRows(QWidget* group, std::initializer_list<FormRow> rows, int y, int step = 22, bool live = false)
{
    for (const FormRow& row : rows) {
        *row.caption = Caption(group, row.captionName, y, QString::fromUtf8(row.text));
        *row.value = Value(group, row.valueName, y, live);
        y += step;
    }
}

// What the dialog reads of a device, copied under g_TabletsMutex.
struct DeviceView {
    // Stays -1 when no device matches; the other fields then hold their empty defaults and the
    // caller must not use them as device data.
    int slot = -1;
    int type = 0;
    QString pidText;
    QString icVersion;
    SUBDEVICE pairing[2] = {};
    DISPLAYSTATE display{};
};

// Returns a copy so that the caller can fill widgets with no lock held. If several slots hold the
// same product name, the lowest slot wins; the combo box lists such a name once.
DeviceView FindDevice(const QString& product)
{
    DeviceView view;
    if (product.isEmpty())
        return view;
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        const CTablet* tablet = TabletSlots::at(slot);
        if (!tablet || RecordText(tablet->m_DeviceAttributes.Product) != product)
            continue;
        const DEVICEATTRIBUTES& a = tablet->m_DeviceAttributes;
        view.slot = slot;
        view.type = a.TabletType;
        view.pidText = RecordText(a.PidText);
        view.icVersion = RecordText(a.IndexedString4) + QLatin1Char(' ') + RecordText(a.IndexedString5);
        // Copies the whole of DongleSlots into an array of two, so the record's array must not
        // grow beyond that without view.pairing growing too.
        std::copy(std::begin(a.DongleSlots), std::end(a.DongleSlots), view.pairing);
        view.display = tablet->DisplayState();
        break;
    }
    return view;
}

} // namespace

DiagnosisFunction::DiagnosisFunction(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
{
    // Must come first: the calls after it work on the widgets it creates. The language texts
    // follow, and the device rows are cleared last since no device is selected yet.
    BuildForm();
    SetTiledShadow(m_pForm->widget_Diagnosis);
    InitLanguageUI();
    m_iRingCount = 0;
    m_iPenButtonSum = 0;
    m_iKeySum = 0;
    m_curTabletIndex = 0;
    // The keyboard row lies at y 62, the same place as the device row, so only one of the two can
    // be visible.
    m_pForm->labeldiagnosis_KeyBoard->hide();
    m_pForm->diagnosis_KeyBoard_2->hide();
    ClearDeviceRows();
    // The live rows start empty (LiveRows' first values), their captions disabled. A row's
    // repaint at pen speed paints the row alone, over a picture of what lies under it
    // (LiveValueLabel), and its new text asks its group (which has no layout) for no new layout.
    SetPenCaptionsEnabled(false);
    for (int row = 0; row < kLiveRows; ++row) {
        QLabel* value = LiveLabel(row);
        value->setFixedSize(value->size());
        auto* live = qobject_cast<LiveValueLabel*>(value);
        // The pen and eraser rows show words (In or Out, and the translated pen or invert), so
        // they are left out; the text of the other live rows is a number, with at most a sign and
        // a decimal point.
        if (live && row != RowPen && row != RowEraser)
            live->ShowNumbersOnly();
    }
    // These two captions are not among those SetPenCaptionsEnabled handles: each waits for its own
    // kind of data, a dial step or a key.
    m_pForm->labeldiagnosis_Wheel->setEnabled(false);
    m_pForm->labeldiagnosis_curBTNCode->setEnabled(false);
}

DiagnosisFunction::~DiagnosisFunction() = default;

// Places each widget at fixed coordinates, without layouts, and makes the connections at the end,
// when the widgets their handlers touch exist. The texts given here are what stays when the
// language file has none.
void DiagnosisFunction::BuildForm()
{
    Form& f = *m_pForm;
    resize(kDiagnosisDialogSize);
    setWindowTitle(QStringLiteral("Diagnosis Tool"));

    f.widget_Diagnosis = FormBuilder::Place<QWidget>(this, "widget_Diagnosis", {10, 10, 594, 751});
    QWidget* frame = f.widget_Diagnosis;
    f.DiagnosisFunctionTitlewidget = FormBuilder::Place<QWidget>(frame, "DiagnosisFunctionTitlewidget", {0, 0, 594, 60});
    f.labelDiagnosisFunctionTitle = FormBuilder::PlaceLabel(f.DiagnosisFunctionTitlewidget, "labelDiagnosisFunctionTitle",
                                                            {20, 15, 500, 30}, QStringLiteral("Diagnosis Tool"));

    // The device and its live data.
    f.Diagnosis_groupBox1 = FormBuilder::Place<QGroupBox>(frame, "Diagnosis_groupBox1", {9, 100, kGroupWidth, 352});
    QWidget* g1 = f.Diagnosis_groupBox1;
    f.labeldiagnosis_DTestName = Caption(g1, "labeldiagnosis_DTestName", 4, QStringLiteral("Device Info"));
    f.labeldiagnosis_ProductName = Caption(g1, "labeldiagnosis_ProductName", 34, QStringLiteral("product\uFF1A"));
    f.DiagnosisDevicecomboBox = FormBuilder::Place<QComboBox>(g1, "DiagnosisDevicecomboBox", {kValueX, 30, 300, 26});
    f.DiagnosisDevicecomboBox->setView(new QListView(f.DiagnosisDevicecomboBox));
    f.labeldiagnosis_DeviceName = Caption(g1, "labeldiagnosis_DeviceName", 62, QStringLiteral("device\uFF1A"));
    f.diagnosis_Pid = Value(g1, "diagnosis_Pid", 62);
    f.labeldiagnosis_KeyBoard = Caption(g1, "labeldiagnosis_KeyBoard", 62, QStringLiteral("KeyBoard Selection:"));
    f.diagnosis_KeyBoard_2 = Value(g1, "diagnosis_KeyBoard_2", 62);
    f.labeldiagnosis_ICVersion = Caption(g1, "labeldiagnosis_ICVersion", 84, QStringLiteral("IC Version\uFF1A"));
    f.diagnosis_ICVersion = Value(g1, "diagnosis_ICVersion", 84);
    f.labeldiagnosis_ConnectedDUT = Caption(g1, "labeldiagnosis_ConnectedDUT", 106, QStringLiteral("Paired Devices:"));
    f.diagnosis_ConnectDut1 = Value(g1, "diagnosis_ConnectDut1", 106);
    // The second paired device has no caption and sits 18 px below the first, not 22. It ends at y
    // 144, just before the live rows start at 146.
    f.diagnosis_ConnectDut2 = Value(g1, "diagnosis_ConnectDut2", 124);
    // Ten rows from y 146 at 20 px: the last is at 326 and ends at 346, with 6 px left in the
    // group's 352. One more row would need a taller group.
    PlaceRows(g1, {
        {&f.labeldiagnosis_currentX, "labeldiagnosis_currentX", "X Data\uFF1A", &f.diagnosis_currentX, "diagnosis_currentX"},
        {&f.labeldiagnosis_currentY, "labeldiagnosis_currentY", "Y Data\uFF1A", &f.diagnosis_currentY, "diagnosis_currentY"},
        {&f.labeldiagnosis_currentZ, "labeldiagnosis_currentZ", "Presure\uFF1A", &f.diagnosis_currentZ, "diagnosis_currentZ"},
        {&f.labeldiagnosis_currentXTilt, "labeldiagnosis_currentXTilt", "X Tilt\uFF1A", &f.diagnosis_currentXTilt,
         "diagnosis_currentXTilt"},
        {&f.labeldiagnosis_currentYTilt, "labeldiagnosis_currentYTilt", "Y Tilt\uFF1A", &f.diagnosis_currentYTilt,
         "diagnosis_currentYTilt"},
        {&f.labeldiagnosis_curPen, "labeldiagnosis_curPen", "Proximity\uFF1A", &f.diagnosis_curPen, "diagnosis_curPen"},
        {&f.labeldiagnosis_curPenBTN, "labeldiagnosis_curPenBTN", "Pen Button Code\uFF1A", &f.diagnosis_curPenBTN,
         "diagnosis_curPenBTN"},
        {&f.labeldiagnosis_EraserDir, "labeldiagnosis_EraserDir", "Pen Status:", &f.diagnosis_curEraserMode,
         "diagnosis_curEraserMode"},
        {&f.labeldiagnosis_curBTNCode, "labeldiagnosis_curBTNCode", "Button Code\uFF1A", &f.diagnosis_curBTNCode,
         "diagnosis_curBTNCode"},
        {&f.labeldiagnosis_Wheel, "labeldiagnosis_Wheel", "Dial\uFF1A", &f.diagnosis_curRingCode, "diagnosis_curRingCode"},
    }, 146, 20, true);

    // Versions and tests.
    f.Diagnosis_groupbox2 = FormBuilder::Place<QGroupBox>(frame, "Diagnosis_groupbox2", {9, 458, kGroupWidth, 130});
    QWidget* g2 = f.Diagnosis_groupbox2;
    PlaceRows(g2, {
        {&f.labeldiagnosis_systemVersion, "labeldiagnosis_systemVersion", "System version\uFF1A", &f.diagnosis_systemVersion,
         "diagnosis_systemVersion"},
        {&f.labeldiagnosis_DriverVerion, "labeldiagnosis_DriverVerion", "Driver version:", &f.diagnosis_DriverVerion,
         "diagnosis_DriverVerion"},
        {&f.labeldiagnosis_XmlVerion, "labeldiagnosis_XmlVerion", "Configuration version:", &f.diagnosis_XmlVerion,
         "diagnosis_XmlVerion"},
        {&f.labeldiagnosis_WintableTest, "labeldiagnosis_WintableTest", "Wintable Test\uFF1A", &f.diagnosis_WintableTest,
         "diagnosis_WintableTest"},
        {&f.labellabel_Driverinstall, "labellabel_Driverinstall", "Driver install Test:", &f.label_Driverinstall,
         "label_Driverinstall"},
    }, 8);

    // The pen display of type 48.
    f.Diagnosis_groupbox2_2 = FormBuilder::Place<QGroupBox>(frame, "Diagnosis_groupbox2_2", {10, 592, kGroupWidth, 80});
    QWidget* g3 = f.Diagnosis_groupbox2_2;
    PlaceRows(g3, {
        {&f.DisplayModeNoLabel, "DisplayModeNoLabel", "Display Model No:", &f.diagnosisDisplayModeNoLabel,
         "diagnosisDisplayModeNoLabel"},
        {&f.DisplayContext, "DisplayContext", "Display Connection Type:", &f.diagnosis_DisplayContext,
         "diagnosis_DisplayContext"},
        {&f.DisplayPoweron, "DisplayPoweron", "Power-on Time:", &f.diagnosis_DisplayPoweron, "diagnosis_DisplayPoweron"},
    }, 8);
    // Hidden until a device of this type is selected; the selection handler hides it again at each
    // change.
    g3->hide();

    f.AutomaticUpdateCheckBox = FormBuilder::Place<QCheckBox>(frame, "AutomaticUpdateCheckBox", {21, 680, 380, 20});
    f.AutomaticUpdateCheckBox->setText(QStringLiteral("Hide Automatic Updates"));
    f.LogLagModeWidget = FormBuilder::Place<QWidget>(frame, "LogLagModeWidget", {0, 700, 400, 40});
    f.LogLagMode = FormBuilder::Place<QCheckBox>(f.LogLagModeWidget, "LogLagMode", {21, 8, 200, 24});
    f.LogLagMode->setText(QStringLiteral("Low Lag Mode"));
    f.PreferTipsButton1 = FormBuilder::Place<TipsToolButton>(f.LogLagModeWidget, "PreferTipsButton1", {225, 8, 24, 24});
    f.PreferTipsButton1->setIconSize(QSize(12, 12));
    f.LogLagModeWidget->hide();
    f.Diagnosis_closebtn = FormBuilder::PlaceButton(frame, "Diagnosis_closebtn", {419, 688, 150, 38}, QStringLiteral("Close"));

    connect(f.Diagnosis_closebtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.AutomaticUpdateCheckBox, &QCheckBox::toggled, this, &DiagnosisFunction::on_AutomaticUpdateCheckBox_toggled);
    // This signal also comes when code changes the current text, which UpdateDeviceList relies on
    // to refresh the rows.
    connect(f.DiagnosisDevicecomboBox, &QComboBox::currentTextChanged, this,
            &DiagnosisFunction::on_DiagnosisDevicecomboBox_currentTextChanged);
    // setChecked called by code raises this signal as well, so code that only mirrors the device's
    // state into the box blocks signals first; otherwise it would send the display command back to
    // the device.
    connect(f.LogLagMode, &QCheckBox::stateChanged, this, &DiagnosisFunction::on_LogLagMode_stateChanged);
}

// Needs the form to be built. Besides the captions it reads the words that later calls put into
// rows: pass and fail, pen and invert, and the paired devices' general names. It also hides the
// Low Lag box, which the next selection shows again where it applies.
void DiagnosisFunction::InitLanguageUI()
{
    qDebug() << "DiagnosisFunction InitLanguageUI begin...";
    Form& f = *m_pForm;
    const std::pair<const char*, QWidget*> texts[] = {
        {"DiagnosisFunction.PairedDevices", f.labeldiagnosis_ConnectedDUT},
        {"DiagnosisFunction.Title", f.labelDiagnosisFunctionTitle},
        {"DiagnosisFunction.Group1.Name", f.labeldiagnosis_DTestName},
        {"DiagnosisFunction.product", f.labeldiagnosis_ProductName},
        {"DiagnosisFunction.device", f.labeldiagnosis_DeviceName},
        {"DiagnosisFunction.icversion", f.labeldiagnosis_ICVersion},
        {"DiagnosisFunction.KeyBoard", f.labeldiagnosis_KeyBoard},
        {"DiagnosisFunction.currentx", f.labeldiagnosis_currentX},
        {"DiagnosisFunction.currenty", f.labeldiagnosis_currentY},
        {"DiagnosisFunction.currentz", f.labeldiagnosis_currentZ},
        {"DiagnosisFunction.EraserDirection", f.labeldiagnosis_EraserDir},
        {"DiagnosisFunction.PenButton", f.labeldiagnosis_curPenBTN},
        {"DiagnosisFunction.Pen", f.labeldiagnosis_curPen},
        {"DiagnosisFunction.ButtonCode", f.labeldiagnosis_curBTNCode},
        {"DiagnosisFunction.Wheel", f.labeldiagnosis_Wheel},
        {"DiagnosisFunction.YTilt", f.labeldiagnosis_currentYTilt},
        {"DiagnosisFunction.XTilt", f.labeldiagnosis_currentXTilt},
        {"Common.Close", f.Diagnosis_closebtn},
        {"DiagnosisFunction.systemversion", f.labeldiagnosis_systemVersion},
        {"DiagnosisFunction.deviceversion", f.labeldiagnosis_DriverVerion},
        {"DiagnosisFunction.xmlversion", f.labeldiagnosis_XmlVerion},
        {"DiagnosisFunction.wintabletest", f.labeldiagnosis_WintableTest},
        {"DiagnosisFunction.driverinstalltest", f.labellabel_Driverinstall},
        {"DiagnosisFunction.DisplayModeNoLabel", f.DisplayModeNoLabel},
        {"DiagnosisFunction.DisplayPoweron", f.DisplayPoweron},
        {"DiagnosisFunction.DisplayContext", f.DisplayContext},
        {"DiagnosisFunction.AutomaticUpdateCheckBox", f.AutomaticUpdateCheckBox},
        {"DiagnosisFunction.LogLagMode", f.LogLagMode},
    };
    for (const auto& [key, widget] : texts) {
        // The table holds plain QWidget pointers, so the cast finds which kind of text setter
        // applies. A widget that is neither a label nor a button is passed over.
        if (auto* label = qobject_cast<QLabel*>(widget))
            LanguageTextKeepForm(label, QLatin1String(key));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            LanguageTextKeepForm(button, QLatin1String(key));
    }
    m_strPass = LanguageText(QStringLiteral("DiagnosisFunction.pass"), QStringLiteral("pass"));
    m_strFail = LanguageText(QStringLiteral("DiagnosisFunction.fail"), QStringLiteral("fail"));
    // The same key also captions the proximity row, so one translation serves both as that caption
    // and as the word for the pen end in the status row.
    m_strPen = LanguageText(QStringLiteral("DiagnosisFunction.Pen"), QStringLiteral("Pen"));
    m_strInvert = LanguageText(QStringLiteral("DiagnosisFunction.Invert"), QStringLiteral("Invert"));
    m_strPenTablet = LanguageText(QStringLiteral("Common.PenTablet"), QStringLiteral("Pen Tablet"));
    m_strKeyPod = LanguageText(QStringLiteral("Common.KeyPod"), QStringLiteral("Key Pod"));

    // A widget hidden by its own hide() stays hidden when its parent is shown, so showing the
    // display group does not bring this row back.
    f.DisplayPoweron->hide();
    f.diagnosis_DisplayPoweron->hide();
    f.LogLagModeWidget->hide();
    f.LogLagMode->adjustSize();
    // Follows adjustSize, which fits the box to its translated text. QRect::right() is the last
    // pixel inside, hence the + 1 before the 4 px gap: a box at x 21 that is 120 wide has right()
    // 140, and the button goes to 145.
    f.PreferTipsButton1->move(f.LogLagMode->geometry().right() + 1 + 4, f.LogLagMode->y());
    f.PreferTipsButton1->SetTipsText(LanguageText(QStringLiteral("DiagnosisFunction.LogLagModeTips"), kLowLagTips),
                                     false);
    f.PreferTipsButton1->SetTipsSize(400, 649);
    f.PreferTipsButton1->SetTipsOffset(20, -640);
    qDebug() << "DiagnosisFunction InitLanguageUI end...";
}

// Collects the names under the lock and touches the combo box only after releasing it, because
// each change there runs the selection handler. Empty slots and empty names are skipped, and a
// name found twice is listed once.
void DiagnosisFunction::UpdateDeviceList()
{
    QComboBox* combo = m_pForm->DiagnosisDevicecomboBox;
    // Read before clear(), which would lose it.
    const QString remembered = combo->currentText();
    QStringList products;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        for (int slot = 0; slot < kTabletSlotCount; ++slot) {
            const CTablet* tablet = TabletSlots::at(slot);
            if (!tablet)
                continue;
            const QString product = RecordText(tablet->m_DeviceAttributes.Product);
            if (!product.isEmpty() && !products.contains(product))
                products << product;
        }
    }
    // Each change of the current text runs the selection: the rows follow the new list.
    combo->clear();
    combo->addItems(products);
    // With A and B listed and B remembered, the handler runs with an empty text, then with A, then
    // with B, whose rows remain. If the remembered product has gone, the first one stays selected;
    // if no product is left, the empty text has already cleared the rows.
    if (products.contains(remembered))
        combo->setCurrentText(remembered);
}

void DiagnosisFunction::ClearDeviceRows()
{
    Form& f = *m_pForm;
    f.diagnosis_Pid->clear();
    f.diagnosis_ICVersion->clear();
    f.labeldiagnosis_DeviceName->setEnabled(false);
    f.labeldiagnosis_ICVersion->setEnabled(false);
    f.labeldiagnosis_ConnectedDUT->hide();
    f.diagnosis_ConnectDut1->clear();
    f.diagnosis_ConnectDut2->clear();
}

// Expects an array of two entries and writes one line for each, as a name, a # and the address. An
// entry that is not valid, or is neither a pen tablet nor a remote, gives an empty line.
void DiagnosisFunction::ShowPairedDevices(const SUBDEVICE* pairingSlots)
{
    Form& f = *m_pForm;
    f.labeldiagnosis_ConnectedDUT->show();
    f.diagnosis_ConnectDut1->show();
    f.diagnosis_ConnectDut2->show();
    QLabel* lines[2] = {f.diagnosis_ConnectDut1, f.diagnosis_ConnectDut2};
    for (int i = 0; i < 2; ++i) {
        const SUBDEVICE& paired = pairingSlots[i];
        QString name;
        if (paired.bValid && DeviceType::isPenTablet(paired.Type)) {
            const QString key = PenTabletModelKey(paired.Type);
            // The name is found in two steps: type 17 looks up Common.PenTabletPico, and if that
            // yields nothing, or the type has no key, the general name is used.
            name = key.isEmpty() ? QString() : LanguageText(key, QString());
            if (name.isEmpty())
                name = m_strPenTablet;
        } else if (paired.bValid && DeviceType::isRemote(paired.Type)) {
            name = m_strKeyPod;
        }
        if (name.isEmpty()) {
            lines[i]->clear();
            continue;
        }
        // The device key without its leading "M": the address in 12 hex digits.
        lines[i]->setText(name + QLatin1Char('#') + RecordText(paired.Mac).mid(1));
    }
}

// Begins by hiding the display group, so the paths below have to show only what applies to the new
// device. It runs for changes by the user and by UpdateDeviceList alike.
void DiagnosisFunction::on_DiagnosisDevicecomboBox_currentTextChanged(const QString& text)
{
    Form& f = *m_pForm;
    f.Diagnosis_groupbox2_2->hide();
    f.diagnosisDisplayModeNoLabel->clear();
    f.diagnosis_DisplayPoweron->clear();

    const DeviceView device = FindDevice(text);
    // Reached with an empty text or when the device has left its slot since the list was made.
    // m_curTabletIndex keeps its old value, but the Low Lag box that would use it is hidden.
    if (device.slot < 0) {
        ClearDeviceRows();
        f.LogLagModeWidget->hide();
        return;
    }
    // The Low Lag handler sends its command to this slot, and SetLogLagModeChecked accepts news of
    // this slot only, so it must be set before the box is shown.
    m_curTabletIndex = device.slot;
    f.diagnosis_Pid->setText(device.pidText);
    f.diagnosis_ICVersion->setText(device.icVersion);
    f.labeldiagnosis_DeviceName->setEnabled(true);
    f.labeldiagnosis_ICVersion->setEnabled(true);

    // Just the receiver has paired devices to list; for other types the caption is hidden and both
    // lines are emptied, so none of a receiver's names stay behind.
    if (device.type == DeviceType::Receiver) {
        ShowPairedDevices(device.pairing);
    } else {
        f.labeldiagnosis_ConnectedDUT->hide();
        f.diagnosis_ConnectDut1->clear();
        f.diagnosis_ConnectDut2->clear();
    }
    // The reported texts are read up to their first NUL, never past their field.
    if (device.type == DeviceType::Display24) {
        f.Diagnosis_groupbox2_2->show();
        f.diagnosisDisplayModeNoLabel->setText(RecordText(device.display.PairText));
        f.diagnosis_DisplayPoweron->setText(RecordText(device.display.PowerOnTime));
        const QString connection = ConnectionTypeText(device.display.ConnectionType);
        if (!connection.isEmpty())
            f.diagnosis_DisplayContext->setText(connection);
    }
    // A version text that is not a plain number counts as 0 in FirmwareNumber, so such a display
    // is treated as having the lowest version.
    if (DeviceType::isPenDisplay(device.type)
        && FirmwareNumber(RecordText(device.display.VersionText)) >= kLowLagFirmware) {
        f.LogLagModeWidget->show();
        // The box takes over the device's state here. Without the blocker, merely selecting a
        // device could send it a Low Lag command. The value 1 shows as checked, 2 and all others
        // as unchecked.
        const QSignalBlocker block(f.LogLagMode);
        f.LogLagMode->setChecked(device.display.LowLag == quint8(kLowLagOn));
    } else {
        f.LogLagModeWidget->hide();
    }
}

// Gives a number that can be compared with a minimum version, or 0 if the text is not a plain
// number: "1024" gives 1024, while an empty text, "1.24" and "V12" give 0.
qint64 DiagnosisFunction::FirmwareNumber(const QString& versionText)
{
    if (versionText.isEmpty())
        return 0;
    // toLongLong alone would accept a sign and surrounding spaces; this loop lets digits through
    // and nothing else.
    for (QChar c : versionText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 number = versionText.toLongLong(&ok);
    // Digits alone can still be too large: twenty nines do not fit in a qint64, so ok is false and
    // the result is 0.
    return ok ? number : 0;
}

void DiagnosisFunction::on_LogLagMode_stateChanged(int state)
{
    // Checked sends 1; any other state sends 2, not 0.
    const qint8 value = state == Qt::Checked ? kLowLagOn : kLowLagOff;
    CTablet* tablet = nullptr;
    {
        // The lock covers the lookup only and is released before the command is sent. An emptied
        // slot gives null, and then nothing is sent.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet = TabletSlots::at(m_curTabletIndex);
    }
    // Devices are deleted on this thread only: the one found stays until this returns.
    if (tablet)
        tablet->SendDisplayCommand(kLowLagCommand[0], kLowLagCommand[1], kLowLagCommand[2], 0, value, 0);
}

// Brings the box in line with a state reported for a slot. Reports for a slot other than the
// selected one are dropped, since the box shows one device; selecting the other device later reads
// its state afresh.
void DiagnosisFunction::SetLogLagModeChecked(bool checked, int slot)
{
    if (slot < 0 || slot >= kTabletSlotCount || slot != m_curTabletIndex)
        return;
    const QSignalBlocker block(m_pForm->LogLagMode);
    m_pForm->LogLagMode->setChecked(checked);
}

void DiagnosisFunction::on_AutomaticUpdateCheckBox_toggled(bool checked)
{
    emit CheckUpdateDriver(checked);
}

void DiagnosisFunction::SetVersionTexts(const QString& driverVersion, const QString& configVersion)
{
    Form& f = *m_pForm;
    f.diagnosis_DriverVerion->setText(driverVersion);
    f.diagnosis_XmlVerion->setText(configVersion);
    // A remote-only installation ("... KP") has no virtual HID device to test.
    const bool testRow = driverVersion.lastIndexOf(QLatin1String("KP")) <= 0;
    // lastIndexOf gives -1 when KP is absent, which keeps the row. "1.2.3 KP" gives 6 and hides
    // both caption and value. A text that starts with KP gives 0 and keeps the row too.
    f.labellabel_Driverinstall->setVisible(testRow);
    f.label_Driverinstall->setVisible(testRow);
}

void DiagnosisFunction::SetSystemVersionText(const QString& text)
{
    m_pForm->diagnosis_systemVersion->setText(text);
}

void DiagnosisFunction::SetWintabTestText(const QString& text)
{
    m_pForm->diagnosis_WintableTest->setText(text);
}

void DiagnosisFunction::SetDriverInstallResult(bool passed)
{
    // Uses the words InitLanguageUI has read, so it must run after it; the constructor sees to
    // that.
    m_pForm->label_Driverinstall->setText(passed ? m_strPass : m_strFail);
}

void DiagnosisFunction::SetAutoUpdateChecked(bool checked)
{
    // Without this, setting the stored choice would emit CheckUpdateDriver as if the user had
    // clicked the box.
    const QSignalBlocker block(m_pForm->AutomaticUpdateCheckBox);
    m_pForm->AutomaticUpdateCheckBox->setChecked(checked);
}

// --- live data --------------------------------------------------------------------------------

void DiagnosisFunction::ShowPenData(MULTIDRDATA data)
{
    // Only the state is changed here, no text. Several records between two frames cost one repaint
    // per row, while the button, dial and key sums still count each record.
    LiveRows& live = m_Live;
    if (data.Flags & EventFlag::PenData) {
        live.pen = true;
        live.penIn = data.status != kPenLeft;
        // Starts the sum over, so a button still held when the pen left does not stay in it. The
        // row then shows 0, not an empty text.
        if (!live.penIn) {
            m_iPenButtonSum = 0;
            live.penButtons = 0;
        }
        live.x = data.screenX;
        live.y = data.screenY;
        live.pressure = data.pressure;
        live.tiltX = data.tiltX;
        live.tiltY = data.tiltY;
        // A press adds the button's code and a release takes it off: pressing 1 and 2 gives 3,
        // releasing 1 leaves 2. The floor at 0 covers a release whose press was not counted, such
        // as one from before the pen left.
        if (data.buttonChange != 0) {
            m_iPenButtonSum = data.buttonState ? m_iPenButtonSum + data.buttonChange
                                               : std::max(0, m_iPenButtonSum - int(data.buttonChange));
            live.penButtons = m_iPenButtonSum;
        }
        live.eraser = data.bEraserEnd != 0;
    } else {
        // A record without pen data empties the pen rows, the buttons' sum included.
        live.pen = false;
        // -1 stands for an empty row. It stays empty through later pen records until a button
        // changes or the pen leaves, which gives it a number again.
        live.penButtons = -1;
    }

    if (data.Flags & EventFlag::DialStep) {
        const int d = data.dialDir;
        // Counts steps in one direction and starts over when the direction turns: three steps of
        // +1 give 1, 2, 3, then two steps of -1 give -1, -2. A record without a dial step sets the
        // count to 0 and empties the row.
        if (m_iRingCount >= 0)
            m_iRingCount = d > 0 ? m_iRingCount + 1 : d;
        else
            m_iRingCount = d > 0 ? d : m_iRingCount - 1;
        live.dial = true;
    } else {
        m_iRingCount = 0;
        live.dial = false;
    }
    live.ring = m_iRingCount;

    // Key codes count from 1, so that key 0 shows in the sum. Holding keys 0 and 2 gives 1 + 3 =
    // 4, and releasing key 0 leaves 3. Unlike the pen and dial rows, this one keeps its last value
    // when a record has no key data.
    if ((data.Flags & EventFlag::KeyStates) && data.keyIndex >= 0) {
        const int code = data.keyIndex + 1;
        m_iKeySum = data.keyDown ? m_iKeySum + code : std::max(0, m_iKeySum - code);
        live.keys = m_iKeySum;
    }

    // The rows that change are painted in the next frame, which sets their texts first.
    for (int row = 0; row < kLiveRows; ++row) {
        // One bit for each row, so kLiveRows must not exceed the bits of an unsigned.
        const unsigned bit = 1u << row;
        // A row already marked has its repaint under way and is not asked for again. The mark
        // stays even if the value returns to the one shown; ShowPendingData compares once more.
        if (!(m_nRowsMarked & bit) && LiveRowChanged(row)) {
            LiveLabel(row)->update();
            m_nRowsMarked |= bit;
        }
    }
}

// The texts must be set before the base class handles the event, because that is where the
// painting happens; set afterwards, they would wait for another frame.
bool DiagnosisFunction::event(QEvent* event)
{
    // A frame starts with the window's update request, where the texts set are painted in the
    // same frame; a paint that comes without one (the window shown again) finds them too.
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
        ShowPendingData();
    return PentabletDialog::event(event);
}

void DiagnosisFunction::ShowPendingData()
{
    // Most events end here, such as the paint that follows an update request whose rows have just
    // been written.
    if (m_nRowsMarked == 0)
        return;
    m_nRowsMarked = 0;
    for (int row = 0; row < kLiveRows; ++row) {
        if (LiveRowChanged(row))
            LiveLabel(row)->setText(LiveRowText(row));
    }
    // Needs no mark of its own: a change of pen, dial or keys also changes at least one row, so
    // the function has not returned early.
    if (m_Live.pen != m_Shown.pen)
        SetPenCaptionsEnabled(m_Live.pen);
    if (m_Live.dial != m_Shown.dial)
        m_pForm->labeldiagnosis_Wheel->setEnabled(m_Live.dial);
    // m_Live.keys does not go back below 0 once a key has been counted, so this caption stays
    // enabled from the first key on.
    if (m_Live.keys >= 0)
        m_pForm->labeldiagnosis_curBTNCode->setEnabled(true);
    // Must be last: LiveRowChanged and the caption tests above compare m_Live with what was shown
    // before.
    m_Shown = m_Live;
}

// The labels stand in the order of the row numbers, not in their order on screen: the pen row
// comes first here but sixth in the window. A new row needs its label at the matching place. The
// index is not checked.
QLabel* DiagnosisFunction::LiveLabel(int row) const
{
    const Form& f = *m_pForm;
    QLabel* const labels[kLiveRows] = {f.diagnosis_curPen, f.diagnosis_currentX, f.diagnosis_currentY,
                                       f.diagnosis_currentZ, f.diagnosis_currentXTilt, f.diagnosis_currentYTilt,
                                       f.diagnosis_curPenBTN, f.diagnosis_curEraserMode, f.diagnosis_curRingCode,
                                       f.diagnosis_curBTNCode};
    return labels[row];
}

bool DiagnosisFunction::LiveRowChanged(int row) const
{
    const LiveRows& now = m_Live;
    const LiveRows& shown = m_Shown;
    // A pen row changes with the pen's coming and going, and with its value while there.
    const bool penRow = now.pen != shown.pen;
    switch (row) {
    case RowPen:
        return penRow || (now.pen && now.penIn != shown.penIn);
    case RowX:
        return penRow || (now.pen && now.x != shown.x);
    case RowY:
        return penRow || (now.pen && now.y != shown.y);
    case RowPressure:
        return penRow || (now.pen && now.pressure != shown.pressure);
    case RowTiltX:
        return penRow || (now.pen && now.tiltX != shown.tiltX);
    case RowTiltY:
        return penRow || (now.pen && now.tiltY != shown.tiltY);
    case RowPenButtons:
        // Compared without regard to the pen, since -1 in penButtons already says that the row is
        // empty.
        return now.penButtons != shown.penButtons;
    case RowEraser:
        return penRow || (now.pen && now.eraser != shown.eraser);
    case RowDial:
        // The count matters only while there is dial data; without it the row is empty whatever
        // ring holds.
        return now.dial != shown.dial || (now.dial && now.ring != shown.ring);
    case RowKeys:
        return now.keys != shown.keys;
    default:
        return false;
    }
}

// Must agree with LiveRowChanged: a value used here but not compared there would leave an old text
// on screen.
QString DiagnosisFunction::LiveRowText(int row) const
{
    const LiveRows& live = m_Live;
    switch (row) {
    // The button, dial and key rows carry their own sign for "empty", so they are handled before
    // the test for pen data, which would blank the dial and keys whenever the pen is away.
    case RowPenButtons:
        return live.penButtons < 0 ? QString() : QString::number(live.penButtons);
    case RowDial:
        // QString::number writes a minus but no plus, so that is added: 3 shows as +3, -2 as -2.
        return live.dial ? (live.ring > 0 ? QStringLiteral("+") : QString()) + QString::number(live.ring) : QString();
    case RowKeys:
        return live.keys < 0 ? QString() : QString::number(live.keys);
    default:
        break;
    }
    if (!live.pen)
        return QString();
    switch (row) {
    case RowPen:
        return live.penIn ? QStringLiteral("In") : QStringLiteral("Out");
    case RowX:
        return QString::number(live.x, 'f', 2);
    case RowY:
        return QString::number(live.y, 'f', 2);
    case RowPressure:
        return QString::number(live.pressure);
    case RowTiltX:
        return QString::number(live.tiltX);
    case RowTiltY:
        return QString::number(live.tiltY);
    case RowEraser:
        return live.eraser ? m_strInvert : m_strPen;
    default:
        return QString();
    }
}

// Switches the captions of the rows that depend on pen data, all together. ShowPendingData calls
// it just when pen data starts or stops, not with each record.
void DiagnosisFunction::SetPenCaptionsEnabled(bool enabled)
{
    Form& f = *m_pForm;
    for (QLabel* caption : {f.labeldiagnosis_curPen, f.labeldiagnosis_currentX, f.labeldiagnosis_currentY,
                            f.labeldiagnosis_currentZ, f.labeldiagnosis_currentXTilt, f.labeldiagnosis_currentYTilt,
                            f.labeldiagnosis_curPenBTN, f.labeldiagnosis_EraserDir})
        caption->setEnabled(enabled);
}
