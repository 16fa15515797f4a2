#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AnimatorConditionMode {
    If,        ///< trigger set, or bool true
    IfNot,     ///< bool false
    Greater,   ///< float or int above threshold
    Less,      ///< float or int below threshold
    Equals,    ///< int equal to threshold
    NotEqual,  ///< int not equal to threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// A move from one state (or from any state) to another, taken on the first update at
/// which all its conditions hold and, with an exit time, the source state has played
/// that fraction of its length. The triggers among its conditions are consumed.
/// Built fluently: AnimatorTransition::FromAny("Hit").WhenTrigger("GetHit").
struct AnimatorTransition {
    std::string from;  ///< empty: any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            ///< normalised time of the source state
    bool canTransitionToSelf = true;  ///< for any-state transitions into the current state

    static AnimatorTransition From(std::string fromState, std::string toState) {
        AnimatorTransition t;
        t.from = std::move(fromState);
        t.to = std::move(toState);
        return t;
    }
    static AnimatorTransition FromAny(std::string toState) { return From({}, std::move(toState)); }

    bool IsFromAnyState() const { return from.empty(); }

    AnimatorTransition& WhenTrigger(std::string p) {
        return When(AnimatorConditionMode::If, std::move(p), 0.0f);
    }
    AnimatorTransition& WhenBool(std::string p, bool value) {
        return When(value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, std::move(p),
                    0.0f);
    }
    AnimatorTransition& WhenGreater(std::string p, float threshold) {
        return When(AnimatorConditionMode::Greater, std::move(p), threshold);
    }
    AnimatorTransition& WhenLess(std::string p, float threshold) {
        return When(AnimatorConditionMode::Less, std::move(p), threshold);
    }
    AnimatorTransition& WhenEquals(std::string p, int value) {
        return When(AnimatorConditionMode::Equals, std::move(p), static_cast<float>(value));
    }
    AnimatorTransition& WhenNotEqual(std::string p, int value) {
        return When(AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(value));
    }
    AnimatorTransition& AfterExitTime(float normalizedTime = 1.0f) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& NotToSelf() {
        canTransitionToSelf = false;
        return *this;
    }
    AnimatorTransition& When(AnimatorConditionMode mode, std::string p, float threshold) {
        conditions.push_back(AnimatorCondition{mode, std::move(p), threshold});
        return *this;
    }
};

}  // namespace engine
