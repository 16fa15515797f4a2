#pragma once

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsEvent.h"

#include <cstdio>
#include <functional>
#include <string>

namespace engine {

/// The desktop analytics SDK: every event becomes one JSON line (see AnalyticsJson)
/// appended to `analytics.jsonl` beside the profile store, and optionally to a file of
/// this run's events (`--events FILE`). Each line is written out when it is sent, so a
/// killed game loses none. Main thread only.
class FileAnalytics : public Analytics {
public:
    /// `storePath`: the profile store; nothing is kept beside ":memory:" or "".
    /// `eventsPath`: this run's event file, emptied first; "" for none.
    /// `frame`: the current frame number, written with each event.
    /// Throws std::runtime_error naming the file when `eventsPath` cannot be written;
    /// a history file that cannot be opened is reported once and skipped.
    FileAnalytics(const std::string& storePath, const std::string& eventsPath,
                  std::function<long long()> frame);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void Initialize() override { m_Initialized = true; }
    void DesignEvent(const std::string& name, std::optional<float> value = std::nullopt) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& level1,
                          const std::string& level2) override;
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                       const std::string& itemType, const std::string& itemId) override;

    bool Initialized() const { return m_Initialized; }
    /// The history file beside the store, or "" when there is none.
    const std::string& HistoryPath() const { return m_HistoryPath; }
    const std::string& EventsPath() const { return m_EventsPath; }
    /// Why a line could not be written to the events file (a full disk), or "" when
    /// every line was.
    const std::string& EventsWriteError() const { return m_EventsError; }

private:
    void Send(const AnalyticsEvent& event);
    /// 0, or the errno of the failed write.
    static int WriteLine(std::FILE* file, const std::string& line);

    std::function<long long()> m_Frame;
    std::string m_HistoryPath;
    std::string m_EventsPath;
    std::FILE* m_History = nullptr;
    std::FILE* m_Events = nullptr;
    std::string m_EventsError;
    bool m_Initialized = false;
};

}  // namespace engine
