#include "run/Spark.h"

#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "run/SaveKeys.h"

namespace dashfall {

void Spark::Start() {
    m_LifeTime = SaveKeys::SparkLifeTime.Get(m_LifeTime);
}

void Spark::OnEnable() {
    // The countdown reads m_LifeTime now. A pooled spark's first frame comes only after its
    // first enabling, so the first use of each object lives the supplied lifetime.
    StartCoroutine(LifeTimeCountdown());
}

engine::Routine Spark::LifeTimeCountdown() {
    co_await engine::WaitForSeconds(m_LifeTime);
    gameObject().SetActive(false);
}

}  // namespace dashfall
