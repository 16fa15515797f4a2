#pragma once

#include "platform/services/Services.h"

#include <string>
#include <vector>

namespace engine {

/// Keeps every link it is asked to open; opens nothing.
class RecordingLinkOpener : public LinkOpener {
public:
    void OpenURL(const std::string& url) override { opened.push_back(url); }

    std::vector<std::string> opened;
};

}  // namespace engine
