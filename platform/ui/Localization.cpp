/*
 * Keeps a table of terms per language and looks texts up in the current one. The first language
 * given a table or a term becomes current if none is set. Writes to the tables and real changes of
 * language raise s_Revision, so an unchanged number means unchanged texts.
 */
#include "platform/ui/Localization.h"

namespace engine {

void Localization::SetTable(const std::string& language, Table table) {
    s_Tables[language] = std::move(table);
    if (s_Current.empty()) {
        s_Current = language;
    }
    ++s_Revision;
}

void Localization::SetTerm(const std::string& language, const std::string& term, std::string text) {
    s_Tables[language][term] = std::move(text);
    if (s_Current.empty()) {
        s_Current = language;
    }
    ++s_Revision;
}

void Localization::SetLanguage(const std::string& language) {
    if (language != s_Current) {
        s_Current = language;
        ++s_Revision;
    }
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    out.reserve(s_Tables.size());
    for (const auto& [name, table] : s_Tables) {
        out.push_back(name);
    }
    return out;
}

std::string Localization::Get(const std::string& term) {
    const auto lang = s_Tables.find(s_Current);
    if (lang != s_Tables.end()) {
        const auto it = lang->second.find(term);
        if (it != lang->second.end()) {
            return it->second;
        }
    }
    // A term without a text in the current language is shown as itself.
    return term;
}

bool Localization::Has(const std::string& term) {
    const auto lang = s_Tables.find(s_Current);
    return lang != s_Tables.end() && lang->second.count(term) != 0;
}

void Localization::Reset() {
    s_Tables.clear();
    s_Current.clear();
    // Counts on instead of restarting, so a revision remembered from before the reset does not
    // match.
    ++s_Revision;
}

}  // namespace engine
