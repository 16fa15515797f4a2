#pragma once

#include "platform/video/VideoClip.h"
#include "toolkit/MoreGames/MoreGamesVideoInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Talbrook::MoreGames {

struct MoreGamesDataLoadResult;

/// The cross-promotion catalogue: the maker's other games, each with a clip and store
/// links. Loaded from the resource store ("MoreGamesData") on first use, without its
/// disabled entries. Tiles draw entries no other tile shows.
class MoreGamesData {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& relativePath)>;

    static constexpr const char* kFileName = "more_games.json";
    static constexpr const char* kAssetName = "MoreGamesData";
    /// Upper bounds of the data file.
    static constexpr std::size_t kMaxGames = 32;
    static constexpr std::size_t kMaxTextLength = 64;
    static constexpr std::size_t kMaxLinkLength = 2048;
    static constexpr float kMaxClipSeconds = 60.0f;

    std::vector<MoreGamesVideoInfo> m_AllGames;
    /// The procedural clip of every entry, by the entry's order.
    std::vector<engine::VideoClip> m_Clips;

    /// The loaded catalogue; null when the resource store has none.
    static const MoreGamesData* Instance();
    /// An entry no tile shows (never the last one handed out while another is free), or
    /// null with a warning line when every entry is shown.
    static const MoreGamesVideoInfo* GetUniqueVideoInfo();
    static void RemoveVideo(const MoreGamesVideoInfo* info);
    static void ClearVideos();
    /// Entries shown by some tile now.
    static const std::vector<const MoreGamesVideoInfo*>& UsedVideos() { return s_UsedVideos; }

    /// Reads more_games.json through read; a bad field is refused naming the file and
    /// the field. Links must be http or https (or empty).
    static MoreGamesDataLoadResult Load(const Reader& read);
    /// Puts the catalogue and its clips into the resource store under their names.
    void Install() const;

    /// Tests: forget the loaded copy and the shown entries.
    static void ResetStatics();

private:
    static inline std::vector<const MoreGamesVideoInfo*> s_UsedVideos;
    static inline const MoreGamesVideoInfo* s_LastVideoUsed = nullptr;
    static inline std::shared_ptr<const MoreGamesData> s_Instance;
    static inline bool s_Loaded = false;
};

struct MoreGamesDataLoadResult {
    std::optional<MoreGamesData> data;
    std::string error;
};

}  // namespace Talbrook::MoreGames
