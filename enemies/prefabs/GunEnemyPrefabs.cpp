/*
 * Turns the tuning records in GunEnemiesData into templates for gun-carrying enemies and what they
 * fire, and registers them in a PrefabLibrary. Each Make function returns a Prefab holding a
 * builder lambda; the lambda works on the root it is given and adds components, child objects and
 * the pointers between them. The builders capture their records by value, so they do not depend on
 * the GunEnemiesData passed in staying alive. The four enemies share AddEnemy for the common root,
 * while bullets, the missile and the explosive orb set up their roots without it.
 */
#include "enemies/prefabs/GunEnemyPrefabs.h"

#include "enemies/Banner.h"
#include "enemies/BulletBase.h"
#include "enemies/EnemyBase.h"
#include "enemies/ExplosiveOrb.h"
#include "enemies/FlyingSaucer.h"
#include "enemies/FlyingSaucerGun.h"
#include "enemies/HomingMissile.h"
#include "enemies/Hunter.h"
#include "enemies/HunterGun.h"
#include "enemies/MegaSonic.h"
#include "enemies/MegaSonicGun.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/PrefabLibrary.h"

#include <memory>
#include <utility>

namespace dashfall {
namespace {

using Look = GunEnemiesData::Look;

engine::Color Tint(const Look& look) {
    return engine::Color{look.color[0], look.color[1], look.color[2], look.color[3]};
}

engine::SpriteRenderer& AddSprite(engine::GameObject& object, std::string sprite,
                                  engine::Color color, engine::Vector2 size, int sortingOrder) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.color = color;
    renderer.size = size;
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

/// The root's picture (named after its tag) and its trigger circle.
void AddBody(engine::GameObject& root, const std::string& tag, const Look& look, int order) {
    // The look's size is the full side of a square picture, while colliderRadius is a radius: size
    // 1 with radius 0.4 gives a trigger 0.8 wide inside the picture.
    AddSprite(root, tag, Tint(look), {look.size, look.size}, order);
    root.AddComponent<engine::CircleCollider2D>().radius = look.colliderRadius;
}

// Position and angle are local, so the child follows when its parent turns. The parent must
// already belong to a scene, since the child is created through parent.scene().
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 at,
                          float degrees = 0.0f) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent);
    child.SetLocalPosition(at);
    child.SetLocalRotation(engine::Quaternion::FromZ(degrees));
    return child;
}

/// An effect object that plays once from each activation and then switches itself off.
void DisableAfter(engine::GameObject& object, const char* state, float seconds) {
    // The callback's reference is bound to the component itself, not to this function's local
    // name, so it holds after the return for as long as the object keeps that component.
    auto& events = object.AddComponent<AnimationEvents>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState(state, seconds, false);
    animator.AddEvent(state, engine::AnimationEvent::AtEnd(
                                 [&events] { events.DisableWhenFinish(); }, "DisableWhenFinish"));
}

/// The enemy component on the root with its look, trigger, audio source and a hit flash
/// behind the "GetHit" trigger.
template <class T>
T& AddEnemy(engine::GameObject& root, const std::string& tag, const Look& look,
            std::shared_ptr<const EnemyScriptable> asset) {
    root.tag = tag;
    AddBody(root, tag, look, kEnemySortingOrder);
    auto& audio = root.AddComponent<engine::AudioSource>();
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddTrigger("GetHit");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("GetHit", 0.15f, false);
    // Any state may enter GetHit, so a hit needs no separate transition out of Idle; the flash
    // lasts 0.15 seconds and falls back to Idle by itself.
    animator.AddTransition(engine::AnimatorTransition::FromAny("GetHit").WhenTrigger("GetHit"));
    animator.AddTransition(engine::AnimatorTransition::From("GetHit", "Idle").AfterExitTime(1.0f));
    T& enemy = root.AddComponent<T>();
    // Here the enemy sits on the root itself, so root is both its own object and its m_Parent.
    enemy.m_Parent = &root;
    // The settings live on the base: assigned there, the move does not depend on T.
    EnemyBase& base = enemy;
    // The pointer was passed by value, so moving it here leaves the builder's captured copy intact
    // for the next build.
    base.m_BasicSettings = std::move(asset);
    enemy.m_AudioSource = &audio;
    return enemy;
}

// The banner's parts, in its own units: hinges either side of the muzzle.
constexpr engine::Vector3 kBannerMuzzle{0.0f, 0.7f, 0.0f};
constexpr engine::Vector3 kBannerHinge01{-0.42f, 0.15f, 0.0f};
constexpr engine::Vector3 kBannerHinge02{0.42f, 0.15f, 0.0f};
constexpr engine::Vector3 kBannerBlade{0.0f, 0.28f, 0.0f};
constexpr float kMuzzleFlashSeconds = 0.15f;

engine::Prefab MakeBanner(const GunEnemiesData::BannerTemplate& data) {
    // One constant asset is shared by the banners this template builds; the numbers written below
    // are copies in the component, so changing one banner's fields leaves the others alone.
    auto asset = std::make_shared<const BannerScriptable>(data.asset);
    return engine::Prefab{
        "Banner", false, [data, asset](engine::GameObject& root) {
            Banner& banner = AddEnemy<Banner>(root, "Banner", data.look, asset);
            const engine::Color tint = Tint(data.look);
            banner.m_Axis01_MaxRotation = data.axis01MaxRotation;
            banner.m_Axis02_MaxRotation = data.axis02MaxRotation;
            banner.m_AntecipationTime = data.antecipationTime;
            banner.m_FireRate = data.asset.fireRate;

            // Hinges rest closed, so the first opening looks like every later one.
            engine::GameObject& axis01 =
                Child(root, "Axis_01", kBannerHinge01, Banner::kClosedAxis01);
            engine::GameObject& axis02 =
                Child(root, "Axis_02", kBannerHinge02, Banner::kClosedAxis02);
            // The blade hangs from the axis, so turning the axis swings the blade about the hinge
            // and not about its own middle.
            for (engine::GameObject* axis : {&axis01, &axis02}) {
                AddSprite(Child(*axis, "Blade", kBannerBlade), "particle", tint, {0.16f, 0.6f},
                          kEnemySortingOrder + 1);
            }
            banner.m_Axis_01 = &axis01;
            banner.m_Axis_02 = &axis02;
            banner.m_FireReference = &Child(root, "FireReference", kBannerMuzzle);

            engine::GameObject& orb = Child(root, "Orb", kBannerMuzzle);
            auto& particles = orb.AddComponent<engine::ParticleSystem>();
            particles.looping = false;
            // Duration, particle lifetime and the switch-off below use the same fireRate, so they
            // have to change together: a shorter switch-off would cut the charge, a longer one
            // would keep the orb on after it.
            particles.duration = data.asset.fireRate;
            particles.startLifetime = data.asset.fireRate;
            particles.startSpeed = 0.25f;
            particles.startSize = 0.25f;
            particles.startColor = tint;
            particles.colorOverLifetime = true;
            particles.endColor = tint.WithAlpha(0.0f);
            particles.emission.rateOverTime = 24.0f;
            particles.shape.radius = 0.3f;
            // At 24 particles a second and a lifetime as long as the emission, none expires while
            // more are coming: a fireRate of 2 gives about 48, and the cap of 64 is met at about
            // 2.7 seconds.
            particles.maxParticles = 64;
            particles.sortingOrder = kEnemySortingOrder + 2;
            AddSprite(orb, "particle", tint, {0.45f, 0.45f}, kEnemySortingOrder + 2);
            DisableAfter(orb, "Charge", data.asset.fireRate);
            // Built switched off: the state from DisableAfter plays from activation, so the charge
            // waits until something turns the orb on.
            orb.SetActive(false);
            banner.m_OrbGameobject = &orb;
            banner.m_Orb = &particles;

            engine::GameObject& muzzle = Child(root, "MuzzleFlash", kBannerMuzzle);
            AddSprite(muzzle, "ShotParticle", tint, {0.6f, 0.6f}, kEnemySortingOrder + 3);
            DisableAfter(muzzle, "Flash", kMuzzleFlashSeconds);
            muzzle.SetActive(false);
            banner.m_Particle = &muzzle;
        }};
}

engine::Prefab MakeFlyingSaucer(const GunEnemiesData::FlyingSaucerTemplate& data) {
    auto asset = std::make_shared<const FlyingSaucerScriptable>(data.asset);
    return engine::Prefab{
        "FlyingSaucer", false, [data, asset](engine::GameObject& root) {
            FlyingSaucer& saucer = AddEnemy<FlyingSaucer>(root, "FlyingSaucer", data.look, asset);
            saucer.m_RotationSpeed = data.asset.rotationSpeed;

            // The gun sits on the rim facing outwards; the spin sweeps it round.
            engine::GameObject& gunObject =
                Child(root, "Gun", {0.0f, data.look.colliderRadius + 0.15f, 0.0f});
            // With a colliderRadius of 0.5 the gun stands 0.65 above the centre, its middle just
            // clear of the trigger circle, and as a child it turns with the root.
            auto& renderer = AddSprite(gunObject, "particle", Tint(data.look), {0.4f, 0.4f},
                                       kEnemySortingOrder + 1);
            // Hides the picture only. The gun object stays active, unlike the banner's orb, and
            // the gun component is handed the renderer below.
            renderer.SetEnabled(false);
            auto& animator = gunObject.AddComponent<engine::Animator>();
            animator.AddTrigger("Attack");
            animator.AddTrigger("StopAttack");
            animator.AddState("Idle", 1.0f, true);
            // Attack loops, so it holds until StopAttack is triggered; both triggers work from any
            // state.
            animator.AddState("Attack", 0.2f, true);
            animator.AddTransition(
                engine::AnimatorTransition::FromAny("Attack").WhenTrigger("Attack"));
            animator.AddTransition(
                engine::AnimatorTransition::FromAny("Idle").WhenTrigger("StopAttack"));
            auto& gun = gunObject.AddComponent<FlyingSaucerGun>();
            gun.m_Animator = &animator;
            gun.m_Renderer = &renderer;
            gun.saucer = &saucer;
            gun.m_FireRate = data.asset.fireRate;
            gun.m_FireLoops = data.asset.fireLoop;
            gun.m_DelayToFire = data.asset.delayToFire;
            saucer.m_Gun = &gun;
        }};
}

engine::Prefab MakeHunter(const GunEnemiesData::HunterTemplate& data) {
    auto asset = std::make_shared<const HunterScriptable>(data.asset);
    return engine::Prefab{
        "Hunter", false, [data, asset](engine::GameObject& root) {
            Hunter& hunter = AddEnemy<Hunter>(root, "Hunter", data.look, asset);
            hunter.m_AngularSpeed = data.asset.rotationSpeed;
            hunter.m_MoveSpeed = data.asset.moveSpeed;
            hunter.m_TimeToMove = data.asset.timeToMove;
            // Two guns side by side, facing forward: each salvo is a readable double line.
            const float x = data.look.size * 0.3f;
            // A size of 1 and a colliderRadius of 0.4 put the guns at (-0.3, 0.5) and (0.3, 0.5).
            const float y = data.look.colliderRadius + 0.1f;
            HunterGun* guns[2] = {};
            int i = 0;
            // A braced list is evaluated left to right, so Gun_01 is created first and lands in
            // guns[0]; the two assignments after the loop rely on that order.
            for (engine::GameObject* gunObject :
                 {&Child(root, "Gun_01", {-x, y, 0.0f}), &Child(root, "Gun_02", {x, y, 0.0f})}) {
                auto& gun = gunObject->AddComponent<HunterGun>();
                gun.hunter = &hunter;
                gun.m_FireRate = data.asset.fireRate;
                gun.m_BulletLoop = data.asset.fireLoops;
                guns[i++] = &gun;
            }
            hunter.m_Gun_01 = guns[0];
            hunter.m_Gun_02 = guns[1];
        }};
}

engine::Prefab MakeMegaSonic(const GunEnemiesData::MegaSonicTemplate& data) {
    auto asset = std::make_shared<const MegaSonicScriptable>(data.asset);
    return engine::Prefab{"MegaSonic", false, [data, asset](engine::GameObject& root) {
                              MegaSonic& craft =
                                  AddEnemy<MegaSonic>(root, "MegaSonic", data.look, asset);
                              craft.m_MoveSpeed = data.asset.moveSpeed;
                              craft.m_AngularSpeed = data.asset.followAccuracy;
                              // The gun is on the nose, so it fires where the craft is heading: at
                              // the player.
                              engine::GameObject& gunObject = Child(
                                  root, "Gun", {0.0f, data.look.colliderRadius + 0.15f, 0.0f});
                              auto& gun = gunObject.AddComponent<MegaSonicGun>();
                              gun.megaSonic = &craft;
                              gun.m_FireRate = data.asset.fireRate;
                              // This value lives in the template record, outside the asset, so
                              // code that holds only the settings cannot see it.
                              gun.m_BulletSpeed = data.bulletSpeed;
                              craft.m_Gun = &gun;
                          }};
}

engine::Prefab MakeHomingMissile(const GunEnemiesData::MissileTemplate& data) {
    // No settings asset and no hit animator here: the missile takes its numbers straight from the
    // captured record.
    return engine::Prefab{
        "HomingMissile", false, [data](engine::GameObject& root) {
            root.tag = "HomingMissile";
            // AddBody would draw a square; the missile is narrower than it is long, 0.3 by 0.5 for
            // a size of 0.5.
            AddSprite(root, "HomingMissile", Tint(data.look),
                      {data.look.size * 0.6f, data.look.size}, kEnemyBulletSortingOrder);
            root.AddComponent<engine::CircleCollider2D>().radius = data.look.colliderRadius;
            root.AddComponent<engine::AudioSource>().SetClip(engine::ClipNames::kMissileLaunch);
            auto& missile = root.AddComponent<HomingMissile>();
            missile.m_AngularVelocity = data.angularVelocity;
            missile.m_MoveSpeed = data.moveSpeed;
            missile.m_Damage = data.damage;
            missile.m_TimeToBecomeHitable = data.timeToBecomeHitable;
            missile.m_LifeTime = data.lifeTime;
        }};
}

engine::Prefab MakeExplosiveOrb(const GunEnemiesData::OrbTemplate& data) {
    return engine::Prefab{"OracleExplosion", false, [data](engine::GameObject& root) {
                              root.tag = "OracleExplosion";
                              AddBody(root, "OracleExplosion", data.look,
                                      kEnemyBulletSortingOrder - 1);
                              root.AddComponent<engine::AudioSource>();
                              auto& charge = root.AddComponent<engine::ParticleSystem>();
                              charge.looping = true;
                              charge.startLifetime = 0.5f;
                              charge.startSpeed = 0.6f;
                              charge.startSize = 0.2f;
                              charge.startColor = Tint(data.look);
                              charge.colorOverLifetime = true;
                              charge.endColor = Tint(data.look).WithAlpha(0.0f);
                              // At 20 a second, each living half a second, about 10 particles are
                              // alive at once, well under the cap of 32.
                              charge.emission.rateOverTime = 20.0f;
                              charge.shape.radius = data.look.size * 0.5f;
                              charge.maxParticles = 32;
                              charge.sortingOrder = kEnemyBulletSortingOrder - 1;
                              auto& orb = root.AddComponent<ExplosiveOrb>();
                              orb.m_AntecipationTime = data.antecipationTime;
                              orb.m_Damage = data.damage;
                              orb.m_ChargeEnergy = &charge;
                              // Up, right, down and left: a plus of bullets.
                              const float r = data.look.colliderRadius;
                              // Each gun is pushed out to the trigger's edge and turned so that
                              // its local up points away from the centre: -90 degrees turns up
                              // into right, which matches the offset (r, 0). Position and angle
                              // have to change together.
                              orb.m_Guns = {&Child(root, "Gun_0", {0.0f, r, 0.0f}, 0.0f),
                                            &Child(root, "Gun_1", {r, 0.0f, 0.0f}, -90.0f),
                                            &Child(root, "Gun_2", {0.0f, -r, 0.0f}, 180.0f),
                                            &Child(root, "Gun_3", {-r, 0.0f, 0.0f}, 90.0f)};
                          }};
}

}  // namespace

engine::Prefab MakeBulletPrefab(const std::string& tag, const GunEnemiesData::BulletTemplate& data,
                                std::string_view shotClip, BulletComponentFactory factory) {
    // A string_view does not own its text, so the builder, which may run long after this call,
    // keeps its own string.
    const std::string clip(shotClip);
    return engine::Prefab{
        tag, false, [tag, data, clip, factory = std::move(factory)](engine::GameObject& root) {
            root.tag = tag;
            AddBody(root, tag, data.look, kEnemyBulletSortingOrder);
            auto& audio = root.AddComponent<engine::AudioSource>();
            audio.SetClip(clip);
            // An empty factory means a plain BulletBase. A given one must add its component to
            // this root and return it; the fields below are written afterwards, so they override
            // whatever the factory set in them.
            BulletBase& bullet = factory ? factory(root) : root.AddComponent<BulletBase>();
            bullet.m_TimeToBecameHitable = data.timeToBecameHitable;
            bullet.m_Speed = data.speed;
            bullet.m_Damage = data.damage;
            bullet.m_LifeTime = data.lifeTime;
            bullet.m_Audio = &audio;
        }};
}

// The key, the template's name and the root's tag are the same text for each entry but are written
// separately here and in the builders, so a rename takes a change in each place.
void AddGunEnemyPrefabs(PrefabLibrary& library, const GunEnemiesData& data) {
    library.Add("Banner", MakeBanner(data.banner));
    library.Add("FlyingSaucer", MakeFlyingSaucer(data.flyingSaucer));
    library.Add("Hunter", MakeHunter(data.hunter));
    library.Add("MegaSonic", MakeMegaSonic(data.megaSonic));
    library.Add("Bullet", MakeBulletPrefab("Bullet", data.bullet, engine::ClipNames::kBulletShot));
    library.Add("BannerBullet", MakeBulletPrefab("BannerBullet", data.bannerBullet,
                                                 engine::ClipNames::kBannerShot));
    // This puts a plain bullet under the key, so the Oracle's own version has to be added after
    // this call.
    library.Add("OracleBullet", MakeBulletPrefab("OracleBullet", data.oracleBullet,
                                                 engine::ClipNames::kOracleShot));
    library.Add("HomingMissile", MakeHomingMissile(data.homingMissile));
    library.Add("OracleExplosion", MakeExplosiveOrb(data.explosiveOrb));
}

}  // namespace dashfall
