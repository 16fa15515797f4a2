// Every text of every real scene, in the 1080 x 1920 layout, measured with the game's own
// font: it fits its box on one line (a button caption with room to spare) and stays clear
// of its siblings and inside the screen.
#include "platform/scenes/SceneManager.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "run/SaveKeys.h"
#include "tests/run/GameScenesFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

using engine::GameObject;
using engine::Rect;

// Room a button leaves between its caption and its border, each side.
constexpr float kCaptionPadding = 24.0f;
// The font's line height holds some leading above and below the letters, as a share of
// the size; only the letters themselves must stay in the box.
constexpr float kLeading = 0.08f;
// Labels that the game fills in as it runs, with the longest values they take.
const std::map<std::string, std::string> kLongestValues = {
    {"StageText", ".30"},
    {"ScoreText", "99999"},
    {"LifeText", "13"},
    {"ComboText", ">combo.999"},
    {"DataCollectedText", "99999"},
    {"FinalCurrencyText", "999999"},
    {"DoubleDataText", "199998"},
    {"MissionPercentageText", "100%"},
};

class LayoutCheckTest : public GameScenesFixture {
protected:
    struct Block {
        const GameObject* object = nullptr;
        Rect box;
        Rect drawn;  // the text block, aligned in its box as the renderer draws it
    };

    static bool Contains(const Rect& outer, const Rect& inner) {
        return outer.xMin() <= inner.xMin() && outer.xMax() >= inner.xMax() &&
               outer.yMin() <= inner.yMin() && outer.yMax() >= inner.yMax();
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        constexpr float kSlack = 1.0f;
        return a.xMin() + kSlack < b.xMax() && b.xMin() + kSlack < a.xMax() &&
               a.yMin() + kSlack < b.yMax() && b.yMin() + kSlack < a.yMax();
    }

    std::string TextOf(const engine::Text& t) const {
        if (auto it = kLongestValues.find(t.gameObject().name); it != kLongestValues.end()) {
            return it->second;
        }
        return t.text;
    }

    // Where the text's block lands in its box (the renderer's alignment).
    Rect Drawn(const engine::Text& t, const Rect& r, int width, int height) const {
        const int anchor = static_cast<int>(t.alignment);
        const int col = anchor % 3;
        const int row = anchor / 3;
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        float x = r.x;
        if (col == 1) {
            x += (r.width - w) * 0.5f;
        } else if (col == 2) {
            x += r.width - w;
        }
        float y = r.yMax() - h;  // upper
        if (row == 1) {
            y = r.y + (r.height - h) * 0.5f;
        } else if (row == 2) {
            y = r.y;
        }
        const float leading = kLeading * static_cast<float>(t.fontSize);
        return {x, y + leading, w, h - 2.0f * leading};
    }

    static std::string Describe(const GameObject& o) {
        std::string path = o.name;
        for (const GameObject* p = o.Parent(); p; p = p->Parent()) {
            path = p->name + "/" + path;
        }
        return path;
    }

    static void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
        out.push_back(&o);
        for (const GameObject* c : o.Children()) {
            Collect(*c, out);
        }
    }

    // Checks every text of the active scene; returns how many were checked.
    int CheckScene(engine::TextRenderer& font) {
        const std::string scene = ActiveScene().Name();
        int checked = 0;
        for (const auto& owned : ActiveScene().Objects()) {
            const GameObject& o = *owned;
            const auto* text = o.GetComponent<engine::Text>();
            if (!text || o.IsDestroyed() || !text->GetRect()) {
                continue;
            }
            const std::string str = TextOf(*text);
            if (str.empty()) {
                continue;
            }
            ++checked;
            const Rect box = text->ScreenRect();
            const bool caption =
                o.Parent() && o.Parent()->GetComponent<engine::Button>() != nullptr;
            const float pad = caption ? std::min(kCaptionPadding, 0.08f * box.width) : 0.0f;
            int oneLineW = 0;
            int oneLineH = 0;
            font.Measure(str, text->fontSize, text->bold, 0, oneLineW, oneLineH);
            const std::string where = scene + ": " + Describe(o) + " \"" + str + "\"";
            EXPECT_LE(static_cast<float>(oneLineW) + 2.0f * pad, box.width)
                << where << " is " << oneLineW << " px wide in a box of " << box.width
                << (caption ? " (a caption needs room to its border)" : "");
            const Rect drawn = Drawn(*text, box, oneLineW, oneLineH);
            EXPECT_TRUE(drawn.yMin() >= box.yMin() && drawn.yMax() <= box.yMax())
                << where << " is " << drawn.height << " px tall in a box of " << box.height;
            const Rect screen = engine::UIRect::ScreenBounds();
            EXPECT_TRUE(drawn.xMin() >= screen.xMin() && drawn.xMax() <= screen.xMax() &&
                        drawn.yMin() >= screen.yMin() && drawn.yMax() <= screen.yMax())
                << where << " leaves the screen";

            // Siblings and what they hold; an alternative in the very same box (one of
            // two titles shown at a time) and a backdrop over the whole parent do not count.
            const GameObject* parent = o.Parent();
            if (!parent) {
                continue;
            }
            const auto* parentRect = parent->GetComponent<engine::UIRect>();
            const Rect parentBox = parentRect ? parentRect->ScreenRect() : screen;
            for (const GameObject* sibling : parent->Children()) {
                if (sibling == &o) {
                    continue;
                }
                std::vector<const GameObject*> held;
                Collect(*sibling, held);
                for (const GameObject* g : held) {
                    Rect area;
                    if (const auto* t = g->GetComponent<engine::Text>(); t && t->GetRect()) {
                        const std::string s = TextOf(*t);
                        if (s.empty()) {
                            continue;
                        }
                        int w = 0;
                        int h = 0;
                        font.Measure(s, t->fontSize, t->bold, 0, w, h);
                        if (t->ScreenRect() == box) {
                            continue;
                        }
                        area = Drawn(*t, t->ScreenRect(), w, h);
                    } else if (const auto* img = g->GetComponent<engine::Image>();
                               img && img->GetRect()) {
                        area = img->ScreenRect();
                        // A plate or frame the text sits wholly on is its backdrop.
                        if (area == box || Contains(area, drawn) || Contains(area, parentBox)) {
                            continue;
                        }
                    } else {
                        continue;
                    }
                    EXPECT_FALSE(Overlap(drawn, area)) << where << " overlaps " << Describe(*g);
                }
            }
        }
        return checked;
    }
};

TEST_F(LayoutCheckTest, EveryTextOfEverySceneFitsItsBoxAndClearsItsSiblings) {
    engine::TextRenderer font;
    if (!font.Available()) {
        GTEST_SKIP() << "no font to measure with";
    }
    const int scenes = engine::SceneManager::SceneCountInBuildSettings();
    ASSERT_GE(scenes, 4);
    int checked = 0;
    for (int i = 0; i < scenes; ++i) {
        SCOPED_TRACE(engine::SceneManager::SceneList()[static_cast<std::size_t>(i)].name);
        // The run scene is checked both as the first (guided) run and as an ordinary one.
        for (const bool tutorial : {false, true}) {
            if (tutorial && i != SceneList::kRun) {
                continue;
            }
            SaveKeys::Tutorial.Set(tutorial);
            Open(i);
            Tick();
            checked += CheckScene(font);
        }
    }
    EXPECT_GT(checked, 40);
}

// The check itself: a caption that does not fit and two labels on top of each other.
TEST_F(LayoutCheckTest, TheCheckCatchesASpillingCaptionAndOverlappingLabels) {
    engine::TextRenderer font;
    if (!font.Available()) {
        GTEST_SKIP() << "no font to measure with";
    }
    engine::SceneManager::SetSceneList({engine::SceneEntry{
        "faulty", [](engine::Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            GameObject& button = s.CreateObject("Button", &canvas);
            button.AddComponent<engine::UIRect>().Place(engine::AnchorPreset::Center, {0, 0},
                                                        {300, 100});
            button.AddComponent<engine::Image>();
            button.AddComponent<engine::Button>();
            GameObject& caption = s.CreateObject("ButtonLabel", &button);
            caption.AddComponent<engine::UIRect>().Place(engine::AnchorPreset::Stretch, {}, {});
            auto& t = caption.AddComponent<engine::Text>();
            t.text = "MUCH TOO LONG A CAPTION";
            t.fontSize = 56;
            for (const char* name : {"First", "Second"}) {
                GameObject& label = s.CreateObject(name, &canvas);
                label.AddComponent<engine::UIRect>().Place(
                    engine::AnchorPreset::Center, {0, name[0] == 'F' ? 400.0f : 440.0f}, {800, 80});
                auto& l = label.AddComponent<engine::Text>();
                l.text = name;
                l.fontSize = 60;
            }
        }}});
    Open(0);
    int failures = 0;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        CheckScene(font);
    }
    std::string all;
    for (int i = 0; i < results.size(); ++i) {
        ++failures;
        all += results.GetTestPartResult(i).message();
    }
    EXPECT_NE(all.find("MUCH TOO LONG A CAPTION\" is"), std::string::npos) << all;
    EXPECT_NE(all.find("\"First\" overlaps Canvas/Second"), std::string::npos) << all;
    EXPECT_GE(failures, 2);
}

}  // namespace
}  // namespace dashfall::testing
