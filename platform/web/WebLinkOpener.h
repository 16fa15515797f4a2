#pragma once

#include "platform/services/Services.h"

namespace engine {

/// Opens web links in a new browser tab.
class WebLinkOpener : public LinkOpener {
public:
    void OpenURL(const std::string& url) override;
};

}  // namespace engine
