#include "run/Tutorial.h"

#include "run/SaveKeys.h"

namespace dashfall {

bool Tutorial::IsActive() {
    return SaveKeys::Tutorial.EqualsOne();
}

}  // namespace dashfall
