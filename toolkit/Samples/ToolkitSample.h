#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"
#include "toolkit/Sound/SoundController.h"

#include <deque>
#include <string>

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace Talbrook::Samples {

/// The sample screen's own music and sounds.
enum class SampleMusic { CALM, DRIVE };
enum class SampleSound { CLICK, CHIME };
std::string EnumName(SampleMusic music);
std::string EnumName(SampleSound sound);
using SampleSounds = Sound::SoundController<SampleMusic, SampleSound>;

/// The toolkit's sample screen, where a person tries what the game does not show:
/// numbered music and sound channels (play, fade, cross-fade, mute), the template
/// pool (warm, lend, return, with counts) and a row of cross-promotion tiles.
class ToolkitSample : public engine::Component {
public:
    /// The status lines (scene).
    engine::Text* m_ChannelText = nullptr;
    engine::Text* m_PoolText = nullptr;
    /// The pooled template and where lent copies go (scene).
    engine::Prefab m_Crate;
    engine::GameObject* m_Shelf = nullptr;

    void PlayOrNext(int channel);
    void CrossFade(int channel);
    void Lend();
    void Return();

    void Update() override;
    void OnDestroy() override;

    /// The scene: event system, camera, canvas with every control.
    static void Build(engine::Scene& scene);

private:
    std::deque<engine::GameObject*> m_Lent;
    int m_LendCount = 0;
};

}  // namespace Talbrook::Samples
