/*
 * Keeps the machine in vectors filled by the Add methods and plays it one Step at a time. Step
 * first has Resolve turn names into indices, which costs work only after something was added. It
 * then tries the current state's candidates: MayTake rejects cheaply, CanTake decides, Take clears
 * the used triggers and calls Enter. Time moves last, in Step itself for a state without events,
 * otherwise in Advance, which also makes the calls. Those calls may change the machine's state, so
 * Advance compares m_StateSerial, which Enter raises.
 */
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

// The first state added is entered at once, so there is a current state before any Step. The
// reference points into m_States: finish with it before the next AddState, which may move the
// vector's contents.
AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    m_States.push_back(std::move(state));
    m_MachineChanged = true;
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
    m_MachineChanged = true;
}

void Animator::AddEvent(const std::string& state, AnimationEvent event) {
    const int index = StateIndex(state);
    if (index >= 0) {
        std::vector<AnimationEvent>& events = m_States[static_cast<std::size_t>(index)].events;
        events.push_back(std::move(event));
        // Room for one call of each at once, so the first steps that owe them do not
        // allocate mid-run.
        m_Due.reserve(events.size());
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

// The type counts only for a new name. Adding one marks the machine changed, so that conditions
// resolved to -1 for want of it are looked up again.
AnimatorParameter& Animator::FindOrAdd(const std::string& name, AnimatorParameterType type) {
    if (AnimatorParameter* p = Find(name)) {
        return *p;
    }
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    m_Parameters.push_back(std::move(p));
    m_MachineChanged = true;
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

// An Int parameter keeps its kind and takes the value cut toward zero: 2.9 stores 2, and GetFloat
// then reads 2.0 from intValue.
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

// A state without length counts as finished and gives 1; with no state at all the result is 0.
// After 5 seconds in a state of length 2, a loop gives fmod(5, 2) / 2 = 0.5 and a single run gives
// 1.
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

// Events before the start point are passed over, while one exactly on it is still due, through
// m_FreshEntry. At 0.5 of a state of length 2, play begins at 1 second.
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

// A missing parameter fails every mode, IfNot and NotEqual included. Flag modes hold only for
// bools and triggers, comparisons only for numbers, so a mismatch of mode and kind is false rather
// than an error.
bool Animator::ConditionHolds(const AnimatorCondition& c, int parameter) const {
    if (parameter < 0) {
        return false;
    }
    const AnimatorParameter* p = &m_Parameters[static_cast<std::size_t>(parameter)];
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

// Rebuilds all the lists from scratch, since one added state or parameter can give a meaning to a
// name that earlier transitions failed to find.
void Animator::Resolve() {
    if (!m_MachineChanged) {
        return;
    }
    m_MachineChanged = false;
    // States may share a name; mapping each to the first lets a later namesake leave by the
    // transitions written for that name.
    m_FirstOfName.resize(m_States.size());
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        m_FirstOfName[i] = StateIndex(m_States[i].name);
    }
    auto parameterIndex = [this](const std::string& name) {
        for (std::size_t i = 0; i < m_Parameters.size(); ++i) {
            if (m_Parameters[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    m_Resolved.resize(m_Transitions.size());
    m_ConditionParameters.clear();
    for (std::size_t i = 0; i < m_Transitions.size(); ++i) {
        const AnimatorTransition& t = m_Transitions[i];
        ResolvedTransition& r = m_Resolved[i];
        r.to = StateIndex(t.to);
        // -2 keeps an unknown source apart from any state; it equals no entry of m_FirstOfName, so
        // such a transition becomes no state's candidate.
        r.from = -1;
        if (!t.IsFromAnyState()) {
            const int from = StateIndex(t.from);
            r.from = from >= 0 ? from : -2;
        }
        r.firstCondition = m_ConditionParameters.size();
        for (const AnimatorCondition& c : t.conditions) {
            m_ConditionParameters.push_back(parameterIndex(c.parameter));
        }
        // ConditionHolds gives "If" true only for a flag that is up (and never for a
        // missing parameter), whatever the parameter's kind.
        r.gate = !t.conditions.empty() && t.conditions.front().mode == AnimatorConditionMode::If
                     ? m_ConditionParameters[r.firstCondition]
                     : kNoGate;
    }
    // Lays the candidates of the states end to end, any-state transitions in pass 0 and the
    // state's own in pass 1. For states A and B and the transitions A to B, any to A, B to A, the
    // list is 1, 0, 1, 2 and the starts are 0, 2, 4.
    m_Candidates.clear();
    m_FirstCandidate.resize(m_States.size() + 1);
    for (std::size_t s = 0; s < m_States.size(); ++s) {
        m_FirstCandidate[s] = static_cast<std::uint32_t>(m_Candidates.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < m_Transitions.size(); ++i) {
                const ResolvedTransition& r = m_Resolved[i];
                const bool any = m_Transitions[i].IsFromAnyState();
                // An unknown target is dropped here, so Take never enters index -1.
                if (r.to >= 0 && any == (pass == 0) && (any || r.from == m_FirstOfName[s])) {
                    m_Candidates.push_back(static_cast<std::uint32_t>(i));
                }
            }
        }
    }
    m_FirstCandidate[m_States.size()] = static_cast<std::uint32_t>(m_Candidates.size());
}

bool Animator::CanTake(std::size_t transition) const {
    const AnimatorTransition& t = m_Transitions[transition];
    const ResolvedTransition& r = m_Resolved[transition];
    if (!t.canTransitionToSelf && t.IsFromAnyState() && r.to == m_Current) {
        return false;
    }
    if (t.hasExitTime) {
        const AnimatorState* s = CurrentState();
        // m_StateTime is not wrapped, so in a loop an exit time of 1.5 means one and a half
        // rounds. It holds only time from before this step, whose own share is added later.
        const double played =
            s && s->length > 0.0f ? m_StateTime / static_cast<double>(s->length) : 1e30;
        if (played < static_cast<double>(t.exitTime)) {
            return false;
        }
    }
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        if (!ConditionHolds(t.conditions[k], m_ConditionParameters[r.firstCondition + k])) {
            return false;
        }
    }
    return true;
}

void Animator::Take(std::size_t transition) {
    const AnimatorTransition& t = m_Transitions[transition];
    const ResolvedTransition& r = m_Resolved[transition];
    // Only triggers asked for with If are used up; bools stay as set, and a trigger tested with
    // IfNot is not touched.
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        const int index = m_ConditionParameters[r.firstCondition + k];
        if (index < 0) {
            continue;
        }
        AnimatorParameter& p = m_Parameters[static_cast<std::size_t>(index)];
        if (p.type == AnimatorParameterType::Trigger &&
            t.conditions[k].mode == AnimatorConditionMode::If) {
            p.boolValue = false;
        }
    }
    Enter(r.to, 0.0);
}

// Transitions come before time, so a state entered here already plays this step's dt. The search
// stops at the first transition taken: a chain from A to B to C needs two steps even when the
// conditions of both hold.
void Animator::Step(float dt) {
    if (m_Current < 0) {
        if (m_States.empty()) {
            return;
        }
        Enter(m_DefaultState >= 0 ? m_DefaultState : 0, 0.0);
    }
    Resolve();
    const auto current = static_cast<std::size_t>(m_Current);
    const std::uint32_t end = m_FirstCandidate[current + 1];
    for (std::uint32_t k = m_FirstCandidate[current]; k < end; ++k) {
        if (MayTake(m_Candidates[k]) && CanTake(m_Candidates[k])) {
            Take(m_Candidates[k]);
            break;
        }
    }
    // A negative, infinite or NaN dt becomes 0: a transition may still be taken, but no such value
    // reaches m_StateTime, where it would spoil later sums.
    const double played = dt > 0.0f && std::isfinite(dt) ? dt : 0.0f;
    const AnimatorState& state = m_States[static_cast<std::size_t>(m_Current)];
    if (state.events.empty()) {
        // Most states have nothing to call: only their time moves.
        m_StateTime += played * std::max(0.0, static_cast<double>(state.speed));
        m_FreshEntry = false;
        return;
    }
    Advance(played);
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
    // The window is open at prev and closed at cur, so an event on the border of two steps is
    // called once: at 0.5 it belongs to the step from 0.25 to 0.5, not to the one from 0.5 to
    // 0.75. A fresh entry closes the window at prev too, or events at time 0 would be missed.
    auto due = [&](double at) { return (at > prev || (fresh && at >= prev)) && at <= cur; };
    m_Due.clear();
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const AnimationEvent& e = state.events[i];
        double at = e.normalized ? static_cast<double>(e.time) * len : e.time;
        // Events set past the end are pulled back to it: one at 3 seconds in a state of length 2
        // is called at 2.
        at = std::clamp(at, 0.0, len);
        if (!state.loop || len <= 0.0) {
            if (due(at)) {
                m_Due.push_back(DueEvent{at, i});
            }
            continue;
        }
        // Starts near prev instead of at round 0. With length 1, an event at 0.25 and a step from
        // 2.5 to 3.5, k is 2: 2.25 is not due, 3.25 is, and 4.25 ends the loop. The max covers an
        // event not yet reached in the first round.
        double k = std::max(0.0, std::floor((prev - at) / len));
        // Rounds beyond the cap are dropped for good, as m_StateTime already stands at cur.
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

    // The serial catches a new entry, but hiding an object with keepStateOnDisable set makes none,
    // hence the second test. wasLive lets an animator that is stepped by hand while inactive still
    // make its calls.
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
    // Hands the buffer back emptied, so the next step that owes calls can reuse its memory.
    if (m_Due.empty()) {
        dueNow.clear();
        m_Due.swap(dueNow);
    }
}

void Animator::ReserveStorage() {
    Resolve();  // its lists are sized now, not at the first step deep into a run
}

// Only the animator's speed is applied here; the state's own is multiplied in later, so speeds of
// 2 and 0.5 cancel out.
void Animator::Update() {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                    : Time::DeltaTime();
    Step(dt * std::max(0.0f, speed));
}

// Rebind also clears triggers still waiting, so none is carried into the object's next use.
void Animator::OnDisable() {
    if (!keepStateOnDisable) {
        Rebind();
    }
}

}  // namespace engine
