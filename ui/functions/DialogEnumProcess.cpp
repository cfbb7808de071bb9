/*
 * Leads the user through choosing an application and then the profile it starts from. The
 * constructor builds both pages and fills the first with the running applications. An icon click
 * or a browsed file only writes the path box, whose change signal enables or disables Next; Next
 * compares the path with the registered entries and prepares the second page. The caller supplies
 * those entries through SetAppList before running the dialog, and reads GetAppPath and
 * GetProfileSource after acceptance. Nothing is registered here.
 */
#include "ui/functions/DialogEnumProcess.h"

#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/functions/APPToolButton.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

const QSize kEnumProcessDialogSize(800, 533);
const QSize kAppIconSize(43, 43);
// Around the grid: three rows of icon buttons (3 x 68 px) fit the view's 219 px unscrolled.
constexpr int kGridMargin = 7;
const QString kNormalStyle = QStringLiteral(
    "QToolButton                            {                                 background:transparent;"
    "                                }");
const QString kChosenStyle = QStringLiteral(
    "QToolButton                         {                              background-color:qlineargradient(x1: 0, "
    "y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, stop: 1 #f6f7fa);                         }");
// In upper case because EnumProcesses compares it with names it has already upper-cased.
const QString kOwnName = QStringLiteral("STYLORA");

// The file name of a path after its last "\" (when that is not the first character), cut
// before its last ".exe" (likewise): the name the dialog shows for a registered application.
QString ComboName(const QString& path)
{
    // "C:\Tools\Paint.exe" gives "Paint". A name that is just ".exe" stays whole, because the
    // match at position 0 is not cut.
    QString name = path;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('\\'));
    if (slash > 0)
        name = name.mid(slash + 1);
    const qsizetype exe = name.lastIndexOf(QLatin1String(".exe"));
    if (exe > 0)
        name = name.left(exe);
    return name;
}

// The same path with "\" separators (as registered) and with the platform's own.
bool SamePath(const QString& a, const QString& b)
{
    // Works on copies and evens out the separators only: "C:/a/b.exe" equals "C:\a\b.exe", and
    // everything else must match exactly.
    QString left = a;
    QString right = b;
    left.replace(QLatin1Char('/'), QLatin1Char('\\'));
    right.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return left == right;
}

} // namespace

// The program's own path is taken before the body runs, because EnumProcesses uses it to leave the
// program out of the list. The form has to be built before the other calls, which all reach into
// it.
DialogEnumProcess::DialogEnumProcess(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
    , m_strOwnPath(QString::fromStdString(platform::Process::currentExecutablePath()))
{
    BuildForm();
    SetShadowEffect(m_pForm->app_widget_bg);
    SetLanguageTexts();
    EnumProcesses();
    m_pForm->stackedWidget->setCurrentIndex(0);
}

DialogEnumProcess::~DialogEnumProcess() = default;

void DialogEnumProcess::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *m_pForm;
    setObjectName(QStringLiteral("DialogEnumProcess"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kEnumProcessDialogSize);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    f.app_widget_bg = Create<QWidget>(this, "app_widget_bg");
    // The frame is sized by the layout, not by fixed coordinates; the layout's margins leave the
    // room around it for the shadow.
    layout->addWidget(f.app_widget_bg);
    f.stackedWidget = Place<QStackedWidget>(f.app_widget_bg, "stackedWidget", {0, 0, 770, 485});

    QWidget* page = Create<QWidget>(f.stackedWidget, "page");
    f.stackedWidget->addWidget(page);
    Place<QWidget>(page, "selectapp_title_widget", {0, 0, 751, 70})->setStyleSheet(QString());
    f.app_label_title = PlaceLabel(page, "app_label_title", {30, 27, 700, 24},
                                   QStringLiteral("Add New Application Profile -Step 1"));
    QWidget* group = Place<QWidget>(page, "DialogEnumProcesswidget2", {30, 71, 697, 341});
    f.app_label_group_show = PlaceLabel(group, "app_label_group_show", {30, 20, 428, 20}, QStringLiteral("Run program"));
    f.scrollArea = Place<QScrollArea>(group, "scrollArea", {30, 45, 634, 221});
    f.scrollAreaWidgetContents = Place<QWidget>(f.scrollArea, "scrollAreaWidgetContents", {0, 0, 632, 219});
    f.app_label_path = Place<QTextEdit>(group, "app_label_path", {30, 280, 511, 61});
    // The user cannot type here, but setPlainText still works and emits textChanged, which is how
    // an icon click or a browsed file reaches the Next button.
    f.app_label_path->setReadOnly(true);
    f.app_pushButton_scan = PlaceButton(group, "app_pushButton_scan", {555, 280, 112, 40}, QStringLiteral("Browse"));
    f.app_pushButton_cancel = PlaceButton(page, "app_pushButton_cancel", {428, 420, 152, 40}, QStringLiteral("Cancel"));
    f.app_pushButton_ok = PlaceButton(page, "app_pushButton_ok", {589, 420, 138, 40}, QStringLiteral("Next"));
    // Matches the empty path box; textChanged has not fired yet, so the state is set by hand.
    f.app_pushButton_ok->setEnabled(false);

    QWidget* page2 = Create<QWidget>(f.stackedWidget, "page_2");
    f.stackedWidget->addWidget(page2);
    Place<QWidget>(page2, "selectapp_title_widget_2", {0, -1, 751, 70})->setStyleSheet(QString());
    f.app_label_title_2 = PlaceLabel(page2, "app_label_title_2", {30, 27, 700, 24},
                                     QStringLiteral("Add New Application Profile -Step 2"));
    QWidget* group2 = Place<QWidget>(page2, "DialogEnumProcesswidget2_2", {30, 70, 697, 341});
    f.app_label_group_show_2 = PlaceLabel(group2, "app_label_group_show_2", {30, 20, 428, 20},
                                          QStringLiteral("Choose profile settings"));
    f.ApplicationDefaultradioBtn = Place<QRadioButton>(group2, "ApplicationDefaultradioBtn", {38, 72, 641, 18});
    f.ApplicationDefaultradioBtn->setText(QStringLiteral("StyLora Application Default"));
    // The three radio buttons share one parent, so Qt keeps them exclusive and checking one
    // unchecks the others. GetProfileSource depends on that.
    f.ApplicationDefaultradioBtn->setChecked(true);
    f.ApplicationOtherRadioBtn = Place<QRadioButton>(group2, "ApplicationOtherRadioBtn", {38, 120, 631, 18});
    f.ApplicationOtherRadioBtn->setText(QStringLiteral("All Other Software"));
    f.ApplicationCopyFromRadioBtn = Place<QRadioButton>(group2, "ApplicationCopyFromRadioBtn", {38, 164, 111, 18});
    f.ApplicationCopyFromRadioBtn->setText(QStringLiteral("Copy from..."));
    f.AppcomboBox = Place<QComboBox>(group2, "AppcomboBox", {170, 160, 223, 30});
    f.app_pushButton_cancel_2 = PlaceButton(page2, "app_pushButton_cancel_2", {428, 419, 152, 40},
                                            QStringLiteral("Go Back"));
    f.app_pushButton_ok_2 = PlaceButton(page2, "app_pushButton_ok_2", {589, 419, 138, 40}, QStringLiteral("ADD"));

    connect(f.app_pushButton_scan, &QPushButton::clicked, this, &DialogEnumProcess::on_pushButton_clicked);
    connect(f.app_label_path, &QTextEdit::textChanged, this, &DialogEnumProcess::on_app_label_path_textChanged);
    connect(f.app_pushButton_ok, &QPushButton::clicked, this, &DialogEnumProcess::on_app_pushButton_ok_clicked);
    connect(f.app_pushButton_cancel_2, &QPushButton::clicked, this,
            &DialogEnumProcess::on_app_pushButton_cancel_2_clicked);
    // activated reports the user's choice only, so filling the box in SetAppList does not switch
    // the radio buttons to copying.
    connect(f.AppcomboBox, &QComboBox::activated, this, &DialogEnumProcess::on_AppcomboBox_activated);
    connect(f.app_pushButton_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.app_pushButton_ok_2, &QPushButton::clicked, this, &QDialog::accept);
}

void DialogEnumProcess::SetLanguageTexts()
{
    Form& f = *m_pForm;
    auto text = [](const char* key, const char* english) {
        return LanguageText(QLatin1String(key), QString::fromUtf8(english));
    };
    f.app_label_title->setText(text("EnumProDialog.Title", "Add New Application Profile -Step 1"));
    f.app_label_title_2->setText(text("EnumProDialog.Title2", "Add New Application Profile -Step 2"));
    // The captions keep the form's words where the language file has none.
    LanguageTextKeepForm(f.app_label_group_show, QStringLiteral("EnumProDialog.item1"));
    LanguageTextKeepForm(f.app_label_group_show_2, QStringLiteral("EnumProDialog.item2"));
    f.app_pushButton_scan->setText(text("Common.scan", "Scan"));
    f.app_pushButton_ok->setText(text("EnumProDialog.Next", "OK"));
    f.app_pushButton_cancel->setText(text("Common.cancel", "Cancel"));
    f.app_pushButton_cancel_2->setText(text("Common.GoBack", "GO BACK"));
    f.app_pushButton_ok_2->setText(text("EnumProDialog.Add", "ADD"));
    // Kept in a member because on_app_pushButton_ok_clicked builds the button's text from it anew
    // each time.
    m_strDefaultText = text("EnumProDialog.Default", "Stylora Application Default");
    f.ApplicationDefaultradioBtn->setText(m_strDefaultText);
    f.ApplicationOtherRadioBtn->setText(text("EnumProDialog.Other", "All Other Software"));
    f.ApplicationCopyFromRadioBtn->setText(text("EnumProDialog.Copy", "Copy from..."));
}

QString DialogEnumProcess::GetProcessPath(unsigned processId)
{
    // Takes a fresh snapshot and searches it for the id. The result is empty when the snapshot
    // fails, when the id is not in it, or when the entry has no path.
    const auto processes = platform::ProcessList::snapshot();
    if (processes) {
        for (const platform::ProcessEntry& process : *processes) {
            if (process.id == processId)
                return QString::fromStdString(process.imagePath);
        }
    }
    qDebug("QueryFullProcessImageName failed\n");
    return QString();
}

void DialogEnumProcess::EnumProcesses()
{
    // Works in two passes: the first collects one path per application name in m_RunningApps, the
    // second replaces the icon buttons with new ones made from that map.
    m_RunningApps.clear();
    std::string error;
    const auto processes = platform::ProcessList::snapshot(&error);
    if (!processes)
        qWarning().noquote() << "Running applications cannot be listed:" << QString::fromStdString(error);
    // A failed snapshot counts as an empty list, so the dialog still opens and a file can be
    // chosen with the browse button.
    for (const platform::ProcessEntry& process : processes.value_or(std::vector<platform::ProcessEntry>())) {
        QString path = QString::fromStdString(process.imagePath);
        qDebug().noquote() << "exePath" << path;
        if (path.isEmpty())
            continue;
        // With one kind of separator a single search finds the file name. The path is stored in
        // this form as well, so the buttons carry "/" paths.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype exe = name.lastIndexOf(QLatin1String(".exe"));
        if (exe > 0)
            name = name.left(exe);
        // "C:/Tools/Paint.exe" becomes "PAINT", so names that differ only in case share one key.
        name = name.toUpper();
        // The first process with a name wins. An application with several processes gets one
        // button, and so do two programs in different folders whose files have the same name.
        if (m_RunningApps.contains(name))
            continue;
        // Leaves this program out, by its name or by its path, so that a renamed copy is still
        // recognised while it runs.
        if (name == kOwnName || SamePath(path, m_strOwnPath)) {
            qDebug("Stylora");
            continue;
        }
        m_RunningApps.insert(name, path);
    }

    Form& f = *m_pForm;
    // The buttons belong to the contents widget and not to the grid, so deleting the grid alone
    // would leave them behind. The old grid must go too, because a widget that already has a
    // layout does not accept another.
    qDeleteAll(m_AppButtons);
    m_AppButtons.clear();
    delete m_pGrid;
    m_pGrid = new QGridLayout;
    m_pGrid->setSpacing(0);
    m_pGrid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    int cell = 0;
    for (auto it = m_RunningApps.cbegin(); it != m_RunningApps.cend(); ++it) {
        const QPixmap icon = QAppItemWidget::FileIcon(it.value()).pixmap(kAppIconSize);
        // An application without an icon gets no button. cell counts only the buttons placed, so
        // the grid has no gaps.
        if (icon.isNull())
            continue;
        auto* button = new APPToolButton(it.value(), f.scrollAreaWidgetContents);
        button->setText(it.key());
        button->setToolTip(it.value());
        button->setIcon(QIcon(icon));
        // The quotient is the row and the remainder the column, so cell kButtonsPerRow starts the
        // second row at column 0.
        m_pGrid->addWidget(button, cell / kButtonsPerRow, cell % kButtonsPerRow);
        connect(button, &APPToolButton::clicked, this, &DialogEnumProcess::on_toolButton_clicked);
        m_AppButtons.append(button);
        ++cell;
    }
    // The layout is set before the widget is handed to the scroll area, the order QScrollArea
    // needs to show the contents.
    f.scrollAreaWidgetContents->setLayout(m_pGrid);
    f.scrollArea->setWidget(f.scrollAreaWidgetContents);
    // The contents grow with the grid's rows and the area scrolls through them: at the form's
    // fixed size, four rows or more were squeezed over one another. Up to three rows fill the
    // view as they did.
    f.scrollArea->setWidgetResizable(true);
}

void DialogEnumProcess::SetAppList(const QStringList& entries)
{
    Form& f = *m_pForm;
    f.AppcomboBox->clear();
    // Kept whole, first entry included, because Next searches all of it for an application that is
    // already registered.
    m_AppList = entries;
    // The first entry is not offered as a source, so copying needs at least one more. With fewer,
    // the choice is hidden and the remembered source cleared.
    const bool copyable = entries.size() >= 2;
    f.ApplicationCopyFromRadioBtn->setVisible(copyable);
    f.AppcomboBox->setVisible(copyable);
    if (!copyable) {
        m_strCopyFromPath.clear();
        return;
    }
    // Starts at 1, so row 0 of the box is entry 1; on_AppcomboBox_activated adds the 1 back.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        f.AppcomboBox->addItem(ComboName(entries.at(i)));
        // The row shows the short name only; the tooltip gives the full entry, which tells equal
        // names apart.
        f.AppcomboBox->setItemData(int(i - 1), entries.at(i), Qt::ToolTipRole);
    }
    f.ApplicationCopyFromRadioBtn->setEnabled(true);
    f.AppcomboBox->setEnabled(true);
    // The box selects its first row by itself without emitting activated, so the matching source
    // is set here. Without this line, copying from the preselected row would return an old or
    // empty path.
    m_strCopyFromPath = entries.at(1);
}

int DialogEnumProcess::GetProfileSource(QString* copyFrom) const
{
    const Form& f = *m_pForm;
    if (f.ApplicationDefaultradioBtn->isChecked())
        return ApplicationDefault;
    if (f.ApplicationOtherRadioBtn->isChecked())
        return AllOtherSoftware;
    // copyFrom may be null, and it is written in this case only; for the other two sources the
    // caller's string stays as it was.
    if (copyFrom)
        *copyFrom = m_strCopyFromPath;
    return CopyFrom;
}

QString DialogEnumProcess::GetAppPath() const
{
    // The path as chosen, with either kind of separator; a caller that compares it with registered
    // entries has to allow for both.
    return m_pForm->app_label_path->toPlainText();
}

QString DialogEnumProcess::ProfileFolder()
{
    // The configured folder comes first, when the configuration exists and names one. Callers
    // append the file name directly, so the folder has to end with a separator, as the fallback
    // does.
    if (g_pXmlConfig && !g_pXmlConfig->AppsDir().isEmpty())
        return g_pXmlConfig->AppsDir();
    return QDir(CGlobalData::UserFolder()).filePath(QStringLiteral("apps")) + QLatin1Char('/');
}

QString DialogEnumProcess::ProfileName(const QString& path)
{
    const QString name = CXmlConfig::FileNameOfPath(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or only a leading one, gives an empty name, which Next treats as having no profile
    // name. Otherwise the cut is at the last dot: "paint.v2.exe" leaves "paint.v2".
    if (dot <= 0)
        return QString();
    return CXmlConfig::ProfileFileName(name.left(dot));
}

void DialogEnumProcess::on_pushButton_clicked(bool)
{
    const QString path = SettingsFileDialog::GetOpenFileName(this, m_pForm->app_label_title->text(), QString(),
                                                             QStringLiteral("apps(*.exe)"));
    // A cancelled dialog returns an empty path and keeps the earlier choice.
    if (!path.isEmpty())
        m_pForm->app_label_path->setPlainText(path);
}

void DialogEnumProcess::on_toolButton_clicked(bool)
{
    // All icon buttons share this slot, so the sender tells which one was clicked; it is null when
    // the slot is called directly.
    auto* clicked = qobject_cast<APPToolButton*>(sender());
    if (!clicked)
        return;
    // Every button is restyled, which also removes the mark from the one chosen before.
    for (APPToolButton* button : std::as_const(m_AppButtons))
        button->setStyleSheet(button == clicked ? kChosenStyle : kNormalStyle);
    // Writing the path fires textChanged, which then sets the state of the Next button.
    m_pForm->app_label_path->setPlainText(clicked->GetPath());
}

void DialogEnumProcess::on_app_label_path_textChanged()
{
    const QString path = GetAppPath();
    // The program's own file can still be reached by browsing, so it is refused here as well as
    // left out of the icons.
    m_pForm->app_pushButton_ok->setEnabled(!path.isEmpty() && !SamePath(path, m_strOwnPath));
}

void DialogEnumProcess::on_app_pushButton_ok_clicked()
{
    Form& f = *m_pForm;
    QString path = GetAppPath();
    // Repeats the test that enables the button, so the slot also holds when it is called without a
    // click.
    if (path.isEmpty() || SamePath(path, m_strOwnPath))
        return;
    // Only this local copy is converted; the path box, and with it GetAppPath, keeps the form that
    // was chosen.
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    for (const QString& entry : std::as_const(m_AppList)) {
        if (!SamePath(entry, path))
            continue;
        TitleMessageBox box(this);
        box.SetTipsType(TitleMessageBox::AppAlreadyAdded, QString());
        box.MoveToParentCenter();
        // Its first button gives up the addition, its second goes back to step 1.
        if (box.exec() == QDialog::Accepted)
            reject();
        else
            f.stackedWidget->setCurrentIndex(0);
        // Leaves after the question whatever the answer was, so a registered application does not
        // get to the second page.
        return;
    }

    const QString name = ProfileName(path);
    // Decides how the default choice appears. Without a profile name it is shown but disabled;
    // with a profile file in the folder it is named after the application and preselected; without
    // such a file it is hidden. Where it cannot be used, the other choice is checked explicitly,
    // because GetProfileSource looks only at the checked state and would still report a hidden or
    // disabled button.
    if (name.isEmpty()) {
        f.ApplicationDefaultradioBtn->setText(m_strDefaultText);
        f.ApplicationDefaultradioBtn->show();
        f.ApplicationDefaultradioBtn->setEnabled(false);
        f.ApplicationOtherRadioBtn->setChecked(true);
    } else if (QFileInfo::exists(ProfileFolder() + name + QStringLiteral(".xml"))) {
        // replace changes the string in place, so it works on a copy: the member has to keep the
        // word that is replaced for the next application. A translation without that word is shown
        // unchanged.
        QString text = m_strDefaultText;
        f.ApplicationDefaultradioBtn->setText(text.replace(QStringLiteral("Stylora"), name));
        f.ApplicationDefaultradioBtn->setEnabled(true);
        f.ApplicationDefaultradioBtn->show();
        f.ApplicationDefaultradioBtn->setChecked(true);
    } else {
        // Resets the text, which may still name an application from an earlier pass through this
        // step.
        f.ApplicationDefaultradioBtn->setText(m_strDefaultText);
        f.ApplicationDefaultradioBtn->hide();
        f.ApplicationOtherRadioBtn->setChecked(true);
    }
    f.stackedWidget->setCurrentIndex(1);
}

void DialogEnumProcess::on_app_pushButton_cancel_2_clicked()
{
    // Only the page changes; the path and the marked icon stay, so Next can be pressed again at
    // once.
    m_pForm->stackedWidget->setCurrentIndex(0);
}

void DialogEnumProcess::on_AppcomboBox_activated(int index)
{
    // Picking a source in the box implies copying, so the user need not press the radio button
    // too.
    m_pForm->ApplicationCopyFromRadioBtn->setChecked(true);
    // Row 0 stands for entry 1. value() gives an empty string when the index is out of range.
    m_strCopyFromPath = m_AppList.value(index + 1);
}
