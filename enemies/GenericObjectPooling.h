#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace dashfall {

class BulletBase;

/// One entry of the pool's stock: how many copies of which template to pre-create.
struct ObjectPoolItem {
    std::int32_t numberOfObjects = 20;
    engine::Prefab genericObject;
};

/// A template the pool may copy when every object of its tag is in use. The tag is the
/// one the template's root carries; the pool gives it to every copy.
struct PoolTemplate {
    std::string tag;
    engine::Prefab prefab;
};

/// The run's tag-keyed pool. It owns every enemy, bullet and effect of the run for the
/// life of the scene and lends them out by activation: a user takes an inactive object,
/// places and activates it, and gives it back by deactivating it.
class GenericObjectPooling : public engine::Component, public engine::DeactivationListener {
public:
    static inline GenericObjectPooling* instance = nullptr;

    /// Templates for growth when a tag's stock runs out (supplied with the scene).
    std::vector<PoolTemplate> m_EnemiesRef;
    /// What to pre-create on the first frame (supplied with the scene).
    std::vector<ObjectPoolItem> itemsToPool;
    /// Every object the pool owns, in creation order. The pool only adds to its end
    /// (or empties it); searches keep an index per tag in line with it.
    std::vector<engine::GameObject*> m_PooledObjects;

    std::vector<PoolTemplate>& EnemiesRef() { return m_EnemiesRef; }
    std::vector<engine::GameObject*>& PooledObjects() { return m_PooledObjects; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Pre-creates the stock of itemsToPool, each copy deactivated at once.
    void CreateObjectPool();
    /// A free object carrying the tag (inactive, where it was left), a fresh copy of a
    /// template of that tag when none is free, or null. No tag at all gives null.
    engine::GameObject* GetPooledObject(std::optional<std::string_view> tag);
    /// Fires one standard enemy bullet from a gun point, along the point's up axis.
    void SpawnBullet(const engine::GameObject& referenceObject, float damage);
    /// Kept for the scene's buttons; the pool grows in GetPooledObject instead.
    void ExpandPool() {}
    /// Destroys every pooled object at the end of the frame and forgets them, so nothing
    /// is lent out of a list of destroyed objects afterwards.
    void DestroyAll();

    static void ResetStatics() { instance = nullptr; }

    /// A pooled object came back: its shelf's search starts no later than its place.
    void ObjectDeactivated(std::uint32_t number) override;

private:
    // An object's bullet as found, with its exact type: a freed component's address may
    // come back as another kind of component.
    struct KnownBullet {
        BulletBase* bullet = nullptr;
        const std::type_info* type = nullptr;
    };
    // Every pooled object of one tag, in creation order. Every object before firstFree
    // was in use at the last search and none of them has come back since.
    struct TagShelf {
        std::string tag;
        std::vector<engine::GameObject*> objects;
        std::vector<KnownBullet> bullets;  // each object's bullet, once looked up
        std::size_t firstFree = 0;
    };
    // Where a shelved object of m_PooledObjects sits.
    struct Place {
        std::uint32_t shelf;
        std::uint32_t index;
    };

    engine::GameObject& MakeCopy(const engine::Prefab& prefab, const std::string* tag);
    void Keep(engine::GameObject& copy);
    /// The shelf of the tag, after shelving what joined m_PooledObjects since.
    TagShelf* ShelfOf(std::string_view tag);
    /// GetPooledObject, also telling where on its shelf a free object lies (null shelf for
    /// a fresh copy).
    engine::GameObject* Lend(std::string_view tag, TagShelf*& shelf, std::size_t& index);
    /// The object's bullet (its first live BulletBase), remembered on its shelf.
    static BulletBase* BulletOf(engine::GameObject& o, TagShelf* shelf, std::size_t index);
    void ClearShelves();

    std::vector<TagShelf> m_Shelves;
    std::vector<Place> m_Places;  // one per shelved entry of m_PooledObjects
    std::size_t m_Shelved = 0;    // how much of m_PooledObjects the shelves hold
    std::array<std::size_t, 2> m_RecentShelves{SIZE_MAX, SIZE_MAX};  // last shelves found
};

}  // namespace dashfall
