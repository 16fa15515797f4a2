/*
 * Renders small scenes into a pixel buffer and judges them by counting pixels of a given colour in
 * chosen squares, so no reference pictures are needed. A typical test loads a scene, runs frames
 * so that its objects update, renders the active scene and then reads the buffer and the draw
 * counts. Expected places come from the resting camera's fixed scale, and many tests also check a
 * spot that must stay empty. The last tests leave scenes aside and check how sprite names find
 * their art and whether the paintings differ.
 */
#include "platform/sdl/SoftwareRenderer.h"

#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/client/ClientFixture.h"
#include "tests/client/ShowcaseScene.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace client_test {
namespace {

class SoftwareRendererTest : public ClientFixture {
protected:
    /// World point to buffer pixel through the resting camera (100 px per unit).
    static Vector2 Px(Vector2 world) {
        // The world's origin is the middle of the 1080 x 1920 buffer, and y is flipped because
        // buffer rows run downwards: (2, 3) becomes (740, 660). This holds only while the camera
        // stays at rest.
        return {540.0f + world.x * 100.0f, 960.0f - world.y * 100.0f};
    }

    // Counts the matching pixels in a square of 2 x half pixels a side, centred on a world point:
    // half = 50 looks at 100 x 100 pixels, or one world unit each way. The predicate gets red,
    // green and blue from 0 to 255.
    int CountAround(Vector2 world, int half, std::function<bool(int, int, int)> pred) {
        const Vector2 p = Px(world);
        return CountNear(renderer.Buffer(), static_cast<int>(p.x) - half,
                         static_cast<int>(p.y) - half, static_cast<int>(p.x) + half,
                         static_cast<int>(p.y) + half, pred);
    }

    // One renderer serves a whole test, so tests that load several scenes in a loop also check
    // that nothing of the last scene is left in the picture or the counts.
    SoftwareRenderer renderer;
};

// The machine's cyan: bright green and blue, little red (the backdrop's blues have less green).
bool Cyan(int r, int g, int b) {
    // The sprite colour (0.35, 0.9, 1.0) is about (89, 230, 255), which passes with a gap of 141
    // between green and red.
    return b > 170 && g > 160 && r < 160 && g - r > 60;
}
bool Red(int r, int g, int b) {
    return r > 150 && g < 90 && b < 90;
}
bool Green(int r, int g, int b) {
    return g > 150 && r < 90 && b < 90;
}
bool White(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}

TEST_F(SoftwareRendererTest, ShowcaseFillsTheLogicalScreenWithManyColours) {
    Load(BuildShowcase);
    // Moves the player a little in each frame, as a trail needs movement to have any length. The
    // last step leaves it at about (0.03, -5.92), which is buffer point (543, 1552), inside the
    // player crop below.
    for (int i = 0; i < 30; ++i) {
        scene().Find("Player")->SetPosition(
            {-2.0f + 0.07f * static_cast<float>(i), -6.5f + 0.02f * static_cast<float>(i), 0.0f});
        Frames();
    }
    renderer.Render(engine.ActiveScene());
    const PixelBuffer& buf = renderer.Buffer();
    EXPECT_EQ(buf.Width(), 1080);
    EXPECT_EQ(buf.Height(), 1920);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < buf.Height(); y += 7) {
        for (int x = 0; x < buf.Width(); x += 7) {
            // Keeps the top four bits of each channel, so shades that are almost the same count as
            // one colour. Sampling every seventh pixel each way still gives 155 x 275 points.
            colours.insert(buf.At(x, y) & 0xF0F0F0);
        }
    }
    EXPECT_GT(colours.size(), 200u);
    // The showcase adds 28 sprites: 8 enemies, 3 bosses, 14 small ones and the player's 3 parts.
    EXPECT_GT(renderer.Stats().sprites, 25);
    EXPECT_GT(renderer.Stats().particles, 0);
    EXPECT_EQ(renderer.Stats().trails, 1);
    EXPECT_GE(renderer.Stats().texts, 3);
    std::string error;
    EXPECT_TRUE(PngWriter::Write(ShotPath("showcase.png"), buf, &error)) << error;
    // The enlarged crops are written only when the variable is set. They are centred on or near
    // showcase objects: the eagle at (3.4, 1.0) is buffer point (880, 860), the middle of its
    // crop. Moving those objects means moving the crops.
    if (std::getenv("DASHFALL_CLIENT_SHOTS")) {
        WriteCrop(buf, 560, 480, 200, 140, 4, "crop_saucer.png");
        WriteCrop(buf, 720, 720, 320, 280, 3, "crop_eagle.png");
        WriteCrop(buf, 430, 1440, 220, 220, 4, "crop_player.png");
    }
}

// The cache holds one scene's pictures: the old scene's go before the new one draws.
TEST_F(SoftwareRendererTest, ANewSceneStartsFromAnEmptyPictureCache) {
    SceneManager::SetSceneList({SceneEntry{"busy",
                                           [](Scene& s) {
                                               AddCamera(s);
                                               AddSprite(s, "player", {-2.0f, 0.0f});
                                               AddSprite(s, "zealot", {2.0f, 0.0f});
                                           }},
                                SceneEntry{"bare", [](Scene& s) { AddCamera(s); }}});
    engine.LoadFirstScene(0);
    renderer.Render(engine.ActiveScene());
    // Without this the test could pass with a cache that was never filled.
    ASSERT_GT(renderer.Sprites().Count(), 0u);

    SceneManager::LoadScene(1);
    // The new scene is active only after frames have run, so the name is checked before rendering.
    // The bare scene has no sprites, so any picture still in the cache would be an old one.
    Frames();
    ASSERT_EQ(engine.ActiveScene()->Name(), "bare");
    renderer.Render(engine.ActiveScene());
    EXPECT_EQ(renderer.Sprites().Count(), 0u);
    EXPECT_EQ(renderer.Sprites().Bytes(), 0u);
}

TEST_F(SoftwareRendererTest, PlayerMachineColourShowsWhereItStandsAndNowhereElse) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, "player", {2.0f, 3.0f}, 1.0f, Color(0.35f, 0.9f, 1.0f, 1.0f));
    });
    Frames();
    renderer.Render(engine.ActiveScene());
    EXPECT_GT(CountAround({2.0f, 3.0f}, 50, Cyan), 400);
    // The point mirrored through the centre. It shows that the backdrop does not count as cyan,
    // and it would catch a picture with both axes flipped.
    EXPECT_EQ(CountAround({-2.0f, -3.0f}, 50, Cyan), 0);
}

TEST_F(SoftwareRendererTest, HiddenSpritesAreNotDrawn) {
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> hide;
    };
    const Case cases[] = {
        {"renderer disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }},
        {"object inactive", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }},
        {"fully transparent", [](SpriteRenderer& s) { s.color.a = 0.0f; }},
        {"off screen",
         [](SpriteRenderer& s) {
             s.gameObject().SetPosition({40.0f, 0.0f, 0.0f});
         }},
        {"zero size",
         [](SpriteRenderer& s) {
             s.size = {0.0f, 0.0f};
         }},
    };
    for (const Case& c : cases) {
        // Each case loads a new scene, so the pointer is set again by the builder. Load has run
        // the builder by the time it returns, which is why the sprite can be hidden straight
        // afterwards.
        SpriteRenderer* sprite = nullptr;
        Load([&](Scene& s) {
            AddCamera(s);
            sprite = &AddSprite(s, "player", {0.0f, 0.0f}, 1.0f, Color(0.35f, 0.9f, 1.0f, 1.0f));
        });
        c.hide(*sprite);
        Frames();
        renderer.Render(engine.ActiveScene());
        EXPECT_EQ(CountAround({0.0f, 0.0f}, 60, Cyan), 0) << c.what;
        // The pixel count looks only around the origin, so it cannot tell whether a sprite was
        // drawn elsewhere. The count of drawn sprites covers that, for instance for the one moved
        // 40 units away.
        EXPECT_EQ(renderer.Stats().sprites, 0) << c.what;
    }
}

TEST_F(SoftwareRendererTest, HigherSortingOrderDrawsOnTop) {
    // Red is added first both times and only its order changes, so the result cannot come from the
    // order in which the sprites were added.
    for (int redOrder : {1, -1}) {
        Load([&](Scene& s) {
            AddCamera(s);
            AddSprite(s, "thing_a", {0.0f, 0.0f}, 2.0f, Color(1.0f, 0.0f, 0.0f, 1.0f))
                .sortingOrder = redOrder;
            AddSprite(s, "thing_b", {0.0f, 0.0f}, 2.0f, Color(0.0f, 1.0f, 0.0f, 1.0f))
                .sortingOrder = 0;
        });
        Frames();
        renderer.Render(engine.ActiveScene());
        const int red = CountAround({0.0f, 0.0f}, 15, Red);
        const int green = CountAround({0.0f, 0.0f}, 15, Green);
        if (redOrder > 0) {
            // The square is 30 x 30, or 900 pixels, so a third of it must be the top colour, while
            // not one pixel of the lower sprite may show through as its pure colour.
            EXPECT_GT(red, 300);
            EXPECT_EQ(green, 0);
        } else {
            EXPECT_GT(green, 300);
            EXPECT_EQ(red, 0);
        }
    }
}

TEST_F(SoftwareRendererTest, UnknownSpriteNamesGlowInTheRenderersColour) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, "nothing_like_it", {0.0f, 0.0f}, 1.5f, Color(0.0f, 1.0f, 0.0f, 1.0f));
    });
    Frames();
    renderer.Render(engine.ActiveScene());
    // The square is 160 pixels wide, a little more than the sprite's 1.5 units. An unknown name
    // must still draw something, tinted by the renderer's colour.
    EXPECT_GT(CountAround({0.0f, 0.0f}, 80, Green), 300);
}

TEST_F(SoftwareRendererTest, TextRegionIsNotEmpty) {
    Load([](Scene& s) {
        AddCamera(s);
        GameObject& canvas = AddCanvas(s);
        AddText(s, canvas, "SCORE 1234", AnchorPreset::Center, {0.0f, 300.0f}, {600.0f, 120.0f},
                72);
    });
    Frames();
    renderer.Render(engine.ActiveScene());
    // The rect is centred at screen (540, 1260), i.e. buffer y 660.
    const int inside = CountNear(renderer.Buffer(), 240, 600, 840, 720, White);
    // The same rect mirrored below the centre, 960 + 300 = 1260, where the text would land if y
    // were not flipped. A few bright backdrop pixels are allowed.
    const int below = CountNear(renderer.Buffer(), 240, 1200, 840, 1320, White);
    EXPECT_GT(inside, 2000);
    EXPECT_LT(below, 50);
    EXPECT_EQ(renderer.Stats().texts, 1);
}

TEST_F(SoftwareRendererTest, FilledImagesShowOnlyTheirFraction) {
    struct Case {
        FillMethod method;
        float amount;
        Vector2 shown;  // buffer points, relative to the rect's centre
        Vector2 hidden;
    };
    // The rect is 400 x 400 at the screen's centre (buffer 540, 960).
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f, {-170.0f, 0.0f}, {0.0f, 0.0f}},
        {FillMethod::Vertical, 0.25f, {0.0f, 170.0f}, {0.0f, 0.0f}},
        {FillMethod::Radial360, 0.25f, {100.0f, -100.0f}, {-100.0f, 100.0f}},
        {FillMethod::Radial360, 0.75f, {-100.0f, 100.0f}, {-100.0f, -100.0f}},
    };
    for (const Case& c : cases) {
        Load([&](Scene& s) {
            AddCamera(s);
            GameObject& canvas = AddCanvas(s);
            Image& img = AddImage(s, canvas, "Fill", AnchorPreset::Center, {0.0f, 0.0f},
                                  {400.0f, 400.0f}, Color(1.0f, 0.0f, 0.0f, 1.0f));
            img.fillMethod = c.method;
            img.fillAmount = c.amount;
        });
        Frames();
        renderer.Render(engine.ActiveScene());
        const int sx = 540 + static_cast<int>(c.shown.x);
        const int sy = 960 + static_cast<int>(c.shown.y);
        const int hx = 540 + static_cast<int>(c.hidden.x);
        const int hy = 960 + static_cast<int>(c.hidden.y);
        // The square is 10 x 10 because the far edges are not counted, so 100 means that it is
        // completely filled.
        EXPECT_EQ(CountNear(renderer.Buffer(), sx - 5, sy - 5, sx + 5, sy + 5, Red), 100)
            << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(CountNear(renderer.Buffer(), hx - 5, hy - 5, hx + 5, hy + 5, Red), 0)
            << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(SoftwareRendererTest, InterfaceCoversTheWorldAndCanvasGroupsFadeIt) {
    for (float groupAlpha : {1.0f, 0.0f}) {
        Load([&](Scene& s) {
            AddCamera(s);
            AddSprite(s, "player", {0.0f, 0.0f}, 1.0f, Color(0.35f, 0.9f, 1.0f, 1.0f));
            GameObject& canvas = AddCanvas(s);
            // The group sits on the canvas and the image is its child, so this checks that the
            // alpha reaches down to children.
            canvas.AddComponent<CanvasGroup>().alpha = groupAlpha;
            // With the stretch anchor, a zero size means no change from the parent's rect, so the
            // black image covers the whole screen.
            GameObject& cover = AddImage(s, canvas, "Cover", AnchorPreset::Stretch, {0.0f, 0.0f},
                                         {0.0f, 0.0f}, Color(0.0f, 0.0f, 0.0f, 1.0f))
                                    .gameObject();
            (void)cover;
        });
        Frames();
        renderer.Render(engine.ActiveScene());
        const int cyan = CountAround({0.0f, 0.0f}, 50, Cyan);
        // With full alpha the cover hides the sprite entirely. At zero the sprite must show as
        // strongly as it does without any interface.
        if (groupAlpha > 0.5f) {
            EXPECT_EQ(cyan, 0);
        } else {
            EXPECT_GT(cyan, 400);
        }
    }
}

TEST_F(SoftwareRendererTest, ParticlesAndTrailsLightUpWhereTheyAre) {
    GameObject* mover = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        GameObject& fx = s.CreateObject("fx");
        fx.SetPosition({-3.0f, 4.0f, 0.0f});
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.startColor = Color(1.0f, 0.0f, 1.0f, 1.0f);
        ps.startSpeed = 0.0f;
        ps.startSize = 0.3f;
        // No steady emission, so the burst of 40 below is the only source. With no speed, the
        // particles stay within the 0.2 radius plus half their size, 0.35 units or 35 pixels,
        // which fits the square of half size 40 checked at the end.
        ps.emission.rateOverTime = 0.0f;
        ps.shape.radius = 0.2f;
        ps.randomSeed = 3;
        mover = &s.CreateObject("mover");
        mover->SetPosition({0.0f, -4.0f, 0.0f});
        auto& tr = mover->AddComponent<TrailRenderer>();
        tr.startColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
        tr.endColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
        tr.startWidth = tr.endWidth = 0.3f;
        tr.time = 5.0f;
    });
    scene().Find("fx")->GetComponent<ParticleSystem>()->Emit(40);
    // Moves 0.2 units a frame, from x = -3.0 to 2.8. It passes x = -1 at step 10, and the trail's
    // five seconds must keep that stretch alive until the render.
    for (int i = 0; i < 30; ++i) {
        mover->SetPosition({-3.0f + 0.2f * static_cast<float>(i), -4.0f, 0.0f});
        Frames();
    }
    renderer.Render(engine.ActiveScene());
    auto magenta = [](int r, int g, int b) { return r > 120 && b > 120 && g < 100; };
    // Allows more red and blue than Green does, so a trail blended with the backdrop still counts.
    auto green = [](int r, int g, int b) { return g > 150 && r < 120 && b < 150; };
    EXPECT_GT(CountAround({-3.0f, 4.0f}, 40, magenta), 100);
    EXPECT_GT(CountAround({-1.0f, -4.0f}, 20, green), 150);
    // Four units above the trail, where no green may appear.
    EXPECT_EQ(CountAround({-1.0f, 0.0f}, 20, green), 0);
}

TEST(SpriteArtTest, NamesMatchLooselyAndUnknownOnesAreGeneric) {
    const std::pair<const char*, const char*> cases[] = {
        {"player", "player"},
        {"player_blades", "playerblades"},
        {"enemy_banner", "banner"},
        {"Banner", "banner"},
        {"bullet_banner", "bannerbullet"},
        {"OracleBullet", "oraclebullet"},
        {"HomingMissile", "homingmissile"},
        {"slash_blue", "slashblue"},
        {"boss_kracko", "kracko"},
        {"aerolito", "aerolito"},
        {"cyber_explosion", "cyberexplosion"},
        {"TwinEagle", "twineagle"},
        {"aim_line", "aimline"},
        {"particle", "particle"},
        {"", "generic"},
        {"zzz", "generic"},
    };
    // Find gives an index and Kind turns it into an entry, whose key is compared. The table shows
    // that case, underscores and the enemy_ and boss_ prefixes do not matter, and that
    // bullet_banner becomes bannerbullet.
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(SpriteArt::Kind(SpriteArt::Find(name)).key, key) << name;
    }
}

TEST(SpriteArtTest, EverySpriteTheShippedDataNamesHasArtOfItsOwn) {
    // The generic stand-in is for names the game makes up; a data file naming art that does
    // not exist is a missing picture.
    const std::regex named("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DASHFALL_DATA_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop and not a temporary.
        const std::string body = text.str();
        for (auto it = std::sregex_iterator(body.begin(), body.end(), named);
             it != std::sregex_iterator(); ++it) {
            ++seen;
            EXPECT_NE(SpriteArt::Find((*it)[1].str()), SpriteArt::Generic())
                << (*it)[1].str() << " in " << entry.path().filename().string();
        }
    }
    // Guards against passing on nothing, for example if the folder held no JSON or the field were
    // renamed.
    EXPECT_GT(seen, 20);
}

TEST(SpriteArtTest, EveryNamedKindHasItsOwnLook) {
    // Kinds sharing a painting differ in colour; none may be identical in both.
    SpriteCache cache;
    std::set<std::pair<std::uint64_t, std::uint32_t>> looks;
    for (int k = 0; k < SpriteArt::Count(); ++k) {
        const SpriteArtKind& kind = SpriteArt::Kind(k);
        if (kind.key == "missile" || kind.key == "rock" || kind.key == "shield") {
            continue;  // aliases of another name
        }
        // The hash starts once per kind and runs on through its layers, so the order of the layers
        // counts as well as their texels.
        std::uint64_t hash = 1469598103934665603ull;
        for (int l = 0; l < kind.layerCount; ++l) {
            // Each layer is painted at the same 64 x 64 size without rotation, so different hashes
            // come from the art and not from the scale.
            const PremulImage* img = cache.Get(k, l, 64.0f, 64.0f, 0.0f).image;
            ASSERT_NE(img, nullptr);
            for (std::size_t i = 0; i < static_cast<std::size_t>(img->width) * img->height; ++i) {
                hash = (hash ^ img->Texel(i)) * 1099511628211ull;
            }
        }
        // Inserting fails when the same pair is already there, and the message names the later of
        // the two kinds. The same painting passes as long as its packed colour differs.
        EXPECT_TRUE(looks.insert({hash, PixelBuffer::Pack(kind.colour)}).second) << kind.key;
    }
}

}  // namespace
}  // namespace client_test
