#pragma once
// A stacked widget is as tall as its tallest page, so a short page shown in
// a scroll area scrolls over empty space. Sized to its current page instead,
// it takes the height of what is shown.
class QStackedWidget;

namespace r88::ui {

// From now on only the current page of `stack` counts for its size. Call it
// again after adding pages.
void SizeStackToCurrentPage(QStackedWidget* stack);

}  // namespace r88::ui
