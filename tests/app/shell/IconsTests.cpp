/*
 * Renders each listed symbol in orange and inspects the pixels, so a name that yields no picture,
 * an empty picture or one in the wrong colour is caught. A symbol newly used in the interface has
 * to be added to the list to be covered.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "ShellTestSupport.h"
#include "shell/Icons.h"

namespace {

// Every symbol name the windows, the quick panel and the sidebar ask for.
const char* const symbols[] = {"arrow.clockwise",
                               "arrow.turn.down.right",
                               "book",
                               "chevron.down",
                               "chevron.right",
                               "command",
                               "doc",
                               "doc.text",
                               "doc.text.magnifyingglass",
                               "exclamationmark.triangle",
                               "folder",
                               "folder.fill",
                               "keyboard",
                               "list.bullet",
                               "list.bullet.indent",
                               "magnifyingglass",
                               "number",
                               "pencil",
                               "plus",
                               "plus.circle",
                               "plus.square",
                               "rectangle.split.2x1",
                               "selection.pin.in.out",
                               "sidebar.left",
                               "text.alignleft",
                               "text.magnifyingglass",
                               "textformat"};

TEST(Icons, EverySymbolIsDrawnInTheRequestedColour) {
    const QColor orange(255, 149, 0);
    for (const char* name : symbols) {
        const QImage image = Icons::named(name, orange).pixmap(QSize(34, 34)).toImage();
        // A null image ends the whole test here, while the two checks after the pixel loops report
        // a symbol and go on to the next.
        ASSERT_FALSE(image.isNull()) << name;
        int opaque = 0, otherColour = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Antialiased edges have alpha below 255 and may not hold the exact colour, so
                // they count neither for nor against the symbol.
                if (pixel.alpha() < 255) continue;  // edges blend with transparency
                ++opaque;
                otherColour += pixel.rgb() == orange.rgb() ? 0 : 1;
            }
        }
        EXPECT_EQ(otherColour, 0) << name;
        // Without this floor a fully transparent image would pass, since it has no pixel of
        // another colour either.
        EXPECT_GT(opaque, 10) << name << " draws nothing";
    }
}

}  // namespace
