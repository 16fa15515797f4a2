#include "platform/animation/Animator.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

const std::string kNoState;

// A looping state of very short length could owe thousands of event calls after a long
// step; a handful per event and step is all anyone could see.
constexpr int kMaxLoopsPerStep = 64;

}  // namespace

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    m_States.push_back(std::move(state));
    if (m_DefaultState < 0) {
        m_DefaultState = 0;
    }
    if (m_Current < 0) {
        Enter(m_DefaultState, 0.0);
    }
    return m_States.back();
}

void Animator::SetDefaultState(const std::string& name) {
    const int index = StateIndex(name);
    if (index >= 0) {
        m_DefaultState = index;
    }
}

void Animator::AddTransition(AnimatorTransition transition) {
    m_Transitions.push_back(std::move(transition));
}

void Animator::AddEvent(const std::string& state, AnimationEvent event) {
    const int index = StateIndex(state);
    if (index >= 0) {
        m_States[static_cast<std::size_t>(index)].events.push_back(std::move(event));
    }
}

void Animator::AddFloat(const std::string& name, float defaultValue) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Float);
    p.type = AnimatorParameterType::Float;
    p.floatValue = p.defaultFloat = defaultValue;
}

void Animator::AddInt(const std::string& name, int defaultValue) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Int);
    p.type = AnimatorParameterType::Int;
    p.intValue = p.defaultInt = defaultValue;
}

void Animator::AddBool(const std::string& name, bool defaultValue) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Bool);
    p.type = AnimatorParameterType::Bool;
    p.boolValue = p.defaultBool = defaultValue;
}

void Animator::AddTrigger(const std::string& name) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Trigger);
    p.type = AnimatorParameterType::Trigger;
    p.boolValue = p.defaultBool = false;
}

AnimatorParameter* Animator::Find(const std::string& name) {
    for (AnimatorParameter& p : m_Parameters) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const AnimatorParameter* Animator::Find(const std::string& name) const {
    for (const AnimatorParameter& p : m_Parameters) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

AnimatorParameter& Animator::FindOrAdd(const std::string& name, AnimatorParameterType type) {
    if (AnimatorParameter* p = Find(name)) {
        return *p;
    }
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    m_Parameters.push_back(std::move(p));
    return m_Parameters.back();
}

void Animator::SetTrigger(const std::string& name) {
    FindOrAdd(name, AnimatorParameterType::Trigger).boolValue = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (AnimatorParameter* p = Find(name)) {
        p->boolValue = false;
    }
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

void Animator::SetBool(const std::string& name, bool value) {
    FindOrAdd(name, AnimatorParameterType::Bool).boolValue = value;
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->boolValue;
}

void Animator::SetFloat(const std::string& name, float value) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Float);
    if (p.type == AnimatorParameterType::Int) {
        p.intValue = static_cast<int>(value);
    }
    p.floatValue = value;
}

float Animator::GetFloat(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) {
        return 0.0f;
    }
    return p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue) : p->floatValue;
}

void Animator::SetInteger(const std::string& name, int value) {
    AnimatorParameter& p = FindOrAdd(name, AnimatorParameterType::Int);
    if (p.type == AnimatorParameterType::Float) {
        p.floatValue = static_cast<float>(value);
    }
    p.intValue = value;
}

int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) {
        return 0;
    }
    return p->type == AnimatorParameterType::Float ? static_cast<int>(p->floatValue) : p->intValue;
}

int Animator::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        if (m_States[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimatorState* Animator::CurrentState() const {
    return m_Current >= 0 ? &m_States[static_cast<std::size_t>(m_Current)] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* s = CurrentState();
    return s ? s->name : kNoState;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = CurrentState();
    if (!s || !(s->length > 0.0f)) {
        return s ? 1.0f : 0.0f;
    }
    const double len = s->length;
    if (s->loop) {
        return static_cast<float>(std::fmod(m_StateTime, len) / len);
    }
    return static_cast<float>(std::min(1.0, m_StateTime / len));
}

void Animator::Rebind() {
    for (AnimatorParameter& p : m_Parameters) {
        p.floatValue = p.defaultFloat;
        p.intValue = p.defaultInt;
        p.boolValue = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    }
    m_Current = -1;
    if (!m_States.empty()) {
        Enter(m_DefaultState >= 0 ? m_DefaultState : 0, 0.0);
    }
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const int index = StateIndex(state);
    if (index < 0) {
        return;
    }
    const float len = m_States[static_cast<std::size_t>(index)].length;
    Enter(index, len > 0.0f ? static_cast<double>(normalizedTime) * len : 0.0);
}

void Animator::Enter(int stateIndex, double time) {
    m_Current = stateIndex;
    m_StateTime = std::max(0.0, time);
    m_FreshEntry = true;
    ++m_StateSerial;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const AnimatorParameter* p = Find(c.parameter);
    if (!p) {
        return false;
    }
    const bool isFlag =
        p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    const double value = p->type == AnimatorParameterType::Int ? static_cast<double>(p->intValue)
                                                               : static_cast<double>(p->floatValue);
    const double threshold = c.threshold;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return isFlag && p->boolValue;
        case AnimatorConditionMode::IfNot:
            return isFlag && !p->boolValue;
        case AnimatorConditionMode::Greater:
            return !isFlag && value > threshold;
        case AnimatorConditionMode::Less:
            return !isFlag && value < threshold;
        case AnimatorConditionMode::Equals:
            return !isFlag && value == threshold;
        case AnimatorConditionMode::NotEqual:
            return !isFlag && value != threshold;
    }
    return false;
}

bool Animator::CanTake(const AnimatorTransition& t) const {
    const int target = StateIndex(t.to);
    if (target < 0) {
        return false;
    }
    if (t.IsFromAnyState()) {
        if (!t.canTransitionToSelf && target == m_Current) {
            return false;
        }
    } else if (t.from != CurrentStateName()) {
        return false;
    }
    if (t.hasExitTime) {
        const AnimatorState* s = CurrentState();
        const double played =
            s && s->length > 0.0f ? m_StateTime / static_cast<double>(s->length) : 1e30;
        if (played < static_cast<double>(t.exitTime)) {
            return false;
        }
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return ConditionHolds(c); });
}

void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        AnimatorParameter* p = Find(c.parameter);
        if (p && p->type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::If) {
            p->boolValue = false;
        }
    }
    Enter(StateIndex(t.to), 0.0);
}

void Animator::Step(float dt) {
    if (m_Current < 0) {
        if (m_States.empty()) {
            return;
        }
        Enter(m_DefaultState >= 0 ? m_DefaultState : 0, 0.0);
    }
    bool taken = false;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const AnimatorTransition& t : m_Transitions) {
            if (t.IsFromAnyState() == (pass == 0) && CanTake(t)) {
                // Take leaves the transition list alone, so the reference stays good.
                Take(t);
                taken = true;
                break;
            }
        }
    }
    Advance(dt > 0.0f && std::isfinite(dt) ? dt : 0.0f);
}

void Animator::Advance(double dt) {
    if (m_Current < 0) {
        return;
    }
    const std::size_t stateIndex = static_cast<std::size_t>(m_Current);
    const AnimatorState& state = m_States[stateIndex];
    const double prev = m_StateTime;
    const double cur = prev + dt * std::max(0.0, static_cast<double>(state.speed));
    const bool fresh = m_FreshEntry;
    m_StateTime = cur;
    m_FreshEntry = false;

    const double len = state.length > 0.0f ? state.length : 0.0;
    auto due = [&](double at) { return (at > prev || (fresh && at >= prev)) && at <= cur; };
    m_Due.clear();
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const AnimationEvent& e = state.events[i];
        double at = e.normalized ? static_cast<double>(e.time) * len : e.time;
        at = std::clamp(at, 0.0, len);
        if (!state.loop || len <= 0.0) {
            if (due(at)) {
                m_Due.push_back(DueEvent{at, i});
            }
            continue;
        }
        double k = std::max(0.0, std::floor((prev - at) / len));
        for (int n = 0; n < kMaxLoopsPerStep; ++n, k += 1.0) {
            const double when = at + k * len;
            if (when > cur) {
                break;
            }
            if (due(when)) {
                m_Due.push_back(DueEvent{when, i});
            }
        }
    }
    if (m_Due.empty()) {
        return;
    }
    // Time order, list order among equals; std::sort needs no buffer, unlike stable_sort.
    std::sort(m_Due.begin(), m_Due.end(), [](const DueEvent& a, const DueEvent& b) {
        return a.at < b.at || (a.at == b.at && a.index < b.index);
    });

    const std::uint64_t serial = m_StateSerial;
    const bool wasLive = IsActiveAndEnabled();
    // Taken out of the member (memory and all): a call may step this animator again.
    std::vector<DueEvent> dueNow;
    dueNow.swap(m_Due);
    for (const DueEvent& d : dueNow) {
        // Copied: the call may add events to this state and move the list.
        const std::function<void()> fn = m_States[stateIndex].events[d.index].function;
        if (fn) {
            fn();
        }
        // A call that left the state, rebound the animator or hid the object ends the
        // rest of this state's events.
        if (m_StateSerial != serial || (wasLive && !IsActiveAndEnabled())) {
            break;
        }
    }
    if (m_Due.empty()) {
        dueNow.clear();
        m_Due.swap(dueNow);
    }
}

void Animator::Update() {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                    : Time::DeltaTime();
    Step(dt * std::max(0.0f, speed));
}

void Animator::OnDisable() {
    if (!keepStateOnDisable) {
        Rebind();
    }
}

}  // namespace engine
