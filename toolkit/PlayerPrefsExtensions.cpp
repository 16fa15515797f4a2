/*
 * Stores bools as integers; the fallback passes through the same 1 or 0 mapping, so it returns
 * unchanged.
 */
#include "toolkit/PlayerPrefsExtensions.h"

#include "platform/services/Services.h"

namespace Talbrook {

bool PlayerPrefsExtensions::GetBool(const std::string& key, bool fallback) {
    return engine::Services::Store().GetInt(key, fallback ? 1 : 0) == 1;
}

void PlayerPrefsExtensions::SetBool(const std::string& key, bool value) {
    engine::Services::Store().SetInt(key, value ? 1 : 0);
}

}  // namespace Talbrook
