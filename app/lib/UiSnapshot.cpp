/*
 * Turns a scene's visible interface into a JSON array, one object per element. UiJson walks the
 * scene's objects, drops those that are destroyed, inactive or without a UIRect, and adds keys
 * according to the components it finds, so an absent key carries meaning too. Numbers pass through
 * Rounded, directly or by way of ColorJson.
 */
#include "app/lib/UiSnapshot.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

#include <cmath>

namespace dashfall {
namespace {

// Three decimals say everything a colour means here and keep dumps stable.
double Rounded(float v) {
    // Widening before the division matters: 0.1f becomes about 100.0000015, rounds to 100 and
    // gives 0.1, not the long tail a float shows as a double.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

nlohmann::ordered_json ColorJson(const engine::Color& c) {
    return nlohmann::ordered_json::array({Rounded(c.r), Rounded(c.g), Rounded(c.b), Rounded(c.a)});
}

}  // namespace

nlohmann::ordered_json UiJson(const engine::Scene& scene) {
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    for (const auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy() || !o->GetComponent<engine::UIRect>()) {
            continue;
        }
        const auto* text = o->GetComponent<engine::Text>();
        const auto* image = o->GetComponent<engine::Image>();
        const auto* selectable = o->GetComponent<engine::Selectable>();
        if (!text && !image && !selectable) {
            continue;  // a plain group
        }
        nlohmann::ordered_json e;
        e["name"] = o->name;
        // A disabled text leaves its element listed, but without these two keys.
        if (text && text->IsEnabled()) {
            e["text"] = text->text;
            e["color"] = ColorJson(text->color);
        }
        if (image) {
            if (!image->sprite.empty()) {
                e["sprite"] = image->sprite;
            }
            // No fill key means the image is full.
            if (image->FillAmount() < 1.0f) {
                e["fill"] = Rounded(image->FillAmount());
            }
            if (selectable) {
                // On an object that also has an enabled text, this replaces the text's colour
                // under the same key.
                e["color"] = ColorJson(image->color);
            }
        }
        if (const auto* slider = o->GetComponent<engine::Slider>()) {
            e["value"] = Rounded(slider->Value());
            e["maxValue"] = Rounded(slider->maxValue);
        }
        if (const auto* toggle = o->GetComponent<engine::Toggle>()) {
            e["isOn"] = toggle->IsOn();
        }
        if (selectable) {
            e["interactable"] = selectable->IsInteractable();
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

}  // namespace dashfall
