/*
 * Turns the text of more_games.json into a checked catalogue, passes it through the resource store
 * and lends its entries to tiles. Load validates and builds the data, Install stores it, and
 * Instance fetches it once and keeps a filtered copy. GetUniqueVideoInfo draws from that copy and
 * records the pick in a static list of used entries, which RemoveVideo and ClearVideos release.
 * Install has to run before the first Instance call, because the outcome of that lookup is
 * remembered until ResetStatics.
 */
#include "toolkit/MoreGames/MoreGamesData.h"

#include "platform/data/DataError.h"
#include "platform/data/DataFile.h"
#include "platform/data/Resources.h"
#include "toolkit/DebugLog.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Talbrook::MoreGames {
namespace {

using engine::DataNode;

// The list extension's random element. A generator of its own, so that the tiles on a
// screen never shift the game's seeded draws.
class ListRandom {
public:
    // Steps the state, scrambles a copy of it and takes the remainder, which gives an index from 0
    // to count - 1. The count must not be zero, since the remainder divides by it.
    std::size_t Index(std::size_t count) {
        m_State += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % count);
    }

private:
    std::uint64_t m_State = 0x5EEDu;
};

// One generator serves all draws. It starts from a fixed state, so the sequence repeats from run
// to run, and ResetStatics does not rewind it.
ListRandom& Draws() {
    static ListRandom random;
    return random;
}

// The limit is inclusive and counts bytes: with a limit of 64, a text of 64 bytes passes and one
// of 65 is refused.
std::string BoundedText(const DataNode& node, std::string_view key, std::size_t limit,
                        bool required) {
    std::string text = required ? node.NonEmptyString(key) : node.String(key);
    if (text.size() > limit) {
        node.Field(key).Fail("is longer than " + std::to_string(limit) + " characters");
    }
    return text;
}

std::string Link(const DataNode& node, std::string_view key) {
    std::string link = BoundedText(node, key, MoreGamesData::kMaxLinkLength, false);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and it is case-sensitive.
    const bool web = link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
    if (!link.empty() && !web) {
        node.Field(key).Fail("must be an http or https link");
    }
    return link;
}

engine::Color ReadColor(const DataNode& node, std::string_view key) {
    const std::string text = node.NonEmptyString(key);
    // Checking the length and all six digits first means that stoul below cannot throw and that
    // its value fits in 24 bits.
    const bool hex =
        text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    if (!hex) {
        node.Field(key).Fail("must be a colour written #RRGGBB");
    }
    const auto value = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    // For "#FF8000" the shifts by 16, 8 and 0 give 255, 128 and 0, which become 1.0, about 0.502
    // and 0.0.
    const auto channel = [value](int shift) {
        return static_cast<float>((value >> shift) & 0xFFu) / 255.0f;
    };
    return {channel(16), channel(8), channel(0), 1.0f};
}

engine::ClipLook ReadLook(const DataNode& node) {
    const std::string look = node.NonEmptyString("look");
    if (look == "logo") {
        return engine::ClipLook::Logo;
    }
    if (look == "orbits") {
        return engine::ClipLook::Orbits;
    }
    if (look == "stripes") {
        return engine::ClipLook::Stripes;
    }
    if (look == "rain") {
        return engine::ClipLook::Rain;
    }
    // No return follows, so the function relies on Fail not returning. A new look needs a branch
    // above and its name in this message.
    node.Field("look").Fail("must be one of logo, orbits, stripes, rain");
}

engine::VideoClip ReadClip(const DataNode& node) {
    node.ExpectObject();
    node.ExpectOnly({"name", "look", "length", "primary", "secondary", "caption"});
    engine::VideoClip clip;
    clip.name = BoundedText(node, "name", MoreGamesData::kMaxTextLength, true);
    clip.look = ReadLook(node);
    clip.length = node.PositiveFloat("length");
    if (clip.length > MoreGamesData::kMaxClipSeconds) {
        node.Field("length").Fail("must be at most " +
                                  std::to_string(static_cast<int>(MoreGamesData::kMaxClipSeconds)) +
                                  " seconds");
    }
    clip.primary = ReadColor(node, "primary");
    clip.secondary = ReadColor(node, "secondary");
    if (node.Has("caption")) {
        clip.caption = BoundedText(node, "caption", MoreGamesData::kMaxTextLength, false);
    }
    return clip;
}

}  // namespace

// The data is handed over only after the whole list has passed, so one bad entry refuses the file
// and leaves just the error. Only DataError is turned into a message; other exceptions reach the
// caller.
MoreGamesDataLoadResult MoreGamesData::Load(const Reader& read) {
    // Refusals name the file as it lies in the source tree.
    const std::string shown = std::string("data/") + kFileName;
    MoreGamesDataLoadResult result;
    try {
        // An empty reader is treated like a missing file instead of being called.
        const std::optional<std::string> text = read ? read(kFileName) : std::nullopt;
        if (!text) {
            throw engine::DataError(shown, {}, "file not found");
        }
        const engine::DataFile file = engine::DataFile::Parse(shown, *text);
        const DataNode root = file.Root();
        root.ExpectObject();
        root.ExpectOnly({"games"});
        const DataNode games = root.Array("games");
        if (games.Size() > kMaxGames) {
            root.Field("games").Fail("lists more than " + std::to_string(kMaxGames) + " games");
        }
        MoreGamesData data;
        for (std::size_t i = 0; i < games.Size(); ++i) {
            const DataNode node = games.At(i);
            node.ExpectObject();
            node.ExpectOnly({"name", "clip", "url", "enabled"});
            MoreGamesVideoInfo info;
            info.m_GameName = BoundedText(node, "name", kMaxTextLength, true);
            engine::VideoClip clip = ReadClip(node.Object("clip"));
            // Install stores each clip under its name, so two games may not share one. Disabled
            // games are checked as well.
            for (const engine::VideoClip& earlier : data.m_Clips) {
                if (earlier.name == clip.name) {
                    node.Object("clip").Field("name").Fail("\"" + clip.name +
                                                           "\" is used by an earlier game");
                }
            }
            // The name and length are copied here because the clip itself is moved away at the end
            // of the pass.
            info.m_Clip = clip.name;
            info.m_ClipLength = clip.length;
            const DataNode url = node.Object("url");
            url.ExpectObject();
            url.ExpectOnly({"ios", "android"});
            info.m_URL.m_iOS = Link(url, "ios");
            info.m_URL.m_Android = Link(url, "android");
            info.m_Enabled = node.BoolOr("enabled", true);
            // Both lists grow in the same pass, so in the loaded data the clip of entry i is
            // m_Clips[i].
            data.m_AllGames.push_back(std::move(info));
            data.m_Clips.push_back(std::move(clip));
        }
        result.data = std::move(data);
    } catch (const engine::DataError& e) {
        result.error = e.what();
    }
    return result;
}

// Stores the disabled entries too; Instance filters them out of its own copy.
void MoreGamesData::Install() const {
    for (const engine::VideoClip& clip : m_Clips) {
        engine::Resources::Add(clip.name, clip);
    }
    engine::Resources::Add(kAssetName, *this);
}

const MoreGamesData* MoreGamesData::Instance() {
    if (!s_Loaded) {
        // Set before the lookup, so a store without the catalogue is asked once and later calls
        // return null straight away.
        s_Loaded = true;
        if (const auto asset = engine::Resources::Load<MoreGamesData>(kAssetName)) {
            // A copy of its own, without the disabled entries.
            auto copy = std::make_shared<MoreGamesData>(*asset);
            // Going backwards, an erase shifts only entries that were already examined, so none is
            // skipped.
            for (std::size_t i = copy->m_AllGames.size(); i-- > 0;) {
                if (!copy->m_AllGames[i].m_Enabled) {
                    copy->m_AllGames.erase(copy->m_AllGames.begin() + static_cast<long>(i));
                }
            }
            s_Instance = std::move(copy);
        }
    }
    return s_Instance.get();
}

const MoreGamesVideoInfo* MoreGamesData::GetUniqueVideoInfo() {
    const MoreGamesData* data = Instance();
    // Leaving here when no entry is free matters, because the draw loop below ends only on a free
    // one.
    if (!data || s_UsedVideos.size() >= data->m_AllGames.size()) {
        DebugLog::Log("All videos are already being used");
        return nullptr;
    }
    const auto& all = data->m_AllGames;
    const auto shown = [](const MoreGamesVideoInfo* info) {
        return std::find(s_UsedVideos.begin(), s_UsedVideos.end(), info) != s_UsedVideos.end();
    };
    // The last pick is barred only while two or more entries are free. With 3 games and 1 shown, 2
    // are free and at least one is not the last pick. With 2 shown, the single free entry may be
    // the last pick, and barring it would loop forever.
    const bool avoidLast = all.size() - s_UsedVideos.size() > 1;
    const MoreGamesVideoInfo* pick = nullptr;
    do {
        pick = &all[Draws().Index(all.size())];
    } while (shown(pick) || (avoidLast && pick == s_LastVideoUsed));
    s_UsedVideos.push_back(pick);
    s_LastVideoUsed = pick;
    return pick;
}

// A null or unlisted entry is ignored. The last pick stays remembered, so a tile that releases its
// entry and asks again gets another one while there is a choice.
void MoreGamesData::RemoveVideo(const MoreGamesVideoInfo* info) {
    const auto it = std::find(s_UsedVideos.begin(), s_UsedVideos.end(), info);
    if (it != s_UsedVideos.end()) {
        s_UsedVideos.erase(it);
    }
}

void MoreGamesData::ClearVideos() {
    s_UsedVideos.clear();
}

// The used list and the last pick point into the loaded copy, so they are dropped together with
// it. Clearing s_Loaded lets the next Instance call look in the store again.
void MoreGamesData::ResetStatics() {
    s_UsedVideos.clear();
    s_LastVideoUsed = nullptr;
    s_Instance.reset();
    s_Loaded = false;
}

}  // namespace Talbrook::MoreGames
