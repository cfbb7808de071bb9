/*
 * Builds a scratch copy of the shipped settings and checks on it that the settings store keeps
 * records intact when it loads and saves them. The two Check functions take the bytes already in
 * config.xml as their starting point. They load, save and load again through LoadDevices,
 * SaveDevices and SaveAllConfig, then pass two sets of loads to DifferingRecords, which normalises
 * both before comparing. The application list and its notes are global, so each load clears them
 * first and LoadDevices copies the list into its result.
 */
#include "fuzz/SettingsFuzzSupport.h"

#include "fuzz/FuzzCheck.h"
#include "settings/CGlobalData.h"
#include "tests/settings/LoadTestUtil.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace SettingsFuzz {

namespace {

// The tilt sensitivity a pen element can hold; the reader takes anything else as the lowest.
constexpr float kLowestTilt = 1.0f;
constexpr float kHighestTilt = 2.0f;

const QString kShippedConfigDir = QStringLiteral(STYLORA_SHIPPED_CONFIG);
const QString kShippedAppsDir = QStringLiteral(STYLORA_SHIPPED_APPS);

QString temporaryTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
    // QTemporaryDir replaces the six X characters with a unique suffix, so several processes can
    // run side by side.
    return base + QStringLiteral("/stylora-fuzz-XXXXXX");
}

bool copyReplacing(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the old one has to go first. The copy
    // also takes over the source's permissions; setting them makes a copy of a read-only file
    // writable for later saves.
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

void loadDevice(CXmlConfig& store, DEVICEXMLDATA& root, int type, const char* key, bool& loaded)
{
    // The load stands left of && so that it runs even when an earlier one failed; loaded stays
    // false once any load has answered something other than 1.
    loaded = store.LoadDeviceConfig(&root, LoadTest::Device(type, key)) == 1 && loaded;
}

bool sameRemotes(const DEVICEXMLDATA& a, const DEVICEXMLDATA& b)
{
    // Equal sizes keep the index below valid in both lists. Remotes are compared by position, so
    // the same remotes in another order count as different.
    if (a.RemoteList.size() != b.RemoteList.size())
        return false;
    for (qsizetype i = 0; i < a.RemoteList.size(); ++i) {
        if (!LoadTest::SameRemoteRecords(*a.RemoteList[i], *b.RemoteList[i]))
            return false;
    }
    return true;
}

// The first part of two roots that differs, or nothing.
const char* differingPart(const DEVICEXMLDATA& a, const DEVICEXMLDATA& b)
{
    // Guards the dereferences below; a record missing on both sides is reported as well, not taken
    // as equal.
    if (!a.TabletData || !b.TabletData)
        return "tablet record missing";
    if (!LoadTest::SameTabletRecords(*a.TabletData, *b.TabletData))
        return "tablet records";
    if (!sameRemotes(a, b))
        return "remote records";
    // The menus are compared only when both roots loaded one; two roots without a menu count as
    // the same.
    if (a.bRadialLoaded != b.bRadialLoaded || (a.bRadialLoaded && !LoadTest::SameRadial(a, b)))
        return "radial menu";
    return nullptr;
}

bool parses(const QByteArray& bytes)
{
    QDomDocument document;
    return CXmlConfig::ParseDocument(bytes, QString(), document, "");
}

} // namespace

UserFolder::UserFolder() : m_Dir(temporaryTemplate())
{
    FUZZ_CHECK(m_Dir.isValid(), "a temporary folder");
    config = m_Dir.filePath(QStringLiteral("config.xml"));
    templateFile = m_Dir.filePath(QStringLiteral("Template.xml"));
    // The slash is part of the path because file names are appended to it directly, as in the copy
    // loop below.
    apps = m_Dir.filePath(QStringLiteral("apps")) + QLatin1Char('/');
    FUZZ_CHECK(QDir().mkpath(apps), "the apps folder");
    const QDir shippedApps(kShippedAppsDir);
    for (const QString& name : shippedApps.entryList(QDir::Files))
        FUZZ_CHECK(copyReplacing(shippedApps.filePath(name), apps + name), "the shipped profiles");
    // Needs config and templateFile to be set already, since the two restore methods copy to those
    // paths.
    restoreConfig();
    restoreTemplate();
}

QString UserFolder::path(const QString& name) const
{
    return m_Dir.filePath(name);
}

bool UserFolder::writeFile(const QString& path, const uint8_t* data, size_t size) const
{
    return writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

bool UserFolder::writeFile(const QString& path, const QByteArray& bytes) const
{
    QFile file(path);
    // Truncating keeps the tail of a longer earlier file from staying behind a shorter input. A
    // short write gives false, as a failed open does.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray UserFolder::readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void UserFolder::restoreConfig() const
{
    FUZZ_CHECK(copyReplacing(kShippedConfigDir + QStringLiteral("/config.xml"), config), "the shipped config.xml");
}

void UserFolder::restoreTemplate() const
{
    FUZZ_CHECK(copyReplacing(kShippedConfigDir + QStringLiteral("/Template.xml"), templateFile),
               "the shipped Template.xml");
}

LoadedDevices LoadDevices(CXmlConfig& store)
{
    LoadedDevices devices;
    // Starts from empty globals, so that entries of an earlier load cannot pass for entries of
    // this one.
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
    devices.loaded = store.LoadAppList() == 1;
    devices.loaded = store.LoadAppListNotes() == 1 && devices.loaded;
    // Copied now, because the next load clears the global list while this result is still needed
    // for comparing.
    devices.appList = CGlobalData::g_Applist;

    devices.receiver = LoadTest::NewRoot();
    // The tablet and the remote load into one root, as both belong to the receiver connection; the
    // pen display gets its own.
    loadDevice(store, *devices.receiver, 16, "M111111111111", devices.loaded);
    loadDevice(store, *devices.receiver, 33, "M222222222222", devices.loaded);
    devices.display = LoadTest::NewRoot();
    loadDevice(store, *devices.display, DeviceType::Display16, "M333333333333", devices.loaded);
    return devices;
}

void SaveDevices(CXmlConfig& store, LoadedDevices& devices)
{
    // Runs after a failed load too: CheckLoadSaveLoad relies on that to see that saving leaves a
    // file that does not parse unchanged.
    store.SaveAppListNotes();
    store.SaveAllConfig(*devices.receiver, 16);
    store.SaveAllConfig(*devices.display, DeviceType::Display16);
}

void NormaliseStored(REMOTEAPPCONFIG& config)
{
    constexpr int kKeystrokeMode = 4;
    // The index counts from 0 and wid from 1: an index of 2 is stored as 3, and the fallback index
    // 0 as 1.
    config.wid = static_cast<int16_t>(CurrentRingIndex(config) + 1);
    for (REMOTERINGDATA& ring : config.R) {
        // Clears the whole array, not just its first character, so no leftover bytes remain after
        // the terminator.
        if (ring.id != kKeystrokeMode)
            std::memset(ring.text, 0, sizeof ring.text);
    }
}

void NormaliseStored(TABLETAPPCONFIG& config)
{
    for (PENXMLDATA* pen : {&config.LargePen, &config.ThinPen}) {
        // Written as a negated range test so that NaN, which fails every comparison, also becomes
        // 1. Thus 0 and 2.5 turn into 1, while 1.5 stays.
        if (!(pen->Tilt >= kLowestTilt && pen->Tilt <= kHighestTilt))
            pen->Tilt = kLowestTilt;
    }
}

void NormaliseStored(DEVICEXMLDATA& root)
{
    if (TABLETXMLDATA* tablet = root.TabletData) {
        NormaliseStored(tablet->CurrentConfig);
        // std::as_const keeps the loop from detaching a shared Qt list; the elements are pointers,
        // so the configurations still change in place.
        for (TABLETAPPCONFIG* config : std::as_const(tablet->appConfigs))
            NormaliseStored(*config);
    }
    for (REMOTEXMLDATA* remote : std::as_const(root.RemoteList)) {
        NormaliseStored(remote->CurrentConfig);
        for (REMOTEAPPCONFIG* config : std::as_const(remote->appConfigs))
            NormaliseStored(*config);
    }
}

QString DifferingRecords(LoadedDevices& a, LoadedDevices& b)
{
    // Changes the callers' records in place, so after this call both loads hold normalised values.
    for (LoadedDevices* devices : {&a, &b}) {
        NormaliseStored(*devices->receiver);
        NormaliseStored(*devices->display);
    }
    if (a.appList != b.appList)
        return QStringLiteral("application list");
    if (const char* part = differingPart(*a.receiver, *b.receiver))
        return QStringLiteral("receiver connection: ") + QLatin1String(part);
    if (const char* part = differingPart(*a.display, *b.display))
        return QStringLiteral("pen display: ") + QLatin1String(part);
    return {};
}

void CheckLoadSaveLoad(CXmlConfig& store, const UserFolder& folder, Compared compared)
{
    // Read before the first load, so that the comparison further down is against the untouched
    // input.
    const QByteArray before = UserFolder::readFile(folder.config);
    const bool valid = parses(before);

    LoadedDevices first = LoadDevices(store);
    SaveDevices(store, first);
    if (!valid) {
        FUZZ_CHECK(!first.loaded, "a file that does not parse does not load");
        FUZZ_CHECK(UserFolder::readFile(folder.config) == before,
                   "a file that does not load stays byte for byte");
        return;
    }
    LoadedDevices second = LoadDevices(store);
    if (first.loaded)
        FUZZ_CHECK(second.loaded, "a file that loaded loads again after a save");
    // A file can parse and still not load; there are no complete records to compare then.
    if (!first.loaded || !second.loaded)
        return;
    if (compared == Compared::AfterFirstSave) {
        SaveDevices(store, second);
        LoadedDevices third = LoadDevices(store);
        FUZZ_CHECK(third.loaded, "a file that loaded loads again after a second save");
        // Shifts the loads along by one, so the comparison below serves both modes: here it sees
        // the second and third load.
        first = std::move(second);
        second = std::move(third);
    }
    const QString differing = DifferingRecords(first, second);
    FUZZ_CHECK(differing.isEmpty(),
               qPrintable(QStringLiteral("a save and a reload give the same records; differing: ") + differing));
}

void CheckOneDeviceSaves(const UserFolder& folder)
{
    const QByteArray before = UserFolder::readFile(folder.config);
    if (!parses(before))
        return;
    LoadedDevices reference;
    {
        // The store lives only in this block, so nothing it holds reaches the stores created later
        // for the same file.
        CXmlConfig store(folder.config, folder.templateFile, folder.apps);
        reference = LoadDevices(store);
    }
    if (!reference.loaded) {
        FUZZ_CHECK(folder.writeFile(folder.config, before), "config.xml put back");
        return;
    }
    struct Alone {
        int type;
        const char* key;
        bool tablet;
    };
    // The connections and keys of LoadDevices.
    const Alone devices[] = { { 16, "M111111111111", true },
                              { 33, "M222222222222", false },
                              { DeviceType::Display16, "M333333333333", true } };
    for (const Alone& device : devices) {
        // Each device starts from the original bytes, not from what the save of the previous
        // device left.
        FUZZ_CHECK(folder.writeFile(folder.config, before), "config.xml put back");
        {
            CXmlConfig store(folder.config, folder.templateFile, folder.apps);
            CGlobalData::g_Applist.clear();
            g_mapAppListNotes.clear();
            bool loaded = store.LoadAppList() == 1;
            loaded = store.LoadAppListNotes() == 1 && loaded;
            const std::unique_ptr<DEVICEXMLDATA> root = LoadTest::NewRoot(device.tablet);
            loadDevice(store, *root, device.type, device.key, loaded);
            FUZZ_CHECK(loaded, "a device that loads with the others loads alone");
            store.SaveAllConfig(*root, static_cast<quint8>(device.type));
        }
        // A new store, created after the saving one is gone, has to take its records from the
        // saved file.
        CXmlConfig store(folder.config, folder.templateFile, folder.apps);
        LoadedDevices after = LoadDevices(store);
        FUZZ_CHECK(after.loaded, "a file that loaded loads again after a save of one device");
        const QString differing = DifferingRecords(reference, after);
        FUZZ_CHECK(differing.isEmpty(),
                   qPrintable(QStringLiteral("a save of one device (type %1) and a full load give the records "
                                             "of a full load before; differing: %2")
                                  .arg(device.type)
                                  .arg(differing)));
    }
    FUZZ_CHECK(folder.writeFile(folder.config, before), "config.xml put back");
}

void InitSettingsTarget()
{
    QuietQtLog();
}

} // namespace SettingsFuzz
