#pragma once

namespace engine {

/// A component's own clean-up when a pool takes its object back: whatever a lent copy
/// changed is put back so that the next borrower gets it as new.
class Disposable {
public:
    Disposable() = default;
    Disposable(const Disposable&) = default;
    Disposable& operator=(const Disposable&) = default;
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine
