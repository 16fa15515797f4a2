#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dashfall {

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
class GenericObjectPooling : public engine::Component {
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

private:
    // Every pooled object of one tag, in creation order.
    struct TagShelf {
        std::string tag;
        std::vector<engine::GameObject*> objects;
    };

    engine::GameObject& MakeCopy(const engine::Prefab& prefab, const std::string* tag);
    /// The shelf of the tag, after shelving what joined m_PooledObjects since.
    TagShelf* ShelfOf(std::string_view tag);
    void ClearShelves();

    std::vector<TagShelf> m_Shelves;
    std::size_t m_Shelved = 0;  // how much of m_PooledObjects the shelves hold
};

}  // namespace dashfall
