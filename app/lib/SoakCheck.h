#pragma once

#include <cstddef>
#include <string>

namespace dashfall {

class GenericObjectPooling;

/// The invariants a long bot run must keep after every frame: no negative on-screen
/// count, a pool that loses none of its objects while a run is played, and a camera
/// within half a world unit of its rest position whenever no shake runs.
class SoakCheck {
public:
    /// Empty when all holds; otherwise what broke.
    std::string AfterFrame();

private:
    const GenericObjectPooling* m_Pool = nullptr;
    std::size_t m_Count = 0;
};

}  // namespace dashfall
