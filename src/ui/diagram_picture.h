#pragma once

#include "core/outcome.h"

#include <filesystem>

namespace flow::ui {

class DiagramWidget;

enum class PictureType { Png, Svg };

struct PictureFile {
    std::filesystem::path path;
    PictureType type;
};

// The file a chosen name stands for: an SVG drawing for ".svg", else a PNG picture, with ".png"
// appended to a name that does not end in it, so that the name always tells the content.
PictureFile PictureFileFor(const std::filesystem::path& chosen);

// Writes the diagram as shown, at the widget's size (a PNG in device pixels), replacing the file
// only once the whole picture is written.
Outcome SaveDiagramPicture(const DiagramWidget& diagram, const PictureFile& file);

} // namespace flow::ui
