#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// A template object: a named builder that fills a fresh root object with children and
/// components. Copies are made with the template's active flag.
struct Prefab {
    std::string name;
    bool active = true;
    std::function<void(GameObject& root)> build;
};

}  // namespace engine
