#pragma once

// The settings store: config.xml in the user folder, the section templates of Template.xml
// and the ready-made application profiles of the "apps" folder.
//
// Every operation reads config.xml into a DOM (ReadConfigDocument), reads or patches the part
// it owns and, when it changed something, writes the whole document back
// (WriteConfigDocument). The parsed document is kept between operations (see
// SettingsDocumentCache): an operation reads the file's bytes and parses them only when they
// are not the bytes the kept document stands for, so a file edited from outside is always
// read again. Template.xml is kept the same way. The write is atomic: the document is
// encoded into one buffer and goes to a temporary file beside config.xml in one write, synced
// once, which then replaces config.xml, so a crash, a full disk or a failed write leaves the
// previous file as it was.
//
// Every operation runs on the GUI thread, one after another; the store takes no lock of its
// own, but for the lookup of an application profile (FindAppProfile), which any thread may
// make. Loading a device hands its records over under the engine's records lock
// (SettingsReloadGuard), because other threads read those records; the group profile and the
// import of a remote application file change a remote's configuration under it too.
//
// The implementation is split by role:
//   CXmlConfig.cpp          construction, reading and writing config.xml, Template.xml,
//                           the element-text setters
//   CXmlConfigAppList.cpp   application list, application notes, display-switch mask
//   CXmlConfigProfiles.cpp  ready-made application profiles (apps/<name>.xml)
//   CXmlConfigLoadDevice.cpp  loading a device: the frame, device elements, default names
//   CXmlConfigLoadTablet.cpp  reading a pen tablet's or pen display's section
//   CXmlConfigLoadRemote.cpp  reading a remote's section
//   CXmlConfigLoadRadial.cpp  reading the radial menu
//   CXmlConfigSaveTablet.cpp  saving a pen tablet's keys and pens with their App elements,
//                           its preferences, and the saves that bundle them
//   CXmlConfigSaveRadial.cpp  saving the radial menu
//   CXmlConfigSaveRemote.cpp  saving a remote, the modified check of its key sets
//   CXmlConfigRemoteFiles.cpp  a remote's configuration exported to and imported from a file
//   ConfigSections          the parts of config.xml found by position

#include "records/AppProfile.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "settings/DisplaySwitchTable.h"
#include "settings/SettingsDocumentCache.h"
#include "settings/SettingsFile.h"
#include "settings/XmlSectionTexts.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class DeviceConfigLoad;
class QFile;

class CXmlConfig {
public:
    // Stores the three paths and lists the application profiles of appsDir in
    // g_mapAppProfiles (LoadAppProfiles). appsDir ends with a path separator ("/apps/").
    CXmlConfig(const QString& configFile, const QString& templateFile, const QString& appsDir);
    ~CXmlConfig() = default;
    CXmlConfig(const CXmlConfig&) = delete;
    CXmlConfig& operator=(const CXmlConfig&) = delete;

    const QString& ConfigFile() const { return m_strConfigFile; }
    const QString& TemplateFile() const { return m_strTemplateFile; }
    const QString& AppsDir() const { return m_strAppsDir; }

    // --- reading a settings file ---
    // The deepest element nesting a settings file may have. The store's own files nest about
    // ten levels; writing a document back recurses once per level, so a deeper file could
    // overflow the stack at every save.
    static constexpr int kMaxNestingDepth = SettingsFile::kMaxNestingDepth;
    // Parses the bytes of a settings file (no namespace processing): config.xml, Template.xml,
    // an application profile, an imported or exported file. The bytes are what the file holds,
    // never read in text mode: a 0x0D byte is part of many UTF-16 and UTF-32 characters, and
    // the XML reader decodes the bytes and ends the lines itself. Every reader of a settings
    // file goes through it. The nesting is checked by a streaming read before any tree is
    // built, so a file nested a hundred thousand levels deep is refused at once. False, with
    // its log line, when the bytes do not parse, the document is null (nullDocumentLog is the
    // caller's line for that) or its elements nest deeper than kMaxNestingDepth (sourceName
    // names the file in that line); the document is then left empty.
    static bool ParseDocument(const QByteArray& bytes, const QString& sourceName,
                              QDomDocument& document, const char* nullDocumentLog);
    // A settings file read whole as bytes and parsed (ParseDocument): false, with the log line
    // of a file that does not open or the parser's, when it cannot be read.
    static bool ReadDocumentFile(const QString& fileName, QDomDocument& document,
                                 const char* nullDocumentLog = "document is null!");
    // Writes document over the file at path, indented by 2, in the encoding its XML
    // declaration names (UTF-8 when none; "UTF-16" and "UTF-32" in the machine's byte order,
    // after a byte order mark). When that encoding cannot hold every character of
    // the document (or is unknown), the file is written in UTF-8 and its declaration says so,
    // with a log line: no character is ever lost. The document is encoded into one buffer,
    // written to a temporary file beside path in one piece and synced once, and the
    // temporary file then replaces path. Atomic: on any failure the previous file stays
    // byte for byte as it was and the result is false.
    static bool WriteDocumentFile(const QString& path, const QDomDocument& document);
    // Writes bytes to path the same atomic way (any file: a copy of a shipped file, a kept
    // copy of config.xml): the target is either replaced whole or left byte for byte as it
    // was, and the result is false on any failure, with a log line.
    static bool WriteFileBytes(const QString& path, const QByteArray& bytes);

    // How many times this store has parsed config.xml (a measure of the kept document's use).
    quint64 ConfigParses() const { return m_nConfigParses; }
    // Keeps document, parsed elsewhere from bytes read whole from this store's config.xml, with
    // the sections of that parse (SettingsFile::ReadDocumentFile), as if the store had read it
    // itself: its next operation parses the file only when it no longer holds those bytes.
    void KeepConfigDocument(const QDomDocument& document, const QByteArray& bytes,
                            std::vector<XmlSectionScan::Section> sections);
    // How many times this store has parsed Template.xml.
    quint64 TemplateParses() const { return m_nTemplateParses; }

    // --- Template.xml ---
    // Deep-copies the child named childName of the Template.xml section named sectionName
    // into node, a node of document (not yet inserted anywhere), so that it lives as long as
    // the caller's document; with several such children the last one wins. False when
    // Template.xml cannot be read or holds no such child (node is then left alone). The
    // parsed template is kept only while an operation that may ask for it several times runs
    // (TemplateUse): it is needed when a device or an application set is new to config.xml,
    // and held between operations its tree would cost about 60 times the file's size.
    bool GetTemplateNode(const QString& sectionName, const QString& childName,
                         QDomDocument& document, QDomNode& node) const;
    // The App of the template's section sectionName imported into document, which a save copies
    // the elements an App lacks from (AppElementFill); null when there is none.
    QDomElement TemplateApp(const QString& sectionName, QDomDocument& document) const;

    // --- element texts, used by every writer of config.xml ---
    // The text of an element is its text nodes, CDATA sections and entity references: each
    // setter replaces them with one text node, the element's first child, holding the new
    // text. Comments, processing instructions and child elements stay as they are, in their
    // order. In the common case the first child is the only text node and only its value
    // changes. An empty text (chars and string only) leaves no text node.
    static void SetElementNumber(QDomDocument& document, QDomElement& element, qint16 value);
    static void SetElementChars(QDomDocument& document, QDomElement& element, const char* text);
    static void SetElementString(QDomDocument& document, QDomElement& element,
                                 const QString& text);

    // --- application list and notes (CGlobalData::g_Applist, g_mapAppListNotes) ---
    // 1 on success, 0 when config.xml cannot be read, parsed or written.
    int LoadAppList();
    // The map becomes the file's notes (emptied first, once the file is parsed).
    int LoadAppListNotes();
    int SaveAppList();
    int SaveAppListNotes();

    // --- display-switch mask ---
    // The display table whose switching flags the mask stands for (not owned; null: none).
    void SetDisplaySwitchTable(DisplaySwitchTable* table) { m_pDisplaySwitchTable = table; }
    // The mask as decimal text: bit i set when display record i (0 to the number of
    // monitors, at most 9) takes no part in display switching. "0" without a table.
    QString GetDisplaySwitchMask() const;
    // Record i takes part in switching when bit i is clear; the pen display's own monitor
    // always takes part.
    void SetDisplaySwitchMask(quint32 mask);
    // SetDisplaySwitchMask's rule on a given table (the display enumeration applies it to
    // the table it is building).
    static void ApplyDisplaySwitchMask(quint32 mask, DisplaySwitchTable& table);

    // --- ready-made application profiles ---
    // Lists every profile file of m_strAppsDir ("<name>.xml", key the lower-cased name) in
    // g_mapAppProfiles, each entry without parts until FindAppProfile parses it: a start reads
    // only the profiles it looks up. An entry already under a listed key is replaced. 0 when
    // m_strAppsDir is empty.
    int LoadAppProfiles();
    // The ready-made profile under key (AppProfileKey of an application, or the name of a
    // group profile such as "otherrz"): a copy of g_mapAppProfiles' entry, whose listed file
    // is parsed on this first lookup. The profile has a Tablet, DisplayTablet and Remote part
    // (a missing DisplayTablet part is all zero; each part's path holds the folder). Of several
    // files under one key the last one in the folder's order that has a Tablet and a Remote
    // part stands. Nothing (all parts null) when there is no entry, or the file is missing,
    // does not parse or lacks one of these parts by the first lookup (with a log line; the
    // entry is then dropped). Any thread: the lookups and the listing take a lock of their
    // own, and nothing else is locked while it is held.
    static APPPROFILE FindAppProfile(const QString& key);
    // Reads the Tablet part (display false) or the DisplayTablet part (display true) of the
    // profile appName in folder (ending with a path separator) into config.
    bool LoadTabletAppProfile(const QString& appName, const QString& folder,
                              TABLETAPPCONFIG* config, bool display);
    // Reads the Remote part of the profile appName in folder into config.
    bool LoadRemoteAppProfile(const QString& appName, const QString& folder,
                              REMOTEAPPCONFIG* config);
    // The key of an application's profile in g_mapAppProfiles: the lower-cased file name of
    // the path (after its last "\" or "/") up to its last dot ("C:\Apps\Krita.exe" gives
    // "krita"), Painter versions folded to "painter".
    static QString AppProfileKey(const QString& appPath);
    // Which part of a ready-made profile stands for an application's defaults.
    enum class ProfilePart { Tablet, Display };
    // The default pen-and-key set of an application for a device: a copy of the given part of
    // the application's ready-made profile (AppProfileKey of appPath) when there is one, else
    // of the device's default set (data may be null); false, out untouched, when neither
    // exists. Call with g_TabletsMutex held when data belongs to a device.
    static bool DefaultAppConfig(TABLETAPPCONFIG& out, const QString& appPath, const TABLETXMLDATA* data,
                                 ProfilePart part);
    // The name under which the settings window shows an application: the display name of its
    // g_mapAppListNotes entry (exact path) when that is not empty, else the file name of the
    // path up to its last dot in upper case ("Other.app" gives "OTHER"). GUI thread.
    static QString AppDisplayName(const QString& appPath);
    // The file name a profile reader looks for: "Painter 20xx x64" becomes "Painter",
    // a name with "Rebelle" becomes "Rebelle"; any other name is kept.
    static QString ProfileFileName(const QString& appName);
    // The name under which the device loader reads an application's profile: the file name
    // of the path (after its last "\" or "/") up to its first dot
    // ("C:\GIMP 2\bin\gimp-2.10.exe" gives "gimp-2").
    static QString AppBaseName(const QString& appPath);
    // The file name of a path: the part after its last "\" or "/" (the application list
    // stores native separators: "\" on Windows, "/" elsewhere).
    static QString FileNameOfPath(const QString& path);

    // --- loading a device ---
    // Reads the settings of one device into its settings root: a pen tablet's or pen
    // display's section into root->TabletData (which must exist), a remote's section into a
    // new record of root->RemoteList (in place of one with the same key), and the radial menu
    // when root->bRadialLoaded is not set. A device new to config.xml gets its element from
    // Template.xml; every registered application gets a per-application record (its App
    // element, else its ready-made profile, else a copy of the current configuration), and
    // config.xml is written back when something was added.
    // The records are handed to root in one step under SettingsReloadGuard's lock, with every
    // cached record pointer dropped first (see DeviceConfigLoad). GUI thread only.
    // 1 when a section was read and nothing failed, else 0.
    int LoadDeviceConfig(DEVICEXMLDATA* root, SUBDEVICE device);
    // The tag of a device's element: the device key, with "2" appended for a pen display of
    // type 50.
    static QString DeviceElementTag(const QString& key, int type);

    // --- saving a pen tablet or pen display (root.TabletData) ---
    // Each rewrites its part of the device's section from the records and brings the App
    // elements in line with the per-application sets: App elements of unlisted paths go, a
    // missing one is cloned from the template section of the device type. True when the file
    // was written with the device's settings, or the device has no element (file rewritten
    // as it was). False when config.xml cannot be read or written, there is no tablet record,
    // or a needed template App is missing (nothing written then).
    // Section name and notes, CurrentSet K, color and TablePC; App elements with color and
    // TablePC.
    bool SaveTabletKeyConfig(DEVICEXMLDATA& root, quint8 type);
    // CurrentSet LargePen; App elements.
    bool SaveLargePenConfig(DEVICEXMLDATA& root, quint8 type);
    // CurrentSet ThinPen; App elements.
    bool SaveThinPenConfig(DEVICEXMLDATA& root, quint8 type);
    // The children of Preference: the areas, DisbleChangeScreen (GetDisplaySwitchMask), the
    // disable options and pen flags, PenOffSet, ColorSet and SC; never PictureFiles nor
    // Hardware. Unlike the saves above, false when the device has no element (the file is
    // rewritten as it was).
    bool SavePreferenceConfig(DEVICEXMLDATA& root, quint8 type);
    // The key, large-pen and thin-pen saves in this order, each whatever the one before gave;
    // always true.
    bool SaveTabletConfig(DEVICEXMLDATA& root, quint8 type);
    // Everything of one device: the application list, then with a tablet record the key,
    // large-pen, thin-pen, radial and preference saves, then every remote (SaveRemoteConfig).
    // The first save that fails ends it with false, so a device whose radial settings were
    // not loaded gets no preference save. False for a device with neither a tablet record nor
    // remotes.
    bool SaveAllConfig(DEVICEXMLDATA& root, quint8 type);

    // --- saving the radial menu (one Radial element shared by every device) ---
    // Writes the menu's name and current sets, and makes AppSet hold one App per record of
    // radialConfigs: App i, with id i, holds the record at position i of the path order
    // (surplus Apps go from the end, missing ones are copies of the first App or of the
    // template's). False when the radial settings were not loaded (file rewritten as it was),
    // config.xml cannot be read or written or holds no radial menu, or a template App is
    // needed and missing (nothing written).
    bool SaveRadialConfig(DEVICEXMLDATA& root);

    // --- saving a remote ---
    // Rewrites the remote's section (name, rotation, id, CurrentSet K and R) and makes its
    // AppSet hold one App per per-application configuration, matched by position. False when
    // config.xml cannot be read or written, the remote has no element (file rewritten as it
    // was) or a template App is needed and missing (nothing written).
    bool SaveRemoteConfig(REMOTEXMLDATA& remote);
    // One configuration: config is the remote's CurrentConfig (by identity: CurrentSet gets
    // it) or one of its appConfigs (the App whose path is config's gets it; none: nothing
    // more). Writes defaultgroup after the modified check, and name, rotation and id.
    bool SaveRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config);
    // Group 2: copies the Remote part of the ready-made profile "otherrz" over CurrentConfig
    // (under SettingsReloadGuard's lock; path stays the remote's own, empty) and writes
    // defaultgroup and CurrentSet's key sets. False, with nothing changed, without the
    // profile.
    bool SaveRemoteGroupProfile(REMOTEXMLDATA& remote);
    // Appends an App for config (a copy of the first App, else of the template's) with
    // config's path, key sets and dial modes.
    bool AddRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config);
    // Removes the App whose path is config's, and writes name, rotation and id. True only
    // when an App was removed and the file written: never for the remote's CurrentConfig.
    bool RemoveRemoteAppConfig(REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config);
    // While defaultgroup is 0: sets it to 1 and gives false when a current key set differs
    // from the default keys (a set other than the first enabled, a set named, a key's Actid or
    // text differing from the default key at its position). True when nothing differs.
    static bool CheckRemoteModified(REMOTEXMLDATA& remote);

    // --- remote application files ---
    // Writes fileName (.rmxml): a RemoteExportApp document holding a copy of config's element
    // in config.xml as it is on disk: CurrentSet for the remote's CurrentConfig (by identity),
    // else the App whose path is config's (path text kept), else nothing. False, with no file
    // written, when config.xml cannot be read or holds no element of the remote, or the file
    // cannot be written (an earlier file then stays as it was).
    bool ExportRemoteAppFile(const REMOTEXMLDATA& remote, const REMOTEAPPCONFIG& config,
                             const QString& fileName) const;
    // The element of one configuration of remote in config.xml as it is on disk, deep-copied
    // into target (not inserted anywhere): CurrentSet when appPath is the address of
    // remote.CurrentConfig.path, else the first App of the remote's AppSet whose path child
    // holds appPath's text (read within a path field's size); copy is null when no App
    // matches. False when config.xml cannot be read or holds no element of the remote. Every
    // export of a remote's configuration (.rmxml, .rmcfg) takes its element here.
    bool CopyRemoteConfigElement(const REMOTEXMLDATA& remote, const char* appPath,
                                 QDomDocument& target, QDomElement& copy) const;
    // Reads the key sets and dial modes of the first entry of fileName's document element (an
    // .rmxml, or an .rmcfg whose FileNotes is not read) into config: sets by their id (0..4),
    // keys and dial modes by position; an empty key text clears the key; a dial mode's text
    // only for a keystroke mode (id 4); wid, colours and levels brought into range as the
    // loader does. path, id and curID are never changed, nor anything the file does not
    // mention. config changes in one step under SettingsReloadGuard's lock. False, with
    // config as it was, when the file cannot be read or parsed.
    bool ImportRemoteAppFile(REMOTEAPPCONFIG& config, const QString& fileName);
    // The application names in the FileNotes elements of an export file: the texts of every
    // AppRename and AppTureName child of each FileNotes among the document element's children,
    // in document order, joined by ":" (an empty first text adds no separator). Empty when the
    // file cannot be read or parsed.
    static QString GetFileNotesAppNames(const QString& fileName);

protected:
    using DocumentUse = SettingsDocumentCache::Use;

    // Reads config.xml (no namespace processing) for an operation that may change it: the
    // kept document when the file still holds the bytes it stands for, else the file parsed
    // afresh. False, with its log line, when the path is empty, the file cannot be opened or
    // parsed, or the document is null. A caller that changes the document writes it
    // (WriteConfigDocument) as its last step, or changes it no more once it has failed.
    bool ReadConfigDocument(QDomDocument& document) const;
    // As above; an operation that only reads passes DocumentUse::ReadOnly and changes
    // nothing in the document.
    bool ReadConfigDocument(QDomDocument& document, DocumentUse use) const;
    // The parts of config.xml an operation reads.
    enum class DocumentParts {
        All,
        // All but the devices under Config: the application list and notes. The devices'
        // elements may then be without their content, which the next operation that reads
        // them builds from the text read. A reader for change changes nothing under Config
        // and writes with the devices unchanged (WriteConfigDocumentDevicesUnchanged), which
        // takes them as their text.
        OutsideDevices,
        // What a device's load or save reads and changes: the parts outside the devices and
        // the first device element under Config tagged deviceTag. The other devices may be
        // without their content, which the next operation that reads them builds: the reader
        // does not read them (but for the first child's tag of those before its own:
        // FirstChildTagOfUnbuilt), and writes with that device as the changed section (or no
        // device changed), which takes them as the text they were read from, or writes the
        // document whole, which builds them.
        OneDevice,
    };
    bool ReadConfigDocument(QDomDocument& document, DocumentUse use, DocumentParts parts,
                            const QString& deviceTag = QString()) const;
    // The operation that read document for change changed nothing in it: the next operation
    // may take it again without parsing.
    void ConfigDocumentUnchanged(const QDomDocument& document) const;
    // Writes the whole document over config.xml (WriteDocumentFile); the written document is
    // kept for the next operation. changedSection, when given: the device element (a child
    // of Config) holding every change made to the document since it was last written, so
    // that the text of the other devices is taken from that write.
    bool WriteConfigDocument(const QDomDocument& document,
                             const QDomElement& changedSection = QDomElement()) const;
    // What a save of a device did to its entries (the App elements of its AppSet, the
    // children of its other parts): those named unchanged (their settings were written into
    // them and none differed, or nothing was written into them) are as they were last
    // written; records: what was written into Apps (WrittenRecord), kept with their text for
    // the next save.
    struct AppsWritten {
        QDomElement appSet;
        std::vector<QDomNode> unchanged;
        std::vector<XmlSectionTexts::EntryRecord> records;
    };
    // The same, and the text of the unchanged entries is taken from the last write too.
    bool WriteConfigDocument(const QDomDocument& document, const QDomElement& changedSection,
                             AppsWritten apps) const;
    // What was written into app, an App element of device that nothing changed since the
    // last write, at that write (WrittenRecord), when it is known; null otherwise. When it
    // covers what writing the application's settings into app would write, app holds them
    // already: it is named unchanged, and nothing needs writing. Valid until the next write.
    const QByteArray* KeptAppRecord(const QDomDocument& document, const QDomElement& device,
                                    const QDomElement& app) const;
    // record was written into app (made by this save when added): noted in apps, and app
    // named unchanged when no change was counted since changesBefore (XmlElementText).
    static void AppWritten(const QDomElement& app, bool added, quint64 changesBefore,
                           QByteArray record, AppsWritten& apps);
    // The same for a document changed outside the devices only (the application list and
    // notes, the radial menu) or not at all: every device's text is taken from that write.
    bool WriteConfigDocumentDevicesUnchanged(const QDomDocument& document) const;
    // The device element whose tag is key among the children of Config (the first child
    // element of the document element); a null element when there is none.
    static QDomElement FindDeviceElement(const QDomDocument& document, const QString& key);

    QString m_strConfigFile;     // full path of the user's config.xml
    QString m_strTemplateFile;   // full path of the user's Template.xml
    QString m_strAppsDir;        // the user's profile folder, ending in "/apps/"
    QString m_strTemplateName;   // Template.xml section of the pen-tablet device being handled

private:
    enum class TabletSavePart { Keys, LargePen, ThinPen, Preference };

    // The file name of a path up to its last dot (the whole name without one).
    static QString NameBeforeLastDot(const QString& appPath);

    bool WriteConfig(const QDomDocument& document, const QDomElement& changedSection,
                     bool devicesUnchanged, AppsWritten apps = {}) const;
    // The element children of appSet, all as they were last written.
    static AppsWritten AllAppsUnchanged(const QDomElement& appSet);
    // The element children of part, a part of a device's section other than its AppSet (its
    // hardware, preferences, default or current set), named unchanged in apps: nothing was
    // written into them. PartWritten: the same when no change was counted since
    // changesBefore (XmlElementText).
    static void PartUnchanged(const QDomElement& part, AppsWritten& apps);
    static void PartWritten(const QDomElement& part, quint64 changesBefore, AppsWritten& apps);

    // Loading a device.
    QDomElement FindOrCreateDeviceElement(QDomDocument& document, QDomElement& config,
                                          DeviceConfigLoad& load);
    bool ReadTabletSection(const QDomElement& device, const DEVICEXMLDATA& root,
                           DeviceConfigLoad& load);
    void ReadTabletPreference(const QDomNode& preference, TABLETXMLDATA& tablet);
    // The application elements of an AppSet by path: every child element with a path child.
    // Of several elements with one path the last is that application's element, the one the
    // loader reads and the savers write; the others are logged and left as they are.
    // inOrder, when given: every element child of the AppSet with its path (empty when it has
    // none), in document order.
    static QHash<QString, QDomElement> AppElementsByPath(
        const QDomNode& appSet, QList<std::pair<QDomElement, QString>>* inOrder = nullptr);
    // The application elements of an AppSet (as above) whose path names a registered
    // application that fits the records, each with that path, in document order; logs
    // "stAppConfigPtr init" before the first.
    static QList<std::pair<QDomElement, QString>> RegisteredApps(const QDomNode& appSet);
    // The application elements of an AppSet and the configurations of paths, paired by path
    // for a save: each configuration with its element as AppElementsByPath has it (null when
    // there is none), those with an element in document order, the others after them sorted
    // by path; and the spare elements in document order: the children tagged appTag (any
    // child when it is empty) whose path (empty when they have none) fits a record's path
    // field of fieldSize bytes and names no configuration, and with EarlierApps::Spare the
    // earlier elements of a configuration's path too. The others (paths that do not fit,
    // earlier elements kept) are the loader's to pass over and stay as they are.
    struct AppPairing {
        QList<std::pair<QString, QDomElement>> configs;
        QList<QDomElement> spare;
    };
    enum class EarlierApps { Kept, Spare };
    static AppPairing PairAppElements(const QDomNode& appSet, const QString& appTag,
                                      QStringList paths, std::size_t fieldSize,
                                      EarlierApps earlier);
    // Whether an application path fits whole into a record's path field of fieldSize bytes.
    // The records are keyed by that field, so an application whose path would be cut is
    // passed over (logged here), and its elements in config.xml stay as they are.
    static bool AcceptAppPath(const QString& path, std::size_t fieldSize);
    // The registered applications' App elements of device's AppSet; what was read from each
    // is kept with its text for the first save (SettingsDocumentCache::KeepReadRecords).
    void ReadTabletApps(const QDomElement& device, const QDomNode& appSet, TABLETXMLDATA& tablet);
    void AddMissingTabletApps(DeviceConfigLoad& load);
    void ReadRemoteSection(const QDomElement& device, DeviceConfigLoad& load);
    void ReadRemoteApps(const QDomElement& device, const QDomNode& appSet, REMOTEXMLDATA& remote);
    void AddMissingRemoteApps(DeviceConfigLoad& load);
    bool ReadRadialConfig(QDomDocument& document, const QDomElement& config,
                          const DEVICEXMLDATA& root, DeviceConfigLoad& load);
    void SaveAddedRecords(DEVICEXMLDATA& root, const DeviceConfigLoad& load);
    // The template section and m_strTemplateName of a pen device type; false for others.
    bool SetTemplateNameForType(int type);

    // Saving a pen tablet.
    bool SaveTabletPart(DEVICEXMLDATA& root, quint8 type, TabletSavePart part);
    // Both fill the App elements of appSet from the device's per-application records;
    // *unchanged: the App elements in which nothing differed from what was written.
    // An App whose record is what was last written into it is left as it is.
    bool AlignTabletApps(QDomDocument& document, const QDomElement& device, AppsWritten& apps,
                         const TABLETXMLDATA& tablet, TabletSavePart part);
    bool AlignRemoteApps(QDomDocument& document, const QDomElement& device, AppsWritten& apps,
                         const REMOTEXMLDATA& remote);

    // Saving the radial menu.
    bool AlignRadialApps(QDomDocument& document, QDomElement appSet, const DEVICEXMLDATA& root);

    // The frame of the remote operations: reads config.xml and finds the remote's device
    // element.
    enum class RemoteLookup {
        Found,
        Unreadable,   // config.xml unreadable, or Config holds no device element
        Missing,      // no device element has the remote's key
    };
    RemoteLookup LookUpRemote(QDomDocument& document, const REMOTEXMLDATA& remote,
                              QDomElement& device) const;
    // As LookUpRemote for the savers: true when found; when the element is missing the file
    // is rewritten as it was.
    bool FindRemoteForSave(QDomDocument& document, const REMOTEXMLDATA& remote,
                           QDomElement& device) const;
    // The first App of a remote's AppSet whose path child holds path (no path child: the
    // empty path); null when there is none.
    static QDomElement FindRemoteApp(const QDomElement& appSet, const QString& path);
    // Adds to an App a remote save is about to write config into the elements that config's
    // settings not zero go into and that it lacks, copied from the template's App
    // (AppElementFill). whole: the template's App, fetched on first need and kept by the caller
    // for its other Apps. True when it added any.
    bool CompleteRemoteApp(QDomDocument& document, QDomElement app, const REMOTEAPPCONFIG& config,
                           QDomElement& whole) const;

    // One parse of the profile file fileName in folder for its three parts; nothing, with a log
    // line, when the file cannot be read or has no Tablet or no Remote part.
    static std::optional<APPPROFILE> ParseAppProfile(const QString& folder, const QString& fileName);
    // Reads and parses the profile appName in folder. False, with its log line, when the file
    // is missing or unreadable.
    static bool ReadProfileDocument(const QString& appName, const QString& folder,
                                    QDomDocument& document);
    // Finds the part partTag of the profile appName in folder; currentSet is the part's first
    // child. False, with its log line, when the file is missing or unreadable or has no part.
    static bool ReadProfilePart(const QString& appName, const QString& folder,
                                const QString& partTag, QDomDocument& document,
                                QDomElement& currentSet);

    // Keeps the parsed Template.xml from its first use until the outermost TemplateUse ends.
    class TemplateUse {
    public:
        explicit TemplateUse(const CXmlConfig& store);
        ~TemplateUse();
        TemplateUse(const TemplateUse&) = delete;
        TemplateUse& operator=(const TemplateUse&) = delete;

    private:
        const CXmlConfig& m_Store;
    };

    // Reads the opened file through cache (see SettingsDocumentCache), counting a parse in
    // *parses (when given). writtenBack: the document is written back to the file, so a parse
    // also finds the sections the first write may take from the file as they stand. False
    // when it does not parse (ParseDocument's log lines).
    static bool ReadCachedDocument(QFile& file, SettingsDocumentCache& cache, DocumentUse use,
                                   QDomDocument& document, const char* nullDocumentLog,
                                   quint64* parses, bool writtenBack,
                                   DocumentParts parts = DocumentParts::All,
                                   const QString& deviceTag = QString());

    DisplaySwitchTable* m_pDisplaySwitchTable = nullptr;

    // The parsed config.xml and Template.xml kept between operations; the store's operations
    // run one after another on one thread.
    mutable SettingsDocumentCache m_ConfigCache;
    mutable SettingsDocumentCache m_TemplateCache;
    mutable quint64 m_nConfigParses = 0;
    mutable quint64 m_nTemplateParses = 0;
    // Operations running that keep the parsed template until the outermost one ends.
    mutable int m_nTemplateUses = 0;
};

// The settings store of the running program; null until the start-up configuration has made
// it. Every caller tests it for null.
extern CXmlConfig* g_pXmlConfig;
