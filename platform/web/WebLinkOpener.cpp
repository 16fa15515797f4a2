/*
 * Hands a link to the page, which opens it in a new tab if it starts with "https:" or "http:" and
 * otherwise ignores it.
 */
#include "platform/web/WebLinkOpener.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, dfjs_open_url, (const char* url), {
    const u = UTF8ToString(url);
    if (u.startsWith("https:") || u.startsWith("http:")) window.open(u, "_blank", "noopener");
});
// clang-format on

namespace engine {

void WebLinkOpener::OpenURL(const std::string& url) {
    dfjs_open_url(url.c_str());
}

}  // namespace engine
