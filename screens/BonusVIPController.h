#pragma once

#include "platform/scene/Component.h"
#include "run/SaveKeys.h"
#include "run/SavedDate.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace dashfall {

/// The free double-reward bonus: offered by a popup once the player has played enough,
/// until it is claimed. Claiming extends the double reward by a few days and schedules
/// three local reminders that count down to its end.
class BonusVIPController : public engine::Component {
public:
    /// 1970-01-01 00:00 UTC, what an absent bonus expiry stands for.
    static constexpr SavedDate s_EpochStart = SavedDate::EpochStart();
    static inline const DateKey& DOUBLE_REWARD_BONUS_EXPIRATION_DATE =
        SaveKeys::DOUBLE_REWARD_BONUS_EXPIRATION_DATE;
    static inline const BoolKey& DOUBLE_REWARD_BONUS_SHOWN = SaveKeys::DOUBLE_REWARD_BONUS_SHOWN;

    /// Length of the bonus in days (scene).
    std::int32_t m_DaysActive = 3;
    /// The offer popup (scene).
    engine::GameObject* m_Popup = nullptr;
    /// Sessions, games and seconds of play needed before the offer; any one suffices.
    std::int32_t m_Sessions = 2;
    std::int32_t m_GamesPlayed = 2;
    float m_TimePlayed = 60.0f;
    /// Try to show the offer on the component's first frame (scene).
    bool m_ShowAtStart = true;

    /// The bonus's own expiry (kind UTC); every write is flushed.
    static SavedDate VIPExpirationDate() { return DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Get(); }
    static void SetVIPExpirationDate(SavedDate date) {
        DOUBLE_REWARD_BONUS_EXPIRATION_DATE.Set(date);
    }
    /// True once the bonus has been claimed.
    static bool WasShow() { return DOUBLE_REWARD_BONUS_SHOWN.Get(); }
    static void SetWasShow(bool value) { DOUBLE_REWARD_BONUS_SHOWN.Set(value); }

    void Start() override;

    /// Shows the popup when the bonus was never claimed and any threshold is met.
    void TryToShow();
    /// The claim: extends the double reward and schedules the reminders. Only the first
    /// claim counts; a second press (a double tap) grants nothing more.
    void GiveBonus();
    /// Hides the popup (its close control).
    void HidePopup();
    /// Extends the double reward by `days` from the later of now and its current end.
    void SetExpirationDate(int days);

    /// Ids of the three reminders, soonest first.
    static constexpr int kReminderIds[3] = {200, 201, 202};
};

}  // namespace dashfall
