#pragma once

// Log category of the action thread and its CActions. Its debug lines are off unless
// switched on ("stylora.action.debug=true" in the logging rules), so the pen road formats
// nothing per report.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAction)
