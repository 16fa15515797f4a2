/*
 * Reads typed values out of a parsed JSON tree and turns a missing field, a wrong kind or an
 * out-of-range number into a DataError that carries the file and field path. A read by key goes
 * through Required, which finds the member and builds a child node with a longer path; that
 * child's As... method then checks kind and range. Nodes hold a raw pointer into the tree plus a
 * shared owner, so a child stays usable after its parent is gone.
 */
#include "platform/data/DataNode.h"

#include "platform/data/DataError.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Value hands this out by reference for a node without a value, so it has to live as long as the
// program.
const JsonValue kNull;

}  // namespace

// The value must lie inside the tree that owner keeps alive, or be null; the owner is held as void
// because only its lifetime matters here.
DataNode::DataNode(std::shared_ptr<const void> owner, const JsonValue* value, std::string file,
                   std::string path)
    : m_Owner(std::move(owner)), m_Value(value), m_File(std::move(file)), m_Path(std::move(path)) {}

const JsonValue& DataNode::Value() const {
    return m_Value ? *m_Value : kNull;
}

void DataNode::Fail(const std::string& problem) const {
    // An empty path means the node is the top value, so the message reads "top level: expected an
    // object" in place of a field name.
    if (m_Path.empty()) {
        throw DataError(m_File, {}, "top level: " + problem);
    }
    throw DataError(m_File, m_Path, problem);
}

void DataNode::Expected(const char* what) const {
    Fail(std::string("expected ") + what);
}

// Key range under path dash gives dash.range; at the top the key stands alone, without a leading
// dot.
std::string DataNode::ChildPath(std::string_view key) const {
    return m_Path.empty() ? std::string(key) : m_Path + "." + std::string(key);
}

DataNode DataNode::Child(std::string_view key, const JsonValue* v) const {
    return DataNode(m_Owner, v, m_File, ChildPath(key));
}

// Refuses a missing key only; the kind is left to the caller's As... method, and expected is just
// wording for the message. ExpectObject comes first because it also rules out a null m_Value.
DataNode DataNode::Required(std::string_view key, const char* expected) const {
    ExpectObject();
    const JsonValue* v = m_Value->Find(key);
    if (!v) {
        throw DataError(m_File, ChildPath(key), std::string("missing (expected ") + expected + ")");
    }
    return Child(key, v);
}

const DataNode& DataNode::ExpectObject() const {
    if (!IsObject()) {
        Expected("an object");
    }
    return *this;
}

const DataNode& DataNode::ExpectArray() const {
    if (!IsArray()) {
        Expected("an array");
    }
    return *this;
}

double DataNode::AsDouble() const {
    if (!IsNumber()) {
        Expected("a number");
    }
    return m_Value->AsNumber();
}

float DataNode::AsFloat() const {
    const double d = AsDouble();
    // Checked before the cast, since converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
        Fail("number out of range for a float");
    }
    return static_cast<float>(d);
}

std::int64_t DataNode::AsInt64() const {
    if (!IsNumber()) {
        Expected("an integer");
    }
    // The stored integer is used when there is one, as a double cannot hold every whole number
    // above 2^53.
    if (m_Value->IsInteger()) {
        return m_Value->AsInteger();
    }
    // 3.0 and 3e2 are whole numbers too.
    const double d = m_Value->AsNumber();
    if (d != std::floor(d)) {
        Expected("an integer");
    }
    // The lower bound -2^63 is allowed but 2^63 is not, as it is one more than the largest int64
    // and the cast would be undefined.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        Fail("integer out of range");
    }
    return static_cast<std::int64_t>(d);
}

int DataNode::AsInt() const {
    const std::int64_t i = AsInt64();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        Fail("integer out of range for 32 bits");
    }
    return static_cast<int>(i);
}

std::string DataNode::AsString() const {
    if (!IsString()) {
        Expected("a string");
    }
    return m_Value->AsString();
}

bool DataNode::AsBool() const {
    if (!IsBool()) {
        Expected("true or false");
    }
    return m_Value->AsBool();
}

namespace {

// The ceilings are whole numbers: "1000000", not "1e+06".
std::string Shown(float most) {
    return std::to_string(static_cast<long long>(most));
}

}  // namespace

float DataNode::AsFiniteFloat() const {
    const float v = AsFloat();
    if (!std::isfinite(v)) {
        Fail("must be a finite number");
    }
    if (std::fabs(v) > kMostMagnitude) {
        Fail("must be a number from -" + Shown(kMostMagnitude) + " to " + Shown(kMostMagnitude));
    }
    return v;
}

float DataNode::AsPositiveFloat() const {
    const float v = AsFloat();
    // Written as a negated comparison so that NaN fails as well. The test is on the rounded float,
    // so 1e-60 becomes 0 and is refused.
    if (!(v > 0.0f) || !std::isfinite(v)) {
        Fail("must be a number above 0");
    }
    if (v > kMostMagnitude) {
        Fail("must be a number of at most " + Shown(kMostMagnitude));
    }
    return v;
}

float DataNode::AsNonNegativeFloat() const {
    const float v = AsFloat();
    if (!(v >= 0.0f) || !std::isfinite(v)) {
        Fail("must be a number of at least 0");
    }
    if (v > kMostMagnitude) {
        Fail("must be a number of at most " + Shown(kMostMagnitude));
    }
    return v;
}

// The general ceiling is tested first: 5000 gets the message about seconds, while 2000000 is
// already refused with the limit of 1000000.
float DataNode::AsSeconds() const {
    const float v = AsNonNegativeFloat();
    if (v > kMostSeconds) {
        Fail("must be a number of seconds of at most " + Shown(kMostSeconds));
    }
    return v;
}

float DataNode::AsPositiveSeconds() const {
    const float v = AsPositiveFloat();
    if (v > kMostSeconds) {
        Fail("must be a number of seconds of at most " + Shown(kMostSeconds));
    }
    return v;
}

float DataNode::AsFractionFloat() const {
    const float v = AsFloat();
    // Tested after rounding to float, so 1.00000000001 counts as 1 and passes.
    if (!(v >= 0.0f && v <= 1.0f)) {
        Fail("must be a number from 0 to 1");
    }
    return v;
}

int DataNode::AsIntAtLeast(int least) const {
    return AsIntIn(least, kMostCount);
}

int DataNode::AsIntIn(int least, int most) const {
    const int v = AsInt();
    if (v < least) {
        Fail("must be a whole number of at least " + std::to_string(least));
    }
    if (v > most) {
        Fail("must be a whole number of at most " + std::to_string(most));
    }
    return v;
}

std::string DataNode::AsNonEmptyString() const {
    std::string v = AsString();
    if (v.empty()) {
        Fail("must not be empty");
    }
    return v;
}

// Required supplies the child node, and AsFloat called on it reports a wrong kind under the
// field's own path; the other typed readers pair up the same way.
float DataNode::Float(std::string_view key) const {
    return Required(key, "a number").AsFloat();
}
double DataNode::Double(std::string_view key) const {
    return Required(key, "a number").AsDouble();
}
int DataNode::Int(std::string_view key) const {
    return Required(key, "an integer").AsInt();
}
std::int64_t DataNode::Int64(std::string_view key) const {
    return Required(key, "an integer").AsInt64();
}
std::string DataNode::String(std::string_view key) const {
    return Required(key, "a string").AsString();
}
bool DataNode::Bool(std::string_view key) const {
    return Required(key, "true or false").AsBool();
}
DataNode DataNode::Object(std::string_view key) const {
    DataNode n = Required(key, "an object");
    n.ExpectObject();
    return n;
}
DataNode DataNode::Array(std::string_view key) const {
    DataNode n = Required(key, "an array");
    n.ExpectArray();
    // Exactly 4096 elements pass and 4097 are refused, before a caller loops over them or sizes
    // anything by them.
    if (n.m_Value->Items().size() > kMostElements) {
        n.Fail("has " + std::to_string(n.m_Value->Items().size()) + " elements, at most " +
               std::to_string(kMostElements) + " are allowed");
    }
    return n;
}
DataNode DataNode::Field(std::string_view key) const {
    return Required(key, "a value");
}

bool DataNode::Has(std::string_view key) const {
    ExpectObject();
    return m_Value->Find(key) != nullptr;
}

// Has throws first when the node is no object, so a fallback cannot hide a wrong parent. The
// fallback itself is returned unchecked.
float DataNode::FloatOr(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}
double DataNode::DoubleOr(std::string_view key, double fallback) const {
    return Has(key) ? Double(key) : fallback;
}
int DataNode::IntOr(std::string_view key, int fallback) const {
    return Has(key) ? Int(key) : fallback;
}
std::string DataNode::StringOr(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : std::move(fallback);
}
bool DataNode::BoolOr(std::string_view key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

float DataNode::FiniteFloat(std::string_view key) const {
    return Required(key, "a number").AsFiniteFloat();
}
float DataNode::PositiveFloat(std::string_view key) const {
    return Required(key, "a number").AsPositiveFloat();
}
float DataNode::NonNegativeFloat(std::string_view key) const {
    return Required(key, "a number").AsNonNegativeFloat();
}
float DataNode::FractionFloat(std::string_view key) const {
    return Required(key, "a number").AsFractionFloat();
}
float DataNode::Seconds(std::string_view key) const {
    return Required(key, "a number").AsSeconds();
}
float DataNode::PositiveSeconds(std::string_view key) const {
    return Required(key, "a number").AsPositiveSeconds();
}
int DataNode::IntAtLeast(std::string_view key, int least) const {
    return Required(key, "an integer").AsIntAtLeast(least);
}
int DataNode::IntIn(std::string_view key, int least, int most) const {
    return Required(key, "an integer").AsIntIn(least, most);
}
int DataNode::Count(std::string_view key) const {
    return IntAtLeast(key, 0);
}
std::string DataNode::NonEmptyString(std::string_view key) const {
    return Required(key, "a string").AsNonEmptyString();
}

std::vector<std::string> DataNode::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    keys.reserve(m_Value->Members().size());
    for (const JsonMember& m : m_Value->Members()) {
        keys.push_back(m.key);
    }
    return keys;
}

// Compares each member with the whole list and throws at the first stranger in member order, with
// a path such as dash.rnage. Listed keys that are absent are not reported.
void DataNode::ExpectOnly(std::initializer_list<std::string_view> keys) const {
    ExpectObject();
    for (const JsonMember& m : m_Value->Members()) {
        bool known = false;
        for (std::string_view k : keys) {
            known = known || k == m.key;
        }
        if (!known) {
            throw DataError(m_File, ChildPath(m.key), "unexpected field");
        }
    }
}

std::size_t DataNode::Size() const {
    ExpectArray();
    return m_Value->Items().size();
}

DataNode DataNode::At(std::size_t index) const {
    ExpectArray();
    // Built before the bounds check so that the refusal can name the index: At(3) on waves with
    // three elements reports waves[3] as missing.
    const std::string path = m_Path + "[" + std::to_string(index) + "]";
    if (index >= m_Value->Items().size()) {
        throw DataError(
            m_File, path,
            "missing (the array has " + std::to_string(m_Value->Items().size()) + " elements)");
    }
    return DataNode(m_Owner, &m_Value->Items()[index], m_File, path);
}

}  // namespace engine
