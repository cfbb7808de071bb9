// The settings window's language texts: what the window shows without a language file, with
// the shipped English.ini and with a file that marks every key; keys that are missing, empty
// or read as a list; the help buttons placed after their labels; the handedness switch after
// the left-hand letter; the PCoIP help buttons.
//
// Each case builds the whole window on a language file in the user folder of a temporary
// home (HOME and STYLORA_REGISTRY_DIR point into it); the program folder holds no shipped
// files, so the start-up leaves that file as the test wrote it.

#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/language/SupportArticles.h"
#include "app/startup/ProgramStart.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"
#include "ui/widgets/VegaSettingQSlider.h"
#include "platform/UserProfile.h"
#include "settings/StartupConfig.h"
#include "tests/support/AppTestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <iterator>
#include <memory>

namespace {

// The same section name that WindowWithLines() writes literally. The helper that writes through
// QSettings and the case that reads the shipped file both take it from here, so the two spellings
// must stay equal.
const QString kGroup = QStringLiteral("language");
// The degree sign by its code point, so the expected orientation texts do not depend on the
// encoding assumed for this source.
const QString kDegree = QString(QChar(0x00B0));

// One text the window reads: its key, the widget it goes to by object name, and for a list,
// combo or tab widget the entry (for a slider: 0 its title, 1 its help note).
struct KeyTarget {
    // Not unique in the table: one key may feed several widgets, so TargetKeys() drops repeats.
    // The prefix is part of the key, not a section of the ini file.
    const char* key;
    // Must name exactly one widget outside the sliders, or FindTarget() returns null.
    const char* object;
    // Left at -1 for widgets with a single text, where TextOf() does not look at it. A list entry
    // needs a real row, since -1 has no item and gives "(no row)".
    int index = -1;
};

// Every key the window reads, on every widget it goes to.
const KeyTarget kTargets[] = {
    // Texts with a built-in English text.
    {"Preference.DisplaySwitch1", "comboBox_DisplaySwitch", 0},
    {"Preference.DisplaySwitch2", "comboBox_DisplaySwitch", 1},
    {"Preference.DisplaySwitch3", "comboBox_DisplaySwitch", 2},
    {"Preference.DisplaySwitch4", "comboBox_DisplaySwitch", 3},
    {"Preference.ColorListView1", "PreferColorListView", 0},
    {"Preference.ColorListView1", "RgbLabel1"},
    {"Preference.ColorListView2", "PreferColorListView", 1},
    {"Preference.ColorListView2", "RgbLabel2"},
    {"Preference.ColorListView3", "PreferColorListView", 2},
    {"Preference.ColorListView3", "RgbLabel3"},
    {"Preference.ColorListView4", "PreferColorListView", 3},
    {"Preference.ColorListView4", "RgbLabel4"},
    {"Preference.ColorListView5", "PreferColorListView", 4},
    {"Preference.ColorListView5", "RgbLabel5"},
    {"Preference.ColorListView6", "PreferColorListView", 5},
    {"Preference.ColorListView6", "RgbLabel6"},
    {"Preference.ColorListView9", "PreferColorListView", 6},
    {"Preference.ColorListView9", "RgbLabel7"},
    {"Preference.ColorListView7", "PreferColorListView", 8},
    {"Preference.ColorListView7", "RgbLabel9"},
    {"Preference.ColorListView8", "PreferColorListView", 9},
    {"Preference.ColorListView8", "RgbLabel10"},
    {"Preference.ColorListView11", "PreferColorListView", 10},
    {"Preference.ColorListView11", "RgbLabel11"},
    {"Preference.VegaTips1", "PreferTipsButton1"},
    {"Preference.VegaTips2", "PreferTipsButton2"},
    {"Preference.VegaTips3", "PreferTipsButton3"},
    {"Preference.DispRgbTips1", "PreferDispRgbTips1"},
    {"Preference.DispRgbTips9", "PreferDispRgbTips9"},
    {"Preference.DispRgbTips9", "PreferDispRgbTips10"},
    {"Preference.DisBtnTips", "DisBtnTipsButton"},
    {"Preference.DisplaySwitchTips2", "DisplaySwitchTips1"},
    {"Preference.DisplaySwitchTips1", "DisplaySwitchTips2"},
    {"Preference.DisplaySwitchTips3", "DisplaySwitchTips3"},
    {"Preference.DisplaySwitchTips4", "DisplaySwitchTips4"},
    {"Preference.DisplaySwitchTips5", "DisplaySwitchTips5"},
    {"Preference.DisplaySwitchTips6_2", "DisplaySwitchTips6"},
    {"Preference.DisplaySwitchTips6_lnk", "DisplaySwitchTips6"},
    {"Preference.DisplaySwitchTips7", "DisplaySwitchTips7"},
    {"Preference.DisplaySwitchTips7_lnk", "DisplaySwitchTips7"},
    {"Preference.RgbLabelContext1", "RgbLabelContext1"},
    {"Preference.RgbLabelContext2", "RgbLabelContext2"},
    {"Preference.RgbLabelContext3", "RgbLabelContext3"},
    {"Preference.RgbLabelContext4", "RgbLabelContext4"},
    {"Preference.RgbLabelContext5", "RgbLabelContext5"},
    {"Preference.RgbLabelContext6", "RgbLabelContext6"},
    {"Preference.RgbLabelContext7", "RgbLabelContext7"},
    {"Preference.RgbLabelContext8", "RgbLabelContext9"},
    {"Preference.RgbLabelContext8", "RgbLabelContext10"},
    {"Preference.RgbLabelContext11", "RgbLabelContext11"},
    {"PenTablet.PenDisplayBassoTips3", "PreferTipsButton4"},
    {"PenTablet.PenDisplayBassoTips3", "PreferTipsButton5"},
    {"PenTablet.PenDisplayBassoTips3", "PreferTipsButton6"},
    {"PenTablet.PenDisplayBassoTips3_lnk", "PreferTipsButton4"},
    {"PenTablet.PenDisplayBassoTips3_lnk", "PreferTipsButton5"},
    {"PenTablet.PenDisplayBassoTips3_lnk", "PreferTipsButton6"},
    // Texts the form holds in English.
    {"MainWindow.Title2", "Preferencesabel2"},
    {"Common.Updatebtn", "btn_update"},
    {"Common.clearbtn", "LPENClearBtn"},
    {"Common.clearbtn", "TPENClearBtn"},
    {"Common.clearbtn", "RadialPicClearBtn"},
    {"Common.Savebtn", "LPENSaveBtn"},
    {"Common.Savebtn", "TPENSaveBtn"},
    {"Common.Savebtn", "RadialPicSaveBtn"},
    {"Update.UpdateFirmware", "btn_firmwareupdate"},
    {"LargePen.Label1", "LargePenNameLabel"},
    {"LargePen.Pressure", "label_pen_pressure"},
    {"LargePen.Pressure", "label_pen_pressure_2"},
    {"LargePen.Advanced", "LargePenPresspushButton"},
    {"LargePen.Advanced", "ThinPenPresspushButton"},
    {"LargePen.Soft", "label_soft"},
    {"LargePen.Soft", "label_soft_2"},
    {"LargePen.Firm", "label_firm"},
    {"LargePen.Firm", "label_firm_2"},
    {"LargePen.Eraser", "label_eraser"},
    {"LargePen.Eraser", "label_eraser_2"},
    {"LargePen.TopButton", "label_top"},
    {"LargePen.TopButton", "label_top_2"},
    {"LargePen.MidButton", "label_middle"},
    {"LargePen.BottomButton", "label_bottom"},
    {"LargePen.BottomButton", "label_bottom_2"},
    {"LargePen.CustomMenu", "LPenCustomMenuBtn"},
    {"LargePen.Resetbtn", "TPENRestoreBtn"},
    {"LargePen.Resetbtn", "LPENRestoreBtn"},
    {"ThinPen.Label1", "ThinPenNameLabel"},
    {"ThinPen.CustomMenu", "TPenCustomMenuBtn"},
    {"Radial.Resetbtn", "RadialPicRestoreBtn"},
    {"Preferences.tips", "PreferenceTips"},
    {"PenTablet.DisableTabletBtn", "DisableTabletLabel"},
    {"RemoteCustomizeAction.301", "label_30m"},
    {"RemoteCustomizeAction.303", "label_90m"},
    {"PenDisplayRestoreBtn", "ResetDisplay"},
    {"Preference.Resetbtn", "PreferenceRestoreBtn"},
    {"Preference.label1", "label_sleeptime"},
    {"Preference.Never", "label_Never"},
    {"Preference.VegaTab1", "PreferDisplayTabWidget", 0},
    {"Preference.VegaTab2", "PreferDisplayTabWidget", 1},
    {"Preference.VegaTab3", "PreferDisplayTabWidget", 2},
    {"Preference.Compensation", "PreferCompensationLabel"},
    {"Preference.DisableBtns", "PreferDisableBtnsLabel"},
    {"Preference.Brightness", "VegaBrightSlider", 0},
    {"Preference.BrightnessTips", "VegaBrightSlider", 1},
    {"Preference.Contrast", "VegaContrastSlider", 0},
    {"Preference.WakeWithPen", "PreferWakeWithPenLabel"},
    {"Preference.VegaApply", "RgbAppliedBtn1"},
    {"Preference.VegaApply", "RgbAppliedBtn2"},
    {"Preference.VegaApply", "RgbAppliedBtn3"},
    {"Preference.VegaApply", "RgbAppliedBtn4"},
    {"Preference.VegaApply", "RgbAppliedBtn5"},
    {"Preference.VegaApply", "RgbAppliedBtn6"},
    {"Preference.VegaApply", "RgbAppliedBtn7"},
    {"Preference.VegaApply", "RgbAppliedBtn9"},
    {"Preference.VegaApply", "RgbAppliedBtn10"},
    {"Preference.VegaApply", "RgbAppliedBtn11"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis1"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis2"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis3"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis4"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis5"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis6"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis7"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis9"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis10"},
    {"Preference.VegaApplied", "RgbAppliedBtnDis11"},
    {"Preference.DisplaySwitchLabel1", "DisplaySwitchLabel"},
    {"Preference.DisplaySwitchLabel2", "DisplaySwitchLabel2"},
    {"Preference.DisplaySwitchBtn", "DisplaySwitchBtn"},
    {"Vega.CursorOffset", "DisplaySwitchLabel4"},
    {"Vega.PenCalibration", "DisplaySwitchLabel6"},
    {"Vega.Recalibrate", "RecalibrateBtn"},
    {"Preference.DisplaySwitchLabel3", "DisplaySwitchLabel3"},
    {"ModePreference.Title", "RgbAppliedCustBtn11"},
    {"Preference.DisplayControlLabel3", "DisplayControlLabel3"},
    {"ModePreference.RgbLabelCustom", "RgbLabelCustom9"},
    {"ModePreference.RgbLabelCustom", "RgbLabelCustom11"},
    {"ModePreference.RgbLabelCustom", "RgbLabelCustom10"},
    {"Preference.L", "DisplayControlLabel1"},
    {"Preference.R", "DisplayControlLabel2"},
    {"Preference.DisplaySwitchLabel5", "DisplaySwitchLabel5"},
    {"Preference.DisplaySwitchLabel4", "DisplaySwitchLabel7"},
    {"Preference.DisplaySwitchLabel8", "DisplaySwitchLabel8"},
    {"Preference.DisplaySwitchLabel9_2", "DisplaySwitchLabel9"},
    {"Preference.DisplaySwitchLabel10", "DisplaySwitchLabel10"},
};

// The keys of the texts that may carry a link marker, and of their link addresses.
bool IsLinkAddressKey(const QString& key)
{
    // The suffix decides what Marked() writes: such a key's value ends up inside a link and is not
    // shown as text of its own.
    return key.endsWith(QLatin1String("_lnk"));
}
bool IsLinkTextKey(const QString& key)
{
    // Listed by name because the pairs do not follow one pattern: "DisplaySwitchTips6_lnk" belongs
    // to "DisplaySwitchTips6_2", so cutting off the suffix would give a key that is not in the
    // table. A new text with a link has to be added here, or its address never shows up in the
    // note.
    return key == QLatin1String("Preference.DisplaySwitchTips6_2") || key == QLatin1String("Preference.DisplaySwitchTips7")
        || key == QLatin1String("PenTablet.PenDisplayBassoTips3");
}

// Gives each key once, in the order of its first row. "Preference.VegaApply", for example, stands
// in ten rows but comes out as one key, which matters for the ini file and for the key count
// checked later.
QStringList TargetKeys()
{
    QStringList keys;
    for (const KeyTarget& target : kTargets) {
        // A linear search per row, which is enough for a table of this size and keeps the order
        // that a set would lose.
        if (!keys.contains(QLatin1String(target.key)))
            keys << QLatin1String(target.key);
    }
    return keys;
}

// The marked text of a key: the key between tildes, a link marker after it where the text
// may carry one, an address holding the mark for a link key.
QString Marked(const QString& key)
{
    // The closing tilde keeps keys apart that begin alike: "~Preference.ColorListView1~" is not
    // contained in "~Preference.ColorListView11~", while the bare key would be. A text sent to the
    // wrong row is therefore noticed.
    const QString mark = '~' + key + '~';
    if (IsLinkAddressKey(key))
        return QStringLiteral("https://example.test/") + mark;
    // The bracketed word becomes the link. Without it the note would stay plain, and the mark
    // inside the address of the matching "_lnk" key could not be found in the widget.
    if (IsLinkTextKey(key))
        return mark + QStringLiteral(" read [more]");
    return mark;
}

// The widget of an object name: one in the window, the sliders' own children left aside
// (each slider has a "PreferTipsButton1" of its own).
QWidget* FindTarget(const MainWindow& window, const QString& object)
{
    // Every page, also those built when first shown.
    window.form()->buildAll();
    // Collects all matches instead of taking the first, so that a name used twice can be told from
    // a name used once.
    QList<QWidget*> found;
    // The search goes through all levels below the window, so widgets inside pages and group boxes
    // are found as well.
    for (QWidget* widget : window.findChildren<QWidget*>(object)) {
        bool inSlider = false;
        // Starts at the parent, so a slider asked for by its own name is kept and only widgets
        // somewhere inside a slider are dropped. The climb goes up to the top, as the slider need
        // not be the direct parent.
        for (QObject* up = widget->parent(); up; up = up->parent())
            inSlider = inSlider || qobject_cast<VegaSettingQSlider*>(up);
        if (!inSlider)
            found << widget;
    }
    // No match and several matches both give null. An ambiguous object name thus fails the calling
    // case instead of checking an arbitrary widget.
    return found.size() == 1 ? found.first() : nullptr;
}

// Reads the help note behind a button, not the button itself. A note holds two text fields, one
// for rich text with a link and one for plain text, and the hidden state of the first tells which
// of them is in use.
QString NoteText(const TipsToolButton* button)
{
    const TipsWidget* note = button->GetTipsWidget();
    const auto* linkLabel = note->findChild<QLabel*>(QStringLiteral("TipsWidgetTextEdit1"));
    const auto* plain = note->findChild<QTextEdit*>(QStringLiteral("TipsWidgetTextEdit"));
    if (!linkLabel || !plain)
        return QStringLiteral("(no note)");
    // isHidden() tells the label's own state and works although the window is never shown;
    // isVisible() would be false for both fields. The label returns its markup, so callers can
    // check the href, while the text edit returns its text without markup.
    return linkLabel->isHidden() ? plain->toPlainText() : linkLabel->text();
}

// The text a widget shows at an entry (see KeyTarget).
QString TextOf(const QWidget* widget, int index)
{
    // The widget's type picks the way to its text, with the plain "text" property as the last
    // resort. The widget must not be null. A row outside the list gives a readable placeholder, so
    // a failed comparison shows what went wrong.
    if (const auto* list = qobject_cast<const QListWidget*>(widget))
        return list->item(index) ? list->item(index)->text() : QStringLiteral("(no row)");
    // An index outside the combo gives an empty string here, and the same holds for the tabs
    // below, so a wrong index shows up as a differing text and not as a crash.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->itemText(index);
    if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
        return tabs->tabText(index);
    if (const auto* slider = qobject_cast<const VegaSettingQSlider*>(widget)) {
        // The slider's title and help button are reached through its own form, because
        // FindTarget() leaves out everything inside a slider.
        const VegaSettingQSlider::Form& form = slider->GetForm();
        return index == 0 ? form.PreferLabel1->text() : NoteText(form.PreferTipsButton1);
    }
    // Has to come before the "text" property at the end, which would ask for a text on the button
    // itself instead of its note.
    if (const auto* tips = qobject_cast<const TipsToolButton*>(widget))
        return NoteText(tips);
    // QTextEdit has no "text" property, so without this branch its content would read as empty.
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    // Covers labels and buttons through one property name. A widget without that property gives an
    // empty string.
    return widget->property("text").toString();
}

// Every text of kTargets, in its order.
QStringList AllTargetTexts(const MainWindow& window)
{
    // Snapshot of the whole window as one line per table row. Two snapshots can be compared entry
    // by entry, since entry i belongs to kTargets[i] in both.
    QStringList texts;
    for (const KeyTarget& target : kTargets) {
        const QWidget* widget = FindTarget(window, QLatin1String(target.object));
        // All three values go in with one arg() call, so a percent sign and digit inside a
        // widget's text are not taken for a placeholder. A widget that is not found still adds its
        // line, which keeps the list in step with the table.
        texts << QStringLiteral("%1 on %2: %3")
                     .arg(QLatin1String(target.key), QLatin1String(target.object),
                          widget ? TextOf(widget, target.index) : QStringLiteral("(no widget)"));
    }
    return texts;
}

// Turns an icon into pixels that can be compared with ==, because QIcon has no comparison of its
// own. An icon that cannot be loaded gives a null image.
QImage IconImage(const QIcon& icon)
{
    // One fixed format for all, since images of different formats compare as unequal even where
    // they look the same.
    return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test calls initTestCase() once, then each case or data row followed by cleanup(), and
// cleanupTestCase() at the end. A case writes a language file, builds a window on it through one
// of the three helpers and compares it with fixed texts or with m_Form. The language folder is
// what one case could leave behind for the next, which is why cleanup() removes it.
class MainWindowLanguageTextsTest : public QObject {
    Q_OBJECT

public:
    // Keeps a reference only, so the environment must outlive the test object; main() declares it
    // first.
    explicit MainWindowLanguageTextsTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void withoutLanguageFolderShowsEnglish();
    void generatedEnglishIniMatchesTheBuiltInTexts();
    void markedTextsReachTheirWidgets();
    void textlessKeysKeepTheirFallback_data();
    void textlessKeysKeepTheirFallback();
    void helpButtonsFollowTheirLabels_data();
    void helpButtonsFollowTheirLabels();
    void leftHandLetterPlacesTheHandednessSwitch_data();
    void leftHandLetterPlacesTheHandednessSwitch();
    void pcoipHelpButtonsWaitHidden();

private:
    // Put together anew at each call from the environment's user folder. The helpers also take the
    // folder they create from this path, so the location is set in one place; cleanup() names the
    // folder itself.
    QString LanguageFile() const { return m_Env.userFolder() + QStringLiteral("/language/English.ini"); }
    // The window built on a language file of these raw ini lines in the section "language".
    std::unique_ptr<MainWindow> WindowWithLines(const QByteArray& lines);
    // The window built on a language file of these texts.
    std::unique_ptr<MainWindow> WindowWithTexts(const QList<QPair<QString, QString>>& texts);
    // The window built without a language folder.
    std::unique_ptr<MainWindow> WindowWithoutLanguage();

    const AppTestEnvironment& m_Env;
    // Stays empty. It serves as the program folder, and Qt removes it together with the test
    // object.
    QTemporaryDir m_Program;
    // Owns the reference widgets of m_Form and is never shown. As a widget member it requires that
    // the QApplication exists before the test object is made.
    QMainWindow m_FormHost;
    Ui::MainWindow m_Form; // where the form puts the widgets before any text is set
};

// Runs before the first case. A failed check in here returns early, and Qt Test then runs none of
// the cases, so they can rely on what is prepared here without checking it again.
void MainWindowLanguageTextsTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    // Set before any window exists, because the program folder is process-wide state that the
    // window's start-up goes by.
    StartupConfig::SetProgramFolder(m_Program.path());
    QVERIFY(platform::UserProfile::ensureParentFolder(m_Env.home().toStdString()));
    // Applied before the reference form and the windows are built. A style sheet can change fonts
    // and paddings and with them the size hints, and the layout cases compare such widths and
    // positions.
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
    // The reference gets no language texts, so its geometry shows the form's own places.
    // buildAll() is needed because some pages are otherwise built only when first shown, and the
    // layout cases look up widgets here by name and use them without a null check.
    m_Form.setupUi(&m_FormHost);
    m_Form.buildAll();
}

void MainWindowLanguageTextsTest::cleanupTestCase()
{
    // Clears the process-wide setting, as the folder it points to is deleted when the test object
    // goes.
    StartupConfig::SetProgramFolder(QString());
}

void MainWindowLanguageTextsTest::cleanup()
{
    // Called after each data row too, and also when a case has failed, so no row starts with the
    // language file of the row before. With no folder there it does nothing.
    QDir(m_Env.userFolder() + QStringLiteral("/language")).removeRecursively();
}

// Writes the bytes as they are, which the fallback rows need: QSettings would put quotes around a
// text such as "User, Mode" and read it back as one string, so it could not produce the value that
// is read as a list.
std::unique_ptr<MainWindow> MainWindowLanguageTextsTest::WindowWithLines(const QByteArray& lines)
{
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns a pointer, hence the lambda without a result. A failed check marks the case as
    // failed and ends only the lambda.
    [&] {
        // mkpath() also succeeds if the folder is already there. It is needed because cleanup()
        // removes the folder and opening a file does not create one.
        QVERIFY(QDir().mkpath(QFileInfo(LanguageFile()).absolutePath()));
        QFile file(LanguageFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The section header is added here, so callers pass only key lines, each with its own line
        // end. The file is closed as the lambda ends, which puts the bytes on disk before the
        // window is built.
        file.write("[language]\n" + lines);
    }();
    return std::make_unique<MainWindow>();
}

// Writes through QSettings, which quotes and escapes as needed, so each text comes back as the
// same single string even with commas or brackets in it.
std::unique_ptr<MainWindow>
MainWindowLanguageTextsTest::WindowWithTexts(const QList<QPair<QString, QString>>& texts)
{
    // QSettings adds to a file that exists, so keys of an earlier file would otherwise stay. With
    // no file there the call has no effect.
    QFile::remove(LanguageFile());
    // A lambda for the same reason as in WindowWithLines(); its end also destroys the QSettings
    // object before the window reads the file.
    [&] {
        QVERIFY(QDir().mkpath(QFileInfo(LanguageFile()).absolutePath()));
        QSettings file(LanguageFile(), QSettings::IniFormat);
        file.beginGroup(kGroup);
        for (const auto& [key, text] : texts)
            file.setValue(key, text);
        file.endGroup();
        // setValue() only changes the values in memory. The sync writes them, and only after it
        // does status() tell whether the writing worked.
        file.sync();
        QCOMPARE(file.status(), QSettings::NoError);
    }();
    return std::make_unique<MainWindow>();
}

std::unique_ptr<MainWindow> MainWindowLanguageTextsTest::WindowWithoutLanguage()
{
    // Removes the folder itself and does not count on cleanup(), so a case may call this after it
    // has written a language file.
    QDir(m_Env.userFolder() + QStringLiteral("/language")).removeRecursively();
    return std::make_unique<MainWindow>();
}

void MainWindowLanguageTextsTest::withoutLanguageFolderShowsEnglish()
{
    const auto window = WindowWithoutLanguage();
    Ui::MainWindow* f = window->form();

    const QListWidget* colours = f->preferences()->PreferColorListView;
    // Expected rows from top to bottom. The trailing blanks of "Pantone    " belong to the text.
    // Row 7 is the empty gap, which has no key, and that is why kTargets jumps from row 6 to row
    // 8.
    const struct {
        QString text;
        bool hidden;
    } rows[] = {
        {"Adobe RGB", false}, {"sRGB", false},          {"REC 709", false},       {"DCI P3", false},
        {"REC 2020", false},  {"ACES", true},           {"Pantone    ", false},   {"", false},
        {"Calibration 1", true}, {"Calibration 2", true}, {"User Mode", false},
    };
    // Must come before the loop: on a different count QCOMPARE leaves the case, so the loop cannot
    // read past the end of the expected rows.
    QCOMPARE(colours->count(), int(std::size(rows)));
    for (int row = 0; row < colours->count(); ++row) {
        const QListWidgetItem* item = colours->item(row);
        QCOMPARE(item->text(), rows[row].text);
        QCOMPARE(item->isHidden(), rows[row].hidden);
        QCOMPARE(item->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Only the gap cannot be chosen.
        QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), row != 7);
    }
    // The first colour row is both current and selected, and the second tab widget shows its first
    // page to match.
    QCOMPARE(colours->currentRow(), 0);
    QVERIFY(colours->item(0)->isSelected());
    QCOMPARE(f->preferences()->PreferDisplayTabWidget2->currentIndex(), 0);
    // The label has the registered sign as markup, while the list row of the same key,
    // "Preference.ColorListView9", has blanks after the name. Built in, one key can thus show
    // differently in its two places.
    QCOMPARE(f->preferences()->RgbLabel7->text(), QStringLiteral("Pantone<font>&reg;</font>"));
    QCOMPARE(f->preferences()->RgbLabel7_2->text(), QStringLiteral("<font>&reg;</font>"));
    QCOMPARE(f->preferences()->RgbLabel11->text(), QStringLiteral("User Mode"));

    const QStringList orientations{"Landscape (0" + kDegree + ")", "Portrait (90" + kDegree + ")",
                                   "Landscape flipped (180" + kDegree + ")", "Portrait flipped (270" + kDegree + ")"};
    // The list the combo hands out and its entry count are checked separately, so both have to
    // agree on the four orientations.
    QCOMPARE(f->preferences()->comboBox_DisplaySwitch->GetItemList(), orientations);
    QCOMPARE(f->preferences()->comboBox_DisplaySwitch->count(), orientations.size());

    // Hidden until an update, a uniformity setting or PCoIP software needs them.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             f->btn_update, f->btn_firmwareupdate, f->preferences()->PreferCompensationLabel, f->preferences()->PreferTipsButton3,
             f->preferences()->PreferCompensationCheckBox, f->preferences()->PreferDispRgbTips1, f->preferences()->PreferTipsButton4, f->preferences()->PreferTipsButton5,
             f->preferences()->PreferTipsButton6})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));

    // The form's texts stay, the contrast slider is not titled "Brightness", and without a
    // text the brightness slider has no help button.
    QCOMPARE(f->preferences()->label_Never->text(), QStringLiteral("Never"));
    QCOMPARE(f->preferences()->VegaBrightSlider->GetForm().PreferLabel1->text(), QStringLiteral("Brightness"));
    QCOMPARE(f->preferences()->VegaContrastSlider->GetForm().PreferLabel1->text(), QStringLiteral("Contrast"));
    // Asks for the button's own hidden state, which is meaningful although the window is not
    // shown. markedTextsReachTheirWidgets() checks the opposite, with a text in the file.
    QVERIFY(f->preferences()->VegaBrightSlider->GetForm().PreferTipsButton1->isHidden());

    // Help notes: a plain one, and the links to the built-in support articles.
    QVERIFY(NoteText(f->preferences()->DisBtnTipsButton).startsWith(QStringLiteral("Disabling the buttons on the tablet")));
    QCOMPARE(f->preferences()->DisplaySwitchTips1->GetTipsWidget()->findChild<QWidget*>("TipsWidget1")->size(), QSize(440, 309));
    // Checks the piece of markup from the address to the words after the link, so both the target
    // and the bracketed part turned into the link have to be right.
    const QString mirrored = NoteText(f->preferences()->DisplaySwitchTips7);
    QVERIFY2(mirrored.contains("href=\"" + SupportArticles::kMirroredDisplayCursor + "\">Learn more</a> about"),
             qPrintable(mirrored));
    for (TipsToolButton* pcoip : {f->preferences()->PreferTipsButton4, f->preferences()->PreferTipsButton5, f->preferences()->PreferTipsButton6}) {
        const QString note = NoteText(pcoip);
        QVERIFY2(note.contains("href=\"" + SupportArticles::kPcoipDisabledSettings + "\">click here</a>"),
                 qPrintable(note));
    }
    // The built-in notes of these two buttons differ by one blank before the link. The comparison
    // with the shipped file below makes up for just this difference.
    QVERIFY(NoteText(f->preferences()->PreferTipsButton4).contains(QStringLiteral("on this, <a ")));
    QVERIFY(NoteText(f->preferences()->PreferTipsButton5).contains(QStringLiteral("on this,<a ")));
    // A text without a link marker stays plain.
    QVERIFY(NoteText(f->preferences()->DisplaySwitchTips6).startsWith(QStringLiteral("This feature will allow you")));
}

// The shipped English.ini and the built-in texts agree: the window looks the same with it
// as without any language file.
void MainWindowLanguageTextsTest::generatedEnglishIniMatchesTheBuiltInTexts()
{
    // The path of the generated file comes from the build as a string literal macro.
    const QString generated = QStringLiteral(STYLORA_GENERATED_ENGLISH_INI);
    QSettings english(generated, QSettings::IniFormat);
    QCOMPARE(english.status(), QSettings::NoError);
    english.beginGroup(kGroup);
    // First the file alone is checked, key by key, so an absent key is reported by its name and
    // not as a differing widget later on.
    for (const QString& key : TargetKeys()) {
        QVERIFY2(english.contains(key), qPrintable(key + " is not in English.ini"));
        // A value with a comma and no quotes is read as a string list, whose toString() is empty.
        // The type check catches this before the text is looked at.
        QCOMPARE(english.value(key).typeId(), int(QMetaType::QString));
        // Only the brightness slider's help has no English text.
        QCOMPARE(english.value(key).toString().isEmpty(), key == QLatin1String("Preference.BrightnessTips"));
    }
    QCOMPARE(english.value("Preference.DisplaySwitchTips6_lnk").toString(), SupportArticles::kMirroredDisplayCursor);
    QCOMPARE(english.value("Preference.DisplaySwitchTips7_lnk").toString(), SupportArticles::kMirroredDisplayCursor);
    QCOMPARE(english.value("PenTablet.PenDisplayBassoTips3_lnk").toString(), SupportArticles::kPcoipDisabledSettings);

    // Filled from a window that is destroyed at the end of the block, before the shipped file is
    // put in place, so the two windows never exist at the same time.
    QStringList builtIn;
    {
        const auto window = WindowWithoutLanguage();
        builtIn = AllTargetTexts(*window);
    }
    // The folder was just removed by WindowWithoutLanguage(), and QFile::copy() neither creates
    // folders nor overwrites an existing file.
    QVERIFY(QDir().mkpath(QFileInfo(LanguageFile()).absolutePath()));
    QVERIFY(QFile::copy(generated, LanguageFile()));
    // Built directly, because each of the helpers would replace or remove the file copied above.
    const auto window = std::make_unique<MainWindow>();
    QStringList shipped = AllTargetTexts(*window);
    QCOMPARE(shipped.size(), builtIn.size());
    for (int i = 0; i < shipped.size(); ++i) {
        // The PCoIP note's one text of the file goes to all three buttons; built in, the
        // colour and display pages' buttons have no blank before the link.
        const QString object = QLatin1String(kTargets[i].object);
        // Changes the shipped side only: "on this, <a " becomes "on this,<a " as in the built-in
        // text. Each of the two buttons has two rows in the table, one for the text and one for
        // the address, and both pass through here. PreferTipsButton4 is compared unchanged.
        if (object == QLatin1String("PreferTipsButton5") || object == QLatin1String("PreferTipsButton6"))
            shipped[i].replace(QStringLiteral("on this, <a "), QStringLiteral("on this,<a "));
        QCOMPARE(shipped.at(i), builtIn.at(i));
    }
}

void MainWindowLanguageTextsTest::markedTextsReachTheirWidgets()
{
    const QStringList keys = TargetKeys();
    // A guard on the table itself. A row with a new key changes this number and needs it adjusted;
    // a further widget for a known key does not.
    QCOMPARE(keys.size(), 95);
    QList<QPair<QString, QString>> texts;
    for (const QString& key : keys)
        texts.append({key, Marked(key)});
    // All keys go into one file and one window, so a mark that lands on another key's widget is
    // seen as well.
    const auto window = WindowWithTexts(texts);

    for (const KeyTarget& target : kTargets) {
        const QString where = QStringLiteral("%1 on %2 (%3)").arg(target.key, target.object).arg(target.index);
        // The table's entry must lead to one widget only; checked first, since TextOf() needs a
        // valid pointer.
        const QWidget* widget = FindTarget(*window, QLatin1String(target.object));
        QVERIFY2(widget, qPrintable(where + ": no single widget of that name"));
        const QString text = TextOf(widget, target.index);
        // Looks for the mark inside the text instead of comparing the whole, as notes with a link
        // add markup around it. For an address key the mark is found in the href.
        QVERIFY2(text.contains('~' + QLatin1String(target.key) + '~'), qPrintable(where + ": " + text));
    }
    // With a text of its own the brightness slider shows its help button.
    QVERIFY(!window->form()->preferences()->VegaBrightSlider->GetForm().PreferTipsButton1->isHidden());
}

void MainWindowLanguageTextsTest::textlessKeysKeepTheirFallback_data()
{
    // The lines go below the section header as they are; index and expected text are used as in
    // KeyTarget and TextOf().
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // The file holds another text, so that it is read at all.
    const QByteArray other = "Preference.R=Rechts\n";
    QTest::newRow("form text, key empty") << other + "Preference.Never=\n" << "label_Never" << -1 << "Never";
    QTest::newRow("form text of a resizing button, key empty")
        << other + "PenDisplayRestoreBtn=\n" << "ResetDisplay" << -1 << "RESET DISPLAY";
    // The comma makes this a list, which counts as no text. The form's "Color Settings" has no
    // comma, so the result can be told from the list's parts joined again as "Color, Settings".
    QTest::newRow("form text, key read as a list")
        << other + "Preference.VegaTab2=Color, Settings\n" << "PreferDisplayTabWidget" << 1 << "Color Settings";
    // The counterpart to the fallback rows: it shows that the file is read, so a fallback in the
    // other rows comes from the key and not from an ignored file.
    QTest::newRow("form text of a key found") << other << "DisplayControlLabel2" << -1 << "Rechts";
    QTest::newRow("built-in text, key missing") << other << "PreferColorListView" << 6 << "Pantone    ";
    QTest::newRow("built-in text, key empty")
        << other + "Preference.DisplaySwitch2=\n" << "comboBox_DisplaySwitch" << 1 << "Portrait (90" + kDegree + ")";
    // The same list case for a text that is built in and not held by the form: two parts, "User"
    // and "Mode", are not joined but replaced by the built-in text.
    QTest::newRow("built-in text, key read as a list")
        << other + "Preference.ColorListView11=User, Mode\n" << "RgbLabel11" << -1 << "User Mode";
    QTest::newRow("built-in note, key empty")
        << other + "Preference.DisplaySwitchTips4=\n" << "DisplaySwitchTips4" << -1
        << "Here you can purposefully offset your cursor from the pen tip.";
    // Text and address fall back separately. The file's sentence is used, "[hier]" turns into the
    // link with the built-in address, and the full stop stays behind it. The expected markup has
    // to match to the blank, with two of them before href.
    QTest::newRow("link address missing: the built-in one")
        << other + "Preference.DisplaySwitchTips6_2=Siehe [hier].\n" << "DisplaySwitchTips6" << -1
        << "Siehe <a style='color:darkblue;'  href=\"" + SupportArticles::kMirroredDisplayCursor + "\">hier</a>.";
}

void MainWindowLanguageTextsTest::textlessKeysKeepTheirFallback()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, object);
    QFETCH(int, index);
    QFETCH(QString, expected);
    const auto window = WindowWithLines(lines);
    const QWidget* widget = FindTarget(*window, object);
    // TextOf() uses the pointer without a check, so a widget that is not found has to end the row
    // here.
    QVERIFY(widget);
    QCOMPARE(TextOf(widget, index), expected);
}

void MainWindowLanguageTextsTest::helpButtonsFollowTheirLabels_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tips");
    QTest::addColumn<int>("maxWidth"); // 0: none
    QTest::addColumn<bool>("capped");  // the text is wider than the maximum

    // Wide enough to pass the maxima of 200, 170 and 165 pixels used below. For the one of 320 the
    // text is doubled.
    const QString longText = QStringLiteral("A label text far too long for the room the page gives it beside its note");
    QTest::newRow("display switch, long") << "Preference.DisplaySwitchLabel1" << longText << "DisplaySwitchLabel"
                                          << "DisplaySwitchTips1" << 200 << true;
    QTest::newRow("display switch, short") << "Preference.DisplaySwitchLabel1" << "Cycle" << "DisplaySwitchLabel"
                                           << "DisplaySwitchTips1" << 200 << false;
    // With no maximum the label takes its full width even for the long text, so capped is false
    // although the text is as long as in the first row.
    QTest::newRow("virtual control, long: no maximum") << "Preference.DisplaySwitchLabel2" << longText
                                                       << "DisplaySwitchLabel2" << "DisplaySwitchTips2" << 0 << false;
    QTest::newRow("cursor offset, long") << "Vega.CursorOffset" << longText << "DisplaySwitchLabel4"
                                         << "DisplaySwitchTips4" << 170 << true;
    QTest::newRow("orientation, long") << "Preference.DisplaySwitchLabel8" << longText << "DisplaySwitchLabel8"
                                       << "DisplaySwitchTips6" << 165 << true;
    QTest::newRow("cursor placement, long") << "Preference.DisplaySwitchLabel10" << longText + longText
                                            << "DisplaySwitchLabel10" << "DisplaySwitchTips7" << 320 << true;
    QTest::newRow("tablet buttons, short") << "PenTablet.DisableTabletBtn" << "Aus" << "DisableTabletLabel"
                                           << "DisBtnTipsButton" << 0 << false;
    QTest::newRow("colour mode, long: no maximum") << "Preference.ColorListView1" << longText << "RgbLabel1"
                                                   << "PreferDispRgbTips1" << 0 << false;
}

void MainWindowLanguageTextsTest::helpButtonsFollowTheirLabels()
{
    // Each row puts a single key into the file, so only the label under test gets a text from it.
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, tips);
    QFETCH(int, maxWidth);
    QFETCH(bool, capped);
    const auto window = WindowWithTexts({{key, text}});
    const QWidget* labelWidget = FindTarget(*window, label);
    const QWidget* tipsWidget = FindTarget(*window, tips);
    QVERIFY(labelWidget && tipsWidget);
    QCOMPARE(labelWidget->property("text").toString(), text);

    // The width the label would like to have for its text in the current font and style; it is
    // measured at run time and not written down as a number.
    const int natural = labelWidget->sizeHint().width();
    // Checks the row itself: the text must lie on the side of the maximum the row claims. With
    // other fonts a "long" text could fit, and the row would then test the wrong branch.
    QCOMPARE(maxWidth > 0 && natural > maxWidth, capped);
    // The label keeps the form's place, and the button keeps its height on the page; only the
    // button's x may differ from the reference form.
    QCOMPARE(labelWidget->pos(), m_FormHost.findChild<QWidget*>(label)->pos());
    QCOMPARE(tipsWidget->y(), m_FormHost.findChild<QWidget*>(tips)->y());
    if (capped) {
        // A capped label gets the maximum as its width and the button's height, and the button
        // follows without a gap. With the label at x 10 and a maximum of 200, the button stands at
        // 210.
        QCOMPARE(labelWidget->size(), QSize(maxWidth, tipsWidget->height()));
        QCOMPARE(tipsWidget->x(), labelWidget->x() + maxWidth);
    } else {
        // A label that fits is as wide as its text, with 4 pixels before the button. At x 10 and a
        // natural width of 35, the button stands at 49.
        QCOMPARE(labelWidget->width(), natural);
        QCOMPARE(tipsWidget->x(), labelWidget->x() + natural + 4);
    }
}

void MainWindowLanguageTextsTest::leftHandLetterPlacesTheHandednessSwitch_data()
{
    QTest::addColumn<QByteArray>("lines"); // null: no language file
    QTest::addColumn<QString>("letterText");
    QTest::addColumn<bool>("moves");
    QTest::newRow("longer word") << QByteArray("Preference.L=Links\n") << "Links" << true;
    // A file without the letter: the key table's "L", placed as English.ini places it.
    QTest::newRow("empty: the key table's letter") << QByteArray("Preference.L=\n") << "L" << true;
    // A default QByteArray is null, which differs from a file with an empty value. This is what
    // chooses the helper in the test.
    QTest::newRow("no language file: the form's places") << QByteArray() << "L" << false;
}

void MainWindowLanguageTextsTest::leftHandLetterPlacesTheHandednessSwitch()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, letterText);
    QFETCH(bool, moves);
    // isNull() and not isEmpty(): only the null value stands for no file at all, while empty bytes
    // would still write a file with the section header.
    const auto window = lines.isNull() ? WindowWithoutLanguage() : WindowWithLines(lines);
    const QLabel* letter = window->form()->preferences()->DisplayControlLabel1;
    const QWidget* handedness = window->form()->preferences()->PreferDisBtnVirtualControlgroupBox;
    // Taken from the untouched reference form, as the window under test may already have moved its
    // own widgets.
    const QRect formLetter = m_Form.preferences()->DisplayControlLabel1->geometry();
    QCOMPARE(letter->text(), letterText);
    if (moves) {
        QCOMPARE(letter->pos(), formLetter.topLeft());
        // The letter shrinks or grows to its text, and the switch starts at its right edge on the
        // same top line. A letter at (20, 8) with a width of 31 puts the switch at (51, 8).
        QCOMPARE(letter->size(), letter->sizeHint());
        QCOMPARE(handedness->pos(), QPoint(letter->x() + letter->width(), letter->y()));
    } else {
        // Without a language file nothing is laid out again, so position and size of both widgets
        // equal the form's.
        QCOMPARE(letter->geometry(), formLetter);
        QCOMPARE(handedness->geometry(), m_Form.preferences()->PreferDisBtnVirtualControlgroupBox->geometry());
    }
}

void MainWindowLanguageTextsTest::pcoipHelpButtonsWaitHidden()
{
    const auto window = WindowWithoutLanguage();
    Ui::MainWindow* f = window->form();
    // Loaded from the same resources the buttons use, to compare what they show and not which path
    // was set.
    const QImage active = IconImage(QIcon(QStringLiteral(":/image/Res/Action-Info.png")));
    const QImage inactive = IconImage(QIcon(QStringLiteral(":/image/Res/iconmonstrwarning.png")));
    // Two icons that failed to load would both be null and equal, and two equal icons could not
    // show a change of state. Either would let the comparisons below pass without meaning.
    QVERIFY(!active.isNull() && !inactive.isNull() && active != inactive);
    for (TipsToolButton* button : {f->preferences()->PreferTipsButton4, f->preferences()->PreferTipsButton5, f->preferences()->PreferTipsButton6}) {
        QVERIFY(button->isHidden());
        QCOMPARE(IconImage(button->icon()), inactive);
        QCOMPARE(button->GetTipsWidget()->findChild<QWidget*>("TipsWidget1")->size(), QSize(220, 140));
        // Switching the button on changes its icon and also places its note: 22 pixels to the
        // right of the button's top left corner on the screen and 10 above it. A button at (300,
        // 200) has its note at (322, 190).
        button->setButtonStatus(true);
        QCOMPARE(IconImage(button->icon()), active);
        QCOMPARE(button->GetTipsWidget()->pos(), button->mapToGlobal(QPoint(0, 0)) + QPoint(22, -10));
        button->setButtonStatus(false);
    }
}

// The order of the three objects matters. The environment sets up the temporary home before Qt
// starts, and the test object holds widgets, which need the QApplication. They are destroyed in
// reverse, so the widgets go before the application and the temporary home goes last.
int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    MainWindowLanguageTextsTest test(env);
    // Returns zero when all cases pass, so the process's exit code tells the result to whatever
    // runs the test.
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowLanguageTextsTest.moc"
