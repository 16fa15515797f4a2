/*
 * Builds one fixed scene that puts the renderer's kinds of drawing side by side: sprites in rows,
 * a player made of parent and child objects, a trail, particles and canvas text and images. World
 * positions are in units with y upwards, while the interface is placed in pixels from its anchors.
 * Nothing moves by itself here: the caller loads the scene, moves the object named "Player" to
 * draw out the trail and runs frames before it renders. The renderer test counts what was drawn,
 * so removing items here can break its limits.
 */
#pragma once

#include "tests/client/ClientFixture.h"

#include <string>
#include <vector>

namespace client_test {

/// A scene with one of every sprite the game names, a trail, particles and a HUD, so a
/// person can look over the whole look at once (and the tests can check it draws).
inline void BuildShowcase(Scene& s) {
    ClientFixture::AddCamera(s);
    const std::vector<std::string> enemies = {
        "enemy_zealot", "enemy_hunter",    "enemy_hyperfire",    "enemy_bombbat",
        "enemy_banner", "enemy_megasonic", "enemy_flyingsaucer", "enemy_drone"};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        // Four to a row: index 5 lands in column 1 of row 1, at x = -3.6 + 2.4 = -1.2 and y = 6.2
        // - 2.2 = 4.0.
        const float x = -3.6f + 2.4f * static_cast<float>(i % 4);
        const float y = 6.2f - 2.2f * static_cast<float>(i / 4);
        auto& sr = ClientFixture::AddSprite(s, enemies[i], {x, y}, 1.3f);
        // One enemy is turned, so that drawing at an angle is covered too.
        sr.gameObject().RotateZ(i == 1 ? 25.0f : 0.0f);
    }
    ClientFixture::AddSprite(s, "boss_kracko", {-3.0f, 1.0f}, 2.8f);
    ClientFixture::AddSprite(s, "boss_oracle", {0.2f, 1.2f}, 2.6f);
    ClientFixture::AddSprite(s, "boss_twineagle", {3.4f, 1.0f}, 2.6f);
    const std::vector<std::string> small = {
        "bullet",     "bullet_banner", "bullet_oracle", "homingmissile",   "aerolito",
        "warning",    "spark",         "explosion",     "cyber_explosion", "slash",
        "slash_blue", "hit_particle",  "flame",         "something_new"};
    for (std::size_t i = 0; i < small.size(); ++i) {
        const float x = -4.2f + 1.2f * static_cast<float>(i % 8);
        const float y = -2.0f - 1.4f * static_cast<float>(i / 8);
        // True only for names that begin with "bullet", which are drawn at half size;
        // "homingmissile" keeps the full size.
        const float size = small[i].rfind("bullet", 0) == 0 ? 0.5f : 1.0f;
        ClientFixture::AddSprite(s, small[i], {x, y}, size);
    }

    // The player's machine: body, blades and shield, with a trail behind it.
    GameObject& player = s.CreateObject("Player");
    // The blades and the shield are children of this object, so moving it carries them along. The
    // reference is used again after other objects are created, so it must stay valid while the
    // scene grows.
    player.tag = "Player";
    player.SetPosition({0.0f, -6.0f, 0.0f});
    auto& trail = player.AddComponent<TrailRenderer>();
    trail.startColor = Color(0.35f, 0.9f, 1.0f, 0.9f);
    // The end colour has zero alpha, so the tail fades out as it shifts from cyan to blue.
    trail.endColor = Color(0.35f, 0.2f, 1.0f, 0.0f);
    trail.startWidth = 0.5f;
    trail.time = 1.0f;
    auto& body = player.AddComponent<SpriteRenderer>();
    body.sprite = "player";
    body.color = Color(0.35f, 0.9f, 1.0f, 1.0f);
    // The body sits between the blades (1) and the shield (3), as a higher order draws on top.
    body.sortingOrder = 2;
    GameObject& blades = s.CreateObject("Blades", &player);
    auto& br = blades.AddComponent<SpriteRenderer>();
    br.sprite = "player_blades";
    br.color = Color(0.85f, 0.95f, 1.0f, 1.0f);
    br.size = {1.25f, 1.25f};
    br.sortingOrder = 1;
    GameObject& shield = s.CreateObject("Shield", &player);
    auto& sh = shield.AddComponent<SpriteRenderer>();
    sh.sprite = "player_shield";
    sh.color = Color(0.3f, 0.7f, 1.0f, 0.55f);
    sh.size = {1.7f, 1.7f};
    sh.sortingOrder = 3;

    GameObject& fx = s.CreateObject("Sparks");
    fx.SetPosition({3.2f, -6.0f, 0.0f});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.startColor = Color(1.0f, 0.4f, 0.9f, 1.0f);
    ps.startSize = 0.25f;
    ps.startSpeed = 2.5f;
    ps.startLifetime = 1.2f;
    // A fixed seed, so the spread of the sparks does not change from run to run.
    ps.randomSeed = 7;

    GameObject& canvas = ClientFixture::AddCanvas(s);
    ClientFixture::AddText(s, canvas, "DATA 12,480", AnchorPreset::TopLeft, {40.0f, -40.0f},
                           {500.0f, 80.0f}, 56)
        .alignment = TextAnchor::MiddleLeft;
    ClientFixture::AddText(s, canvas, "WAVE 07", AnchorPreset::TopRight, {-40.0f, -40.0f},
                           {400.0f, 80.0f}, 56)
        .alignment = TextAnchor::MiddleRight;
    auto& combo = ClientFixture::AddText(s, canvas, "COMBO x12", AnchorPreset::Top, {0.0f, -150.0f},
                                         {800.0f, 110.0f}, 84);
    combo.bold = true;
    combo.color = Color(1.0f, 0.85f, 0.3f, 1.0f);
    auto& back = ClientFixture::AddImage(s, canvas, "LifeBack", AnchorPreset::Bottom, {0.0f, 60.0f},
                                         {700.0f, 36.0f}, Color(0.1f, 0.1f, 0.2f, 0.8f));
    (void)back;
    // It has the same rect as LifeBack and is added after it. At 0.65 the fill covers 455 of the
    // 700 pixels, and the back shows in the rest.
    auto& life = ClientFixture::AddImage(s, canvas, "LifeFill", AnchorPreset::Bottom, {0.0f, 60.0f},
                                         {700.0f, 36.0f}, Color(1.0f, 0.25f, 0.45f, 1.0f));
    life.fillAmount = 0.65f;
}

}  // namespace client_test
