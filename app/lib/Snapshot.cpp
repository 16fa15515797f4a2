#include "app/lib/Snapshot.h"

#include "app/lib/GameStatics.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <variant>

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

    ordered_json store = ordered_json::object();
    for (const auto& entry : engine::Services::Store().Entries()) {
        std::visit([&](const auto& v) { store[entry.key] = v; }, entry.value);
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
            obj["active"] = o->ActiveInHierarchy();
            obj["x"] = p.x;
            obj["y"] = p.y;
            obj["angle"] = o->Rotation().ZAngle();
            objects.push_back(std::move(obj));
        }
    }
    j["objects"] = std::move(objects);
    j["statics"] = GameStaticsJson();
    if (ordered_json player = PlayerJson(); !player.is_null()) {
        j["player"] = std::move(player);
    }
    return j.dump(1);
}

}  // namespace dashfall
