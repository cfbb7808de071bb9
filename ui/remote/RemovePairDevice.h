#pragma once

// The change dialog of a slot that holds a device (580 x 265): REMOVE, REPLACE or CANCEL.
// REMOVE and REPLACE first end the dialog (rejected) and then emit on_remove_device or
// on_replace_device, so that their handler runs after the dialog's own modal run; CANCEL
// only rejects.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

class RemovePairDevice : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* RemoveDeviceWidget;
        QLabel* RemoveDeviceTitlelabel;
        QTextEdit* PairTextEdit;
        QPushButton* button_cancel;
        QPushButton* button_remove;
        QPushButton* button_replace;
    };

    explicit RemovePairDevice(QWidget* parent);
    ~RemovePairDevice() override;

    // The question for the kind the slot holds and the slot's number.
    void SetText(const QString& kindText, int slot);

    const Form& GetForm() const { return *ui; }

signals:
    void on_remove_device();
    void on_replace_device();

private:
    std::unique_ptr<Form> ui;
};
