/*
 * Silences Qt by installing a process-wide message handler that does nothing.
 */
#include "fuzz/FuzzCheck.h"

#include <QtGlobal>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

void QuietQtLog()
{
    // Only presence counts: an empty value also keeps the log.
    if (!qEnvironmentVariableIsSet("STYLORA_FUZZ_LOG"))
        qInstallMessageHandler(dropMessage);
}
