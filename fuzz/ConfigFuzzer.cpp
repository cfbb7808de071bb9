// Fuzz target: config.xml through the settings store: the application list and its notes, the
// device loader (a pen tablet and a remote on one connection, a pen display), the radial menu,
// and every saver (SaveAllConfig of both connections, the application notes), then a second
// load. The section templates and profiles are the shipped ones.
//
// What must hold: nothing crashes or reads freed memory (AddressSanitizer); a config.xml that
// does not parse (bad XML, nesting deeper than the store allows) is left byte for byte by every
// load and save; a file that loaded loads again after the save, with the same records
// (SettingsFuzz::CheckLoadSaveLoad); and a save of one device, loaded alone on a fresh store as
// at a start with only it connected, keeps every device's records, those of the devices it
// never read included (SettingsFuzz::CheckOneDeviceSaves).

#include "fuzz/SettingsFuzzSupport.h"

#include <memory>

namespace {

struct Target {
    SettingsFuzz::UserFolder folder;
    CXmlConfig store{folder.config, folder.templateFile, folder.apps};
};

Target* g_target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SettingsFuzz::InitSettingsTarget();
    g_target = new Target;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->folder.writeFile(g_target->folder.config, data, size);
    SettingsFuzz::CheckLoadSaveLoad(g_target->store, g_target->folder);
    g_target->folder.writeFile(g_target->folder.config, data, size);
    SettingsFuzz::CheckOneDeviceSaves(g_target->folder);
    return 0;
}
