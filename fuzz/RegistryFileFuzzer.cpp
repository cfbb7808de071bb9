// Fuzz target: the host registry's file reader (platform::host::RegistryFile), which reads the
// ini-like files that stand in for the Windows registry.
//
// The input splits into a file and a list of edits (FuzzedDataProvider: the edits are taken
// from the end). The file is parsed; the edits set and delete values under any key path the
// path rule accepts; the result is written and read back.
//
// What must hold: nothing is read past the text (AddressSanitizer); writing a parsed file and
// reading it back gives the same file again, unreadable lines and all, so nothing in a damaged
// file is lost by a save; a value just set is found, with its value, after the round trip; a
// deleted value is gone; a key that holds a value exists.

#include "fuzz/FuzzCheck.h"
#include "platform/host/RegistryFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

using platform::host::RegistryFile;

bool sameValue(const RegistryFile::Value* found, const RegistryFile::Value& expected)
{
    return found && *found == expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(size);
    RegistryFile file = RegistryFile::parse(text);

    const std::string written = file.serialise();
    const RegistryFile reread = RegistryFile::parse(written);
    FUZZ_CHECK(reread.serialise() == written, "a written file reads back as it was written");
    FUZZ_CHECK(reread.unreadableLines() == file.unreadableLines(), "unreadable lines are kept");

    while (input.remaining_bytes() > 0) {
        std::string path;
        if (!RegistryFile::normaliseKeyPath(input.ConsumeRandomLengthString(64), path))
            continue;
        const std::string name = input.ConsumeRandomLengthString(32);
        if (input.ConsumeBool()) {
            const bool existed = file.findValue(path, name) != nullptr;
            FUZZ_CHECK(file.deleteValue(path, name) == existed, "a delete reports what it removed");
            FUZZ_CHECK(!file.findValue(path, name), "a deleted value is gone");
            continue;
        }
        const RegistryFile::Value value = input.ConsumeBool()
            ? RegistryFile::Value(input.ConsumeIntegral<std::uint32_t>())
            : RegistryFile::Value(input.ConsumeRandomLengthString(64));
        file.setValue(path, name, value);
        FUZZ_CHECK(sameValue(file.findValue(path, name), value), "a value set is found");
        FUZZ_CHECK(file.keyExists(path), "the key of a value exists");

        const std::string saved = file.serialise();
        const RegistryFile loaded = RegistryFile::parse(saved);
        FUZZ_CHECK(sameValue(loaded.findValue(path, name), value), "a value set survives a save");
        FUZZ_CHECK(loaded.serialise() == saved, "an edited file reads back as it was written");
    }
    return 0;
}
