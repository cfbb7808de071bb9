// The main window's language texts: MainWindow::SetLanguageTexts, run once by the constructor
// after the left list is set up, and the texts of the pages built late (SetPenPagesTexts,
// SetRadialPageTexts, SetPreferencesTexts), run once when each is built.
//
// Two sorts of texts. Texts the form does not hold (list and combo entries, help notes, the
// colour modes' descriptions) have a built-in English text and are set whatever the language
// file holds. Texts the form already holds in English are replaced only by a non-empty text
// of the file. Every key read here has its row in the language key table
// (resources/language/LanguageKeyTable.cpp), from which the shipped English.ini is written.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "ui/language/LanguageText.h"
#include "ui/language/SupportArticles.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <initializer_list>
#include <iterator>

namespace {

// The registered mark after the Pantone colour mode's name.
const QString kRegisteredMark = QStringLiteral("<font>&reg;</font>");
// The Pantone row of the colour list leaves room for the mark, which a label lays over it.
const QString kPantoneRowPadding = QStringLiteral("    ");
// The brightness slider's help note.
constexpr int kBrightnessTipsWidth = 220;
constexpr int kBrightnessTipsHeight = 84;
// The PCoIP help buttons: where their notes open and their icons.
constexpr QPoint kPcoipTipsOffset(22, -10);
// SetIcons takes this icon as its first argument and kPcoipInactiveIcon as its second; swapping
// the two would exchange the pictures of all three PCoIP help buttons.
const QString kPcoipActiveIcon = QStringLiteral(":/image/Res/Action-Info.png");
const QString kPcoipInactiveIcon = QStringLiteral(":/image/Res/iconmonstrwarning.png");
// PlaceTipsButton's maximum label width when the label may take any width.
constexpr int kNoMaxWidth = 0;
// The orientations of comboBox_DisplaySwitch, in degrees, in the order of its entries.
constexpr int kOrientationDegrees[] = {0, 90, 180, 270};

// A form widget's text; a button whose width follows its text is resized to it.
void SetFormText(QWidget* widget, const QString& text)
{
    // The cast gives null for any other widget, which then takes the generic path: QLabel and
    // QPushButton both declare a "text" property, so one function serves labels and buttons
    // without knowing their class. A widget whose class declares no such property would only gain
    // a dynamic one and show nothing new, which is why tab titles, sliders and text edits are set
    // by other means.
    if (auto* button = qobject_cast<AutoResizeButton*>(widget))
        button->SetAutoResizeText(text);
    else
        widget->setProperty("text", text);
}

// One language key and the form widgets that share its text, so that a word used on two pages is
// looked up once and cannot differ between them. The widgets are only pointed to, not owned, and
// the rows last no longer than the call that applies them.
struct KeepFormRow {
    const char* key;
    QList<QWidget*> widgets;
};

// Looks the text up once and gives it to the row's widgets. All of them change or none does: with
// an empty text the widgets are not touched and the form's English stays.
void ApplyKeepForm(const KeepFormRow& row)
{
    // The empty fallback makes a text the file lacks look the same as one it holds empty, so the
    // single test below covers both. An English fallback here would overwrite the form's own text.
    const QString text = LanguageText(QLatin1String(row.key), QString());
    if (text.isEmpty())
        return;
    for (QWidget* widget : row.widgets)
        SetFormText(widget, text);
}

// Lets a caller write its table in place. The rows are independent: one without a text in the file
// leaves its own widgets alone and the next rows are still applied. Were a widget named in two
// rows, the later non-empty text would stand.
void ApplyKeepForms(std::initializer_list<KeepFormRow> rows)
{
    for (const KeepFormRow& row : rows)
        ApplyKeepForm(row);
}

// A help note: its text (built-in English), where it goes, its size and, for notes that may
// carry a link marker, the key of the link's address and the built-in address.
struct TipsRow {
    const char* key;
    // The fallback for the lookup. Unlike a KeepFormRow, a note has no text waiting in the form,
    // so this must be filled for the note to have one when the file has none.
    QString english;
    // Several buttons stand here when the same note is wanted in several places, such as the two
    // calibrations' help buttons.
    QList<TipsToolButton*> buttons;
    // Width and height are given by hand and do not follow the text: a translation gets the same
    // size as the English. A note whose text grows may need new numbers in its row.
    int width;
    int height;
    // Null marks a plain note, for which no link is looked up. The defaults of this field and the
    // next let such a row end after its height.
    const char* linkKey = nullptr;
    // Used only together with linkKey; without a key it is ignored.
    QString defaultAddress = {};
};

// Builds the note once, text and link flag together, then gives the same note and size to each of
// the row's buttons.
void ApplyTips(const TipsRow& row)
{
    // Starts as a plain note with the link flag false, which is how it stays for a row without
    // linkKey.
    LanguageLink note{LanguageText(QLatin1String(row.key), row.english), false};
    // The text found above goes in and the whole note is replaced, so text and flag stay in step.
    // The built-in link notes mark the link by square brackets, as in [click here]. The note for
    // DisplaySwitchTips6 has a link key although its English has no brackets, so a text from the
    // file may still bring a link.
    if (row.linkKey)
        note = LanguageLinkText(note.text, QLatin1String(row.linkKey), row.defaultAddress);
    for (TipsToolButton* button : row.buttons) {
        button->SetTipsText(note.text, note.isLink);
        button->SetTipsSize(row.width, row.height);
    }
}

} // namespace

// Touches only the frame's widgets. A text for a page built late belongs in that page's function
// below, because the page's widgets are not there yet when the constructor runs this.
void MainWindow::SetLanguageTexts()
{
    Ui::MainWindow* f = ui;

    // The form's texts of the frame; the pages get theirs when built.
    ApplyKeepForms({
        {"MainWindow.Title2", {f->Preferencesabel2}},
        {"Common.Updatebtn", {f->btn_update}},
        {"Update.UpdateFirmware", {f->btn_firmwareupdate}},
    });
    // Shown by the update checks when there is something to update.
    f->btn_update->hide();
    f->btn_firmwareupdate->hide();
}

// Serves both pen pages in one call, since they are built together as Page::Pens; InitPenPages
// calls it once their widgets exist.
void MainWindow::SetPenPagesTexts()
{
    Ui::MainWindow* f = ui;
    // Most LargePen keys also feed the thin pen's page; only the name and the custom menu button
    // have ThinPen keys of their own. Changing a LargePen text in the language file therefore
    // changes both pages. The middle button has a label on the large pen's page alone.
    ApplyKeepForms({
        {"Common.clearbtn", {f->LPENClearBtn, f->TPENClearBtn}},
        {"Common.Savebtn", {f->LPENSaveBtn, f->TPENSaveBtn}},
        {"LargePen.Label1", {f->LargePenNameLabel}},
        {"LargePen.Pressure", {f->label_pen_pressure, f->label_pen_pressure_2}},
        {"LargePen.Advanced", {f->LargePenPresspushButton, f->ThinPenPresspushButton}},
        {"LargePen.Soft", {f->label_soft, f->label_soft_2}},
        {"LargePen.Firm", {f->label_firm, f->label_firm_2}},
        {"LargePen.Eraser", {f->label_eraser, f->label_eraser_2}},
        {"LargePen.TopButton", {f->label_top, f->label_top_2}},
        {"LargePen.MidButton", {f->label_middle}},
        {"LargePen.BottomButton", {f->label_bottom, f->label_bottom_2}},
        {"LargePen.CustomMenu", {f->LPenCustomMenuBtn}},
        {"LargePen.Resetbtn", {f->TPENRestoreBtn, f->LPENRestoreBtn}},
        {"ThinPen.Label1", {f->ThinPenNameLabel}},
        {"ThinPen.CustomMenu", {f->TPenCustomMenuBtn}},
    });
}

// The last step of InitRadialPage. Clear and Save share their Common keys with the pen pages,
// while the restore button has a Radial key and can be worded differently from theirs.
void MainWindow::SetRadialPageTexts()
{
    Ui::MainWindow* f = ui;
    ApplyKeepForms({
        {"Common.clearbtn", {f->RadialPicClearBtn}},
        {"Common.Savebtn", {f->RadialPicSaveBtn}},
        {"Radial.Resetbtn", {f->RadialPicRestoreBtn}},
    });
}

// Does more than set texts: it fills the orientation combo and the colour list, connects the
// combo, picks first rows, hides widgets and places the help buttons. It must run once per page,
// as a second run would add the colour rows again and connect the handler twice. Label texts come
// before the help buttons are placed, because a button's place depends on its label.
// ShowPendingPreferences runs later and puts the kept states over the first ones set here.
void MainWindow::SetPreferencesTexts()
{
    Ui::MainWindow* f = ui;

    // Orientation entries: the name, then the angle with the form's degree sign.
    const QString degree = f->DisplaySwitchLabelText->text();
    // Row i here goes with kOrientationDegrees[i]; the angle is kept out of the translated text so
    // that a translation cannot change it.
    const struct {
        const char* key;
        QString english;
    } orientations[] = {
        {"Preference.DisplaySwitch1", QStringLiteral("Landscape")},
        {"Preference.DisplaySwitch2", QStringLiteral("Portrait")},
        {"Preference.DisplaySwitch3", QStringLiteral("Landscape flipped")},
        {"Preference.DisplaySwitch4", QStringLiteral("Portrait flipped")},
    };
    // The loop uses one index for both arrays. An entry added to the names alone would read past
    // the end of the degrees, and one added to the degrees alone would be left out in silence;
    // either now stops the build.
    static_assert(std::size(orientations) == std::size(kOrientationDegrees));
    for (std::size_t i = 0; i < std::size(orientations); ++i) {
        const QString name = LanguageText(QLatin1String(orientations[i].key), orientations[i].english);
        // The three values are put in by one arg call, so a percent sign and digit inside a
        // translated name are not taken for a place marker, as they could be with chained calls.
        // For i = 1 without a translation the name is Portrait and the angle 90, which gives
        // "Portrait (90", the degree sign and the closing bracket.
        f->comboBox_DisplaySwitch->AddItem(
            QStringLiteral("%1 (%2%3)").arg(name, QString::number(kOrientationDegrees[i]), degree));
    }
    // Connected after the entries are in, so a signal sent while the combo is being filled would
    // not reach the handler through this connection.
    connect(f->comboBox_DisplaySwitch, &MenuCombox::MenuComboxActiveItem, this,
            &MainWindow::on_DisplaySwitchIndexChanged);

    // The form's texts of the pen-tablet page.
    ApplyKeepForms({
        {"Preferences.tips", {f->PreferenceTips}},
        {"PenTablet.DisableTabletBtn", {f->DisableTabletLabel}},
        {"RemoteCustomizeAction.301", {f->label_30m}},
        {"RemoteCustomizeAction.303", {f->label_90m}},
        {"PenDisplayRestoreBtn", {f->ResetDisplay}},
        {"Preference.Resetbtn", {f->PreferenceRestoreBtn}},
        {"Preference.label1", {f->label_sleeptime}},
        {"Preference.Never", {f->label_Never}},
    });

    // The pen display's page: tabs, quick actions.
    const struct {
        // Tab titles need a loop of their own: a title belongs to the QTabWidget and not to the
        // page widget, so SetFormText on the page would not change it.
        const char* key;
        // The page is looked up by indexOf, so the order of this table need not follow the order
        // of the tabs. For a page that is not in the tab widget indexOf gives -1, and setTabText
        // then does nothing.
        QWidget* tab;
    } displayTabs[] = {
        {"Preference.VegaTab1", f->tab1},
        {"Preference.VegaTab2", f->tab2},
        {"Preference.VegaTab3", f->tab3},
    };
    for (const auto& tab : displayTabs) {
        const QString text = LanguageText(QLatin1String(tab.key), QString());
        if (!text.isEmpty())
            f->PreferDisplayTabWidget->setTabText(f->PreferDisplayTabWidget->indexOf(tab.tab), text);
    }
    ApplyKeepForm({"Preference.Compensation", {f->PreferCompensationLabel}});
    // Label, help button and check box are hidden as one group. The label's text, the note and the
    // button's place are still set in this function, so they must be shown or hidden together if
    // this changes.
    f->PreferCompensationLabel->hide();
    f->PreferTipsButton3->hide();
    f->PreferCompensationCheckBox->hide();
    ApplyKeepForm({"Preference.DisableBtns", {f->PreferDisableBtnsLabel}});

    // The slider takes its title and note through its own setters, so the rule of ApplyKeepForm,
    // that an empty text changes nothing, is written out here by hand.
    const QString brightness = LanguageText(QStringLiteral("Preference.Brightness"), QString());
    if (!brightness.isEmpty())
        f->VegaBrightSlider->SetTitle(brightness);
    // Tested apart from the title: a file may hold one of the two texts without the other, and the
    // missing one keeps what the slider already has.
    const QString brightnessTips = LanguageText(QStringLiteral("Preference.BrightnessTips"), QString());
    if (!brightnessTips.isEmpty())
        f->VegaBrightSlider->SetTips(brightnessTips, kBrightnessTipsWidth, kBrightnessTipsHeight);
    // The slider's own title reads "Brightness": the contrast slider has an English title of
    // its own.
    f->VegaContrastSlider->SetTitle(LanguageText(QStringLiteral("Preference.Contrast"), QStringLiteral("Contrast")));
    ApplyKeepForm({"Preference.WakeWithPen", {f->PreferWakeWithPenLabel}});

    // Colour settings: the colour list, the colour modes' names and descriptions.
    ApplyKeepForm({"Preference.VegaApply",
                   {f->RgbAppliedBtn1, f->RgbAppliedBtn2, f->RgbAppliedBtn3, f->RgbAppliedBtn4, f->RgbAppliedBtn5,
                    f->RgbAppliedBtn6, f->RgbAppliedBtn7, f->RgbAppliedBtn9, f->RgbAppliedBtn10,
                    f->RgbAppliedBtn11}});
    // These buttons carry the same numbers as the apply buttons above: 1 to 7 and 9 to 11. There
    // is no 8, because the number is the colour list's row counted from one, and the eighth row is
    // the gap.
    ApplyKeepForm({"Preference.VegaApplied",
                   {f->RgbAppliedBtnDis1, f->RgbAppliedBtnDis2, f->RgbAppliedBtnDis3, f->RgbAppliedBtnDis4,
                    f->RgbAppliedBtnDis5, f->RgbAppliedBtnDis6, f->RgbAppliedBtnDis7, f->RgbAppliedBtnDis9,
                    f->RgbAppliedBtnDis10, f->RgbAppliedBtnDis11}});

    // The rows of the colour list in their order; the row without a key is the gap before the
    // calibrations, which cannot be chosen.
    const struct {
        // The number in the key is not the row's number. Pantone is the seventh row and uses
        // RgbLabel7, but its key ends in 9; the calibrations use RgbLabel9 and RgbLabel10 with
        // keys ending in 7 and 8. InitPreferencesPage gives the apply buttons their ids by the
        // key's number, so RgbAppliedBtn7 has id 9 and RgbAppliedBtn9 has id 7. Keep both
        // numberings in mind when adding a mode.
        const char* key;
        QString english;
        // Numbered by the row counted from one. It is null only in the gap row, so it may be used
        // only where key is set.
        QLabel* label;
        // Hides the list row alone; the mode's label still gets its name, ready for when the row
        // is shown.
        bool hidden;
        // Kept apart from labelSuffix because a list item shows its text as it stands, while a
        // QLabel reads the mark's rich text. Untranslated, the list row is "Pantone" with four
        // blanks after it and the label is "Pantone" followed by the mark.
        QString rowSuffix;
        QString labelSuffix;
    } colourModes[] = {
        {"Preference.ColorListView1", QStringLiteral("Adobe RGB"), f->RgbLabel1, false, {}, {}},
        {"Preference.ColorListView2", QStringLiteral("sRGB"), f->RgbLabel2, false, {}, {}},
        {"Preference.ColorListView3", QStringLiteral("REC 709"), f->RgbLabel3, false, {}, {}},
        {"Preference.ColorListView4", QStringLiteral("DCI P3"), f->RgbLabel4, false, {}, {}},
        {"Preference.ColorListView5", QStringLiteral("REC 2020"), f->RgbLabel5, false, {}, {}},
        {"Preference.ColorListView6", QStringLiteral("ACES"), f->RgbLabel6, true, {}, {}},
        {"Preference.ColorListView9", QStringLiteral("Pantone"), f->RgbLabel7, false, kPantoneRowPadding,
         kRegisteredMark},
        {nullptr, {}, nullptr, false, {}, {}},
        {"Preference.ColorListView7", QStringLiteral("Calibration 1"), f->RgbLabel9, true, {}, {}},
        {"Preference.ColorListView8", QStringLiteral("Calibration 2"), f->RgbLabel10, true, {}, {}},
        {"Preference.ColorListView11", QStringLiteral("User Mode"), f->RgbLabel11, false, {}, {}},
    };
    QListWidget* colourList = f->PreferColorListView;
    // The order of the table becomes the row numbers of the list. ShowPendingPreferences selects a
    // kept row by number and compares numbers to find the applied mode's marker, so a row inserted
    // or moved here shifts what those numbers mean.
    for (const auto& mode : colourModes) {
        auto* item = new QListWidgetItem;
        if (mode.key) {
            const QString name = LanguageText(QLatin1String(mode.key), mode.english);
            item->setText(name + mode.rowSuffix);
            mode.label->setText(name + mode.labelSuffix);
        } else {
            // Only the enabled flag is cleared. The gap remains a real row and counts in the
            // numbering: the first calibration is row 8 counted from zero, not row 7.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The item is created without an owner; from here on the list owns it and deletes it.
        colourList->addItem(item);
        // Must follow addItem: an item hides itself through its list, so the call has no effect on
        // an item that is in none.
        item->setHidden(mode.hidden);
    }
    // This label holds the mark alone, whereas RgbLabel7 already has the name and the mark in one
    // text.
    f->RgbLabel7_2->setText(kRegisteredMark);
    // Done once all rows are in. Row 0 is Adobe RGB, which is neither hidden nor disabled, so the
    // list starts on a mode that can be chosen. A row kept while the page was not built replaces
    // it in ShowPendingPreferences.
    colourList->setCurrentRow(0);
    f->PreferDisplayTabWidget2->setCurrentIndex(0);

    const struct {
        const char* key;
        QString english;
        // Key 8 fills the edits 9 and 10, as both calibrations share one description; in the other
        // rows the number of the key and the edit agree. QTextEdit has no "text" property, so
        // these cannot go through SetFormText.
        QList<QTextEdit*> edits;
    } colourDescriptions[] = {
        {"Preference.RgbLabelContext1",
         QStringLiteral("Adobe RGB is a computer-imaging color space that encompasses most of the colors achievable "
                        "on CMYK printers. Creatives often choose this color space for image and graphic content "
                        "that will be sent to a high-end printer."),
         {f->RgbLabelContext1}},
        {"Preference.RgbLabelContext2",
         QStringLiteral("sRGB is the computer-imaging color space used on the internet and by most consumer displays "
                        "and digital devices. Creatives often choose this color space for image and graphic content "
                        "destined for the web."),
         {f->RgbLabelContext2}},
        {"Preference.RgbLabelContext3",
         QStringLiteral("REC 709 is a video color space that is most commonly used for media destined for broadcast "
                        "or the web. This is because it is both the standard for HDTV, and has a color gamut "
                        "identical to sRGB."),
         {f->RgbLabelContext3}},
        {"Preference.RgbLabelContext4",
         QStringLiteral("DCI P3 is a wide gamut video color space mostly used for professional video destined for "
                        "theatrical projection."),
         {f->RgbLabelContext4}},
        {"Preference.RgbLabelContext5",
         QStringLiteral("REC 2020 is also a broadcast video color space, however it is an updated standard for "
                        "content destined to be displayed on ultra-high definition 4K and 8K displays."),
         {f->RgbLabelContext5}},
        {"Preference.RgbLabelContext6",
         QStringLiteral("ACES is an ultra-wide color space meant to standardize workflows encompassing different "
                        "input sources such as cameras and VFX. A hallmark of this color space is the color vibrancy "
                        "and highlight retention of detail it provides creating a photorealistic look."),
         {f->RgbLabelContext6}},
        {"Preference.RgbLabelContext7",
         QStringLiteral("A proprietary color space used across creative industries to manage color from design to "
                        "production. The Stylora Pen Display accurately simulates the full range of Pantone "
                        "Colors."),
         {f->RgbLabelContext7}},
        {"Preference.RgbLabelContext8",
         QStringLiteral("If you calibrate your Stylora Pen Display using a colorimeter device, the calibration "
                        "should appear here automatically. Once a new calibration is set, you can add a custom note "
                        "below for future reference."),
         {f->RgbLabelContext9, f->RgbLabelContext10}},
        {"Preference.RgbLabelContext11",
         QStringLiteral("This mode allows for complete user control over all color management settings. In most "
                        "cases it is best to use the standard gamma of 2.2."),
         {f->RgbLabelContext11}},
    };
    for (const auto& description : colourDescriptions) {
        // With the English fallback the text replaces whatever the form has in the edit, unlike
        // the keep-form rows. QTextEdit's setText guesses between plain and rich text, so a
        // translation may hold markup.
        const QString text = LanguageText(QLatin1String(description.key), description.english);
        for (QTextEdit* edit : description.edits)
            edit->setText(text);
    }

    // Display controls.
    ApplyKeepForms({
        {"Preference.DisplaySwitchLabel1", {f->DisplaySwitchLabel}},
        {"Preference.DisplaySwitchLabel2", {f->DisplaySwitchLabel2}},
        {"Preference.DisplaySwitchBtn", {f->DisplaySwitchBtn}},
        {"Vega.CursorOffset", {f->DisplaySwitchLabel4}},
        {"Vega.PenCalibration", {f->DisplaySwitchLabel6}},
        {"Vega.Recalibrate", {f->RecalibrateBtn}},
        {"Preference.DisplaySwitchLabel3", {f->DisplaySwitchLabel3}},
        {"ModePreference.Title", {f->RgbAppliedCustBtn11}},
        {"Preference.DisplayControlLabel3", {f->DisplayControlLabel3}},
        {"ModePreference.RgbLabelCustom", {f->RgbLabelCustom9, f->RgbLabelCustom11, f->RgbLabelCustom10}},
        {"Preference.R", {f->DisplayControlLabel2}},
        {"Preference.DisplaySwitchLabel5", {f->DisplaySwitchLabel5}},
        {"Preference.DisplaySwitchLabel4", {f->DisplaySwitchLabel7}},
        {"Preference.DisplaySwitchLabel8", {f->DisplaySwitchLabel8}},
        {"Preference.DisplaySwitchLabel9_2", {f->DisplaySwitchLabel9}},
        {"Preference.DisplaySwitchLabel10", {f->DisplaySwitchLabel10}},
    });

    // Help notes.
    const TipsRow tips[] = {
        {"Preference.VegaTips1",
         QStringLiteral("Disabling the capacitive buttons on the display prevents accidental activation."),
         {f->PreferTipsButton1}, 220, 88},
        {"Preference.VegaTips2",
         QStringLiteral("Wake with pen keeps your display only half asleep and uses significant power. This is "
                        "because the display still needs to sense the pen. When toggled off this allows your "
                        "display to go into a deep sleep and save power. In practical terms, this means waking up "
                        "your display by a keyboard, trackpad, or other system input. This setting meets Energy "
                        "Smart standards."),
         {f->PreferTipsButton2}, 220, 275},
        {"Preference.VegaTips3",
         QStringLiteral("This feature helps to make brightness more consistent across the entire display. This may "
                        "have an effect on the contrast ratio."),
         {f->PreferTipsButton3}, 220, 156},
        {"Preference.DispRgbTips1",
         QStringLiteral("This is the most commonly used color space for pen displays. Therefore it is also the "
                        "Stylora default."),
         {f->PreferDispRgbTips1}, 220, 122},
        {"Preference.DispRgbTips9",
         QStringLiteral("The Stylora Pen Display can store two calibrations at a time (Cal 1 & Cal 2). Subsequent "
                        "calibrations will overwrite older calibrations. When a calibration is overwritten any "
                        "custom notes you may have input will also be overwritten. This is to avoid old notes being "
                        "associated with new calibrations. In the rare event your colorimeter can\u2019t "
                        "automatically set a calibration, you can input color settings data manually using the User "
                        "Mode."),
         {f->PreferDispRgbTips9, f->PreferDispRgbTips10}, 220, 326},
        {"Preference.DisBtnTips",
         QStringLiteral("Disabling the buttons on the tablet prevents accidental activation."),
         {f->DisBtnTipsButton}, 220, 88},
        {"Preference.DisplaySwitchTips2",
         QStringLiteral("You can control other displays such as external monitors and laptop screens using your "
                        "Stylora Pen Display. By default, the right capacitive button on the pen display is set to "
                        "Display Switch. When pressed, this button will cycle through your displays. Here you can "
                        "choose which displays to include in your Display Switch Cycle."),
         {f->DisplaySwitchTips1}, 440, 309},
        {"Preference.DisplaySwitchTips1",
         QStringLiteral("The Virtual Control works in tandem with the Display Switch button. This is the area "
                        "on-screen used to control other displays with the pen. In the multi-display mode you can "
                        "drag windows and items from one screen on to another, including on to your pen display. "
                        "If you are a pen tablet user, it is like having a virtual tablet mapped to your external "
                        "displays."),
         {f->DisplaySwitchTips2}, 220, 309},
        {"Preference.DisplaySwitchTips3",
         QStringLiteral("Select whether you are right or left-handed. This setting ensures that dialogs pop up on "
                        "the correct side of your cursor."),
         {f->DisplaySwitchTips3}, 220, 122},
        {"Preference.DisplaySwitchTips4",
         QStringLiteral("Here you can purposefully offset your cursor from the pen tip."),
         {f->DisplaySwitchTips4}, 220, 100},
        {"Preference.DisplaySwitchTips5",
         QStringLiteral("If your cursor doesn\u2019t appear directly under your pen tip, then it\u2019s time to "
                        "recalibrate."),
         {f->DisplaySwitchTips5}, 220, 100},
        {"Preference.DisplaySwitchTips6_2",
         QStringLiteral("<font>This feature will allow you to change your pen display\u2019s screen orientation "
                        "when drawing with your device physically rotated away from landscape. For now, please "
                        "change the orientation/rotation of your display within your OS display settings.</font>"),
         {f->DisplaySwitchTips6}, 220, 300, "Preference.DisplaySwitchTips6_lnk",
         SupportArticles::kMirroredDisplayCursor},
        {"Preference.DisplaySwitchTips7",
         QStringLiteral("<font>Select the display you want your cursor to show up on when mirroring.<br><br>"
                        "Depending on your system setup, there can be issues with cursor placement when multiple "
                        "external displays are attached and set to mirror/duplicate.<br><br>[Learn more] about "
                        "using this feature.</font>"),
         {f->DisplaySwitchTips7}, 220, 258, "Preference.DisplaySwitchTips7_lnk",
         SupportArticles::kMirroredDisplayCursor},
        // The same note on the three pages that PCoIP software can disable; the quick
        // actions' English text has a blank before the link.
        {"PenTablet.PenDisplayBassoTips3",
         QStringLiteral("<font>Some settings are currently disabled due to the use of PCoIP software in local "
                        "termination mode. For more information on this, [click here].</font>"),
         {f->PreferTipsButton4}, 220, 140, "PenTablet.PenDisplayBassoTips3_lnk",
         SupportArticles::kPcoipDisabledSettings},
        {"PenTablet.PenDisplayBassoTips3",
         QStringLiteral("<font>Some settings are currently disabled due to the use of PCoIP software in local "
                        "termination mode. For more information on this,[click here].</font>"),
         {f->PreferTipsButton5, f->PreferTipsButton6}, 220, 140, "PenTablet.PenDisplayBassoTips3_lnk",
         SupportArticles::kPcoipDisabledSettings},
    };
    // No button stands in two rows, so the order of the rows does not matter. Two rows share the
    // PCoIP key: with a text in the file all three buttons show that text, and only the built-in
    // English differs between them. The keys DisplaySwitchTips1 and DisplaySwitchTips2 go
    // crosswise to the buttons DisplaySwitchTips2 and DisplaySwitchTips1.
    for (const TipsRow& row : tips)
        ApplyTips(row);
    // Only the colour mode of the first row has this note.
    f->PreferDispRgbTips1->hide();

    // Help buttons after their labels, in whatever language the labels are.
    PlaceTipsButton(f->DisableTabletLabel, f->DisBtnTipsButton, kNoMaxWidth);
    PlaceTipsButton(f->PreferCompensationLabel, f->PreferTipsButton3, kNoMaxWidth);
    PlaceTipsButton(f->PreferDisableBtnsLabel, f->PreferTipsButton1, kNoMaxWidth);
    PlaceTipsButton(f->PreferWakeWithPenLabel, f->PreferTipsButton2, kNoMaxWidth);
    // The colour labels got their names in the loop over colourModes, so this line and the next
    // two have to stay below it.
    PlaceTipsButton(f->RgbLabel1, f->PreferDispRgbTips1, kNoMaxWidth);
    PlaceTipsButton(f->RgbLabel9, f->PreferDispRgbTips9, kNoMaxWidth);
    PlaceTipsButton(f->RgbLabel10, f->PreferDispRgbTips10, kNoMaxWidth);
    // A maximum other than kNoMaxWidth bounds the label, here to 200, so that a long translation
    // does not carry the help button along with it without limit.
    PlaceTipsButton(f->DisplaySwitchLabel, f->DisplaySwitchTips1, 200);
    PlaceTipsButton(f->DisplaySwitchLabel2, f->DisplaySwitchTips2, kNoMaxWidth);

    // The handedness switch stands right after the left-hand letter.
    const QString leftHand = LanguageText(QStringLiteral("Preference.L"), QString());
    // Without a text in the file neither the label nor the switch moves, and both stay where the
    // form put them.
    if (!leftHand.isEmpty()) {
        QLabel* label = f->DisplayControlLabel1;
        label->setText(leftHand);
        // Needed before the move: setText leaves the label's size as it was, so width() would
        // still be that of the old text.
        label->adjustSize();
        // With a label at x = 40 that is now 12 wide, the switch starts at x = 52, on the label's
        // own y. Both positions count from the parent's corner, so this holds only while label and
        // switch have the same parent.
        f->PreferDisBtnVirtualControlgroupBox->move(label->x() + label->width(), label->y());
    }

    // Shown by the device-settings page while PCoIP software holds the settings disabled.
    for (TipsToolButton* button : {f->PreferTipsButton4, f->PreferTipsButton5, f->PreferTipsButton6}) {
        button->SetTipsOffset(kPcoipTipsOffset.x(), kPcoipTipsOffset.y());
        button->SetIcons(kPcoipActiveIcon, kPcoipInactiveIcon);
        button->hide();
    }

    // The numbers of labels and notes part ways from DisplaySwitchLabel6 on: it takes note 5,
    // label 8 takes note 6 and label 10 takes note 7. Match a pair by the subject of the note and
    // not by its number.
    PlaceTipsButton(f->DisplaySwitchLabel3, f->DisplaySwitchTips3, kNoMaxWidth);
    PlaceTipsButton(f->DisplaySwitchLabel4, f->DisplaySwitchTips4, 170);
    PlaceTipsButton(f->DisplaySwitchLabel6, f->DisplaySwitchTips5, kNoMaxWidth);
    PlaceTipsButton(f->DisplaySwitchLabel8, f->DisplaySwitchTips6, 165);
    PlaceTipsButton(f->DisplaySwitchLabel10, f->DisplaySwitchTips7, 320);
}
