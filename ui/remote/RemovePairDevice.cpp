/*
 * Lays out a question with three buttons at fixed positions and turns each click into a result.
 * The constructor fills Form with pointers to the placed widgets; SetText supplies the question
 * afterwards, so the owner calls it before showing the dialog. All three buttons end in reject(),
 * so the choice is carried by the two signals and not by the result code.
 */
#include "ui/remote/RemovePairDevice.h"

#include "ui/language/LanguageText.h"
#include "ui/remote/PairDeviceComfirDialog.h"
#include "ui/widgets/FormBuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QSize kRemovePairSize(580, 265);

} // namespace

RemovePairDevice::RemovePairDevice(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    Form& f = *ui;
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kRemovePairSize);
    f.RemoveDeviceWidget = Place<QWidget>(this, "RemoveDeviceWidget", { 10, 0, 560, 255 });
    QWidget* frame = f.RemoveDeviceWidget;
    f.RemoveDeviceTitlelabel = PlaceLabel(frame, "RemoveDeviceTitlelabel", { 34, 27, 481, 24 },
                                          QStringLiteral("Change Pairing"));
    f.PairTextEdit = Place<QTextEdit>(frame, "PairTextEdit", { 154, 90, 281, 81 });
    f.PairTextEdit->setReadOnly(true);
    f.button_cancel = PlaceButton(frame, "button_cancel", { 50, 200, 138, 40 },
                                  LanguageText(QStringLiteral("Common.cancel"), QStringLiteral("CANCEL")));
    f.button_remove = PlaceButton(frame, "button_remove", { 220, 200, 138, 40 },
                                  LanguageText(QStringLiteral("ChangePair.remove"), QStringLiteral("REMOVE")));
    f.button_replace = PlaceButton(frame, "button_replace", { 390, 200, 138, 40 },
                                   LanguageText(QStringLiteral("ChangePair.replace"), QStringLiteral("REPLACE")));
    LanguageTextKeepForm(f.RemoveDeviceTitlelabel, QStringLiteral("ChangePair.title"));

    connect(f.button_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.button_remove, &QPushButton::clicked, this, [this] {
        // The dialog closes before the signal goes out, so a directly connected handler that opens
        // another dialog does not find this one still on screen.
        reject();
        emit on_remove_device();
    });
    connect(f.button_replace, &QPushButton::clicked, this, [this] {
        reject();
        emit on_replace_device();
    });
    SetShadowEffect(frame);
}

// Form holds plain pointers, so freeing it deletes no widget.
RemovePairDevice::~RemovePairDevice() = default;

// Wording and centring come from PairDeviceComfirDialog's static functions; a change there shows
// here too.
void RemovePairDevice::SetText(const QString& kindText, int slot)
{
    PairDeviceComfirDialog::ShowCentred(ui->PairTextEdit, PairDeviceComfirDialog::ChangeMessage(kindText, slot));
}
