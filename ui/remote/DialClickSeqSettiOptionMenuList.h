#pragma once

// The options menu of one dial mode: rename, disable or enable the mode, reset all sets. The
// first three entries name the mode ("Rename \"Mode 1\""). SetEnabledState leaves only the
// entry that applies of Disable and Enable.

#include "ui/remote/DialMenuList.h"

class DialClickSeqSettiOptionMenuList : public DialMenuList {
    Q_OBJECT

public:
    enum EntryId : short {
        DisableId = 3,
        EnableId = 5,
        ResetAllSetsId = 10,
        RenameId = 11,
    };
    static constexpr int kMenuMinimumWidth = 231;

    explicit DialClickSeqSettiOptionMenuList(const QString& modeName);

    // An enabled mode keeps Disable only, a disabled one Enable only.
    void SetEnabledState(bool enabled);
    QString ModeName() const { return m_strModeName; }

private:
    QString m_strModeName;
};
