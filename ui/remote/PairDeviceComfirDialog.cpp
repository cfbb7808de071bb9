/*
 * Builds the modal question used at each pairing step and turns its buttons into the accepted or
 * rejected result of exec. SetType chooses the title and button captions, after which SetPairText
 * or SetRemoveText supplies the message; the missing-receiver notice gets its text from SetType
 * itself. The messages come from language texts whose markers are filled in by one shared helper,
 * then shown centred in a read-only field.
 */
#include "ui/remote/PairDeviceComfirDialog.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <initializer_list>

namespace {

const QSize kPairConfirmSize(432, 275);
const QString kPairConfirmFormTitle = QStringLiteral("Pair Device");

// One placeholder of a message and what stands in for it.
struct PairPlaceholder {
    QString marker;
    QString value;
};

// text with the first occurrence of each marker replaced by its value. The markers are found
// in text as given, so a value that holds another marker is never replaced again; a marker
// that text lacks, or that overlaps one found before it, is left alone.
QString FillPairPlaceholders(const QString& text, std::initializer_list<PairPlaceholder> fills)
{
    // A marker's place in the untouched text, with the value to put there.
    struct Hit {
        qsizetype at;
        qsizetype length;
        QString value;
    };
    // Searching the untouched text matters because values can look like markers: the row "Pen
    // Tablet#2123456789AB" contains "#2", and replacing one marker after another could hit the
    // address.
    QList<Hit> hits;
    for (const PairPlaceholder& fill : fills) {
        const qsizetype at = text.indexOf(fill.marker);
        if (at < 0)
            continue;
        // Ranges are half-open, so markers that merely touch do not overlap. Of two that do, the
        // one listed first wins.
        const qsizetype end = at + fill.marker.size();
        const bool overlaps = std::any_of(hits.cbegin(), hits.cend(), [&](const Hit& hit) {
            return at < hit.at + hit.length && hit.at < end;
        });
        if (!overlaps)
            hits.append(Hit{ at, fill.marker.size(), fill.value });
    }
    // Sorted from last to first so that a replacement of another length does not shift the
    // positions still to come. In "a #1 b #2" with "XYZ" and "7", position 7 is filled first, then
    // position 2, giving "a XYZ b 7".
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at > b.at; });
    QString out = text;
    for (const Hit& hit : std::as_const(hits))
        out.replace(hit.at, hit.length, hit.value);
    return out;
}

// The remove and change questions: "#1" the kind, "*#2" the slot, "?" at the end.
QString SlotQuestion(const QString& key, const QString& english, const QString& kindText, int slot)
{
    // The star belongs to the marker and disappears with it: "slot *#2" becomes "slot 1?" for slot
    // 1. The question mark is added here, so language texts must not bring their own.
    return FillPairPlaceholders(LanguageText(key, english) + QLatin1Char('?'),
                                { { QStringLiteral("#1"), kindText },
                                  { QStringLiteral("*#2"), QString::number(slot) } });
}

} // namespace

PairDeviceComfirDialog::PairDeviceComfirDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    Form& f = *ui;
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kPairConfirmSize);
    f.ApplyToAllAPPwidget = Place<QWidget>(this, "ApplyToAllAPPwidget", { 10, 10, 412, 255 });
    QWidget* frame = f.ApplyToAllAPPwidget;
    f.PairDeviceTitlelabel = PlaceLabel(frame, "PairDeviceTitlelabel", { 35, 27, 360, 24 }, kPairConfirmFormTitle);
    f.PairTextEdit = Place<QTextEdit>(frame, "PairTextEdit", { 60, 80, 308, 71 });
    f.PairTextEdit->setReadOnly(true);
    f.ApplyAPPwidget_2 = Place<QWidget>(frame, "ApplyAPPwidget_2", { 90, 162, 231, 1 });
    f.ApplyAPP_ok = PlaceButton(frame, "ApplyAPP_ok", { 217, 185, 152, 40 }, QStringLiteral("Overwrite"));
    f.ApplyAPP_cancel = PlaceButton(frame, "ApplyAPP_cancel", { 56, 186, 152, 40 }, QStringLiteral("Cancel"));
    // These two connections end exec with Accepted or Rejected, and the pairing dialog goes on
    // only after Accepted.
    connect(f.ApplyAPP_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.ApplyAPP_cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetShadowEffect(frame);
}

PairDeviceComfirDialog::~PairDeviceComfirDialog() = default;

void PairDeviceComfirDialog::SetType(int kind)
{
    Form& f = *ui;
    switch (kind) {
    case PairKind:
        LanguageTextKeepForm(f.PairDeviceTitlelabel, QStringLiteral("PairDevice.title"));
        LanguageTextKeepForm(f.ApplyAPP_ok, QStringLiteral("Common.yes"));
        LanguageTextKeepForm(f.ApplyAPP_cancel, QStringLiteral("Common.no"));
        // Shown explicitly because the notice kind hides this button, and the same dialog may be
        // given another kind afterwards.
        f.ApplyAPP_cancel->show();
        break;
    case RemoveKind:
        f.PairDeviceTitlelabel->setText(LanguageText(QStringLiteral("RemoveDevice.title"),
                                                     QStringLiteral("Remove Device")));
        LanguageTextKeepForm(f.ApplyAPP_ok, QStringLiteral("ChangePair.remove"));
        LanguageTextKeepForm(f.ApplyAPP_cancel, QStringLiteral("Common.cancel"));
        f.ApplyAPP_cancel->show();
        break;
    case NoReceiverKind:
        f.PairDeviceTitlelabel->setText(LanguageText(QStringLiteral("PairDevice.ConnectDongle"),
                                                     QStringLiteral("Connect Dongle")));
        f.ApplyAPP_ok->setText(LanguageText(QStringLiteral("Common.yes"), QStringLiteral("OK")));
        // The notice offers no choice, so just the accepting button remains.
        f.ApplyAPP_cancel->hide();
        ShowCentred(f.PairTextEdit,
                    LanguageText(QStringLiteral("PairDevice.tips6"),
                                 QStringLiteral("Connect the dongle to your computer to manage wireless pairing.")));
        break;
    // An unknown kind leaves the captions set by the constructor.
    default:
        break;
    }
}

void PairDeviceComfirDialog::SetPairText(const QString& rowText, const QString& slotKindText, int slot)
{
    ShowCentred(ui->PairTextEdit, PairMessage(rowText, slotKindText, slot));
}

void PairDeviceComfirDialog::SetRemoveText(const QString& kindText, int slot)
{
    ShowCentred(ui->PairTextEdit, RemoveMessage(kindText, slot));
}

QString PairDeviceComfirDialog::PairMessage(const QString& rowText, const QString& slotKindText, int slot)
{
    const QString number = QString::number(slot);
    // An empty kind means the slot is free, so this asks to pair; otherwise the second text asks
    // to replace what the slot holds.
    if (slotKindText.isEmpty()) {
        const QString text = LanguageText(QStringLiteral("PenPresDialog.PairTips"),
                                          QStringLiteral("Do you want to pair \"#1\" to connetion slot \"#2\" ?"));
        // The quotes are part of the second marker, so the number appears bare: slot "#2" becomes
        // slot 1.
        return FillPairPlaceholders(text, { { QStringLiteral("#1"), rowText },
                                            { QStringLiteral("\"#2\""), number } });
    }
    const QString text = LanguageText(QStringLiteral("PenPresDialog.PairTips2"),
                                      QStringLiteral("Do you want to replace \"#2\" with \"#1\" int Slot"));
    // In this text "#2" stands for the kind being replaced, and the slot number is appended
    // instead. Slot 2 holding a Key Pod gives: replace "Key Pod" with "Pen Tablet#0123456789AB"
    // int Slot 2?
    return FillPairPlaceholders(text, { { QStringLiteral("#1"), rowText }, { QStringLiteral("#2"), slotKindText } })
           + QLatin1Char(' ') + number + QLatin1Char('?');
}

QString PairDeviceComfirDialog::RemoveMessage(const QString& kindText, int slot)
{
    return SlotQuestion(QStringLiteral("RemoveDevice.Tips"),
                        QStringLiteral("Are you sure you want to remove \"#1\" form connection slot *#2"), kindText,
                        slot);
}

QString PairDeviceComfirDialog::ChangeMessage(const QString& kindText, int slot)
{
    // Filled in the same way as the remove question, but worded for a choice between replacing and
    // removing.
    return SlotQuestion(QStringLiteral("ChangePair.Tips"),
                        QStringLiteral("Do you want to replace or remove \"#1\" form connection slot *#2 "), kindText,
                        slot);
}

void PairDeviceComfirDialog::ShowCentred(QTextEdit* edit, const QString& text)
{
    // Plain text, so characters such as < in a language text are shown as they are and not read as
    // markup.
    edit->setPlainText(text);
    // Comes after the text is set, since the alignment applies to the paragraphs that exist at
    // that moment.
    TextLayout::AlignAllParagraphs(edit, Qt::AlignHCenter);
}
