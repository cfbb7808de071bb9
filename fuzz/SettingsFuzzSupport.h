#pragma once

// What the settings store's fuzz targets share: a user folder with the shipped settings files,
// the devices they load, and the rule that a save and a reload give the same records.
//
// The folder lies in /dev/shm when there is one: a save commits through a temporary file and
// a rename with a sync to disk, which on a memory file system costs nothing, so the harness
// needs no stub of the sync.

#include "records/SettingsRecords.h"
#include "settings/CXmlConfig.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace SettingsFuzz {

// config.xml, Template.xml and the apps folder, copies of the shipped files, in a temporary
// folder that lives as long as the object.
class UserFolder {
public:
    UserFolder();

    bool writeFile(const QString& path, const uint8_t* data, size_t size) const;
    bool writeFile(const QString& path, const QByteArray& bytes) const;
    static QByteArray readFile(const QString& path);
    // Puts the shipped config.xml (or Template.xml) back.
    void restoreConfig() const;
    void restoreTemplate() const;

    QString config;
    QString templateFile;
    QString apps; // ends with "/"
    QString path(const QString& name) const;

private:
    QTemporaryDir m_Dir;
};

// The settings roots of the connections the targets load: a receiver connection with a pen
// tablet (type 16, "M111111111111") and a remote (type 33, "M222222222222"), and a pen display
// (type 50, "M333333333333"). Each root loads the radial menu too.
struct LoadedDevices {
    std::unique_ptr<DEVICEXMLDATA> receiver;
    std::unique_ptr<DEVICEXMLDATA> display;
    bool loaded = false; // every load answered 1
    QStringList appList;
};

// The application list, its notes and the three devices, as the program loads them.
LoadedDevices LoadDevices(CXmlConfig& store);
// Every saver: the application list's notes and SaveAllConfig of both connections.
void SaveDevices(CXmlConfig& store, LoadedDevices& devices);
// A configuration as config.xml keeps it, for comparing. A record made from a section that
// lacks an element keeps that element's fields as they were made (zero), outside the ranges
// the reader brings a file's values into; a save writes them and the reload gives the
// reader's fallback. So a dial mode number outside 1..4 counts as the first mode (what the
// reader and CurrentRingIndex make of it), a pen's tilt sensitivity outside 1..2 as 1, and a
// dial mode other than a keystroke has no function string (the writer writes none, an import
// leaves an earlier one in place).
void NormaliseStored(REMOTEAPPCONFIG& config);
void NormaliseStored(TABLETAPPCONFIG& config);
// The same for every configuration of a settings root.
void NormaliseStored(DEVICEXMLDATA& root);

// The first part in which two loads differ (settings, per-application sets, radial menus), or
// an empty text when they hold the same records. Both are normalised first (NormaliseStored).
QString DifferingRecords(LoadedDevices& a, LoadedDevices& b);

// The rule every settings target checks after it has put its bytes in place: when config.xml
// does not parse, nothing a load or save does changes it by a byte; when it does, a load, a
// save of everything and a second load give the same records (NormaliseStored), and a file
// that loaded still loads after the save.
//
// Compared::AfterFirstSave compares the second and a third load instead (one more save in
// between): the records a file gives once the store has saved them. The template target uses
// it, because the store writes a configuration into the elements an App element has, by
// position, so an App cloned from a template App with fewer elements than the records keep
// (a key set or key missing) keeps only those it has at the first save.
enum class Compared { FirstLoad, AfterFirstSave };
void CheckLoadSaveLoad(CXmlConfig& store, const UserFolder& folder,
                       Compared compared = Compared::FirstLoad);

// The rule of a start with one device connected, for a config.xml that parses and loads: a
// store that loads the application list, its notes and that device alone (the pen tablet, the
// remote, the pen display in turn), then saves that device (SaveAllConfig of its root), leaves
// a file that loads again, with the records a full load of the file before gives, those of
// the devices it never read included. The file holds its bytes from before at the end.
void CheckOneDeviceSaves(const UserFolder& folder);

// Sets up the process for a settings target (quiet log, no language lookup).
void InitSettingsTarget();

} // namespace SettingsFuzz
