/*
 * Finds the first argument led by a switch character, folds its ASCII letters to lower case and
 * looks it up whole in a fixed table.
 */
#include "service/ServiceSwitches.h"

#include <algorithm>
#include <array>
#include <utility>

ServiceSwitches::Switch ServiceSwitches::parse(const std::vector<std::string>& arguments)
{
    static constexpr std::array<std::pair<const char*, Switch>, 5> kSwitches{{
        {"regserver", Switch::RegServer},
        {"unregserver", Switch::UnregServer},
        {"regserverperuser", Switch::RegServerPerUser},
        {"unregserverperuser", Switch::UnregServerPerUser},
        {"service", Switch::Service},
    }};
    for (const std::string& argument : arguments) {
        // Other words are passed over, so "x /Service" still gives Service; the empty test guards
        // the index.
        if (argument.empty() || (argument[0] != '/' && argument[0] != '-'))
            continue;
        std::string name = argument.substr(1);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        for (const auto& [text, kind] : kSwitches) {
            if (name == text)
                return kind;
        }
        // Ends the search at once: "--service" is looked up as "-service" and is Unknown, whatever
        // follows it.
        return Switch::Unknown;
    }
    return Switch::None;
}
