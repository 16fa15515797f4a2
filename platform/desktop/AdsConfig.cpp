/*
 * Reads the advertising settings from JSON and turns each departure from the expected shape into
 * an AdsConfigError. Load passes the file's text to Parse, which checks the syntax with
 * Json::Parse, builds a second tree with nlohmann::json and reads the fields from that one. Reader
 * carries the file name and builds dotted field paths for the messages. Each object's field names
 * are checked before its values are read, and a config is returned only once all checks have
 * passed.
 */
#include "platform/desktop/AdsConfig.h"

#include "platform/data/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// Walks the file with the path of the field being read, for the messages.
class Reader {
public:
    explicit Reader(std::string fileName) : m_File(std::move(fileName)) {}

    // Being noreturn, this lets callers go straight on after a failed check. A message reads like
    // "ads.json: field modes.slow.failChance: expected a number from 0 to 1".
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw AdsConfigError(m_File + ": field " + field + ": " + what);
    }

    /// "outer.name", or just the name at the top level.
    static std::string FieldPath(const std::string& path, const std::string& name) {
        if (path.empty()) {
            return name;
        }
        std::string field = path;
        field += '.';
        field += name;
        return field;
    }

    const json& Member(const json& object, const std::string& path, const std::string& name) const {
        const std::string field = FieldPath(path, name);
        const auto it = object.find(name);
        if (it == object.end()) {
            Fail(field, "missing");
        }
        return *it;
    }

    // Also the check that the value is an object at all, so it comes before Member or Number reads
    // from it. It refuses extra names only; absent ones are caught by Member.
    void OnlyFields(const json& object, const std::string& path,
                    const std::set<std::string>& allowed) const {
        if (!object.is_object()) {
            Fail(path.empty() ? "(top level)" : path, "expected an object");
        }
        for (const auto& [name, value] : object.items()) {
            if (!allowed.contains(name)) {
                Fail(FieldPath(path, name), "unknown field");
            }
        }
    }

    double Number(const json& object, const std::string& path, const std::string& name, double min,
                  double max) const {
        const json& v = Member(object, path, name);
        const std::string field = path.empty() ? name : path + "." + name;
        if (!v.is_number()) {
            Fail(field, "expected a number");
        }
        const double d = v.get<double>();
        // Both bounds are inclusive. NaN would slip through the two comparisons, since each is
        // false for it, hence the separate finite test.
        if (!std::isfinite(d) || d < min || d > max) {
            std::ostringstream range;
            range << "expected a number from " << min << " to " << max;
            Fail(field, range.str());
        }
        return d;
    }

    // The two flags describe which fields the mode may have. The extra flaky fields are only
    // allowed by name here; Parse reads their values afterwards.
    AdModeTiming Timing(const json& modes, const std::string& name, bool hasFailChance,
                        bool flaky) const {
        const std::string path = "modes." + name;
        const json& mode = Member(modes, "modes", name);
        std::set<std::string> allowed = {"loadSeconds"};
        if (hasFailChance) {
            allowed.insert("failChance");
        }
        if (flaky) {
            allowed.insert({"rewardTwice", "rewardAfterClose", "rewardNever", "rewardOtherThread"});
        }
        OnlyFields(mode, path, allowed);
        const json& range = Member(mode, path, "loadSeconds");
        // The order matters: the elements may be indexed only after the value is known to be an
        // array of exactly two, because indexing a const json does no bounds check.
        if (!range.is_array() || range.size() != 2 || !range[0].is_number() ||
            !range[1].is_number()) {
            Fail(path + ".loadSeconds", "expected [min, max] in seconds");
        }
        AdModeTiming t;
        t.loadSecondsMin = range[0].get<double>();
        t.loadSecondsMax = range[1].get<double>();
        // An hour is far beyond any real SDK; it catches milliseconds typed as seconds.
        if (!std::isfinite(t.loadSecondsMin) || !std::isfinite(t.loadSecondsMax) ||
            t.loadSecondsMin < 0.0 || t.loadSecondsMax < t.loadSecondsMin ||
            t.loadSecondsMax > 3600.0) {
            Fail(path + ".loadSeconds", "expected 0 <= min <= max <= 3600");
        }
        // Without the field the chance is fixed at 1, so a mode read this way fails on every load
        // and the file can't say otherwise.
        t.failChance = hasFailChance ? Number(mode, path, "failChance", 0.0, 1.0) : 1.0;
        return t;
    }

private:
    std::string m_File;
};

}  // namespace

const char* AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Ready:
            return "ready";
        case AdMode::Slow:
            return "slow";
        case AdMode::Fail:
            return "fail";
        case AdMode::None:
            return "none";
        case AdMode::Flaky:
            return "flaky";
    }
    return "none";
}

std::optional<AdMode> ParseAdMode(std::string_view name) {
    // Matching against AdModeName keeps each spelling in one place. The match is exact, so "Ready"
    // gives nullopt. A new mode must be added to this list as well as to the switch, or its name
    // won't be recognised.
    for (AdMode m : {AdMode::Ready, AdMode::Slow, AdMode::Fail, AdMode::None, AdMode::Flaky}) {
        if (name == AdModeName(m)) {
            return m;
        }
    }
    return std::nullopt;
}

// The reference points into this config, so it must not outlive it.
const AdModeTiming& AdsConfig::Timing(AdMode mode) const {
    switch (mode) {
        case AdMode::Ready:
            return ready;
        case AdMode::Slow:
            return slow;
        case AdMode::Fail:
            return fail;
        case AdMode::Flaky:
            return flaky;
        case AdMode::None:
            break;
    }
    // The none mode never finishes a load, so no timing applies to it.
    return ready;
}

AdsConfig AdsConfig::Parse(const std::string& jsonText, const std::string& fileName) {
    const Reader r(fileName);
    // The data layer's reader names the line and column and never quotes the text back
    // (a bad number may be megabytes long); only a text it accepts goes on.
    try {
        Json::Parse(jsonText, fileName);
    } catch (const JsonParseError& e) {
        // Rethrown as AdsConfigError so callers have one type to catch for syntax and field errors
        // alike.
        throw AdsConfigError(fileName + ": not valid JSON at line " + std::to_string(e.line()) +
                             ", column " + std::to_string(e.column()) + ": " + e.problem());
    }
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::exception&) {
        throw AdsConfigError(fileName + ": not valid JSON");
    }
    // Runs first because the reads below rely on root being an object.
    r.OnlyFields(root, "", {"videoSeconds", "modes"});
    // The defaults in the struct don't survive into the result: each field is required and
    // overwritten below.
    AdsConfig c;
    c.videoSeconds = r.Number(root, "", "videoSeconds", 0.1, 600.0);
    const json& modes = r.Member(root, "", "modes");
    r.OnlyFields(modes, "modes", {"ready", "slow", "fail", "flaky"});
    c.ready = r.Timing(modes, "ready", true, false);
    c.slow = r.Timing(modes, "slow", true, false);
    // The fail mode takes no failChance field; writing one in the file is refused as unknown.
    c.fail = r.Timing(modes, "fail", false, false);
    c.flaky = r.Timing(modes, "flaky", true, true);
    // Indexing a const json needs the key to exist; the Timing call for "flaky" above has already
    // proved that it does.
    const json& flaky = modes["flaky"];
    c.flakyRewardTwice = r.Number(flaky, "modes.flaky", "rewardTwice", 0.0, 1.0);
    c.flakyRewardAfterClose = r.Number(flaky, "modes.flaky", "rewardAfterClose", 0.0, 1.0);
    c.flakyRewardNever = r.Number(flaky, "modes.flaky", "rewardNever", 0.0, 1.0);
    c.flakyRewardOtherThread = r.Number(flaky, "modes.flaky", "rewardOtherThread", 0.0, 1.0);
    // The four outcomes share one draw's worth of probability: 0.15 each makes 0.6 and leaves 0.4
    // for normal behaviour. The small tolerance accepts sums that pass 1 only through rounding of
    // decimal fractions.
    if (c.flakyRewardTwice + c.flakyRewardAfterClose + c.flakyRewardNever +
            c.flakyRewardOtherThread >
        1.0 + 1e-9) {
        r.Fail("modes.flaky", "the reward chances add up to more than 1");
    }
    return c;
}

AdsConfig AdsConfig::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, with no line ending translation before
    // parsing.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw AdsConfigError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the file name in messages, so errors from Parse point to the file that
    // was opened.
    return Parse(text.str(), path);
}

}  // namespace engine
