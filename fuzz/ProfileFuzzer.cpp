// Fuzz target: a ready-made application profile (apps/krita.xml). config.xml registers Krita
// with no App element for it, so the device loader makes Krita's per-application records from
// this profile; the store also looks the profile up (one parse of its three parts) and reads
// the three parts by hand.
//
// What must hold: nothing crashes (AddressSanitizer); a profile whose part cannot be read
// leaves the record zeroed; the records made from a profile survive a save and a reload
// (SettingsFuzz::CheckLoadSaveLoad).

#include "fuzz/FuzzCheck.h"
#include "fuzz/SettingsFuzzSupport.h"

#include <memory>

namespace {

const QString kConfigFixture = QStringLiteral(STYLORA_SETTINGS_FIXTURES "/applist_config.xml");
const QString kProfileName = QStringLiteral("krita");

struct Target {
    SettingsFuzz::UserFolder folder;
    QByteArray config = SettingsFuzz::UserFolder::readFile(kConfigFixture);
};

Target* g_target = nullptr;

template <class Record>
bool isZero(const Record& record)
{
    auto zero = std::make_unique<Record>();
    ZeroRecord(*zero);
    return std::memcmp(static_cast<const void*>(&record), static_cast<const void*>(zero.get()), sizeof record) == 0;
}

void readParts(CXmlConfig& store, const QString& folder)
{
    auto tablet = std::make_unique<TABLETAPPCONFIG>();
    if (!store.LoadTabletAppProfile(kProfileName, folder, tablet.get(), false))
        FUZZ_CHECK(isZero(*tablet), "an unread Tablet part leaves a zeroed record");
    if (!store.LoadTabletAppProfile(kProfileName, folder, tablet.get(), true))
        FUZZ_CHECK(isZero(*tablet), "an unread DisplayTablet part leaves a zeroed record");
    auto remote = std::make_unique<REMOTEAPPCONFIG>();
    if (!store.LoadRemoteAppProfile(kProfileName, folder, remote.get()))
        FUZZ_CHECK(isZero(*remote), "an unread Remote part leaves a zeroed record");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SettingsFuzz::InitSettingsTarget();
    g_target = new Target;
    FUZZ_CHECK(!g_target->config.isEmpty(), "the config.xml fixture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Target& t = *g_target;
    t.folder.writeFile(t.folder.apps + kProfileName + QStringLiteral(".xml"), data, size);
    t.folder.writeFile(t.folder.config, t.config);
    // The store lists the profiles as it is made; the first lookup parses this one.
    CXmlConfig store(t.folder.config, t.folder.templateFile, t.folder.apps);
    const APPPROFILE profile = CXmlConfig::FindAppProfile(kProfileName);
    FUZZ_CHECK(!profile.tablet == !profile.remote, "a profile has both parts or none");
    readParts(store, t.folder.apps);
    SettingsFuzz::CheckLoadSaveLoad(store, t.folder);
    return 0;
}
