// Fuzz target: Template.xml, the sections a device new to config.xml and an application without
// an App element are made from. config.xml is a small file of three registered applications and
// no element of the loaded devices, so that every load copies its device's section and the
// radial menu from the template, and every saver clones the template's App elements.
//
// What must hold: nothing crashes or reads freed memory (AddressSanitizer; a template node is
// copied into the caller's document and outlives the template's document); asked for any
// section, GetTemplateNode gives a node of the caller's document or leaves the node alone; once
// saved, the records made from the template survive a further save and reload
// (SettingsFuzz::CheckLoadSaveLoad, Compared::AfterFirstSave: the first save keeps only what
// the template's App elements have room for).

#include "fuzz/FuzzCheck.h"
#include "fuzz/SettingsFuzzSupport.h"

#include <QDomDocument>

namespace {

const QString kConfigFixture = QStringLiteral(STYLORA_SETTINGS_FIXTURES "/applist_config.xml");

struct Target {
    SettingsFuzz::UserFolder folder;
    CXmlConfig store{folder.config, folder.templateFile, folder.apps};
    QByteArray config = SettingsFuzz::UserFolder::readFile(kConfigFixture);
};

Target* g_target = nullptr;

void checkTemplateNodes(const CXmlConfig& store)
{
    static const char* const sections[][2] = {
        {"TabletTemplate", "Tablet"},   {"TabletTemplate", "App"},
        {"PenTabletPicoTemplate", "Tablet"}, {"DisplayTabletTemplate", "DisplayTablet"},
        {"DisplayBassoTemplate", "App"}, {"RemoteTemplate", "Remote"},
        {"RemoteTemplate", "App"},      {"RadialTemplate", "Radial"},
    };
    for (const auto& section : sections) {
        QDomDocument document;
        QDomNode node;
        if (!store.GetTemplateNode(QLatin1String(section[0]), QLatin1String(section[1]), document, node))
            continue;
        FUZZ_CHECK(!node.isNull() && node.ownerDocument() == document, "the copy belongs to the caller's document");
        document.appendChild(node);
        FUZZ_CHECK(!document.toByteArray(2).isEmpty(), "the copy can be written");
    }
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
    t.folder.writeFile(t.folder.templateFile, data, size);
    t.folder.writeFile(t.folder.config, t.config);
    checkTemplateNodes(t.store);
    SettingsFuzz::CheckLoadSaveLoad(t.store, t.folder, SettingsFuzz::Compared::AfterFirstSave);
    return 0;
}
