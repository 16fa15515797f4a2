/*
 * Fills the progress bar once at start from the saved best progress; 45 percent gives a fill of
 * 0.45.
 */
#include "run/CheckpointPanel.h"

#include "platform/ui/Image.h"
#include "run/SaveKeys.h"

namespace dashfall {

void CheckpointPanel::Start() {
    FillProgressBar(SaveKeys::MaxProgressAchieved.Get());
}

void CheckpointPanel::FillProgressBar(float maxProgress) {
    if (m_ProgressBarFill) {
        m_ProgressBarFill->fillAmount = maxProgress / 100.0f;
    }
}

}  // namespace dashfall
