#pragma once

// What the settings window's device tests share around their test functions: the built
// program installed into a folder of the test's own, the style sheet, a naming settings store
// put in force for each test, and the devices a test plugs on the simulated HID bus, removed
// after it. A test class derives from QObject first and from this second.

#include "app/startup/ProgramStart.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"
#include "tests/app/WindowDevices.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

class WindowTestFixture {
protected:
    // Whether the HID devices of the machine the test runs on are enumerated beside the
    // simulated bus.
    enum class HostHidDevices { Enumerated, LeftOut };

    explicit WindowTestFixture(const AppTestEnvironment& env) : m_Env(env) {}

    // For initTestCase: the environment is sound, the built program is installed and the
    // style sheet loaded. False (the failing step written to the log) when not.
    [[nodiscard]] bool SetUpWindowTests(HostHidDevices host)
    {
        if (!m_Env.isValid() || !m_Program.isValid()) {
            qWarning() << "The test's home or program folder could not be made";
            return false;
        }
        const QString programDir = QString::fromStdString(stylora::test::ProgramDir());
        if (!m_Env.installProgram(programDir, m_Program.path())) {
            qWarning() << "The built program could not be installed from" << programDir;
            return false;
        }
        ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
        if (host == HostHidDevices::LeftOut)
            platform::HidEnumerator::setSystemDevicesIncluded(false);
        return true;
    }

    // For init: a new naming store in force.
    void UseNewStore()
    {
        m_Store = WindowDevices::NamingStore();
        SettingsStoreCalls::setForTesting(&m_Store);
    }

    // A pen device on the bus (WindowDevices::PlugPenDevice) at interface instance
    // firstInstance + the number of devices plugged so far in this test.
    std::shared_ptr<platform::SimulatedHidDevice> PlugPen(int type, const QByteArray& address, int firstInstance)
    {
        std::string path;
        auto device = WindowDevices::PlugPenDevice(type, address, firstInstance + int(m_BusPaths.size()), &path);
        m_BusPaths.push_back(path);
        return device;
    }

    // Takes the devices this test plugged off the bus.
    void UnplugBusDevices()
    {
        for (const std::string& path : m_BusPaths)
            platform::SimulatedHidBus::instance().remove(path);
        m_BusPaths.clear();
    }

    // For cleanup: empties the device slots, takes the plugged devices off the bus and puts
    // the settings store back.
    void DropDevices()
    {
        WindowDevices::DropAll();
        UnplugBusDevices();
        SettingsStoreCalls::setForTesting(nullptr);
    }

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    WindowDevices::NamingStore m_Store;
    std::vector<std::string> m_BusPaths; // the devices plugged on the bus in this test
};
