#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The game's text tables: for each language, terms mapped to the text shown. The game
/// loads the tables at start-up and picks a language; a term with no text in the
/// current language shows as the term itself, so a missing entry is visible but never
/// empty. The tables are static and outlive scenes.
class Localization {
public:
    using Table = std::unordered_map<std::string, std::string>;

    /// Replaces (or adds) the table of a language. The first language added becomes
    /// the current one if none was chosen.
    static void SetTable(const std::string& language, Table table);
    /// Adds or replaces one term of a language.
    static void SetTerm(const std::string& language, const std::string& term, std::string text);
    /// Chooses the language; one without a table shows every term as itself.
    static void SetLanguage(const std::string& language);
    static const std::string& CurrentLanguage() { return s_Current; }
    /// Languages with a table, in name order.
    static std::vector<std::string> Languages();

    /// The text of term in the current language, or term itself.
    static std::string Get(const std::string& term);
    static bool Has(const std::string& term);

    /// Grows at every change, so labels know when to look their text up again.
    static std::uint64_t Revision() { return s_Revision; }
    /// Back to no tables and no language (tests).
    static void Reset();

private:
    static inline std::map<std::string, Table> s_Tables;
    static inline std::string s_Current;
    static inline std::uint64_t s_Revision = 0;
};

}  // namespace engine
