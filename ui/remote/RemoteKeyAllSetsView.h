#pragma once

// The eight key assignments of all five key sets of one remote configuration side by side:
// forty numbered choosers in five columns under the sets' tab buttons. The view edits a
// working copy; the owner shows it with SetData, runs it and, after Accepted, copies
// GetRemoteAppConfig() back over its configuration (and rewrites the remote's display when
// IsCurrentSetChanged). Created once by the remote page and reused for every showing. The
// view's DeleteWidget (emitted by its destructor, or by the owner's own DeleteWidget connected
// to it) closes the choosers' menus and dialogs and the view.
//
// A chooser's function string that would not fit its key's field is refused with a log line:
// the key and the chooser keep the stored assignment.

#include "records/RemoteRecords.h"
#include "ui/dialogs/PentabletDialog.h"

#include <array>
#include <memory>

class NumberCombox;
class QLabel;
class QPushButton;

class RemoteKeyAllSetsView : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kSetCount = RemoteSetCount;
    static constexpr int kKeyCount = RemoteKeyCount;
    // The function id of a chooser's "restore the default" entry.
    static constexpr short kRestoreDefaultAction = 10;

    struct Form {
        QWidget* RemoteKeyAllSetsView2;
        QWidget* RemoteAllSetTitleWidget;
        QLabel* RemoteAllSetTitleLabel;
        QWidget* AllSetTabButtonWidget;
        std::array<QPushButton*, kSetCount> CustomTabButton;  // "CustomTabButtonA" ...
        std::array<QWidget*, kSetCount> AllSetWidget;          // "AllSetWidgetA" ...
        std::array<QWidget*, kSetCount - 1> AllSetWidgetLin;   // "AllSetWidgetLin1" ...
        QPushButton* RemoteAllSetCancelBtn;
        QPushButton* RemoteAllSetCloseBtn;
    };

    explicit RemoteKeyAllSetsView(QWidget* parent);
    ~RemoteKeyAllSetsView() override;

    // Loads a copy of config and of its five default sets; a null config changes nothing.
    void SetData(const REMOTEAPPCONFIG* config, const REMOTESETDATA defaults[kSetCount]);
    REMOTEAPPCONFIG* GetRemoteAppConfig() const { return m_pConfig.get(); }
    // Whether a key of the working copy's current set changed since SetData.
    bool IsCurrentSetChanged() const { return m_bCurrentSetChanged; }

    // The chooser of key (1-8) of set (0-4); null for another key or set.
    NumberCombox* Chooser(int set, int key) const;
    const Form& GetForm() const { return *ui; }

signals:
    void DeleteWidget();

public slots:
    void OnANumberComboxChange(int num, short id, short iActionID, QString strCustomString);
    void OnBNumberComboxChange(int num, short id, short iActionID, QString strCustomString);
    void OnCNumberComboxChange(int num, short id, short iActionID, QString strCustomString);
    void OnDNumberComboxChange(int num, short id, short iActionID, QString strCustomString);
    void OnENumberComboxChange(int num, short id, short iActionID, QString strCustomString);

private:
    void BuildForm();
    void ShowSetButton(int set);
    void ShowTitle();
    // Applies a chooser's change to key num of set.
    void ChangeKey(int set, int num, short id, short iActionID, const QString& strCustomString);

    std::unique_ptr<Form> ui;
    std::unique_ptr<REMOTEAPPCONFIG> m_pConfig;
    int m_iCurrentSet = 0;
    bool m_bCurrentSetChanged = false;
    std::unique_ptr<std::array<REMOTESETDATA, kSetCount>> m_pDefaults;
    std::array<NumberCombox*, kSetCount * kKeyCount> m_Choosers{};
};
