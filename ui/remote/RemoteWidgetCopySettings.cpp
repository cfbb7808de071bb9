// The Key Pod page's copy of another remote's settings.

#include "ui/remote/RemoteWidget.h"

void RemoteWidget::RunCopyDeviceSettings() {}
