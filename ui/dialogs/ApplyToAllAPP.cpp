/*
 * Builds a fixed-size box with a read-only message, an OK and a Cancel button, and words it for
 * one of eight uses. The constructor lays out the form and ties the buttons to accept and reject;
 * SetTipsType then picks a row of kModes by its number and sets the message and button texts.
 * Messages pass through SetTipsText, which also serves the notice mode, whose text comes from the
 * caller. The constructor leaves the message empty, so the mode is to be set before the box is
 * shown.
 */
#include "ui/dialogs/ApplyToAllAPP.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QSize kApplyToAllSize(432, 275);
const QRect kMessageGeometry(50, 83, 331, 71);
// Taller than the usual message area, for the longer import text: it ends at y 158 (60 + 98), just
// above the 1 px line at y 161.
const QRect kImportMessageGeometry(40, 60, 351, 98);
const QRect kNoticeOkGeometry(137, 185, 152, 40);

// The words of one mode: its message and its OK button's text (key, fallback). An empty
// fallback keeps the form's text when the language file has none.
struct ApplyModeTexts {
    const char* messageKey;
    const char* message;
    const char* okKey;
    const char* ok;
};

// Indexed by the TipsType value, so the rows must stay in the enum's order, one for each value:
// RemoveApplication is 5 and takes the sixth row, Common.DeleteApp. Row 4, the notice, has no
// message key.
const ApplyModeTexts kModes[] = {
    { "PenPresDialog.OverTips",
      "Are you sure you want to overwrite the current pressure settings for all applications?",
      "PenPresDialog.OverWrite", nullptr },
    { "Common.ResetTips1", "\nAre you sure to reset ###'s settings in this page?",
      "Common.Reset", "RESET" },
    { "Common.ResetTips3", "Are you sure to reset all these Tabs's settings?",
      "Common.Reset", "RESET" },
    { "Common.ResetTips2", "Are you sure to reset all settings in every page for current Application?",
      "Common.Reset", "RESET" },
    { nullptr, nullptr, "Common.ok", "OK" },
    { "Common.DeleteApp", "Are you sure you want to remove the selected application?",
      "Common.Remove", "Remove" },
    { "Common.ImportConfig",
      "The imported User Settings file will completetly overwrite the current settings for your "
      "devices.\n\n Are you sure you want to overwrite your current User Settings?",
      "Common.Import", "Import" },
    { "Common.RemoveDeviceTip",
      "Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?",
      "Common.Remove", "YES" },
};

const QString kCancelKey = QStringLiteral("Common.cancel");
const QString kNameMarker = QStringLiteral("###");

} // namespace

ApplyToAllAPP::ApplyToAllAPP(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    resize(kApplyToAllSize);
    setWindowTitle(QStringLiteral("Dialog"));

    // The form's children lie in its outer frame, at the frame's coordinates.
    f.ApplyToAllAPPwidget = FormBuilder::Place<QWidget>(this, "ApplyToAllAPPwidget", { 10, 10, 412, 255 });
    QWidget* frame = f.ApplyToAllAPPwidget;

    f.ApplyTextEdit = new QTextEdit(frame);
    f.ApplyTextEdit->setObjectName(QStringLiteral("ApplyTextEdit"));
    f.ApplyTextEdit->setGeometry(56, 103, 331, 51);
    f.ApplyTextEdit->setReadOnly(true);
    f.ApplyTextEdit->setLayoutDirection(Qt::LeftToRight);

    f.ApplyAPPwidget_2 = FormBuilder::Place<QWidget>(frame, "ApplyAPPwidget_2", { 90, 161, 231, 1 });
    f.ApplyAPP_ok = FormBuilder::PlaceButton(frame, "ApplyAPP_ok", { 217, 185, 152, 40 },
                                             QStringLiteral("Overwrite"));
    f.ApplyAPP_cancel = FormBuilder::PlaceButton(frame, "ApplyAPP_cancel", { 50, 186, 152, 40 },
                                                 QStringLiteral("Cancel"));
    f.ApplyToAllAppTitle = FormBuilder::Place<QWidget>(frame, "ApplyToAllAppTitle", { 0, 0, 412, 40 });

    f.ApplyToAllAppLogo = new QLabel(f.ApplyToAllAppTitle);
    f.ApplyToAllAppLogo->setObjectName(QStringLiteral("ApplyToAllAppLogo"));
    f.ApplyToAllAppLogo->setGeometry(19, 11, 103, 17);

    connect(f.ApplyAPP_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.ApplyAPP_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The frame leaves 10 px free on each side of the window (10 + 412 + 10 = 432 across, 10 + 255
    // + 10 = 275 down), which is the room for the shadow around it.
    SetShadowEffect(frame);
}

ApplyToAllAPP::~ApplyToAllAPP() = default;

void ApplyToAllAPP::SetTipsType(int type, QString name)
{
    // kModes has no row outside this range, so the check must come before the lookup.
    if (type < OverwritePressure || type > RemoveDevice)
        return;
    Form& f = *m_pForm;
    const ApplyModeTexts& mode = kModes[type];

    if (mode.messageKey) {
        QString message = LanguageText(QLatin1String(mode.messageKey), QString::fromUtf8(mode.message));
        // The name goes in after the translation, so a translated text must carry the marker too
        // for the name to appear in it.
        if (type == ResetNamed && !name.isEmpty())
            message.replace(kNameMarker, name, Qt::CaseSensitive);
        SetTipsText(message);
    }

    const QString okKey = QLatin1String(mode.okKey);
    if (mode.ok)
        f.ApplyAPP_ok->setText(LanguageText(okKey, QLatin1String(mode.ok)));
    else
        LanguageTextKeepForm(f.ApplyAPP_ok, okKey);

    // The notice's single button moves left, from x 217 to 137. The return skips the code below,
    // whose show() would bring Cancel back.
    if (type == Notice) {
        f.ApplyAPP_ok->setGeometry(kNoticeOkGeometry);
        f.ApplyAPP_cancel->hide();
        return;
    }
    if (type == RemoveDevice)
        f.ApplyAPP_cancel->setText(LanguageText(kCancelKey, QStringLiteral("NO")));
    else
        LanguageTextKeepForm(f.ApplyAPP_cancel, kCancelKey);
    f.ApplyAPP_cancel->show();

    // Must follow SetTipsText, which sets the usual geometry and centres the text; run earlier,
    // both settings would be overwritten.
    if (type == ImportSettings) {
        f.ApplyTextEdit->setGeometry(kImportMessageGeometry);
        TextLayout::AlignAllParagraphs(f.ApplyTextEdit, Qt::AlignLeft);
    }
}

void ApplyToAllAPP::SetTipsText(QString text)
{
    QTextEdit* edit = m_pForm->ApplyTextEdit;
    edit->setGeometry(kMessageGeometry);
    edit->setText(text);
    // setText replaces the whole document with its paragraph formats, so the alignment has to be
    // set again after it.
    TextLayout::AlignAllParagraphs(edit, Qt::AlignHCenter);
}
