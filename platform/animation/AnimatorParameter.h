#pragma once

#include <string>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named input of an animator. A trigger is a bool that the transition it fires
/// clears again.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  ///< bools, and triggers while set
    // What Rebind restores.
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace engine
