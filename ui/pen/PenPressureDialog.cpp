/*
 * Edits the pressure curves of a pen's tip and eraser and its tilt sensitivity, on three tabs.
 * Each curve lives in its adjusting widget, and a slider beside it shows the matching level:
 * dragging the curve moves the slider, and moving the slider sets the curve. Programmatic slider
 * changes are made with signals blocked, which keeps the two from driving each other in a loop.
 * Each change by the user is emitted at once, before OK is pressed. BuildForm must run before
 * everything else, since the other methods use the widgets it creates.
 */
#include "ui/pen/PenPressureDialog.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/language/LanguageText.h"
#include "ui/language/SupportArticles.h"
#include "ui/pen/CPenDrawWidget.h"
#include "ui/pen/QPressAdjustWedget.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/ExternalLink.h"
#include "ui/widgets/FormBuilder.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

// These indexes follow the order of the addTab calls in BuildForm; moving a tab means changing
// both.
constexpr int kPressTabTip = 0;
constexpr int kPressTabEraser = 1;
constexpr int kPressTabMore = 2;
// The tall sizes serve the Pen Tip and More tabs, the short ones the Eraser tab. Nothing here is
// in a layout, so the dialog, its frame and the button row each need their own pair of values.
const QSize kPressDialogTall(771, 592);
const QSize kPressDialogShort(771, 481);
const QSize kPressFrameTall(751, 571);
const QSize kPressFrameShort(751, 461);
const QPoint kPressButtonsTall(429, 510);
const QPoint kPressButtonsShort(429, 394);
// Positions 1 to 5 stand for a tilt of 1.0 to 2.0 in steps of 0.25.
constexpr int kPressTiltPositions = 5;
const char kPressHelpActive[] = ":/image/Res/Helpicon-Active.png";
const char kPressHelpInactive[] = ":/image/Res/Helpicon-Inactive.png";
// The name of a dynamic property on the help button that holds "Up" while the help is hidden and
// "Down" while it is shown; it is the only place this state is kept.
const char kPressHelpState[] = "START";

// This text stays in the label as long as the language texts have no entry for tips4.
const char kPressTiltHelp[] =
    "<html><head/><body><p>Increasing pen tilt sensitivity allows for a greater degree of tilt with less "
    "physical tilting of the pen.</p><p>For example, it may be easier to create certain extremely slanted "
    "brushstrokes.</p><p>Note that only select applications support pen tilt. Additionally, this feature may "
    "act differently across applications and tools.</p><p>Learn more about using this feature.</p></body></html>";

QSlider* PressLevelSlider(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* slider = FormBuilder::Place<QSlider>(parent, name, geometry);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(PressureLevelMin, PressureLevelMax);
    slider->setPageStep(1);
    // QSlider bounds the value to the range set above, so the slider starts at the level nearest
    // 0. No slot is connected yet.
    slider->setValue(0);
    return slider;
}

QTextEdit* PressHelpText(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* text = FormBuilder::Place<QTextEdit>(parent, name, geometry);
    // Disabled, so the text can't be edited or take the focus; SetHelpShown decides when it is
    // visible.
    text->setEnabled(false);
    text->hide();
    return text;
}

// One rotated axis caption in a scene of its own, owned by the dialog.
void PressAxisCaption(QObject* owner, QWidget* parent, const char* name, int y, const QString& text)
{
    auto* view = FormBuilder::Place<QGraphicsView>(parent, name, {20, y, 40, 80});
    view->setFrameShape(QFrame::NoFrame);
    // A view does not take ownership of its scene, so the scene needs a parent that deletes it.
    auto* scene = new QGraphicsScene(owner);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QGraphicsTextItem* item = scene->addText(text, font);
    item->setDefaultTextColor(QColor(43, 43, 43));
    item->setPos(0, 0);
    // A turn of 270 degrees clockwise makes the text read from bottom to top, beside the curve's
    // vertical axis.
    item->setRotation(270);
    view->setScene(scene);
}

// Moves a slider without telling its slot. With signals on, a level derived from a curve would run
// the slider's slot, whose SetPressLevel call would change the very curve the level came from.
void PressSetBlocked(QSlider* slider, int value)
{
    // The former state is put back rather than plain false, so a block set by a caller survives.
    const bool blocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(blocked);
}

} // namespace

PenPressureDialog::PenPressureDialog(QWidget* parent)
    : PentabletDialog(parent), m_pForm(std::make_unique<Form>())
{
    BuildForm();
    SetLanguageTexts();
}

// std::unique_ptr needs the complete Form type where this destructor is generated, as it is here.
PenPressureDialog::~PenPressureDialog() = default;

void PenPressureDialog::BuildForm()
{
    Form& f = *m_pForm;
    setObjectName(QStringLiteral("PenPressureDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kPressDialogTall);
    f.PenPressureWidget = FormBuilder::Place<QWidget>(this, "PenPressureWidget", {10, 10, 751, 571});
    f.PenPressDTitleWidget = FormBuilder::Place<QWidget>(f.PenPressureWidget, "PenPressDTitleWidget", {0, 0, 751, 63});
    f.PenPressDTitleLabel = FormBuilder::PlaceLabel(f.PenPressDTitleWidget, "PenPressDTitleLabel", {30, 29, 700, 24},
                                                    QStringLiteral("Large Pen Pressures"));
    f.PenPressDTabWidget = FormBuilder::Place<QTabWidget>(f.PenPressureWidget, "PenPressDTabWidget", {30, 64, 696, 400});
    // Equal minimum and maximum widths fix the width at 696, while the height may lie between 326
    // and 400.
    f.PenPressDTabWidget->setMinimumSize(696, 326);
    f.PenPressDTabWidget->setMaximumSize(696, 400);
    // The pages are created without a parent; addTab makes them children of the tab widget, which
    // then owns them.
    f.tab = FormBuilder::Create<QWidget>(nullptr, "tab");
    f.tab_2 = FormBuilder::Create<QWidget>(nullptr, "tab_2");
    f.tab_3 = FormBuilder::Create<QWidget>(nullptr, "tab_3");
    f.PenPressDTabWidget->addTab(f.tab, QStringLiteral("Pen Tip"));
    f.PenPressDTabWidget->addTab(f.tab_2, QStringLiteral("Erasure"));
    f.PenPressDTabWidget->addTab(f.tab_3, QStringLiteral("More"));

    // Pen Tip
    f.widget_pressadjust = FormBuilder::Place<QPressAdjustWedget>(f.tab, "widget_pressadjust", {60, 30, 250, 250});
    // The first two tips are children of the curve widget and so lie over it; the third sits on
    // the frame below the tabs.
    f.PenPressuresTipsText1 = PressHelpText(f.widget_pressadjust, "PenPressuresTipsText1", {20, 161, 201, 81});
    f.PenPressuresTipsText2 = PressHelpText(f.widget_pressadjust, "PenPressuresTipsText2", {64, 0, 191, 101});
    f.label_pen_light = FormBuilder::PlaceLabel(f.tab, "label_pen_light", {60, 290, 58, 16}, QStringLiteral("Min"));
    f.label_pen_light_3 = FormBuilder::PlaceLabel(f.tab, "label_pen_light_3", {250, 10, 58, 16}, QStringLiteral("Max"));
    f.horizontalSlider_pen = PressLevelSlider(f.tab, "horizontalSlider_pen", {70, 309, 230, 27});
    f.label_pen_light_2 = FormBuilder::PlaceLabel(f.tab, "label_pen_light_2", {17, 335, 100, 16}, QStringLiteral("Soft"));
    f.label_pentip_pressure = FormBuilder::PlaceLabel(f.tab, "label_pentip_pressure", {123, 335, 110, 16},
                                                      QStringLiteral("Pressure"), Qt::AlignCenter);
    f.label_pen_strong = FormBuilder::PlaceLabel(f.tab, "label_pen_strong", {238, 335, 100, 16}, QStringLiteral("Heavy"));
    f.label_medium_pressure = FormBuilder::PlaceLabel(f.tab, "label_medium_pressure", {400, 20, 231, 20},
                                                      QStringLiteral("Medium Pressure"));
    f.label_pressure_icon = FormBuilder::Place<QLabel>(f.tab, "label_pressure_icon", {410, 60, 246, 46});
    f.label_pressure_icon->setScaledContents(true);
    f.label_pressure_icon->setPixmap(QPixmap(LevelPicture(PressureLevelMin)));
    f.widget_pen_tip = FormBuilder::Place<CPenDrawWidget>(f.tab, "widget_pen_tip", {390, 140, 298, 196});

    // Erasure
    f.widget_pressadjust2 = FormBuilder::Place<QPressAdjustWedget>(f.tab_2, "widget_pressadjust2", {60, 30, 250, 250});
    f.PenPressurelabel = FormBuilder::PlaceLabel(f.tab_2, "PenPressurelabel", {60, 290, 80, 16}, QStringLiteral("Light"));
    f.PenPressurelabel_2 = FormBuilder::PlaceLabel(f.tab_2, "PenPressurelabel_2", {150, 290, 90, 16},
                                                   QStringLiteral("Pressure"));
    f.PenPressurelabel_3 = FormBuilder::PlaceLabel(f.tab_2, "PenPressurelabel_3", {250, 290, 80, 16},
                                                   QStringLiteral("Strong"));
    f.horizontalSlider_eraser = PressLevelSlider(f.tab_2, "horizontalSlider_eraser", {420, 37, 230, 27});
    f.label_eraser_soft = FormBuilder::PlaceLabel(f.tab_2, "label_eraser_soft", {420, 60, 100, 16}, QStringLiteral("Soft"));
    f.label_eraser_firm = FormBuilder::PlaceLabel(f.tab_2, "label_eraser_firm", {530, 60, 120, 16}, QStringLiteral("Firm"),
                                                  Qt::AlignRight | Qt::AlignVCenter);
    f.widget_eraser = FormBuilder::Place<CPenDrawWidget>(f.tab_2, "widget_eraser", {390, 99, 298, 124});

    // More
    f.PenTiltSenLabel = FormBuilder::PlaceLabel(f.tab_3, "PenTiltSenLabel", {20, 31, 400, 19},
                                                QStringLiteral("Pen Tilt Sensitivity"));
    f.SleepTimeSlider = FormBuilder::Place<QSlider>(f.tab_3, "SleepTimeSlider", {20, 60, 200, 26});
    f.SleepTimeSlider->setOrientation(Qt::Horizontal);
    // Five positions over the slider's width put the labels 1x, 1.5x and 2x at positions 1, 3 and
    // 5.
    f.SleepTimeSlider->setRange(1, kPressTiltPositions);
    f.SleepTimeSlider->setSingleStep(1);
    f.SleepTimeSlider->setPageStep(1);
    FormBuilder::PlaceLabel(f.tab_3, "PenTilt1xLabel", {20, 80, 40, 16}, QStringLiteral("1x"));
    FormBuilder::PlaceLabel(f.tab_3, "PenTilt15xLabel", {100, 80, 40, 16}, QStringLiteral("1.5x"));
    FormBuilder::PlaceLabel(f.tab_3, "PenTilt2xLabel", {180, 80, 40, 16}, QStringLiteral("2x"));
    f.PenTiltNormalLabel = FormBuilder::PlaceLabel(f.tab_3, "PenTiltNormalLabel", {20, 100, 90, 16},
                                                   QStringLiteral("Normal"));
    f.PenTiltHighLabel = FormBuilder::PlaceLabel(f.tab_3, "PenTiltHighLabel", {120, 100, 100, 16},
                                                 QStringLiteral("High"), Qt::AlignRight | Qt::AlignVCenter);
    f.PenTiltTipsLabel = FormBuilder::PlaceLabel(f.tab_3, "PenTiltTipsLabel", {260, 30, 220, 294},
                                                 QLatin1String(kPressTiltHelp), Qt::AlignLeft | Qt::AlignTop);
    f.PenTiltTipsLabel->setWordWrap(true);
    f.PenTiltTipsLabel->hide();

    // Under the tabs
    f.PenPressuresTipsText3 = PressHelpText(f.PenPressureWidget, "PenPressuresTipsText3", {80, 460, 331, 101});
    f.PentoolButton = FormBuilder::Place<QToolButton>(f.PenPressureWidget, "PentoolButton", {29, 505, 43, 43});
    f.PentoolButton->setText(QStringLiteral("..."));
    f.PentoolButton->setIconSize(QSize(43, 43));
    f.ApplySettingpushButton = FormBuilder::Place<AutoResizeButton>(f.PenPressureWidget, "ApplySettingpushButton",
                                                                    {110, 505, 138, 40});
    f.ApplySettingpushButton->setText(QStringLiteral("Apply to all APP"));
    f.ApplySettingpushButton->hide();
    f.PenPressDialogBtnWidget = FormBuilder::Place<QWidget>(f.PenPressureWidget, "PenPressDialogBtnWidget",
                                                            {429, 510, 300, 41});
    f.PenPressDCancelBtn = FormBuilder::PlaceButton(f.PenPressDialogBtnWidget, "PenPressDCancelBtn", {0, 0, 152, 40},
                                                    QStringLiteral("CANCEL"));
    f.PenPressDOKBtn = FormBuilder::PlaceButton(f.PenPressDialogBtnWidget, "PenPressDOKBtn", {161, 0, 138, 40},
                                                QStringLiteral("OK"));
    // Sets the button's first state and icon. It touches the tips, the tilt help, the button and
    // the tab widget, so it can't move above the creation of any of them.
    SetHelpShown(false);
    SetTiledShadow(f.PenPressureWidget);

    // Test areas
    f.widget_pen_tip->SetBackgroundColor(QStringLiteral("#EAEBEC"));
    f.widget_pen_tip->SetPenColor(QStringLiteral("#6D6D6D"));
    f.widget_eraser->SetBackgroundColor(QStringLiteral("#EAEBEC"));
    f.widget_eraser->SetPenColor(QStringLiteral("#FFFFFF"));
    // This only stores the path. The clear call that follows loads the picture onto the canvas,
    // and it comes after the colour because SetBackgroundColor fills the canvas again.
    f.widget_eraser->SetBackgroundImage(QStringLiteral(":/image/Res/eraseme.png"));
    f.widget_eraser->clear();
    // The test areas are 298 wide and the button 24, so x = 268 leaves 6 pixels at the right, the
    // same as at the top.
    f.widget_pen_tip->clearButton()->move(268, 6);
    f.widget_eraser->clearButton()->move(268, 6);
    // The percentages keep their size: a new text at pen speed asks the test area (which has
    // no layout) for no new layout.
    f.widget_pen_tip->percentLabel()->setGeometry(12, 169, 150, 14);
    f.widget_eraser->percentLabel()->setGeometry(12, 99, 150, 14);
    for (CPenDrawWidget* area : {f.widget_pen_tip, f.widget_eraser})
        area->percentLabel()->setFixedSize(area->percentLabel()->size());
    f.widget_pen_tip->ShowPercentLabel(true);
    f.widget_eraser->ShowPercentLabel(true);
    // Matches the tab shown first. The slot for tab changes is not connected yet, so it can't have
    // set this.
    m_pCurDrawWidget = f.widget_pen_tip;

    connect(f.PenPressDCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.PenPressDOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.widget_pressadjust, &QPressAdjustWedget::PressSensitivityChange, this,
            &PenPressureDialog::on_PressSensitivityChange);
    connect(f.widget_pressadjust2, &QPressAdjustWedget::PressSensitivityChange, this,
            &PenPressureDialog::on_PressSensitivityChange2);
    connect(f.PentoolButton, &QToolButton::clicked, this, &PenPressureDialog::onPageStartBtnClicked);
    // Connected only now on purpose: the first addTab already makes a page current, and the slot
    // would then have used widgets that did not exist yet.
    connect(f.PenPressDTabWidget, &QTabWidget::currentChanged, this,
            &PenPressureDialog::on_PenPressDTabWidget_currentChanged);
    connect(f.horizontalSlider_pen, &QSlider::valueChanged, this, &PenPressureDialog::on_horizontalSlider_pen_valueChanged);
    connect(f.horizontalSlider_eraser, &QSlider::valueChanged, this,
            &PenPressureDialog::on_horizontalSlider_eraser_valueChanged);
    connect(f.ApplySettingpushButton, &QPushButton::clicked, this, &PenPressureDialog::on_ApplySettingpushButton_clicked);
    // Despite its name, SleepTimeSlider carries the tilt sensitivity.
    connect(f.SleepTimeSlider, &QSlider::valueChanged, this, &PenPressureDialog::on_SleepTimeSlider_valueChanged);

    // The captions get their translated text here because no pointer to them is kept, so
    // SetLanguageTexts can't reach them later.
    const QString low = LanguageText(QStringLiteral("PenPresDialog.Low"), QStringLiteral("Low"));
    const QString output = LanguageText(QStringLiteral("PenPresDialog.Output"), QStringLiteral("Output"));
    const QString high = LanguageText(QStringLiteral("PenPresDialog.High"), QStringLiteral("High"));
    PressAxisCaption(this, f.tab, "graphicsView_3", 17, high);
    PressAxisCaption(this, f.tab, "graphicsView_2", 115, output);
    PressAxisCaption(this, f.tab, "graphicsView", 213, low);
    PressAxisCaption(this, f.tab_2, "graphicsView_6", 17, high);
    PressAxisCaption(this, f.tab_2, "graphicsView_5", 115, output);
    PressAxisCaption(this, f.tab_2, "graphicsView_4", 213, low);
}

// Puts the translated texts over the ones BuildForm placed. It also resets both percentages to 0,
// through ShowPercentLabel.
void PenPressureDialog::SetLanguageTexts()
{
    Form& f = *m_pForm;
    // One key may serve several labels: "Pressure" appears on both the tip and the eraser tab, and
    // again below as the prefix of the percentages.
    const struct {
        const char* key;
        QLabel* label;
    } labels[] = {
        {"PenPresDialog.TitleLargePen", f.PenPressDTitleLabel},
        {"PenPresDialog.Min", f.label_pen_light},
        {"PenPresDialog.Max", f.label_pen_light_3},
        {"PenPresDialog.Soft", f.label_pen_light_2},
        {"PenPresDialog.Pressure", f.label_pentip_pressure},
        {"PenPresDialog.Heavy", f.label_pen_strong},
        {"PenPresDialog.MediumPressure", f.label_medium_pressure},
        {"PenPresDialog.Light", f.PenPressurelabel},
        {"PenPresDialog.Pressure", f.PenPressurelabel_2},
        {"PenPresDialog.Strong", f.PenPressurelabel_3},
        {"PenPresDialog.Soft", f.label_eraser_soft},
        {"PenPresDialog.Firm", f.label_eraser_firm},
        {"PenPresDialog.PenTiltSen", f.PenTiltSenLabel},
        {"PenPresDialog.Normal", f.PenTiltNormalLabel},
        {"PenPresDialog.Quick", f.PenTiltHighLabel},
    };
    for (const auto& row : labels)
        LanguageTextKeepForm(row.label, QLatin1String(row.key));
    LanguageTextKeepForm(f.PenPressDOKBtn, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(f.PenPressDCancelBtn, QStringLiteral("Common.cancel"));

    // Entry i names tab i, so the order must match the addTab calls.
    const char* const tabKeys[] = {"PenPresDialog.Pentip", "PenPresDialog.Eraser", "PenPresDialog.More"};
    for (int i = 0; i < 3; ++i) {
        const QString text = LanguageText(QLatin1String(tabKeys[i]), QString());
        // An empty translation leaves the tab with the text from BuildForm.
        if (!text.isEmpty())
            f.PenPressDTabWidget->setTabText(i, text);
    }
    const QString prefix = LanguageText(QStringLiteral("PenPresDialog.Pressure"), QStringLiteral("Pressure"));
    for (CPenDrawWidget* area : {f.widget_pen_tip, f.widget_eraser}) {
        area->m_strPrefix = prefix;
        // Changing the prefix alone does not touch the label; this call writes its text anew.
        area->ShowPercentLabel(true);
    }

    f.PenPressuresTipsText1->setText(LanguageText(
        QStringLiteral("PenPresDialog.tips1"),
        QStringLiteral("If you get accidental inputs, adjust minimum pressure to the right.")));
    f.PenPressuresTipsText2->setText(LanguageText(
        QStringLiteral("PenPresDialog.tips2"),
        QStringLiteral("If your hand gets tired from pressing too hard adjust maximum presure to the left.")));
    f.PenPressuresTipsText3->setText(LanguageText(
        QStringLiteral("PenPresDialog.tips3"),
        QStringLiteral("If the line width or darkness increases too quickly as you increase the pen tip pressure, "
                       "move the slider to the right. If the line doesn't adjust quickly enough, move the slider to "
                       "the left.")));

    f.ApplySettingpushButton->SetResizeParam(0, 1.0f);
    const QString apply = LanguageText(QStringLiteral("PenPresDialog.Apply"), QString());
    if (!apply.isEmpty())
        f.ApplySettingpushButton->SetAutoResizeText(apply);

    // The tilt help: tips4 with the last occurrence of tips5 made a link to the support article.
    const QString tips4 = LanguageText(QStringLiteral("PenPresDialog.tips4"), QString());
    if (!tips4.isEmpty()) {
        QString text = tips4;
        const QString tips5 = LanguageText(QStringLiteral("PenPresDialog.tips5"), QString());
        // An empty tips5 is treated as not found, because searching for an empty string would
        // report a match and insert a link without text.
        const qsizetype at = tips5.isEmpty() ? -1 : text.lastIndexOf(tips5);
        if (at > 0) {
            // The tips4 text is used as rich text, so the words placed inside the link are escaped
            // first. Passing both values in one arg call replaces them in a single pass, so a
            // percent sign in the first can't be mistaken for a place marker.
            const QString link = QStringLiteral("<a style='color:darkblue;'  href=\"%1\">%2</a>")
                                     .arg(SupportArticles::kPenTiltSensitivity, tips5.toHtmlEscaped());
            text.replace(at, tips5.size(), link);
        }
        f.PenTiltTipsLabel->setText(text);
    }
    ExternalLink::ConnectLabel(f.PenTiltTipsLabel);
}

// The level depends on the start point and the control point only; the end value p2 plays no part.
int PenPressureDialog::GetPressLevel(float p0, float px, float py)
{
    return PressureLevel(p0, px, py);
}

QString PenPressureDialog::LevelPicture(int level)
{
    if (!PressurePreset(level))
        level = PressureLevelMin;
    return QStringLiteral(":/image/Res/Pressure%1.png").arg(level - PressureLevelMin + 1);
}

int PenPressureDialog::TiltPosition(float tilt)
{
    // Written as a negated range test so that NaN, which fails every comparison, also ends up at
    // position 1, like any value outside 1.0 to 2.0.
    if (!(tilt >= 1.0f && tilt <= 2.0f))
        return 1;
    // The fraction is cut off, so a value between two steps takes the lower one: 1.5 gives 0.5 * 4
    // + 1 = 3, and 1.6 gives 3.4 and so 3 as well.
    return int((double(tilt) - 1.0) * 4.0 + 1.0);
}

// The inverse of TiltPosition for positions 1 to 5: position 2 gives 1.25 and position 5 gives
// 2.0. Quarter steps are exact in a float, so going there and back returns the same position.
float PenPressureDialog::TiltOfPosition(int position)
{
    return float(1.0 + (position - 1) * 0.25);
}

void PenPressureDialog::SetApplyButtonVisible(bool visible)
{
    // Remembered because other tabs hide the button; coming back to the Pen Tip tab restores it
    // from this flag.
    m_bShowApply = visible;
    m_pForm->ApplySettingpushButton->setVisible(visible);
}

// Loads the tip's curve with a level supplied by the caller, which is not derived from the curve.
// The curve has to be set first, since ShowPenLevel reads it back from the widget and emits
// PenPressureChange with it, even though no user changed anything.
void PenPressureDialog::SetPenCurve(int level, float p0, float px, float py, float p2)
{
    m_pForm->widget_pressadjust->SetBezier(p0, px, py, p2);
    PressSetBlocked(m_pForm->horizontalSlider_pen, level);
    ShowPenLevel(level);
}

void PenPressureDialog::SetEraserCurve(float p0, float px, float py, float p2)
{
    m_pForm->widget_pressadjust2->SetBezier(p0, px, py, p2);
    // The level is worked out from the curve as the widget holds it after SetBezier, not from the
    // arguments. Unlike SetPenCurve, this method emits no change signal itself.
    const PRESSBEZIER curve = m_pForm->widget_pressadjust2->bezier();
    PressSetBlocked(m_pForm->horizontalSlider_eraser, GetPressLevel(curve.p0, curve.px, curve.py));
}

// Shows the nearest lower step without emitting PenTiltChange, so a stored tilt between two steps
// is not replaced merely by being displayed.
void PenPressureDialog::SetTilt(float tilt)
{
    PressSetBlocked(m_pForm->SleepTimeSlider, TiltPosition(tilt));
}

// Replaces the title set by SetLanguageTexts, so it has its effect only when called after
// construction.
void PenPressureDialog::SetTitle(QString text, int penId)
{
    m_pForm->PenPressDTitleLabel->setText(text);
    m_nPenID = penId;
}

// Returns the slider's level and, if out is not null, also copies the curve; a caller that wants
// only the level may pass null.
int PenPressureDialog::GetPenCurve(PRESSBEZIER* out)
{
    if (out)
        *out = m_pForm->widget_pressadjust->bezier();
    return m_pForm->horizontalSlider_pen->value();
}

// The common last step for a loaded curve, a dragged curve and a moved slider. The signal carries
// what the curve widget holds, so the widget must be up to date before this is called.
void PenPressureDialog::ShowPenLevel(int level)
{
    m_pForm->label_pressure_icon->setScaledContents(true);
    m_pForm->label_pressure_icon->setPixmap(QPixmap(LevelPicture(level)));
    emit PenPressureChange(m_pForm->widget_pressadjust->bezier());
}

void PenPressureDialog::onCloseDialog()
{
    // Emitted before reject so that a confirmation opened by on_ApplySettingpushButton_clicked,
    // which listens to this signal, closes along with the dialog.
    emit HideDialog();
    reject();
}

// Stores the state on the button and shows the texts that belong to the current tab: three tips on
// Pen Tip, the tilt help on More, none on Eraser. Passing false hides them all whichever tab is
// current.
void PenPressureDialog::SetHelpShown(bool shown)
{
    Form& f = *m_pForm;
    f.PentoolButton->setProperty(kPressHelpState, shown ? QStringLiteral("Down") : QStringLiteral("Up"));
    f.PentoolButton->setIcon(QIcon(QLatin1String(shown ? kPressHelpActive : kPressHelpInactive)));
    const int tab = f.PenPressDTabWidget->currentIndex();
    const bool tipHelp = shown && tab == kPressTabTip;
    f.PenPressuresTipsText1->setVisible(tipHelp);
    f.PenPressuresTipsText2->setVisible(tipHelp);
    f.PenPressuresTipsText3->setVisible(tipHelp);
    f.PenTiltTipsLabel->setVisible(shown && tab == kPressTabMore);
}

void PenPressureDialog::onPageStartBtnClicked()
{
    // Toggles: "Up" means hidden, so a click in that state shows the help and a click in the other
    // one hides it.
    SetHelpShown(m_pForm->PentoolButton->property(kPressHelpState).toString() == QLatin1String("Up"));
}

void PenPressureDialog::on_PenPressDTabWidget_currentChanged(int index)
{
    Form& f = *m_pForm;
    f.PentoolButton->setVisible(index == kPressTabTip || index == kPressTabMore);
    // The help closes on each tab change. The third tip lies on the frame, outside the tab pages,
    // and would otherwise stay visible on the next tab.
    SetHelpShown(false);
    const bool eraser = index == kPressTabEraser;
    // The frame and the button row follow the dialog by hand. For the Eraser tab the dialog
    // shrinks from 592 to 481 and the buttons move up from 510 to 394.
    resize(eraser ? kPressDialogShort : kPressDialogTall);
    f.PenPressureWidget->resize(eraser ? kPressFrameShort : kPressFrameTall);
    f.PenPressDialogBtnWidget->move(eraser ? kPressButtonsShort : kPressButtonsTall);
    if (index == kPressTabTip) {
        m_bEraserTab = false;
        // The test area and the eraser flag change together. The More tab has no test area and
        // leaves both as the last of the other two tabs set them.
        m_pCurDrawWidget = f.widget_pen_tip;
        f.ApplySettingpushButton->setVisible(m_bShowApply);
    } else if (eraser) {
        m_pCurDrawWidget = f.widget_eraser;
        m_bEraserTab = true;
        f.ApplySettingpushButton->hide();
    } else {
        f.ApplySettingpushButton->hide();
    }
}

// Runs when the tip's curve is changed in its widget. The slider moves silently to the level found
// for it, so the curve the user shaped is kept as it is.
void PenPressureDialog::on_PressSensitivityChange(PRESSBEZIER pts)
{
    const int level = GetPressLevel(pts.p0, pts.px, pts.py);
    PressSetBlocked(m_pForm->horizontalSlider_pen, level);
    ShowPenLevel(level);
}

// The eraser's counterpart has no level picture to update, so it emits its change directly.
void PenPressureDialog::on_PressSensitivityChange2(PRESSBEZIER pts)
{
    PressSetBlocked(m_pForm->horizontalSlider_eraser, GetPressLevel(pts.p0, pts.px, pts.py));
    emit EraserPressureChange(m_pForm->widget_pressadjust2->bezier());
}

void PenPressureDialog::on_horizontalSlider_pen_valueChanged(int value)
{
    // The curve takes the chosen level first, because ShowPenLevel then emits the curve read from
    // the widget.
    m_pForm->widget_pressadjust->SetPressLevel(short(value));
    ShowPenLevel(value);
}

void PenPressureDialog::on_horizontalSlider_eraser_valueChanged(int value)
{
    // The same order as for the tip: set the curve, then send what the widget now holds.
    m_pForm->widget_pressadjust2->SetPressLevel(short(value));
    emit EraserPressureChange(m_pForm->widget_pressadjust2->bezier());
}

// Asks for confirmation in a modal dialog and ends this dialog either way. Only the tip's curve is
// sent out, in keeping with the button being hidden on the other two tabs when they are opened.
void PenPressureDialog::on_ApplySettingpushButton_clicked()
{
    ApplyToAllAPP confirm(this);
    confirm.SetTipsType(ApplyToAllAPP::OverwritePressure, QString());
    // Not shown again from here on: both branches below finish the dialog.
    hide();
    // The confirmation is a local object, so this connection disappears with it when the method
    // returns.
    connect(this, &PenPressureDialog::HideDialog, &confirm, &QDialog::close);
    confirm.MoveToParentCenter();
    if (confirm.exec() == QDialog::Accepted) {
        // Emitted before accept, so directly connected receivers have the curve before the dialog
        // reports its result.
        emit PenPressureApply(m_pForm->widget_pressadjust->bezier());
        accept();
    } else {
        reject();
    }
}

void PenPressureDialog::on_SleepTimeSlider_valueChanged(int value)
{
    // The slider's position is converted, so receivers get the tilt factor itself: position 3 is
    // sent as 1.5.
    emit PenTiltChange(TiltOfPosition(value));
}
