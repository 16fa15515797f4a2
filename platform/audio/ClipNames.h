#pragma once

#include <array>
#include <string_view>

/// Names of every clip the game's scenes put into their audio sources. The synth lists
/// each of them at start-up (Synth::AddAll) and makes its samples on first need; look
/// them up in the AudioClipLibrary.
namespace engine::ClipNames {

// The player's machine.
inline constexpr std::string_view kDash = "dash";
inline constexpr std::string_view kChargeReady = "charge_ready";  // charge-ready alarm
inline constexpr std::string_view kPlayerHit = "player_hit";
inline constexpr std::string_view kShieldBreak = "shield_break";
inline constexpr std::string_view kPlayerDeath = "player_death";  // the death scream
inline constexpr std::string_view kReviveBlast = "revive_blast";

// Hits, deaths and pay-outs.
inline constexpr std::string_view kEnemyHit = "enemy_hit";
inline constexpr std::string_view kEnemyExplosion = "enemy_explosion";
inline constexpr std::string_view kBossDeath = "boss_death";
inline constexpr std::string_view kBossSmallExplosions = "boss_small_explosions";
inline constexpr std::string_view kBossGreatExplosion = "boss_great_explosion";
inline constexpr std::string_view kDataPickup = "data_pickup";
// Each boss's own hit and death.
inline constexpr std::string_view kKrackoHit = "kracko_hit";
inline constexpr std::string_view kKrackoDeath = "kracko_death";
inline constexpr std::string_view kOracleHit = "oracle_hit";
inline constexpr std::string_view kOracleDeath = "oracle_death";
inline constexpr std::string_view kTwinEagleHit = "twin_eagle_hit";
inline constexpr std::string_view kTwinEagleDeath = "twin_eagle_death";

// Combo ranks: the sound of reaching rank r is element r - 1.
inline constexpr std::array<std::string_view, 6> kRankUp = {"rank_up_1", "rank_up_2", "rank_up_3",
                                                            "rank_up_4", "rank_up_5", "rank_up_6"};

// The player's abilities.
inline constexpr std::string_view kSparkStrike = "spark_strike";
inline constexpr std::string_view kCyberCharge = "cyber_charge";
inline constexpr std::string_view kCyberExplosion = "cyber_explosion";

// Enemy weapons and hazards.
inline constexpr std::string_view kBulletShot = "bullet_shot";
inline constexpr std::string_view kBannerShot = "banner_shot";
inline constexpr std::string_view kOracleShot = "oracle_shot";
inline constexpr std::string_view kLaser = "laser";
inline constexpr std::string_view kMissileLaunch = "missile_launch";
inline constexpr std::string_view kFireBreath = "fire_breath";
inline constexpr std::string_view kBarrierBlock = "barrier_block";
inline constexpr std::string_view kBarrierBreak = "barrier_break";
inline constexpr std::string_view kWarningSiren = "warning_siren";  // boss warning alarm

// Run interface.
inline constexpr std::string_view kReady = "ready";
inline constexpr std::string_view kGo = "go";
inline constexpr std::string_view kPauseClick = "pause_click";
inline constexpr std::string_view kResumeClick = "resume_click";
inline constexpr std::string_view kShieldFanfare = "shield_fanfare";
inline constexpr std::string_view kVictoryFanfare = "victory_fanfare";
inline constexpr std::string_view kGameOver = "game_over";
inline constexpr std::string_view kPopupOpen = "popup_open";  // checkpoint pop-up
inline constexpr std::string_view kPopupClose = "popup_close";

// Menu, upgrade shop and options.
inline constexpr std::string_view kButtonClick = "button_click";
inline constexpr std::string_view kButtonOpen = "button_open";
inline constexpr std::string_view kButtonClose = "button_close";
inline constexpr std::string_view kStartGameClick = "start_game_click";
inline constexpr std::string_view kOptionsOpen = "options_open";
inline constexpr std::string_view kOptionsClose = "options_close";
inline constexpr std::string_view kPanelOpen = "panel_open";  // skill details panel
inline constexpr std::string_view kPanelClose = "panel_close";
inline constexpr std::string_view kUpgradeNoise = "upgrade_noise";
inline constexpr std::string_view kFillUpgradeBar = "fill_upgrade_bar";  // loops seamlessly
inline constexpr std::string_view kUpgradeFanfare = "upgrade_fanfare";
inline constexpr std::string_view kMaxLevelFanfare = "max_level_fanfare";
inline constexpr std::string_view kErrorNoise = "error_noise";  // not enough Data, denied
inline constexpr std::string_view kUnlockSuccess = "unlock_success";
inline constexpr std::string_view kUnlockFail = "unlock_fail";

// Music (stereo). The loops wrap seamlessly; the boss intro lasts the 7 s before the
// boss loop takes over, and the revival fanfare the 1 s before the run music returns.
inline constexpr std::string_view kMainTheme = "main_theme";
inline constexpr std::string_view kBossIntro = "boss_intro";
inline constexpr std::string_view kBossThemeLoop = "boss_theme_loop";
inline constexpr std::string_view kRevivalFanfare = "revival_fanfare";
inline constexpr std::string_view kMenuTheme = "menu_theme";

/// Every clip name, each once.
// clang-format off
inline constexpr std::array kAll = {
    kDash, kChargeReady, kPlayerHit, kShieldBreak, kPlayerDeath, kReviveBlast,
    kEnemyHit, kEnemyExplosion, kBossDeath, kBossSmallExplosions, kBossGreatExplosion,
    kDataPickup, kKrackoHit, kKrackoDeath, kOracleHit, kOracleDeath, kTwinEagleHit,
    kTwinEagleDeath, kRankUp[0], kRankUp[1], kRankUp[2], kRankUp[3], kRankUp[4], kRankUp[5],
    kSparkStrike, kCyberCharge, kCyberExplosion, kBulletShot, kBannerShot, kOracleShot,
    kLaser, kMissileLaunch, kFireBreath, kBarrierBlock, kBarrierBreak, kWarningSiren,
    kReady, kGo, kPauseClick, kResumeClick, kShieldFanfare, kVictoryFanfare, kGameOver,
    kPopupOpen, kPopupClose, kButtonClick, kButtonOpen, kButtonClose, kStartGameClick,
    kOptionsOpen, kOptionsClose, kPanelOpen, kPanelClose, kUpgradeNoise, kFillUpgradeBar,
    kUpgradeFanfare, kMaxLevelFanfare, kErrorNoise, kUnlockSuccess, kUnlockFail,
    kMainTheme, kBossIntro, kBossThemeLoop, kRevivalFanfare, kMenuTheme};
// clang-format on

/// Clips made to loop: no fade at their ends, their last frame runs into their first.
inline constexpr std::array kLoops = {kFillUpgradeBar, kMainTheme, kBossThemeLoop, kMenuTheme};

}  // namespace engine::ClipNames
