/*
 * Releases the shared instance and writes the rank text.
 */
#include "screens/SuccessMessage.h"

#include "platform/ui/Text.h"

namespace dashfall {

void SuccessMessage::OnDestroy() {
    // Another message may have become the instance since; it must stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void SuccessMessage::ChangeText(const std::string& text) {
    if (m_SuccessText) {
        m_SuccessText->text = text;
    }
}

}  // namespace dashfall
