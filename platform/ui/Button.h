#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

#include <cstdint>

namespace engine {

/// A push button: a finger that goes down on it and comes up over it clicks it, and so
/// does a named press ({"button":NAME} with the object's name). Hold controls listen to
/// onPointerDown / onPointerUp or read IsHeld().
class Button : public Selectable {
public:
    UIEvent<> onClick;

    /// Clicked in the current frame (the renderer flashes it).
    bool WasClickedThisFrame() const;
    std::int64_t LastClickFrame() const { return m_LastClickFrame; }

protected:
    void OnClick() override;

private:
    std::int64_t m_LastClickFrame = -1;
};

}  // namespace engine
