/*
 * Checks that FillToolbarImages fills an ImageList with a visible 16x16 picture for each key the
 * toolbars ask for. It also checks that every key reported by ToolbarImageKeys is present in that
 * list.
 */
#include "platform/ui/imagelist.h"
#include "platform/ui/toolbarimages.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {
// Scans for any pixel with nonzero alpha, so a fully transparent picture counts as blank, and so
// does an empty 0x0 one.
bool drawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Every key the toolbars use has a drawn 16x16 picture, not a blank or missing one.
TEST(ToolbarImages, EveryToolbarKeyHasADrawnPicture) {
    ImageList images;
    FillToolbarImages(images);
    // The keys are listed by hand, grouped by window, so only the keys written here are checked
    // for size and drawing.
    const char* const used[] = {// messages pane
                                "email", "sms", "open", "reply", "replyall", "forward", "disk",
                                "print", "delete", "folderadd", "folderexport", "help",
                                // e-mail and SMS windows
                                "send", "save", "copymessage", "movemessage", "history", "undo",
                                "redo", "cut", "copy", "paste", "font", "resetfont", "bold",
                                "italic", "underline", "strikethrough", "bulletlist",
                                "addattachment", "hyperlink", "internet", "spell",
                                // contact window
                                "new", "printaddress"};
    for (const char* key : used) {
        const QPixmap picture = images.ListImages(QLatin1String(key));
        ASSERT_FALSE(picture.isNull()) << key;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << key;
        EXPECT_TRUE(drawn(picture.toImage())) << key;
    }
    // Only presence is checked for these keys. Size and drawing are checked above, and only for
    // the hand-written list.
    for (const QString& key : ToolbarImageKeys()) {
        EXPECT_TRUE(images.Contains(key)) << key.toStdString();
    }
}
