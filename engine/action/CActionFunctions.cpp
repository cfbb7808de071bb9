// CAction: execution of function records (pen buttons, express keys, radial sectors).

#include "engine/action/CAction.h"

#include "engine/action/ActionLog.h"

void CAction::ParseCustomFunction(quint16 group, qint16 actid, const char* text, bool pressed,
                                  bool allDevices)
{
    // The function table (built-in functions, keystroke, modifier and run-application
    // strings) is executed here; until it is wired in, a record only leaves a debug line.
    qCDebug(lcAction) << "ParseCustomFunction" << group << actid << (text ? text : "") << pressed
                      << allDevices;
}
