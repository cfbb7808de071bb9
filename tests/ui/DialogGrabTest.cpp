// The look of the message boxes and of a help note, from offscreen grabs with the application
// style sheet's rules: the frame's colour, the transparent margin that holds the soft shadow,
// and the buttons at the positions of their forms (children of the frame, which lies 10 px in).
// The dialogs with a part that follows the pen (the pressure dialog's test areas, the
// diagnostics' live values, the cursor offset's preview): their shadow, painted from a tile, is
// the drop-shadow effect's pixel for pixel, and an update of the live part does not paint it.

#include "AppTestUtil.h"

#include "engine/hid/EventData.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/dialogs/DifferentKeyboard.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/dialogs/MissAppDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/mapping/CursorOffset.h"
#include "ui/pen/CPenDrawWidget.h"
#include "ui/pen/PenPressureDialog.h"
#include "ui/widgets/CachedBackdrop.h"
#include "ui/widgets/NinePatchShadow.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <map>
#include <memory>

using namespace AppTest;

namespace {

// The pictures that Grab can make. Several kinds share a dialog class and differ in its mode or
// page: Import0, Import1 and Import2 are the import dialog after no, one and two clicks. The data
// rows carry the value as an int, which is also the key in m_Grabs.
enum Kind { Apply3, Apply4, Title2, Note, ExportChoice, ExportNaming, Success, Import0, Import1, Import2, MissApp, Different };

// What a probed pixel must be.
enum Expect { Transparent, Shadow, White, Band, Separator, Yellow, Grey, NoteBorder };

// Added to each row's point to turn frame coordinates into image coordinates. A row's (-10, -10)
// is therefore the image's pixel (0, 0), and negative values probe the margin left of or above the
// frame.
const QPoint kFrame(10, 10);

// Builds the dialog of the given kind, brings it to its state, shows it and returns its picture.
// The dialog ends with the call, so only the image outlives it. Whatever matches no branch is
// treated as Note, so a new kind needs its own branch before the last block.
QImage Grab(Kind kind)
{
    if (kind == Apply3 || kind == Apply4) {
        ApplyToAllAPP box(nullptr);
        box.SetTipsType(kind == Apply3 ? ApplyToAllAPP::ResetApplication : ApplyToAllAPP::Notice, QString());
        if (kind == Apply4)
            box.SetTipsText("Saved.");
        box.show();
        return box.grab().toImage();
    }
    if (kind == ExportChoice || kind == ExportNaming) {
        ExportUserSettings dialog(nullptr);
        dialog.SetRemoteData(true, nullptr);
        // The choice is made for both export kinds, since the choice page's rows probe the
        // selected radio button. For the naming page the OK button is then clicked in code, which
        // emits its signal at once, before the dialog is shown.
        dialog.GetForm().ExportAllSettingRadioButton->setChecked(true);
        if (kind == ExportNaming)
            dialog.GetForm().RemoteKeystoreDiaOKBtn->click();
        dialog.show();
        return dialog.grab().toImage();
    }
    if (kind == Import0 || kind == Import1 || kind == Import2) {
        ImportUserSettings dialog(nullptr);
        dialog.SetImportApp(0, QString());
        // The two conditions add up: Import1 passes only this one and gets one click, while
        // Import2 passes this and the next and gets two. The order matters, as the second button
        // belongs to the page that the first click opens.
        if (kind != Import0)
            dialog.GetForm().ImportUseDialogImportBtn->click();
        if (kind == Import2)
            dialog.GetForm().ImportBackupDialogContinueBtn->click();
        dialog.show();
        return dialog.grab().toImage();
    }
    if (kind == MissApp) {
        MissAppDialog dialog(nullptr);
        dialog.SetAppName("notes.exe");
        dialog.show();
        return dialog.grab().toImage();
    }
    if (kind == Different) {
        DifferentKeyboard dialog(nullptr);
        dialog.SetTipType(DifferentKeyboard::DriverVersion);
        dialog.show();
        return dialog.grab().toImage();
    }
    if (kind == Success) {
        ExportSuccessMessageBox box(nullptr);
        box.SetMessageText("All of your settings were successfully exported.");
        box.show();
        return box.grab().toImage();
    }
    if (kind == Title2) {
        TitleMessageBox box(nullptr);
        box.SetTipsType(TitleMessageBox::OverwriteSettings, QString());
        box.show();
        return box.grab().toImage();
    }
    // The note is opened as a user would open it, by a press and release on its button, so the
    // button needs a shown window around it. The grab is of the note widget, not of the window.
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* button = new TipsToolButton(&window);
    button->setGeometry(40, 40, 24, 24);
    button->SetTipsText("Disabling the buttons on the tablet prevents accidental activation.", false);
    button->SetTipsSize(220, 88);
    window.show();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    TipsWidget* note = button->GetTipsWidget();
    // A note that did not open gives a null image. Its size is 0 x 0, so each note row fails at
    // the size comparison in pixels() and no pixel of it is read.
    return note->isVisible() ? note->grab().toImage() : QImage();
}

// Tells whether a pixel is what a row expects. The colours are compared exactly, alpha included,
// so a blended edge pixel does not pass for the colour beside it.
bool Matches(QRgb pixel, Expect expect)
{
    switch (expect) {
    case Transparent:
        return qAlpha(pixel) == 0;
    case Shadow:
        // Black of any partial strength passes. Alpha 0 would be the bare margin and alpha 255 a
        // solid pixel, so this tells the soft shadow from both without fixing how dark it is at
        // the point.
        return qAlpha(pixel) > 0 && qAlpha(pixel) < 255 && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
    case White:
        return pixel == qRgba(255, 255, 255, 255);
    case Band:
        return pixel == qRgba(51, 51, 51, 255);
    // Both lines are drawn in the same grey; the two names only let a row say which of them it
    // probes.
    case Separator:
    case NoteBorder:
        return pixel == qRgba(207, 207, 207, 255);
    case Yellow:
        return pixel == qRgba(255, 203, 5, 255);
    case Grey:
        return pixel == qRgba(0xF2, 0xF2, 0xF2, 255);
    }
    // Reached only if the int of a data row was cast to a value outside the enumerators; such a
    // row then fails instead of passing by chance.
    return false;
}

// PressureTip and PressureEraser are two tabs of the same pressure dialog; the other two values
// are dialogs of their own.
enum LiveDialog { PressureTip, PressureEraser, Diagnostics, Offset };

// A dialog with a part that follows the pen, shown: its frame and that part.
struct Live {
    // Owns the dialog; frame and part point to widgets inside it and are valid only while it
    // lives. Moving a Live keeps them valid, because the dialog itself stays where it is on the
    // heap.
    std::unique_ptr<PentabletDialog> dialog;
    QWidget* frame = nullptr;
    QWidget* part = nullptr;
};

// Makes and shows one of the live dialogs. Each branch reads frame and part while it still holds
// the concrete type, since the accessors used here are called on that type and live.dialog keeps
// only the base class pointer.
Live ShowLive(LiveDialog kind)
{
    Live live;
    if (kind == PressureTip || kind == PressureEraser) {
        auto dialog = std::make_unique<PenPressureDialog>(nullptr);
        const PenPressureDialog::Form& f = dialog->form();
        // The tab is switched before currentDrawWidget() is asked below, so that the part returned
        // belongs to the eraser's tab and not to the one shown at first.
        if (kind == PressureEraser)
            f.PenPressDTabWidget->setCurrentIndex(1);
        live.frame = f.PenPressureWidget;
        live.part = dialog->currentDrawWidget();
        live.dialog = std::move(dialog);
    } else if (kind == Diagnostics) {
        auto dialog = std::make_unique<DiagnosisFunction>(nullptr);
        live.frame = dialog->GetForm().widget_Diagnosis;
        live.part = dialog->GetForm().diagnosis_currentX;
        live.dialog = std::move(dialog);
    } else {
        auto dialog = std::make_unique<CursorOffset>(nullptr);
        // This frame is looked up by object name, unlike the others, so the string has to change
        // together with the widget's name; findChild answers null when nothing matches.
        live.frame = dialog->findChild<QWidget*>(QStringLiteral("PentabletDialogWidget"));
        live.part = dialog->previewWidget();
        live.dialog = std::move(dialog);
    }
    live.dialog->show();
    return live;
}

} // namespace

// Runs two sorts of test: pixels() probes single points of still dialogs against a table, and the
// other tests count paints in live dialogs and compare whole pictures of them. No test relies on
// another having run, so one function or one row can be run alone.
class DialogGrabTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pixels_data();
    void pixels();
    void liveDialogShadow_data();
    void liveDialogShadow();
    void diagnosticsValuesOverTheirBackdrops();

private:
    // Each kind's grab, made at its first row: the rows of a kind probe pixels of one picture,
    // which a fresh dialog of that kind draws alike, and a grab per row was nearly all of this
    // test's time.
    std::map<int, QImage> m_Grabs;
};

// The sheet has to be set before the first dialog is made, because pixels() keeps its pictures and
// would go on probing unstyled ones. If the sheet cannot be opened, the failure recorded here
// makes Qt Test skip the test functions.
void DialogGrabTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

// Most edges are pinned by two rows, one on the last pixel inside and one on the first pixel
// outside, so a shift by a single pixel fails one of them. Points on a button's side lie at half
// its height, away from its corners.
void DialogGrabTest::pixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");   // in frame coordinates, as the forms give them
    QTest::addColumn<int>("expect");

    // The whole window: a frame of 412 x 255 and a margin of 10 px on each side. The frame's last
    // column is thus 411, and the rows from 255 to 264 below it belong to the shadow.
    const QSize apply(432, 275);
    // Both modes have the same frame, band and separator, so they share these rows. The mode's
    // name goes into each tag to keep the tags distinct.
    for (int kind : { Apply3, Apply4 }) {
        const char* name = kind == Apply3 ? "apply 3" : "apply 4";
        QTest::addRow("%s: margin corner", name) << kind << apply << QPoint(-10, -10) << int(Transparent);
        QTest::addRow("%s: soft shadow left", name) << kind << apply << QPoint(-5, 127) << int(Shadow);
        QTest::addRow("%s: soft shadow below", name) << kind << apply << QPoint(200, 258) << int(Shadow);
        QTest::addRow("%s: frame", name) << kind << apply << QPoint(20, 60) << int(White);
        QTest::addRow("%s: frame's right edge", name) << kind << apply << QPoint(411, 127) << int(White);
        QTest::addRow("%s: title band", name) << kind << apply << QPoint(200, 20) << int(Band);
        QTest::addRow("%s: separator", name) << kind << apply << QPoint(190, 161) << int(Separator);
    }
    // Mode 3: Cancel at (50, 186), RESET at (217, 185), both 152 x 40.
    QTest::newRow("apply 3: ok left edge") << int(Apply3) << apply << QPoint(217, 205) << int(Yellow);
    // The button covers the columns 217 to 217 + 152 - 1 = 368, so 216 and 369 are the first white
    // ones beside it. The other button rows are worked out in the same way.
    QTest::newRow("apply 3: left of ok") << int(Apply3) << apply << QPoint(216, 205) << int(White);
    QTest::newRow("apply 3: ok right edge") << int(Apply3) << apply << QPoint(368, 205) << int(Yellow);
    QTest::newRow("apply 3: right of ok") << int(Apply3) << apply << QPoint(369, 205) << int(White);
    QTest::newRow("apply 3: ok top edge") << int(Apply3) << apply << QPoint(290, 185) << int(Yellow);
    QTest::newRow("apply 3: above ok") << int(Apply3) << apply << QPoint(290, 184) << int(White);
    QTest::newRow("apply 3: cancel left edge") << int(Apply3) << apply << QPoint(50, 206) << int(Grey);
    QTest::newRow("apply 3: left of cancel") << int(Apply3) << apply << QPoint(49, 206) << int(White);
    // Cancel starts one row lower than RESET: row 185 is already yellow at RESET but still white
    // above Cancel, whose first row is 186.
    QTest::newRow("apply 3: cancel top edge") << int(Apply3) << apply << QPoint(120, 186) << int(Grey);
    QTest::newRow("apply 3: above cancel") << int(Apply3) << apply << QPoint(120, 185) << int(White);
    // Mode 4: one OK at (137, 185), no Cancel.
    QTest::newRow("apply 4: ok left edge") << int(Apply4) << apply << QPoint(137, 205) << int(Yellow);
    QTest::newRow("apply 4: left of ok") << int(Apply4) << apply << QPoint(136, 205) << int(White);
    QTest::newRow("apply 4: ok right edge") << int(Apply4) << apply << QPoint(288, 205) << int(Yellow);
    // In mode 3 this point lies inside Cancel, which covers the columns 50 to 201, so white here
    // shows that the button is gone.
    QTest::newRow("apply 4: no cancel") << int(Apply4) << apply << QPoint(60, 206) << int(White);

    const QSize title(420, 275);
    QTest::newRow("title 2: margin corner") << int(Title2) << title << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("title 2: soft shadow right") << int(Title2) << title << QPoint(405, 127) << int(Shadow);
    QTest::newRow("title 2: frame") << int(Title2) << title << QPoint(10, 170) << int(White);
    QTest::newRow("title 2: separator") << int(Title2) << title << QPoint(190, 161) << int(Separator);
    // IMPORT at (205, 180), Go Back at (43, 180), both 152 x 40.
    QTest::newRow("title 2: ok left edge") << int(Title2) << title << QPoint(205, 200) << int(Yellow);
    QTest::newRow("title 2: left of ok") << int(Title2) << title << QPoint(204, 200) << int(White);
    QTest::newRow("title 2: ok bottom edge") << int(Title2) << title << QPoint(280, 219) << int(Yellow);
    QTest::newRow("title 2: below ok") << int(Title2) << title << QPoint(280, 220) << int(White);
    QTest::newRow("title 2: cancel right edge") << int(Title2) << title << QPoint(194, 200) << int(Grey);
    QTest::newRow("title 2: right of cancel") << int(Title2) << title << QPoint(195, 200) << int(White);
    QTest::newRow("title 2: cancel left edge") << int(Title2) << title << QPoint(43, 200) << int(Grey);

    // The export dialog's choice: its frame 570 x 332, CANCEL at (117, 262) and OK at
    // (301, 262), both 152 x 40; the all-settings choice selected.
    const QSize choice(590, 352);
    QTest::newRow("export choice: margin corner") << int(ExportChoice) << choice << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("export choice: soft shadow left") << int(ExportChoice) << choice << QPoint(-5, 160) << int(Shadow);
    QTest::newRow("export choice: frame") << int(ExportChoice) << choice << QPoint(15, 300) << int(White);
    QTest::newRow("export choice: frame's right edge") << int(ExportChoice) << choice << QPoint(569, 160) << int(White);
    QTest::newRow("export choice: below the frame") << int(ExportChoice) << choice << QPoint(285, 336) << int(Shadow);
    QTest::newRow("export choice: ok left edge") << int(ExportChoice) << choice << QPoint(301, 282) << int(Yellow);
    QTest::newRow("export choice: left of ok") << int(ExportChoice) << choice << QPoint(300, 282) << int(White);
    QTest::newRow("export choice: ok right edge") << int(ExportChoice) << choice << QPoint(452, 282) << int(Yellow);
    QTest::newRow("export choice: right of ok") << int(ExportChoice) << choice << QPoint(453, 282) << int(White);
    QTest::newRow("export choice: cancel left edge") << int(ExportChoice) << choice << QPoint(117, 282) << int(Grey);
    QTest::newRow("export choice: left of cancel") << int(ExportChoice) << choice << QPoint(116, 282) << int(White);
    // Both points lie in the column of the radio buttons' marks, 34 px apart. The first belongs to
    // the choice that Grab checks, and the second shows that its neighbour is not filled too.
    QTest::newRow("export choice: chosen") << int(ExportChoice) << choice << QPoint(48, 135) << int(Yellow);
    QTest::newRow("export choice: not chosen") << int(ExportChoice) << choice << QPoint(48, 169) << int(White);
    // The naming page: its frame 520 x 477, BACK at (92, 414) and EXPORT at (276, 414), the
    // name box's border at (45, 200).
    const QSize naming(590, 497);
    // The window is still 590 wide, as on the choice page, though this frame is only 520; just the
    // height follows the frame, 477 + 20 = 497. The right-hand shadow therefore starts at column
    // 520, well inside the picture.
    QTest::newRow("export naming: frame") << int(ExportNaming) << naming << QPoint(15, 460) << int(White);
    QTest::newRow("export naming: frame's right edge") << int(ExportNaming) << naming << QPoint(519, 240) << int(White);
    QTest::newRow("export naming: right of the frame") << int(ExportNaming) << naming << QPoint(525, 240) << int(Shadow);
    QTest::newRow("export naming: export left edge") << int(ExportNaming) << naming << QPoint(276, 434) << int(Yellow);
    QTest::newRow("export naming: left of export") << int(ExportNaming) << naming << QPoint(275, 434) << int(White);
    QTest::newRow("export naming: export bottom edge") << int(ExportNaming) << naming << QPoint(350, 453) << int(Yellow);
    QTest::newRow("export naming: below export") << int(ExportNaming) << naming << QPoint(350, 454) << int(White);
    QTest::newRow("export naming: back right edge") << int(ExportNaming) << naming << QPoint(243, 434) << int(Grey);
    QTest::newRow("export naming: right of back") << int(ExportNaming) << naming << QPoint(244, 434) << int(White);
    QTest::newRow("export naming: name box border") << int(ExportNaming) << naming << QPoint(45, 220) << int(Separator);
    QTest::newRow("export naming: inside the name box") << int(ExportNaming) << naming << QPoint(300, 220) << int(White);
    // The success notice: its frame 400 x 250, the band, the rule and OK at (124, 184).
    const QSize success(420, 270);
    QTest::newRow("success: margin corner") << int(Success) << success << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("success: soft shadow right") << int(Success) << success << QPoint(405, 125) << int(Shadow);
    QTest::newRow("success: frame") << int(Success) << success << QPoint(20, 230) << int(White);
    QTest::newRow("success: title band") << int(Success) << success << QPoint(300, 20) << int(Band);
    QTest::newRow("success: rule") << int(Success) << success << QPoint(200, 166) << int(Separator);
    QTest::newRow("success: ok left edge") << int(Success) << success << QPoint(124, 204) << int(Yellow);
    QTest::newRow("success: left of ok") << int(Success) << success << QPoint(123, 204) << int(White);
    QTest::newRow("success: ok right edge") << int(Success) << success << QPoint(275, 204) << int(Yellow);
    QTest::newRow("success: right of ok") << int(Success) << success << QPoint(276, 204) << int(White);

    // The import dialog's three pages: the header (frame 520 x 457; BACK at (181, 392), IMPORT
    // at (343, 392)), the backup question (520 x 315; BACK at (97, 246), CONTINUE at (271, 246))
    // and the backup (520 x 477; CANCEL at (97, 412), BACKUP at (271, 412)).
    const QSize header(540, 477);
    // The three pages have different heights (457, 315 and 477, each plus 20 for the margins), so
    // the size comparison in pixels() also shows that the clicks in Grab led to the intended page.
    QTest::newRow("import header: margin corner") << int(Import0) << header << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("import header: soft shadow left") << int(Import0) << header << QPoint(-5, 200) << int(Shadow);
    QTest::newRow("import header: frame") << int(Import0) << header << QPoint(10, 440) << int(White);
    QTest::newRow("import header: frame's right edge") << int(Import0) << header << QPoint(519, 200) << int(White);
    QTest::newRow("import header: import left edge") << int(Import0) << header << QPoint(343, 412) << int(Yellow);
    QTest::newRow("import header: left of import") << int(Import0) << header << QPoint(342, 412) << int(White);
    QTest::newRow("import header: back right edge") << int(Import0) << header << QPoint(332, 412) << int(Grey);
    QTest::newRow("import header: right of back") << int(Import0) << header << QPoint(333, 412) << int(White);
    const QSize question(540, 335);
    QTest::newRow("import question: frame") << int(Import1) << question << QPoint(10, 300) << int(White);
    QTest::newRow("import question: below the frame") << int(Import1) << question << QPoint(260, 318) << int(Shadow);
    QTest::newRow("import question: continue left edge") << int(Import1) << question << QPoint(271, 266) << int(Yellow);
    QTest::newRow("import question: left of continue") << int(Import1) << question << QPoint(270, 266) << int(White);
    QTest::newRow("import question: back left edge") << int(Import1) << question << QPoint(97, 266) << int(Grey);
    QTest::newRow("import question: left of back") << int(Import1) << question << QPoint(96, 266) << int(White);
    const QSize backup(540, 497);
    QTest::newRow("import backup: frame") << int(Import2) << backup << QPoint(10, 465) << int(White);
    QTest::newRow("import backup: backup bottom edge") << int(Import2) << backup << QPoint(340, 451) << int(Yellow);
    QTest::newRow("import backup: below backup") << int(Import2) << backup << QPoint(340, 452) << int(White);
    QTest::newRow("import backup: cancel right edge") << int(Import2) << backup << QPoint(248, 432) << int(Grey);
    QTest::newRow("import backup: right of cancel") << int(Import2) << backup << QPoint(249, 432) << int(White);
    // The missing-application question: frame 570 x 367, CANCEL at (117, 296), CONTINUE at
    // (301, 296).
    const QSize missApp(590, 387);
    QTest::newRow("missing app: margin corner") << int(MissApp) << missApp << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("missing app: frame") << int(MissApp) << missApp << QPoint(15, 350) << int(White);
    QTest::newRow("missing app: continue left edge") << int(MissApp) << missApp << QPoint(301, 316) << int(Yellow);
    QTest::newRow("missing app: left of continue") << int(MissApp) << missApp << QPoint(300, 316) << int(White);
    QTest::newRow("missing app: cancel left edge") << int(MissApp) << missApp << QPoint(117, 316) << int(Grey);
    QTest::newRow("missing app: left of cancel") << int(MissApp) << missApp << QPoint(116, 316) << int(White);
    // The incompatibility notice: frame 570 x 255, OK alone at (209, 190), the rule at y 170.
    const QSize different(590, 275);
    QTest::newRow("incompatibility: frame") << int(Different) << different << QPoint(15, 240) << int(White);
    QTest::newRow("incompatibility: rule") << int(Different) << different << QPoint(285, 170) << int(Separator);
    QTest::newRow("incompatibility: ok left edge") << int(Different) << different << QPoint(209, 210) << int(Yellow);
    QTest::newRow("incompatibility: left of ok") << int(Different) << different << QPoint(208, 210) << int(White);
    QTest::newRow("incompatibility: ok right edge") << int(Different) << different << QPoint(360, 210) << int(Yellow);
    // With OK alone the button is centred, (570 - 152) / 2 = 209. This point lies to the left of
    // it, where a second button would show as grey.
    QTest::newRow("incompatibility: no cancel") << int(Different) << different << QPoint(150, 210) << int(White);

    // A note of 220 x 88: its frame at (10, 10) in a window of 240 x 108, a 1 px border.
    const QSize note(240, 108);
    QTest::newRow("note: margin corner") << int(Note) << note << QPoint(-10, -10) << int(Transparent);
    // Unlike the dialogs, a note has no soft shadow: its margin is fully transparent beside the
    // frame as well as at the corner.
    QTest::newRow("note: margin left") << int(Note) << note << QPoint(-5, 40) << int(Transparent);
    QTest::newRow("note: margin right") << int(Note) << note << QPoint(225, 40) << int(Transparent);
    QTest::newRow("note: border left") << int(Note) << note << QPoint(0, 40) << int(NoteBorder);
    QTest::newRow("note: border right") << int(Note) << note << QPoint(219, 40) << int(NoteBorder);
    QTest::newRow("note: border bottom") << int(Note) << note << QPoint(110, 87) << int(NoteBorder);
    QTest::newRow("note: frame") << int(Note) << note << QPoint(4, 40) << int(White);
}

void DialogGrabTest::pixels()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(int, expect);

    // The picture is made by whichever row of the kind runs first. The reference taken below stays
    // good because a std::map does not move its elements. A null image is kept too, so a note that
    // failed to open is not tried again for each row.
    auto grabbed = m_Grabs.find(kind);
    if (grabbed == m_Grabs.end())
        grabbed = m_Grabs.emplace(kind, Grab(Kind(kind))).first;
    const QImage& image = grabbed->second;
    // Compared before any pixel is read, as a failure returns here and keeps the probe from
    // falling outside a smaller picture. The size is in image pixels, so the table holds for a
    // device pixel ratio of 1.
    QCOMPARE(image.size(), size);
    const QRgb pixel = image.pixel(kFrame + point);
    // The message gives image coordinates, 10 more each way than the row's point, and the colour
    // as alpha, red, green, blue: opaque white reads #ffffffff.
    if (!Matches(pixel, Expect(expect)))
        QFAIL(qPrintable(QStringLiteral("pixel at %1,%2 is #%3")
                             .arg((kFrame + point).x())
                             .arg((kFrame + point).y())
                             .arg(pixel, 8, 16, QChar('0'))));
}

void DialogGrabTest::liveDialogShadow_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pressure, pen tip") << int(PressureTip);
    QTest::newRow("pressure, eraser (a lower frame)") << int(PressureEraser);
    QTest::newRow("diagnostics") << int(Diagnostics);
    QTest::newRow("cursor offset (corners of 8 px)") << int(Offset);
}

// A repaint of the part that follows the pen paints that part, not the shadow, and (but for the
// cursor offset's preview, which lets what lies under it show) not what lies under it; a
// repaint of the whole dialog paints the shadow. The dialog's grab with its tiled shadow, and
// with the drop-shadow effect on its frame in its place: the same picture, the shadow beside the
// frame and in its rounded corners included.
void DialogGrabTest::liveDialogShadow()
{
    QFETCH(int, kind);
    Live live = ShowLive(LiveDialog(kind));
    QVERIFY(QTest::qWaitForWindowExposed(live.dialog.get()));
    auto* shadow = live.frame->findChild<NinePatchShadow*>();
    QVERIFY(shadow);
    // An effect on the frame would have the frame drawn again for each change of a child, which is
    // the cost the tiled shadow avoids; it must also be absent for the comparison at the end to be
    // between two different ways of painting.
    QVERIFY(!live.frame->graphicsEffect());
    // repaint() paints before it returns, so the counts can be read without running the event
    // loop. This first one settles the dialog, and the count after it is the base for the checks
    // below.
    live.dialog->repaint();
    const int shadowPaints = shadow->paintCount();
    QVERIFY(shadowPaints > 0);
    // The counters are installed after that repaint and so start from zero. Being declared after
    // live, they are destroyed before the dialog they watch.
    PaintCounter part(live.part);
    PaintCounter under(live.part->parentWidget());
    for (int i = 0; i < 3; ++i)
        live.part->repaint();
    // Checked first because the following counts would also stay unchanged if the part had not
    // been painted at all.
    QCOMPARE(part.count, 3);
    QCOMPARE(shadow->paintCount(), shadowPaints);
    if (kind != Offset)
        QCOMPARE(under.count, 0);
    live.dialog->repaint();
    QCOMPARE(shadow->paintCount(), shadowPaints + 1);

    const QImage tiled = live.dialog->grab().toImage();
    const QPoint corner = live.frame->geometry().topLeft();
    QVERIFY(qAlpha(tiled.pixel(corner)) < 255);  // the frame's rounded corner lets the shadow through
    QVERIFY(qAlpha(tiled.pixel(corner - QPoint(2, 2))) > 0);
    QVERIFY(qAlpha(tiled.pixel(corner.x() - 3, live.frame->geometry().center().y())) > 0);
    // The tiled shadow has to go before the effect is set, or the second picture would hold both
    // shadows on top of each other. The pointer is not used after this.
    delete shadow;
    live.dialog->SetShadowEffect(live.frame);
    const QImage effect = live.dialog->grab().toImage();
    // The first two words of the row's tag, such as "pressure, pen" or "cursor offset", which
    // leaves out the remarks in brackets. They have to differ between rows, or one row's pictures
    // would overwrite another's.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 1);
    // Saved before the comparison, which returns on failure, so that both pictures are there to
    // look at when they differ.
    SaveGrab(tiled, QStringLiteral("live-dialog-tiled-") + name);
    SaveGrab(effect, QStringLiteral("live-dialog-effect-") + name);
    QCOMPARE(tiled, effect);
}

// The diagnostics' live values paint what lies under them from a picture: the dialog looks as
// with values that let their parents be painted under them, and a value's repaint paints
// neither its group nor the frame, nor makes the picture again.
void DialogGrabTest::diagnosticsValuesOverTheirBackdrops()
{
    Live live = ShowLive(Diagnostics);
    QVERIFY(QTest::qWaitForWindowExposed(live.dialog.get()));
    auto* dialog = static_cast<DiagnosisFunction*>(live.dialog.get());
    const DiagnosisFunction::Form& f = dialog->GetForm();
    // The braces set all fields to zero, so the values not given below are defined. The same
    // sample is sent again later with only screenX changed.
    MULTIDRDATA pen{};
    pen.Flags = EventFlag::PenData;
    pen.status = 0xA1;
    pen.screenX = 1234.5;
    pen.screenY = 67.25;
    pen.pressure = 4096;
    pen.tiltX = -12;
    dialog->ShowPenData(pen);
    // Shows the waiting sample at once, so the text can be compared on the next line without a
    // wait. The later sample is left to arrive by itself, which the QTRY macros wait for.
    dialog->ShowPendingData();
    QCOMPARE(f.diagnosis_currentX->text(), QStringLiteral("1234.50"));

    auto* backdrop = f.diagnosis_currentX->findChild<CachedBackdrop*>();
    QVERIFY(backdrop);
    // This attribute tells Qt that the label fills all of its own area, so its parents are not
    // painted beneath it. That is only right while the backdrop supplies those pixels.
    QVERIFY(f.diagnosis_currentX->testAttribute(Qt::WA_OpaquePaintEvent));
    live.dialog->repaint();
    // Read after a full repaint, when the picture must exist, so any later rise means that it was
    // made again.
    const int made = backdrop->madeCount();
    QVERIFY(made > 0);
    PaintCounter group(f.Diagnosis_groupBox1);
    PaintCounter frame(f.widget_Diagnosis);
    PaintCounter value(f.diagnosis_currentX);
    pen.screenX = 99.0;
    dialog->ShowPenData(pen);
    QTRY_COMPARE(f.diagnosis_currentX->text(), QStringLiteral("99.00"));
    // A label is painted some time after its text changes, so the test waits for that paint before
    // it looks at the group and frame; counted earlier, their zeros would prove nothing.
    QTRY_VERIFY(value.count > 0);
    QCOMPARE(group.count, 0);
    QCOMPARE(frame.count, 0);
    QCOMPARE(backdrop->madeCount(), made);

    const QImage cached = live.dialog->grab().toImage();
    for (QLabel* label : f.Diagnosis_groupBox1->findChildren<QLabel*>()) {
        // Takes the labels back to ordinary painting. Both steps are needed: without the picture
        // but with the attribute still set, nothing would fill the area behind the text. Deleting
        // the null pointer of a label that has no backdrop does nothing.
        delete label->findChild<CachedBackdrop*>();
        label->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // No sample is sent between the two grabs, so both show the same values and can differ only in
    // how the background under them was painted.
    const QImage plain = live.dialog->grab().toImage();
    SaveGrab(cached, QStringLiteral("diagnostics-values-cached"));
    SaveGrab(plain, QStringLiteral("diagnostics-values-plain"));
    QCOMPARE(cached, plain);
}

// Makes the QApplication before the test object runs, which the widgets and the application style
// sheet need. The .moc file is included below because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(DialogGrabTest)
#include "DialogGrabTest.moc"
