#pragma once

// The confirmation of a pairing step (432 x 275): a centred message over an OK and a cancel
// button. Kind 0 asks to pair a device into a slot, kind 1 to empty a slot, kind 2 is the
// notice shown without a receiver (OK only). OK accepts, cancel rejects.
//
// The messages fill placeholders of their language text: "#1" and "#2" (or "\"#2\"" and
// "*#2") stand for the texts named below. Each placeholder is looked for in the language
// text itself, never in a text already put in for another one, so a device address that
// happens to hold "#2" stays as it is.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class PairDeviceComfirDialog : public PentabletDialog {
    Q_OBJECT

public:
    enum Kind {
        PairKind = 0,
        RemoveKind = 1,
        NoReceiverKind = 2,
    };

    struct Form {
        QWidget* ApplyToAllAPPwidget;
        QLabel* PairDeviceTitlelabel;
        QTextEdit* PairTextEdit;
        QWidget* ApplyAPPwidget_2;
        QPushButton* ApplyAPP_ok;
        QPushButton* ApplyAPP_cancel;
    };

    explicit PairDeviceComfirDialog(QWidget* parent);
    ~PairDeviceComfirDialog() override;

    // One of Kind: the title, the buttons and (kind 2) the message; other values change nothing.
    void SetType(int kind);
    // The pair question for a device (its list row's text) and a slot; slotKindText is the
    // kind the slot holds now, empty for an empty slot.
    void SetPairText(const QString& rowText, const QString& slotKindText, int slot);
    // The remove question for the kind a slot holds.
    void SetRemoveText(const QString& kindText, int slot);

    // The messages as the dialogs show them.
    static QString PairMessage(const QString& rowText, const QString& slotKindText, int slot);
    static QString RemoveMessage(const QString& kindText, int slot);
    // The change dialog's question (RemovePairDevice).
    static QString ChangeMessage(const QString& kindText, int slot);
    // Shows text centred in a read-only message box.
    static void ShowCentred(QTextEdit* edit, const QString& text);

    const Form& GetForm() const { return *ui; }

private:
    std::unique_ptr<Form> ui;
};
