// The border band of a window that draws its own title bar: which edges a
// press resizes, corners included, and nothing inside or outside the window.
#include "ui/window_edges.h"

#include <gtest/gtest.h>

namespace r88::ui {
namespace {

TEST(WindowEdgesTest, ThePressPointPicksTheEdgesItResizes) {
    const QSize size(1200, 700);
    constexpr int band = CWindowEdges::kBand;
    struct Case {
        QPoint at;
        Qt::Edges edges;
    };
    const Case cases[] = {
        {{600, 350}, {}},                                           // the middle
        {{band, band}, {}},                                         // just inside the band
        {{0, 350}, Qt::LeftEdge},
        {{band - 1, 350}, Qt::LeftEdge},
        {{1199, 350}, Qt::RightEdge},
        {{1200 - band, 350}, Qt::RightEdge},
        {{600, 0}, Qt::TopEdge},
        {{600, 699}, Qt::BottomEdge},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge},
        {{1199, 0}, Qt::RightEdge | Qt::TopEdge},
        {{0, 699}, Qt::LeftEdge | Qt::BottomEdge},
        {{1199, 699}, Qt::RightEdge | Qt::BottomEdge},
        {{-1, 350}, {}},                                            // outside the window
        {{600, 700}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(CWindowEdges::EdgesAt(c.at, size), c.edges);
    }
}

}  // namespace
}  // namespace r88::ui
