// Every dialog of the program on the screen: each PentabletDialog class (the test scans the
// sources and fails on one it does not open) is opened in the states a user sees, with the
// application style sheet and fonts, and its frame must paint an opaque background. The
// dialog's window is translucent (for the shadow around the frame); on an X server without a
// compositor what the frame leaves transparent shows black, and dark texts on it cannot be
// read, whatever an offscreen grab suggests. Its choices and push buttons must be the style
// sheet's, not the toolkit style's own grey buttons.
//
// With STYLORA_GRAB_DIR set, every dialog is saved there as the X server without a compositor
// shows it ("dialog-<row>.png": the grab over black); on an X server (xvfb-run with
// QT_QPA_PLATFORM=xcb) also as the screen holds it ("dialog-<row>-screen.png").

#include "app/startup/ProgramStart.h"
#include "app/updates/DriverDownload.h"
#include "app/updates/NewDriverNeeds.h"
#include "platform/ProcessList.h"
#include "tests/support/TestLocations.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/dialogs/DifferentKeyboard.h"
#include "ui/dialogs/EditDeviceName.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/dialogs/MissAppDialog.h"
#include "ui/dialogs/SaveRemoteSettingDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/dialogs/WireHPMessage.h"
#include "ui/functions/APPToolButton.h"
#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/DialogEnumProcess.h"
#include "ui/functions/EditAppDialog.h"
#include "ui/functions/KeyStrokeDialog.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/functions/RunApplicationDialog.h"
#include "ui/mapping/CursorOffset.h"
#include "ui/mapping/EditVirtualControl.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/ModePreference.h"
#include "ui/mapping/ScreenSettingDialog.h"
#include "ui/mapping/WorkareaSettingDlg.h"
#include "ui/pen/MouseModeSpeed.h"
#include "ui/pen/PenPressureDialog.h"
#include "ui/remote/CopyDeviceSettings.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/PairDeviceComfirDialog.h"
#include "ui/remote/RemoteKeyAllSetsView.h"
#include "ui/remote/RemoteKeystoreDia.h"
#include "ui/remote/RemovePairDevice.h"
#include "ui/remote/RenameControllerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

using DialogMaker = std::function<std::unique_ptr<PentabletDialog>()>;

} // namespace

Q_DECLARE_METATYPE(DialogMaker)

namespace {

// A dialog of class T, with its set-up run before it is shown.
template <typename T>
DialogMaker Make(std::function<void(T&)> setUp = {})
{
    return [setUp] {
        auto dialog = std::make_unique<T>(nullptr);
        if (setUp)
            setUp(*dialog);
        return std::unique_ptr<PentabletDialog>(std::move(dialog));
    };
}

// The classes that derive from PentabletDialog in the program's sources.
QStringList DialogClassesInSources()
{
    static const QRegularExpression derived(QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+PentabletDialog\\b"));
    QStringList classes;
    for (const char* folder : {"ui", "app"}) {
        QDirIterator it(QString::fromStdString(stylora::test::SourcePath(folder)), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : derived.globalMatch(text))
                classes << match.captured(1);
        }
    }
    classes.sort();
    return classes;
}

bool IsXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The grab as an X server without a compositor shows it: every pixel over black.
QImage OverBlack(const QImage& grab)
{
    QImage shown(grab.size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    painter.drawImage(0, 0, grab);
    return shown;
}

void Save(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QStringLiteral("/dialog-") + name + QStringLiteral(".png"));
}

// The points of rect (in the grab) that are not opaque; the corners' rounding left out.
int TransparentPoints(const QImage& grab, const QRect& rect, QPoint* first)
{
    constexpr int kCornerRadius = 5;
    const QRect inner = rect.adjusted(kCornerRadius, kCornerRadius, -kCornerRadius, -kCornerRadius) & grab.rect();
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(grab.constScanLine(y));
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (qAlpha(line[x]) == 255)
                continue;
            if (count++ == 0)
                *first = QPoint(x, y);
        }
    }
    return count;
}

// How far the text of a label stands out from what it is drawn on, in the grey levels
// (0..255) of the grab as the screen shows it: the largest distance of a point of rect from the
// rect's most common grey, its background.
int TextContrast(const QImage& shown, const QRect& rect)
{
    int histogram[256] = {};
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++histogram[qGray(shown.pixel(x, y))];
    }
    const int background = int(std::max_element(std::begin(histogram), std::end(histogram)) - std::begin(histogram));
    int contrast = 0;
    for (int grey = 0; grey < 256; ++grey) {
        if (histogram[grey])
            contrast = std::max(contrast, std::abs(grey - background));
    }
    return contrast;
}

// Where a label-like widget shows its text, in its own coordinates; empty for a picture, an
// empty text, a check box too narrow for its text (the dial's colour buttons carry their colour
// as a text they do not show) or another widget.
QRect TextRect(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().isNull() && !label->text().trimmed().isEmpty() ? label->contentsRect() : QRect();
    // An icon with its name under it: the name lies below the icon, inside the button's frame.
    const auto* tool = qobject_cast<const QToolButton*>(widget);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !tool->text().trimmed().isEmpty()) {
        constexpr int kFrame = 4;
        const int top = tool->iconSize().height() + kFrame;
        return QRect(kFrame, top, tool->width() - 2 * kFrame, tool->height() - top - kFrame);
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const bool check = qobject_cast<const QCheckBox*>(widget);
    if (!button || (!check && !qobject_cast<const QRadioButton*>(widget)) || button->text().trimmed().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    return contents.width() >= button->fontMetrics().averageCharWidth() ? contents : QRect();
}

// Whether a label's one line of plain text is cut by the label's edges: its ink (the glyphs'
// tight bounds), placed as the label places it, reaches outside. Why, or empty.
QString CutText(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label || label->wordWrap() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))
        || label->text().contains(u'\n'))
        return {};
    const QString text = label->text();
    const QFontMetrics metrics = label->fontMetrics();
    const QRect box = label->contentsRect();
    const Qt::Alignment alignment = label->alignment();
    const int lineTop = alignment & Qt::AlignTop ? box.top()
        : alignment & Qt::AlignBottom        ? box.bottom() + 1 - metrics.height()
                                             : box.top() + (box.height() - metrics.height()) / 2;
    const QRect ink = metrics.tightBoundingRect(text).translated(0, lineTop + metrics.ascent());
    // A pixel of antialiasing may fall outside.
    constexpr int kSlack = 1;
    if (ink.top() < box.top() - kSlack || ink.bottom() > box.bottom() + kSlack)
        return QStringLiteral("text %1 px high cut to %2 px").arg(ink.height()).arg(box.height());
    if (metrics.horizontalAdvance(text) > box.width() + kSlack)
        return QStringLiteral("text %1 px wide cut to %2 px").arg(metrics.horizontalAdvance(text)).arg(box.width());
    return {};
}

// The captions, texts and check boxes of dialog whose text cannot be read on what they are drawn
// on, or whose wrapped lines do not fit their height: "name (why)" each.
QStringList UnreadableTexts(const QWidget* dialog, const QImage& shown)
{
    // A disabled caption is lighter than the others, and still to be read.
    constexpr int kLeastContrast = 60;
    QStringList unreadable;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        const QRect text = TextRect(widget);
        if (!widget->isVisibleTo(dialog) || text.isEmpty())
            continue;
        const QRect visible = widget->visibleRegion().boundingRect() & text;
        if (visible.isEmpty())
            continue;
        const QRect rect = visible.translated(widget->mapTo(dialog, QPoint(0, 0))) & shown.rect();
        const int contrast = TextContrast(shown, rect);
        if (contrast < kLeastContrast)
            unreadable << QStringLiteral("%1 (contrast %2)").arg(widget->objectName()).arg(contrast);
        const QString cut = CutText(widget);
        if (!cut.isEmpty())
            unreadable << QStringLiteral("%1 (%2)").arg(widget->objectName(), cut);
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label && label->wordWrap()) {
            const int needed = label->heightForWidth(label->contentsRect().width());
            if (needed - label->contentsRect().height() > label->fontMetrics().descent())
                unreadable << QStringLiteral("%1 (lines cut: %2 px high, %3 needed)")
                                  .arg(widget->objectName())
                                  .arg(label->contentsRect().height())
                                  .arg(needed);
        }
    }
    return unreadable;
}

// The choices of dialog whose arrow stands on the style's own button, not on the choice's face
// as the style sheet draws it: at most a quarter of the drop-down's points may differ from the
// face beside the text, the arrow's ink.
QStringList ChoicesWithStyleButton(const QWidget* dialog, const QImage& shown)
{
    constexpr int kDropDown = 22;
    QStringList found;
    for (const QComboBox* combo : dialog->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(dialog) || combo->width() < 3 * kDropDown)
            continue;
        const QPoint origin = combo->mapTo(dialog, QPoint(0, 0));
        const QRgb face = shown.pixel(origin + QPoint(4, combo->height() / 2));
        const QRect dropDown(origin + QPoint(combo->width() - kDropDown - 2, 3), QSize(kDropDown, combo->height() - 6));
        int other = 0;
        for (int y = dropDown.top(); y <= dropDown.bottom(); ++y) {
            for (int x = dropDown.left(); x <= dropDown.right(); ++x)
                other += std::abs(qGray(shown.pixel(x, y)) - qGray(face)) > 4 ? 1 : 0;
        }
        const int area = dropDown.width() * dropDown.height();
        if (other * 4 > area)
            found << QStringLiteral("%1 (%2 of %3 points off its face)").arg(combo->objectName()).arg(other).arg(area);
    }
    return found;
}

// The push buttons of dialog drawn as the style's own raised buttons: the style shades their face
// from top to bottom, where the style sheet's buttons have a flat face or none.
QStringList ButtonsOfTheStyle(const QWidget* dialog, const QImage& shown)
{
    constexpr int kEdge = 5;
    QStringList found;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(dialog) || button->width() < 40 || button->height() < 20)
            continue;
        const QPoint origin = button->mapTo(dialog, QPoint(0, 0));
        const int x = origin.x() + button->width() / 2;
        const int top = qGray(shown.pixel(x, origin.y() + kEdge));
        const int bottom = qGray(shown.pixel(x, origin.y() + button->height() - 1 - kEdge));
        if (std::abs(top - bottom) > 3)
            found << QStringLiteral("%1 (grey %2 at its top, %3 at its bottom)").arg(button->objectName()).arg(top).arg(bottom);
    }
    return found;
}

// The rows: a dialog in one of its states, made by maker; class names it.
struct DialogRow {
    const char* tag;
    const char* className;
    DialogMaker make;
};

std::vector<DialogRow> DialogRows()
{
    return {
        // The message boxes and notices.
        {"ApplyToAllAPP", "ApplyToAllAPP", Make<ApplyToAllAPP>([](ApplyToAllAPP& d) {
             d.SetTipsType(ApplyToAllAPP::ResetApplication, QString());
         })},
        {"TitleMessageBox", "TitleMessageBox", Make<TitleMessageBox>([](TitleMessageBox& d) {
             d.SetTipsType(TitleMessageBox::AppAlreadyAdded, QString());
         })},
        {"WireHPMessage", "WireHPMessage", Make<WireHPMessage>()},
        {"MissAppDialog", "MissAppDialog", Make<MissAppDialog>([](MissAppDialog& d) { d.SetAppName("notes.exe"); })},
        {"DifferentKeyboard", "DifferentKeyboard", Make<DifferentKeyboard>([](DifferentKeyboard& d) {
             d.SetTipType(DifferentKeyboard::DriverVersion);
         })},
        {"NewDriverNeeds", "NewDriverNeeds", Make<NewDriverNeeds>()},
        {"DriverDownload", "DriverDownload", Make<DriverDownload>()},
        {"EditDeviceName", "EditDeviceName", Make<EditDeviceName>()},
        {"SaveRemoteSettingDialog", "SaveRemoteSettingDialog", Make<SaveRemoteSettingDialog>()},
        // The settings menu's dialogs.
        {"ExportUserSettings", "ExportUserSettings", Make<ExportUserSettings>()},
        {"ExportSuccessMessageBox", "ExportSuccessMessageBox", Make<ExportSuccessMessageBox>([](ExportSuccessMessageBox& d) {
             d.SetMessageText("All of your settings were successfully exported.");
         })},
        {"ImportUserSettings", "ImportUserSettings", Make<ImportUserSettings>()},
        {"DiagnosisFunction", "DiagnosisFunction", Make<DiagnosisFunction>()},
        {"PairDevice", "PairDevice", Make<PairDevice>()},
        // The function dialogs and the application bar's.
        {"KeyStrokeDialog", "KeyStrokeDialog", Make<KeyStrokeDialog>()},
        {"DefineModifiersDialog", "DefineModifiersDialog", Make<DefineModifiersDialog>()},
        {"RunApplicationDialog", "RunApplicationDialog", Make<RunApplicationDialog>([](RunApplicationDialog& d) {
             d.SetCustomString("6|1|Paint|D:/Tools/Paint.exe");
         })},
        {"DialogEnumProcess step 1", "DialogEnumProcess", Make<DialogEnumProcess>()},
        {"DialogEnumProcess an application chosen", "DialogEnumProcess",
         [] {
             // Three programs running, the second chosen: the others keep their look.
             platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{
                 {10, 1, "Notes.exe", "C:\\Apps\\Notes.exe"},
                 {11, 1, "Paint.exe", "C:\\Apps\\Paint.exe"},
                 {12, 1, "Viewer.exe", "C:\\Apps\\Viewer.exe"}});
             QPixmap icon(43, 43);
             icon.fill(Qt::darkGreen);
             QAppItemWidget::SetIconSource([icon](const QString&) { return QIcon(icon); });
             auto dialog = std::make_unique<DialogEnumProcess>(nullptr);
             QAppItemWidget::SetIconSource({});
             platform::ProcessList::setForTesting(std::nullopt);
             dialog->AppButtons().at(1)->click();
             return std::unique_ptr<PentabletDialog>(std::move(dialog));
         }},
        {"DialogEnumProcess step 2", "DialogEnumProcess", Make<DialogEnumProcess>([](DialogEnumProcess& d) {
             d.SetAppList({QStringLiteral("Other.app"), QStringLiteral("C:\\Tools\\Paint.exe")});
             d.GetForm().app_label_path->setPlainText(QStringLiteral("C:/Tools/Notes.exe"));
             d.on_app_pushButton_ok_clicked();
         })},
        {"EditAppDialog", "EditAppDialog", Make<EditAppDialog>()},
        // The pen's dialogs.
        {"PenPressureDialog", "PenPressureDialog", Make<PenPressureDialog>([](PenPressureDialog& d) {
             d.SetTitle(QStringLiteral("3-Button Pen"), 0);
         })},
        {"MouseModeSpeed", "MouseModeSpeed", Make<MouseModeSpeed>()},
        // The mapping and the pen display's dialogs.
        {"WorkareaSettingDlg", "WorkareaSettingDlg", Make<WorkareaSettingDlg>([](WorkareaSettingDlg& d) {
             d.SetWorkAreaInfo(nullptr, QRect(0, 0, 1000, 625), QRect(100, 100, 600, 400), QRect(50, 50, 320, 200),
                               QString(), 0);
         })},
        {"ScreenSettingDialog", "ScreenSettingDialog", Make<ScreenSettingDialog>([](ScreenSettingDialog& d) {
             // The desktop, then its one monitor.
             QRect screens[MappingModel::kScreenEntries];
             screens[0] = screens[1] = QRect(0, 0, 1920, 1080);
             d.SetScreenInfo(screens, 1, QRect(0, 0, 1920, 1080));
         })},
        {"CursorOffset", "CursorOffset", Make<CursorOffset>()},
        {"EditVirtualControl", "EditVirtualControl", Make<EditVirtualControl>()},
        {"ModePreference", "ModePreference", Make<ModePreference>()},
        // The Key Pod's dialogs.
        {"RemoteKeystoreDia", "RemoteKeystoreDia", Make<RemoteKeystoreDia>()},
        {"RemoteKeyAllSetsView", "RemoteKeyAllSetsView", Make<RemoteKeyAllSetsView>()},
        {"DiaClickSequenceSettings", "DiaClickSequenceSettings", Make<DiaClickSequenceSettings>()},
        {"CopyDeviceSettings", "CopyDeviceSettings", Make<CopyDeviceSettings>()},
        {"PairDeviceComfirDialog", "PairDeviceComfirDialog", Make<PairDeviceComfirDialog>()},
        {"RemovePairDevice", "RemovePairDevice", Make<RemovePairDevice>()},
        {"RenameControllerDialog", "RenameControllerDialog", DialogMaker([] {
             return std::unique_ptr<PentabletDialog>(std::make_unique<RenameControllerDialog>(nullptr, false));
         })},
    };
}

} // namespace

class DialogFramesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyDialogClassHasRows();
    void framesAreOpaque_data();
    void framesAreOpaque();
};

void DialogFramesTest::initTestCase()
{
    QVERIFY(ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath));
    ProgramStart::LoadFonts(*qApp, ProgramStart::BoldFontPath, ProgramStart::RegularFontPath);
}

void DialogFramesTest::everyDialogClassHasRows()
{
    // A dialog class added to the program is added to the rows too.
    QStringList inRows;
    for (const DialogRow& row : DialogRows())
        inRows << QString::fromLatin1(row.className);
    inRows.removeDuplicates();
    inRows.sort();
    const QStringList inSources = DialogClassesInSources();
    QVERIFY(inSources.size() > 30);
    QCOMPARE(inRows, inSources);
}

void DialogFramesTest::framesAreOpaque_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<DialogMaker>("make");
    for (const DialogRow& row : DialogRows())
        QTest::newRow(row.tag) << QString::fromLatin1(row.className) << row.make;
}

void DialogFramesTest::framesAreOpaque()
{
    QFETCH(QString, className);
    QFETCH(DialogMaker, make);
    const std::unique_ptr<PentabletDialog> dialog = make();
    QCOMPARE(QString::fromLatin1(dialog->metaObject()->className()), className);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage grab = dialog->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    Save(OverBlack(grab), name);
    if (IsXServer()) {
        QCoreApplication::processEvents();
        const QPoint at = dialog->mapToGlobal(QPoint(0, 0));
        Save(dialog->screen()->grabWindow(0, at.x(), at.y(), dialog->width(), dialog->height()).toImage(),
             name + QStringLiteral("-screen"));
    }

    QWidget* frame = dialog->ShadowFrame();
    QVERIFY2(frame, "the dialog gives no frame its shadow");
    const QRect rect(frame->mapTo(dialog.get(), QPoint(0, 0)), frame->size());
    QPoint first;
    const int transparent = TransparentPoints(grab, rect, &first);
    QVERIFY2(transparent == 0, qPrintable(QStringLiteral("%1 points of the frame %2 are not opaque, the first at (%3, %4)")
                                              .arg(transparent)
                                              .arg(frame->objectName())
                                              .arg(first.x())
                                              .arg(first.y())));
    const QStringList unreadable = UnreadableTexts(dialog.get(), OverBlack(grab));
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
    const QStringList styleButtons = ChoicesWithStyleButton(dialog.get(), OverBlack(grab)) + ButtonsOfTheStyle(dialog.get(), OverBlack(grab));
    QVERIFY2(styleButtons.isEmpty(), qPrintable(styleButtons.join(QStringLiteral(", "))));
}

QTEST_MAIN(DialogFramesTest)
#include "DialogFramesTest.moc"
