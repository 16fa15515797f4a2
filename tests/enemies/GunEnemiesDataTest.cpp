/*
 * Checks the gun enemies' data from the files to the objects built from it. The shipped files must
 * load and keep the bullets within ranges that suit the screen; then copies with one field or file
 * spoilt must be refused with an engine::DataError that names the culprit. Loading takes a reader
 * function, so the same loader runs on the real files through ReadGunDataFile or on changed text
 * through EditedFiles::Reader. The last test puts the loaded data into the scene, stocks one
 * object of each tag and checks their components and references.
 */
#include "enemies/GunEnemiesData.h"

#include "GunTestScene.h"
#include "enemies/Banner.h"
#include "enemies/ExplosiveOrb.h"
#include "enemies/FlyingSaucer.h"
#include "enemies/FlyingSaucerGun.h"
#include "enemies/HomingMissile.h"
#include "enemies/Hunter.h"
#include "enemies/HunterGun.h"
#include "enemies/MegaSonic.h"
#include "enemies/MegaSonicGun.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Screen.h"
#include "platform/data/Json.h"
#include "platform/effects/SpriteRenderer.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;
using testing::ReadGunDataFile;

/// The shipped files, each with one field replaced or removed.
class EditedFiles {
public:
    EditedFiles() {
        for (const std::string& name : GunEnemiesData::FileNames()) {
            m_Files[name] = ReadGunDataFile(name);
        }
    }
    /// Sets (or, with no value, removes) a field of an object one or two levels down.
    void Set(const std::string& file, const std::string& object, const std::string& field,
             std::optional<engine::JsonValue> value) {
        engine::JsonValue root = engine::Json::Parse(*m_Files.at(file), file);
        engine::JsonValue inner = engine::JsonValue::MakeObject();
        // The object is copied without the named field, and the new value is added afterwards. So
        // one call covers removal, replacement and a name the object lacks, such as fireLops.
        for (const engine::JsonMember& m : root.Find(object)->Members()) {
            if (m.key != field) {
                inner.Set(m.key, m.value);
            }
        }
        if (value) {
            inner.Set(field, *value);
        }
        root.Set(object, inner);
        m_Files[file] = engine::JsonWriter::Write(root);
    }
    // The name stays in the map without text, and the reader answers the same as for an unknown
    // name.
    void Remove(const std::string& file) { m_Files[file].reset(); }
    DataFileReader Reader() const {
        // Holds a pointer to this object, so the reader must not be used after the object is gone.
        return [this](const std::string& path) -> std::optional<std::string> {
            auto it = m_Files.find(path);
            return it == m_Files.end() ? std::nullopt : it->second;
        };
    }

private:
    std::map<std::string, std::optional<std::string>> m_Files;
};

TEST(GunEnemiesDataTest, TheShippedFilesLoadAndEveryBulletCrossesTheScreenBeforeExpiring) {
    const GunEnemiesData d = LoadGunEnemiesData(ReadGunDataFile);
    EXPECT_GT(d.banner.asset.fireRate, 0.0f);
    EXPECT_GT(d.hunter.asset.life, 0.0f);
    // Dividing the screen size by 100 puts the diagonal in the same units as speed times lifeTime.
    const float diagonal =
        std::hypot(engine::Screen::kWidth / 100.0f, engine::Screen::kHeight / 100.0f);
    struct Bullet {
        const char* tag;
        const GunEnemiesData::BulletTemplate& t;
    };
    // Speed times lifeTime is the distance a bullet can fly, and it must lie between 1 and 1.5
    // diagonals. With a diagonal of 10 units, a speed of 5 would allow lifetimes from 2 to 3
    // seconds.
    for (const Bullet& b : {Bullet{"Bullet", d.bullet}, Bullet{"BannerBullet", d.bannerBullet},
                            Bullet{"OracleBullet", d.oracleBullet}}) {
        SCOPED_TRACE(b.tag);
        // Never vanishing in plain sight, never lingering long off screen.
        EXPECT_GE(b.t.speed * b.t.lifeTime, diagonal);
        EXPECT_LE(b.t.speed * b.t.lifeTime, 1.5f * diagonal);
        // Readable on a phone: slower than the player's walk, smaller than the machine.
        EXPECT_LT(b.t.speed, 8.0f);
        EXPECT_LT(b.t.look.colliderRadius, 0.45f);
    }
    // The missile need only cover half the diagonal: 5 units if the whole were 10.
    EXPECT_GE(d.homingMissile.moveSpeed * d.homingMissile.lifeTime, diagonal / 2.0f);
}

TEST(GunEnemiesDataTest, ABadFieldIsRefusedNamingTheFileAndTheField) {
    using engine::JsonValue;
    struct Case {
        const char* file;
        const char* object;
        const char* field;
        std::optional<JsonValue> value;  // none: the field is removed
        const char* path;                // what the refusal names
    };
    // The rows cover a missing field, a zero or negative number out of range, a fraction, a wrong
    // type, a string that is no valid color and a name the loader does not know.
    const std::vector<Case> cases = {
        {"enemies/banner.json", "asset", "fireRate", std::nullopt, "asset.fireRate"},
        {"enemies/banner.json", "asset", "fireRate", JsonValue::MakeNumber(0.0), "asset.fireRate"},
        {"enemies/banner.json", "template", "axis01MaxRotation", JsonValue::MakeString("wide"),
         "template.axis01MaxRotation"},
        {"enemies/flying_saucer.json", "asset", "fireLoop", JsonValue::MakeNumber(-1.0),
         "asset.fireLoop"},
        {"enemies/flying_saucer.json", "template", "color", JsonValue::MakeString("lime"),
         "template.color"},
        {"enemies/hunter.json", "asset", "value", JsonValue::MakeNumber(2.5), "asset.value"},
        {"enemies/hunter.json", "asset", "moveSpeed", std::nullopt, "asset.moveSpeed"},
        {"enemies/hunter.json", "asset", "fireLops", JsonValue::MakeNumber(3.0), "asset.fireLops"},
        {"enemies/mega_sonic.json", "asset", "followAccuracy", JsonValue::MakeBool(true),
         "asset.followAccuracy"},
        {"enemies/mega_sonic.json", "template", "colliderRadius", JsonValue::MakeNumber(0.0),
         "template.colliderRadius"},
        {"enemies/projectiles.json", "Bullet", "lifeTime", std::nullopt, "Bullet.lifeTime"},
        {"enemies/projectiles.json", "BannerBullet", "speed", JsonValue::MakeString("fast"),
         "BannerBullet.speed"},
        {"enemies/projectiles.json", "HomingMissile", "timeToBecomeHitable",
         JsonValue::MakeNumber(-0.5), "HomingMissile.timeToBecomeHitable"},
        {"enemies/projectiles.json", "OracleExplosion", "antecipationTime", std::nullopt,
         "OracleExplosion.antecipationTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        // Fresh files for each case, so the refusal can only come from this one edit.
        EditedFiles files;
        files.Set(c.file, c.object, c.field, c.value);
        try {
            LoadGunEnemiesData(files.Reader());
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The reader is asked for the path without data/, while the error reports it with that
            // prefix.
            EXPECT_EQ(e.file(), std::string("data/") + c.file);
            EXPECT_EQ(e.field(), c.path);
            // The quotes in the search make sure the message holds the whole path, not a longer
            // name that contains it.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.path + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(GunEnemiesDataTest, AMissingFileIsRefusedNamingTheFile) {
    // The names come from the data class itself, so a file added to its list is covered here too.
    for (const std::string& name : GunEnemiesData::FileNames()) {
        SCOPED_TRACE(name);
        EditedFiles files;
        files.Remove(name);
        try {
            LoadGunEnemiesData(files.Reader());
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), "data/" + name);
            // Tells a missing file from a bad field, which is also reported as a DataError.
            EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
        }
    }
}

class GunEnemyPrefabsTest : public GunTestScene {};

TEST_F(GunEnemyPrefabsTest, EveryTemplateCarriesItsTagLookTriggerAndWiring) {
    // Set before BuildArena, so that the templates are built from the shipped values.
    data = LoadGunEnemiesData(ReadGunDataFile);
    const std::vector<std::string> tags = {"Banner",       "FlyingSaucer",  "Hunter",
                                           "MegaSonic",    "Bullet",        "BannerBullet",
                                           "OracleBullet", "HomingMissile", "OracleExplosion"};
    std::vector<std::pair<std::string, int>> stock;
    for (const std::string& tag : tags) {
        stock.emplace_back(tag, 1);
    }
    BuildArena(stock, std::nullopt);
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        // Nothing here activates the objects, so each stays free and the later lookups of the same
        // tag return the same one.
        engine::GameObject* o = pool->GetPooledObject(tag);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag, tag);
        const auto* sprite = o->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sprite, tag);
        EXPECT_NE(o->GetComponent<engine::CircleCollider2D>(), nullptr);
        EXPECT_NE(o->GetComponent<engine::AudioSource>(), nullptr);
        // Tags without an enemy component skip these checks. The component is looked up on the
        // root itself, so m_Parent must be that same object.
        if (auto* enemy = o->GetComponent<EnemyBase>()) {
            EXPECT_EQ(enemy->m_Parent, o);
            EXPECT_NE(enemy->m_BasicSettings, nullptr);
        }
    }
    auto* banner = pool->GetPooledObject("Banner")->GetComponent<Banner>();
    EXPECT_TRUE(banner->m_Axis_01 && banner->m_Axis_02 && banner->m_FireReference &&
                banner->m_OrbGameobject && banner->m_Orb && banner->m_Particle);
    auto* saucer = pool->GetPooledObject("FlyingSaucer")->GetComponent<FlyingSaucer>();
    ASSERT_NE(saucer->m_Gun, nullptr);
    // The reference back must lead to this very copy, not to a template or another saucer.
    EXPECT_EQ(saucer->m_Gun->saucer, saucer);
    EXPECT_FALSE(saucer->m_Gun->m_Renderer->IsEnabled()) << "the gun starts hidden";
    auto* hunter = pool->GetPooledObject("Hunter")->GetComponent<Hunter>();
    ASSERT_TRUE(hunter->m_Gun_01 && hunter->m_Gun_02);
    // The same gun wired twice would pass the null check above.
    EXPECT_NE(hunter->m_Gun_01, hunter->m_Gun_02);
    EXPECT_EQ(hunter->m_Gun_02->hunter, hunter);
    auto* craft = pool->GetPooledObject("MegaSonic")->GetComponent<MegaSonic>();
    ASSERT_NE(craft->m_Gun, nullptr);
    EXPECT_EQ(craft->m_Gun->megaSonic, craft);
    auto* orb = pool->GetPooledObject("OracleExplosion")->GetComponent<ExplosiveOrb>();
    // One gun point for each bullet of the burst: up, right, down and left.
    EXPECT_EQ(orb->m_Guns.size(), 4u);
    EXPECT_NE(pool->GetPooledObject("HomingMissile")->GetComponent<HomingMissile>(), nullptr);
}

}  // namespace
}  // namespace dashfall
