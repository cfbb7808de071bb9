/*
 * Builds a form with one name field and controls what the field takes and when OK accepts it. The
 * shortName flag, fixed at construction, picks both the title text and the length limit, which
 * NameLimit hands to the field's maximum length and to the cutting in
 * on_RenameControllerlineEdit_textChanged. The line edit is the only store of the name: GetName
 * returns its present text even after CANCEL, so the caller checks the dialog's result first.
 */
#include "ui/remote/RenameControllerDialog.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QSize kRenameDialogSize(643, 262);
const QString kRenameFormTitle = QStringLiteral("Remame Controller");

// text cut to at most limit UTF-16 units without splitting a character's surrogate pair.
QString RenameCutToLimit(const QString& text, int limit)
{
    // With limit 12 and an emoji in units 12 and 13, left(12) ends in the emoji's high surrogate;
    // dropping it leaves 11 units. A text within the limit is checked too, since it can also end
    // in half a pair.
    QString cut = text.left(limit);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

RenameControllerDialog::RenameControllerDialog(QWidget* parent, bool shortName)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
    , m_bShortName(shortName)
{
    using namespace FormBuilder;
    Form& f = *ui;
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kRenameDialogSize);
    f.RenameControllerwidget = Place<QWidget>(this, "RenameControllerwidget", { 10, 10, 623, 242 });
    QWidget* frame = f.RenameControllerwidget;
    f.ReControllerTitlewidget = Place<QWidget>(frame, "ReControllerTitlewidget", { 0, 0, 623, 71 });
    f.RenameDiaTitlelabel = PlaceLabel(f.ReControllerTitlewidget, "RenameDiaTitlelabel", { 30, 33, 580, 31 },
                                       kRenameFormTitle);
    f.RenameControllerLabelName = PlaceLabel(frame, "RenameControllerLabelName", { 30, 71, 300, 22 },
                                             QStringLiteral("Name"), Qt::AlignLeft | Qt::AlignBottom);
    f.RenameControllerlineEdit = Place<QLineEdit>(frame, "RenameControllerlineEdit", { 30, 101, 562, 40 });
    // The initializer list has already set m_bShortName, so NameLimit can be used here.
    f.RenameControllerlineEdit->setMaxLength(NameLimit());
    f.RenameControllerCancelBtn = PlaceButton(frame, "RenameControllerCancelBtn", { 300, 171, 138, 40 },
                                              QStringLiteral("CANCEL"));
    f.RenameControllerOKBtn = PlaceButton(frame, "RenameControllerOKBtn", { 454, 171, 138, 40 }, QStringLiteral("OK"));

    LanguageTextKeepForm(f.RenameDiaTitlelabel,
                         shortName ? QStringLiteral("RenameDia.Title2") : QStringLiteral("RenameDia.Title"));
    LanguageTextKeepForm(f.RenameControllerLabelName, QStringLiteral("RenameDia.Name"));
    LanguageTextKeepForm(f.RenameControllerCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.RenameControllerOKBtn, QStringLiteral("Common.ok"));

    connect(f.RenameControllerOKBtn, &QPushButton::clicked, this,
            &RenameControllerDialog::on_RenameControllerOKBtn_clicked);
    connect(f.RenameControllerCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.RenameControllerlineEdit, &QLineEdit::textChanged, this,
            &RenameControllerDialog::on_RenameControllerlineEdit_textChanged);
    SetShadowEffect(frame);
}

RenameControllerDialog::~RenameControllerDialog() = default;

int RenameControllerDialog::NameLimit() const
{
    return m_bShortName ? kShortNameLength : kLongNameLength;
}

void RenameControllerDialog::SetName(const QString& name)
{
    ui->RenameControllerlineEdit->setText(name);
}

QString RenameControllerDialog::GetName() const
{
    return ui->RenameControllerlineEdit->text();
}

void RenameControllerDialog::on_RenameControllerOKBtn_clicked()
{
    // The text is tested untrimmed: one space counts as a name.
    if (ui->RenameControllerlineEdit->text().isEmpty()) {
        ui->RenameControllerlineEdit->setFocus();
        return;
    }
    accept();
}

void RenameControllerDialog::on_RenameControllerlineEdit_textChanged(const QString& arg1)
{
    // The field's maximum length counts UTF-16 units, so the text arriving here is already within
    // the limit; what is left to remove is half a surrogate pair at its end. setText emits
    // textChanged again and re-enters this slot, which ends because text is written back only when
    // the cut made it shorter.
    const QString cut = RenameCutToLimit(arg1, NameLimit());
    if (cut.size() != arg1.size())
        ui->RenameControllerlineEdit->setText(cut);
}
