#pragma once

#include <cstdint>
#include <string_view>

namespace dashfall {

/// Kinds of ordinary enemy a wave can bring; the name of each is its pool tag.
enum class Enemies : std::int32_t {
    Zealot = 0,
    Hunter = 1,
    HyperFire = 2,
    BombBat = 3,
    Banner = 4,
    MegaSonic = 5,
    FlyingSaucer = 6,
    Drone = 7,
};

/// The pool tag of an enemy kind ("Hunter"); empty for a value outside the list.
constexpr std::string_view EnemyTag(Enemies enemy) {
    switch (enemy) {
        case Enemies::Zealot:
            return "Zealot";
        case Enemies::Hunter:
            return "Hunter";
        case Enemies::HyperFire:
            return "HyperFire";
        case Enemies::BombBat:
            return "BombBat";
        case Enemies::Banner:
            return "Banner";
        case Enemies::MegaSonic:
            return "MegaSonic";
        case Enemies::FlyingSaucer:
            return "FlyingSaucer";
        case Enemies::Drone:
            return "Drone";
    }
    return {};
}

}  // namespace dashfall
