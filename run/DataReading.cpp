/*
 * Shared helpers that turn data files into checked values: ReadDataFile fetches and parses the
 * text, and the other readers pull typed fields out of its nodes.
 */
#include "run/DataReading.h"

#include "platform/data/DataError.h"

#include <optional>

namespace dashfall {

engine::DataFile ReadDataFile(const DataFileReader& read, std::string_view relativePath) {
    const std::string shown = "data/" + std::string(relativePath);
    // Calling an empty std::function would throw std::bad_function_call; treating it as no text
    // gives the same "file not found" error as an absent file.
    const std::optional<std::string> text = read ? read(std::string(relativePath)) : std::nullopt;
    if (!text) {
        throw engine::DataError(shown, {}, "file not found");
    }
    return engine::DataFile::Parse(shown, *text);
}

std::array<float, 4> ReadRgba(const engine::DataNode& node, std::string_view key) {
    const engine::DataNode list = node.Array(key);
    if (list.Size() != 3 && list.Size() != 4) {
        // Fail must not return here: a fifth entry would be written past the end of rgba below.
        list.Fail("expected 3 or 4 numbers (red, green, blue, alpha)");
    }
    // Alpha starts at 1, so a list of 0.2, 0.4, 0.6 becomes 0.2, 0.4, 0.6, 1.
    std::array<float, 4> rgba{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < list.Size(); ++i) {
        rgba[i] = list.At(i).AsFractionFloat();
    }
    return rgba;
}

Look ReadLookFields(const engine::DataNode& node) {
    Look look;
    look.sprite = node.NonEmptyString("sprite");
    look.color = ReadRgba(node, "color");
    look.scale = node.PositiveFloat("scale");
    return look;
}

Look ReadLook(const engine::DataNode& node) {
    node.ExpectObject();
    node.ExpectOnly({"sprite", "color", "scale"});
    return ReadLookFields(node);
}

Look ReadLook(const engine::DataNode& parent, std::string_view key) {
    return ReadLook(parent.Object(key));
}

void ReadEnemyScriptable(const engine::DataNode& node, EnemyScriptable& out) {
    out.life = node.PositiveFloat("life");
    out.value = node.Count("value");
    out.damage = node.NonNegativeFloat("damage");
}

}  // namespace dashfall
