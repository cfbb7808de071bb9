/*
 * Builds a question with three answers: two buttons end the dialog directly through accept and
 * reject, while the import button first opens a nested question. The constructor places the
 * widgets with English words, then applies the language texts, the connections and the shadow. A
 * confirmed import and a cancel both end as rejected, so only the signal tells the caller which
 * one happened.
 */
#include "ui/dialogs/SaveRemoteSettingDialog.h"

#include "ui/dialogs/TitleMessageBox.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QSize kSaveRemoteSize(590, 275);

} // namespace

SaveRemoteSettingDialog::SaveRemoteSettingDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    Form& f = *ui;
    resize(kSaveRemoteSize);
    // Leaves 10 px on each side for the shadow: 10 + 570 + 10 = 590 and 10 + 255 + 10 = 275.
    f.SaveRemoteSettingWidget = FormBuilder::Place<QWidget>(this, "SaveRemoteSettingWidget", { 10, 10, 570, 255 });
    QWidget* frame = f.SaveRemoteSettingWidget;
    f.SaveRemoteSettingIcon = FormBuilder::Place<QLabel>(frame, "SaveRemoteSettingIcon", { 30, 24, 24, 24 });
    f.TitleMessageBoxTitle = FormBuilder::PlaceLabel(frame, "TitleMessageBoxTitle", { 64, 18, 480, 36 },
                                                     QStringLiteral("Save Your Settings!"));
    f.TitleMessageBoxText = FormBuilder::PlaceLabel(
        frame, "TitleMessageBoxText", { 40, 66, 490, 80 },
        QStringLiteral("Imported settings will overwrite current settings. We recommend exporting a copy of your "
                       "current settings as a backup for yourself."),
        Qt::AlignHCenter | Qt::AlignTop);
    f.TitleMessageBoxText->setWordWrap(true);
    f.SaveRemoteSettingLine = FormBuilder::Place<QWidget>(frame, "SaveRemoteSettingLine", { 40, 166, 490, 1 });
    f.TitleMessageBox_cancel = FormBuilder::PlaceButton(frame, "TitleMessageBox_cancel", { 31, 190, 152, 40 },
                                                        QStringLiteral("CANCEL"));
    f.SaveRemoteSettingImport = FormBuilder::PlaceButton(frame, "SaveRemoteSettingImport", { 209, 190, 152, 40 },
                                                         QStringLiteral("IMPORT"));
    f.TitleMessageBox_ok = FormBuilder::PlaceButton(frame, "TitleMessageBox_ok", { 387, 190, 152, 40 },
                                                    QStringLiteral("BACKUP"));
    // The English words placed above stay where the language file has no text for the key.
    LanguageTextKeepForm(f.TitleMessageBoxTitle, QStringLiteral("SaveRemoteSetting.Title"));
    LanguageTextKeepForm(f.TitleMessageBoxText, QStringLiteral("SaveRemoteSetting.Tips1"));
    LanguageTextKeepForm(f.TitleMessageBox_cancel, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.SaveRemoteSettingImport, QStringLiteral("SaveRemoteSetting.Import"));
    LanguageTextKeepForm(f.TitleMessageBox_ok, QStringLiteral("SaveRemoteSetting.backup"));
    connect(f.TitleMessageBox_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.TitleMessageBox_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.SaveRemoteSettingImport, &QPushButton::clicked, this,
            &SaveRemoteSettingDialog::on_SaveRemoteSettingImport_clicked);
    SetShadowEffect(frame);
}

SaveRemoteSettingDialog::~SaveRemoteSettingDialog() = default;

void SaveRemoteSettingDialog::on_SaveRemoteSettingImport_clicked()
{
    TitleMessageBox question(this);
    question.SetTipsType(TitleMessageBox::OverwriteSettings, QString());
    // Must come before the resize below, because centring reads this dialog's width and height.
    question.MoveToParentCenter();
    const QSize size = this->size();
    // Shrunk instead of hidden, because hiding a QDialog ends its running exec() as rejected. The
    // size is kept for the way back.
    resize(0, 0);
    if (question.exec() == QDialog::Accepted) {
        emit clickImportRemoteConfig();
        // Comes after the signal, so a directly connected receiver has finished before the dialog
        // closes. The rejected result keeps the caller from treating the import as a request for a
        // backup.
        reject();
        return;
    }
    // Not confirmed: the dialog is still running, so only its size has to be restored.
    resize(size);
}
