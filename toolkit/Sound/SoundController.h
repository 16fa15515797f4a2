/*
 * Plays, fades and silences a game's audio through static calls that first look up the live
 * controller and do nothing useful without one. A play call finds the clip name in a dictionary,
 * then finds or creates the channel's record and its audio source on a child object, and drives
 * that source. Setting a global value writes it to the store and raises a static event, at which
 * the subscribed records recompute their sources from the store. Fades run as routines on the
 * controller, and the entry kept for a channel in m_EffectCoroutines blocks new music and further
 * effects there until the routine ends.
 */
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/StaticEvent.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "toolkit/DebugLog.h"
#include "toolkit/PlayerPrefsExtensions.h"
#include "toolkit/Singleton.h"
#include "toolkit/Sound/MusicAudioSourceInfo.h"
#include "toolkit/Sound/SoundAudioSourceInfo.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Talbrook::Sound {

/// Numbered music and sound channels for games that address their audio by two
/// enumerations. The maps bind each value to a clip name of the engine's clip library;
/// a game gives every value a name through an `EnumName(value)` function found beside
/// its enumeration (used in the error lines). Music channels hold one looping source
/// each, with a fade-out and a cross-fade; sound channels grow a set of one-shot
/// sources, reused once silent. The global settings live in the key-value store.
/// Every operation is static and acts on the one live controller.
template <class TMusic, class TSound, class TMusicDict = std::map<TMusic, std::string>,
          class TSoundDict = std::map<TSound, std::string>>
class SoundController : public Singleton<SoundController<TMusic, TSound, TMusicDict, TSoundDict>> {
public:
    using Self = SoundController;
    using MusicType = TMusic;
    using SoundType = TSound;
    using MusicInfo = MusicAudioSourceInfo<Self>;
    using SoundInfo = SoundAudioSourceInfo<Self>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // Channel objects are looked up by these names as well as created with them, so both uses must
    // share the constant.
    static constexpr const char* MUSIC_GO_NAME = "Music";
    static constexpr const char* SOUND_GO_NAME = "Sound";
    static constexpr const char* CHANNEL_GO_NAME = "Channel {0}";
    // Keys of the key-value store. Renaming one leaves the player's saved setting behind under the
    // old key, and the default applies again.
    static constexpr const char* MUSIC_MUTE = "GLOBAL_MUSIC_MUTE";
    static constexpr const char* MUSIC_VOLUME = "GLOBAL_MUSIC_VOLUME";
    static constexpr const char* SOUND_MUTE = "GLOBAL_SOUND_MUTE";
    static constexpr const char* SOUND_VOLUME = "GLOBAL_SOUND_VOLUME";

    // Raised without values: a handler reads the current state itself, so whatever it reads must
    // be written before the raise.
    static inline engine::StaticEvent<> OnGlobalMusicVolumeUpdated;
    static inline engine::StaticEvent<> OnGlobalMusicMuteUpdated;
    static inline engine::StaticEvent<> OnGlobalSoundVolumeUpdated;
    static inline engine::StaticEvent<> OnGlobalSoundMuteUpdated;

    // Only the default for a store without a saved volume. Once a volume has been stored, changing
    // this field has no effect on what GlobalMusicVolume() returns.
    float m_GlobalMusicVolume = 1.0f;
    TMusicDict m_Musics;
    // Records are held by pointer because they subscribe to the global events with their own
    // address, which must not change while they live. Stopping or fading out music keeps the
    // record, and with it the channel's mute and volume.
    std::map<int, std::unique_ptr<MusicInfo>> MusicAudioSources;
    // An entry's presence, not its handle, marks the channel as busy; the effect's routine erases
    // it as its last step.
    std::map<int, engine::RoutineHandle> m_EffectCoroutines;
    float m_GlobalSoundVolume = 1.0f;
    TSoundDict m_SoundFXs;
    // Growing a list moves only the pointers, so the records stay where their event handlers and
    // running routines expect them.
    std::map<int, std::vector<std::unique_ptr<SoundInfo>>> SoundAudioSources;
    bool m_LastMusicMuteStateAds = false;
    bool m_LastSoundMuteStateAds = false;

    void Awake() override {
        // Must come first: it claims the instance place, which the check below relies on.
        Singleton<Self>::Awake();
        // A later copy stops here, so its own configured volume never reaches the store or the
        // records.
        if (Self::Instance() != this) {
            return;
        }
        // Writes the stored (or configured) music settings back to the store.
        SetGlobalMusicVolume(GlobalMusicVolume());
        SetGlobalMusicMute(IsGlobalMusicMute());
    }

    // Global settings.
    static bool IsGlobalMusicMute() { return PlayerPrefsExtensions::GetBool(MUSIC_MUTE, false); }
    static bool IsGlobalSoundMute() { return PlayerPrefsExtensions::GetBool(SOUND_MUTE, false); }
    // The saved value wins, then the controller's configured one, then 1.0 when no controller is
    // found.
    static float GlobalMusicVolume() {
        Self* self = Self::Instance();
        return engine::Services::Store().GetFloat(MUSIC_VOLUME,
                                                  self ? self->m_GlobalMusicVolume : 1.0f);
    }
    static float GlobalSoundVolume() {
        Self* self = Self::Instance();
        return engine::Services::Store().GetFloat(SOUND_VOLUME,
                                                  self ? self->m_GlobalSoundVolume : 1.0f);
    }
    /// What a source of each kind is muted by: its own flag, the stored global mute, or
    /// an advert playing.
    static bool EffectiveMusicMute(bool own) { return own || IsGlobalMusicMute() || s_AdsMuted; }
    static bool EffectiveSoundMute(bool own) { return own || IsGlobalSoundMute() || s_AdsMuted; }
    static bool IsMutedForAds() { return s_AdsMuted; }

    // Like the other global setters, this stores first and raises second. In the other order the
    // records would recompute from the old value and stay on it until the next raise.
    static void SetGlobalMusicVolume(float volume) {
        engine::Services::Store().SetFloat(MUSIC_VOLUME, volume);
        OnGlobalMusicVolumeUpdated.Raise();
    }
    static void ToggleGlobalMusicMute() { SetGlobalMusicMute(!IsGlobalMusicMute()); }
    static void SetGlobalMusicMute(bool mute) {
        PlayerPrefsExtensions::SetBool(MUSIC_MUTE, mute);
        OnGlobalMusicMuteUpdated.Raise();
    }
    static void SetGlobalSoundVolume(float volume) {
        engine::Services::Store().SetFloat(SOUND_VOLUME, volume);
        OnGlobalSoundVolumeUpdated.Raise();
    }
    static void ToggleGlobalSoundMute() { SetGlobalSoundMute(!IsGlobalSoundMute()); }
    static void SetGlobalSoundMute(bool mute) {
        PlayerPrefsExtensions::SetBool(SOUND_MUTE, mute);
        OnGlobalSoundMuteUpdated.Raise();
    }

    /// Silences both kinds while an advert plays. The player's own mutes stay in the
    /// store untouched (an advert's mute is never saved as their choice), and a second
    /// call before UnmuteForAds changes nothing.
    static void MuteForAds() {
        // Calls do not nest: after two calls to MuteForAds, a single UnmuteForAds ends the
        // advert's mute.
        if (s_AdsMuted) {
            return;
        }
        if (Self* self = Self::Instance()) {
            self->m_LastMusicMuteStateAds = IsGlobalMusicMute();
            self->m_LastSoundMuteStateAds = IsGlobalSoundMute();
        }
        // Set before the raises, since the records' handlers read it through EffectiveMusicMute
        // and EffectiveSoundMute.
        s_AdsMuted = true;
        OnGlobalMusicMuteUpdated.Raise();
        OnGlobalSoundMuteUpdated.Raise();
    }
    static void UnmuteForAds() {
        if (!s_AdsMuted) {
            return;
        }
        // With the flag down, each source falls back to its own and the stored mute, so a player
        // who had muted the music still hears none after the advert.
        s_AdsMuted = false;
        OnGlobalMusicMuteUpdated.Raise();
        OnGlobalSoundMuteUpdated.Raise();
    }

    /// Adds an audio source to playFrom (the controller's own object when none).
    static engine::AudioSource* AddAudioSource(bool loop, engine::GameObject* playFrom = nullptr) {
        Self* self = Self::Instance();
        if (!playFrom) {
            if (!self) {
                return nullptr;
            }
            playFrom = &self->gameObject();
        }
        // Each call adds a further component, so one object can carry several sources: the
        // overlapping sounds of a channel, or both sides of a cross-fade.
        auto& source = playFrom->AddComponent<engine::AudioSource>();
        source.SetLoop(loop);
        return &source;
    }

    // Music.
    static std::optional<bool> IsMusicPlaying(int channel) {
        // An empty result means the channel has no record, as opposed to one that is silent. Test
        // the value inside: an optional that holds false still counts as true in a condition.
        MusicInfo* info = FindMusic(channel);
        if (!info) {
            return std::nullopt;
        }
        return info->IsPlaying();
    }
    static bool IsMusicPlaying(TMusic music) {
        int channel = 0;
        return IsMusicPlaying(music, channel);
    }
    // Gives the lowest channel number playing this music, as the map is ordered. The channel
    // argument is left as it was when the result is false.
    static bool IsMusicPlaying(TMusic music, int& channel) {
        if (Self* self = Self::Instance()) {
            for (auto& [n, info] : self->MusicAudioSources) {
                if (info->IsPlaying() && info->MusicPlaying() == music) {
                    channel = n;
                    return true;
                }
            }
        }
        return false;
    }
    static std::optional<bool> IsMusicPlaying(int channel, TMusic music) {
        MusicInfo* info = FindMusic(channel);
        if (!info) {
            return std::nullopt;
        }
        // A clip without a match yields an empty optional, which equals no music value.
        return info->IsPlaying() && info->MusicPlaying() == music;
    }
    static bool IsMusicMute(int channel) {
        MusicInfo* info = FindMusic(channel);
        return info && info->IsMute;
    }

    static void PlayMusic(int channel, TMusic music) {
        Self* self = Self::Instance();
        if (!self) {
            return;
        }
        const auto* clip = MusicClipOrLog(*self, music);
        // Both checks come before the channel is touched, so an unknown music or a running effect
        // changes nothing and creates no objects.
        if (!clip || EffectRunningOrLog(channel)) {
            return;
        }
        MusicInfo* info = FindMusic(channel);
        if (!info) {
            engine::GameObject& holder = self->ChannelObject(MUSIC_GO_NAME, channel);
            engine::AudioSource* source = AddAudioSource(true, &holder);
            // With no record yet, IsMusicMute gives false, so a new channel starts with its own
            // mute off. The record's constructor then applies the global mute and volume to the
            // source.
            auto made = std::make_unique<MusicInfo>(*self, *source, IsMusicMute(channel));
            info = made.get();
            self->MusicAudioSources[channel] = std::move(made);
        }
        // Playing the same music again restarts it, because the source is stopped whatever clip it
        // holds.
        info->AudioSource->Stop();
        info->AudioSource->SetClip(*clip);
        info->AudioSource->Play();
    }

    static void FadeOutMusic(int channel, float duration) {
        Self* self = Self::Instance();
        // Without a controller, MusicOrLog finds no record either, so the call still leaves an
        // error line before returning.
        MusicInfo* info = self ? PlayingMusicOrLog(channel, "fade out") : MusicOrLog(channel);
        if (!self || !info) {
            return;
        }
        self->BeginEffect(channel, self->DoFadeOut(channel, info->AudioSource, duration));
    }

    static void MusicCrossFade(int channel, TMusic music, float duration) {
        Self* self = Self::Instance();
        if (!self) {
            return;
        }
        const auto* clip = MusicClipOrLog(*self, music);
        // The clip is checked first, so an unknown music writes one error line and the channel is
        // not examined.
        MusicInfo* info = clip ? PlayingMusicOrLog(channel, "cross fade") : nullptr;
        if (!info) {
            return;
        }
        engine::AudioSource* old = info->AudioSource;
        // The new source joins the old one on the channel's object, which therefore keeps a source
        // once the old one is removed.
        engine::AudioSource* next = AddAudioSource(true, &old->gameObject());
        // The new source is under the channel's and the global mute from its first sample.
        next->SetMute(old->Mute());
        // Silenced before Play, so that the new music does not sound at full volume ahead of the
        // routine's first step.
        next->SetVolume(0.0f);
        next->SetClip(*clip);
        next->Play();
        self->BeginEffect(channel, self->DoMusicCrossFade(channel, old, next, duration));
    }

    static void StopMusic(int channel) {
        MusicInfo* info = FindMusic(channel);
        if (!info) {
            DebugLog::LogError(Fill("Channel {0} don't exist.", std::to_string(channel)));
            return;
        }
        // Clears the clip too, so MusicPlaying() answers none afterwards. The record stays, and
        // the next PlayMusic reuses its source.
        info->Stop();
    }
    static void StopAllMusic() {
        if (Self* self = Self::Instance()) {
            for (auto& [n, info] : self->MusicAudioSources) {
                info->Stop();
            }
        }
    }
    static void SetMusicVolume(int channel, float volume) {
        // Sets the channel's own factor; the record multiplies it by the global volume, so neither
        // setting overwrites the other.
        if (MusicInfo* info = MusicOrLog(channel)) {
            info->SetVolume(volume);
        }
    }
    static void ToggleMusicMute(int channel) {
        if (MusicInfo* info = MusicOrLog(channel)) {
            info->ToggleMute();
        }
    }
    static void SetMusicMute(int channel, bool mute) {
        if (MusicInfo* info = MusicOrLog(channel)) {
            info->SetMute(mute);
        }
    }

    // Sounds.
    static bool IsSoundPlaying(int channel, TSound sound) {
        Self* self = Self::Instance();
        if (!self || self->m_SoundFXs.count(sound) == 0) {
            return false;
        }
        const auto it = self->SoundAudioSources.find(channel);
        if (it == self->SoundAudioSources.end()) {
            return false;
        }
        for (const auto& info : it->second) {
            if (info->IsPlaying() && info->SoundPlaying() == sound) {
                return true;
            }
        }
        return false;
    }
    static bool IsSoundPlaying(TSound sound, std::vector<int>& channels) {
        channels.clear();
        if (Self* self = Self::Instance()) {
            for (const auto& [n, list] : self->SoundAudioSources) {
                for (const auto& info : list) {
                    if (info->IsPlaying() && info->SoundPlaying() == sound) {
                        channels.push_back(n);
                        // One match is enough to list the channel, so a channel with three copies
                        // of the sound playing appears once.
                        break;
                    }
                }
            }
        }
        return !channels.empty();
    }
    // Lists every playing copy, so three copies on one channel give three entries. The pointers
    // are borrowed from the sources' objects.
    static bool IsSoundPlaying(TSound sound, std::vector<engine::AudioSource*>& sources) {
        sources.clear();
        if (Self* self = Self::Instance()) {
            for (const auto& [n, list] : self->SoundAudioSources) {
                for (const auto& info : list) {
                    if (info->IsPlaying() && info->SoundPlaying() == sound) {
                        sources.push_back(info->AudioSource);
                    }
                }
            }
        }
        return !sources.empty();
    }
    static bool IsSoundMute(int channel) {
        Self* self = Self::Instance();
        if (!self) {
            return false;
        }
        const auto it = self->SoundAudioSources.find(channel);
        // The first record speaks for the channel: mute changes made by channel reach all its
        // records, and a new record copies the first one's flag. A channel without sources counts
        // as not muted.
        return it != self->SoundAudioSources.end() && !it->second.empty() &&
               it->second.front()->IsMute;
    }

    static void PlaySound(int channel, TSound sound, bool loop = false) {
        Self* self = Self::Instance();
        if (!self) {
            return;
        }
        const auto clip = self->m_SoundFXs.find(sound);
        if (clip == self->m_SoundFXs.end()) {
            DebugLog::LogError(Fill("Sound {0} don't exist in dictionary", EnumName(sound)));
            return;
        }
        // Asked for only after the sound is known, so a bad value does not grow the channel.
        SoundInfo* info = GetAvailableSoundInfo(channel);
        if (!info) {
            return;
        }
        info->AudioSource->SetClip(clip->second);
        // Set on each play, because a reused source still has the flag of the sound before.
        info->AudioSource->SetLoop(loop);
        info->AudioSource->Play();
        // Has to follow Play: the watching routine ends as soon as it sees a silent source and
        // would clear the clip just set. It also replaces a watch left from the source's last
        // sound, which could otherwise act on this one.
        info->MakeAvailableOnFinish();
    }

    /// A silent source of the channel, growing the channel by one when all of them play.
    static SoundInfo* GetAvailableSoundInfo(int channel) {
        Self* self = Self::Instance();
        if (!self) {
            return nullptr;
        }
        // Creates an empty list for a channel used for the first time; from then on the channel
        // exists for the calls that log unknown ones.
        auto& list = self->SoundAudioSources[channel];
        for (const auto& info : list) {
            // Silence alone decides, so a source whose clip has ended but not yet been cleared can
            // be taken at once.
            if (!info->IsPlaying()) {
                return info.get();
            }
        }
        // Read before the list grows, so a sound added to a muted channel is muted as well.
        const bool mute = !list.empty() && list.front()->IsMute;
        engine::GameObject& holder = self->ChannelObject(SOUND_GO_NAME, channel);
        engine::AudioSource* source = AddAudioSource(false, &holder);
        list.push_back(std::make_unique<SoundInfo>(*self, *source, mute));
        return list.back().get();
    }

    static void StopSound(int channel) {
        // Stopping a record also ends its watching routine and clears its clip, leaving the source
        // ready for the next sound.
        ForEachSoundOrLog(channel, [&](SoundInfo* info) { info->Stop(); });
    }
    static void StopAllSounds() {
        if (Self* self = Self::Instance()) {
            for (auto& [n, list] : self->SoundAudioSources) {
                for (const auto& info : list) {
                    info->Stop();
                }
            }
        }
    }
    static void SetSoundVolume(int channel, float volume) {
        ForEachSoundOrLog(channel, [&](SoundInfo* info) { info->SetVolume(volume); });
    }
    static void ToggleSoundMute(int channel) {
        // Flips each record's own flag. They move together because the channel's records are kept
        // on the same value.
        ForEachSoundOrLog(channel, [&](SoundInfo* info) { info->ToggleMute(); });
    }
    static void SetSoundMute(int channel, bool mute) {
        ForEachSoundOrLog(channel, [&](SoundInfo* info) { info->SetMute(mute); });
    }

    // Clip matching for the records.
    static std::optional<TMusic> MusicOfClip(const ClipPtr& clip) {
        Self* self = Self::Instance();
        return self ? KeyOfClip(self->m_Musics, clip) : std::nullopt;
    }
    static std::optional<TSound> SoundOfClip(const ClipPtr& clip) {
        Self* self = Self::Instance();
        return self ? KeyOfClip(self->m_SoundFXs, clip) : std::nullopt;
    }

    /// A music channel's record, or null.
    static MusicInfo* FindMusic(int channel) {
        // The pointer is owned by the controller's map and must not be kept beyond the
        // controller's life.
        Self* self = Self::Instance();
        if (!self) {
            return nullptr;
        }
        const auto it = self->MusicAudioSources.find(channel);
        return it == self->MusicAudioSources.end() ? nullptr : it->second.get();
    }
    /// The fade or cross-fade running on a channel.
    static bool HasEffect(int channel) {
        Self* self = Self::Instance();
        // True from BeginEffect's placeholder entry onwards, so even an effect's first step sees
        // the channel as busy.
        return self && self->m_EffectCoroutines.count(channel) != 0;
    }

private:
    static std::string Fill(std::string text, const std::string& value) {
        // Replaces the first mark only, and returns a text without one unchanged: "Channel {0}"
        // with "2" becomes "Channel 2".
        const auto at = text.find("{0}");
        if (at != std::string::npos) {
            text.replace(at, 3, value);
        }
        return text;
    }
    static MusicInfo* MusicOrLog(int channel) {
        MusicInfo* info = FindMusic(channel);
        if (!info) {
            DebugLog::LogError(Fill("Channel {0} don't exist.", std::to_string(channel)));
        }
        return info;
    }
    // Runs fn on each record of the channel. The function must not add sources to that channel,
    // since growing the list would invalidate the loop.
    template <class Fn>
    static void ForEachSoundOrLog(int channel, Fn&& fn) {
        Self* self = Self::Instance();
        if (self) {
            const auto it = self->SoundAudioSources.find(channel);
            if (it != self->SoundAudioSources.end()) {
                for (const auto& info : it->second) {
                    fn(info.get());
                }
                return;
            }
        }
        DebugLog::LogError(Fill("Channel {0} don't exist.", std::to_string(channel)));
    }
    // The result points into the controller's dictionary, so it holds only while that entry stays
    // there.
    static const typename TMusicDict::mapped_type* MusicClipOrLog(Self& self, TMusic music) {
        const auto clip = self.m_Musics.find(music);
        if (clip == self.m_Musics.end()) {
            DebugLog::LogError(Fill("Music {0} don't exist in dictionary", EnumName(music)));
            return nullptr;
        }
        return &clip->second;
    }
    // One fade or cross-fade per channel at a time.
    static bool EffectRunningOrLog(int channel) {
        if (!HasEffect(channel)) {
            return false;
        }
        DebugLog::LogError("Another effect is running. Please wait until finished.");
        return true;
    }
    /// The channel's music when an effect (what, for the error line) may begin on it.
    static MusicInfo* PlayingMusicOrLog(int channel, const char* what) {
        // Three conditions in turn: the channel exists, its source is playing, no effect is
        // running. The first to fail writes its own error line, so a refused call logs exactly
        // once.
        MusicInfo* info = MusicOrLog(channel);
        if (!info) {
            return nullptr;
        }
        if (!info->IsPlaying()) {
            DebugLog::LogError(
                Fill("No music is playing on channel {0}. Can't ", std::to_string(channel)) + what +
                ".");
            return nullptr;
        }
        return EffectRunningOrLog(channel) ? nullptr : info;
    }
    template <class Dict>
    static auto KeyOfClip(const Dict& dict, const ClipPtr& clip)
        -> std::optional<typename Dict::key_type> {
        if (clip) {
            for (const auto& [key, name] : dict) {
                // Matches by name, not by clip object. If two values share a clip name, the first
                // in the dictionary's order is the answer for both.
                if (clip->Name() == name) {
                    return key;
                }
            }
        }
        return std::nullopt;
    }

    // Finds or creates the path from the controller's object through the kind to the channel:
    // music channel 2 lives at "Music", then "Channel 2". Looking before creating keeps repeated
    // calls on the same object, so all sources of a sound channel share one holder.
    engine::GameObject& ChannelObject(const char* kind, int channel) {
        engine::Scene& scene = this->scene();
        engine::GameObject* group = this->gameObject().FindChild(kind);
        if (!group) {
            group = &scene.CreateObject(kind, &this->gameObject());
        }
        const std::string name = Fill(CHANNEL_GO_NAME, std::to_string(channel));
        engine::GameObject* holder = group->FindChild(name);
        if (!holder) {
            holder = &scene.CreateObject(name, group);
        }
        return *holder;
    }

    /// Registers the effect before its first step runs, so that one that ends inside
    /// that step (a zero duration) does not leave the channel locked.
    void BeginEffect(int channel, engine::Routine routine) {
        // The empty handle is a placeholder. With a duration of 0 the routine skips its loop and
        // erases this entry during StartCoroutine, so the lookup below finds nothing and no
        // finished handle is stored.
        m_EffectCoroutines[channel] = {};
        engine::RoutineHandle handle = this->StartCoroutine(std::move(routine));
        const auto it = m_EffectCoroutines.find(channel);
        if (it != m_EffectCoroutines.end()) {
            // An entry still present under an ended handle is dropped, since no routine is left to
            // erase it.
            if (handle.HasEnded()) {
                m_EffectCoroutines.erase(it);
            } else {
                it->second = handle;
            }
        }
    }

    // Lowers the volume in proportion to the time left. From 0.8 over 2 seconds, with 1.5 seconds
    // left the source is at 0.8 * 1.5 / 2 = 0.6. A duration of zero never enters the loop, so the
    // division is not reached.
    engine::Routine DoFadeOut(int channel, engine::AudioSource* source, float duration) {
        float counter = duration;
        const float initial = source->Volume();
        while (counter > 0.0f) {
            counter -= engine::Time::DeltaTime();
            source->SetVolume(initial * counter / duration);
            co_await engine::NextFrame();
        }
        // Stopped before the volume goes back up, otherwise the music would be heard again at its
        // starting level. The volume must be given back because PlayMusic reuses this source
        // without setting one.
        source->Stop();
        source->SetClip(ClipPtr{});
        source->SetVolume(initial);
        m_EffectCoroutines.erase(channel);
    }

    // Moves the two volumes in opposite directions so that their sum stays at the old source's
    // starting level: from 0.8 over 2 seconds, with 0.5 seconds left, old is at 0.2 and next at
    // 0.6. Until the swap at the end the channel's record still holds the old source, so queries
    // answer with the outgoing music.
    engine::Routine DoMusicCrossFade(int channel, engine::AudioSource* old,
                                     engine::AudioSource* next, float duration) {
        float counter = duration;
        const float initial = old->Volume();
        next->SetVolume(0.0f);
        while (counter > 0.0f) {
            counter -= engine::Time::DeltaTime();
            old->SetVolume(initial * counter / duration);
            next->SetVolume(initial * (1.0f - counter / duration));
            next->SetMute(old->Mute());  // a mute change during the fade reaches both
            co_await engine::NextFrame();
        }
        // From here to SetNewAudioSource the record points at a removed source, so no wait may
        // come between the two.
        old->gameObject().RemoveComponent(*old);
        next->SetVolume(initial);
        if (MusicInfo* info = FindMusic(channel)) {
            info->SetNewAudioSource(*next);
            info->UpdateMute();
            // Recomputes from the channel's and the global volume as they are now, so a change
            // made during the fade takes effect here and replaces the starting level set above.
            info->UpdateVolume();
        }
        m_EffectCoroutines.erase(channel);
    }

    // Belongs to the type, not to a controller, so it outlasts a destroyed one, and a source
    // created during an advert starts muted.
    static inline bool s_AdsMuted = false;
};

}  // namespace Talbrook::Sound
