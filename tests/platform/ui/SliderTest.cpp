/*
 * Checks the slider's value rules without an engine or scene: clamping, rounding to whole numbers,
 * change notices and the normalized form. Each test sets bounds on a bare Slider, sets a value,
 * and reads back what was kept.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

TEST(SliderTest, ValueIsClampedAndRounded) {
    struct Case {
        float min;
        float max;
        bool whole;
        float input;
        float expected;
    };
    // Whole-number rows round and stay in bounds, so 3.6 gives 4 and 11 gives 10. Rows with min 10
    // and max 0 show that reversed bounds still span 0 to 10: 5 is kept and -1 becomes 0.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f},
        {0, 1, false, 2.0f, 1.0f},
        {0, 1, false, -3.0f, 0.0f},
        {0, 10, true, 3.4f, 3.0f},
        {0, 10, true, 3.6f, 4.0f},
        {0, 10, true, 11.0f, 10.0f},
        {10, 0, false, 5.0f, 5.0f},
        {10, 0, false, -1.0f, 0.0f},
        {0, 500, false, 520.0f, 500.0f},
        {0.5f, 0.7f, true, 0.9f, 0.7f},  // no whole number inside: plain clamp
        {0, 1, false, INFINITY, 1.0f},
    };
    for (const Case& c : cases) {
        Slider s;
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.SetValue(c.input);
        EXPECT_FLOAT_EQ(s.Value(), c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.input;
    }
}

TEST(SliderTest, NotANumberIsIgnored) {
    Slider s;
    s.SetValue(0.4f);
    s.SetValue(NAN);
    EXPECT_FLOAT_EQ(s.Value(), 0.4f);
    s.SetNormalizedValue(NAN);
    EXPECT_FLOAT_EQ(s.Value(), 0.4f);
}

TEST(SliderTest, ListenersHearOnlyRealChangesWithTheClampedValue) {
    Slider s;
    s.maxValue = 500.0f;
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s.SetValue(10.0f);
    s.SetValue(10.0f);
    s.SetValue(900.0f);
    // The clamped result is what counts as a change: 900 was already stored as 500, so 1000
    // notifies nobody.
    s.SetValue(1000.0f);  // still 500
    s.SetValueWithoutNotify(0.0f);
    EXPECT_EQ(heard, std::vector<float>({10.0f, 500.0f}));
    EXPECT_FLOAT_EQ(s.Value(), 0.0f);
}

TEST(SliderTest, NarrowedBoundsHoldTheValueInside) {
    Slider s;
    s.maxValue = 500.0f;
    s.SetValue(400.0f);
    s.maxValue = 200.0f;
    // No SetValue follows the narrowing, yet the old 400 must already read as 200.
    EXPECT_FLOAT_EQ(s.Value(), 200.0f);
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 1.0f);
    // With equal bounds the span is zero, so the normalized value is defined as 0 instead of
    // coming from a division.
    s.minValue = s.maxValue = 200.0f;
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.0f);
}

TEST(SliderTest, NormalisedValue) {
    Slider s;
    s.minValue = 100.0f;
    s.maxValue = 300.0f;
    // A quarter of the 200 wide span above the minimum: 100 + 0.25 * 200 = 150. The later 7 is
    // clamped to the full span, giving 300.
    s.SetNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(s.Value(), 150.0f);
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.25f);
    s.SetNormalizedValue(7.0f);
    EXPECT_FLOAT_EQ(s.Value(), 300.0f);
}

}  // namespace
