/*
 * Turns each analytics event into one text line and writes that same line to up to two files, a
 * history that grows from run to run and a file for this run alone. The event methods build an
 * AnalyticsEvent and hand it to Send, which formats it once and calls WriteLine for each file. A
 * null FILE pointer stands for a file that is not kept, so sending needs no other switch.
 */
#include "platform/desktop/FileAnalytics.h"

#include "platform/desktop/StorePaths.h"
#include "platform/services/AnalyticsJson.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

FileAnalytics::FileAnalytics(const std::string& storePath, const std::string& eventsPath,
                             std::function<long long()> frame)
    : m_Frame(std::move(frame)),
      m_HistoryPath(StorePaths::AnalyticsPathFor(storePath)),
      m_EventsPath(eventsPath) {
    if (!m_EventsPath.empty()) {
        // Opened before the history: a throw here skips the destructor, and no other file is open
        // yet that would leak.
        m_Events = std::fopen(m_EventsPath.c_str(), "we");
        if (m_Events == nullptr) {
            throw std::runtime_error("cannot write the events file " + m_EventsPath + ": " +
                                     std::strerror(errno));
        }
    }
    if (!m_HistoryPath.empty()) {
        m_History = std::fopen(m_HistoryPath.c_str(), "ae");
        if (m_History == nullptr) {
            // The history is a convenience; the game plays on without it.
            std::fprintf(stderr, "dashfall: cannot append analytics to %s: %s\n",
                         m_HistoryPath.c_str(), std::strerror(errno));
            // Keeps HistoryPath() in step with the null m_History.
            m_HistoryPath.clear();
        }
    }
}

FileAnalytics::~FileAnalytics() {
    if (m_History) {
        std::fclose(m_History);
    }
    if (m_Events) {
        std::fclose(m_Events);
    }
}

void FileAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    Send(AnalyticsEvent::Design(name, value));
}

void FileAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level1,
                                     const std::string& level2) {
    Send(AnalyticsEvent::Progression(status, level1, level2));
}

void FileAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) {
    Send(AnalyticsEvent::Resource(flow, currency, amount, itemType, itemId));
}

void FileAnalytics::Send(const AnalyticsEvent& event) {
    const std::string line = AnalyticsJson::FormatLine(m_Frame ? m_Frame() : 0, event) + "\n";
    WriteLine(m_History, line);
    // Only the first events-file error is kept; a failed history write is dropped.
    if (const int error = WriteLine(m_Events, line); error != 0 && m_EventsError.empty()) {
        m_EventsError = std::strerror(error);
    }
}

int FileAnalytics::WriteLine(std::FILE* file, const std::string& line) {
    if (!file) {
        return 0;
    }
    // Cleared so that a stale errno is not taken for this write's error; a failure that sets none
    // is reported as EIO.
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    if (std::fflush(file) != 0 || !written) {
        const int error = errno != 0 ? errno : EIO;
        std::clearerr(file);
        return error;
    }
    return 0;
}

}  // namespace engine
