#pragma once

#include "app/lib/BotCareer.h"
#include "app/lib/BotSight.h"
#include "app/lib/BotSkill.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>

namespace dashfall {

class InputFeed;
class EnemyBase;

/// What the bot measured about its first run, for balance tables.
struct BotFirstRun {
    float firstLifeWave = 0.0f;  // 1-based wave at the first death (or at the win)
    double seconds = 0.0;        // game time from the first play to the first final screen
    bool ended = false;          // the final screen was reached
    bool won = false;
    double enemyFrames = 0.0;  // frames of play counted for the enemy average
    double enemySum = 0.0;     // sum of the enemies on screen over those frames
    int enemyPeak = 0;
    std::int64_t data = 0;  // Data earned in the first run, before any doubling
};

/// Plays the game through the same touch input a person uses (finger 0 only, plus the
/// named buttons a tap would press): it dashes at enemies when its dash is ready, steers
/// away from bullets in flight, and answers the end-of-run screens like a keen player.
/// Its skill sets how quickly it reacts, how often it taps and how well it aims.
class Bot {
public:
    explicit Bot(BotSkill skill = BotSkill::For(BotLevel::Expert), std::uint64_t seed = 0,
                 bool career = false);

    /// Looks at the scene and feeds this frame's input.
    void Think(InputFeed& feed);
    /// One line about the session, printed at the end of headless runs.
    std::string Summary() const;
    const BotFirstRun& FirstRun() const { return m_FirstRun; }
    const BotSkill& Skill() const { return m_Skill; }
    /// The runs of its career so far (empty unless it plays one).
    const BotCareer& Career() const { return m_Career; }

private:
    bool AnswerScreens(InputFeed& feed);
    void Play(InputFeed& feed);
    void Measure();
    void Lift(InputFeed& feed);
    void Tap(InputFeed& feed, engine::Vector2 screenPoint);
    bool PressIfShown(InputFeed& feed, const char* buttonName);
    /// The world point the bot taps to dash at an enemy, with its aim error.
    engine::Vector2 AimAt(engine::Vector2 me, const EnemyBase& target);

    BotSkill m_Skill;
    BotCareer m_Career;
    BotRandom m_Random;
    BotSight m_Sight;
    bool m_Down = false;
    engine::Vector2 m_Finger;
    std::int64_t m_LastPress = -1000;
    int m_Dashes = 0;
    int m_Runs = 0;
    bool m_WasDead = false;
    float m_BestWave = 0.0f;
    bool m_Doubled = false;
    double m_LastDash = -1.0;
    double m_LingerUntil = -1.0;
    double m_DangerSince = -1.0;
    double m_VideoStarted = -100.0;
    double m_FinalSeen = -1.0;

    BotFirstRun m_FirstRun;
    double m_PlayStarted = -1.0;
    std::int64_t m_DataAtStart = 0;
};

}  // namespace dashfall
