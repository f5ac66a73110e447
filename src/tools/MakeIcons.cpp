// Writes the game's icon into a hicolor theme tree for installing:
//   battlestrip_icons DIR NAME  ->  DIR/hicolor/{64x64,128x128,256x256}/apps/NAME.png
//                                   DIR/hicolor/scalable/apps/NAME.svg

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "content/AppIcon.h"
#include "platform/Screenshot.h"

// Writes the application icon as three PNG files and one SVG file. For each pixel size it draws
// the icon, wraps the pixels in an image, creates the size's folder and saves the PNG there; the
// SVG text follows last. The first failed write ends the run, so files written before it stay on
// disk. The exit code is 2 for a wrong argument count, 1 for a failed write and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: battlestrip_icons DIR NAME\n";
        return 2;
    }
    const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
    const std::string name = argv[2];
    for (int size : {64, 128, 256}) {
        const content::IconPixels icon = content::DrawAppIcon(size);
        platform::Image image{icon.size, icon.size, icon.rgba};
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::string error;
        // WritePng writes only into folders that exist.
        std::filesystem::create_directories(theme / folder / "apps");
        if (!platform::WritePng(image, theme / folder / "apps" / (name + ".png"), &error)) {
            std::cerr << "battlestrip_icons: " << error << '\n';
            return 1;
        }
    }
    const std::filesystem::path svg = theme / "scalable" / "apps" / (name + ".svg");
    std::filesystem::create_directories(svg.parent_path());
    std::ofstream out(svg);
    out << content::AppIconSvg();
    // Stream output is buffered, so a write error may surface only at the flush. A file that
    // failed to open is caught here too, since the stream stays in its failed state.
    if (!out.flush()) {
        std::cerr << "battlestrip_icons: cannot write " << svg.string() << '\n';
        return 1;
    }
    return 0;
}
