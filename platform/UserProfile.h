#pragma once

#include <string>
#include <vector>

namespace platform {

// Where the program keeps the user's files, as each system's conventions want them.
//
//   user folder       the settings (config.xml, Template.xml, "apps/", "language/", the ini
//                     files) and the log (log.txt, oldlog.txt)
//     Windows         home + "/AppData/Roaming/Stylora" (the profile's roaming application
//                     data, which the system makes with every profile)
//     host (Linux)    $XDG_CONFIG_HOME + "/Stylora" when XDG_CONFIG_HOME is an absolute path,
//                     else home + "/.config/Stylora"
//   registry folder   host only: the user folder + "/registry" (Registry's default storage)
//
// Earlier versions kept the host's user folder at home + "/AppData/Roaming/Stylora" and its
// registry at $XDG_CONFIG_HOME (or home + "/.config") + "/stylora/registry";
// moveFormerFolders moves them once to their places.
class UserProfile {
public:
    static std::string userFolder(const std::string& homeFolder);
    static std::string registryFolder(const std::string& homeFolder);

    // Makes sure that the folder the user folder is made in exists, so that the user folder
    // itself can be made with a single-level folder creation. The host makes the missing
    // folders (for instance home + "/.config"); Windows provides "AppData/Roaming" with every
    // profile and nothing is made there. False when the folder does not exist afterwards.
    static bool ensureParentFolder(const std::string& homeFolder);

    // One folder found at a former place.
    struct Move {
        enum class Outcome {
            Moved,        // renamed (or copied whole and renamed) to its place; the old one is gone
            TargetExists, // both exist: the old one is left alone, the new one is used
            Failed,       // nothing changed at either place; error says why
        };
        std::string from;
        std::string to;
        Outcome outcome = Outcome::Failed;
        std::string error;
    };
    // Moves the folders found at their former places (see above) to the current ones. A move
    // is atomic: the new folder appears whole under its name in one step (a rename, or on
    // another file system a full copy beside it that is then renamed), and the old folder is
    // removed only after that; "AppData/Roaming" and "AppData", which earlier versions made
    // for it, go too when they are empty. Nothing is reported for a former folder that does
    // not exist.
    // Windows never moved anything: the list is empty there.
    static std::vector<Move> moveFormerFolders(const std::string& homeFolder);
};

} // namespace platform
