#pragma once

#include <string>

namespace Talbrook {

/// Bool access to the key-value store: written as 1 or 0, true exactly when it reads 1.
class PlayerPrefsExtensions {
public:
    static bool GetBool(const std::string& key, bool fallback = false);
    static void SetBool(const std::string& key, bool value);
};

}  // namespace Talbrook
