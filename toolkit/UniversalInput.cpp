/*
 * Answers touch queries from the engine's current touch list and keeps no state of its own. Each
 * query checks its index with HasTouch before reading a touch, so an index out of range gives
 * false or a zero vector.
 */
#include "toolkit/UniversalInput.h"

#include "platform/input/Input.h"

namespace Talbrook::Utils {
namespace {

// With two touches, indexes 0 and 1 pass while -1 and 2 fail.
bool HasTouch(int index) {
    return index >= 0 && index < engine::Input::TouchCount();
}

}  // namespace

bool UniversalInput::GetInputDown(int index) {
    return HasTouch(index) && engine::Input::GetTouch(index).phase == engine::TouchPhase::Began;
}

bool UniversalInput::GetInputUp(int index) {
    return HasTouch(index) && engine::Input::GetTouch(index).phase == engine::TouchPhase::Ended;
}

bool UniversalInput::GetInput(int index) {
    if (!HasTouch(index)) {
        return false;
    }
    const engine::TouchPhase phase = engine::Input::GetTouch(index).phase;
    // Ended is left out, so when GetInputUp is true this is false.
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
           phase == engine::TouchPhase::Stationary;
}

engine::Vector3 UniversalInput::GetInputPosition(int index) {
    if (!HasTouch(index)) {
        return engine::Vector3::Zero();
    }
    const engine::Vector2 p = engine::Input::GetTouch(index).position;
    return {p.x, p.y, 0.0f};
}

}  // namespace Talbrook::Utils
