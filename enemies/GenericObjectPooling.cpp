#include "enemies/GenericObjectPooling.h"

#include "enemies/BulletBase.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace dashfall {

void GenericObjectPooling::Awake() {
    instance = this;
    scene().SetDeactivationListener(this);
}

void GenericObjectPooling::Start() {
    CreateObjectPool();
}

void GenericObjectPooling::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    if (scene().GetDeactivationListener() == this) {
        scene().SetDeactivationListener(nullptr);
    }
}

void GenericObjectPooling::Keep(engine::GameObject& copy) {
    copy.WatchDeactivation(static_cast<std::uint32_t>(m_PooledObjects.size()));
    m_PooledObjects.push_back(&copy);
}

void GenericObjectPooling::ObjectDeactivated(std::uint32_t number) {
    // Numbers of objects not shelved yet, or of a list emptied since, may come too: a
    // shelf searched from too early a place only looks at a few more objects.
    if (number >= m_Shelved || number >= m_Places.size()) {
        return;
    }
    const Place p = m_Places[number];
    if (p.shelf < m_Shelves.size()) {
        TagShelf& shelf = m_Shelves[p.shelf];
        shelf.firstFree = std::min<std::size_t>(shelf.firstFree, p.index);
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
    m_Places.reserve(total);
    for (const ObjectPoolItem& item : itemsToPool) {
        for (std::int32_t i = 0; i < item.numberOfObjects; ++i) {
            engine::GameObject& copy = MakeCopy(item.genericObject, nullptr);
            copy.SetActive(false);
            Keep(copy);
        }
    }
}

void GenericObjectPooling::ClearShelves() {
    // The shelves keep their storage: a run that empties and restocks the pool reuses it.
    for (TagShelf& s : m_Shelves) {
        s.objects.clear();
        s.bullets.clear();
        s.firstFree = 0;
    }
    m_Places.clear();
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
            it = m_Shelves.insert(m_Shelves.end(), TagShelf{o->tag, {}, {}, 0});
        }
        m_Places.push_back(Place{static_cast<std::uint32_t>(it - m_Shelves.begin()),
                                 static_cast<std::uint32_t>(it->objects.size())});
        it->objects.push_back(o);
        it->bullets.emplace_back();
    }
    // Most lookups ask again for one of the last two tags (a shot and its bullet).
    for (const std::size_t recent : m_RecentShelves) {
        if (recent < m_Shelves.size() && m_Shelves[recent].tag == tag) {
            return &m_Shelves[recent];
        }
    }
    for (std::size_t i = 0; i < m_Shelves.size(); ++i) {
        if (m_Shelves[i].tag == tag) {
            m_RecentShelves[1] = m_RecentShelves[0];
            m_RecentShelves[0] = i;
            return &m_Shelves[i];
        }
    }
    return nullptr;
}

engine::GameObject* GenericObjectPooling::GetPooledObject(std::optional<std::string_view> tag) {
    if (!tag) {
        return nullptr;
    }
    TagShelf* shelf = nullptr;
    std::size_t index = 0;
    return Lend(*tag, shelf, index);
}

engine::GameObject* GenericObjectPooling::Lend(std::string_view tag, TagShelf*& shelf,
                                               std::size_t& index) {
    shelf = ShelfOf(tag);
    if (shelf) {
        // Objects give themselves back by deactivating, which moves firstFree back to
        // them, so the first free one in creation order is never before it.
        const std::vector<engine::GameObject*>& objects = shelf->objects;
        for (std::size_t i = shelf->firstFree; i < objects.size(); ++i) {
            engine::GameObject* o = objects[i];
            if (!o->ActiveInHierarchy() && !o->IsDestroyed() && o->tag == tag) {
                shelf->firstFree = i;
                index = i;
                return o;
            }
        }
        shelf->firstFree = objects.size();
    }
    shelf = nullptr;
    for (const PoolTemplate& t : m_EnemiesRef) {
        if (t.tag == tag) {
            // Made with the template's active flag and kept as it comes.
            engine::GameObject& copy = MakeCopy(t.prefab, &t.tag);
            Keep(copy);
            return &copy;
        }
    }
    return nullptr;
}

BulletBase* GenericObjectPooling::BulletOf(engine::GameObject& o, TagShelf* shelf,
                                           std::size_t index) {
    if (!shelf || index >= shelf->bullets.size()) {
        return o.GetComponent<BulletBase>();
    }
    KnownBullet& known = shelf->bullets[index];
    if (known.bullet) {
        // Still the first live one while it is on the object: components only join at
        // the end, and one that has gone never comes back.
        const engine::Component* c0 = known.bullet;
        for (const auto& c : o.Components()) {
            const engine::Component* part = c.get();
            if (part == c0 && !part->IsDestroyed() && typeid(*part) == *known.type) {
                return known.bullet;
            }
        }
    }
    known.bullet = o.GetComponent<BulletBase>();
    known.type = known.bullet ? &typeid(*known.bullet) : nullptr;
    return known.bullet;
}

void GenericObjectPooling::SpawnBullet(const engine::GameObject& referenceObject, float damage) {
    engine::GameObject* shot = GetPooledObject("ShotParticle");
    TagShelf* shelf = nullptr;
    std::size_t index = 0;
    engine::GameObject* bullet = Lend("Bullet", shelf, index);
    if (!bullet && !shot) {
        return;
    }
    // Worked out once for both: a gun is usually a child, whose place takes some sums.
    const engine::Vector3 at = referenceObject.Position();
    if (bullet) {
        if (BulletBase* b = BulletOf(*bullet, shelf, index)) {
            b->SetDamage(damage);
        }
        bullet->SetPosition(at);
        bullet->SetRotation(referenceObject.Rotation());
    }
    if (shot) {
        shot->SetPosition(at);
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
