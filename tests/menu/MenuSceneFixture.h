#pragma once

// The real menu scene from the real data, with helpers that press and hold its elements
// by name as a person (or the input script) would.

#include "menu/LockPanel.h"
#include "menu/MainMenu.h"
#include "menu/UpgradeSlot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "run/SaveKeys.h"
#include "tests/run/GameScenesFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dashfall::testing {

class MenuSceneFixture : public GameScenesFixture {
protected:
    /// The menu, past its first frame.
    void OpenMenu() {
        Open(SceneList::kMenu);
        Tick(2);
    }

    /// A tap on the named element; then two frames, so what it opened has run its first.
    void Press(const std::string& name) {
        Engine().InputRaw().PressButton(name);
        Tick(2);
    }

    /// A finger down on the element for frames frames (the release comes in the next
    /// frame), or left down when release is false.
    void Hold(const std::string& name, int frames, bool release = true) {
        Engine().InputRaw().HoldButton(name, true);
        Tick(frames);
        if (release) {
            Engine().InputRaw().HoldButton(name, false);
            Tick(1);
        }
    }

    bool Shown(const std::string& name) {
        engine::GameObject* o = ObjectNamed(name);
        return o && o->ActiveInHierarchy();
    }

    UpgradeSlot& Slot(const std::string& key) {
        engine::GameObject* o = ObjectNamed("UpgradeSlot:" + key);
        EXPECT_NE(o, nullptr) << key;
        return *o->GetComponent<UpgradeSlot>();
    }

    /// The balance both live and saved.
    void GiveData(std::int32_t data) {
        GameController::DataCurrency = data;
        SaveKeys::DataCurrency.Set(data);
    }

    /// An unlocked slot (its panel gone), as after a first purchase or a reset.
    void UnlockPanelsBeforeOpening() {
        for (const char* key : {"ExtraLife", "Damage", "HyperStrike", "Spark", "CyberExplosion"}) {
            SaveKeys::SlotLockPanel(key).Set(false);
        }
    }
};

}  // namespace dashfall::testing
