/*
 * Builds the run scene in code, creating the objects inside one scene.Build callback and leaving
 * the larger pieces to builder functions from other headers. Order matters, because later steps
 * take references to what earlier ones made: the background needs the spawner, and the interface
 * needs the player's parts. The spawner is linked to interface objects by name once the interface
 * stands, and the audio controller receives its sources after that. The warning sign is built once
 * Build has returned, through two pointers the callback leaves behind.
 */
#include "run/RunSceneBuilder.h"

#include "run/SceneList.h"

#include "bosses/BossMark.h"

#include "enemies/HazardsData.h"
#include "enemies/Warning.h"
#include "enemies/prefabs/HazardPrefabs.h"
#include "run/AbilitiesData.h"
#include "run/prefabs/AbilityPrefabs.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SlowMotionDeath.h"
#include "run/SpawnController.h"
#include "run/prefabs/ArenaBackground.h"
#include "run/prefabs/PlayerPrefab.h"
#include "run/prefabs/PrefabLibrary.h"
#include "run/prefabs/RunInterface.h"
#include "run/prefabs/TutorialPrefab.h"
#include "run/prefabs/UiKit.h"
#include "screens/AudioController.h"
#include "screens/BackgroundAudio.h"
#include "screens/UIController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/WaveData.h"

#include <string>

namespace dashfall {
namespace {

// Interface objects start hidden, so look among inactive ones too.
engine::GameObject* FindAny(engine::Scene& scene, const std::string& name) {
    // The first match in the scene's order wins, so a name that is looked up here should be
    // unique. Destroyed objects that are still listed are passed over.
    for (const auto& o : scene.Objects()) {
        if (o->name == name && !o->IsDestroyed()) {
            return o.get();
        }
    }
    return nullptr;
}

// Object names are the only link here, so renaming an interface object breaks it without an error.
// A missing StageText or RankText sets its field to null, while the guarded fields below keep the
// value they had.
void WireSpawnerInterface(engine::Scene& scene, SpawnController& spawner) {
    spawner.m_StageText = FindAny(scene, "StageText");
    spawner.m_SuccessMessage = FindAny(scene, "RankText");
    if (engine::GameObject* bar = FindAny(scene, "RankBar")) {
        spawner.m_ComboBar = bar->GetComponent<engine::Image>();
    }
    if (engine::GameObject* name = FindAny(scene, "RankName")) {
        spawner.m_ComboRank = name->GetComponent<engine::Text>();
    }
    if (engine::GameObject* emblem = FindAny(scene, "RankEmblem")) {
        spawner.m_RankAnima = emblem->GetComponent<engine::Animator>();
    }
    // The rank message's animator sits on the same object as the message, so it can be looked up
    // only when that object was found.
    if (spawner.m_SuccessMessage) {
        spawner.m_RankScreenMessage = spawner.m_SuccessMessage->GetComponent<engine::Animator>();
    }
    if (engine::GameObject* warning = FindAny(scene, "Warning")) {
        spawner.m_Warning = warning;
    }
    // Emptied first so that wiring the same spawner again does not list the marks twice.
    spawner.m_BossMarks.clear();
    // Marks are numbered from 0 without gaps, and the loop ends at the first missing number: with
    // BossMark0, BossMark1 and BossMark3 in the scene, only the first two are added.
    for (int i = 0; engine::GameObject* mark = FindAny(scene, "BossMark" + std::to_string(i));
         ++i) {
        spawner.m_BossMarks.push_back(mark->GetComponent<BossMark>());
    }
}

}  // namespace

void BuildRunScene(engine::Scene& scene, const GameData& data, int menuSceneIndex) {
    // Both pointers are filled at the end of the callback and read after Build. While either is
    // null, the warning sign is not built.
    AudioController* audioController = nullptr;
    SpawnController* spawnerRef = nullptr;
    scene.Build([&] {
        // The interface sees this frame's touches before the game reads them.
        ui::EventSystem(scene);
        AddAdPlacements(scene, data);

        engine::GameObject& camera = scene.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>();
        camera.AddComponent<CameraShake>();
        // Kept in a reference because the interface, built much later, is handed this same
        // listener.
        auto& listener = camera.AddComponent<engine::AudioListener>();

        scene.CreateObject("GameController").AddComponent<GameController>();
        engine::GameObject& slowObject = scene.CreateObject("SlowMotion");
        // One source with two users: SlowMotionDeath holds it, and the audio controller lists it
        // among its sound emitters below.
        auto& deathSound = slowObject.AddComponent<engine::AudioSource>();
        deathSound.SetClip(engine::ClipNames::kTwinEagleDeath);
        slowObject.AddComponent<SlowMotionDeath>().m_Audio = &deathSound;
        // The spawner has to exist before the background, which takes both the spawner and the
        // stage count worked out from it.
        SpawnController& spawner = AddWaveSpawner(scene, data.waves);
        BuildArenaBackground(scene, spawner, StageCount(spawner));

        engine::GameObject& audioObject = scene.CreateObject("AudioController");
        AudioController& audio = audioObject.AddComponent<AudioController>();

        engine::GameObject& musicObject = scene.CreateObject("BackgroundMusic");
        auto& musicSource = musicObject.AddComponent<engine::AudioSource>();
        musicSource.SetClip(engine::ClipNames::kMainTheme);
        musicSource.SetLoop(true);
        // The source starts at the configured maximum, and BackgroundAudio gets the same figure
        // below as its limit, so the two must come from one setting.
        musicSource.SetVolume(data.run.maxMusicVolume);
        BackgroundAudio& music = musicObject.AddComponent<BackgroundAudio>();
        music.m_Audio = &musicSource;
        music.m_MaxMusicVolume = data.run.maxMusicVolume;

        engine::GameObject& poolObject = scene.CreateObject("ObjectPool");
        GenericObjectPooling& pool = poolObject.AddComponent<GenericObjectPooling>();
        PrefabLibrary::FromData(data).FillPool(pool, data.pool);

        // The abilities, the interface and the sound list below all use these parts, and the root
        // is dereferenced without a test, so it must be present and carry a Player.
        PlayerParts player = BuildPlayer(scene, data.player);
        // Abilities are optional data; without them the player is left as BuildPlayer made it.
        if (data.abilities) {
            AddPlayerAbilities(scene, *player.root->GetComponent<Player>(), *data.abilities);
        }
        if (data.hazards) {
            BuildPropsSpawn(scene, data.hazards->propsSpawn);
        }
        UIController& ui = BuildRunInterface(scene, data, player, menuSceneIndex, &data.waves);
        ui.m_AudioListener = &listener;
        BuildLoadingScreen(scene);
        // After the interface: its first frame shows the HUD, the tutorial's hides it.
        BuildTutorial(scene, ui.m_HUD);

        // Runs after BuildRunInterface because FindAny sees only objects that are already in the
        // scene.
        WireSpawnerInterface(scene, spawner);

        // Both lists are assigned whole, replacing earlier entries, so further sources must be
        // appended after this point.
        audio.m_MusicEmmiterObjects = {&musicSource};
        audio.m_SoundEmmiterObjects = {
            player.root->GetComponent<engine::AudioSource>(),
            ui.gameObject().GetComponent<engine::AudioSource>(),
            spawner.m_Audio,
            &deathSound,
        };
        // The ready-go element is optional, so its source joins the list only when the interface
        // has one.
        if (ui.m_ReadyGo) {
            audio.m_SoundEmmiterObjects.push_back(
                ui.m_ReadyGo->gameObject().GetComponent<engine::AudioSource>());
        }
        audioController = &audio;
        spawnerRef = &spawner;
    });
    // The sign publishes itself and hides only when built outside a held-back build.
    if (data.hazards && spawnerRef && audioController) {
        Warning& sign = BuildWarningSign(scene, data.hazards->warning);
        // Replaces any object that WireSpawnerInterface stored under the name "Warning".
        spawnerRef->m_Warning = &sign.gameObject();
        // Appended here because the sign does not exist yet when the callback assigns the list.
        audioController->m_SoundEmmiterObjects.push_back(sign.m_Audio);
    }
}

}  // namespace dashfall
