/*
 * Shows a two-button question whose words come from one table entry per mode. The constructor only
 * builds, places and connects the widgets; SetTipsType then fills in the words, so it has to be
 * called before the box is run, or the title and question stay empty. The result says only which
 * button was pressed, and the caller must know what that button meant in the chosen mode.
 */
#include "ui/dialogs/TitleMessageBox.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QSize kSize(420, 275);

// The words of one mode, each a language key and its fallback.
struct ModeTexts {
    const char* textKey;
    const char* text;
    const char* okKey;
    const char* ok;
    const char* titleKey;
    const char* title;
};

// Here the accepting button reads CANCEL, so an accepted result means giving up. DialogEnumProcess
// relies on this when the chosen application is already registered.
const ModeTexts kAppAlreadyAdded = {
    "Common.APPAreadyAddTip", "This application has already been added to your app bar.",
    "Common.cancel", "CANCEL",
    "Common.APPAreadyAddTitle", "App Already Added",
};
const ModeTexts kOverwriteSettings = {
    "Common.OverWriteSetting",
    "Are you sure you want to import and overwrite your current settings? This action cannot be undone.",
    "Common.Import", "IMPORT",
    "Common.OverWriteSetTitle", "Overwrite Settings",
};
// Kept outside the table because both modes give the rejecting button the same words.
const QString kGoBackKey = QStringLiteral("Common.GoBack");
const QString kGoBack = QStringLiteral("Go Back");

QString Text(const char* key, const char* fallback)
{
    return LanguageText(QLatin1String(key), QString::fromUtf8(fallback));
}

} // namespace

TitleMessageBox::TitleMessageBox(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    resize(kSize);
    setWindowTitle(QStringLiteral("Dialog"));

    // The form's children lie in its outer frame, at the frame's coordinates.
    f.ApplyToAllAPPwidget = new QWidget(this);
    f.ApplyToAllAPPwidget->setObjectName(QStringLiteral("ApplyToAllAPPwidget"));
    // Leaves 10 px on each side for the shadow: 400 + 20 = 420 and 255 + 20 = 275.
    f.ApplyToAllAPPwidget->setGeometry(10, 10, 400, 255);
    QWidget* frame = f.ApplyToAllAPPwidget;

    f.ApplyAPPwidget_2 = new QWidget(frame);
    f.ApplyAPPwidget_2->setObjectName(QStringLiteral("ApplyAPPwidget_2"));
    // A line one pixel high between the question, which ends at 67 + 76 = 143, and the buttons,
    // which start at 180.
    f.ApplyAPPwidget_2->setGeometry(90, 161, 231, 1);

    // The accepting button stands on the right: the other one ends at 43 + 152 = 195, which leaves
    // a gap of 10 px.
    f.TitleMessageBox_ok = FormBuilder::PlaceButton(frame, "TitleMessageBox_ok", { 205, 180, 152, 40 },
                                                    QStringLiteral("Overwrite"));
    f.TitleMessageBox_cancel = FormBuilder::PlaceButton(frame, "TitleMessageBox_cancel", { 43, 180, 152, 40 },
                                                        QStringLiteral("Cancel"));

    f.TitleMessageBoxTitle = new QLabel(frame);
    f.TitleMessageBoxTitle->setObjectName(QStringLiteral("TitleMessageBoxTitle"));
    f.TitleMessageBoxTitle->setGeometry(35, 0, 365, 67);

    f.TitleMessageBoxText = new QLabel(frame);
    f.TitleMessageBoxText->setObjectName(QStringLiteral("TitleMessageBoxText"));
    f.TitleMessageBoxText->setGeometry(42, 67, 314, 76);
    f.TitleMessageBoxText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    f.TitleMessageBoxText->setWordWrap(true);

    connect(f.TitleMessageBox_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.TitleMessageBox_cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetShadowEffect(frame);
}

TitleMessageBox::~TitleMessageBox() = default;

void TitleMessageBox::SetTipsType(int type, QString)
{
    const ModeTexts* mode = nullptr;
    // The type arrives as a plain int, so values outside the enum are possible; they leave before
    // any text is touched.
    if (type == AppAlreadyAdded)
        mode = &kAppAlreadyAdded;
    else if (type == OverwriteSettings)
        mode = &kOverwriteSettings;
    else
        return;

    Form& f = *m_pForm;
    // The words are looked up on each call, so a second call with the other type switches the
    // whole box over.
    f.TitleMessageBoxText->setText(Text(mode->textKey, mode->text));
    f.TitleMessageBox_ok->setText(Text(mode->okKey, mode->ok));
    f.TitleMessageBox_cancel->setText(LanguageText(kGoBackKey, kGoBack));
    f.TitleMessageBox_cancel->show();
    f.TitleMessageBoxTitle->setText(Text(mode->titleKey, mode->title));
}
