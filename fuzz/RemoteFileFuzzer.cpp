// Fuzz target: an imported remote application file (.rmxml, or an .rmcfg export of one
// application) read into a remote's current configuration (ImportRemoteAppFile), then saved,
// reloaded and exported again.
//
// What must hold: nothing crashes (AddressSanitizer); a file that cannot be read leaves the
// configuration as it was, byte for byte; an import never changes path, id or curID; what an
// import gave survives a save and a reload of the remote; the export of the saved configuration
// imports back into the same configuration. Compared as config.xml keeps a configuration
// (SettingsFuzz::NormaliseStored).
//
// config.xml is the shipped one, so the remote's section is made from the template and has
// every key set and dial mode element: the store writes a configuration into the elements a
// section has (by position), and a hand-made section without some of them keeps no changes to
// those.

#include "fuzz/FuzzCheck.h"
#include "fuzz/SettingsFuzzSupport.h"
#include "tests/settings/LoadTestUtil.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kRemoteType = 33;
constexpr char kRemoteKey[] = "M222222222222";

struct Target {
    SettingsFuzz::UserFolder folder;
    CXmlConfig store{folder.config, folder.templateFile, folder.apps};
    QString imported = folder.path(QStringLiteral("imported.rmxml"));
    QString exported = folder.path(QStringLiteral("exported.rmxml"));
};

Target* g_target = nullptr;

std::unique_ptr<DEVICEXMLDATA> loadRemote(CXmlConfig& store)
{
    auto root = LoadTest::NewRoot(false);
    root->bRadialLoaded = true; // the radial menu plays no part here
    FUZZ_CHECK(store.LoadDeviceConfig(root.get(), LoadTest::Device(kRemoteType, kRemoteKey)) == 1,
               "the remote loads");
    FUZZ_CHECK(root->RemoteList.size() == 1, "one remote");
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SettingsFuzz::InitSettingsTarget();
    g_target = new Target;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Target& t = *g_target;
    t.folder.restoreConfig();
    t.folder.writeFile(t.imported, data, size);
    const auto root = loadRemote(t.store);
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    REMOTEAPPCONFIG& current = remote.CurrentConfig;
    const auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = current;

    if (!t.store.ImportRemoteAppFile(current, t.imported)) {
        FUZZ_CHECK(LoadTest::SameBytes(current, *before), "a failed import changes nothing");
        return 0;
    }
    FUZZ_CHECK(std::memcmp(current.path, before->path, sizeof current.path) == 0 && current.id == before->id
                   && current.curID == before->curID,
               "an import keeps path, id and curID");

    FUZZ_CHECK(t.store.SaveRemoteConfig(remote), "the imported configuration is saved");
    const auto reloaded = loadRemote(t.store);
    SettingsFuzz::NormaliseStored(*root);
    SettingsFuzz::NormaliseStored(*reloaded);
    FUZZ_CHECK(LoadTest::SameRemoteRecords(remote, *reloaded->RemoteList.first()),
               "an import survives a save and a reload");

    FUZZ_CHECK(t.store.ExportRemoteAppFile(remote, current, t.exported), "the configuration exports");
    auto again = std::make_unique<REMOTEAPPCONFIG>();
    *again = *before;
    FUZZ_CHECK(t.store.ImportRemoteAppFile(*again, t.exported), "the export imports");
    SettingsFuzz::NormaliseStored(*again);
    FUZZ_CHECK(LoadTest::SameConfig(*again, current), "the export imports as what was saved");
    return 0;
}
