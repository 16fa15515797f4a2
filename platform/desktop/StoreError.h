#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A profile store that cannot be opened or used at all (no permission, no disk).
/// The message names the file and says what to do.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The profile store is held by another running instance; nothing was touched.
/// The application turns it into exit code 2.
class StoreLockedError : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace engine
