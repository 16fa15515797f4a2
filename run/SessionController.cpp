/*
 * Adds one to the saved session count, with a static flag blocking repeat calls.
 */
#include "run/SessionController.h"

#include "run/SaturatingInt32.h"

namespace dashfall {

void SessionController::CountSession() {
    if (m_HasCountedThisSession) {
        return;
    }
    m_HasCountedThisSession = true;
    SetSessionCount(SaturatingInt32::Add(SessionCount(), 1));
}

}  // namespace dashfall
