#include "platform/ui/LocalizedText.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"

namespace engine {

void LocalizedText::SetTerm(std::string term) {
    m_Term = std::move(term);
    Refresh();
}

void LocalizedText::Refresh() {
    m_Seen = Localization::Revision();
    // Looked up every time: the Text may be added after this component.
    if (Text* t = gameObject().GetComponent<Text>()) {
        t->text = Localization::Get(m_Term);
        m_Shown = true;
    } else {
        m_Shown = false;
    }
}

void LocalizedText::OnEnable() {
    Refresh();
}

void LocalizedText::Update() {
    if (!m_Shown || m_Seen != Localization::Revision()) {
        Refresh();
    }
}

}  // namespace engine
