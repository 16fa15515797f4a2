#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {

class Text;

/// Keeps the Text on its object showing a term in the current language: when enabled,
/// when the term is changed, and on the frame after the tables or language change.
class LocalizedText : public Component {
public:
    /// The term shown; set it through SetTerm to refresh at once.
    const std::string& Term() const { return m_Term; }
    void SetTerm(std::string term);
    /// Looks the text up again now.
    void Refresh();

    void OnEnable() override;
    void Update() override;

private:
    std::string m_Term;
    std::uint64_t m_Seen = 0;
    bool m_Shown = false;
};

}  // namespace engine
