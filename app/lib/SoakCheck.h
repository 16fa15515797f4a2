#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace dashfall {

class EnemyBase;
class GenericObjectPooling;

/// The invariants a long bot run must keep after every frame: no negative on-screen
/// count, a pool that loses none of its objects while a run is played, a camera within
/// half a world unit of its rest position whenever no shake runs, and no routine of a
/// boss running once the boss is gone. It also follows the run through its game overs and
/// continues to the final screen.
class SoakCheck {
public:
    /// Empty when all holds; otherwise what broke.
    std::string AfterFrame();

    /// The final game-over screen has opened: the soak run is complete.
    bool ReachedFinalScreen() const { return m_FinalScreen; }
    int GameOvers() const { return m_GameOvers; }
    int Continues() const { return m_Continues; }
    /// "soak: 3 game overs, 2 continues, final screen after a game over" (or "after the
    /// last wave", or "no final screen" when the frames ran out first).
    std::string Summary() const;

private:
    const GenericObjectPooling* m_Pool = nullptr;
    std::size_t m_Count = 0;
    bool m_WasDead = false;
    bool m_FinalScreen = false;
    bool m_Won = false;
    int m_GameOvers = 0;
    int m_Continues = 0;
    std::vector<const engine::GameObject*> m_Bosses;
    std::vector<EnemyBase*> m_Parts;
};

}  // namespace dashfall
