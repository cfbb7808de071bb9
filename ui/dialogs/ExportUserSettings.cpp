/*
 * Runs the settings export as a dialog of two pages: the first picks all settings or one
 * application's, the second names the file. OK passes the choice to the embedded
 * ExportConfigWidget and turns the page; the export button hides the dialog, has that widget write
 * the file and then accepts. The combo's current row holds the chosen application throughout, and
 * m_AppEntries and m_AppNames are filled in step with its rows. A mouse press on the combo is
 * caught by the event filter, which opens a separate list that reports a row back.
 */
#include "ui/dialogs/ExportUserSettings.h"

#include "ui/dialogs/ExportComAppList.h"
#include "ui/dialogs/ExportConfigWidget.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/TextLayout.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace {

// Row 0 of the combo, used untranslated both as the shown name and as the entry handed to
// ExportConfigWidget.
const QString kExportOther = QStringLiteral("Other");
const QSize kHelpIconSize(36, 36);
const int kExportTipsWidth = 219;
// Between the help button and its note's frame.
const int kExportTipsGap = 4;
// Measured from the page's edge, not from the text: the tip label starts at x = 30, so 32 leaves 2
// px between the text's end and the button.
const int kHelpButtonGap = 32;
const int kHelpButtonY = 75;

} // namespace

// Gives the entry for the export and the name for the list. For a file Paint.exe with the note
// name Sketch these are "Sketch(Paint.exe)" and "Sketch"; with no note, or an empty name in it,
// "Paint.exe" and "Paint". constFind leaves the notes map unchanged when the path has none.
ExportUserSettings::AppListEntry ExportUserSettings::AppListEntryOf(const QString& path)
{
    const QString fileName = CXmlConfig::FileNameOfPath(path);
    const auto note = g_mapAppListNotes.constFind(path);
    if (note != g_mapAppListNotes.cend() && !note->name.isEmpty())
        return { note->name + QLatin1Char('(') + fileName + QLatin1Char(')'), note->name };
    // The last dot counts, so "my.tool.exe" is shown as "my.tool"; a name without a dot is shown
    // whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return { fileName, dot >= 0 ? fileName.left(dot) : fileName };
}

ExportUserSettings::ExportUserSettings(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    setObjectName(QStringLiteral("ExportUserSettings"));
    resize(kNamingSize);
    BuildForm();
    SetShadowEffect(ui->DefineKeystrokeWidget);
    InitLanguageUI();
    ui->stackedWidget->setCurrentIndex(0);
    // The first page is already current here, so setCurrentIndex(0) emits no currentChanged and
    // the slot that sizes the window does not run. The choice page's sizes are therefore set by
    // hand.
    resize(kChoiceSize);
    ui->DefineKeystrokeWidget->resize(kChoiceFrame);

    // Must follow InitLanguageUI, which sets the note's text: the height fitted below depends on
    // it.
    TipsToolButton* help = ui->TipsButton;
    help->setIconSize(kHelpIconSize);
    help->SetIcons(QStringLiteral(":/image/Res/Helpicon2-Active.png"),
                   QStringLiteral(":/image/Res/Helpicon2-Inactive.png"));
    // The note right of the button and level with it, as tall as its text: the radio
    // buttons' labels below stay in sight.
    const int tipsHeight = help->GetTipsWidget()->FittedHeight(kExportTipsWidth);
    help->SetTipsSize(kExportTipsWidth, tipsHeight);
    // Subtracting the window margin places the note's frame, not its window, 4 px from the button.
    // The vertical term centres it: for a 36 px button and a 60 px note it is -12 before the
    // margin, so the note reaches above the button.
    help->SetTipsOffset(help->width() + kExportTipsGap - TipsWidget::kWindowMargin,
                        (help->height() - tipsHeight) / 2 - TipsWidget::kWindowMargin);

    m_bComboHover = false;
    ui->ExportSettingAPPCombox->installEventFilter(this);
}

ExportUserSettings::~ExportUserSettings() = default;

void ExportUserSettings::BuildForm()
{
    using FormBuilder::Place;
    using FormBuilder::PlaceButton;
    using FormBuilder::PlaceLabel;
    Form& f = *ui;
    f.DefineKeystrokeWidget = Place<QWidget>(this, "DefineKeystrokeWidget", { QPoint(10, 10), kNamingFrame });
    f.stackedWidget = Place<QStackedWidget>(f.DefineKeystrokeWidget, "stackedWidget", { 0, 0, 570, 477 });

    f.page = FormBuilder::Create<QWidget>(f.stackedWidget, "page");
    f.ExportUserSettingTitlelabel = PlaceLabel(f.page, "ExportUserSettingTitlelabel", { 30, 24, 510, 32 },
                                               QStringLiteral("Export User Settings"));
    f.ExportSettingSelectTipLabel = PlaceLabel(f.page, "ExportSettingSelectTipLabel", { 30, 75, 420, 36 },
                                               QStringLiteral("Select the settings to export"));
    f.TipsButton = Place<TipsToolButton>(f.page, "TipsButton", { 250, kHelpButtonY, 36, 36 });
    f.ExportAllSettingRadioButton = Place<QRadioButton>(f.page, "ExportAllSettingRadioButton", { 40, 122, 490, 26 });
    f.ExportAllSettingRadioButton->setText(QStringLiteral("All settings for all devices"));
    f.ExportRemoteSettingRadio = Place<QRadioButton>(f.page, "ExportRemoteSettingRadio", { 40, 156, 490, 26 });
    f.ExportRemoteSettingRadio->setText(QStringLiteral("Application-specific settings for the Key Pod remote"));
    f.ExportDialogGroupBox = Place<QGroupBox>(f.page, "ExportDialogGroupBox", { 64, 188, 466, 52 });
    // toggled fires only on a change, so the state matching the unchecked remote radio is set
    // here. Disabling the group also disables the combo inside it.
    f.ExportDialogGroupBox->setEnabled(false);
    f.ExportAppLabel = PlaceLabel(f.ExportDialogGroupBox, "ExportAppLabel", { 0, 8, 160, 36 },
                                  QStringLiteral("Application:"));
    f.ExportSettingAPPCombox = Place<QComboBox>(f.ExportDialogGroupBox, "ExportSettingAPPCombox", { 170, 8, 277, 36 });
    f.RemoteKeystoreDiaCancelBtn = PlaceButton(f.page, "RemoteKeystoreDiaCancelBtn", { 117, 262, 152, 40 },
                                               QStringLiteral("CANCEL"));
    f.RemoteKeystoreDiaOKBtn = PlaceButton(f.page, "RemoteKeystoreDiaOKBtn", { 301, 262, 152, 40 },
                                           QStringLiteral("OK"));
    // The order of the two addWidget calls fixes the page indices, 0 for the choice and 1 for the
    // naming, that the slots use.
    f.stackedWidget->addWidget(f.page);

    f.page_2 = FormBuilder::Create<QWidget>(f.stackedWidget, "page_2");
    f.ExportSettingSelectTipLabel2 = PlaceLabel(f.page_2, "ExportSettingSelectTipLabel2", { 25, 24, 470, 32 },
                                                QStringLiteral("Name Your Export File"));
    f.ExportUserSettingWidget = new ExportConfigWidget(f.page_2);
    f.ExportUserSettingWidget->setObjectName(QStringLiteral("ExportUserSettingWidget"));
    f.ExportUserSettingWidget->move(25, 72);
    f.KeyStrokeDialogCancelBtn = PlaceButton(f.page_2, "KeyStrokeDialogCancelBtn", { 92, 414, 152, 40 },
                                             QStringLiteral("BACK"));
    f.KeyStrokeDialogOKBtn = PlaceButton(f.page_2, "KeyStrokeDialogOKBtn", { 276, 414, 152, 40 },
                                         QStringLiteral("EXPORT"));
    f.stackedWidget->addWidget(f.page_2);

    connect(f.RemoteKeystoreDiaCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.RemoteKeystoreDiaOKBtn, &QPushButton::clicked, this, &ExportUserSettings::on_OkButtonClicked);
    connect(f.KeyStrokeDialogCancelBtn, &QPushButton::clicked, this, &ExportUserSettings::on_BackButtonClicked);
    connect(f.KeyStrokeDialogOKBtn, &QPushButton::clicked, this, &ExportUserSettings::on_ExportButtonClicked);
    connect(f.ExportRemoteSettingRadio, &QRadioButton::toggled, this,
            &ExportUserSettings::on_ExportRemoteSettingRadio_toggled);
    // Connected after both pages are in: adding the first page to an empty stack makes it current
    // and emits currentChanged, which would otherwise reach the slot during building.
    connect(f.stackedWidget, &QStackedWidget::currentChanged, this,
            &ExportUserSettings::on_stackedWidget_currentChanged);
}

void ExportUserSettings::InitLanguageUI()
{
    Form& f = *ui;
    f.ExportSettingAPPCombox->setItemDelegate(new QStyledItemDelegate(f.ExportSettingAPPCombox));
    f.TipsButton->SetTipsText(LanguageText(QStringLiteral("ExportFile.Tip4"),
                                           QStringLiteral("To export settings, the correlating hardware must be connected.")),
                              false);
    LanguageTextKeepForm(f.ExportUserSettingTitlelabel, QStringLiteral("ExportFile.Title"));
    LanguageTextKeepForm(f.ExportSettingSelectTipLabel, QStringLiteral("ExportFile.Tip1"));
    LanguageTextKeepForm(f.ExportAllSettingRadioButton, QStringLiteral("ExportFile.Tip2"));
    LanguageTextKeepForm(f.ExportRemoteSettingRadio, QStringLiteral("ExportFile.Tip3"));
    LanguageTextKeepForm(f.ExportAppLabel, QStringLiteral("ExportFile.Application"));
    LanguageTextKeepForm(f.RemoteKeystoreDiaCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.RemoteKeystoreDiaOKBtn, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(f.ExportSettingSelectTipLabel2, QStringLiteral("ExportFile.TitleName"));
    LanguageTextKeepForm(f.KeyStrokeDialogCancelBtn, QStringLiteral("Common.GoBack"));
    LanguageTextKeepForm(f.KeyStrokeDialogOKBtn, QStringLiteral("Common.Export"));

    // "Other", then every registered application by its shown name.
    f.ExportSettingAPPCombox->clear();
    // Both lists and the combo must keep the same order, since one row number indexes all three.
    // Row i > 0 is the i-th path of g_Applist, the numbering ExportRemoteAppSettings takes;
    // skipping or sorting paths here would export a different application.
    m_AppEntries = { kExportOther };
    m_AppNames = { kExportOther };
    f.ExportSettingAPPCombox->addItem(kExportOther);
    for (const QString& path : std::as_const(CGlobalData::g_Applist)) {
        const AppListEntry app = AppListEntryOf(path);
        m_AppEntries.append(app.entry);
        f.ExportSettingAPPCombox->addItem(app.shown);
        m_AppNames.append(app.shown);
    }

    // The help button right behind the tip's text.
    QLabel* tip = f.ExportSettingSelectTipLabel;
    // Measured after the translated tip is set, as its length varies. A text 200 px wide puts the
    // button at x = 232; a text wider than the label counts as 420, so the button goes no further
    // right than 452.
    const int textWidth = qMin(TextLayout::Advance(tip->font(), tip->text()), tip->width());
    f.TipsButton->move(kHelpButtonGap + textWidth, kHelpButtonY);
}

void ExportUserSettings::SetDriverVersion(QString version)
{
    ui->ExportUserSettingWidget->SetDriverVersion(version);
}

void ExportUserSettings::SetLanguage(QString languageName)
{
    ui->ExportUserSettingWidget->SetLanguage(languageName);
}

// The flag governs the radio alone; the group box with the combo follows the radio's checked
// state.
void ExportUserSettings::SetRemoteData(bool enable, REMOTEXMLDATA* remote)
{
    ui->ExportRemoteSettingRadio->setEnabled(enable);
    ui->ExportUserSettingWidget->SetRemoteData(remote);
}

// The row identifies the application, not the name: two programs may share a shown name. Setting
// the combo's row is enough, as the OK and export handlers read it from there.
void ExportUserSettings::MenuSelectedAction(QString, int index)
{
    ui->ExportSettingAPPCombox->setCurrentIndex(index);
}

void ExportUserSettings::on_OkButtonClicked()
{
    Form& f = *ui;
    if (f.ExportAllSettingRadioButton->isChecked()) {
        f.ExportUserSettingWidget->InitExportInfo(true);
    } else if (f.ExportRemoteSettingRadio->isChecked()) {
        const int i = f.ExportSettingAPPCombox->currentIndex();
        // Entry and name go in before InitExportInfo(false), which builds the default file name
        // from them. value() gives an empty string for row -1, where indexing would be out of
        // range.
        f.ExportUserSettingWidget->SetAppEntry(m_AppEntries.value(i));
        f.ExportUserSettingWidget->SetAppName(f.ExportSettingAPPCombox->currentText());
        f.ExportUserSettingWidget->InitExportInfo(false);
    } else {
        // Neither radio is checked at first, so OK leaves the page as it is until the user picks
        // one.
        return;
    }
    f.stackedWidget->setCurrentIndex(1);
}

void ExportUserSettings::on_BackButtonClicked()
{
    // Nothing is reset, so the radio and the application stay chosen; the next OK passes them on
    // again.
    ui->stackedWidget->setCurrentIndex(0);
}

void ExportUserSettings::on_ExportButtonClicked()
{
    Form& f = *ui;
    // The radios sit on the first page, out of reach from this one, so they still hold the choice
    // OK acted on. Hiding comes before the export, so that its save dialog and notices appear
    // without this window behind them.
    if (f.ExportAllSettingRadioButton->isChecked()) {
        hide();
        f.ExportUserSettingWidget->ExportAllSettings();
    } else if (f.ExportRemoteSettingRadio->isChecked()) {
        hide();
        f.ExportUserSettingWidget->ExportRemoteAppSettings(f.ExportSettingAPPCombox->currentIndex());
    } else {
        return;
    }
    // Closed whatever the export gave: it has shown its own notice.
    accept();
}

void ExportUserSettings::on_ExportRemoteSettingRadio_toggled(bool checked)
{
    // Also runs with false: checking the other radio unchecks this one, as both share a parent and
    // are exclusive, and the combo is disabled again.
    ui->ExportDialogGroupBox->setEnabled(checked);
}

void ExportUserSettings::on_stackedWidget_currentChanged(int arg1)
{
    // No layout ties the frame to the window, so both are resized together, here and in the
    // constructor.
    if (arg1 == 0) {
        resize(kChoiceSize);
        ui->DefineKeystrokeWidget->resize(kChoiceFrame);
    } else {
        resize(kNamingSize);
        ui->DefineKeystrokeWidget->resize(kNamingFrame);
    }
}

// Returning true keeps the event from the combo, so a mouse press does not open its own popup.
// Other events, such as keys and the wheel, go on to the base class.
bool ExportUserSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->ExportSettingAPPCombox)
        return PentabletDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_bComboHover = true;
        return true;
    case QEvent::Leave:
        m_bComboHover = false;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The filter sees a press before the widget's own disabled check, hence the isEnabled
        // test. A quick second press arrives as a double click and is handled alike. The press is
        // swallowed even when no list opens.
        if (m_bComboHover && ui->ExportSettingAPPCombox->isEnabled())
            OpenAppList();
        return true;
    default:
        return PentabletDialog::eventFilter(watched, event);
    }
}

void ExportUserSettings::OpenAppList()
{
    // The list lives on the stack: exec blocks until the menu closes, and the direct connection
    // runs MenuSelectedAction within the emit, so the combo's row is set at once.
    ExportComAppList list;
    list.SetItems(m_AppNames);
    list.SetCurrentIndex(ui->ExportSettingAPPCombox->currentIndex());
    connect(&list, &ExportComAppList::MenuSelected, this, &ExportUserSettings::MenuSelectedAction,
            Qt::DirectConnection);
    // Placed from the dialog's corner, not from the combo: moving the combo in BuildForm means
    // adjusting kAppListOffset too.
    list.GetMenu()->exec(mapToGlobal(QPoint(0, 0)) + kAppListOffset);
}
