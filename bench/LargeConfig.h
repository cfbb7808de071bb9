#pragma once

// A large config.xml for the benchmarks: the shipped config.xml and Template.xml in a folder,
// a given number of registered applications with their names and notes, and three devices
// (a pen tablet, a pen display and a remote) loaded by the store, which adds each device's
// element with an App element per application. The store writes the file itself, so that it
// is what a user's file with that many applications looks like.

#include "records/SettingsRecords.h"
#include "records/SubDevice.h"

#include <QString>
#include <QStringList>

#include <memory>

class CXmlConfig;

namespace LargeConfig {

// The three devices of the file; the pen tablet is the simulated tablet of the program's
// start (STYLORA_SIMULATED_TABLET).
const SUBDEVICE& Tablet();
const SUBDEVICE& Display();
const SUBDEVICE& Remote();

// The registered applications' paths.
QStringList ApplicationPaths(int count);
// The application list and notes of count applications, as the program holds them after
// reading the generated file.
void SetApplications(int count);

// The settings roots of the three devices, as the engine's CTablets hold them.
struct Roots {
    std::unique_ptr<DEVICEXMLDATA> tablet = NewRoot(true);
    std::unique_ptr<DEVICEXMLDATA> display = NewRoot(true);
    std::unique_ptr<DEVICEXMLDATA> remote = NewRoot(false);

    static std::unique_ptr<DEVICEXMLDATA> NewRoot(bool withTablet);
    // The three devices loaded; false when one load failed.
    bool Load(CXmlConfig& store);
};

// A changed value of the large pen for every run, so that each save really changes the file:
// of the current settings and of one application's, as a change on the pen page for the
// application in the foreground makes it.
void TouchLargePen(DEVICEXMLDATA& root, int run);

// Writes config.xml, Template.xml and an empty apps folder into folder (which exists) with
// applications registered applications; false when a step failed.
bool Generate(const QString& folder, int applications);

} // namespace LargeConfig
