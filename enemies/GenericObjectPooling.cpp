#include "enemies/GenericObjectPooling.h"

#include "enemies/BulletBase.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace dashfall {

void GenericObjectPooling::Awake() {
    instance = this;
}

void GenericObjectPooling::Start() {
    CreateObjectPool();
}

void GenericObjectPooling::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

engine::GameObject& GenericObjectPooling::MakeCopy(const engine::Prefab& prefab,
                                                   const std::string* tag) {
    if (!tag) {
        return scene().Instantiate(prefab);
    }
    // The tag goes on before the copy's hooks run, as if the template had carried it.
    engine::Prefab tagged{prefab.name, prefab.active, [&prefab, tag](engine::GameObject& root) {
                              if (prefab.build) {
                                  prefab.build(root);
                              }
                              root.tag = *tag;
                          }};
    return scene().Instantiate(tagged);
}

void GenericObjectPooling::CreateObjectPool() {
    m_PooledObjects.clear();
    ClearShelves();
    std::size_t total = 0;
    for (const ObjectPoolItem& item : itemsToPool) {
        total += item.numberOfObjects > 0 ? static_cast<std::size_t>(item.numberOfObjects) : 0;
    }
    m_PooledObjects.reserve(total);
    for (const ObjectPoolItem& item : itemsToPool) {
        for (std::int32_t i = 0; i < item.numberOfObjects; ++i) {
            engine::GameObject& copy = MakeCopy(item.genericObject, nullptr);
            copy.SetActive(false);
            m_PooledObjects.push_back(&copy);
        }
    }
}

void GenericObjectPooling::ClearShelves() {
    // The shelves keep their storage: a run that empties and restocks the pool reuses it.
    for (TagShelf& s : m_Shelves) {
        s.objects.clear();
    }
    m_Shelved = 0;
}

GenericObjectPooling::TagShelf* GenericObjectPooling::ShelfOf(std::string_view tag) {
    if (m_PooledObjects.size() < m_Shelved) {
        ClearShelves();
    }
    for (; m_Shelved < m_PooledObjects.size(); ++m_Shelved) {
        engine::GameObject* o = m_PooledObjects[m_Shelved];
        auto it = std::find_if(m_Shelves.begin(), m_Shelves.end(),
                               [o](const TagShelf& s) { return s.tag == o->tag; });
        if (it == m_Shelves.end()) {
            it = m_Shelves.insert(m_Shelves.end(), TagShelf{o->tag, {}});
        }
        it->objects.push_back(o);
    }
    for (TagShelf& s : m_Shelves) {
        if (s.tag == tag) {
            return &s;
        }
    }
    return nullptr;
}

engine::GameObject* GenericObjectPooling::GetPooledObject(std::optional<std::string_view> tag) {
    if (!tag) {
        return nullptr;
    }
    if (TagShelf* shelf = ShelfOf(*tag)) {
        for (engine::GameObject* o : shelf->objects) {
            // Objects give themselves back by deactivating, so each search looks again.
            if (!o->ActiveInHierarchy() && !o->IsDestroyed() && o->tag == *tag) {
                return o;
            }
        }
    }
    for (const PoolTemplate& t : m_EnemiesRef) {
        if (t.tag == *tag) {
            // Made with the template's active flag and kept as it comes.
            engine::GameObject& copy = MakeCopy(t.prefab, &t.tag);
            m_PooledObjects.push_back(&copy);
            return &copy;
        }
    }
    return nullptr;
}

void GenericObjectPooling::SpawnBullet(const engine::GameObject& referenceObject, float damage) {
    engine::GameObject* shot = GetPooledObject("ShotParticle");
    engine::GameObject* bullet = GetPooledObject("Bullet");
    if (bullet) {
        if (auto* b = bullet->GetComponent<BulletBase>()) {
            b->SetDamage(damage);
        }
        bullet->SetPosition(referenceObject.Position());
        bullet->SetRotation(referenceObject.Rotation());
    }
    if (shot) {
        shot->SetPosition(referenceObject.Position());
        shot->SetActive(true);
    }
    if (bullet) {
        bullet->SetActive(true);
    }
}

void GenericObjectPooling::DestroyAll() {
    for (engine::GameObject* o : m_PooledObjects) {
        if (!o->IsDestroyed()) {
            scene().Destroy(*o);
        }
    }
    m_PooledObjects.clear();
    ClearShelves();
}

}  // namespace dashfall
