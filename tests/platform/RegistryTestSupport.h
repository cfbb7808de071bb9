#pragma once

#include "platform/Registry.h"

#include <string>

namespace platformtest {

// Points the host registry at a fresh folder of this test process and gives each test its
// own key; the key is deleted afterwards (on Windows the real registry is used).
class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    const std::string& directory() const { return m_directory; }
    // "Software\Stylora\Tests\<pid>-<n>"
    const std::string& key() const { return m_key; }

private:
    std::string m_directory;
    std::string m_key;
};

} // namespace platformtest
