// The modifier and run-application dialogs on the offscreen platform: their forms, loading a
// stored string, the strings OK builds, the chooser answered through SettingsFileDialog, and
// modal runs answered from a timer as an opener runs them.

#include "tests/ui/AppTestUtil.h"

#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/RunApplicationDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace AppTest;

namespace {

// The result the answer gives a dialog that OK did not close.
constexpr int kFunctionDialogStayedOpen = 7;

// Answers the run-application dialog's chooser for a scope and keeps what it was asked.
class CannedChooser {
public:
    explicit CannedChooser(QString answer)
    {
        // The hook holds a copy of the answer and the address of this object, so the object must
        // stay where it was built for as long as the hook is set.
        SettingsFileDialog::SetAnswerForTesting([this, answer](const SettingsFileDialog::Request& request) {
            requests.append(request);
            return answer;
        });
    }
    // An empty function takes the hook away again. Without it the chooser would go on appending to
    // the list of a destroyed object in later tests.
    ~CannedChooser() { SettingsFileDialog::SetAnswerForTesting({}); }
    // A copy would clear the hook in its own destructor while the first object still relied on it,
    // and the hook would never fill the copy's list.
    CannedChooser(const CannedChooser&) = delete;
    CannedChooser& operator=(const CannedChooser&) = delete;

    // One element per call of the chooser, in call order, so the size also shows whether it was
    // opened at all.
    QList<SettingsFileDialog::Request> requests;
};

} // namespace

// Qt Test runs the private slots as tests; a slot with a "_data" partner runs once per row of that
// partner. The class has Q_OBJECT in a source file, which is why the moc output is included at the
// end.
class FunctionDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void modifiers_data();
    void modifiers();
    void modifierNamesFromTheLanguage();
    void runApplication_data();
    void runApplication();
    void runApplicationChooserRequest();
};

void FunctionDialogsTest::forms_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    // Compared with QWidget::geometry(), so the position is relative to the widget's parent and
    // not to the screen.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // An empty text column means that the text is not compared, as for this frame, which has none.
    QTest::newRow("modifier frame") << "modifiers" << "DefineModifiersDialogWidget" << QRect(10, 10, 751, 326) << ""
                                    << true;
    QTest::newRow("modifier title") << "modifiers" << "ModifiersTitlelabel" << QRect(30, 35, 500, 24)
                                    << "Define Modifiers" << true;
    QTest::newRow("alt box") << "modifiers" << "altcheckBox" << QRect(32, 88, 150, 18) << "Option" << true;
    QTest::newRow("wheel box") << "modifiers" << "WheelcheckBox" << QRect(165, 88, 174, 18) << "Mouse Wheel Click"
                               << true;
    // The box exists in the form but must not show; it is the one row that expects an invisible
    // widget.
    QTest::newRow("command box hidden") << "modifiers" << "cmdcheckBox" << QRect(32, 120, 140, 18) << "Command" << false;
    QTest::newRow("modifier OK") << "modifiers" << "ModifiersDiaOKBtn" << QRect(589, 247, 138, 40) << "OK" << true;
    QTest::newRow("modifier cancel") << "modifiers" << "ModifiersDiaCancelBtn" << QRect(428, 248, 152, 40) << "CANCEL"
                                     << true;
    QTest::newRow("run frame") << "runapp" << "RunApplicationwidget" << QRect(10, 10, 623, 375) << "" << true;
    QTest::newRow("run path") << "runapp" << "RunApptextEdit" << QRect(31, 96, 551, 81) << "" << true;
    QTest::newRow("run name") << "runapp" << "RunApplineEdit" << QRect(30, 230, 414, 40) << "" << true;
    QTest::newRow("run preview") << "runapp" << "RunAppPreviewBtn" << QRect(454, 230, 138, 40) << "PREVIEW" << true;
    QTest::newRow("run OK") << "runapp" << "RunAppDiaOKBtn" << QRect(454, 304, 138, 40) << "OK" << true;
}

void FunctionDialogsTest::forms()
{
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    QFETCH(QString, text);
    std::unique_ptr<PentabletDialog> d;
    // Any dialog value other than "modifiers" builds the run-application dialog, so a misspelt row
    // would look for its widget in the wrong form.
    if (dialog == "modifiers")
        d = std::make_unique<DefineModifiersDialog>(nullptr);
    else
        d = std::make_unique<RunApplicationDialog>(nullptr);
    // Each size is its frame plus a 10 pixel margin on every side: 10 + 751 + 10 = 771 by 10 + 326
    // + 10 = 346, and 10 + 623 + 10 = 643 by 10 + 375 + 10 = 395.
    QCOMPARE(d->size(), dialog == "modifiers" ? QSize(771, 346) : QSize(643, 395));
    // isVisible() is true only once the window itself is shown, so this has to come before the
    // visibility check.
    d->show();
    auto* widget = d->findChild<QWidget*>(name);
    QVERIFY(widget);
    QTEST(widget->geometry(), "geometry");
    QTEST(widget->isVisible(), "visible");
    // Reading the "text" property lets one line serve labels, check boxes and buttons without a
    // cast to each class.
    if (!text.isEmpty())
        QCOMPARE(widget->property("text").toString(), text);
    // The two suffixes pick out RunApptextEdit and RunApplineEdit; the frame and the buttons share
    // the prefix but stay out of this check.
    if (name.startsWith("RunApp") && (name.endsWith("textEdit") || name.endsWith("lineEdit")))
        QVERIFY2(!widget->isEnabled(), "the user does not type the path or the name");
}

void FunctionDialogsTest::modifiers_data()
{
    QTest::addColumn<QString>("stored");
    // Clicking toggles, so a code that is stored or listed twice ends up unchecked.
    QTest::addColumn<QList<int>>("click");    // codes whose boxes are clicked, in this order
    QTest::addColumn<QList<int>>("checked");  // after loading and clicking
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("string");

    using L = QList<int>;
    // Clicked as 4, 1 but written as 1+4: both the names and the codes follow the code order,
    // whatever the order of the clicks.
    QTest::newRow("codes ascending, not in click order") << "" << L{ 4, 1 } << L{ 1, 4 } << int(QDialog::Accepted)
                                                         << "3|shift+Space|1+4";
    QTest::newRow("ctrl and left click") << "" << L{ 5, 3 } << L{ 3, 5 } << int(QDialog::Accepted)
                                         << "3|Ctrl+Left Click|3+5";
    QTest::newRow("every code") << "" << L{ 8, 7, 6, 5, 4, 3, 2, 1 } << L{ 1, 2, 3, 4, 5, 6, 7, 8 }
                                << int(QDialog::Accepted)
                                << "3|shift+Option+Ctrl+Space+Left Click+Right Click+Middle Click+Mouse Wheel Click"
                                   "|1+2+3+4+5+6+7+8";
    // With no box checked OK must not close the dialog, so the result is the value the test passes
    // to done() and the string stays empty.
    QTest::newRow("nothing checked stays open") << "" << L{} << L{} << kFunctionDialogStayedOpen << "";
    QTest::newRow("checked and unchecked again") << "" << L{ 3, 3 } << L{} << kFunctionDialogStayedOpen << "";
    // The stored "x" is dropped and the names are built again from the boxes of codes 2 and 7.
    QTest::newRow("stored alt and middle, names not read") << "3|x|2+7" << L{} << L{ 2, 7 } << int(QDialog::Accepted)
                                                           << "3|Option+Middle Click|2+7";
    QTest::newRow("stored codes out of range") << "3|x|9+0" << L{} << L{} << kFunctionDialogStayedOpen << "";
    // A bad code is skipped on its own: "a" checks nothing while the 5 beside it still counts.
    QTest::newRow("stored code not a number") << "3|x|a+5" << L{} << L{ 5 } << int(QDialog::Accepted)
                                              << "3|Left Click|5";
    // The first field has to be 3 for this dialog; with a 2 the code 1 is not loaded although the
    // rest is well formed.
    QTest::newRow("stored another type") << "2|x|1" << L{} << L{} << kFunctionDialogStayedOpen << "";
    // Exactly three fields are accepted, so one field too many discards the whole string,
    // including its valid code 1.
    QTest::newRow("stored four fields") << "3|x|1|2" << L{} << L{} << kFunctionDialogStayedOpen << "";
    QTest::newRow("stored no codes") << "3|x|" << L{} << L{} << kFunctionDialogStayedOpen << "";
    // Loading checks 1 and 3, the click on 1 clears it again, and only 3 is left for the string.
    QTest::newRow("stored then one unchecked") << "3|x|1+3" << L{ 1 } << L{ 3 } << int(QDialog::Accepted)
                                               << "3|Ctrl|3";
}

// As an opener runs it: loaded, run modally, read only when accepted.
void FunctionDialogsTest::modifiers()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, click);
    QFETCH(QList<int>, checked);
    QFETCH(QString, string);
    DefineModifiersDialog dialog(nullptr);
    dialog.SetCustomString(stored);
    for (int code : click)
        dialog.CodeBox(code)->click();
    QList<int> shown;
    // Codes start at 1, and the list is gathered in ascending order, so the "checked" column has
    // to be ascending too.
    for (int code = 1; code <= DefineModifiersDialog::kCodeCount; ++code)
        if (dialog.CodeBox(code)->isChecked())
            shown.append(code);
    QCOMPARE(shown, checked);
    QVERIFY(!dialog.GetForm().cmdcheckBox->isChecked());

    const int result = RunModal(dialog, [&] {
        dialog.GetForm().ModifiersDiaOKBtn->click();
        // A dialog that refused OK is still visible and would keep the modal run going, so it is
        // ended here with 7, which is neither Rejected (0) nor Accepted (1).
        if (dialog.isVisible())
            dialog.done(kFunctionDialogStayedOpen);
    });
    QTEST(result, "result");
    QString functionString;
    // The function string comes back through the argument and the names through the return value.
    // It is also called after a refused OK, where both must be empty.
    const QString names = dialog.GetCustomString(functionString);
    QCOMPARE(functionString, string);
    // Section 1 is the second field: "3|Ctrl|3" gives "Ctrl", and the empty string of a refused
    // row gives an empty name.
    QCOMPARE(names, string.section('|', 1, 1));
}

// The boxes show the language's names, and the string takes what they show; a "|" in a name
// would split the string's fields and is left out.
void FunctionDialogsTest::modifierNamesFromTheLanguage()
{
    LanguageFolder language;
    // Actions.301 names the box of code 1 and Actions.302 that of code 2. The keyboard label has
    // no line here, so its built-in English is expected below.
    language.Load("Actions.302=Alt\nActions.301=Sh|ift\nModifiersDialog.Title=Modifiers\nCommon.cancel=Cancel\n");
    DefineModifiersDialog dialog(nullptr);
    QCOMPARE(dialog.GetForm().ModifiersTitlelabel->text(), QStringLiteral("Modifiers"));
    QCOMPARE(dialog.GetForm().ModifiersDiaCancelBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.GetForm().KeyboardKeyLabel->text(), QStringLiteral("Keyboard Keys"));
    dialog.CodeBox(1)->setChecked(true);
    dialog.CodeBox(2)->setChecked(true);
    const int result = RunModal(dialog, [&] { dialog.GetForm().ModifiersDiaOKBtn->click(); });
    QCOMPARE(result, int(QDialog::Accepted));
    QString functionString;
    // Code 1 comes first although the file lists 302 before 301, and "Sh|ift" has lost its bar, so
    // the string still has three fields.
    QCOMPARE(dialog.GetCustomString(functionString), QStringLiteral("Shift+Alt"));
    QCOMPARE(functionString, QStringLiteral("3|Shift+Alt|1+2"));
}

void FunctionDialogsTest::runApplication_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen"); // the chooser's answer; "" cancels, "-" is not opened
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("string");

    // Only the last extension is cut off: "Paint.Pro.exe" becomes "Paint.Pro", with its inner dot
    // kept.
    QTest::newRow("program") << "" << "D:/Tools/Paint.Pro.exe" << "Paint.Pro" << "D:/Tools/Paint.Pro.exe"
                             << int(QDialog::Accepted) << "6|1|Paint.Pro|D:/Tools/Paint.Pro.exe";
    QTest::newRow("no extension") << "" << "/opt/tools/paint" << "paint" << "/opt/tools/paint"
                                  << int(QDialog::Accepted) << "6|1|paint|/opt/tools/paint";
    // The dot of "v1.2" belongs to a folder; cutting at the last dot of the whole path would lose
    // the file name.
    QTest::newRow("dot in a folder only") << "" << "/opt/v1.2/paint" << "paint" << "/opt/v1.2/paint"
                                          << int(QDialog::Accepted) << "6|1|paint|/opt/v1.2/paint";
    QTest::newRow("a stored name is replaced") << "6|1|My Paint|D:/p.exe" << "D:/Tools/Ink.exe" << "Ink"
                                               << "D:/Tools/Ink.exe" << int(QDialog::Accepted)
                                               << "6|1|Ink|D:/Tools/Ink.exe";
    // An empty answer stands for a cancelled chooser: the loaded name and path remain and OK
    // accepts them unchanged.
    QTest::newRow("cancel keeps the stored") << "6|1|My Paint|D:/p.exe" << "" << "My Paint" << "D:/p.exe"
                                             << int(QDialog::Accepted) << "6|1|My Paint|D:/p.exe";
    QTest::newRow("cancel with nothing stays open") << "" << "" << "" << "" << kFunctionDialogStayedOpen << "";
    // A name alone is enough for OK. The trailing bar matters, as it makes the empty path a fourth
    // field.
    QTest::newRow("stored without a path") << "6|1|Tool|" << "-" << "Tool" << "" << int(QDialog::Accepted)
                                           << "6|1|Tool|";
    // The bar would add a fifth field to the string, so the choice is ignored and the stored
    // program stays.
    QTest::newRow("a path holding | is not taken") << "6|1|Old|C:/old.exe" << "D:/a|b.exe" << "Old" << "C:/old.exe"
                                                   << int(QDialog::Accepted) << "6|1|Old|C:/old.exe";
    QTest::newRow("stored three fields") << "6|1|X" << "-" << "" << "" << kFunctionDialogStayedOpen << "";
    QTest::newRow("stored another type") << "3|1|X|D:/x.exe" << "-" << "" << "" << kFunctionDialogStayedOpen << "";
}

void FunctionDialogsTest::runApplication()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, string);
    // Installed before the dialog is built and, being declared first, removed only after the
    // dialog is gone.
    CannedChooser chooser(chosen);
    RunApplicationDialog dialog(nullptr);
    dialog.SetCustomString(stored);
    const RunApplicationDialog::Form& f = dialog.GetForm();
    bool previewFocused = false;
    const int result = RunModal(dialog, [&] {
        // "-" rows leave the button alone and so test what loading the stored string does by
        // itself.
        if (chosen != "-")
            f.RunAppPreviewBtn->click();
        // The fields are read before OK is clicked, so rows whose dialog stays open have their
        // name and path checked as well.
        QTEST(f.RunApplineEdit->text(), "name");
        QTEST(f.RunApptextEdit->toPlainText(), "path");
        f.RunAppDiaOKBtn->click();
        if (dialog.isVisible()) {
            // The focus is read before done() hides the dialog, since closing may change it.
            previewFocused = dialog.focusWidget() == f.RunAppPreviewBtn;
            dialog.done(kFunctionDialogStayedOpen);
        }
    });
    QTEST(result, "result");
    // A click asks exactly once, also when the answer is a cancel; without a click the chooser
    // must not open by itself.
    QCOMPARE(chooser.requests.size(), chosen == "-" ? 0 : 1);
    if (result == QDialog::Accepted) {
        QString functionString;
        QTEST(dialog.GetCustomString(functionString), "name");
        QCOMPARE(functionString, string);
    } else if (f.RunApptextEdit->toPlainText().isEmpty()) {
        QVERIFY2(previewFocused, "OK without a name or path hands the focus to PREVIEW");
    }
}

void FunctionDialogsTest::runApplicationChooserRequest()
{
    CannedChooser chooser{ QString() };
    {
        RunApplicationDialog dialog(nullptr);
        // The slot is called directly, so no modal run is needed. This dialog asks before the
        // language text is loaded and is gone before the next one is built.
        dialog.on_RunAppPreviewBtn_clicked();
    }
    LanguageFolder language;
    language.Load("HotKeySetting.selectexe=Choose a program\n");
    RunApplicationDialog dialog(nullptr);
    dialog.on_RunAppPreviewBtn_clicked();
    // Both dialogs report to the same chooser: request 0 carries the built-in caption and request
    // 1 the caption from the language file.
    QCOMPARE(chooser.requests.size(), 2);
    QCOMPARE(chooser.requests[0].kind, SettingsFileDialog::Kind::Open);
    QCOMPARE(chooser.requests[0].caption, QStringLiteral("Select EXE"));
    QCOMPARE(chooser.requests[0].path, QStringLiteral("."));
    QCOMPARE(chooser.requests[0].filter, QStringLiteral("exe(*.exe);;All file(*.*)"));
    QCOMPARE(chooser.requests[1].caption, QStringLiteral("Choose a program"));
}

std::unique_ptr<QObject> NewFunctionDialogsTest()
{
    // The class is known only in this source, so the caller receives it as a plain QObject, which
    // it then owns.
    return std::make_unique<FunctionDialogsTest>();
}

#include "FunctionDialogsTest.moc"
