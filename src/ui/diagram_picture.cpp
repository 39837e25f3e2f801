/*
 * Renders a diagram widget into an in-memory PNG or SVG and writes those bytes to the file,
 * choosing the format from the extension of the chosen name.
 */
#include "ui/diagram_picture.h"

#include "core/whole_file.h"
#include "ui/diagram_widget.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

namespace flow::ui {

namespace {

// Viewers take the size of an SVG drawing in CSS pixels, 96 to the inch.
constexpr int kSvgDotsPerInch = 96;

QByteArray Png(const DiagramWidget& diagram) {
    // Sized in device pixels: an 800 × 400 widget at ratio 1.5 gives a 1200 × 600 image.
    QImage image(diagram.size() * diagram.devicePixelRatioF(), QImage::Format_RGB32);
    {
        // The painter is scoped so that it finishes before the image is encoded.
        QPainter painter(&image);
        diagram.Render(painter, image.size());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Svg(const DiagramWidget& diagram) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(diagram.size());
    generator.setViewBox(QRect(QPoint(0, 0), diagram.size()));
    generator.setResolution(kSvgDotsPerInch);
    {
        // Ending the painter completes the SVG output in bytes, so it must close before the
        // return.
        QPainter painter(&generator);
        diagram.Render(painter, diagram.size());
    }
    return bytes;
}

} // namespace

PictureFile PictureFileFor(const std::filesystem::path& chosen) {
    // Lower-cased first, so 'Plot.SVG' is taken as SVG.
    const QString extension = QString::fromStdString(chosen.extension().string()).toLower();
    if (extension == ".svg") {
        return {chosen, PictureType::Svg};
    }
    if (extension == ".png") {
        return {chosen, PictureType::Png};
    }
    // Any other name gets '.png' appended: 'plot.jpg' becomes 'plot.jpg.png'.
    return {chosen.string() + ".png", PictureType::Png};
}

Outcome SaveDiagramPicture(const DiagramWidget& diagram, const PictureFile& file) {
    const QByteArray bytes = file.type == PictureType::Svg ? Svg(diagram) : Png(diagram);
    if (const std::error_code error =
            WriteWholeFile(file.path, std::string_view(bytes.constData(),
                                                       static_cast<std::size_t>(bytes.size())))) {
        return Outcome::Failed(error.message());
    }
    return {};
}

} // namespace flow::ui
