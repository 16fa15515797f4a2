/*
 * Builds one ordered JSON object and returns it as text, its keys in the order they are assigned.
 * Clock values and the active scene's name come first, then the key-value store, the scene's
 * objects, and the sections other builders return for interface, statics, bosses and player.
 * Without an active scene, the scene, objects and ui keys are still written, with empty values.
 */
#include "app/lib/Snapshot.h"

#include "app/lib/BossDump.h"
#include "app/lib/GameStatics.h"
#include "app/lib/UiSnapshot.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <variant>
#include <vector>

namespace dashfall {

using nlohmann::ordered_json;

std::string MakeSnapshot(engine::Engine& engine) {
    ordered_json j;
    j["frame"] = engine::Time::FrameCount();
    j["gameTime"] = engine::Time::GameTimeAsDouble();
    j["realTime"] = engine::Time::RealTimeAsDouble();
    j["timeScale"] = engine::Time::TimeScale();
    engine::Scene* scene = engine.ActiveScene();
    j["scene"] = scene ? scene->Name() : "";

    // The store's keys come sorted and unique: appended as they are, not looked up one by
    // one, which would cost a search per key.
    const std::vector<engine::StoredEntry> entries = engine::Services::Store().Entries();
    ordered_json store = ordered_json::object();
    // This reference points into store, so the filling must finish before store is moved into j.
    // Pushing directly also skips the duplicate check of operator[]: a repeated key would be
    // written twice.
    auto& members = store.get_ref<ordered_json::object_t&>();
    members.reserve(entries.size());
    for (const auto& entry : entries) {
        std::visit(
            [&](const auto& v) {
                members.push_back({entry.key, ordered_json(v)});
            },
            entry.value);
    }
    j["store"] = std::move(store);

    ordered_json objects = ordered_json::array();
    if (scene) {
        for (const auto& o : scene->Objects()) {
            if (o->IsDestroyed()) {
                continue;
            }
            const engine::Vector3 p = o->Position();
            ordered_json obj;
            obj["name"] = o->name;
            obj["tag"] = o->tag;
            // Inactive objects stay in this list with the flag false, while the ui section leaves
            // them out.
            obj["active"] = o->ActiveInHierarchy();
            obj["x"] = p.x;
            obj["y"] = p.y;
            obj["angle"] = o->Rotation().ZAngle();
            objects.push_back(std::move(obj));
        }
    }
    j["objects"] = std::move(objects);
    j["ui"] = scene ? UiJson(*scene) : nlohmann::ordered_json::array();
    j["statics"] = GameStaticsJson();
    j["bosses"] = BossesJson();
    // A null result leaves the player key out altogether.
    if (ordered_json player = PlayerJson(); !player.is_null()) {
        j["player"] = std::move(player);
    }
    // Saved texts may hold any bytes; the dump stays valid JSON.
    return j.dump(1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace dashfall
