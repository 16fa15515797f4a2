#pragma once

#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        ///< game time: slows with the time scale, stops at 0
    UnscaledTime,  ///< real time: pause screens keep animating
};

/// An animation state machine driven by named parameters. Each update it takes at most
/// one transition (any-state transitions first, then those of the current state, each
/// in the order added), then advances the current state's time and fires the events
/// passed on the way. A renderer reads the current state's name and normalised time.
///
/// An animator with no states still keeps its parameters, so the game can set
/// triggers the art never uses. Deactivating the object returns it to its initial
/// state and parameter values (as Rebind) unless keepStateOnDisable is set, so a pooled
/// object always comes back fresh.
class Animator : public Component {
public:
    float speed = 1.0f;  ///< playback rate; negative counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // The machine. The first state added is the initial state.
    AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = false);
    /// Picks the initial state; unknown names are ignored.
    void SetDefaultState(const std::string& name);
    void AddTransition(AnimatorTransition transition);
    /// Adds an event to a state; unknown states are ignored.
    void AddEvent(const std::string& state, AnimationEvent event);
    // Declared parameters with the values Rebind restores. Setting an undeclared
    // parameter declares it with default 0 / false.
    void AddFloat(const std::string& name, float defaultValue = 0.0f);
    void AddInt(const std::string& name, int defaultValue = 0);
    void AddBool(const std::string& name, bool defaultValue = false);
    void AddTrigger(const std::string& name);

    // Parameters.
    /// Sets the trigger until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return Find(name) != nullptr; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_Parameters; }

    // Playback.
    /// Parameters back to their defaults, triggers cleared, the initial state from its start.
    void Rebind();
    /// Jumps to a state at a normalised time; unknown names are ignored.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    /// One update of dt seconds (already scaled by time scale and speed): transitions,
    /// then time and events. Update calls it with the frame's delta.
    void Step(float dt);

    /// The current state's name; empty when the machine has no states.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    const AnimatorState* CurrentState() const;
    /// Seconds played in the current state (keeps counting past the end).
    double StateTime() const { return m_StateTime; }
    /// 0 to 1 through the current state; a looping state wraps, a finished one holds 1.
    float NormalizedTime() const;
    /// Counts state entries (re-entering the same state counts), so a renderer can
    /// tell a restart from a continuation.
    std::uint64_t StateSerial() const { return m_StateSerial; }
    const std::vector<AnimatorState>& States() const { return m_States; }
    const std::vector<AnimatorTransition>& Transitions() const { return m_Transitions; }

    void ReserveStorage() override;
    void Update() override;
    void OnDisable() override;

private:
    AnimatorParameter* Find(const std::string& name);
    const AnimatorParameter* Find(const std::string& name) const;
    AnimatorParameter& FindOrAdd(const std::string& name, AnimatorParameterType type);
    int StateIndex(const std::string& name) const;
    bool ConditionHolds(const AnimatorCondition& c, int parameter) const;
    /// Whether a transition that may leave the current state is taken now (its states
    /// already matched by the current state's candidate list).
    bool CanTake(std::size_t transition) const;
    void Take(std::size_t transition);
    /// Brings the names of states and parameters that the transitions use, resolved to
    /// indices, up to date with the machine (it only ever grows).
    void Resolve();
    void Enter(int stateIndex, double time);
    void Advance(double dt);

    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    int m_DefaultState = -1;
    int m_Current = -1;
    double m_StateTime = 0.0;
    bool m_FreshEntry = true;  // events at the entry time still due
    std::uint64_t m_StateSerial = 0;
    struct DueEvent {
        double at;
        std::size_t index;
    };
    std::vector<DueEvent> m_Due;  // scratch, reused every step

    // The transitions' names as indices: every animator steps every frame, and names
    // compared as strings cost more than the rest of the step.
    struct ResolvedTransition {
        int from = -1;  // the first state of that name; -1 any state, -2 none
        int to = -1;    // -1 none
        std::size_t firstCondition = 0;
        // The parameter whose flag must be up for the transition to hold (its first
        // condition is "If" on it), kNoGate when there is no such condition; -1 when the
        // parameter is missing, so the transition never holds.
        int gate = kNoGate;
    };
    static constexpr int kNoGate = -2;
    /// False when the transition plainly cannot be taken now; true says nothing. Lets a
    /// step pass over the usual any-state transition on a trigger that is down.
    bool MayTake(std::uint32_t transition) const {
        const int gate = m_Resolved[transition].gate;
        return gate == kNoGate ||
               (gate >= 0 && m_Parameters[static_cast<std::size_t>(gate)].boolValue);
    }
    std::vector<ResolvedTransition> m_Resolved;
    std::vector<int> m_ConditionParameters;  // per condition, in transition order; -1 none
    std::vector<int> m_FirstOfName;          // per state: the first state with its name
    // Per state, the transitions that may leave it, in the order they are tried (any
    // state first, then its own, each in the order added): state s owns
    // m_Candidates[m_FirstCandidate[s], m_FirstCandidate[s + 1]).
    std::vector<std::uint32_t> m_Candidates;
    std::vector<std::uint32_t> m_FirstCandidate;
    bool m_MachineChanged = true;  // a state, parameter or transition added since Resolve
};

}  // namespace engine
