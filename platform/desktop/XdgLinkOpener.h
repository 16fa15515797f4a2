#pragma once

#include "platform/services/Services.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The desktop's link opener: hands web links to the system's opener (`xdg-open`),
/// started directly with an argument vector (no shell ever sees the link). Anything but
/// a plain http or https link is refused and logged.
class XdgLinkOpener : public LinkOpener {
public:
    /// Starts a program with that argument vector without waiting for it; false when it
    /// could not be started. Replaceable for tests.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    XdgLinkOpener();
    explicit XdgLinkOpener(Launcher launcher);

    void OpenURL(const std::string& url) override;

    /// An http or https link with a host and no blanks or control characters.
    static bool IsWebLink(const std::string& url);
    /// fork and exec of argv[0] (looked up on PATH), detached so it leaves no zombie.
    static bool Spawn(const std::vector<std::string>& argv);

private:
    Launcher m_Launch;
};

}  // namespace engine
