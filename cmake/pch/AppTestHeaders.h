// The precompiled header of the settings window's test programs (tests/app; StyloraTesting.cmake):
// the Qt and standard headers of QtHeaders.h, Qt Test, and the window's and the test fixtures'
// headers that most of those programs read. It is made with the definitions every one of them
// has (Qt Test, Widgets, Gui, Network, Xml), so Qt Test's header decides as theirs does.
#pragma once

#include "QtHeaders.h"

#include <QtTest>

#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLocations.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"
