/*
 * Runs the dialog in which a user tunes a display mode: brightness, contrast, gamma, either RGB
 * gains or a colour temperature, and notes. The owner loads stored data through SetValues,
 * SetNotes and SetKind and reads the result back through GetValues and GetNotes. In between, a
 * change to a colour control goes out at once as SetCustomRgb and then through MarkChanged, which
 * enables the confirm button. The widgets themselves hold the values, while m_nKind records
 * whether gains or temperature apply.
 */
#include "ui/mapping/ModePreference.h"

#include "ui/language/LanguageText.h"
#include "ui/mapping/ColorModeCommands.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextEdit>

#include <algorithm>
#include <iterator>

namespace {

using FormBuilder::Place;
using FormBuilder::PlaceButton;
using FormBuilder::PlaceLabel;
namespace ModePrefColour = ColorModeCommands;

// The frame in the dialog (the rest is the shadow's margin), and the controls' panel, which
// is all that stays while the dialog is shrunk.
const QRect kModePrefFrame(10, 10, 750, 483);
const QRect kModePrefMaxWidget(0, 0, 750, 483);
// In the frame's coordinates, like kModePrefMaxWidget: the panel lies beside MaxWidget in the
// widget tree, not inside it, so hiding MaxWidget leaves the controls visible.
const QRect kModePrefControls(0, 54, 534, 355);
const QSize kModePrefShrunkSize(534, 355);
const QRect kModePrefShrunkControls(0, 0, 534, 355);
constexpr int kModePrefTitleTipsGap = 10;
constexpr int kModePrefTipsWidth = 220;
constexpr int kModePrefTipsHeight = 207;
// The gains shown until SetValues loads stored ones.
constexpr int kModePrefGainStart = 128;
// A gamma of one digit, a point and at most one more digit; partial input is allowed on the
// way there.
const char* const kModePrefGammaPattern = "^[1-3]{1}(?:\\.[0-9]{0,1}$|$)";
// The gamma edit shows the value with up to this many significant digits.
constexpr int kModePrefGammaDigits = 6;
// Gamma is handled as whole tenths, the unit of PSlider3; this factor turns them back into a
// gamma, 24 into 2.4.
constexpr double kModePrefTenth = 0.1;
const char* const kModePrefGammaTicks[] = {"1.1", "1.8", "2.4", "3.0"};
const char* const kModePrefTemperatures[] = {"5000K", "5700K", "6500K", "7500K", "9300K", "10000K"};
static_assert(std::size(kModePrefTemperatures) == ModePrefColour::kTemperatureCount);
// The temperature combo's entry at first: 6500K.
constexpr int kModePrefTemperatureStartEntry = 2;

const QString kModePrefTipsText = QStringLiteral(
    "If your colorimeter struggles to automatically input a calibration to your pen display, you can manually "
    "input one here. For easy input alongside colorimeter software windows, this dialog can be minimized using "
    "the icon in the top right corner.");

VegaSettingQSlider* PlaceModePrefSlider(QWidget* parent, const char* name, QPoint at, const QString& title)
{
    auto* slider = FormBuilder::Create<VegaSettingQSlider>(parent, name);
    slider->move(at);
    slider->SetTitle(title);
    return slider;
}

} // namespace

ModePreference::ModePreference(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    // The order matters: SetTexts writes into widgets that BuildForm creates, and Connect comes
    // last so that the start values and combo entries set before it reach no slot. Otherwise they
    // would be announced as user changes and enable the confirm button.
    BuildForm();
    SetTexts();
    Connect();
}

ModePreference::~ModePreference() = default;

void ModePreference::BuildForm()
{
    Form& f = *ui;
    setObjectName(QStringLiteral("ModePreference"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Dialog"));

    f.PentabletDialogWidget = Place<QWidget>(this, "PentabletDialogWidget", kModePrefFrame);
    f.MaxWidget = Place<QWidget>(f.PentabletDialogWidget, "MaxWidget", kModePrefMaxWidget);
    f.PLabelTitle = PlaceLabel(f.MaxWidget, "PLabelTitle", {25, 20, 540, 34}, QStringLiteral("Set User Mode Preferences"));
    f.TipsButton = Place<TipsToolButton>(f.MaxWidget, "TipsButton", {300, 25, 24, 24});
    f.PLabel21 = PlaceLabel(f.MaxWidget, "PLabel21", {515, 79, 211, 22}, QStringLiteral("My Notes:"));
    f.PLabelTextEdit = Place<QTextEdit>(f.MaxWidget, "PLabelTextEdit", {515, 109, 211, 221});
    // GetNotes returns plain text, so formatting pasted into the edit would be lost anyway.
    f.PLabelTextEdit->setAcceptRichText(false);
    f.btn_cancel_gray = PlaceButton(f.MaxWidget, "btn_cancel_gray", {411, 424, 152, 40}, QStringLiteral("CANCEL"));
    f.btn_ok_black = PlaceButton(f.MaxWidget, "btn_ok_black", {573, 424, 152, 40}, QStringLiteral("CONFIRM"));
    f.ModePreferenceMin = Place<QPushButton>(f.MaxWidget, "ModePreferenceMin", {707, 13, 24, 24});

    // The controls, which also make up the shrunk dialog (with its restore button).
    QWidget* panel = f.PentabletDialogWidget2 = Place<QWidget>(f.PentabletDialogWidget, "PentabletDialogWidget2", kModePrefControls);
    // A child of the frame rather than of MaxWidget, because it has to be visible while MaxWidget
    // is hidden. It takes its turn with ModePreferenceMin, which sits inside MaxWidget and
    // disappears with it.
    f.ModePreferenceMax = Place<QPushButton>(f.PentabletDialogWidget, "ModePreferenceMax", {500, 10, 24, 24});
    f.VegaBrightSlider = PlaceModePrefSlider(panel, "VegaBrightSlider", {25, 10}, QStringLiteral("Brightness"));
    f.VegaContrastSlider = PlaceModePrefSlider(panel, "VegaContrastSlider", {25, 95}, QStringLiteral("Contrast"));
    f.PLabel4 = PlaceLabel(panel, "PLabel4", {25, 185, 160, 19}, QStringLiteral("Gamma"));
    f.PSlider3 = Place<QSlider>(panel, "PSlider3", {25, 214, 170, 26});
    f.PSlider3->setOrientation(Qt::Horizontal);
    // The slider counts in tenths of gamma, so one step is 0.1.
    f.PSlider3->setRange(ModePrefColour::kGammaTenthsMin, ModePrefColour::kGammaTenthsMax);
    f.PSlider3->setSingleStep(1);
    f.PSlider3->setPageStep(1);
    f.PSlider3->setValue(ModePrefColour::kGammaTenthsDefault);
    // The ticks under 1.1, 1.8, 2.4 and 3.0 of the slider's travel.
    const int tickX[] = {25, 83, 133, 175};
    static_assert(std::size(tickX) == std::size(kModePrefGammaTicks));
    for (std::size_t i = 0; i < std::size(kModePrefGammaTicks); ++i)
        f.PSlider3Ticks[i] = PlaceLabel(panel, FormBuilder::NumberedName("PSlider3Tick", int(i) + 1).constData(),
                                        {tickX[i], 236, 24, 17}, QLatin1String(kModePrefGammaTicks[i]));
    f.PValue4 = Place<QLineEdit>(panel, "PValue4", {205, 214, 36, 22});
    f.PValue4->setAlignment(Qt::AlignCenter);
    m_pGammaValidator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kModePrefGammaPattern)), this);
    // The validator keeps other text from being typed, but not from being set by code, and it lets
    // unfinished input through. on_PValue4_textEdited therefore checks the text again.
    f.PValue4->setValidator(m_pGammaValidator);
    ShowGammaText(ModePrefColour::kGammaTenthsDefault);

    f.PLabel3 = PlaceLabel(panel, "PLabel3", {290, 10, 215, 19}, QStringLiteral("Color"));
    f.EditRGBCMB = Place<MenuCombox>(panel, "EditRGBCMB", {290, 36, 215, 32});
    f.EditRGBCMB->setView(new QListView(f.EditRGBCMB));
    f.RGBgroupBox = Place<QGroupBox>(panel, "RGBgroupBox", {280, 80, 254, 270});
    f.VegaREDSlider = PlaceModePrefSlider(f.RGBgroupBox, "VegaREDSlider", {10, 5}, QStringLiteral("Red"));
    f.VegaGreenSlider = PlaceModePrefSlider(f.RGBgroupBox, "VegaGreenSlider", {10, 90}, QStringLiteral("Green"));
    f.VegaBlueSlider = PlaceModePrefSlider(f.RGBgroupBox, "VegaBlueSlider", {10, 175}, QStringLiteral("Blue"));
    for (VegaSettingQSlider* gain : {f.VegaREDSlider, f.VegaGreenSlider, f.VegaBlueSlider}) {
        gain->SetMidTicksVisible(false);
        gain->SetMaximum(ModePrefColour::kGainMax);
        gain->SetValue(kModePrefGainStart, false);
    }
    // Has the same rectangle as RGBgroupBox: on_IndexChanged shows one and hides the other. Both
    // stay hidden until the user picks an entry in EditRGBCMB.
    f.ColorgroupBox = Place<QGroupBox>(panel, "ColorgroupBox", {280, 80, 254, 270});
    f.PLabel10 = PlaceLabel(f.ColorgroupBox, "PLabel10", {10, 5, 215, 19}, QStringLiteral("Color Temperature"));
    f.EditVirtualControlCMB = Place<MenuCombox>(f.ColorgroupBox, "EditVirtualControlCMB", {10, 31, 215, 32});
    for (const char* temperature : kModePrefTemperatures)
        f.EditVirtualControlCMB->AddItem(QLatin1String(temperature));
    // The qualified call runs QComboBox's own setCurrentIndex, whatever MenuCombox declares under
    // that name. The entry is zero-based, so 2 is 6500K.
    f.EditVirtualControlCMB->QComboBox::setCurrentIndex(kModePrefTemperatureStartEntry);

    for (QPushButton* button : {f.btn_cancel_gray, f.btn_ok_black, f.ModePreferenceMin, f.ModePreferenceMax})
        button->setFocusPolicy(Qt::NoFocus);
    f.ModePreferenceMax->hide();
    f.ColorgroupBox->hide();
    f.RGBgroupBox->hide();
    // Enabled again by MarkChanged or by an edit of the notes, so an untouched dialog can't be
    // confirmed with this button.
    f.btn_ok_black->setEnabled(false);
    SetShadowEffect(f.PentabletDialogWidget);
}

void ModePreference::SetTexts()
{
    Form& f = *ui;
    f.TipsButton->SetTipsText(LanguageText(QStringLiteral("ModePreference.Tips"), kModePrefTipsText), false);
    f.TipsButton->SetTipsSize(kModePrefTipsWidth, kModePrefTipsHeight);

    const struct {
        const char* key;
        VegaSettingQSlider* slider;
    } sliderTitles[] = {
        {"Preference.Red", f.VegaREDSlider},
        {"Preference.Green", f.VegaGreenSlider},
        {"Preference.Blue", f.VegaBlueSlider},
        {"Preference.Brightness", f.VegaBrightSlider},
        {"Preference.Contrast", f.VegaContrastSlider},
    };
    for (const auto& row : sliderTitles) {
        const QString title = LanguageText(QLatin1String(row.key), QString());
        // A missing translation comes back as the empty fallback, and the title set in BuildForm
        // then stays.
        if (!title.isEmpty())
            row.slider->SetTitle(title);
    }
    LanguageTextKeepForm(f.btn_ok_black, QStringLiteral("Common.confirm"));
    LanguageTextKeepForm(f.btn_cancel_gray, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.PLabelTitle, QStringLiteral("ModePreference.Title"));
    LanguageTextKeepForm(f.PLabel21, QStringLiteral("ModePreference.Note"));
    LanguageTextKeepForm(f.PLabel3, QStringLiteral("VegaUMP.Color"));
    LanguageTextKeepForm(f.PLabel4, QStringLiteral("VegaUMP.Gamma"));
    // The help button follows the title, whatever its language.
    f.PLabelTitle->adjustSize();
    f.TipsButton->move(f.PLabelTitle->x() + f.PLabelTitle->width() + kModePrefTitleTipsGap, f.TipsButton->y());

    const QString temperature = LanguageText(QStringLiteral("VegaUMP.Temperature"), QStringLiteral("Color Temperature"));
    f.PLabel10->setText(temperature);
    // on_IndexChanged tells the entries apart by index alone, so the order in which they are added
    // has to match kRgbEntry and kTemperatureEntry.
    f.EditRGBCMB->AddItem(QStringLiteral("RGB"));
    f.EditRGBCMB->AddItem(temperature);
    f.EditRGBCMB->SetCustomText(LanguageText(QStringLiteral("VegaUMP.Select"), QStringLiteral("Select...")));
}

void ModePreference::Connect()
{
    Form& f = *ui;
    connect(f.btn_ok_black, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.btn_cancel_gray, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.ModePreferenceMin, &QPushButton::clicked, this, &ModePreference::on_ModePreferenceMin_clicked);
    connect(f.ModePreferenceMax, &QPushButton::clicked, this, &ModePreference::on_ModePreferenceMax_clicked);
    connect(f.EditRGBCMB, &MenuCombox::MenuComboxActiveItem, this, &ModePreference::on_IndexChanged);
    connect(f.EditVirtualControlCMB, &MenuCombox::MenuComboxActiveItem, this,
            &ModePreference::on_ColorTemperatureIndexChanged);
    connect(f.VegaREDSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &ModePreference::on_VegaRedQSliderValueChanged);
    connect(f.VegaGreenSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &ModePreference::on_VegaGreenQSliderValueChanged);
    connect(f.VegaBlueSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &ModePreference::on_VegaBlueQSliderValueChanged);
    connect(f.VegaBrightSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &ModePreference::on_VegaBrightQSliderValueChanged);
    connect(f.VegaContrastSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &ModePreference::on_VegaContrastQSliderValueChanged);
    // valueChanged also fires when code moves the slider, so code that sets it without meaning a
    // user change has to block its signals, as SetValues does.
    connect(f.PSlider3, &QSlider::valueChanged, this, &ModePreference::on_PSlider3_valueChanged);
    // textEdited fires for typing but not for setText, so ShowGammaText can rewrite the edit
    // without coming back through this slot.
    connect(f.PValue4, &QLineEdit::textEdited, this, &ModePreference::on_PValue4_textEdited);
    connect(f.PLabelTextEdit, &QTextEdit::textChanged, this, &ModePreference::on_PLabelTextEdit_textChanged);
}

// Called after a colour setting has changed. Besides enabling the confirm button it puts a dated
// line into empty notes, at most once: a user who deletes that line doesn't get it back. Notes
// that already hold text are left alone and don't use up the one time.
void ModePreference::MarkChanged()
{
    ui->btn_ok_black->setEnabled(true);
    if (m_bNoteAdded || !ui->PLabelTextEdit->toPlainText().isEmpty())
        return;
    m_bNoteAdded = true;
    ui->PLabelTextEdit->setPlainText(ModePrefColour::DateNote(QDate::currentDate()));
}

// Sends the three gains as the sliders show them, for the switch to RGB, where no slider has moved
// and none would report its value.
void ModePreference::EmitGains()
{
    emit SetCustomRgb(ModePrefColour::Item::Red, ui->VegaREDSlider->GetValue());
    emit SetCustomRgb(ModePrefColour::Item::Green, ui->VegaGreenSlider->GetValue());
    emit SetCustomRgb(ModePrefColour::Item::Blue, ui->VegaBlueSlider->GetValue());
}

// Six significant digits hide the rounding error of the multiplication, and the 'g' format drops
// trailing zeros: 18 shows as 1.8 and 30 as 3.
void ModePreference::ShowGammaText(int tenths)
{
    ui->PValue4->setText(QString::number(tenths * kModePrefTenth, 'g', kModePrefGammaDigits));
}

void ModePreference::on_IndexChanged(int index)
{
    m_bModeChosen = true;
    if (index == kRgbEntry) {
        ui->ColorgroupBox->hide();
        ui->RGBgroupBox->show();
        m_nKind = ModePrefColour::kStoredKindRgb;
        // The mode goes out before the gains, so a receiver knows that RGB applies when the three
        // values arrive.
        emit SetCustomRgb(ModePrefColour::Item::RgbMode, 0);
        EmitGains();
    } else if (index == kTemperatureEntry) {
        ui->ColorgroupBox->show();
        ui->RGBgroupBox->hide();
        m_nKind = ModePrefColour::kKindTemperature;
        // Temperatures are numbered from 1 and combo entries from 0: 6500K is entry 2 and goes out
        // as 3. SetNotes and GetNotes convert the same way.
        emit SetCustomRgb(ModePrefColour::Item::Temperature, ui->EditVirtualControlCMB->currentIndex() + 1);
    }
    MarkChanged();
}

// The common path of the single-value slots. The value is emitted while the dialog is still open,
// without waiting for the confirm button.
void ModePreference::Announce(int item, int value)
{
    emit SetCustomRgb(item, value);
    MarkChanged();
}

void ModePreference::on_ColorTemperatureIndexChanged(int index)
{
    Announce(ModePrefColour::Item::Temperature, index + 1);
}

void ModePreference::on_VegaRedQSliderValueChanged(int value)
{
    Announce(ModePrefColour::Item::Red, value);
}

void ModePreference::on_VegaGreenQSliderValueChanged(int value)
{
    Announce(ModePrefColour::Item::Green, value);
}

void ModePreference::on_VegaBlueQSliderValueChanged(int value)
{
    Announce(ModePrefColour::Item::Blue, value);
}

void ModePreference::on_VegaBrightQSliderValueChanged(int value)
{
    Announce(ModePrefColour::Item::Brightness, value);
}

void ModePreference::on_VegaContrastQSliderValueChanged(int value)
{
    Announce(ModePrefColour::Item::Contrast, value);
}

void ModePreference::on_PSlider3_valueChanged(int value)
{
    // The edit follows the slider here, and on_PValue4_textEdited moves the slider the other way.
    // The two don't call each other in a loop, because setText emits no textEdited and the other
    // slot blocks the slider's signals.
    ShowGammaText(value);
    Announce(ModePrefColour::Item::Gamma, value);
}

// Takes over a typed gamma. Typing 2.4 moves the slider to 24 and announces 24; text that is
// invalid, unfinished or below the minimum returns early and leaves both the slider and the last
// announced value as they were.
void ModePreference::on_PValue4_textEdited(const QString& text)
{
    // The edit refuses such text as it is typed; a text that comes here another way is
    // refused the same.
    QString checked = text;
    // validate takes its text and position by non-const reference and may change them, so it works
    // on a copy and the typed text stays as it is.
    int position = 0;
    if (m_pGammaValidator->validate(checked, position) == QValidator::Invalid)
        return;
    bool number = false;
    const double gamma = text.toDouble(&number);
    // An emptied edit holds no number, so clearing it to type a new value announces nothing.
    if (!number)
        return;
    int tenths = ModePrefColour::GammaTenths(gamma);
    // Below 1.1 the user may still be typing ("1" on the way to "1.5").
    if (tenths < ModePrefColour::kGammaTenthsMin)
        return;
    // The pattern accepts digits up to 3.9, beyond the slider's end. A typed 3.5 is cut to the
    // maximum, and the edit is rewritten so that it agrees with the slider.
    if (tenths >= ModePrefColour::kGammaTenthsMax) {
        tenths = ModePrefColour::kGammaTenthsMax;
        ui->PValue4->setText(QStringLiteral("3"));
    }
    {
        // Unblocked, the slider would call on_PSlider3_valueChanged, which rewrites the text under
        // the user's cursor and announces the same gamma a second time.
        const QSignalBlocker blocker(ui->PSlider3);
        ui->PSlider3->setValue(tenths);
    }
    Announce(ModePrefColour::Item::Gamma, tenths);
}

// Notes are not a display setting: editing them permits confirming but emits no SetCustomRgb and
// adds no date.
void ModePreference::on_PLabelTextEdit_textChanged()
{
    ui->btn_ok_black->setEnabled(true);
}

// Shrinks the dialog to its controls. The frame moves to (0, 0) without the shadow's margin, and
// the panel moves up by the 54 pixels that the title took. Values, signals and the chosen colour
// group are untouched, so tuning goes on in the small form.
void ModePreference::on_ModePreferenceMin_clicked()
{
    Form& f = *ui;
    resize(kModePrefShrunkSize);
    f.PentabletDialogWidget->setGeometry(QRect(QPoint(0, 0), kModePrefShrunkSize));
    f.MaxWidget->hide();
    f.PentabletDialogWidget2->setGeometry(kModePrefShrunkControls);
    f.ModePreferenceMax->show();
    // The panel fills the whole shrunk frame, so the restore button has to be on top of it to be
    // seen and clicked.
    f.ModePreferenceMax->raise();
    SetShadowEffect(f.PentabletDialogWidget);
    update();
}

// Undoes on_ModePreferenceMin_clicked with the geometry BuildForm used. A rectangle changed in one
// of the three places has to fit the other two.
void ModePreference::on_ModePreferenceMax_clicked()
{
    Form& f = *ui;
    resize(kWidth, kHeight);
    f.PentabletDialogWidget->setGeometry(kModePrefFrame);
    f.MaxWidget->show();
    f.PentabletDialogWidget2->setGeometry(kModePrefControls);
    f.ModePreferenceMax->hide();
    SetShadowEffect(f.PentabletDialogWidget);
    update();
}

// Loads stored values without announcing gamma or marking the dialog changed. Values out of range
// move to the nearest limit, so a negative gain becomes 0.
void ModePreference::SetValues(qint16 R, qint16 G, qint16 B, qint16 brightness, qint16 contrast, float gamma)
{
    Form& f = *ui;
    const auto gain = [](int value) { return std::clamp(value, 0, int(ModePrefColour::kGainMax)); };
    const auto level = [](int value) { return std::clamp(value, 0, int(ModePrefColour::kLevelMax)); };
    f.VegaREDSlider->SetValue(gain(R), false);
    f.VegaGreenSlider->SetValue(gain(G), false);
    f.VegaBlueSlider->SetValue(gain(B), false);
    f.VegaBrightSlider->SetValue(level(brightness), false);
    f.VegaContrastSlider->SetValue(level(contrast), false);
    const int tenths = std::clamp(ModePrefColour::GammaTenths(gamma), ModePrefColour::kGammaTenthsMin, ModePrefColour::kGammaTenthsMax);
    {
        const QSignalBlocker blocker(f.PSlider3);
        f.PSlider3->setValue(tenths);
    }
    // With the slider's signals blocked its slot does not run, so the text has to be set here.
    ShowGammaText(tenths);
}

// temperatureIndex counts from 1: 3 selects entry 2, 6500K. A number out of range is clamped to
// the nearest end before the combo box sees it.
void ModePreference::SetNotes(QString notes, qint16 temperatureIndex)
{
    Form& f = *ui;
    const int index = std::clamp(int(temperatureIndex), ModePrefColour::kTemperatureMin, ModePrefColour::kTemperatureMax);
    {
        const QSignalBlocker blocker(f.EditVirtualControlCMB);
        f.EditVirtualControlCMB->QComboBox::setCurrentIndex(index - 1);
    }
    // setPlainText fires textChanged, which would enable the confirm button just for loading the
    // stored notes.
    const QSignalBlocker blocker(f.PLabelTextEdit);
    f.PLabelTextEdit->setPlainText(notes);
}

// Any value other than kStoredKindRgb counts as temperature. Only m_nKind is set: the combo box
// and the two groups stay as they are, and nothing is emitted.
void ModePreference::SetKind(int storedKind)
{
    m_nKind = storedKind == ModePrefColour::kStoredKindRgb ? ModePrefColour::kStoredKindRgb : ModePrefColour::kKindTemperature;
}

int ModePreference::GetValues(qint16& R, qint16& G, qint16& B, qint16& brightness, qint16& contrast, float& gamma) const
{
    const Form& f = *ui;
    R = qint16(f.VegaREDSlider->GetValue());
    G = qint16(f.VegaGreenSlider->GetValue());
    B = qint16(f.VegaBlueSlider->GetValue());
    brightness = qint16(f.VegaBrightSlider->GetValue());
    contrast = qint16(f.VegaContrastSlider->GetValue());
    // Read from the slider, not from the edit: if the edit holds an unfinished "1", the result is
    // the last gamma that was accepted.
    gamma = float(f.PSlider3->value() * kModePrefTenth);
    // The kind is the one set by SetKind, or the user's later choice in on_IndexChanged. All three
    // gains are filled in even when it says temperature.
    return m_nKind;
}

void ModePreference::GetNotes(QString& notes, qint16& temperatureIndex) const
{
    temperatureIndex = qint16(ui->EditVirtualControlCMB->currentIndex() + 1);
    notes = ui->PLabelTextEdit->toPlainText();
}
