/*
 * Turns the run data into object templates filed by tag, then copies the ones a stage's stock asks
 * for into a pool. FromData must fill the library before FillPool can find anything in it.
 */
#include "run/prefabs/PrefabLibrary.h"

#include "bosses/prefabs/BossPrefabs.h"
#include "enemies/prefabs/GunEnemyPrefabs.h"
#include "enemies/prefabs/HazardPrefabs.h"
#include "run/prefabs/AbilityPrefabs.h"

#include "enemies/GenericObjectPooling.h"
#include "run/prefabs/EffectPrefab.h"

#include <cstdio>

namespace dashfall {

PrefabLibrary PrefabLibrary::FromData(const GameData& data) {
    PrefabLibrary library;
    for (const GameData::Effect& effect : data.effects) {
        library.Add(effect.tag, MakeEffectPrefab(effect));
    }
    if (data.abilities) {
        AddAbilityPrefabs(library, *data.abilities);
    }
    if (data.gunEnemies) {
        AddGunEnemyPrefabs(library, *data.gunEnemies);
    }
    if (data.hazards) {
        AddHazardPrefabs(library, *data.hazards);
    }
    // Boss builders read the hazard data by reference, so bosses are left out when it is absent.
    // Gun enemy data goes in as a pointer that may be null.
    if (data.bosses && data.hazards) {
        AddBossPrefabs(library, *data.bosses, *data.hazards, data.gunEnemies.get());
    }
    return library;
}

void PrefabLibrary::Add(std::string tag, engine::Prefab prefab) {
    for (auto& [t, p] : m_Prefabs) {
        if (t == tag) {
            // Replacing in place keeps one entry per tag, so the first match in Find is the only
            // one.
            p = std::move(prefab);
            return;
        }
    }
    m_Prefabs.emplace_back(std::move(tag), std::move(prefab));
}

const engine::Prefab* PrefabLibrary::Find(std::string_view tag) const {
    for (const auto& [t, p] : m_Prefabs) {
        if (t == tag) {
            // Points into the vector: a later Add may reallocate it, so don't keep this across
            // additions.
            return &p;
        }
    }
    return nullptr;
}

void PrefabLibrary::FillPool(GenericObjectPooling& pool, const GameData::Pool& stock) const {
    // Clearing first makes a second call restock instead of append.
    pool.itemsToPool.clear();
    pool.m_EnemiesRef.clear();
    for (const GameData::PoolItem& item : stock.itemsToPool) {
        if (const engine::Prefab* prefab = Find(item.tag)) {
            pool.itemsToPool.push_back(ObjectPoolItem{item.numberOfObjects, *prefab});
        } else {
            std::fprintf(stderr, "pool: no template for tag '%s'\n", item.tag.c_str());
        }
    }
    for (const std::string& tag : stock.enemiesRef) {
        if (const engine::Prefab* prefab = Find(tag)) {
            pool.m_EnemiesRef.push_back(PoolTemplate{tag, *prefab});
        } else {
            std::fprintf(stderr, "pool: no template for tag '%s'\n", tag.c_str());
        }
    }
}

}  // namespace dashfall
