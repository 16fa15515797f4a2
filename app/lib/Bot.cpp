#include "app/lib/Bot.h"

#include "app/lib/InputScript.h"
#include "platform/time/Time.h"

namespace dashfall {

void Bot::Think(InputFeed& feed) { (void)feed; }

std::string Bot::Summary() const {
    return "frames " + std::to_string(engine::Time::FrameCount());
}

}  // namespace dashfall
